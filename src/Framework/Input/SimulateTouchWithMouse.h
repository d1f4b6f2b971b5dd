#pragma once
// One touch made from mouse button 0 and the mouse position, for machines without a touch screen. It
// refreshes only when read, at most once per 0.01 s of game time, so every read within a frame (or while the
// game clock stands still) sees the same touch.
#include <memory>
#include <optional>

#include "Platform/Input/TouchSample.h"
#include "Platform/Math/Vec3.h"

namespace Velmora::Utilities {

class SimulateTouchWithMouse {
public:
    // The single instance, made on first use.
    static SimulateTouchWithMouse& Instance();
    // Drops the instance so that the next use starts from the start values (a new world in the same process).
    static void ResetInstance();

    // Refreshes, then returns the emulated touch; none while no mouse gesture is in progress.
    const std::optional<Engine::TouchSample>& FakeTouch();

private:
    SimulateTouchWithMouse() = default;
    void Refresh();
    static std::optional<Engine::TouchPhase> GetPhase(Engine::Vec3 delta);
    static std::optional<Engine::TouchSample> CreateTouch(std::optional<Engine::TouchPhase> phase,
                                                          Engine::Vec3 delta);

    static std::unique_ptr<SimulateTouchWithMouse> _instance;
    float _lastUpdateTime = 0;
    Engine::Vec3 _prevMousePos;
    std::optional<Engine::TouchSample> _fakeTouch;
};

} // namespace Velmora::Utilities
