#pragma once
// Ready-made shapes for code that needs a quick object: a mesh, a plain white lit material and the matching
// collider. The mesh and material are shared by every primitive of a world.
#include <string>

#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

namespace Engine {

enum class PrimitiveType { Sphere, Cube };

class Primitive {
public:
    // A unit-sized shape (diameter or edge 1) at the root of the active scene, named after its type.
    static Ref<SceneObject> Create(PrimitiveType type);
};

} // namespace Engine
