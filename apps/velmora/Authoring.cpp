/*
 * Implements the authoring commands, each as a function that does its work, prints its results and
 * returns an exit code. Validation gathers files from the given paths, points the process-wide
 * assets root at the right folder for each, loads it and collects problems as text lines that are
 * printed together at the end. The assets root is shared state: it has to be set before content is
 * loaded or a resource path is worked out, and it stays set afterwards. The two commands that
 * write files build a JSON document in memory and hand it to WriteFileAtomically.
 */
#include "Authoring.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Managers/Settings/GameSettings.h"
#include "Platform/Content/BuildList.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/DataAsset.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Storage/AtomicFile.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace Velmora::Authoring {
namespace {

// What a path given to validate is when it is neither a folder nor a regular file, for the message.
std::string NotContent(const std::string& path) {
    // status follows links and symlink_status does not, so asking both lets a link to a FIFO be
    // reported as a link while still naming what it leads to.
    std::error_code error;
    const fs::file_status target = fs::status(path, error);
    const bool isLink = fs::is_symlink(fs::symlink_status(path, error));
    const std::string quoted = QuotedText::Of(path);
    switch (target.type()) {
    case fs::file_type::fifo:
        return quoted + ": " + (isLink ? "a link to " : "") + "a FIFO (named pipe), not a content file";
    case fs::file_type::socket:
        return quoted + ": " + (isLink ? "a link to " : "") + "a socket, not a content file";
    case fs::file_type::block:
    case fs::file_type::character:
        return quoted + ": " + (isLink ? "a link to " : "") + "a device, not a content file";
    case fs::file_type::not_found:
        if (isLink) return quoted + ": a link to nothing (its target does not exist)";
        break;
    case fs::file_type::unknown:
        return quoted + ": cannot be examined (" + error.message() + ")";
    default:
        break;
    }
    if (error && error != std::errc::no_such_file_or_directory)
        return quoted + ": cannot be examined (" + error.message() + ")";
    // Reached by a missing path that is not a link, and by types without a case of their own when
    // no other error was set.
    return quoted + ": no such file or folder";
}

// Expands folders recursively and takes files named directly as they are, whatever their
// extension. Paths that are neither go to problems instead of the result. Duplicates are kept, so
// a file given both by name and through its folder is checked twice.
std::vector<fs::path> ContentFiles(const std::vector<std::string>& paths,
                                   std::vector<std::string>& problems) {
    std::vector<fs::path> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            for (auto entry = fs::recursive_directory_iterator(path, error);
                 entry != fs::recursive_directory_iterator(); entry.increment(error)) {
                // Shape files are the level generator's input, not content; levelgen checks them.
                if (entry->is_directory() && entry->path().filename() == "LevelShapes") {
                    // The continue still runs entry.increment, which would step into the folder
                    // unless recursion is turned off for this entry first.
                    entry.disable_recursion_pending();
                    continue;
                }
                // A folder whose name ends in .json is not a file to load, but the walk still
                // descends into it.
                if (entry->path().extension() != ".json" || entry->is_directory()) continue;
                // The test follows links, so a link to a regular file counts as content, while a
                // FIFO named x.json is reported and never opened.
                if (entry->is_regular_file())
                    files.push_back(entry->path());
                else
                    problems.push_back(NotContent(entry->path().string()));
            }
        } else if (fs::is_regular_file(path, error)) {
            files.emplace_back(path);
        } else {
            problems.push_back(NotContent(path));
        }
    }
    // Directory iteration has no defined order; sorting keeps the order of checks and of the
    // printed problems the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The assets folder a content file belongs to: the nearest folder above it that holds Build.json or
// Resources/.
fs::path AssetsRootOf(const fs::path& file) {
    // The path is made absolute first because a bare file name has no parent folders to climb. For
    // /a/Resources/Levels/x.json the loop tries Levels, then Resources, and returns /a because it
    // holds Resources.
    for (fs::path folder = fs::absolute(file).parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / "Build.json") || fs::is_directory(folder / "Resources")) return folder;
        // The parent of a root path is the root itself, so without this break the loop would never
        // end.
        if (folder == folder.root_path()) break;
    }
    return ContentPaths::AssetsRoot();
}

// Walks the object tree, parent before children, and runs OnValidate on script components only. It
// returns nothing: what the hooks log is picked up by the LogCapture that Validate holds open
// around this call.
void ValidateComponents(const SceneObject& object) {
    for (const auto& component : object.Components())
        if (auto* script = dynamic_cast<ScriptComponent*>(component.get()))
            World::Guard(*script, "OnValidate", [script] { script->OnValidate(); });
    for (const auto& child : object.Children())
        ValidateComponents(*child);
}

void ValidateBuildList(const fs::path& file, std::vector<std::string>& problems) {
    // Load is given no path, so the root must point at this file's folder before it is called. An
    // assets root passed to Validate is not used for build lists.
    ContentPaths::SetAssetsRoot(file.parent_path());
    std::string problem;
    BuildList build = BuildList::Load(&problem);
    if (!problem.empty()) problems.push_back(problem);
    for (const std::string& scene : build.scenes)
        if (!fs::is_regular_file(BuildList::FileFor(scene)))
            problems.push_back(QuotedText::Of(file.string()) + ": scene '" + QuotedText::Of(scene) +
                               "' has no file " + QuotedText::Of(BuildList::FileFor(scene).string()));
}

// The count is written by count-levels; one that disagrees with the templates present makes the game stop
// short of the last levels or ask for levels that are not there.
void CheckLevelCount(const LoadedContent& content, const fs::path& file, std::vector<std::string>& problems) {
    // The cast also gives null when no asset was loaded, so other content and failed loads leave
    // here without a message.
    const auto* settings = dynamic_cast<const Game::Settings::GameSettings*>(content.asset.get());
    if (!settings) return;
    const fs::path folder = Game::Settings::GameSettings::LevelFolder();
    const int present = Game::Settings::GameSettings::GetTotalLevelCount(folder);
    if (settings->totalLevelCount != present)
        problems.push_back(QuotedText::Of(file.string()) + ": GameSettings: field 'totalLevelCount': " +
                           std::to_string(settings->totalLevelCount) + " levels, but " + QuotedText::Of(folder.string()) +
                           " holds " + std::to_string(present) +
                           " level templates (run `velmora count-levels`)");
}

} // namespace

// Returns 0 only when no problem was found, otherwise 1. A path that could not be used adds a
// problem but is not counted as checked, so one good file and one missing path give 1 files
// checked, 1 problems.
int Validate(const std::vector<std::string>& paths, const std::string& assetsRoot) {
    std::vector<std::string> problems;
    std::vector<fs::path> files = ContentFiles(paths, problems);
    size_t checked = 0;
    for (const fs::path& file : files) {
        if (file.filename() == "Build.json") {
            ValidateBuildList(file, problems);
            ++checked;
            continue;
        }
        // Must come before the load and before ResourcesRoot is read below. A given assetsRoot
        // replaces the search for the nearest assets folder.
        ContentPaths::SetAssetsRoot(assetsRoot.empty() ? AssetsRootOf(file) : fs::path(assetsRoot));
        World world; // a fresh world per file: asset references resolve, nothing runs
        // Opened before the load and scoped to one loop pass, so the entries read below belong to
        // this file.
        LogCapture log;
        std::string resourcePath;
        fs::path relative = fs::relative(fs::absolute(file), fs::absolute(ContentPaths::ResourcesRoot()));
        // A file below the resources root gets its path without extension and with forward
        // slashes, so Levels/One.json becomes Levels/One. A relative path starting with .. lies
        // outside, and the resource path stays empty. The empty test comes first because an empty
        // path has no first element to read.
        if (!relative.empty() && *relative.begin() != "..")
            resourcePath = relative.replace_extension().generic_string();
        LoadedContent content = ContentLoader::LoadFile(file, resourcePath);
        problems.insert(problems.end(), content.errors.begin(), content.errors.end());
        CheckLevelCount(content, file, problems);
        for (const auto& root : content.roots)
            ValidateComponents(*root);
        for (const LogEntry& entry : log.Entries())
            if (entry.level != LogLevel::Info && entry.level != LogLevel::Debug)
                // Content warnings already say which file they are about.
                problems.push_back(entry.message.rfind(file.string(), 0) == 0
                                       ? entry.message
                                       : QuotedText::Of(file.string()) + ": " + entry.message);
        ++checked;
    }
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    std::printf("%zu files checked, %zu problems\n", checked, problems.size());
    return problems.empty() ? 0 : 1;
}

// Returns 2 when the menu path matches no entry, 1 when the write fails, and 0 after printing the
// path of the new file. The match is exact, and the last matching entry wins.
int NewAsset(const std::string& menuPath, const std::string& folder) {
    const TypeInfo* type = nullptr;
    for (const TypeInfo* entry : TypeRegistry::MenuEntries())
        if (entry->menu->path == menuPath) type = entry;
    if (!type) {
        std::fprintf(stderr, "new-asset: no asset-menu entry \"%s\" (see `velmora menu`)\n",
                     menuPath.c_str());
        return 2;
    }
    // A new asset never replaces one: "New Game Event", then "New Game Event 1", ...
    fs::path file = fs::path(folder) / (type->menu->defaultName + ".json");
    for (int n = 1; fs::exists(file); ++n)
        file = fs::path(folder) / (type->menu->defaultName + " " + std::to_string(n) + ".json");

    // Declared before the asset so that the asset is destroyed first, while the world still
    // exists.
    World world;
    std::unique_ptr<Object> asset = type->create();
    nlohmann::json fields = nlohmann::json::object();
    // Stores the values a newly created object holds, so the file starts out with the type's
    // defaults. The object pointer is converted through the owner passed with each field before
    // that field reads it.
    type->ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        fields[field.name] = field.write(owner.fromObject(asset.get()));
    });
    nlohmann::json document = {{"asset", type->name}, {"fields", fields}};
    if (!WriteFileAtomically(file, document.dump(2) + "\n")) return 1;
    std::printf("%s\n", file.string().c_str());
    return 0;
}

int ListMenu() {
    for (const TypeInfo* type : TypeRegistry::MenuEntries())
        std::printf("%s\t\"%s\"\torder %d\t%s\n", type->menu->path.c_str(), type->menu->defaultName.c_str(),
                    type->menu->order, type->name.c_str());
    return 0;
}

// An empty assetsRoot keeps the root already in force. Returns 1 if the file cannot be read, is
// not a GameSettings asset, does not load or cannot be written.
int CountLevels(const std::string& assetsRoot) {
    if (!assetsRoot.empty()) ContentPaths::SetAssetsRoot(assetsRoot);
    const fs::path file = ContentPaths::ResourcesRoot() / "GameSettings.json";
    std::string problem;
    std::optional<nlohmann::json> document = ContentLoader::ReadJson(file, problem);
    // The order matters: value throws on JSON that is not an object, so is_object has to be tested
    // first.
    if (!document || !document->is_object() || document->value("asset", "") != "GameSettings") {
        std::fprintf(stderr, "count-levels: %s: %s\n", QuotedText::Of(file.string()).c_str(),
                     document ? "not a GameSettings asset" : problem.c_str());
        return 1;
    }
    // Only a file that loads is rewritten: the rewrite writes out whatever else it holds, and writing out
    // a deeply nested value recurses once per level.
    {
        World world;
        LoadedContent content = ContentLoader::LoadDocument(*document, file.string(), "GameSettings");
        if (!content.Ok()) {
            for (const std::string& error : content.errors)
                std::fprintf(stderr, "count-levels: %s\n", error.c_str());
            return 1;
        }
    }
    // The same count that CheckLevelCount compares against, so validate accepts the number written
    // here.
    const int count =
        Game::Settings::GameSettings::GetTotalLevelCount(Game::Settings::GameSettings::LevelFolder());
    // A reference into the document, so edits below change what is dumped. A missing key is
    // inserted as null, which the next line turns into an empty object.
    nlohmann::json& fields = (*document)["fields"];
    if (!fields.is_object()) fields = nlohmann::json::object();
    // Only a changed count touches the file, so a build that runs this leaves the tree clean.
    if (fields.value("totalLevelCount", -1) != count) {
        // A missing field was read as -1, so it is written even when the count is 0. The other
        // fields are kept, though dump puts keys in alphabetical order.
        fields["totalLevelCount"] = count;
        if (!WriteFileAtomically(file, document->dump(2) + "\n")) return 1;
    }
    std::printf("%d level templates\n", count);
    return 0;
}

} // namespace Velmora::Authoring
