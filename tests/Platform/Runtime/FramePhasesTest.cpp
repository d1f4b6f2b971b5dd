// How a frame's work time splits into game logic, physics and rendering: measured only when asked for, and a
// physics script's work is counted as physics.
#include <chrono>
#include <thread>

#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class SlowPhysics : public ScriptComponent {
public:
    void OnPhysicsStep() override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

class FramePhases : public Testing::HeadlessWorld {
protected:
    FramePhases() { SceneObject::Create("Slow")->AddComponent<SlowPhysics>(); }
};

TEST_F(FramePhases, APhysicsScriptsWorkCountsAsPhysics) {
    world->measurePhases = true;
    RunFrames(2);
    const World::FramePhases& phases = world->LastPhases();
    EXPECT_GE(phases.physicsMs, 3.0f);
    EXPECT_GE(phases.frameMs, phases.physicsMs + phases.renderingMs);
    EXPECT_FLOAT_EQ(phases.logicMs, phases.frameMs - phases.physicsMs - phases.renderingMs);
}

TEST_F(FramePhases, NothingIsMeasuredUnlessAskedFor) {
    RunFrames(2);
    EXPECT_EQ(world->LastPhases().frameMs, 0.0f);
    EXPECT_EQ(world->LastPhases().physicsMs, 0.0f);
}

} // namespace
