/*
 * Checks how a unit loses health, through direct calls and through real physics contacts. The
 * fixture keeps the health in a shared variable and connects the unit's damage and death events to
 * a watcher, which counts them. A test makes a unit and a dealer, causes a hit, then compares the
 * variable and the two counts. The watcher's methods are reached by name, so they must be
 * registered before an event can call them.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Framework/Variables/FloatVariable.h"
#include "Gameplay/Kit/DamageDealer.h"
#include "Gameplay/Kit/UnitHealth.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Runtime/World.h"
#include "Support/HeadlessWorld.h"

using Engine::Ref;
using Engine::SceneObject;
using Engine::Vec3;
using Velmora::UIElements::DamageDealer;
using Velmora::UIElements::UnitHealth;
using Velmora::VariablesReferences::FloatReference;
using Velmora::VariablesReferences::FloatVariable;

namespace {

// Counts the unit's reports; can also destroy the unit from inside one.
class HealthWatcher : public Engine::ScriptComponent {
public:
    int damages = 0;
    int deaths = 0;
    void OnDamage() { ++damages; }
    void OnDeath() { ++deaths; }
    // Destroys the unit's whole object at once, while the unit is still inside its own event call.
    // The unit reference must be set first, which the fixture does for each unit it makes.
    void DestroyUnit() { Engine::DestroyImmediate(Ref<SceneObject>(&unit->sceneObject())); }
    Ref<UnitHealth> unit;
};

class UnitHealthTest : public Engine::Testing::HeadlessWorld {
protected:
    UnitHealthTest() {
        backend.SetFrameTime(0.02f);
        // The world's resources own the variable. The raw pointer is kept so that tests can set
        // and read the health directly.
        hp = &static_cast<FloatVariable&>(
            world->Resources().Add("Variables/HP", std::make_unique<FloatVariable>()));
        hp->value = 10;
        watcher = SceneObject::Create("Watcher")->AddComponent<HealthWatcher>();
    }

    // Connects a new unit to the shared health and the watcher. The watcher remembers the latest
    // unit made, and its counts add up over all units in a test.
    Ref<UnitHealth> Unit(Ref<SceneObject> object) {
        Ref<UnitHealth> unit = object->AddComponent<UnitHealth>();
        unit->HP = Ref<FloatVariable>(hp);
        unit->damageEvent.AddTarget(*watcher, "OnDamage");
        unit->deathEvent.AddTarget(*watcher, "OnDeath");
        watcher->unit = unit;
        return unit;
    }
    static Ref<DamageDealer> Dealer(Ref<SceneObject> object, float amount) {
        Ref<DamageDealer> dealer = object->AddComponent<DamageDealer>();
        dealer->damageAmount = FloatReference(amount);
        return dealer;
    }

    FloatVariable* hp = nullptr;
    Ref<HealthWatcher> watcher;
};

} // namespace

// The names given here are the strings passed to the events, so a renamed method must be changed
// in both places. The registration stands outside the unnamed namespace, which is why that
// namespace is closed above and opened again below.
VELMORA_REGISTER(HealthWatcher) {
    type.Base<Engine::ScriptComponent>()
        .Method<&HealthWatcher::OnDamage>("OnDamage")
        .Method<&HealthWatcher::OnDeath>("OnDeath")
        .Method<&HealthWatcher::DestroyUnit>("DestroyUnit");
}

namespace {

TEST_F(UnitHealthTest, EveryHitLowersTheHealthAndEveryHitAtOrBelowZeroReportsDeathAgain) {
    Ref<UnitHealth> unit = Unit(SceneObject::Create("Unit"));
    Ref<DamageDealer> dealer = Dealer(SceneObject::Create("Spike"), 4);
    struct Hit {
        float health;
        int damages, deaths;
    };
    // From 10, hits of 4 give 6, 2, -2 and -6: health is not held at zero. The counts are running
    // totals, so the third hit reports both damage and the first death, and the fourth reports
    // both again.
    const Hit hits[] = {{6, 1, 0}, {2, 2, 0}, {-2, 3, 1}, {-6, 4, 2}};
    for (const Hit& hit : hits) {
        unit->HandleHP(dealer);
        EXPECT_FLOAT_EQ(hp->value, hit.health);
        EXPECT_EQ(watcher->damages, hit.damages) << "at health " << hit.health;
        EXPECT_EQ(watcher->deaths, hit.deaths) << "at health " << hit.health;
    }
}

// Zero health is death: the check is "at or below", not "below".
TEST_F(UnitHealthTest, AHitThatLeavesExactlyZeroReportsDeath) {
    Ref<UnitHealth> unit = Unit(SceneObject::Create("Unit"));
    // Two hits of 5 take the health from 10 to 5 and then to exactly 0.
    Ref<DamageDealer> dealer = Dealer(SceneObject::Create("Spike"), 5);
    unit->HandleHP(dealer);
    EXPECT_EQ(watcher->deaths, 0);
    unit->HandleHP(dealer);
    EXPECT_FLOAT_EQ(hp->value, 0);
    EXPECT_EQ(watcher->deaths, 1);
}

TEST_F(UnitHealthTest, NoDealerChangesNothingAndFiresNothing) {
    Ref<UnitHealth> unit = Unit(SceneObject::Create("Unit"));
    // Health is already at the death limit, so a death check that ran without a dealer would show
    // up in the count.
    hp->value = 0;
    unit->HandleHP({});
    EXPECT_FLOAT_EQ(hp->value, 0);
    EXPECT_EQ(watcher->damages, 0);
    EXPECT_EQ(watcher->deaths, 0);
}

TEST_F(UnitHealthTest, TheFirstFrameResetsTheHealthOnlyWhenAsked) {
    for (bool reset : {false, true}) {
        hp->value = 3;
        Ref<UnitHealth> unit = Unit(SceneObject::Create("Unit"));
        // The settings are made after the component is added but before the first frame, which is
        // when the reset reads them. Starting from 3 makes a reset to 10 easy to tell from none.
        unit->resetHP = reset;
        unit->startingHP = FloatReference(10);
        RunFrames(1);
        EXPECT_FLOAT_EQ(hp->value, reset ? 10 : 3) << "resetHP " << reset;
    }
}

TEST_F(UnitHealthTest, AUnitDestroyedByItsDamageResponseReportsNoDeath) {
    hp->value = 4;
    Ref<UnitHealth> unit = Unit(SceneObject::Create("Unit"));
    // The counting response is replaced by one that destroys the unit. The death event stays
    // connected, and the hit takes the health from 4 to 0, so a death would be counted if it were
    // still reported.
    unit->damageEvent.Clear();
    unit->damageEvent.AddTarget(*watcher, "DestroyUnit");
    unit->HandleHP(Dealer(SceneObject::Create("Spike"), 4));
    EXPECT_FALSE(unit);
    // The health is lowered before the damage event is sent, so the variable, which outlives the
    // unit, already holds the new value.
    EXPECT_FLOAT_EQ(hp->value, 0);
    EXPECT_EQ(watcher->deaths, 0);
}

// A ball falling through a static trigger box whose parent deals damage or not.
TEST_F(UnitHealthTest, ATriggerContactTakesTheDealerOfTheNearestAncestor) {
    for (bool armed : {true, false}) {
        hp->value = 10;
        Ref<SceneObject> ball = SceneObject::Create("Ball");
        // The second run takes place 20 units to the side, so what is left of the first run cannot
        // touch it.
        ball->transform().SetPosition({armed ? 0.0f : 20.0f, 3, 0});
        ball->AddComponent<Engine::SphereCollider>()->radius = 0.25f;
        ball->AddComponent<Engine::Rigidbody>()->SetVelocity({0, -5, 0});
        Unit(ball);
        Ref<SceneObject> hazard = SceneObject::Create("Hazard");
        // The dealer sits on the parent while the collider is on the child, so the unit has to
        // search upwards from what it touched. Unarmed, that search finds nothing and the health
        // stays at 10.
        if (armed) Dealer(hazard, 3);
        Ref<SceneObject> zone = SceneObject::Create("Zone", &hazard->transform());
        zone->transform().SetPosition({armed ? 0.0f : 20.0f, 0, 0});
        auto box = zone->AddComponent<Engine::BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        watcher->damages = 0;
        // Sixty frames are 1.2 seconds. Even at its starting speed of 5 the ball falls 6 units,
        // enough to pass right through the box, and a result of 7 shows one hit of 3 for the whole
        // passage.
        RunFrames(60);
        EXPECT_FLOAT_EQ(hp->value, armed ? 7 : 10) << "armed " << armed;
        EXPECT_EQ(watcher->damages, armed ? 1 : 0) << "armed " << armed;
    }
}

TEST_F(UnitHealthTest, ACollisionTakesTheDealerOfTheOtherBody) {
    Ref<SceneObject> ground = SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>()->size = {20, 1, 20};
    Dealer(ground, 4);
    Ref<SceneObject> ball = SceneObject::Create("Ball");
    // The ball's underside starts 0.5 above the ground. It lands early in the two seconds and then
    // rests there, so a health of 6 shows that lasting contact does not hurt again.
    ball->transform().SetPosition({0, 1, 0});
    ball->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Engine::Rigidbody>();
    Unit(ball);
    RunSeconds(2);
    EXPECT_FLOAT_EQ(hp->value, 6);
    EXPECT_EQ(watcher->damages, 1);
}

} // namespace
