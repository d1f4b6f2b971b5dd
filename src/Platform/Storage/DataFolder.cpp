/*
 * Picks the folder for lasting data on first use and remembers the answer in one static state that
 * the public methods share. Path resolves the candidates, makes the result absolute, creates the
 * folder and records whether that worked. Later calls return the stored path, so a changed
 * environment goes unnoticed until SetOverride or Clear drops it. No lock guards the state.
 */
#include "Platform/Storage/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "Platform/Log/Log.h"
#include "Platform/Storage/AbsolutePath.h"
#include "Platform/Storage/FileSystem.h"

namespace Engine {
namespace {

struct DataFolderState {
    std::optional<std::filesystem::path> override;
    std::optional<std::filesystem::path> resolved;
    // Has meaning only once resolved is set, as Path fills both together.
    bool usable = false;
};

DataFolderState& State() {
    static DataFolderState state;
    return state;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so the next choice gets its turn.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = Environment("HOME")) return std::filesystem::path(*home);
    // A service account or a scrubbed environment may lack HOME; the password database still knows.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to report, hence the fixed fallback size.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user without an entry yields return code 0 with a null result, so both are checked. The
    // strings of the entry lie in buffer, so the folder is copied into a path before buffer goes
    // away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0')
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

std::filesystem::path PerUserFolder() {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "velmora";
    if (auto home = HomeFolder()) return *home / ".local" / "share" / "velmora";
    Log::Warning("No home folder is known; keeping data in \"velmora-data\" under the current folder");
    return "velmora-data";
}

std::filesystem::path Resolve() {
    DataFolderState& state = State();
    if (state.override) return *state.override;
    if (auto fromEnvironment = Environment(DataFolder::EnvironmentVariable)) return *fromEnvironment;
    return PerUserFolder();
}

} // namespace

std::filesystem::path DataFolder::Path() {
    DataFolderState& state = State();
    if (!state.resolved) {
        state.resolved = AbsolutePath(Resolve());
        // A failure is remembered like a success: the path is still returned, and creation is not
        // tried again on later calls.
        const FileStatus created = FileSystem::Default().CreateDirectories(*state.resolved);
        state.usable = static_cast<bool>(created);
        if (!created) Log::Error("Could not create the data folder: {}; nothing can be saved this run", created.Message());
    }
    return *state.resolved;
}

bool DataFolder::IsUsable() {
    // Called for its effect, since usable stays false until the folder has been resolved.
    Path();
    return State().usable;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    DataFolderState& state = State();
    // Dropped before the empty check, so a refused folder also makes the next Path resolve afresh.
    state.resolved.reset();
    if (folder.empty()) {
        Log::Warning("An empty data folder was given; using the default one");
        state.override.reset();
        return;
    }
    state.override = AbsolutePath(folder);
}

void DataFolder::Clear() {
    State() = {};
}

} // namespace Engine
