/*
 * Turns each frame's touches, or the mouse when there are none, into presses, drags, releases and
 * clicks on UI handlers. Process matches a sample to a slot and hands it to Press, Move or
 * Release; Press finds the handler through RaycastAt and HandlerOf and stores it in the slot, so
 * later callbacks go to that handler wherever the pointer wanders. The static _routing lets one
 * system at a time process input, while the others try to claim it in OnFrame.
 */
#include "Platform/UI/EventSystem.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/IPointerHandler.h"
#include "Platform/UI/Selectable.h"
#include "Platform/UI/UIWalk.h"

namespace Engine {
namespace {

bool IsTarget(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->raycastTarget && graphic->Enabled() && !graphic->IsDestroying()) return true;
    }
    return false;
}

// The first enabled handler on the element or above it, up to its canvas.
Component* HandlerOf(SceneObject* element) {
    for (SceneObject* object = element; object; object = object->Parent()) {
        for (const auto& component : object->Components())
            if (dynamic_cast<IPointerHandler*>(component.get()) && component->IsActiveAndEnabled() &&
                !component->IsDestroying())
                return component.get();
        // Tested after the object's own components, so a handler on the canvas itself still counts
        // while those above it do not.
        if (object->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// The handler is looked up again for each callback, because it may have been destroyed or disabled
// since the press; the call is then dropped.
template <typename F> void Send(const Ref<Component>& handler, const char* callback, F&& call) {
    Component* component = handler.TryGet();
    if (!component || !component->IsActiveAndEnabled()) return;
    auto* target = dynamic_cast<IPointerHandler*>(component);
    World::Guard(*component, callback, [&] { call(*target); });
}

} // namespace

Ref<SceneObject> EventSystem::RaycastAt(Vec2 screenPoint) {
    SceneObject* best = nullptr;
    int bestOrder = 0;
    for (const Canvas* canvas : Canvas::Active()) {
        if (!canvas->ReceivesPointer() || !canvas->sceneObject().ActiveInHierarchy()) continue;
        if (best && canvas->sortOrder < bestOrder) continue; // a later canvas wins ties of order
        // Placements are in canvas units: at a scale of 0.5, pixel (270, 480) becomes (540, 960).
        const Vec2 point = screenPoint / canvas->ScaleFactor();
        SceneObject* hit = nullptr;
        UIWalk::FrontToBack(*canvas, [&](SceneObject& object, const UIWalk::Placement& placement) {
            if (!placement.rect.Contains(point) || !IsTarget(object)) return false;
            hit = &object;
            return true;
        });
        if (hit) best = hit, bestOrder = canvas->sortOrder;
    }
    return Ref<SceneObject>(best);
}

// Reports where the press landed: overUI is not updated by drags, so a finger that slides off the
// UI still counts until it is released.
bool EventSystem::IsPointerOverObject(int pointerId) const {
    for (const Pointer& pointer : _pointers)
        if (pointer.down && pointer.data.pointerId == pointerId) return pointer.overUI;
    return false;
}

void EventSystem::OnEnable() {
    if (!_routing) _routing = Ref<EventSystem>(this);
}

void EventSystem::OnDisable() {
    // Held handlers get their OnPointerUp without a click, so none is left pressed when routing
    // passes on.
    for (Pointer& pointer : _pointers)
        if (pointer.down) Release(pointer, pointer.data.position, false);
    if (_routing == this) _routing.Reset();
}

void EventSystem::OnFrame() {
    // A stand-by system takes over once the routing one is gone.
    if (!_routing) _routing = Ref<EventSystem>(this);
    if (_routing == this) Process();
}

// Finds the slot held by this pointer, else the first free one if claim is set. Claiming marks
// nothing; the slot becomes taken when Press sets down. Null when all slots are held.
EventSystem::Pointer* EventSystem::Slot(int pointerId, bool claim) {
    Pointer* free = nullptr;
    for (Pointer& pointer : _pointers) {
        if (pointer.down && pointer.data.pointerId == pointerId) return &pointer;
        if (!pointer.down && !free) free = &pointer;
    }
    return claim ? free : nullptr;
}

void EventSystem::Process() {
    for (Pointer& pointer : _pointers)
        pointer.seen = false;
    bool fingerDown = false;
    for (const TouchSample& touch : World::Current().GetInput().Touches()) {
        // A touch that ended this frame or found no slot also keeps the mouse out for this frame.
        fingerDown = true;
        Pointer* pointer = Slot(touch.fingerId, true);
        if (!pointer) continue;
        // A finger pressed and lifted within one frame still taps; one already down before this system ran
        // is not taken up halfway.
        const bool starts = touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended;
        if (!pointer->down && !starts) continue;
        pointer->seen = true;
        if (!pointer->down) {
            pointer->data.pointerId = touch.fingerId;
            Press(*pointer, touch.position);
        }
        switch (touch.phase) {
        case TouchPhase::Began:
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Move(*pointer, touch.position);
            break;
        case TouchPhase::Ended:
            Release(*pointer, touch.position, true);
            break;
        case TouchPhase::Canceled:
            Release(*pointer, touch.position, false);
            break;
        }
    }
    // A finger that left the list without lifting (the input was reset) clicks nothing.
    for (Pointer& pointer : _pointers)
        if (pointer.down && !pointer.seen && pointer.data.pointerId != PointerEventData::MousePointerId)
            Release(pointer, pointer.data.position, false);
    if (!fingerDown) ProcessMouse();
}

void EventSystem::ProcessMouse() {
    const InputSystem& input = World::Current().GetInput();
    const Vec2 position = input.MousePosition();
    constexpr int mouse = PointerEventData::MousePointerId;
    if (input.MouseButtonDown(0))
        if (Pointer* pointer = Slot(mouse, true); pointer && !pointer->down) {
            pointer->data.pointerId = mouse;
            Press(*pointer, position);
        }
    // On the frame of the press this finds the slot just filled; Move then sees a zero delta and
    // sends no drag, while a button already up again completes a click.
    Pointer* pointer = Slot(mouse, false);
    if (!pointer) return;
    // Testing the held state as well ends the press even if the frame reporting the button-up was
    // missed.
    if (input.MouseButtonUp(0) || !input.MouseButton(0))
        Release(*pointer, position, true);
    else
        Move(*pointer, position);
}

void EventSystem::Press(Pointer& pointer, Vec2 position) {
    Ref<SceneObject> hit = RaycastAt(position);
    Component* handler = HandlerOf(hit.TryGet());
    auto* selectable = dynamic_cast<Selectable*>(handler);
    // Set before OnPointerDown is sent, so a handler sees the new selection and its own
    // SetSelectedObject call is not overwritten.
    _selected =
        selectable && selectable->IsInteractable() ? Ref<SceneObject>(&selectable->sceneObject()) : nullptr;

    pointer.down = true;
    pointer.overUI = static_cast<bool>(hit);
    pointer.handler = Ref<Component>(handler);
    pointer.data.position = pointer.data.pressPosition = position;
    pointer.data.delta = {};
    Send(pointer.handler, "OnPointerDown", [&](IPointerHandler& h) { h.OnPointerDown(pointer.data); });
}

void EventSystem::Move(Pointer& pointer, Vec2 position) {
    pointer.data.delta = position - pointer.data.position;
    if (pointer.data.delta == Vec2{}) return;
    pointer.data.position = position;
    Send(pointer.handler, "OnDrag", [&](IPointerHandler& h) { h.OnDrag(pointer.data); });
}

void EventSystem::Release(Pointer& pointer, Vec2 position, bool canClick) {
    pointer.data.delta = position - pointer.data.position;
    pointer.data.position = position;
    const Ref<Component> handler = pointer.handler;
    // The slot is freed before any callback, working from a copy of the handler. If a callback
    // disables this system, OnDisable then finds the pointer up and does not release it a second
    // time.
    pointer.down = false;
    pointer.overUI = false;
    pointer.handler.Reset();
    Send(handler, "OnPointerUp", [&](IPointerHandler& h) { h.OnPointerUp(pointer.data); });
    if (!canClick || !handler) return;
    // Handlers are compared, not elements: pressing a button's label and releasing on its image
    // still clicks. The raycast runs after OnPointerUp, so a handler hidden by that callback gets
    // no click.
    if (HandlerOf(RaycastAt(position).TryGet()) == handler.TryGet())
        Send(handler, "OnPointerClick", [&](IPointerHandler& h) { h.OnPointerClick(pointer.data); });
}

VELMORA_REGISTER(EventSystem) {
    type.Base<ScriptComponent>().ExecutionOrder(-1000);
}

} // namespace Engine
