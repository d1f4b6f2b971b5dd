/*
 * Turns a session header into the bytes at the start of a recording and back. WriteHeader emits
 * the preamble as well, while ReadHeader expects only the header's own bytes, so its caller must
 * have checked the preamble and cut out the span first. Both apply the same limits to preference
 * keys and their number and the same test to text, and both must go through the fields in the same
 * order.
 */
#include "Platform/Replay/SessionFormat.h"

#include "Platform/Replay/ByteWriter.h"
#include "Platform/Storage/Preferences.h"

namespace Engine {
namespace {

bool Fail(std::string* error, const char* problem) {
    if (error) *error = problem;
    return false;
}

// Empty text passes, so the game version and the start scene may both be blank.
bool Printable(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

} // namespace

bool SessionFormat::WriteHeader(const SessionHeader& header, std::string& out, std::string* error) {
    if (header.gameVersion.size() > 255 || !Printable(header.gameVersion))
        return Fail(error, "the game version is longer than 255 characters or not printable");
    if (header.startScene.size() > 255 || !Printable(header.startScene))
        return Fail(error, "the start scene's name is longer than 255 characters or not printable");
    if (header.preferences.size() > MaxPreferences)
        return Fail(error, "more preferences than a recording holds");
    // Built apart from out because the preamble needs its length first, and so that a refusal
    // leaves out unchanged. A version of 3 characters, a scene name of 4 and no preferences make
    // 31 bytes, so the first frame starts at 14 + 31 = 45.
    std::string body;
    ByteWriter fields(body);
    fields.U8(static_cast<std::uint8_t>(header.gameVersion.size()));
    fields.Bytes(header.gameVersion);
    fields.U64(header.contentHash);
    fields.U32(header.seed);
    fields.U8(static_cast<std::uint8_t>(header.startScene.size()));
    fields.Bytes(header.startScene);
    fields.I32(header.startLevel);
    fields.I32(header.startDisplayedLevel);
    fields.U16(static_cast<std::uint16_t>(header.preferences.size()));
    for (const auto& [key, value] : header.preferences) {
        if (key.empty() || key.size() > MaxPreferenceKeyBytes || !Preferences::IsValidKey(key))
            return Fail(error, "a preference key is empty, too long for a recording or not UTF-8");
        fields.U16(static_cast<std::uint16_t>(key.size()));
        fields.Bytes(key);
        fields.I32(value);
    }
    // The limits above do not imply this one: 4096 keys of 1024 bytes would take over 4 MiB.
    if (body.size() > MaxHeaderBytes) return Fail(error, "the header is larger than a recording allows");
    out.clear();
    ByteWriter preamble(out);
    preamble.Bytes(Magic);
    preamble.U16(Version);
    preamble.U32(static_cast<std::uint32_t>(body.size()));
    out.append(body);
    return true;
}

bool SessionFormat::ReadHeader(std::string_view bytes, SessionHeader& header, std::string* error) {
    ByteReader in(bytes);
    header.gameVersion.assign(in.Bytes(in.U8()));
    header.contentHash = in.U64();
    header.seed = in.U32();
    header.startScene.assign(in.Bytes(in.U8()));
    header.startLevel = in.I32();
    header.startDisplayedLevel = in.I32();
    const std::size_t count = in.U16();
    if (!in.Ok()) return Fail(error, "its header is cut short");
    if (!Printable(header.gameVersion)) return Fail(error, "its game version is not printable text");
    if (!Printable(header.startScene)) return Fail(error, "its start scene is not printable text");
    if (count > MaxPreferences) return Fail(error, "its header holds more preferences than a recording may");
    header.preferences.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view key = in.Bytes(in.U16());
        const int value = in.I32();
        // Checked in every round, so a count that is too high ends at the first missing entry.
        if (!in.Ok()) return Fail(error, "its header is cut short in the preferences");
        if (key.empty() || key.size() > MaxPreferenceKeyBytes || !Preferences::IsValidKey(key))
            return Fail(error, "its header holds a preference key that is empty, too long or not UTF-8");
        // emplace keeps the first value and reports false for a repeated key, which WriteHeader
        // cannot produce from a map.
        if (!header.preferences.emplace(key, value).second)
            return Fail(error, "its header holds a preference key twice");
    }
    if (!in.AtEnd()) return Fail(error, "its header has bytes after its last field");
    return true;
}

} // namespace Engine
