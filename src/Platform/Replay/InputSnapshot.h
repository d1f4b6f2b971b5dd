#pragma once
// One frame's input and frame time as a flat run of bytes in a fixed field order. Consecutive snapshots
// differ in few bytes, which is what makes FrameDelta's encoding of a recording small.
#include <cstddef>
#include <string>
#include <string_view>

#include "Platform/Input/InputFrame.h"

namespace Engine {

class InputSnapshot {
public:
    InputSnapshot() = delete;

    static constexpr std::size_t MaxTouches = 64;
    static constexpr std::size_t MaxAxes = 128;
    static constexpr std::size_t MaxAxisNameBytes = 255;
    // Above the largest snapshot the limits above allow.
    static constexpr std::size_t MaxBytes = 64 * 1024;
    // A frame of a window stalled by a debugger can be long, but not this long.
    static constexpr float MaxFrameTime = 3600;

    // Replaces `out` with the snapshot; false (and `error` saying why) when the frame exceeds the limits.
    static bool Write(float frameTime, const InputFrame& frame, std::string& out, std::string* error);
    // Fills `frameTime` and `frame` (reusing its storage); false with `error` naming the first bad field.
    static bool Read(std::string_view bytes, float& frameTime, InputFrame& frame, std::string* error);
};

} // namespace Engine
