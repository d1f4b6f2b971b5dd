/*
 * Builds and takes apart the envelope around a save payload. Wrap appends the fields in file order
 * and seals them with a checksum; Unwrap walks the same offsets, and its early size checks keep
 * the later reads in bounds. Both answer a refused input with an empty optional.
 */
#include "Framework/Utilities/SaveFileFormat.h"

#include "Platform/Storage/Crc32.h"

namespace Velmora::Utilities {
namespace {

constexpr std::size_t VersionOffset = SaveFileFormat::Magic.size();
constexpr std::size_t NameLengthOffset = VersionOffset + 2;
constexpr std::size_t NameOffset = NameLengthOffset + 2;
constexpr std::size_t PayloadLengthBytes = 8;
constexpr std::size_t CrcBytes = 4;

// Shifting takes the lowest byte first whatever the host's byte order: 0x0102 in two bytes is
// stored as 02 01.
void AppendLittleEndian(std::string& out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// The caller must have checked that offset + bytes lies within `in`. Going through unsigned char
// keeps a byte of 0x80 or more from sign-extending over the higher ones.
std::uint64_t ReadLittleEndian(std::string_view in, std::size_t offset, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    return value;
}

} // namespace

std::uint32_t SaveFileFormat::Crc32(std::string_view bytes) {
    return Engine::Crc32::Of(bytes);
}

bool SaveFileFormat::IsValidTypeName(std::string_view typeName) {
    if (typeName.empty() || typeName.size() > MaxTypeNameBytes) return false;
    // Printable ASCII only, so that an error naming the stored type can be shown as it is.
    for (unsigned char c : typeName)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::optional<std::string> SaveFileFormat::Wrap(std::string_view typeName, std::string_view payload) {
    if (!IsValidTypeName(typeName) || payload.size() > MaxPayloadBytes) return std::nullopt;
    std::string file;
    file.reserve(NameOffset + typeName.size() + PayloadLengthBytes + payload.size() + CrcBytes);
    file.append(Magic);
    AppendLittleEndian(file, Version, 2);
    AppendLittleEndian(file, typeName.size(), 2);
    file.append(typeName);
    AppendLittleEndian(file, payload.size(), PayloadLengthBytes);
    file.append(payload);
    // Covers all fields appended so far, so it must stay the last append.
    AppendLittleEndian(file, Crc32(file), CrcBytes);
    return file;
}

std::optional<SaveFileFormat::Contents> SaveFileFormat::Unwrap(std::string_view file) {
    if (file.size() > MaxFileBytes || file.size() < NameOffset) return std::nullopt;
    if (file.substr(0, Magic.size()) != Magic) return std::nullopt;
    if (ReadLittleEndian(file, VersionOffset, 2) != Version) return std::nullopt;
    const std::size_t nameLength = ReadLittleEndian(file, NameLengthOffset, 2);
    // A 5-byte name puts the payload at 12 + 5 + 8 = 25, so even an empty payload needs a 29-byte
    // file. The check below also keeps the later subtraction from going under zero.
    const std::size_t payloadOffset = NameOffset + nameLength + PayloadLengthBytes;
    if (file.size() < payloadOffset + CrcBytes) return std::nullopt;
    // Compared against what is left rather than added up, so that a huge length cannot wrap around.
    const std::uint64_t payloadLength = ReadLittleEndian(file, payloadOffset - PayloadLengthBytes, 8);
    // Equality refuses trailing bytes as well as missing ones.
    if (payloadLength != file.size() - payloadOffset - CrcBytes) return std::nullopt;
    const std::size_t crcOffset = file.size() - CrcBytes;
    if (ReadLittleEndian(file, crcOffset, CrcBytes) != Crc32(file.substr(0, crcOffset))) return std::nullopt;
    const std::string_view typeName = file.substr(NameOffset, nameLength);
    if (!IsValidTypeName(typeName)) return std::nullopt;
    // Both views point into the caller's bytes, which must outlive the result.
    return Contents{typeName, file.substr(payloadOffset, static_cast<std::size_t>(payloadLength))};
}

} // namespace Velmora::Utilities
