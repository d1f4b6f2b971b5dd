/*
 * Finds the debug drawing service of the current world, adding it on first use, so each world
 * collects its own shapes.
 */
#include "Platform/Debug/DebugDrawService.h"

#include "Platform/Runtime/World.h"

namespace Engine {

DebugDrawService& DebugDrawService::Get() {
    World& world = World::Current();
    if (auto* service = world.FindService<DebugDrawService>()) return *service;
    return world.AddService<DebugDrawService>();
}

} // namespace Engine
