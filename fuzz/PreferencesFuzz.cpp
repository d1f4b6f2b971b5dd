// Any bytes in the preferences file must either load or be set aside intact; never crash, never lose them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Log/Log.h"
#include "Platform/Storage/PosixFileSystem.h"
#include "Platform/Storage/Preferences.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-prefs-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Engine::Log::SetConsoleEnabled(false);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry);
    const std::filesystem::path file = Engine::Preferences::FileIn(folder);
    Engine::PosixFileSystem fs;
    Check(static_cast<bool>(fs.WriteNewFile(file, bytes)));

    Engine::Preferences store(file);
    std::string after;
    if (fs.ReadFile(file, after, Engine::Preferences::MaxFileBytes)) {
        // Loaded: the file is left as it was, and what was read survives a save and a reload.
        Check(after == bytes);
        store.SetInt("fuzz", 1);
        Check(store.Save());
        Engine::Preferences reloaded(file);
        Check(reloaded.GetInt("fuzz") == 1);
    } else {
        // Set aside: the only other entry in the folder holds exactly the damaged bytes.
        std::size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++entries;
            std::string kept;
            Check(static_cast<bool>(fs.ReadFile(entry.path(), kept, Engine::Preferences::MaxFileBytes)));
            Check(kept == bytes);
        }
        Check(entries == 1);
    }
    return 0;
}
