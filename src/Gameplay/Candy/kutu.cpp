/*
 * Passes a call from content on to the stage-set event. Stage throws when no event is set, a gap
 * that OnValidate only reports as a warning.
 */
#include "Gameplay/Candy/kutu.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"

void kutu::Stage() {
    if (!stageSet)
        throw Engine::NullReferenceError(Describe() + ": 'stageSet' is not set, so the stage is never set");
    stageSet->Raise();
}

void kutu::OnValidate() {
    if (!stageSet)
        Engine::Log::Warning("{}: 'stageSet' is not set, so the candy could never be played", Describe());
}

VELMORA_REGISTER(kutu) {
    type.Base<Engine::ScriptComponent>().Field("stageSet", &kutu::stageSet).Method<&kutu::Stage>("Stage");
}
