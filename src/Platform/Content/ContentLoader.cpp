/*
 * Turns JSON into detached scene objects or one data asset, in two passes. LoadFile and LoadText
 * parse and hand over to LoadDocument, which first builds the objects and components, registering
 * ids and queuing each "fields" node, and then reads the queued fields through the type registry.
 * Errors gather in one LoadContext, whose objectPath must be set before each step so that messages
 * name the right object. A world-transform check follows, and a single error is enough to drop the
 * built objects.
 */
#include "Platform/Content/ContentLoader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Content/FormerNames.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/QuotedText.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Transform.h"

namespace Engine {
namespace {

// Reports each unknown key instead of stopping at the first. The callers here ignore the result,
// because the error left in the context already fails the load.
bool CheckKeys(const Json& node, std::initializer_list<std::string_view> allowed, LoadContext& context) {
    bool ok = true;
    for (const auto& item : node.items()) {
        bool known = false;
        for (std::string_view key : allowed)
            known = known || item.key() == key;
        if (!known) {
            context.Error("unknown key '" + QuotedText::Of(item.key()) + "'");
            ok = false;
        }
    }
    return ok;
}

bool IsFinite(const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (!std::isfinite(matrix(row, column))) return false;
    return true;
}

// Each local transform is finite (the reader checks that), but large positions and scales multiply down
// the hierarchy: the first object whose world transform overflows is named, and nothing below it.
void CheckWorldTransforms(const std::vector<std::unique_ptr<SceneObject>>& roots, LoadContext& context) {
    // An explicit stack pairs each object with its parent's world matrix, so the walk needs no
    // recursion. Scales of 1e20 on a parent and on its child are each finite, yet multiply to
    // 1e40, past float's limit of about 3.4e38.
    std::vector<std::pair<const SceneObject*, Matrix4x4>> stack;
    for (const auto& root : roots)
        stack.emplace_back(root.get(), Matrix4x4::Identity());
    while (!stack.empty()) {
        auto [object, parentToWorld] = stack.back();
        stack.pop_back();
        const Transform& transform = object->transform();
        const Matrix4x4 localToWorld =
            parentToWorld *
            Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
        if (!IsFinite(localToWorld)) {
            context.objectPath = QuotedText::Of(object->Path());
            FieldScope scope(context, "transform");
            context.Error("the world transform is not finite: the positions and scales down to here "
                          "multiply past the float range");
            continue;
        }
        for (const auto& child : object->Children())
            stack.emplace_back(child.get(), localToWorld);
    }
}

} // namespace

void ReadObjectFields(Object& target, const Json& fields, LoadContext& context) {
    const TypeInfo* type = TypeRegistry::Find(typeid(target));
    if (!type) {
        context.Error("type " + Demangle(typeid(target).name()) + " is not registered");
        return;
    }
    if (!context.Expect(fields, JsonKind::Object, "an object of fields")) return;
    for (const auto& item : fields.items()) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type->FindField(item.key(), &owner);
        if (!field) {
            context.Error("unknown field '" + QuotedText::Of(item.key()) + "' on " + type->name +
                          FormerNames::FieldHint(*type, item.key()));
            continue;
        }
        FieldScope scope(context, item.key());
        // The reader works on the type that FindField reported as the field's owner, so the Object
        // pointer is first converted by that type's own fromObject.
        field->read(owner->fromObject(&target), item.value(), context);
    }
}

std::optional<Json> ContentLoader::ReadJson(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error) {
        problem = "cannot read the file (" + error.message() + ")";
        return std::nullopt;
    }
    // The limit itself is accepted: 64 << 20 is 67108864 bytes, and a file one byte larger is
    // refused.
    if (size > MaxFileBytes) {
        problem = "the file is " + std::to_string(size) + " bytes, more than the " +
                  std::to_string(MaxFileBytes) + " accepted";
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        problem = "cannot open the file";
        return std::nullopt;
    }
    std::stringstream text;
    text << stream.rdbuf();
    return ParseJson(text.str(), problem);
}

std::optional<Json> ContentLoader::ParseJson(std::string_view text, std::string& problem) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& parseError) { // parse errors, and numbers out of range
        // The parser's message can quote pieces of the input, so it goes through QuotedText like
        // other text from the file.
        problem = "malformed JSON: " + QuotedText::Of(parseError.what());
        return std::nullopt;
    }
}

LoadedContent ContentLoader::LoadFile(const std::filesystem::path& file, const std::string& resourcePath) {
    std::string problem;
    std::optional<Json> document = ReadJson(file, problem);
    if (!document) {
        LoadedContent failed;
        failed.errors.push_back(file.string() + ": " + problem);
        return failed;
    }
    return LoadDocument(*document, file.string(), resourcePath);
}

LoadedContent ContentLoader::LoadText(std::string_view text, const std::string& fileLabel,
                                      const std::string& resourcePath) {
    LoadedContent result;
    LoadContext context(fileLabel);
    std::string problem;
    std::optional<Json> parsed = ParseJson(text, problem);
    if (!parsed) {
        context.Error(problem);
        result.errors = context.Errors();
        return result;
    }
    return LoadDocument(*parsed, fileLabel, resourcePath);
}

// The top-level key picks the kind, tested in the order scene, template, asset. A document with
// both "scene" and "asset" is therefore read as a scene, and CheckKeys reports "asset" as unknown.
LoadedContent ContentLoader::LoadDocument(const Json& document, const std::string& fileLabel,
                                          const std::string& resourcePath) {
    LoadedContent result;
    LoadContext context(fileLabel);
    // The queue holds raw pointers. BuildObject gives up only before it creates its object, so
    // every queued target is still owned by `result` when the loop below reads its fields.
    Build build{context, {}, {}};
    if (!document.is_object()) {
        context.Error(std::string("expected a JSON object at the top, got ") + JsonKindName(document));
    } else if (document.contains("scene")) {
        result.kind = ContentKind::Scene;
        CheckKeys(document, {"scene", "objects", "format"}, context);
        if (context.Expect(document["scene"], JsonKind::String, "a scene name"))
            result.sceneName = document["scene"].get<std::string>();
        // Pending fields point into the document, so iterate the document itself, never a copy.
        if (document.contains("objects") &&
            context.Expect(document["objects"], JsonKind::Array, "an array of objects"))
            for (const Json& node : document["objects"])
                if (auto object = BuildObject(node, 1, build)) result.roots.push_back(std::move(object));
    } else if (document.contains("template")) {
        result.kind = ContentKind::Template;
        CheckKeys(document, {"template", "format"}, context);
        if (auto root = BuildObject(document["template"], 1, build)) result.roots.push_back(std::move(root));
    } else if (document.contains("asset")) {
        result.kind = ContentKind::Asset;
        result.asset = BuildAsset(document, resourcePath, build);
    } else {
        context.Error("expected a \"scene\", \"template\" or \"asset\" key at the top");
    }

    // Fields are read once every object of the file exists, so references may point forwards.
    for (const PendingFields& pending : build.pending) {
        // Building left objectPath at some other object, so each entry restores the path saved
        // when it was queued.
        context.objectPath = pending.objectPath;
        ReadObjectFields(*pending.target, *pending.fields, context);
    }
    // Runs after earlier errors too, so one load can report both kinds. For an asset `roots` is
    // empty and nothing is checked.
    CheckWorldTransforms(result.roots, context);
    context.objectPath.clear();
    // OnLoaded sees the asset with its fields filled in, and is skipped after any error, since the
    // asset is then dropped below.
    if (result.asset && !context.Failed()) result.asset->OnLoaded();
    result.errors = context.Errors();
    if (!result.Ok()) {
        result.roots.clear();
        result.asset.reset();
    }
    return result;
}

std::unique_ptr<DataAsset> ContentLoader::BuildAsset(const Json& document, const std::string& resourcePath,
                                                     Build& build) {
    LoadContext& context = build.context;
    CheckKeys(document, {"asset", "fields", "name", "format"}, context);
    if (!context.Expect(document["asset"], JsonKind::String, "an asset type name")) return nullptr;
    std::string typeName = document["asset"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsDataAsset()) {
        context.Error("unknown asset type '" + QuotedText::Of(typeName) + "'" +
                      FormerNames::TypeHint(typeName));
        return nullptr;
    }
    if (!type->create) {
        context.Error("asset type '" + typeName + "' is abstract");
        return nullptr;
    }
    // The IsDataAsset check above is what makes this static_cast valid; release hands ownership to
    // the new pointer.
    std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(type->create().release()));
    asset->_resourcePath = resourcePath;
    // Keeps what follows the last slash: "Events/Start" gives "Start", a path without a slash is
    // used whole, and an empty path gives an empty name. A "name" key replaces the result.
    asset->_name =
        resourcePath.substr(resourcePath.rfind('/') == std::string::npos ? 0 : resourcePath.rfind('/') + 1);
    if (document.contains("name") && context.Expect(document["name"], JsonKind::String, "a name"))
        asset->_name = document["name"].get<std::string>();
    if (document.contains("fields")) build.pending.push_back({asset.get(), &document["fields"], typeName});
    return asset;
}

// Ids are optional, and objects and components of a file share one set of them. The first to claim
// an id keeps it; a repeat is reported and not registered. A value written 4.0 is a float to the
// parser, so it is refused.
void ContentLoader::RegisterId(const Json& node, Object& object, LoadContext& context) {
    if (!node.contains("id")) return;
    const Json& id = node["id"];
    if (!id.is_number_integer()) {
        context.Error(std::string("an id must be an integer, got ") + JsonKindName(id));
        return;
    }
    if (context.HasId(id.get<int64_t>())) {
        context.Error("id " + std::to_string(id.get<int64_t>()) + " is used twice");
        return;
    }
    context.RegisterId(id.get<int64_t>(), &object);
}

// Builds one object and, by recursion, its children. A node that is not an object or lies too deep
// gives null, while a wrong name, tag or active value is only reported and the default kept, so
// the walk goes on to find further errors.
std::unique_ptr<SceneObject> ContentLoader::BuildObject(const Json& node, int depth, Build& build) {
    LoadContext& context = build.context;
    const size_t parentLength = build.path.size();
    context.objectPath = QuotedText::Of(build.path);
    if (!context.Expect(node, JsonKind::Object, "an object")) return nullptr;
    std::string name = "SceneObject";
    if (node.contains("name") && context.Expect(node["name"], JsonKind::String, "a name"))
        name = node["name"].get<std::string>();
    build.path += (parentLength == 0 ? "" : "/") + name;
    // Cuts the shared path back to the parent's on every return, early ones included. Under "Root"
    // (4 characters) a child "Leaf" grows it to "Root/Leaf" (9), and leaving the child resizes it
    // to 4.
    struct CutBack {
        std::string& path;
        size_t length;
        ~CutBack() { path.resize(length); }
    } cutBack{build.path, parentLength};
    // Kept as a local copy, because recursion into children overwrites context.objectPath, which
    // is put back from here at the end.
    const std::string objectPath = QuotedText::Of(build.path);
    context.objectPath = objectPath;
    // A root has depth 1, so level 128 is accepted and level 129 refused. Returning here is also
    // what bounds the recursion.
    if (depth > MaxObjectDepth) {
        context.Error("objects nest deeper than " + std::to_string(MaxObjectDepth) + " levels");
        return nullptr;
    }
    CheckKeys(node, {"name", "id", "tag", "active", "transform", "components", "children"}, context);

    auto object = SceneObject::CreateDetached(name);
    RegisterId(node, *object, context);
    if (node.contains("tag") && context.Expect(node["tag"], JsonKind::String, "a tag"))
        object->SetTag(node["tag"].get<std::string>());
    if (node.contains("active") && context.Expect(node["active"], JsonKind::Boolean, "true or false"))
        object->SetActive(node["active"].get<bool>());
    if (node.contains("transform")) ReadTransform(node["transform"], object->transform(), context);

    if (node.contains("components") && context.Expect(node["components"], JsonKind::Array, "an array"))
        for (const Json& component : node["components"]) {
            context.objectPath = objectPath;
            AddComponent(component, *object, build);
        }
    if (node.contains("children") && context.Expect(node["children"], JsonKind::Array, "an array"))
        for (const Json& child : node["children"])
            if (auto built = BuildObject(child, depth + 1, build)) object->AppendDetachedChild(std::move(built));
    context.objectPath = objectPath;
    return object;
}

// Each key is optional, and an absent one leaves that part of the transform as it was. The values
// are set at once instead of being queued, as they hold no references to other objects.
void ContentLoader::ReadTransform(const Json& node, Transform& transform, LoadContext& context) {
    if (!context.Expect(node, JsonKind::Object, "a transform object")) return;
    CheckKeys(node, {"position", "rotation", "scale"}, context);
    if (node.contains("position")) {
        FieldScope scope(context, "transform.position");
        Vec3 position;
        FieldTraits<Vec3>::Read(node["position"], position, context);
        transform.SetLocalPosition(position);
    }
    if (node.contains("rotation")) {
        FieldScope scope(context, "transform.rotation");
        Quat rotation;
        FieldTraits<Quat>::Read(node["rotation"], rotation, context);
        transform.SetLocalRotation(rotation);
    }
    if (node.contains("scale")) {
        FieldScope scope(context, "transform.scale");
        // Starts from one, so whatever the reader leaves unwritten keeps unit scale.
        Vec3 scale = Vec3::One();
        FieldTraits<Vec3>::Read(node["scale"], scale, context);
        transform.SetLocalScale(scale);
    }
}

// Every check that refuses a node comes before object.AddComponent, so a refused node adds nothing
// to the object.
void ContentLoader::AddComponent(const Json& node, SceneObject& object, Build& build) {
    LoadContext& context = build.context;
    if (!context.Expect(node, JsonKind::Object, "a component object")) return;
    CheckKeys(node, {"type", "id", "enabled", "fields"}, context);
    if (!node.contains("type") || !node["type"].is_string()) {
        context.Error("a component needs a \"type\" name");
        return;
    }
    std::string typeName = node["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsComponent()) {
        context.Error("unknown component type '" + QuotedText::Of(typeName) + "'" +
                      FormerNames::TypeHint(typeName));
        return;
    }
    if (!type->create) {
        context.Error("component type '" + typeName + "' is abstract or cannot be created from content");
        return;
    }
    // The object already has its transform, which ReadTransform fills, so a second one from the
    // component list is refused.
    if (typeName == "Transform") {
        context.Error("the Transform is given by the \"transform\" key, not as a component");
        return;
    }
    Ref<Component> component = object.AddComponent(*type);
    RegisterId(node, *component, context);
    // SetEnabled runs in the first pass, while the component's fields have not yet been read from
    // the file.
    if (node.contains("enabled") && context.Expect(node["enabled"], JsonKind::Boolean, "true or false"))
        component->SetEnabled(node["enabled"].get<bool>());
    // The queued path looks like "Root/Leaf (GameEventListener)", so a field error names the
    // component as well as its object.
    if (node.contains("fields"))
        build.pending.push_back({component.Get(), &node["fields"], context.objectPath + " (" + typeName + ")"});
}

} // namespace Engine
