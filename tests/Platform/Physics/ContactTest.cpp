// Trigger and collision contacts, compared step to step and sent to the scripts of both objects.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Scene/ScriptComponent.h"

using namespace Engine;

namespace {

// Shared by all recorders, so it keeps the order of calls across objects as well as within one.
std::vector<std::string> journal;

// Notes "<object>:<callback>:<other object>"; the hook lets a case act from inside a callback.
class ContactRecorder : public ScriptComponent {
public:
    // Called after the line has been written, so a line is in the journal even when the hook
    // destroys or deactivates something.
    std::function<void(ContactRecorder&, const std::string&, Collider&)> hook;
    // A copy, so the details can be examined after the frames have run. It is empty until a first
    // collision.
    std::optional<Collision> lastCollision;

    void OnTriggerBegin(Collider& other) override { Note("trigger-begin", other); }
    void OnTriggerStay(Collider& other) override { Note("trigger-stay", other); }
    void OnTriggerEnd(Collider& other) override { Note("trigger-end", other); }
    void OnCollisionBegin(const Collision& collision) override {
        // Stored before Note runs, so a hook already sees the current collision.
        lastCollision = collision;
        Note("collision-begin", *collision.collider);
    }

private:
    void Note(const std::string& callback, Collider& other) {
        journal.push_back(Name() + ":" + callback + ":" + other.Name());
        // Must stay the last step: a hook may destroy this recorder, as the Lander case does, and
        // no member may be touched after that.
        if (hook) hook(*this, callback, other);
    }
};

class ContactTest : public Testing::PhysicsScene {
protected:
    // The journal outlives a single test, so each one has to start by emptying it.
    ContactTest() { journal.clear(); }

    // A static trigger box, 2 m on each side, centred at `position`.
    Ref<ContactRecorder> Zone(Vec3 position) {
        auto object = SceneObject::Create("Zone");
        object->transform().SetPosition(position);
        auto box = object->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        return object->AddComponent<ContactRecorder>();
    }
    static Ref<ContactRecorder> Record(const Ref<Rigidbody>& body) {
        return body->sceneObject().AddComponent<ContactRecorder>();
    }
    // The journal lines of one object, in order, with runs of the same line counted.
    static std::vector<std::string> Runs(const std::string& object) {
        // Three lines "Zone:trigger-stay:Ball" in a row become "Zone:trigger-stay:Ball x3", while
        // a single line gets no suffix. Lines of other objects in between do not break a run,
        // because they are skipped before the comparison.
        std::vector<std::string> runs;
        std::string last;
        int count = 0;
        // Does nothing while the count is 0, so no empty entry appears before the first line, and
        // an object without lines gives an empty list.
        auto flush = [&] {
            if (count) runs.push_back(last + (count > 1 ? " x" + std::to_string(count) : ""));
        };
        for (const std::string& line : journal) {
            // rfind from position 0 tests for a prefix. The colon keeps "Ball" from also matching
            // a longer name such as "Ball2".
            if (line.rfind(object + ":", 0) != 0) continue;
            if (line == last) {
                ++count;
                continue;
            }
            flush();
            last = line;
            count = 1;
        }
        // A run is stored when the next one starts, so the last one has to be stored here.
        flush();
        return runs;
    }
};

} // namespace

VELMORA_REGISTER(ContactRecorder) {
    type.Base<ScriptComponent>();
}

namespace {

TEST_F(ContactTest, ABallFallingThroughATriggerBeginsStaysAndEndsOnBothSides) {
    Zone({0, 5, 0});
    auto ball = Ball({0, 8, 0}, 0.25f);
    // The zone reaches from y = 4 to y = 6 and the ball starts at 8, so it begins outside, and its
    // speed carries it in and out again within the 80 frames.
    ball->SetVelocity({0, -5, 0});
    Record(ball);
    RunFrames(80);
    auto zone = Runs("Zone"), falling = Runs("Ball");
    ASSERT_EQ(zone.size(), 3u) << ::testing::PrintToString(zone);
    EXPECT_EQ(zone[0], "Zone:trigger-begin:Ball");
    // The number of stays depends on speed and step length, so just the text up to the count is
    // compared.
    EXPECT_EQ(zone[1].rfind("Zone:trigger-stay:Ball x", 0), 0u) << zone[1];
    EXPECT_EQ(zone[2], "Zone:trigger-end:Ball");
    ASSERT_EQ(falling.size(), 3u) << ::testing::PrintToString(falling);
    EXPECT_EQ(falling[0], "Ball:trigger-begin:Zone");
    EXPECT_EQ(falling[2], "Ball:trigger-end:Zone");
    EXPECT_LT(ball->transform().Position().y, 3) << "a trigger does not stop what passes";
}

TEST_F(ContactTest, ALandingSendsOneCollisionBeginToEachSideWithTheOtherBody) {
    auto ground = Ground();
    auto groundRecorder = ground->sceneObject().AddComponent<ContactRecorder>();
    auto ball = Ball({0, 2, 0});
    auto ballRecorder = Record(ball);
    RunFrames(200);
    // Compares the whole journal: a second begin from a bounce, or any other callback while the
    // ball rests, would fail.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Ground:collision-begin:Ball", "Ball:collision-begin:Ground"}));

    ASSERT_TRUE(ballRecorder->lastCollision);
    const Collision& onBall = *ballRecorder->lastCollision;
    EXPECT_EQ(onBall.collider, ground);
    EXPECT_FALSE(onBall.rigidbody) << "the ground is static";
    // The normal points from the other object towards the one being told, so the ball gets up and
    // the ground, further down, gets down.
    EXPECT_TRUE(Vec3::Approximately(onBall.normal, Vec3::Up(), 1e-3f)) << onBall.normal.ToString();
    EXPECT_GT(onBall.impulse.y, 0) << "the ground pushed the ball up";
    EXPECT_NEAR(onBall.point.y, 0, 0.05f);

    // The journal comparison has already shown that the ground received its call, though it does
    // not stop the test if it fails.
    const Collision& onGround = *groundRecorder->lastCollision;
    EXPECT_EQ(onGround.rigidbody, ball);
    EXPECT_TRUE(Vec3::Approximately(onGround.normal, Vec3::Down(), 1e-3f));
}

TEST_F(ContactTest, ADisabledScriptHearsNothingButTheOtherSideStillDoes) {
    Ground()->sceneObject().AddComponent<ContactRecorder>()->SetEnabled(false);
    Record(Ball({0, 1, 0}));
    RunFrames(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"Ball:collision-begin:Ground"}));
}

TEST_F(ContactTest, AnObjectDeactivatedInsideATriggerGetsNoFurtherCalls) {
    Ground();
    auto zone = Zone({0, 0.5f, 0});
    auto ball = Ball({0, 0.5f, 0});
    Record(ball);
    size_t linesBefore = 0;
    zone->hook = [&](ContactRecorder&, const std::string& callback, Collider& other) {
        // Lets the begin pass and acts on the first stay. Once the ball is inactive it returns
        // early, so a later stay would not move the mark and hide itself.
        if (callback != "trigger-stay" || !other.sceneObject().ActiveSelf()) return;
        other.sceneObject().SetActive(false);
        linesBefore = journal.size();
    };
    RunFrames(30);
    // Proves that the hook did its work; otherwise the next comparison would be made against 0.
    ASSERT_GT(linesBefore, 0u);
    EXPECT_EQ(journal.size(), linesBefore)
        << "nothing after the deactivation, no end either: " << ::testing::PrintToString(journal);

    // Back inside, it begins afresh.
    zone->hook = nullptr;
    journal.clear();
    ball->sceneObject().SetActive(true);
    RunFrames(2);
    // Two frames give one begin and one stay, with no trace of the earlier contact.
    EXPECT_EQ(Runs("Zone"), (std::vector<std::string>{"Zone:trigger-begin:Ball", "Zone:trigger-stay:Ball"}));
}

TEST_F(ContactTest, DestroyingBodiesFromInsideContactCallbacksIsSafe) {
    Ground();
    auto zone = Zone({0, 0.5f, 0});
    // The first ball destroys itself on landing; the zone destroys the others as they enter.
    auto lander = Ball({5, 1, 0}, 0.5f, "Lander");
    // The recorder destroys its own object while its callback is still running.
    Record(lander)->hook = [](ContactRecorder& self, const std::string& callback, Collider&) {
        if (callback == "collision-begin") DestroyImmediate(Ref<SceneObject>(&self.sceneObject()));
    };
    zone->hook = [](ContactRecorder&, const std::string& callback, Collider& other) {
        if (callback == "trigger-begin") DestroyImmediate(Ref<SceneObject>(&other.sceneObject()));
    };
    // Centres at x = -0.3, 0 and 0.3 with radius 0.2 put all three inside the zone from the start,
    // each overlapping its neighbour, so several contacts are pending when the first is destroyed.
    for (int i = 0; i < 3; ++i)
        Ball({0.3f * static_cast<float>(i - 1), 0.5f, 0}, 0.2f, "Visitor");
    RunFrames(30);
    EXPECT_FALSE(lander);
    EXPECT_EQ(World::Current().FindObject("Visitor"), nullptr);
    // Three begins and nothing else: a visitor destroyed on entry causes neither a stay nor an
    // end.
    EXPECT_EQ(Runs("Zone"), (std::vector<std::string>{"Zone:trigger-begin:Visitor x3"}));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
}

TEST_F(ContactTest, AKinematicTriggerOnABodyMeetsStaticColliders) {
    Ground();
    // The crate spans y = 2.5 to 3.5, clear of the ground, so the journal must still be empty
    // before the move. At a centre of 0.25 it reaches down to -0.25 and overlaps the ground.
    auto sensor = Crate({0, 3, 0}, Vec3::One(), "Sensor");
    sensor->kinematic = true;
    sensor->GetComponent<BoxCollider>()->isTrigger = true;
    Record(sensor);
    RunFrames(2);
    EXPECT_TRUE(journal.empty());
    sensor->MovePosition({0, 0.25f, 0});
    RunFrames(2);
    EXPECT_EQ(Runs("Sensor"),
              (std::vector<std::string>{"Sensor:trigger-begin:Ground", "Sensor:trigger-stay:Ground"}));
}

// Two kinematic bodies that overlap each other inside a trigger: each leaves it on its own.
TEST_F(ContactTest, KinematicBodiesOverlappingInsideATriggerEachEndIt) {
    Zone({0, 0, 0});
    auto first = Crate({0, 0, 0}, Vec3::One(), "First");
    auto second = Crate({0.3f, 0, 0}, Vec3::One(), "Second");
    first->kinematic = true;
    second->kinematic = true;
    RunFrames(3);
    // The zone spans x = -1 to 1, so 6 is well outside it, while the second crate stays at 0.3.
    // The two crates separate in the same move, and that must not be taken for the second one
    // leaving the zone.
    first->MovePosition({6, 0, 0});
    RunFrames(3);
    const std::vector<std::string> zone = Runs("Zone");
    EXPECT_NE(std::find(zone.begin(), zone.end(), "Zone:trigger-end:First"), zone.end());
    EXPECT_EQ(std::find(zone.begin(), zone.end(), "Zone:trigger-end:Second"), zone.end());
}

} // namespace
