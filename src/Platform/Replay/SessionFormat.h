#pragma once
// The file of a recorded session. Little-endian; "count" is an unsigned LEB128 number.
//
//     offset  size  field
//     0       8     magic "VLMRPLY\x1a"
//     8       2     format version (1)
//     10      4     header length h (at most MaxHeaderBytes)
//     14      h     header: game version (u8 length + text), content hash (u64), seed (u32),
//                   start scene (u8 length + text), start level (i32), start displayed level (i32),
//                   preference count (u16), each: key (u16 length + UTF-8 text) and value (i32)
//     14+h    ...   one record per frame (FrameDelta over InputSnapshot)
//     end-20  8     frame count
//     end-12  4     CRC-32 of every byte before it
//     end-8   8     end marker "VLMEND\x1a\n"
//
// The end marker is written last, so a session that never finished (a crash, a kill) reads as truncated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Replay/ByteReader.h"
#include "Platform/Replay/SessionHeader.h"

namespace Engine {

class SessionFormat {
public:
    SessionFormat() = delete;

    static constexpr std::string_view Magic{"VLMRPLY\x1a", 8};
    static constexpr std::string_view EndMarker{"VLMEND\x1a\n", 8};
    static constexpr std::uint16_t Version = 1;
    static constexpr std::size_t PreambleBytes = Magic.size() + 2 + 4;
    static constexpr std::size_t TrailerBytes = 8 + 4 + EndMarker.size();
    static constexpr std::size_t MaxHeaderBytes = 1024 * 1024;
    static constexpr std::size_t MaxPreferences = 4096;
    static constexpr std::size_t MaxPreferenceKeyBytes = 1024;
    // Hours of play at the densest input; a larger file is refused unread.
    static constexpr std::size_t MaxFileBytes = 256 * 1024 * 1024;
    // The frames of one recording decoded back to back. A repeated frame takes one byte in the file but a
    // whole snapshot (up to InputSnapshot::MaxBytes) to decode, so the file size alone would let a small
    // file demand hours of work; this is about twelve hours of a real session's snapshots.
    static constexpr std::uint64_t MaxDecodedBytes = 1ull << 30;

    // The preamble and header; false with `error` when a field exceeds its limit.
    static bool WriteHeader(const SessionHeader& header, std::string& out, std::string* error);
    // Reads the header's h bytes; false with `error` naming the bad field.
    static bool ReadHeader(std::string_view bytes, SessionHeader& header, std::string* error);
};

} // namespace Engine
