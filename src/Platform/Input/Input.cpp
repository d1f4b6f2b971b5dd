#include "Platform/Input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Platform/Runtime/World.h"

namespace Engine {

InputSystem::InputSystem() {
    _queued.reserve(64);
    _processing.reserve(64);
    _touches.reserve(10);
}

TouchSample* InputSystem::FindTouch(int fingerId) {
    for (TouchSample& touch : _touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

void InputSystem::BeginFrame(float frameTime) {
    // Fingers that lifted last frame are gone; the rest stand still until an event says otherwise.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const TouchSample& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   _touches.end());
    for (TouchSample& touch : _touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        touch.deltaTime = frameTime;
    }
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    _keysDown.reset();
    _keysUp.reset();
    _mouseDelta = {};
    _scroll = {};
    _processing.swap(_queued);
    for (const InputEvent& event : _processing)
        Apply(event, frameTime);
    _processing.clear();
}

void InputSystem::Apply(const InputEvent& event, float frameTime) {
    using Type = InputEvent::Type;
    switch (event.type) {
    case Type::TouchDown: {
        if (FindTouch(event.id)) break; // a second down for a held finger carries nothing new
        TouchSample touch;
        touch.fingerId = event.id;
        touch.position = touch.rawPosition = event.position;
        touch.deltaTime = frameTime;
        touch.tapCount = 1;
        touch.pressure = event.pressure;
        touch.phase = TouchPhase::Began;
        _touches.push_back(touch);
        break;
    }
    case Type::TouchMove:
        if (TouchSample* touch = FindTouch(event.id)) {
            touch->deltaPosition += event.position - touch->position;
            touch->position = touch->rawPosition = event.position;
            touch->pressure = event.pressure;
            if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
        }
        break;
    case Type::TouchUp:
    case Type::TouchCancel:
        if (TouchSample* touch = FindTouch(event.id)) {
            touch->phase = event.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (event.type == Type::TouchUp && event.position != touch->position) {
                touch->deltaPosition += event.position - touch->position;
                touch->position = touch->rawPosition = event.position;
            }
        }
        break;
    case Type::MouseDown:
        if (Valid(event.id)) {
            if (!_mouseHeld[event.id]) _mouseDown[event.id] = true;
            _mouseHeld[event.id] = true;
        }
        break;
    case Type::MouseUp:
        if (Valid(event.id)) {
            if (_mouseHeld[event.id]) _mouseUp[event.id] = true;
            _mouseHeld[event.id] = false;
        }
        break;
    case Type::MouseMove:
        _mouseDelta += event.position - _mousePosition;
        _mousePosition = event.position;
        break;
    case Type::KeyDown:
        if (!_keysHeld[Index(event.key)]) _keysDown[Index(event.key)] = true;
        _keysHeld[Index(event.key)] = true;
        break;
    case Type::KeyUp:
        if (_keysHeld[Index(event.key)]) _keysUp[Index(event.key)] = true;
        _keysHeld[Index(event.key)] = false;
        break;
    case Type::Scroll:
        _scroll += event.scroll;
        break;
    }
}

namespace {
InputSystem& Current() {
    return World::Current().GetInput();
}
} // namespace

int Input::TouchCount() {
    return static_cast<int>(Current().Touches().size());
}

const TouchSample& Input::GetTouch(int index) {
    const auto& touches = Current().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Touch index " + std::to_string(index) + " is out of range (" +
                                std::to_string(touches.size()) + " touches this frame)");
    return touches[static_cast<size_t>(index)];
}

bool Input::TouchSupported() {
    return Current().touchSupported;
}
bool Input::GetMouseButton(int button) {
    return Current().MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Current().MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Current().MouseButtonUp(button);
}
Vec2 Input::MousePosition() {
    return Current().MousePosition();
}
bool Input::GetKey(KeyCode key) {
    return Current().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Current().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Current().KeyUp(key);
}
bool Input::AnyKey() {
    return Current().AnyKey();
}

} // namespace Engine
