/*
 * Replaces a file through a temporary sibling, so the target is not touched until the rename. The
 * steps run in a fixed order, and a failure in one of the first three ends in Abandon.
 */
#include "Platform/Storage/AtomicFile.h"

#include "Platform/Log/Log.h"

namespace Engine {
namespace {

// Returns false in every case, so a failing step can log, clean up and return in one statement.
bool Abandon(const std::filesystem::path& path, const std::filesystem::path& temporary, std::string_view step,
             const FileStatus& failure, FileSystem& fs) {
    Log::Error("Could not save \"{}\": {} failed: {}", path.string(), step, failure.Message());
    const FileStatus removed = fs.Remove(temporary);
    // Not found is no problem here: the write may have failed before it created the file.
    if (!removed && !removed.IsNotFound())
        Log::Warning("Could not remove the temporary file of \"{}\": {}", path.string(), removed.Message());
    return false;
}

} // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // Appended to the whole name, so "a.json" gives "a.json.tmp" in the same folder.
    temporary += ".tmp";
    return temporary;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileSystem& fs) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    if (FileStatus s = fs.WriteNewFile(temporary, bytes); !s)
        return Abandon(path, temporary, "writing the temporary file", s, fs);
    // Without this sync the rename could reach the disk before the data, leaving an empty file after a power
    // cut.
    if (FileStatus s = fs.SyncFile(temporary); !s)
        return Abandon(path, temporary, "syncing the temporary file", s, fs);
    if (FileStatus s = fs.Rename(temporary, path); !s)
        return Abandon(path, temporary, "renaming the temporary file over it", s, fs);
    // Abandon is not used from here on, because the rename has already taken the temporary name
    // away.
    if (FileStatus s = fs.SyncDirectory(path.parent_path()); !s) {
        Log::Error("Saved \"{}\" but syncing its folder failed, so it may not survive a power cut: {}",
                   path.string(), s.Message());
        return false;
    }
    return true;
}

} // namespace Engine
