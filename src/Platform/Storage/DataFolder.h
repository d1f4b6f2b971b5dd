#pragma once
// Where the game keeps what must outlive a run (preferences, saves, analytics). In order of precedence:
// the override (the app sets it from --data-dir), the VELMORA_DATA_DIR environment variable, then the
// per-user folder ($XDG_DATA_HOME/velmora, else $HOME/.local/share/velmora). Main thread only.
#include <filesystem>

namespace Engine {

class DataFolder {
public:
    static constexpr const char* EnvironmentVariable = "VELMORA_DATA_DIR";

    // The resolved folder, always absolute; created on first use (a failure is logged and shows when
    // writing).
    static std::filesystem::path Path();
    // Whether Path() is a folder now (it could be created, or already was); false after its error was logged.
    static bool IsUsable();
    // Takes precedence over everything else; a relative path is taken from the current folder now, an empty
    // one is refused with a warning.
    static void SetOverride(const std::filesystem::path& folder);
    // Forgets the override and the resolved folder, so the next Path() looks at the environment again.
    static void Clear();
};

} // namespace Engine
