/*
 * Defines the destructor here, where SceneObject is complete, as unique_ptr needs.
 */
#include "Platform/Scene/Scene.h"

#include "Platform/Scene/SceneObject.h"

namespace Engine {

Scene::~Scene() = default;

} // namespace Engine
