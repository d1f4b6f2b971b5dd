/*
 * Fires pooled copies on a timer and retires them when their time is up. Each frame first returns
 * spent copies, then fires at most one shot if the schedule allows. Fire records the copy with its
 * due time in the in-flight list, which ReturnSpent later filters.
 */
#include "Gameplay/Kit/PooledLauncher.h"

#include <algorithm>

#include "Gameplay/Kit/ObjectPooler.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

namespace {
// Room for the copies a launcher has in flight at once, so that firing does not grow the list.
constexpr size_t ExpectedInFlight = 16;
} // namespace

void PooledLauncher::OnFirstFrame() {
    _inFlight.reserve(ExpectedInFlight);
    _nextShot = Engine::Time::GameTime() + interval;
}

void PooledLauncher::OnFrame() {
    // Runs before firing so that a copy due this frame can already serve this frame's shot.
    ReturnSpent();
    if (Engine::Time::GameTime() < _nextShot) return;
    // Advances from the planned time, not from now, so lateness does not add up: due at 1.0 and
    // fired at 1.02 with interval 0.5, the next is due at 1.5. The floor keeps the schedule moving
    // when the interval is zero or negative.
    _nextShot += std::max(interval, 0.01f);
    Fire();
}

void PooledLauncher::Fire() {
    Engine::Ref<Engine::SceneObject> copy = ObjectPooler::Instance().GetPooledObject(tag);
    // With no copy to be had the shot is skipped and not counted; the next try waits for the next
    // slot.
    if (!copy) return;
    copy->transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
    copy->SetActive(true);
    if (Engine::Ref<Engine::Rigidbody> body = copy->GetComponent<Engine::Rigidbody>()) {
        body->SetVelocity(transform().Forward() * speed);
        // A reused copy may still spin from its last flight.
        body->SetAngularVelocity({});
    }
    _inFlight.push_back({copy, Engine::Time::GameTime() + lifetime});
    ++_fired;
}

void PooledLauncher::ReturnSpent() {
    const double now = Engine::Time::GameTime();
    auto spent = [now](const Shot& shot) {
        // An entry whose reference has gone empty is dropped early, with nothing left to
        // deactivate.
        if (shot.due > now && shot.copy) return false;
        if (shot.copy) shot.copy->SetActive(false);
        return true;
    };
    _inFlight.erase(std::remove_if(_inFlight.begin(), _inFlight.end(), spent), _inFlight.end());
}

VELMORA_REGISTER(PooledLauncher) {
    type.Base<Engine::ScriptComponent>()
        .Field("tag", &PooledLauncher::tag)
        .Field("interval", &PooledLauncher::interval)
        .Field("speed", &PooledLauncher::speed)
        .Field("lifetime", &PooledLauncher::lifetime);
}
