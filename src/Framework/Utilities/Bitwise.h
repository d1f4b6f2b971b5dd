#pragma once
// One bit of a 32-bit integer: set, clear, read. Attachable to a scene object so content can carry it, but it
// has no state and no lifecycle behaviour; only the static operations are used.
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::Utilities {

class Bitwise : public Engine::ScriptComponent {
public:
    // Bit 0 is the least significant. An index outside 0..31 leaves `data` unchanged (no shift is made).
    static int SetBitValue(int index, int data);
    static int ResetBitValue(int index, int data);
    // False for an index outside 0..31.
    static bool GetBitValue(int index, int data);
};

} // namespace Velmora::Utilities
