/*
 * Builds a complete scene object for a shape: mesh, renderer, material and collider. Create makes
 * the object and adds its components, while the mesh and material go through Shared, which asks
 * the current world's resource cache first and builds only on a miss.
 */
#include "Platform/Physics/Primitive.h"

#include <memory>

#include "Platform/Content/Resources.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshBuilder.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Runtime/World.h"

namespace Engine {

namespace {

// Made once per world and kept in its resource cache under paths no content file uses.
template <typename T, typename Fill> Ref<T> Shared(const char* path, Fill fill) {
    // A missing entry and one of another type both give null from the cast, so either leads to a
    // new resource. The fill runs before the cache takes ownership, and the Ref points at the
    // cached object.
    ResourceCache& cache = World::Current().Resources();
    if (auto* found = dynamic_cast<T*>(cache.Load(path, nullptr))) return Ref<T>(found);
    auto made = std::make_unique<T>();
    fill(*made);
    return Ref<T>(&static_cast<T&>(cache.Add(path, std::move(made))));
}

Ref<Mesh> SharedMesh(PrimitiveType type) {
    // Anything but Sphere becomes a cube here, and in Create's name and collider choices, so a new
    // type needs all three changed.
    if (type == PrimitiveType::Sphere)
        return Shared<Mesh>("Engine/Primitives/Sphere", [](Mesh& mesh) { MeshBuilder::Sphere(mesh); });
    return Shared<Mesh>("Engine/Primitives/Cube", [](Mesh& mesh) { MeshBuilder::Cube(mesh); });
}

} // namespace

Ref<SceneObject> Primitive::Create(PrimitiveType type) {
    Ref<SceneObject> object = SceneObject::Create(type == PrimitiveType::Sphere ? "Sphere" : "Cube");
    object->AddComponent<MeshHolder>()->mesh = SharedMesh(type);
    object->AddComponent<MeshRenderer>()->material =
        Shared<Material>("Engine/Primitives/Default", [](Material&) {});
    if (type == PrimitiveType::Sphere)
        object->AddComponent<SphereCollider>();
    else
        object->AddComponent<BoxCollider>();
    return object;
}

} // namespace Engine
