#include "Managers/InputManager.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"
#include "Platform/Log/Log.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/RectTransform.h"

namespace Velmora::Managers {

using Engine::Input;
using Engine::TouchPhase;

void InputManager::OnCreate() {
    // A duplicate's registration destroys it; its memory is gone by then, so only the handle is read.
    Engine::Ref<InputManager> self(this);
    Singleton<InputManager>::OnCreate();
    if (!self) return;
    if (!joystick) joystick = Engine::Joystick::Find(JoystickName);
}

void InputManager::OnValidate() {
    ToggleJoystickRaycaster();
    ToggleSelectToDrag();
    if (onInputOptionsChange) onInputOptionsChange->Raise();
}

void InputManager::OnFrame() {
    if (!isJoystickEnabled) return;
    // A control stays selected after its press, so a tap on a button is never the level's first touch.
    if (const Engine::EventSystem* events = Engine::EventSystem::Routing().TryGet())
        if (Engine::Ref<Engine::SceneObject> selected = events->CurrentSelectedObject();
            selected && selected->GetComponent<Engine::RectTransform>())
            return;
    const bool held = Input::GetMouseButton(0);
    if (Input::TouchCount() >= 1) {
        if (Input::GetTouch(0).phase == TouchPhase::Began || held) OnFirstTouchTrigger();
    } else if (held) {
        OnFirstTouchTrigger();
    }
}

void InputManager::OnFirstTouchTrigger() {
    if (didFirstTouch) return;
    didFirstTouch = true;
    ToggleJoystickRaycaster();
    onFirstTouch->Raise();
}

Engine::Vec2 InputManager::TouchDelta() const {
    if (Input::TouchCount() == 0) return {};
    const Engine::TouchSample& touch = Input::GetTouch(0);
    return touch.phase == TouchPhase::Moved ? touch.deltaPosition : Engine::Vec2{};
}

bool InputManager::GetTouchInput() const {
    if (Input::TouchCount() < 1) return false;
    const TouchPhase phase = Input::GetTouch(0).phase;
    return phase == TouchPhase::Began || phase == TouchPhase::Moved;
}

bool InputManager::GetMouseInput() const {
    if (Input::GetMouseButtonDown(0)) return true;
    if (Input::GetMouseButtonUp(0)) return false;
    return Input::GetMouseButton(0);
}

// A missing raycaster is reported and skipped rather than thrown: the first touch it is switched from must
// still reach onFirstTouch, or the level could never start.
void InputManager::ToggleJoystickRaycaster() {
    if (!_uiRaycaster) _uiRaycaster = GetComponent<Engine::CanvasRaycaster>();
    if (!_uiRaycaster) {
        Engine::Log::Error("InputManager: {} carries no CanvasRaycaster to switch for the joystick",
                           Describe());
        return;
    }
    _uiRaycaster->SetEnabled(isJoystickEnabled);
}

void InputManager::ToggleSelectToDrag() {
    if (selectToDragObject) selectToDragObject->SetActive(isSelectToDrag);
}

void InputManager::Reflect(Engine::TypeBuilder<InputManager>& type) {
    type.Base<Engine::ScriptComponent>()
        .Field("onFirstTouch", &InputManager::onFirstTouch)
        .Field("onInputOptionsChange", &InputManager::onInputOptionsChange)
        .Field("joystick", &InputManager::joystick)
        .Field("isJoystickEnabled", &InputManager::isJoystickEnabled)
        .Field("selectToDragObject", &InputManager::selectToDragObject)
        .Field("isSelectToDrag", &InputManager::isSelectToDrag)
        .Method<&InputManager::OnFirstTouchTrigger>("OnFirstTouchTrigger");
}

VELMORA_REGISTER(InputManager) {
    InputManager::Reflect(type);
}

} // namespace Velmora::Managers
