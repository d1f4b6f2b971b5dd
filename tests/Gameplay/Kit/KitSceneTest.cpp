// The kit's demo scene, played headless with a scripted finger on the joystick and the arrow keys.
#include <gtest/gtest.h>

#include "Framework/Variables/FloatVariable.h"
#include "Gameplay/Kit/Player.h"
#include "Gameplay/Kit/PooledLauncher.h"
#include "Managers/Level.h"
#include "Platform/Animation/VirtualCamera.h"
#include "Platform/Content/BuildList.h"
#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Input/KeyCode.h"
#include "Platform/Runtime/World.h"
#include "Support/HeadlessWorld.h"

using Engine::LogLevel;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;
using Velmora::VariablesReferences::FloatVariable;

namespace {

// Each test gets a world of its own with the kit scene loaded and five frames already run, so
// start positions and values are read from a running scene.
class KitSceneTest : public Engine::Testing::HeadlessWorld {
protected:
    KitSceneTest() {
        UseAssets(VELMORA_SOURCE_DIR "/assets");
        const Engine::BuildList build = Engine::BuildList::Load(nullptr);
        // LoadNow takes a position in the build list, so the scene's path is turned into an index
        // first.
        for (size_t i = 0; i < build.scenes.size(); ++i) {
            if (build.scenes[i] == "Scenes/Kit") {
                EXPECT_TRUE(world->Scenes().LoadNow(static_cast<int>(i)));
            }
        }
        RunFrames(5);
    }
    Transform& Find(const char* name) const {
        SceneObject* found = world->FindObject(name);
        EXPECT_NE(found, nullptr) << name;
        return found->transform();
    }
    // Loads the variable by path on each call, so a later call sees what the scene has written
    // since.
    float Value(const char* variable) const {
        return Engine::Resources::Load<FloatVariable>(variable)->value;
    }
};

TEST_F(KitSceneTest, TheJoystickWalksThePlayerIntoTheEnemyWhichHurtsAndShakesTheCamera) {
    ASSERT_EQ(log.Count(LogLevel::Exception) + log.Count(LogLevel::Error), 0u);
    Ref<Game::Scripts::Play::Level> level = Find("KitLevel").GetComponent<Game::Scripts::Play::Level>();
    ASSERT_TRUE(level->player());
    EXPECT_EQ(level->player()->sceneObject().Name(), "Player");
    EXPECT_FLOAT_EQ(Value("Kit/Variables/PlayerHP"), 10);
    EXPECT_TRUE(Find("Titles").Find("Text1")->sceneObject().ActiveSelf())
        << "the camera starts in the title zone";

    // The finger goes down in one frame and moves in the next, 150 units straight up. The stick's
    // x stays 0, so the player should gain z alone and end with x near 0.
    const Vec2 stick{300, 300};
    TouchDown(stick);
    RunFrames(1);
    TouchMove(stick + Vec2{0, 150});
    RunSeconds(1.1f);
    TouchUp(stick + Vec2{0, 150});
    RunFrames(2);
    // Taken two frames after the release and compared again a second later, so any drift after
    // letting go shows.
    const Vec3 reached = Find("Player").Position();
    EXPECT_NEAR(reached.x, 0, 0.05f);
    EXPECT_GT(reached.z, 3.9f);
    // From 10 to 6 is a single loss of 4; a second equal hit would leave 2.
    EXPECT_EQ(Value("Kit/Variables/PlayerHP"), 6) << "the enemy's aura hurt the player once";
    // Read while the shake still runs. One second later the gain must be back to exactly 0.
    EXPECT_GT(Find("Main Camera").GetComponent<Engine::VirtualCamera>()->amplitudeGain, 0) << "shaking";
    RunSeconds(1);
    EXPECT_EQ(Find("Main Camera").GetComponent<Engine::VirtualCamera>()->amplitudeGain, 0)
        << "the shake ended";
    EXPECT_EQ(Find("Player").Position(), reached) << "released, the stick leaves the player where it was";

    EXPECT_GT(Find("Launcher").GetComponent<PooledLauncher>()->Fired(), 3);
    EXPECT_LT(Value("Kit/Variables/EnemyHP"), 20) << "the pool's projectiles hit the enemy";
    EXPECT_EQ(log.Count(LogLevel::Exception) + log.Count(LogLevel::Error), 0u);
}

TEST_F(KitSceneTest, TheArrowKeysRollTheBallDriveTheCarAndWalkTheWalkers) {
    RunSeconds(1); // the car settles on its wheels
    // Find returns a reference to the live transform, so the start positions are copied before the
    // key goes down.
    const Vec3 ball = Find("Ball").Position(), car = Find("Car").Position(),
               walker = Find("Walker").Position();
    const float spinner = Find("Blade").EulerAngles().y;
    const Vec3 shuttle = Find("Shuttle").Position();
    // One key drives all three controllers at once, so a single run covers them.
    backend.KeyDown(Engine::KeyCode::UpArrow);
    RunSeconds(1.5f);
    backend.KeyUp(Engine::KeyCode::UpArrow);
    RunFrames(1);
    EXPECT_GT(Find("Ball").Position().z, ball.z + 0.2f) << "rolls away from the camera";
    EXPECT_GT(Find("Car").Position().z, car.z + 0.2f);
    EXPECT_GT(Find("Walker").Position().z, walker.z + 1);
    // Only a change is asked for here, in whatever direction the blade and the shuttle happen to
    // be going.
    EXPECT_NE(Find("Blade").EulerAngles().y, spinner);
    EXPECT_NE(Find("Shuttle").Position(), shuttle);
    EXPECT_EQ(log.Count(LogLevel::Exception) + log.Count(LogLevel::Error), 0u);
}

} // namespace
