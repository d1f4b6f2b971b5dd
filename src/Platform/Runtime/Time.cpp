/*
 * Gives static access to the current world's clock. Every call looks the world up again and throws
 * when none is running. Times are kept as doubles and narrowed to float on return.
 */
#include "Platform/Runtime/Time.h"

#include <stdexcept>

#include "Platform/Runtime/World.h"

namespace Engine {
namespace {
Clock& Now() {
    return World::Current().GetClock();
}
} // namespace

float Time::GameTime() {
    return static_cast<float>(Now().gameTime);
}
float Time::DeltaTime() {
    return Now().inPhysicsStep ? Now().fixedDeltaTime : Now().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Now().unscaledDeltaTime;
}
float Time::UnscaledTime() {
    return static_cast<float>(Now().unscaledTime);
}
float Time::FixedDeltaTime() {
    return Now().fixedDeltaTime;
}
float Time::FixedTime() {
    return static_cast<float>(Now().fixedTime);
}
float Time::TimeScale() {
    return Now().timeScale;
}
uint64_t Time::FrameCount() {
    return Now().frameCount;
}
const Clock& Time::Current() {
    return Now();
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(seconds > 0)) throw std::invalid_argument("The fixed time step must be greater than 0");
    Now().fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // Zero is allowed and pauses game time; the negated test again catches NaN.
    if (!(scale >= 0)) throw std::invalid_argument("The time scale must be 0 or more");
    Now().timeScale = scale;
}

} // namespace Engine
