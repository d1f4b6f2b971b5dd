/*
 * Runs position and scale tweens as coroutines. The three public functions differ only in the
 * getter and setter lambdas they hand to one shared coroutine. It reads the start value once,
 * turns the speed into a fixed fraction of the way per physics step, and writes interpolated
 * values until the sum of those fractions passes 1.
 */
#include "Framework/Utilities/Extensions/TransformTweens.h"

#include <limits>

#include "Platform/Runtime/Time.h"

namespace Velmora::Utilities::Extensions {

using Engine::FrameRoutine;
using Engine::Transform;
using Engine::Vec3;

namespace {

// Progress per physics step. A move of length zero arrives at once when the speed is positive and, like every
// other move, never when it is not; this keeps 0 / 0 from turning the value into NaN for a step.
float StepPerPhysicsStep(Vec3 from, Vec3 to, float speed) {
    float distance = Vec3::Distance(from, to);
    if (distance == 0.0f) return speed > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
    // At distance 6, speed 12 and a physics step of 0.02 s this gives 0.04, so about 25 steps.
    return speed / distance * Engine::Time::FixedDeltaTime();
}

// Parameters are taken by value so that they live in the coroutine frame; references to the
// caller's locals would dangle once it returns.
template <typename Read, typename Write>
FrameRoutine Tween(Read read, Write write, Vec3 to, TransformTweens::Completion completion,
                   float completionDelay, float speed) {
    Vec3 from = read();
    float step = StepPerPhysicsStep(from, to, speed);
    float t = 0.0f;
    do {
        t += step;
        write(Vec3::Lerp(from, to, t));
        co_await Engine::NextPhysicsStep{};
    } while (t <= 1.0f);
    // The running sum usually steps past 1 instead of hitting it, so this write puts the value
    // exactly on the target.
    write(to);
    co_await Engine::Seconds{completionDelay};
    // Calling an empty std::function would throw, and the default completion is empty.
    if (completion) completion();
}

} // namespace

FrameRoutine TransformTweens::MoveTo(Transform& objectToMove, Vec3 to, Completion completion,
                                     float completionDelay, float speed) {
    Transform* target = &objectToMove;
    return Tween([target] { return target->Position(); },
                 [target](Vec3 value) { target->SetPosition(value); }, to, std::move(completion),
                 completionDelay, speed);
}

FrameRoutine TransformTweens::MoveLocalTo(Transform& objectToMove, Vec3 to, Completion completion,
                                          float completionDelay, float speed) {
    Transform* target = &objectToMove;
    return Tween([target] { return target->LocalPosition(); },
                 [target](Vec3 value) { target->SetLocalPosition(value); }, to, std::move(completion),
                 completionDelay, speed);
}

// Speed counts scale units along the straight line between both scales: (1,1,1) to (2,2,2) is
// about 1.73 long and takes about 0.14 s at speed 12.
FrameRoutine TransformTweens::ScaleTo(Transform& objectToScale, Vec3 to, Completion completion,
                                      float completionDelay, float speed) {
    Transform* target = &objectToScale;
    return Tween([target] { return target->LocalScale(); },
                 [target](Vec3 value) { target->SetLocalScale(value); }, to, std::move(completion),
                 completionDelay, speed);
}

} // namespace Velmora::Utilities::Extensions
