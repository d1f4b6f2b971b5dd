/*
 * Builds the renderer and attaches it to the world in one call.
 */
#include "Platform/Backends/SurfaceBackend.h"

#include "Platform/Rendering/Renderer.h"

namespace Engine {

Renderer& SurfaceBackend::AttachRenderer(World& world) {
    return AttachRenderer(world, MakeRenderer());
}

} // namespace Engine
