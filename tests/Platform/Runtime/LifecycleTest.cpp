// The callback order of the engine, written down as whole sequences.
#include <string>
#include <vector>

#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// One list for all recorders, so calls on different objects fall into a single order. It lives at
// namespace scope and can still be read after a component, or the whole world, is gone; the
// fixture's constructor empties it for the next test.
std::vector<std::string> journal;

// Logs every callback as "<label>:<callback>"; optional hooks let a case act from inside a callback.
class Recorder : public ScriptComponent {
public:
    std::string label = "?";
    std::function<void(Recorder&, const std::string&)> hook;

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first-frame"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after-frame"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // The entry is written before the hook runs, so it stays in the journal when the hook throws,
    // and callbacks that the hook sets off are listed after it.
    void Note(const std::string& callback) {
        journal.push_back(label + ":" + callback);
        if (hook) hook(*this, callback);
    }
};

} // namespace

VELMORA_REGISTER(Recorder) {
    // Registering the field lets the JSON template in the content test set it by name. Those
    // labels already show in the create notes, so loading fills the fields before OnCreate.
    type.Base<ScriptComponent>().Field("label", &Recorder::label);
}

namespace {

class Lifecycle : public Testing::HeadlessWorld {
protected:
    Lifecycle() {
        journal.clear();
        // One physics step per frame keeps the sequences short and exact.
        backend.SetFrameTime(0.02f);
    }
    // The active flag is applied before the component is added. With false, no callback runs
    // inside this helper, and a later activation notes "A:create" under the real label.
    Ref<Recorder> Spawn(const std::string& label, bool active = true, Transform* parent = nullptr) {
        auto object = SceneObject::Create(label, parent);
        object->SetActive(active);
        auto recorder = object->AddComponent<Recorder>();
        recorder->label = label; // set after creation: the create/enable notes of this helper read "?"
        return recorder;
    }
    // Reading also empties the journal, so each expected sequence covers only what happened since
    // the previous call. Tests call it bare to drop setup notes.
    std::vector<std::string> Take() {
        auto taken = journal;
        journal.clear();
        return taken;
    }
};

using Sequence = std::vector<std::string>;

TEST_F(Lifecycle, AddingToAnActiveObjectCreatesAndEnablesInsideTheCall) {
    auto object = SceneObject::Create("A");
    auto recorder = object->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Sequence{"?:create", "?:enable"}));
    recorder->label = "A";
    RunFrames(2);
    // The first-frame callback comes once, ahead of the first physics step; the second frame
    // repeats only physics, frame and after-frame.
    EXPECT_EQ(Take(), (Sequence{"A:first-frame", "A:physics", "A:frame", "A:after-frame", "A:physics",
                                "A:frame", "A:after-frame"}));
}

TEST_F(Lifecycle, ContentIsCreatedInHierarchyPreOrderComponentByComponent) {
    LoadText(R"({"template": {"name": "Root", "components": [
        {"type": "Recorder", "fields": {"label": "R1"}}, {"type": "Recorder", "fields": {"label": "R2"}}],
        "children": [{"name": "Child", "components": [{"type": "Recorder", "fields": {"label": "C"}}],
                      "children": [{"name": "Grandchild", "active": false,
                                    "components": [{"type": "Recorder", "fields": {"label": "G"}}]}]}]}})");
    // Create and enable run as a pair for one component before the next component gets its turn.
    // The inactive Grandchild leaves no note here or in the frame below, where each phase passes
    // over all active components before the next phase begins.
    EXPECT_EQ(Take(), (Sequence{"R1:create", "R1:enable", "R2:create", "R2:enable", "C:create", "C:enable"}));
    RunFrames(1);
    EXPECT_EQ(Take(), (Sequence{"R1:first-frame", "R2:first-frame", "C:first-frame", "R1:physics",
                                "R2:physics", "C:physics", "R1:frame", "R2:frame", "C:frame",
                                "R1:after-frame", "R2:after-frame", "C:after-frame"}));
}

TEST_F(Lifecycle, HiddenBeforeItsFirstFrameWaitsUntilShown) {
    auto a = Spawn("A");
    Take();
    a->sceneObject().SetActive(false);
    RunFrames(2);
    EXPECT_EQ(Take(), (Sequence{"A:disable"}));
    a->sceneObject().SetActive(true);
    RunFrames(1);
    // The pending first-frame call survives being hidden: it was not used up by the two frames run
    // while inactive, and it follows the second enable.
    EXPECT_EQ(Take(), (Sequence{"A:enable", "A:first-frame", "A:physics", "A:frame", "A:after-frame"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForCreationUntilFirstActive) {
    auto a = Spawn("A", false);
    EXPECT_TRUE(Take().empty());
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
    a->sceneObject().SetActive(true);
    EXPECT_EQ(Take(), (Sequence{"A:create", "A:enable"}));
}

TEST_F(Lifecycle, DeactivateAndReactivateRunsDisableAndEnableOnTheSubtree) {
    auto parent = Spawn("P");
    auto child = Spawn("C", true, &parent->transform());
    RunFrames(1);
    Take();
    parent->sceneObject().SetActive(false);
    EXPECT_EQ(Take(), (Sequence{"P:disable", "C:disable"}));
    // The child's own flag stays true while its parent hides it, which is why reactivating the
    // parent alone brings the child back.
    EXPECT_FALSE(child->sceneObject().ActiveInHierarchy());
    EXPECT_TRUE(child->sceneObject().ActiveSelf());
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
    parent->sceneObject().SetActive(true);
    EXPECT_EQ(Take(), (Sequence{"P:enable", "C:enable"}));
    RunFrames(1);
    // Coming back repeats neither create nor first-frame, since both objects already had them
    // before they were hidden.
    EXPECT_EQ(Take(),
              (Sequence{"P:physics", "C:physics", "P:frame", "C:frame", "P:after-frame", "C:after-frame"}));
}

TEST_F(Lifecycle, SpawnedDuringAFrameStartsInTheNextFrame) {
    auto a = Spawn("A");
    RunFrames(1);
    Take();
    a->hook = [&](Recorder&, const std::string& callback) {
        if (callback != "frame") return;
        a->hook = nullptr;
        Spawn("B");
    };
    RunFrames(2);
    // B is created and enabled inside A's frame call but gets no after-frame in that same frame.
    // Its first-frame call opens the next one, before A's physics, and by then Spawn has set the
    // label, so it reads "B".
    EXPECT_EQ(Take(),
              (Sequence{"A:physics", "A:frame", "?:create", "?:enable", "A:after-frame", "B:first-frame",
                        "A:physics", "B:physics", "A:frame", "B:frame", "A:after-frame", "B:after-frame"}));
}

TEST_F(Lifecycle, DestroyActsAtTheEndOfTheFrameChildrenFirst) {
    auto parent = Spawn("P");
    Spawn("C", true, &parent->transform());
    RunFrames(1);
    Take();
    parent->hook = [&](Recorder& self, const std::string& callback) {
        if (callback == "frame") Destroy(Ref<SceneObject>(&self.sceneObject()));
    };
    RunFrames(1);
    // Destroy only marks the object, so both still finish the frame and its after-frame phase.
    // Teardown then completes the child, disable and destroy, before touching the parent;
    // deactivation goes the other way, parent first.
    EXPECT_EQ(Take(), (Sequence{"P:physics", "C:physics", "P:frame", "C:frame", "P:after-frame",
                                "C:after-frame", "C:disable", "C:destroy", "P:disable", "P:destroy"}));
    EXPECT_FALSE(parent);
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyImmediatelyDuringAFrameSkipsTheRestOfThatObjectsCalls) {
    auto a = Spawn("A");
    auto b = Spawn("B");
    RunFrames(1);
    Take();
    a->hook = [&](Recorder&, const std::string& callback) {
        if (callback == "physics") DestroyImmediate(Ref<SceneObject>(&b->sceneObject()));
    };
    RunFrames(1);
    // B is torn down inside A's physics call, before its own physics turn, so its disable and
    // destroy notes land there and none of its phase calls follow.
    EXPECT_EQ(Take(), (Sequence{"A:physics", "B:disable", "B:destroy", "A:frame", "A:after-frame"}));
}

TEST_F(Lifecycle, DestroyAfterADelayCountsGameTimeAndDestroyingTwiceIsHarmless) {
    auto a = Spawn("A");
    Ref<SceneObject> object(&a->sceneObject());
    Destroy(object, 0.05f);
    Destroy(object, 0.05f);
    // Two frames make 0.04 s, short of the 0.05 s delay. The five paused frames add nothing, and
    // one more at normal speed makes 0.06 s, which destroys the object.
    RunFrames(2);
    EXPECT_TRUE(object);
    Time::SetTimeScale(0);
    RunFrames(5);
    EXPECT_TRUE(object) << "a delay is game time: it stands still while paused";
    Time::SetTimeScale(1);
    RunFrames(1);
    EXPECT_FALSE(object);
    // The journal was not emptied in this test, so the count covers the object's whole life and
    // would show a second destroy.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:destroy"), 1);
}

TEST_F(Lifecycle, DisablingAComponentStopsItsCallsButNotItsLife) {
    auto a = Spawn("A");
    RunFrames(1);
    Take();
    a->SetEnabled(false);
    RunFrames(1);
    a->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(Take(), (Sequence{"A:disable", "A:enable", "A:physics", "A:frame", "A:after-frame"}));
}

TEST_F(Lifecycle, AnExceptionInACallbackIsLoggedAndTheRestGoOn) {
    auto a = Spawn("A");
    Spawn("B");
    RunFrames(1);
    Take();
    a->hook = [](Recorder&, const std::string& callback) {
        if (callback == "frame") throw std::runtime_error("boom");
    };
    RunFrames(1);
    // "A:frame" is listed although that call threw, and A still gets its after-frame call: one
    // exception neither disables the component nor holds up B.
    EXPECT_EQ(Take(),
              (Sequence{"A:physics", "B:physics", "A:frame", "B:frame", "A:after-frame", "B:after-frame"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom (in Recorder.OnFrame of A)"));
}

TEST_F(Lifecycle, PauseStopsPhysicsStepsButNotFrames) {
    Spawn("A");
    RunFrames(1);
    Take();
    Time::SetTimeScale(0);
    RunFrames(2);
    EXPECT_EQ(Take(), (Sequence{"A:frame", "A:after-frame", "A:frame", "A:after-frame"}));
    EXPECT_EQ(Time::DeltaTime(), 0);
}

TEST_F(Lifecycle, WorldTeardownDisablesAndDestroysEverything) {
    Spawn("A");
    RunFrames(1);
    Take();
    world.reset();
    EXPECT_EQ(Take(), (Sequence{"A:disable", "A:destroy"}));
}

} // namespace

namespace {

TEST_F(Lifecycle, ADeactivatedSubtreeReadsInactiveBeforeEachComponentIsDisabled) {
    auto parent = Spawn("P");
    auto child = Spawn("C", true, &parent->transform());
    // Starts as true so that the test also fails if the hook never runs.
    bool childReadActive = true;
    parent->hook = [&](Recorder&, const std::string& callback) {
        if (callback == "disable") childReadActive = child->IsActiveAndEnabled();
    };
    parent->sceneObject().SetActive(false);
    EXPECT_FALSE(childReadActive) << "the child's object is already inactive while the parent disables";
}

} // namespace

namespace {

// A service made on first use may appear while the services of a phase run.
class LateService : public EngineService {
public:
    int renders = 0;
    void Render() override { ++renders; }
};
class ServiceMaker : public EngineService {
public:
    void Render() override {
        // The lookup keeps this to one LateService, added during the first frame's Render calls.
        if (!World::Current().FindService<LateService>()) World::Current().AddService<LateService>();
    }
};

TEST_F(Lifecycle, AServiceAddedWhileServicesRunJoinsSafely) {
    world->AddService<ServiceMaker>();
    RunFrames(3);
    ASSERT_NE(world->FindService<LateService>(), nullptr);
    // Added in the first of three frames, the service must render in the other two. Whether it
    // also renders in the frame that adds it is left open, hence 2 or more.
    EXPECT_GE(world->FindService<LateService>()->renders, 2);
}

} // namespace
