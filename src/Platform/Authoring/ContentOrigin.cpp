/*
 * Traces a running component's field back to the JSON that wrote it. Of lists the objects from the
 * top ancestor down to the component's own, tries the loaded templates with that chain, and falls
 * back to the scene file. Both routes read the file from disk again and leave the walk through its
 * "children" and "components" to Descend. Places are counted on the live objects and then looked
 * up in the file, so objects added, removed or renamed while the game runs can shift a match or
 * lose it.
 */
#include "Platform/Authoring/ContentOrigin.h"

#include <vector>

#include "Platform/Content/BuildList.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/Resources.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Engine {
namespace {

using Json = nlohmann::json;
using Siblings = std::vector<std::unique_ptr<SceneObject>>;

// Which of the objects of its name among its siblings it is.
int NameIndex(const SceneObject& object, const Siblings& siblings) {
    int index = 0;
    for (const auto& sibling : siblings) {
        // Identity is tested before the name, so the object does not count itself: among Crate,
        // Lamp, Crate the second Crate gets 1.
        if (sibling.get() == &object) return index;
        if (sibling->Name() == object.Name()) ++index;
    }
    return -1;
}

int TypeIndex(const Component& component) {
    int index = 0;
    for (const auto& other : component.sceneObject().Components()) {
        if (other.get() == &component) return index;
        // The transform is left out of the count because the file keeps it outside "components";
        // counting it could shift the index against the file's array.
        if (other.get() != &component.sceneObject().transform() && other->TypeName() == component.TypeName())
            ++index;
    }
    return -1;
}

// The position in `nodes` of its `index`-th object named `name`; -1 when there is none.
int NodeIndex(const Json& nodes, const std::string& name, const std::string& key, int index) {
    if (!nodes.is_array()) return -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Json& node = nodes[i];
        // An object node without a "name" goes by "SceneObject", so it must count as one here; a
        // component node without a "type" matches nothing.
        const bool named = node.is_object() &&
                           (node.contains(key) ? node[key] == name : key == "name" && name == "SceneObject");
        // The index drops only on a match: for index 1 in A, B, A the first A lowers it to 0 and
        // the last returns position 2. An index of -1 from the counting functions never meets 0,
        // so it gives -1 again.
        if (named && index-- == 0) return static_cast<int>(i);
    }
    return -1;
}

// Top ancestor first, the object itself last; it holds at least the object, so front() is valid
// for the callers.
std::vector<const SceneObject*> ChainTo(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* at = &object; at; at = at->Parent())
        chain.insert(chain.begin(), at);
    return chain;
}

// `scene` is used only for an object without a parent and must not be null then.
const Siblings& SiblingsOf(const SceneObject& object, const Scene* scene) {
    return object.Parent() ? object.Parent()->Children() : scene->Roots();
}

// From the file's node standing for chain[from] down to the component's field; fills the origin's pointer and
// object path, false when the file does not hold that place.
bool Descend(const Json& document, Json::json_pointer pointer, const std::vector<const SceneObject*>& chain,
             size_t from, const Component& component, ContentOrigin& origin) {
    for (size_t i = from + 1; i < chain.size(); ++i) {
        // A missing "children" becomes a null value, which NodeIndex answers with -1 like any
        // other failed lookup.
        const int at = NodeIndex(document.contains(pointer / "children") ? document[pointer / "children"] : Json(),
                                 chain[i]->Name(), "name", NameIndex(*chain[i], chain[i - 1]->Children()));
        if (at < 0) return false;
        pointer = pointer / "children" / at;
        // A template search starts with an empty path, so its root is left out; InScene puts the
        // top object's name in beforehand.
        origin.objectPath += (origin.objectPath.empty() ? "" : "/") + chain[i]->Name();
    }
    // The transform is written under its object's own key, not among the components.
    if (&component == &component.sceneObject().transform()) {
        origin.pointer = pointer / "transform" / origin.field;
        return true;
    }
    const int at = NodeIndex(document.contains(pointer / "components") ? document[pointer / "components"] : Json(),
                             component.TypeName(), "type", TypeIndex(component));
    if (at < 0) return false;
    // The field's presence is not checked. Field "volume" of the first component on a template
    // root's second child gives /template/children/1/components/0/fields/volume.
    origin.pointer = pointer / "components" / at / "fields" / origin.field;
    return true;
}

// The problem text is dropped: to the callers a file without a document is just one that does not
// match.
std::optional<Json> Document(const std::filesystem::path& relative) {
    std::string problem;
    return ContentLoader::ReadJson(ContentPaths::AssetsRoot() / relative, problem);
}

std::optional<ContentOrigin> InTemplates(const std::vector<const SceneObject*>& chain, const Component& component,
                                         ContentOrigin origin) {
    const ResourceCache& resources = World::Current().Resources();
    // The nearest template wins: an instance placed inside another object is that template's, not its parent's.
    for (size_t from = chain.size(); from-- > 0;) {
        // The visit over the templates cannot be cut short from here, so once one is found the
        // remaining calls return at once.
        std::optional<ContentOrigin> found;
        resources.ForEachTemplate([&](const std::string& path, const SceneObject& root) {
            if (found || root.Name() != chain[from]->Name()) return;
            // Each try works on its own copy, because Descend may already have added to the object
            // path when it fails.
            ContentOrigin candidate = origin;
            candidate.templatePath = path;
            candidate.file = "Resources/" + path + ".json";
            const std::optional<Json> document = Document(candidate.file);
            if (document && document->contains("template") &&
                Descend(*document, Json::json_pointer("/template"), chain, from, component, candidate))
                found = std::move(candidate);
        });
        if (found) return found;
    }
    return std::nullopt;
}

std::optional<ContentOrigin> InScene(const std::vector<const SceneObject*>& chain, const Component& component,
                                     ContentOrigin origin) {
    // The scene is found by the identity of the chain's top object; it stays null when no loaded
    // scene has that object among its roots.
    const Scene* holder = nullptr;
    World::Current().ForEachLoadedScene([&](const Scene& scene) {
        for (const auto& root : scene.Roots())
            if (root.get() == chain.front()) holder = &scene;
    });
    const BuildList build = BuildList::Load(nullptr);
    // The build index is the position in the build list, which gives the file name, so a scene
    // outside that list has no origin.
    if (!holder || holder->BuildIndex() < 0 || holder->BuildIndex() >= static_cast<int>(build.scenes.size()))
        return std::nullopt;
    origin.file = build.scenes[holder->BuildIndex()] + ".json";
    const std::optional<Json> document = Document(origin.file);
    if (!document || !document->contains("objects")) return std::nullopt;
    const int root = NodeIndex((*document)["objects"], chain.front()->Name(), "name",
                               NameIndex(*chain.front(), SiblingsOf(*chain.front(), holder)));
    if (root < 0) return std::nullopt;
    origin.objectPath = chain.front()->Name();
    if (!Descend(*document, Json::json_pointer("/objects") / root, chain, 0, component, origin)) return std::nullopt;
    return origin;
}

} // namespace

std::optional<ContentOrigin> ContentOrigin::Of(const Component& component, const std::string& field) {
    ContentOrigin origin;
    origin.componentType = component.TypeName();
    origin.componentIndex = TypeIndex(component);
    origin.field = field;
    const std::vector<const SceneObject*> chain = ChainTo(component.sceneObject());
    // InTemplates gets a copy of the origin, so InScene starts from a clean one when no template
    // fits.
    if (auto found = InTemplates(chain, component, origin)) return found;
    return InScene(chain, component, origin);
}

} // namespace Engine
