/*
 * Runs an obstacle in frames of 0.02 s in its two states. In the Position state it shuttles
 * between minP and maxP, and _currentPositon is the marker it is heading for; in the Rotation
 * state it turns _child and leaves its own transform alone. The fields are set before the first
 * frame, because that frame starts the shuttle off towards minP.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Gameplay/Kit/Obstacle.h"
#include "Platform/Math/Quat.h"
#include "Support/HeadlessWorld.h"

using Engine::Quat;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vec3;
using Game::Scripts::Play::Obstacle;

namespace {

class ObstacleTest : public Engine::Testing::HeadlessWorld {
protected:
    ObstacleTest() { backend.SetFrameTime(0.02f); }

    // A shuttling obstacle at the origin between markers at x = 10 (minP) and x = 0 (maxP).
    Ref<Obstacle> Shuttle(float speed) {
        Ref<Obstacle> obstacle = SceneObject::Create("Obstacle")->AddComponent<Obstacle>();
        obstacle->state = Obstacle::State::Position;
        obstacle->speed = speed;
        obstacle->minP = Marker("Min", {10, 0, 0});
        obstacle->maxP = Marker("Max", {0, 0, 0});
        return obstacle;
    }
    static Ref<Engine::Transform> Marker(const char* name, Vec3 position) {
        Ref<SceneObject> marker = SceneObject::Create(name);
        marker->transform().SetPosition(position);
        return &marker->transform();
    }
};

TEST_F(ObstacleTest, AShuttleAlternatesBetweenTheEndPointsAtItsSpeed) {
    Ref<Obstacle> obstacle = Shuttle(5);
    std::vector<float> turns; // where it was when it turned back
    float last = 0;
    bool headingForMin = true;
    // 1000 frames of 0.02 s at speed 5 cover 100 units, ten times the distance between the
    // markers.
    for (int frame = 0; frame < 1000; ++frame) {
        RunFrames(1);
        const float x = obstacle->transform().Position().x;
        // One step is 5 x 0.02 = 0.1, so a jump straight to a marker would fail here.
        ASSERT_LE(std::fabs(x - last), 0.1f + 1e-4f) << "frame " << frame;
        ASSERT_TRUE(x >= -1e-4f && x <= 10 + 1e-4f) << "frame " << frame << " at " << x;
        last = x;
        // The target is read after the frame, so a change means the obstacle turned back at this
        // x.
        const bool nowForMin = obstacle->_currentPositon == obstacle->minP;
        if (nowForMin == headingForMin) continue;
        ASSERT_TRUE(obstacle->_currentPositon == (nowForMin ? obstacle->minP : obstacle->maxP));
        headingForMin = nowForMin;
        turns.push_back(x);
    }
    // 100 frames per 10 units: about ten crossings, each ending within 0.1 of the point left behind.
    ASSERT_GE(turns.size(), 9u);
    // The tenth turn falls at the very end of the run, where rounding can push it past the last
    // frame; nine are enough.
    ASSERT_LE(turns.size(), 10u);
    for (size_t i = 0; i < turns.size(); ++i)
        EXPECT_NEAR(turns[i], i % 2 == 0 ? 10 : 0, 0.1f) << "turn " << i;
}

TEST_F(ObstacleTest, AShuttleOfSpeedZeroStays) {
    Ref<Obstacle> obstacle = Shuttle(0);
    obstacle->transform().SetPosition({5, 0, 0});
    RunFrames(50);
    EXPECT_TRUE(Vec3::Approximately(obstacle->transform().Position(), {5, 0, 0}));
    // Halfway between the markers the distance is 5 to either of them.
    EXPECT_FLOAT_EQ(obstacle->distance, 5);
}

TEST_F(ObstacleTest, AnEditorSetTargetIsReplacedByMinPOnTheFirstFrame) {
    Ref<Obstacle> obstacle = Shuttle(5);
    // This marker lies on z, so an obstacle still heading for it would leave the x axis.
    obstacle->_currentPositon = Marker("Elsewhere", {0, 0, -10});
    RunFrames(1);
    EXPECT_TRUE(obstacle->_currentPositon == obstacle->minP);
    EXPECT_TRUE(Vec3::Approximately(obstacle->transform().Position(), {0.1f, 0, 0}));
}

TEST_F(ObstacleTest, ASpinnerTurnsItsChildAboutTheChildsOwnUpAxis) {
    Ref<SceneObject> root = SceneObject::Create("Spinner");
    Ref<SceneObject> blade = SceneObject::Create("Blade", &root->transform());
    // Tilted so its own up axis is not the world's.
    const Quat tilt = Quat::Euler({90, 0, 0});
    blade->transform().SetRotation(tilt);
    Ref<Obstacle> obstacle = root->AddComponent<Obstacle>();
    obstacle->state = Obstacle::State::Rotation;
    obstacle->speed = 90;
    obstacle->_child = &blade->transform();
    // 50 frames of 0.02 s make one second, so speed 90 gives a quarter turn.
    RunFrames(50);
    // The turn on the right of the tilt is about the blade's own up axis; on the left it would be
    // about the world's.
    const Quat expected = tilt * Quat::AngleAxis(90, Vec3::Up());
    EXPECT_LT(Quat::Angle(blade->transform().Rotation(), expected), 0.5f);
    EXPECT_LT(Quat::Angle(root->transform().Rotation(), Quat::Identity()), 1e-3f);
}

} // namespace
