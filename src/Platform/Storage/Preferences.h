#pragma once
// Integers by key, kept in a small JSON file in the data folder. Changes live in memory until Save(), which
// replaces the file atomically. A file whose contents cannot be understood is set aside next to it (never
// deleted) with a warning, and the store starts empty. A file that cannot be read at all is left in place
// with a warning, and the store lives in memory only, never saving over it. Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "Platform/Storage/FileSystem.h"

namespace Engine {

class Preferences {
public:
    static constexpr std::string_view FileName = "preferences.json";
    static constexpr int FormatVersion = 1;
    // Far above anything a store of integers reaches; a larger file is damaged, not read into memory.
    static constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

    // Loads `file` now; a missing file is an empty store. Without `fs` every access uses
    // FileSystem::Default().
    explicit Preferences(std::filesystem::path file);
    Preferences(std::filesystem::path file, FileSystem& fs);
    // A copy would be a second store of the same file, each saving over the other.
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The preferences file of `folder`.
    static std::filesystem::path FileIn(const std::filesystem::path& folder);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Keys are UTF-8 text; a key that is not valid UTF-8 is refused with an error.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    // Every key and value in memory (a recording keeps them as the state its session started from).
    const std::map<std::string, int, std::less<>>& Values() const { return _ints; }
    // Whether SetInt would store under `key`.
    static bool IsValidKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store if it changed since the last successful save; false on failure (with an error in
    // the log), in which case the changes stay pending for the next Save. Always false, silently, for a
    // store kept in memory only: opening it gave the one warning.
    bool Save();

    const std::filesystem::path& FilePath() const { return _file; }

    // The store of the data folder, opened on first use; what game code calls.
    static Preferences& Shared();
    // Saves the shared store if it was opened (quitting, closing the window).
    static bool FlushShared();
    // Drops the shared store without saving (as a crash would); the next Shared() reloads from disk.
    static void ResetShared();

private:
    struct InMemoryOnly {};
    // Reads nothing and never saves.
    Preferences(std::filesystem::path file, InMemoryOnly);
    FileSystem& Fs() const { return _fs != nullptr ? *_fs : FileSystem::Default(); }
    void Load();
    void SetAside(const std::string& problem);

    std::filesystem::path _file;
    FileSystem* _fs = nullptr;
    std::map<std::string, int, std::less<>> _ints;
    bool _changed = false;
    // Set when the file could not be read, or was damaged and could not be moved away: saving would destroy
    // it.
    bool _inMemoryOnly = false;
};

} // namespace Engine
