#pragma once
// Reads scene, template and asset files (JSON) into engine objects. Nothing is half-built: a file with any
// problem yields no objects and every problem found, each naming the file and the object path.
//
//   scene:    {"scene": "Game", "objects": [ <object>, ... ]}
//   template: {"template": <object>}
//   asset:    {"asset": "GameEvent", "fields": { ... }}
//   object:   {"name": "Root", "id": 1, "tag": "Untagged", "active": true,
//              "transform": {"position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1]},
//              "components": [{"type": "GameEventListener", "id": 2, "enabled": true, "fields": { ... }}],
//              "children": [ <object>, ... ]}
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Content/DataAsset.h"
#include "Platform/Content/LoadContext.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

enum class ContentKind { Scene, Template, Asset };

struct LoadedContent {
    ContentKind kind = ContentKind::Asset;
    std::string sceneName;
    std::vector<std::unique_ptr<SceneObject>> roots; // detached: a scene's roots, or the one template root
    std::unique_ptr<DataAsset> asset;
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

class ContentLoader {
public:
    // Largest content file accepted; anything bigger is refused before it is read.
    static constexpr uintmax_t MaxFileBytes = 64ull << 20;
    // Deepest nesting of objects (a root is level 1). The engine walks hierarchies recursively (adopting,
    // activating, copying, destroying), so deeper content is refused rather than left to overflow the stack.
    static constexpr int MaxObjectDepth = 128;

    static LoadedContent LoadFile(const std::filesystem::path& file, const std::string& resourcePath = {});
    static LoadedContent LoadText(std::string_view text, const std::string& fileLabel,
                                  const std::string& resourcePath = {});
    static LoadedContent LoadDocument(const nlohmann::json& document, const std::string& fileLabel,
                                      const std::string& resourcePath = {});
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& problem);
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& problem);

private:
    struct PendingFields {
        Object* target;
        const nlohmann::json* fields;
        std::string objectPath;
    };
    struct Build {
        LoadContext& context;
        std::vector<PendingFields> pending;
        // The whole path of the object being built; one string grown and cut back as the walk goes down and
        // up, so deep content costs memory in proportion to its size. Messages quote it shortened.
        std::string path;
    };

    static std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& node, int depth, Build& build);
    static void ReadTransform(const nlohmann::json& node, Transform& transform, LoadContext& context);
    static void AddComponent(const nlohmann::json& node, SceneObject& object, Build& build);
    static void RegisterId(const nlohmann::json& node, Object& object, LoadContext& context);
    static std::unique_ptr<DataAsset> BuildAsset(const nlohmann::json& document,
                                                 const std::string& resourcePath, Build& build);
};

// Reads `fields` into `target` by its registered type: unknown fields and wrong value types are errors.
void ReadObjectFields(Object& target, const nlohmann::json& fields, LoadContext& context);

} // namespace Engine
