#pragma once
// The scene's owner of input options and of the level's first touch: it raises `onFirstTouch` once per level
// at the first touch or click on the play area (not on a UI control), applies the designer's input options
// to the objects that carry them, and gives movement controllers the on-screen joystick and the first
// finger's movement. It sits on the canvas that holds the joystick, beside that canvas's raycaster.
#include <string_view>

#include "Framework/Events/GameEvent.h"
#include "Framework/Singletons/Singleton.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Objects/Ref.h"
#include "Platform/UI/CanvasRaycaster.h"
#include "Platform/UI/Joystick.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Velmora::Managers {

class InputManager : public Utilities::Singleton<InputManager> {
public:
    // The joystick looked up when none is assigned.
    static constexpr std::string_view JoystickName = "Movement";

    Engine::Ref<Engine::Joystick> joystick;
    // Whether this scene uses the joystick: gates first-touch detection and switches the canvas raycaster.
    bool isJoystickEnabled = false;
    // Whether the select-to-drag gesture is in use; its object is active exactly when this is true.
    bool isSelectToDrag = false;
    // Whether this level's first touch has been taken; the level manager sets it back to false before each
    // level is instantiated.
    bool didFirstTouch = false;

    // Takes the level's first touch: once per level, switches the raycaster and raises onFirstTouch. Public
    // so that an editor-wired touch gesture can call it too.
    void OnFirstTouchTrigger();
    // The first finger's movement this frame in screen pixels while it is in phase Moved, else (0, 0).
    Engine::Vec2 TouchDelta() const;

    // Registers the authored fields, private ones included.
    static void Reflect(Engine::TypeBuilder<InputManager>& type);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnValidate() override;

    // At least one touch, and the first one began or moved this frame.
    bool GetTouchInput() const;
    // Mouse button 0 went down this frame; else false if it went up; else whether it is held.
    bool GetMouseInput() const;

private:
    void ToggleJoystickRaycaster();
    void ToggleSelectToDrag();

    Engine::Ref<EventBroadcastSystem::Events::GameEvent> onFirstTouch;
    Engine::Ref<EventBroadcastSystem::Events::GameEvent> onInputOptionsChange;
    Engine::Ref<Engine::SceneObject> selectToDragObject;
    Engine::Ref<Engine::CanvasRaycaster> _uiRaycaster;
};

} // namespace Velmora::Managers
