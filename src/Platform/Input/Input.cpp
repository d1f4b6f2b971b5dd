/*
 * Turns queued backend events into one frame's stable input state, which the static Input
 * functions read from the current world. BeginFrame clears what lasts a single frame, applies the
 * queued events in order and then computes the axes, which depend on the key, mouse and scroll
 * state just built. Capture copies the result out for a recording; a frame given to
 * ReplaceNextFrame goes through Restore instead, and that frame's events and axis bindings are not
 * consulted. Events queued after BeginFrame wait for the next one.
 */
#include "Platform/Input/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/World.h"

namespace Engine {

namespace {

InputAxis KeyAxis(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative = KeyCode::None,
                  KeyCode altPositive = KeyCode::None, int mouseButton = -1) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.negative = negative;
    axis.positive = positive;
    axis.altNegative = altNegative;
    axis.altPositive = altPositive;
    axis.mouseButton = mouseButton;
    axis.snap = negative != KeyCode::None;
    if (negative == KeyCode::None) axis.gravity = axis.sensitivity = 1000; // a button: on and off at once
    return axis;
}

InputAxis MouseAxis(std::string name, InputAxis::Source source) {
    InputAxis axis;
    axis.name = std::move(name);
    axis.source = source;
    // The delta is already a whole frame's motion, so UpdateAxis does not multiply by frame time:
    // a move of 30 reads as about 3.
    axis.sensitivity = 0.1f;
    axis.dead = 0;
    return axis;
}

} // namespace

InputSystem::InputSystem() {
    _queued.reserve(64);
    _processing.reserve(64);
    _touches.reserve(10);
    using K = KeyCode;
    _axes = {
        KeyAxis("Horizontal", K::LeftArrow, K::RightArrow, K::A, K::D),
        KeyAxis("Vertical", K::DownArrow, K::UpArrow, K::S, K::W),
        KeyAxis("Fire1", K::None, K::LeftControl, K::None, K::None, 0),
        KeyAxis("Fire2", K::None, K::LeftAlt, K::None, K::None, 1),
        KeyAxis("Fire3", K::None, K::LeftShift, K::None, K::None, 2),
        KeyAxis("Jump", K::None, K::Space),
        KeyAxis("Submit", K::None, K::Return),
        KeyAxis("Cancel", K::None, K::Escape),
        MouseAxis("Mouse X", InputAxis::Source::MouseX),
        MouseAxis("Mouse Y", InputAxis::Source::MouseY),
        MouseAxis("Mouse ScrollWheel", InputAxis::Source::MouseScroll),
    };
}

// The reference points into _axes, so adding an axis through SetAxis or Restore can leave it
// dangling; look it up again rather than keep it.
const InputAxis& InputSystem::Axis(std::string_view name) const {
    for (const InputAxis& axis : _axes)
        if (axis.name == name) return axis;
    throw std::invalid_argument("Input axis '" + std::string(name) + "' is not set up");
}

void InputSystem::SetAxis(InputAxis axis) {
    for (InputAxis& existing : _axes)
        if (existing.name == axis.name) {
            existing = std::move(axis);
            return;
        }
    _axes.push_back(std::move(axis));
}

// Counts the negative keys as well as the positive ones, so either side of an axis makes it act as
// a pressed button. The caller picks the held, down or up sets.
bool InputSystem::AnyOf(const InputAxis& axis, const std::bitset<static_cast<size_t>(KeyCode::Count)>& keys,
                        const std::array<bool, 3>& mouse) const {
    for (KeyCode key : {axis.negative, axis.positive, axis.altNegative, axis.altPositive})
        if (key != KeyCode::None && keys[Index(key)]) return true;
    return Valid(axis.mouseButton) && mouse[static_cast<size_t>(axis.mouseButton)];
}

// Mouse and scroll axes take the frame's motion directly and return; key axes ease value towards
// raw. Runs after the frame's events are applied, since it reads their outcome.
void InputSystem::UpdateAxis(InputAxis& axis, float frameTime) const {
    using Source = InputAxis::Source;
    switch (axis.source) {
    case Source::MouseX:
        axis.raw = axis.value = _mouseDelta.x * axis.sensitivity;
        return;
    case Source::MouseY:
        axis.raw = axis.value = _mouseDelta.y * axis.sensitivity;
        return;
    case Source::MouseScroll:
        axis.raw = axis.value = _scroll.y * axis.sensitivity;
        return;
    case Source::Keys:
        break;
    }
    axis.held = AnyOf(axis, _keysHeld, _mouseHeld);
    axis.down = AnyOf(axis, _keysDown, _mouseDown);
    axis.up = AnyOf(axis, _keysUp, _mouseUp);
    auto on = [&](KeyCode a, KeyCode b) {
        return (a != KeyCode::None && _keysHeld[Index(a)]) || (b != KeyCode::None && _keysHeld[Index(b)]);
    };
    const bool positive = on(axis.positive, axis.altPositive) || MouseButton(axis.mouseButton);
    // Opposite keys held together cancel to 0, and the value then falls back at gravity as if none
    // were held.
    axis.raw = (positive ? 1.0f : 0.0f) - (on(axis.negative, axis.altNegative) ? 1.0f : 0.0f);
    if (axis.raw != 0) {
        // Going from right at 0.8 to left, the value drops to 0 first; with sensitivity 3 and a
        // frame of 0.02 s it then reads -0.06.
        if (axis.snap && axis.value * axis.raw < 0) axis.value = 0;
        axis.value = Scalar::MoveTowards(axis.value, axis.raw, axis.sensitivity * frameTime);
    } else {
        axis.value = Scalar::MoveTowards(axis.value, 0, axis.gravity * frameTime);
    }
    if (std::fabs(axis.value) < axis.dead) axis.value = 0;
}

// The pointer is into _touches, so it holds only until a touch is added or removed.
TouchSample* InputSystem::FindTouch(int fingerId) {
    for (TouchSample& touch : _touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

void InputSystem::BeginFrame(float frameTime) {
    // A replacement serves one frame: it is cleared here, so a replay must supply the next one
    // again, and live events queued meanwhile are dropped so they cannot leak in afterwards.
    if (_replacement != nullptr) {
        Restore(*_replacement);
        _replacement = nullptr;
        _queued.clear();
        return;
    }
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
    // Down and up flags and motion last one frame; held flags and the pointer position carry over.
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    _keysDown.reset();
    _keysUp.reset();
    _mouseDelta = {};
    _scroll = {};
    // Swapping leaves _queued empty, because _processing was cleared last time, and both keep
    // their storage for later frames.
    _processing.swap(_queued);
    for (const InputEvent& event : _processing)
        Apply(event, frameTime);
    _processing.clear();
    for (InputAxis& axis : _axes)
        UpdateAxis(axis, frameTime);
}

void InputSystem::Capture(InputFrame& frame) const {
    frame.touches.assign(_touches.begin(), _touches.end());
    frame.mouseHeld = _mouseHeld;
    frame.mouseDown = _mouseDown;
    frame.mouseUp = _mouseUp;
    frame.mousePosition = _mousePosition;
    frame.mouseDelta = _mouseDelta;
    frame.mouseScroll = _scroll;
    frame.keysHeld = _keysHeld;
    frame.keysDown = _keysDown;
    frame.keysUp = _keysUp;
    frame.axes.resize(_axes.size());
    for (size_t i = 0; i < _axes.size(); ++i) {
        const InputAxis& axis = _axes[i];
        frame.axes[i].name = axis.name;
        frame.axes[i].value = axis.value;
        frame.axes[i].raw = axis.raw;
        frame.axes[i].held = axis.held;
        frame.axes[i].down = axis.down;
        frame.axes[i].up = axis.up;
    }
    frame.touchSupported = touchSupported;
    frame.screenSize = screenSize;
}

// Puts back what Capture stored, so a field added to one has to be added to the other. Cursor
// visibility and lock mode are in neither.
void InputSystem::Restore(const InputFrame& frame) {
    _touches.assign(frame.touches.begin(), frame.touches.end());
    _mouseHeld = frame.mouseHeld;
    _mouseDown = frame.mouseDown;
    _mouseUp = frame.mouseUp;
    _mousePosition = frame.mousePosition;
    _mouseDelta = frame.mouseDelta;
    _scroll = frame.mouseScroll;
    _keysHeld = frame.keysHeld;
    _keysDown = frame.keysDown;
    _keysUp = frame.keysUp;
    touchSupported = frame.touchSupported;
    screenSize = frame.screenSize;
    // Axes by name: an axis the recording does not know reads as at rest, one only the recording knows
    // (added by game code while it played) is added without bindings, since nothing computes it here.
    for (InputAxis& axis : _axes) {
        axis.value = axis.raw = 0;
        axis.held = axis.down = axis.up = false;
    }
    for (const InputFrame::AxisState& recorded : frame.axes) {
        InputAxis* axis = nullptr;
        for (InputAxis& existing : _axes)
            if (existing.name == recorded.name) axis = &existing;
        if (axis == nullptr) {
            InputAxis added;
            added.name = recorded.name;
            _axes.push_back(std::move(added));
            // push_back may move the whole vector, so the pointer is taken from the new last
            // element afterwards.
            axis = &_axes.back();
        }
        axis->value = recorded.value;
        axis->raw = recorded.raw;
        axis->held = recorded.held;
        axis->down = recorded.down;
        axis->up = recorded.up;
    }
}

// Events change state in arrival order, and the down and up flags only mark a change of held. A
// key pressed and released within one frame therefore has both flags set and held false.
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
            // Deltas add up over several moves in a frame: from x 10 to 14 to 11 gives 4 - 3 = 1.
            touch->deltaPosition += event.position - touch->position;
            touch->position = touch->rawPosition = event.position;
            touch->pressure = event.pressure;
            // A finger that began this frame stays Began even when it moves, so that readers do
            // not miss the start.
            if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
        }
        break;
    case Type::TouchUp:
    case Type::TouchCancel:
        if (TouchSample* touch = FindTouch(event.id)) {
            // The touch stays listed with its final phase for this frame; the next BeginFrame
            // removes it.
            touch->phase = event.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            // Lifting elsewhere counts as a last movement, while a cancel keeps the last known
            // position.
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
        // Measured from the previous position, so it must be taken before that is overwritten.
        _mouseDelta += event.position - _mousePosition;
        _mousePosition = event.position;
        break;
    case Type::KeyDown:
        // Repeated key-down events for a key already held do not count as new presses.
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
// Hands back a reference to the input system's own list, so its contents change at the next
// BeginFrame; copy it to keep a frame's touches.
const std::vector<TouchSample>& Input::Touches() {
    return Current().Touches();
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
Vec2 Input::MouseScrollDelta() {
    return Current().MouseScroll();
}

// This is the eased figure, so a key axis may sit between -1 and 1 for some frames after a press;
// GetAxisRaw jumps at once.
float Input::GetAxis(std::string_view axisName) {
    return Current().Axis(axisName).value;
}
float Input::GetAxisRaw(std::string_view axisName) {
    return Current().Axis(axisName).raw;
}
// An axis name works here too: Horizontal reads as held while either its left or right keys are
// down.
bool Input::GetButton(std::string_view buttonName) {
    return Current().Axis(buttonName).held;
}
bool Input::GetButtonDown(std::string_view buttonName) {
    return Current().Axis(buttonName).down;
}
bool Input::GetButtonUp(std::string_view buttonName) {
    return Current().Axis(buttonName).up;
}

bool Input::CursorVisible() {
    return Current().cursorVisible;
}
void Input::SetCursorVisible(bool visible) {
    Current().cursorVisible = visible;
}
CursorLockMode Input::CursorLockState() {
    return Current().cursorLockState;
}
void Input::SetCursorLockState(CursorLockMode mode) {
    Current().cursorLockState = mode;
}

} // namespace Engine
