#pragma once
// The game clock of the running world. Game time stops while the time scale is 0; per-frame calls go on.
#include <cstdint>

namespace Engine {

// Game time sums float frame times, so a wait of 0.1 s over five frames of 0.02 s lands a hair short; timed
// waits and delayed destruction accept that much slack.
inline constexpr double TimeTolerance = 1e-6;

struct Clock {
    double gameTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;
    uint64_t physicsStepCount = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    // Seconds of game time since the world started.
    static float GameTime();
    // Game time of this frame; inside a physics step, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float UnscaledTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
    static const Clock& Current();
};

} // namespace Engine
