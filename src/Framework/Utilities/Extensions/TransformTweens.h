#pragma once
// Routines that carry a transform's world position, local position or local scale in a straight line to a
// target at a constant speed, one advance per physics step, then snap onto the target, wait `completionDelay`
// seconds and call `completion`. The caller starts the routine on one of its components:
//   StartRoutine(TransformTweens::MoveTo(transform(), target, [this] { OnArrived(); }));
// and may stop it there; a stopped routine leaves the value where it was and never calls `completion`.
//
// The transform is not owned: run the routine on a component of the same object, or stop it before destroying
// the object. Nothing is read until the routine first runs. A routine runs once and cannot be rewound: a
// FrameRoutine has no restart operation, so asking for one does not compile. A speed of 0 or less never
// arrives (and never calls `completion`).
#include <functional>

#include "Platform/Math/Vec3.h"
#include "Platform/Routines/FrameRoutine.h"
#include "Platform/Scene/Transform.h"

namespace Velmora::Utilities::Extensions {

class TransformTweens {
public:
    using Completion = std::function<void()>;

    TransformTweens() = delete;

    static Engine::FrameRoutine MoveTo(Engine::Transform& objectToMove, Engine::Vec3 to,
                                       Completion completion = {}, float completionDelay = 0.0f,
                                       float speed = 12.0f);
    // Relative to the parent.
    static Engine::FrameRoutine MoveLocalTo(Engine::Transform& objectToMove, Engine::Vec3 to,
                                            Completion completion = {}, float completionDelay = 0.0f,
                                            float speed = 12.0f);
    static Engine::FrameRoutine ScaleTo(Engine::Transform& objectToScale, Engine::Vec3 to,
                                        Completion completion = {}, float completionDelay = 0.0f,
                                        float speed = 12.0f);
};

} // namespace Velmora::Utilities::Extensions
