#pragma once
// One touch made from mouse button 0 and the mouse position, for machines without a touch screen. It
// refreshes only when read, at most once per 0.01 s of game time, so every read within a frame (or while the
// game clock stands still) sees the same touch.
#include <optional>

#include "Platform/Input/TouchSample.h"
#include "Platform/Math/Vec3.h"
#include "Platform/Runtime/EngineService.h"

namespace Velmora::Utilities {

// The current world's instance, so that a new world starts from the start values, as the managers do.
class SimulateTouchWithMouse : public Engine::EngineService {
public:
    // The current world's single instance, made on first use.
    static SimulateTouchWithMouse& Instance();
    SimulateTouchWithMouse() = default;

    // Refreshes, then returns the emulated touch; none while no mouse gesture is in progress.
    const std::optional<Engine::TouchSample>& FakeTouch();

private:
    void Refresh();
    static std::optional<Engine::TouchPhase> GetPhase(Engine::Vec3 delta);
    static std::optional<Engine::TouchSample> CreateTouch(std::optional<Engine::TouchPhase> phase,
                                                          Engine::Vec3 delta);

    float _lastUpdateTime = 0;
    Engine::Vec3 _prevMousePos;
    std::optional<Engine::TouchSample> _fakeTouch;
};

} // namespace Velmora::Utilities
