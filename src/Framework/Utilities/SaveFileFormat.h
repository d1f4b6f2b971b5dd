#pragma once
// The envelope around every save file. It lets a load tell a good file from a damaged, truncated or foreign
// one before a single object is built. Little-endian throughout:
//
//     offset  size  field
//     0       8     magic "VLMSAVE\x1a"
//     8       2     format version (1)
//     10      2     type-name length n (1..255)
//     12      n     type name, printable ASCII (the SaveTypeName of the stored type)
//     12+n    8     payload length p
//     20+n    p     payload: the object graph, written by SaveOutputArchive
//     20+n+p  4     CRC-32 (IEEE, as zlib computes it) of every byte before it
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora::Utilities {

class SaveFileFormat {
public:
    SaveFileFormat() = delete;

    static constexpr std::string_view Magic{"VLMSAVE\x1a", 8};
    static constexpr std::uint16_t Version = 1;
    static constexpr std::size_t MaxTypeNameBytes = 255;
    // Far above anything a short-session game keeps; a larger file is damaged, not read into memory.
    static constexpr std::size_t MaxFileBytes = 64 * 1024 * 1024;
    // Everything but the payload, for the longest type name.
    static constexpr std::size_t MaxOverheadBytes = Magic.size() + 2 + 2 + MaxTypeNameBytes + 8 + 4;
    static constexpr std::size_t MaxPayloadBytes = MaxFileBytes - MaxOverheadBytes;
    // Levels of nested values (every member, element and pointer counts) that both archives allow, so that a
    // deep or hostile graph fails as a bad file instead of overflowing the stack. A chain of objects costs
    // about six levels per link; 10000 levels take about 2.3 MB of stack in a sanitised debug build.
    static constexpr int MaxNestingDepth = 10000;

    struct Contents {
        std::string_view typeName;
        std::string_view payload;
    };

    // The whole file; empty when the type name is not valid or the file would exceed MaxFileBytes.
    static std::optional<std::string> Wrap(std::string_view typeName, std::string_view payload);
    // Views into `file`; empty unless every field is consistent and the checksum matches.
    static std::optional<Contents> Unwrap(std::string_view file);
    static bool IsValidTypeName(std::string_view typeName);
    static std::uint32_t Crc32(std::string_view bytes);

    // Turns `size` bytes of ElementSize-byte values between host and file byte order (the same swap both
    // ways).
    template <std::size_t ElementSize> static void SwapToOrFromFileOrder(char* bytes, std::size_t size) {
        if constexpr (std::endian::native == std::endian::little || ElementSize == 1) {
            (void)bytes;
            (void)size;
        } else {
            for (std::size_t element = 0; element + ElementSize <= size; element += ElementSize)
                for (std::size_t i = 0; i < ElementSize / 2; ++i)
                    std::swap(bytes[element + i], bytes[element + ElementSize - 1 - i]);
        }
    }
};

} // namespace Velmora::Utilities
