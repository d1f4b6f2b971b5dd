/*
 * Folds the loaded scenes into one FNV-1a value by walking each tree depth first, parents before
 * children. Every value goes into the same running hash, so order matters as much as content.
 */
#include "Platform/Replay/TransformHash.h"

#include "Platform/Replay/Fnv1aHash.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Engine {
namespace {

void AddObject(Fnv1aHash& hash, const SceneObject& object) {
    hash.Add(object.Name());
    // The name's end, so that "ab" + "c" and "a" + "bc" differ.
    hash.AddU64(object.Name().size());
    hash.AddU64(object.ActiveSelf() ? 1 : 0);
    const Transform& transform = object.transform();
    const Vec3 position = transform.LocalPosition();
    const Quat rotation = transform.LocalRotation();
    const Vec3 scale = transform.LocalScale();
    for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w,
                        scale.x, scale.y, scale.z})
        hash.AddF32(value);
    // The child count records the tree's shape: A holding B adds 1 then 0, while A and B side by
    // side add 0 and 0.
    hash.AddU64(object.Children().size());
    for (const auto& child : object.Children())
        AddObject(hash, *child);
}

} // namespace

std::uint64_t TransformHash::Of(const World& world) {
    Fnv1aHash hash;
    world.ForEachLoadedScene([&](const Scene& scene) {
        // The root count marks where one scene's objects end and the next one's begin.
        hash.AddU64(scene.Roots().size());
        for (const auto& root : scene.Roots())
            AddObject(hash, *root);
    });
    return hash.Value();
}

} // namespace Engine
