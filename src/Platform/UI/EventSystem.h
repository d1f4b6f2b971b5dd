#pragma once
// Routes touches and the mouse to UI elements and keeps the selected object.
//
// It runs at the start of step 5 (an execution order of -1000, before game components' OnFrame), so a press
// on a control is seen, and the control selected, before game code of the same frame reads the selection.
// Each touch is a pointer; the mouse (button 0) is one more while no finger is down. A press goes to the
// front-most raycast target under the pointer (the highest canvas sort order, then later in hierarchy
// pre-order) among canvases with an enabled raycaster; the first enabled pointer handler on that element or
// above it takes the press, its drags and its release, and a click when the release lands on it again.
// A press selects the control it lands on (or nothing, when it lands on no interactable control); the
// selection stays after the release until another press or SetSelectedObject changes it. Touches stay in
// the engine's touch list whether they land on the UI or not.
#include <array>

#include "Platform/Math/Vec2.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/UI/PointerEventData.h"

namespace Engine {

class EventSystem final : public ScriptComponent {
public:
    // The event system that routes pointers and holds the selection: the first one enabled; another takes
    // over in its next frame once this one is disabled or destroyed. Empty when none is enabled.
    static Ref<EventSystem> Routing() { return _routing; }

    Ref<SceneObject> CurrentSelectedObject() const { return _selected; }
    void SetSelectedObject(Ref<SceneObject> selected) { _selected = selected; }

    // The front-most raycast target under a screen point, on canvases that receive pointers.
    static Ref<SceneObject> RaycastAt(Vec2 screenPoint);
    // Whether the pointer (a finger id, or PointerEventData::MousePointerId) is down on a UI element.
    bool IsPointerOverObject(int pointerId = PointerEventData::MousePointerId) const;

    // One frame of pointer input; OnFrame calls it.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Pointer {
        bool down = false;
        bool seen = false;
        bool overUI = false;
        PointerEventData data;
        Ref<Component> handler;
    };
    // Ten fingers and the mouse.
    static constexpr size_t PointerSlots = 11;

    Pointer* Slot(int pointerId, bool claim);
    void Press(Pointer& pointer, Vec2 position);
    void Move(Pointer& pointer, Vec2 position);
    void Release(Pointer& pointer, Vec2 position, bool canClick);
    void ProcessMouse();

    inline static Ref<EventSystem> _routing;
    std::array<Pointer, PointerSlots> _pointers;
    Ref<SceneObject> _selected;
};

} // namespace Engine
