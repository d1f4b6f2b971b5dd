/*
 * Sets, clears and reads single bits of an int by way of an unsigned mask, with IsBitIndex
 * guarding each shift.
 */
#include "Framework/Utilities/Bitwise.h"

#include <cstdint>

#include "Platform/Content/Reflection.h"

namespace Velmora::Utilities {

namespace {

bool IsBitIndex(int index) {
    return index >= 0 && index < 32;
}

// Shifting unsigned keeps bit 31 defined; the conversion back to int is modular.
uint32_t Mask(int index) {
    return uint32_t{1} << index;
}

} // namespace

int Bitwise::SetBitValue(int index, int data) {
    if (!IsBitIndex(index)) return data;
    return static_cast<int>(static_cast<uint32_t>(data) | Mask(index));
}

int Bitwise::ResetBitValue(int index, int data) {
    if (!IsBitIndex(index)) return data;
    // ResetBitValue(1, 7) computes 7 & ~2 and gives 5.
    return static_cast<int>(static_cast<uint32_t>(data) & ~Mask(index));
}

bool Bitwise::GetBitValue(int index, int data) {
    // The range test comes first, so Mask is not called with an index that would make its shift
    // undefined.
    return IsBitIndex(index) && (static_cast<uint32_t>(data) & Mask(index)) != 0;
}

VELMORA_REGISTER(Bitwise) {
    type.Base<Engine::ScriptComponent>();
}

} // namespace Velmora::Utilities
