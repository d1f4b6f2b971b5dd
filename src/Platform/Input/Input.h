#pragma once
// Per-frame input state built from the backend's raw events in step 1 of each frame, and the static facade
// that game code reads it through.
#include <array>
#include <bitset>
#include <vector>

#include "Platform/Input/InputEvent.h"
#include "Platform/Input/KeyCode.h"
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

private:
    static constexpr int MouseButtons = 3;
    static bool Valid(int button) { return button >= 0 && button < MouseButtons; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    TouchSample* FindTouch(int fingerId);
    void Apply(const InputEvent& event, float frameTime);

    std::vector<InputEvent> _queued, _processing;
    std::vector<TouchSample> _touches;
    std::array<bool, MouseButtons> _mouseHeld{}, _mouseDown{}, _mouseUp{};
    Vec2 _mousePosition, _mouseDelta, _scroll;
    std::bitset<static_cast<size_t>(KeyCode::Count)> _keysHeld, _keysDown, _keysUp;
};

class Input {
public:
    static int TouchCount();
    // The touch at `index` of this frame; throws std::out_of_range naming the index and the count.
    static const TouchSample& GetTouch(int index);
    static bool TouchSupported();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
};

} // namespace Engine
