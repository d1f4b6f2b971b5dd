#pragma once
// A unit's health, kept in a shared variable so a health bar can read it, lowered by every contact with an
// object carrying a DamageDealer (on itself or an ancestor). Death is not latched: each damaging contact at
// or below zero health reports death again, and nothing clamps the health.
#include "Framework/Variables/FloatReference.h"
#include "Framework/Variables/FloatVariable.h"
#include "Gameplay/Kit/DamageDealer.h"
#include "Platform/Content/ResponseList.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Engine {
class SceneObject;
}

namespace Velmora::UIElements {

class UnitHealth : public Engine::ScriptComponent {
public:
    bool resetHP = false;
    Engine::Ref<VariablesReferences::FloatVariable> HP;
    VariablesReferences::FloatReference startingHP;
    // After every damaging contact.
    Engine::ResponseList<> damageEvent;
    // After a damaging contact that leaves the health at or below 0.
    Engine::ResponseList<> deathEvent;

    // The same as a contact with the dealer's object; an absent dealer does nothing.
    void HandleHP(const Engine::Ref<DamageDealer>& damageDealer);

protected:
    void OnFirstFrame() override;
    void OnTriggerBegin(Engine::Collider& other) override;
    void OnCollisionBegin(const Engine::Collision& collision) override;

private:
    void HandleContactWith(const Engine::SceneObject& other);
};

} // namespace Velmora::UIElements
