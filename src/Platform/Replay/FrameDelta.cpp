/*
 * Encodes a snapshot as alternating runs of kept and new bytes against the one before it, and
 * rebuilds it from them. Both directions compare bytes at equal offsets, so an inserted byte
 * shifts everything after it, and the shifted part is stored as new unless it happens to match.
 * Read must be given the same previous snapshot that Write had, so records decode only in the
 * order they were written.
 */
#include "Platform/Replay/FrameDelta.h"

#include <algorithm>

namespace Engine {
namespace {

// Shorter runs of kept bytes cost more as two counts than as new bytes, so they stay inside a new run.
constexpr std::size_t ShortestKeptRun = 3;

std::size_t KeptRun(std::string_view previous, std::string_view current, std::size_t at) {
    std::size_t end = at;
    const std::size_t limit = std::min(previous.size(), current.size());
    while (end < limit && previous[end] == current[end])
        ++end;
    return end - at;
}

bool Fail(std::string* error, const char* problem) {
    if (error) *error = problem;
    return false;
}

} // namespace

void FrameDelta::Write(std::string_view previous, std::string_view current, ByteWriter& out) {
    if (!current.empty() && current == previous) {
        out.Count(0);
        return;
    }
    out.Count(current.size());
    std::size_t at = 0;
    while (at < current.size()) {
        const std::size_t kept = KeptRun(previous, current, at);
        std::size_t end = at + kept;
        // The new run grows until at least three bytes match again or the snapshot ends. From
        // abcdef to abXdef, the first pair is 2 kept and 1 new (X), the second 3 kept and 0 new.
        while (end < current.size() && KeptRun(previous, current, end) < ShortestKeptRun)
            ++end;
        out.Count(kept);
        out.Count(end - at - kept);
        out.Bytes(current.substr(at + kept, end - at - kept));
        at = end;
    }
}

bool FrameDelta::Read(ByteReader& in, std::string_view previous, std::size_t maxBytes, std::string& current,
                      std::string* error) {
    const std::uint64_t length = in.Count();
    if (!in.Ok()) return Fail(error, "a frame is cut short");
    if (length == 0) {
        if (previous.empty()) return Fail(error, "the first frame repeats a frame that does not exist");
        current.assign(previous);
        return true;
    }
    if (length > maxBytes) return Fail(error, "a frame is longer than a recording allows");
    current.clear();
    while (current.size() < length) {
        const std::uint64_t kept = in.Count();
        const std::uint64_t added = in.Count();
        if (!in.Ok()) return Fail(error, "a frame is cut short");
        if (kept == 0 && added == 0) return Fail(error, "a frame's run covers no bytes");
        const std::size_t at = current.size();
        // Taking the smaller size gives 0 once at is past the previous snapshot, where a plain
        // subtraction would wrap to a huge allowance.
        if (kept > length - at || kept > previous.size() - std::min(previous.size(), at))
            return Fail(error, "a frame keeps bytes that the previous frame does not have");
        if (kept > 0) current.append(previous.substr(at, static_cast<std::size_t>(kept)));
        if (added > length - current.size()) return Fail(error, "a frame runs past its own length");
        const std::string_view bytes = in.Bytes(static_cast<std::size_t>(added));
        if (!in.Ok()) return Fail(error, "a frame is cut short");
        current.append(bytes);
    }
    return true;
}

} // namespace Engine
