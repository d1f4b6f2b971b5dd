#pragma once
// Per-frame input state built from the backend's raw events in step 1 of each frame, and the static facade
// that game code reads it through.
#include <array>
#include <bitset>
#include <string_view>
#include <vector>

#include "Platform/Input/CursorLockMode.h"
#include "Platform/Input/InputAxis.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Input/InputFrame.h"
#include "Platform/Input/KeyCode.h"
#include "Platform/Input/MouseButton.h"
#include "Platform/Input/TouchSample.h"
#include "Platform/Math/Vec2.h"

namespace Engine {

class InputSystem {
public:
    InputSystem();

    void Queue(const InputEvent& event) { _queued.push_back(event); }
    void BeginFrame(float frameTime);

    const std::vector<TouchSample>& Touches() const { return _touches; }
    bool touchSupported = false;
    Vec2 screenSize{1080, 1920};

    bool MouseButton(int button) const { return Valid(button) && _mouseHeld[button]; }
    bool MouseButtonDown(int button) const { return Valid(button) && _mouseDown[button]; }
    bool MouseButtonUp(int button) const { return Valid(button) && _mouseUp[button]; }
    Vec2 MousePosition() const { return _mousePosition; }
    Vec2 MouseDelta() const { return _mouseDelta; }
    Vec2 MouseScroll() const { return _scroll; }

    bool Key(KeyCode key) const { return _keysHeld[Index(key)]; }
    bool KeyDown(KeyCode key) const { return _keysDown[Index(key)]; }
    bool KeyUp(KeyCode key) const { return _keysUp[Index(key)]; }
    bool AnyKey() const { return _keysHeld.any() || _mouseHeld[0] || _mouseHeld[1] || _mouseHeld[2]; }

    // The named axes and virtual buttons, with the usual bindings to start with; throws std::invalid_argument
    // ("Input axis 'X' is not set up") for a name that is not among them.
    const InputAxis& Axis(std::string_view name) const;
    const std::vector<InputAxis>& Axes() const { return _axes; }
    // Adds an axis, or replaces the one of the same name.
    void SetAxis(InputAxis axis);

    // Copies this frame's state (touches, mouse, keys, axes, touch support, screen size) into `frame`,
    // reusing its storage.
    void Capture(InputFrame& frame) const;
    // The next BeginFrame takes `frame` as the whole state instead of building it from queued events (which
    // it drops); a replay calls this before each frame. `frame` must live until that frame begins.
    void ReplaceNextFrame(const InputFrame& frame) { _replacement = &frame; }

    // What the desktop backend applies to the pointer.
    bool cursorVisible = true;
    CursorLockMode cursorLockState = CursorLockMode::None;

private:
    static constexpr int MouseButtons = 3;
    static bool Valid(int button) { return button >= 0 && button < MouseButtons; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    TouchSample* FindTouch(int fingerId);
    void Apply(const InputEvent& event, float frameTime);
    void UpdateAxis(InputAxis& axis, float frameTime) const;
    void Restore(const InputFrame& frame);
    bool AnyOf(const InputAxis& axis, const std::bitset<static_cast<size_t>(KeyCode::Count)>& keys,
               const std::array<bool, 3>& mouse) const;

    std::vector<InputEvent> _queued, _processing;
    std::vector<TouchSample> _touches;
    std::array<bool, MouseButtons> _mouseHeld{}, _mouseDown{}, _mouseUp{};
    Vec2 _mousePosition, _mouseDelta, _scroll;
    std::bitset<static_cast<size_t>(KeyCode::Count)> _keysHeld, _keysDown, _keysUp;
    std::vector<InputAxis> _axes;
    const InputFrame* _replacement = nullptr;
};

class Input {
public:
    static int TouchCount();
    // This frame's touches (a copy).
    static const std::vector<TouchSample>& Touches();
    // The touch at `index` of this frame; throws std::out_of_range naming the index and the count.
    static const TouchSample& GetTouch(int index);
    static bool TouchSupported();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(MouseButton button) { return GetMouseButton(static_cast<int>(button)); }
    static bool GetMouseButtonDown(MouseButton button) {
        return GetMouseButtonDown(static_cast<int>(button));
    }
    static bool GetMouseButtonUp(MouseButton button) { return GetMouseButtonUp(static_cast<int>(button)); }
    static Vec2 MousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static Vec2 MouseScrollDelta();

    // Named axes and virtual buttons; an unknown name throws std::invalid_argument.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    static bool CursorVisible();
    static void SetCursorVisible(bool visible);
    static CursorLockMode CursorLockState();
    static void SetCursorLockState(CursorLockMode mode);
};

} // namespace Engine
