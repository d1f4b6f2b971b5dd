/*
 * Turns resource paths into live objects, reading a JSON file on the first request and answering
 * later ones from memory. A load may start further loads through references, so the cache tracks
 * the paths in progress and the failures met on the way. Reload builds the new content completely
 * before it touches what is already loaded. The static functions use the current world's cache,
 * except for the existence test, which only looks at the disk.
 */
#include "Platform/Content/Resources.h"

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Runtime/World.h"

namespace Engine {
namespace {
// Resource paths are names inside assets/Resources, never a way out of it.
bool IsSafeResourcePath(std::string_view path) {
    return ContentPaths::IsSafeRelativePath(path);
}
} // namespace

ResourceCache::ResourceCache() = default;
ResourceCache::~ResourceCache() = default;

DataAsset& ResourceCache::Add(std::string path, std::unique_ptr<DataAsset> asset) {
    asset->_resourcePath = path;
    // An unnamed asset takes the last part of its path: "Levels/Level3" gives "Level3". A path
    // without a slash is used whole.
    if (asset->_name.empty())
        asset->_name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // Taken before the pointer moves into the map; the asset itself stays where it is, so the
    // reference remains good.
    DataAsset& added = *asset;
    // Adding under a path that already holds an asset destroys the earlier one.
    _assets[std::move(path)] = std::move(asset);
    return added;
}

Object* ResourceCache::Load(std::string_view path, std::string* problem) {
    std::string key(path);
    // The maps are asked before the path is checked, so an asset registered in code is found even
    // under a path that the check below would refuse.
    if (auto it = _assets.find(key); it != _assets.end()) return it->second.get();
    if (auto it = _templates.find(key); it != _templates.end()) return it->second.get();
    auto fail = [&](std::string message) -> Object* {
        if (problem) *problem = std::move(message);
        return nullptr;
    };
    if (!IsSafeResourcePath(path)) return fail("not a resource path (names separated by '/', no '..')");
    // A path enters the maps only after its load ends, so when A refers to B and B back to A, the
    // second request for A gets past the maps and is stopped here.
    if (_loading.count(key)) return fail("it refers back to itself while loading");
    if (auto it = _failedWhileLoading.find(key); it != _failedWhileLoading.end()) return fail(it->second);
    // The set holds only the loads around this one, as this key is not in it yet: with 32 in
    // progress, the 33rd is refused.
    if (_loading.size() >= MaxNestedLoads)
        return fail("asset references nest more than " + std::to_string(MaxNestedLoads) + " files deep");
    std::filesystem::path file = ContentPaths::ResourcesRoot() / (key + ".json");
    // The error-code form: a name longer than the system allows is a refusal, not an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return fail((error && error != std::errc::no_such_file_or_directory
                         ? "cannot look for the file (" + error.message() + "): "
                         : std::string("no file ")) +
                    QuotedText::Of(file.string()));

    // The key has to be in the set while the file loads, since nested calls look for it there, and
    // out again before the emptiness tests below.
    _loading.insert(key);
    LoadedContent content = ContentLoader::LoadFile(file, key);
    _loading.erase(key);
    if (!content.Ok()) {
        // The first problem, shortened, stands for the file: nested references would otherwise carry every
        // message of every file below them.
        std::string summary = QuotedText::Of(content.errors.front());
        // Three problems give the first one followed by "(and 2 more problems in that file)".
        if (content.errors.size() > 1)
            summary += " (and " + std::to_string(content.errors.size() - 1) + " more problems in that file)";
        // This key is already erased, so an empty set means this was the outermost load. Only a
        // nested failure is remembered.
        if (_loading.empty())
            _failedWhileLoading.clear();
        else
            _failedWhileLoading[key] = summary;
        return fail(summary);
    }
    if (_loading.empty()) _failedWhileLoading.clear();
    if (content.kind == ContentKind::Asset) {
        // The raw pointer is taken first because the move leaves content.asset empty.
        DataAsset* asset = content.asset.get();
        _assets[key] = std::move(content.asset);
        return asset;
    }
    if (content.kind == ContentKind::Template) {
        SceneObject* root = content.roots.front().get();
        _templates[key] = std::move(content.roots.front());
        return root;
    }
    return fail("it is a scene, which is loaded through the build list, not as a resource");
}

bool ResourceCache::IsLoaded(std::string_view path) const {
    const std::string key(path);
    return _assets.count(key) != 0 || _templates.count(key) != 0;
}

bool ResourceCache::Reload(std::string_view path, std::string* problem) {
    const std::string key(path);
    auto fail = [&](std::string message) {
        if (problem) *problem = std::move(message);
        return false;
    };
    if (!IsLoaded(key)) return fail("it was never loaded");
    const std::filesystem::path file = ContentPaths::ResourcesRoot() / (key + ".json");
    std::string readProblem;
    const std::optional<nlohmann::json> document = ContentLoader::ReadJson(file, readProblem);
    if (!document) return fail(readProblem);
    // Built whole first: only content without a single problem replaces what runs.
    LoadedContent content = ContentLoader::LoadDocument(*document, file.string(), key);
    if (!content.Ok()) {
        std::string joined;
        for (const std::string& error : content.errors)
            joined += (joined.empty() ? "" : "; ") + error;
        return fail(joined);
    }
    if (auto asset = _assets.find(key); asset != _assets.end()) {
        // Others may hold pointers to the loaded asset, which cannot change its type in place, so
        // a file that now describes another type is refused.
        if (content.kind != ContentKind::Asset || content.asset->TypeName() != asset->second->TypeName())
            return fail("it is no longer a " + std::string(asset->second->TypeName()));
        // The content built above was a trial on a separate object. The fields are now read again
        // into the live asset, which keeps its address.
        LoadContext context(file.string());
        if (const auto fields = document->find("fields"); fields != document->end())
            ReadObjectFields(*asset->second, *fields, context);
        if (context.Failed()) return fail(context.Errors().front());
        asset->second->OnLoaded();
        return true;
    }
    if (content.kind != ContentKind::Template) return fail("it is no longer a template");
    // The path is loaded and is not among the assets, so it must be among the templates and the
    // search cannot come back empty.
    auto current = _templates.find(key);
    // Load hands out raw pointers, so the old root is kept for as long as the cache lives. Each
    // reload of a template adds one more.
    _replacedTemplates.push_back(std::move(current->second));
    current->second = std::move(content.roots.front());
    return true;
}

Object* Resources::LoadObject(std::string_view path, std::string* problem) {
    return World::Current().Resources().Load(path, problem);
}

bool Resources::Exists(std::string_view path) {
    std::error_code error;
    // The path is checked first, so a refused one never reaches the disk. A file system error
    // counts as no file.
    return IsSafeResourcePath(path) &&
           std::filesystem::is_regular_file(ContentPaths::ResourcesRoot() / (std::string(path) + ".json"), error);
}

} // namespace Engine
