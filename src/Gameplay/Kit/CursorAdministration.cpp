/*
 * Writes both cursor settings to the input system on each frame, so a changed field takes effect
 * at the next one and a setting made elsewhere is overwritten.
 */
#include "Gameplay/Kit/CursorAdministration.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"

void CursorAdministration::OnFrame() {
    Engine::Input::SetCursorVisible(Visibility);
    Engine::Input::SetCursorLockState(Locked ? Engine::CursorLockMode::Locked : Engine::CursorLockMode::None);
}

VELMORA_REGISTER(CursorAdministration) {
    type.Base<Engine::ScriptComponent>()
        .Field("Visibility", &CursorAdministration::Visibility)
        .Field("Locked", &CursorAdministration::Locked);
}
