#pragma once
// How a recording stores each frame's snapshot: as the bytes that changed since the previous frame's.
//
//     count    snapshot length n (0: the same snapshot as the previous frame)
//     then, until n bytes are covered, pairs of
//     count    bytes kept from the previous snapshot at this offset
//     count    new bytes, followed by those bytes
//
// An idle frame costs one byte, a frame with one moving finger a few dozen.
#include <string>
#include <string_view>

#include "Platform/Replay/ByteReader.h"
#include "Platform/Replay/ByteWriter.h"

namespace Engine {

class FrameDelta {
public:
    FrameDelta() = delete;

    // Appends `current` encoded against `previous` (empty for the first frame).
    static void Write(std::string_view previous, std::string_view current, ByteWriter& out);
    // Rebuilds the next snapshot into `current` (reusing its storage) from `previous`; false with `error`
    // when the record is cut short, overlong, makes no progress or reaches past either snapshot.
    static bool Read(ByteReader& in, std::string_view previous, std::size_t maxBytes, std::string& current,
                     std::string* error);
};

} // namespace Engine
