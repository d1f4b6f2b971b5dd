#include "NewGame.h"

#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/FileSystem.h"
#include "Platform/Storage/InstalledFolder.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace Velmora::Authoring {
namespace {

constexpr int UsageError = 2;
constexpr const char* NamePlaceholder = "@NAME@";
// The template's list of the framework's content to copy; it is not itself written into the game.
constexpr const char* FrameworkAssetsList = "framework-assets.txt";
constexpr size_t MaxNameLength = 64;

// One file of the new game: where it comes from and where it goes.
struct PlannedFile {
    fs::path from;
    fs::path to;
    bool fillName = false;
};

std::string Quoted(const fs::path& path) {
    return QuotedText::Of(path.string());
}

// The template and the framework's content are small; a larger file is not one of theirs.
constexpr size_t MaxFileBytes = 16 * 1024 * 1024;

bool ReadText(const fs::path& file, std::string& text, std::string& problem) {
    const FileStatus status = FileSystem::Default().ReadFile(file, text, MaxFileBytes);
    if (!status) problem = status.Message();
    return static_cast<bool>(status);
}

std::string FillName(std::string text, const std::string& name) {
    const std::string placeholder = NamePlaceholder;
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + name.size()))
        text.replace(at, placeholder.size(), name);
    return text;
}

// Every regular file below `root` (or `root` itself), as paths relative to `base`.
bool AddFiles(const fs::path& root, const fs::path& base, std::vector<fs::path>& files, std::string& problem) {
    std::error_code error;
    if (fs::is_regular_file(root, error)) {
        files.push_back(fs::relative(root, base, error));
        return true;
    }
    if (!fs::is_directory(root, error)) {
        problem = Quoted(root) + ": no such file or folder";
        return false;
    }
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), base, error));
    if (error) problem = Quoted(root) + ": cannot be read (" + error.message() + ")";
    return !error;
}

// The template's own files (the name filled in), then the framework's content that its list names.
bool PlanFiles(const fs::path& templateFolder, const fs::path& folder, std::vector<PlannedFile>& plan,
               std::string& problem) {
    std::vector<fs::path> own;
    if (!AddFiles(templateFolder, templateFolder, own, problem)) return false;
    for (const fs::path& file : own)
        if (file != FrameworkAssetsList) plan.push_back({templateFolder / file, folder / file, true});

    const fs::path listFile = templateFolder / FrameworkAssetsList;
    std::string list;
    if (!ReadText(listFile, list, problem)) return false;
    const fs::path assets = ContentPaths::AssetsRoot();
    std::istringstream lines(list);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        if (!ContentPaths::IsSafeRelativePath(line)) {
            problem = Quoted(listFile) + ":" + std::to_string(number) + ": " + QuotedText::Of(line) +
                      " is not a path inside the assets folder";
            return false;
        }
        std::vector<fs::path> shared;
        if (!AddFiles(assets / line, assets, shared, problem)) return false;
        for (const fs::path& file : shared) plan.push_back({assets / file, folder / "assets" / file, false});
    }
    return true;
}

// The first planned file that is already there (a dangling link counts): a new game never replaces anything.
std::optional<fs::path> FirstExisting(const std::vector<PlannedFile>& plan) {
    for (const PlannedFile& file : plan)
        if (FileSystem::Default().Exists(file.to)) return file.to;
    return std::nullopt;
}

bool Write(const PlannedFile& file, const std::string& name) {
    std::string text, problem;
    if (!ReadText(file.from, text, problem)) {
        std::fprintf(stderr, "new-game: %s\n", problem.c_str());
        return false;
    }
    if (const FileStatus made = FileSystem::Default().CreateDirectories(file.to.parent_path()); !made) {
        std::fprintf(stderr, "new-game: %s\n", made.Message().c_str());
        return false;
    }
    return WriteFileAtomically(file.to, file.fillName ? FillName(text, name) : text);
}

// Why `name` cannot name the game's CMake project and its executable; empty when it can.
std::string NameProblem(const std::string& name) {
    // Targets that CMake's generators make in every build folder.
    static const std::set<std::string> reserved = {"all",     "clean", "help",           "install",
                                                   "package", "test",  "package_source", "edit_cache",
                                                   "rebuild_cache"};
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    bool wellFormed = !name.empty() && name.size() <= MaxNameLength && letter(name.front());
    for (char c : name)
        wellFormed = wellFormed && (letter(c) || digit(c) || c == '_');
    if (!wellFormed)
        return "is not a game name: a letter, then letters, digits or '_', at most " + std::to_string(MaxNameLength) +
               " characters";
    if (reserved.count(name)) return "is a target name that CMake keeps for itself";
    return {};
}

// The template a new game is written from: the one installed beside the tool, else the source tree's.
fs::path NewGameTemplateFolder() {
    if (std::optional<fs::path> installed = InstalledFolder(fs::path(VELMORA_INSTALLED_TEMPLATES_DIR) / "NewGame"))
        return *installed;
    return fs::path(VELMORA_SOURCE_TEMPLATES_DIR) / "NewGame";
}

} // namespace

int NewGame(const std::string& name, const fs::path& folder) {
    if (const std::string problem = NameProblem(name); !problem.empty()) {
        std::fprintf(stderr, "new-game: %s %s\n", QuotedText::Of(name).c_str(), problem.c_str());
        return UsageError;
    }
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
        std::fprintf(stderr, "new-game: %s is not a folder\n", Quoted(folder).c_str());
        return UsageError;
    }
    std::vector<PlannedFile> plan;
    std::string problem;
    if (!PlanFiles(NewGameTemplateFolder(), folder, plan, problem)) {
        std::fprintf(stderr, "new-game: the template is incomplete: %s\n", problem.c_str());
        return 1;
    }
    if (const std::optional<fs::path> existing = FirstExisting(plan)) {
        std::fprintf(stderr, "new-game: %s already exists; choose an empty or new folder\n",
                     Quoted(*existing).c_str());
        return UsageError;
    }
    for (const PlannedFile& file : plan)
        if (!Write(file, name)) return 1;
    std::printf("Wrote the game %s into %s (%zu files); see its README.md\n", name.c_str(),
                Quoted(folder).c_str(), plan.size());
    return 0;
}

} // namespace Velmora::Authoring
