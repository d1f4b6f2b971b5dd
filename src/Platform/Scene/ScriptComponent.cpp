/*
 * Connects a script to the current World, which queues its first frame and runs the routines it
 * owns.
 */
#include "Platform/Scene/ScriptComponent.h"

#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace Engine {

void ScriptComponent::HandleEnable() {
    // Queued before the script's own code runs, so an exception from OnEnable cannot lose the
    // first frame.
    World::Current().QueueFirstFrame(*this);
    OnEnable();
}

RoutineHandle ScriptComponent::StartRoutine(FrameRoutine routine) {
    if (!sceneObject().ActiveInHierarchy() || IsDestroying()) {
        Log::Error("Cannot start a routine on {}: its object is inactive", Describe());
        return {};
    }
    return World::Current().Routines().Start(std::move(routine), *this);
}

void ScriptComponent::StopRoutine(RoutineHandle routine) {
    World::Current().Routines().Stop(routine);
}

void ScriptComponent::StopAllRoutines() {
    World::Current().Routines().StopAllOwnedBy(*this);
}

} // namespace Engine
