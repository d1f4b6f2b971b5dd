// Registration, duplicates, scene loads and lookups of managers.
#include <string>

#include "Framework/Singletons/Singleton.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/SceneManager.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::Utilities::Singleton;

// Managers that stand in for the game's: one kept across loads, one that lives with its scene.
class KeptProbe : public Singleton<KeptProbe> {
public:
    std::string label = "code default";
    int state = 0;
};

class SceneProbe : public Singleton<SceneProbe> {
public:
    std::string label = "code default";

protected:
    void OnCreate() override {
        dontDestroy = false;
        Singleton<SceneProbe>::OnCreate();
    }
};

// Looks a manager up from its own creation step, before the manager placed after it has run its own.
class EarlyCaller : public ScriptComponent {
public:
    void OnCreate() override { found = &KeptProbe::Instance(); }
    KeptProbe* found = nullptr;
};

VELMORA_REGISTER(KeptProbe) {
    type.Base<ScriptComponent>().Field("label", &KeptProbe::label);
}
VELMORA_REGISTER(SceneProbe) {
    type.Base<ScriptComponent>().Field("label", &SceneProbe::label);
}
VELMORA_REGISTER(EarlyCaller) {
    type.Base<ScriptComponent>();
}

namespace {

class SingletonTest : public Testing::HeadlessWorld {
protected:
    void LoadScene(int buildIndex) {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow(buildIndex, &error)) << error;
    }
};

TEST_F(SingletonTest, TheFirstCopyCreatedIsRegisteredAndTheSecondRemovesItsWholeObjectAtOnce) {
    auto first = SceneObject::Create("First")->AddComponent<KeptProbe>();
    auto second = SceneObject::Create("Second");
    auto bystander = second->AddComponent<SceneProbe>();
    second->AddComponent<KeptProbe>();

    EXPECT_FALSE(second) << "destroyed inside AddComponent, not at the end of the frame";
    EXPECT_FALSE(bystander);
    EXPECT_EQ(&KeptProbe::Instance(), first.TryGet());
    EXPECT_EQ(first->sceneObject().GetScene(), &world->KeptScene());
}

TEST_F(SingletonTest, AKeptManagerKeepsItsStateAndTheNextScenesCopyIsDestroyed) {
    UseAssets(VELMORA_TEST_DATA "/Singletons/Assets");
    LoadScene(0);
    KeptProbe& kept = KeptProbe::Instance();
    kept.state = 7;

    LoadScene(1);

    EXPECT_EQ(&KeptProbe::Instance(), &kept);
    EXPECT_EQ(kept.label, "first");
    EXPECT_EQ(kept.state, 7);
    EXPECT_EQ(world->FindObject("Newcomer"), nullptr);
    EXPECT_NE(world->FindObject("Scenery"), nullptr);
}

TEST_F(SingletonTest, AManagerThatLivesWithItsSceneIsReplacedByTheNextScenesCopy) {
    UseAssets(VELMORA_TEST_DATA "/Singletons/Assets");
    LoadScene(0);
    EXPECT_EQ(SceneProbe::Instance().label, "first");
    EXPECT_EQ(SceneProbe::Instance().sceneObject().GetScene(), &world->ActiveScene());

    LoadScene(1);

    EXPECT_EQ(SceneProbe::Instance().label, "second");
}

TEST_F(SingletonTest, ALookupWithNoCopyCreatesOneNamedAfterTheTypeWithCodeDefaults) {
    KeptProbe& created = KeptProbe::Instance();

    SceneObject* holder = world->FindObject("KeptProbe");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<KeptProbe>().TryGet(), &created);
    EXPECT_EQ(created.label, "code default");
    EXPECT_EQ(&KeptProbe::Instance(), &created);
}

TEST_F(SingletonTest, ALookupAfterTheManagerWasDestroyedCreatesAFreshOne) {
    KeptProbe& old = KeptProbe::Instance();
    old.state = 3;
    DestroyImmediate(Ref<SceneObject>(&old.sceneObject()));

    KeptProbe& fresh = KeptProbe::Instance();

    EXPECT_EQ(fresh.state, 0);
    EXPECT_NE(world->FindObject("KeptProbe"), nullptr);
}

TEST_F(SingletonTest, AfterTheManagerWasDestroyedTheNextLiveCopyIsTheOneFound) {
    auto registered = SceneObject::Create("Registered")->AddComponent<SceneProbe>();
    auto inactive = SceneObject::Create("Later");
    inactive->SetActive(false);
    auto spare = inactive->AddComponent<SceneProbe>();
    DestroyImmediate(Ref<SceneObject>(&registered->sceneObject()));
    inactive->SetActive(true); // its creation step runs now and finds the slot empty

    EXPECT_EQ(&SceneProbe::Instance(), spare.TryGet());
}

// A lookup from a component created before the manager on a later object finds that manager; the manager's
// own creation step must then keep it rather than destroy it as a duplicate of itself.
TEST_F(SingletonTest, ALookupBeforeTheManagersCreationStepDoesNotMakeItDestroyItself) {
    Ref<SceneObject> root = LoadText(R"({"template": {"name": "Root", "children": [
        {"name": "Caller", "components": [{"type": "EarlyCaller"}]},
        {"name": "Manager", "components": [{"type": "KeptProbe", "fields": {"label": "placed"}}]}]}})");

    ASSERT_NE(world->FindObject("Manager"), nullptr);
    EXPECT_EQ(KeptProbe::Instance().label, "placed");
    EXPECT_EQ(root->GetComponentInChildren<EarlyCaller>()->found, &KeptProbe::Instance());
    EXPECT_EQ(world->FindObject("KeptProbe"), nullptr);
}

} // namespace
