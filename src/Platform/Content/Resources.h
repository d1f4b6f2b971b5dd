#pragma once
// Resources::Load<T>("Levels/Level3") finds assets/Resources/Levels/Level3.json: a data asset or a template.
// The same path yields the same object for the whole run of the world.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/Content/DataAsset.h"
#include "Platform/Log/Log.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

class ResourceCache {
public:
    ResourceCache();
    ~ResourceCache();
    // nullptr with `problem` filled when the file is missing or its content is refused.
    Object* Load(std::string_view path, std::string* problem);
    // Registers an asset made in code under a path, as if it had been loaded from there.
    DataAsset& Add(std::string path, std::unique_ptr<DataAsset> asset);
    // Whether `path` was loaded (and so would be read again by Reload).
    bool IsLoaded(std::string_view path) const;
    // Reads a loaded resource's file again (content edited while the game runs). A data asset keeps its
    // identity and takes the file's fields, so everything that refers to it sees the change; a template is
    // replaced, and the old one stays alive for whatever still refers to it. A file with any problem changes
    // nothing: false, with `problem` filled.
    bool Reload(std::string_view path, std::string* problem);
    template <typename F> void ForEachAsset(F&& visit) const {
        for (const auto& [path, asset] : _assets)
            visit(path, *asset);
    }
    template <typename F> void ForEachTemplate(F&& visit) const {
        for (const auto& [path, root] : _templates)
            visit(path, *root);
    }
    size_t Count() const { return _assets.size() + _templates.size(); }

    // Files that may be loading at once, each through a reference in the one before: a longer chain is
    // refused, since every link is a nested load on the stack.
    static constexpr size_t MaxNestedLoads = 32;

private:
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> _assets;
    std::unordered_map<std::string, std::unique_ptr<SceneObject>> _templates;
    std::unordered_set<std::string> _loading;
    std::vector<std::unique_ptr<SceneObject>> _replacedTemplates;
    // Paths that failed during the outermost load in progress, with why: content that refers to one broken
    // file from many places (or from every file of a deep lattice) reads it once, not once per reference.
    // Forgotten when that load ends, so a later call tries again.
    std::unordered_map<std::string, std::string> _failedWhileLoading;
};

class Resources {
public:
    static Object* LoadObject(std::string_view path, std::string* problem = nullptr);
    // Empty (and an error logged) when the path holds nothing of type T.
    template <typename T> static Ref<T> Load(std::string_view path) {
        std::string problem;
        Object* object = LoadObject(path, &problem);
        if (!object) {
            Log::Error("Resources: cannot load '{}': {}", path, problem);
            return {};
        }
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            Log::Error("Resources: '{}' is a {}, not a {}", path, object->TypeName(), TypeNameOf<T>());
        return Ref<T>(typed);
    }
    // True when assets/Resources holds a file for the path (nothing is loaded).
    static bool Exists(std::string_view path);
};

} // namespace Engine
