#include "Gameplay/Kit/UnitHealth.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Scene/SceneObject.h"

namespace Velmora::UIElements {

void UnitHealth::OnFirstFrame() {
    if (resetHP) HP->SetValue(startingHP.Value());
}

void UnitHealth::OnTriggerBegin(Engine::Collider& other) {
    HandleContactWith(other.sceneObject());
}

void UnitHealth::OnCollisionBegin(const Engine::Collision& collision) {
    // A compound body's parts share one owner: the body's object, not the part that touched.
    if (collision.rigidbody)
        HandleContactWith(collision.rigidbody->sceneObject());
    else
        HandleContactWith(collision.sceneObject());
}

void UnitHealth::HandleContactWith(const Engine::SceneObject& other) {
    HandleHP(other.GetComponentInParent<DamageDealer>());
}

void UnitHealth::HandleHP(const Engine::Ref<DamageDealer>& damageDealer) {
    if (!damageDealer) return;
    HP->ApplyChange(-damageDealer->damageAmount.Value());
    // A damage response may destroy this unit at once; its fields are gone then, so the death check must
    // not read them.
    const Engine::Ref<UnitHealth> self(this);
    damageEvent.Invoke();
    if (!self) return;
    if (HP->value <= 0) deathEvent.Invoke();
}

VELMORA_REGISTER(UnitHealth) {
    type.Base<Engine::ScriptComponent>()
        .Field("resetHP", &UnitHealth::resetHP)
        .Field("HP", &UnitHealth::HP)
        .Field("startingHP", &UnitHealth::startingHP)
        .Field("damageEvent", &UnitHealth::damageEvent)
        .Field("deathEvent", &UnitHealth::deathEvent);
}

} // namespace Velmora::UIElements
