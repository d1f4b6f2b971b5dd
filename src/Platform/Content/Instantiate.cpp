/*
 * Copies a scene object with its whole subtree and puts the copy into the active scene. The work
 * takes two passes that share a CloneContext: CopyStructure builds objects and components and maps
 * each original to its copy, then CloneTree copies the registered fields. Instantiate hands the
 * finished tree to the world, which owns it from then on.
 */
#include <vector>

#include "Platform/Content/CloneContext.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

namespace Engine {
namespace {

struct ComponentPair {
    const Component* original;
    Component* copy;
    const TypeInfo* type;
};

std::unique_ptr<SceneObject> CopyStructure(const SceneObject& original, CloneContext& context,
                                           std::vector<ComponentPair>& components) {
    auto copy = SceneObject::CreateDetached(original.Name());
    copy->SetTag(original.Tag());
    copy->SetActive(original.ActiveSelf());
    Transform& transform = copy->transform();
    transform.SetLocalPosition(original.transform().LocalPosition());
    transform.SetLocalRotation(original.transform().LocalRotation());
    transform.SetLocalScale(original.transform().LocalScale());
    // Both mappings are needed, since a field may refer to the object itself or to its transform.
    context.Map(&original, copy.get());
    context.Map(&original.transform(), &transform);

    for (const auto& component : original.Components()) {
        // The detached copy already has a transform, filled in above, so adding this one would
        // duplicate it. Components and children that are being destroyed are left out.
        if (component.get() == &original.transform() || component->IsDestroying()) continue;
        const Component& source = *component;
        const TypeInfo* type = TypeRegistry::Find(typeid(source));
        // A type without a create function cannot be built here, so that component is logged and
        // skipped while the rest of the tree is still copied.
        if (!type || !type->create) {
            Log::Error("Cannot copy {}: its type is not registered for content", component->Describe());
            continue;
        }
        Ref<Component> added = copy->AddComponent(*type);
        added->SetEnabled(component->Enabled());
        context.Map(component.get(), added.Get());
        components.push_back({component.get(), added.Get(), type});
    }
    for (const auto& child : original.Children()) {
        if (child->IsDestroying()) continue;
        copy->AppendDetachedChild(CopyStructure(*child, context, components));
    }
    return copy;
}

} // namespace

std::unique_ptr<SceneObject> CloneTree(const SceneObject& original) {
    CloneContext context;
    std::vector<ComponentPair> components;
    std::unique_ptr<SceneObject> copy = CopyStructure(original, context, components);
    // Fields go once every copy exists, so references inside the tree land on the copies.
    for (const ComponentPair& pair : components) {
        // fromObject takes a non-const pointer, hence the cast; field.copy receives the source as
        // const and only the copy is written.
        auto* from = const_cast<Component*>(pair.original);
        pair.type->ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
            field.copy(owner.fromObject(from), owner.fromObject(pair.copy), context);
        });
    }
    return copy;
}

Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent) {
    World& world = World::Current();
    std::unique_ptr<SceneObject> copy = CloneTree(original);
    // Taken before adoption: a creation step may destroy the copy at once (a second instance of a singleton
    // does), and then the handle reads as absent instead of pointing at freed memory.
    Ref<SceneObject> handle(copy.get());
    world.Adopt(std::move(copy), world.ActiveScene(), parent ? &parent->sceneObject() : nullptr);
    return handle;
}

} // namespace Engine
