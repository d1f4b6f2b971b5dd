// The kit's demo scene, played headless with a scripted finger on the joystick and the arrow keys, and framed
// on every shape of screen.
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Variables/FloatVariable.h"
#include "Gameplay/Kit/Player.h"
#include "Gameplay/Kit/PooledLauncher.h"
#include "Gameplay/Kit/WorldLabel.h"
#include "Managers/Level.h"
#include "Platform/Animation/VirtualCamera.h"
#include "Platform/Content/BuildList.h"
#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Input/KeyCode.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/RectTransform.h"
#include "Support/CaseName.h"
#include "Support/HeadlessWorld.h"

using Engine::LogLevel;
using Engine::Rect;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;
using Game::Scripts::Play::WorldLabel;
using Velmora::VariablesReferences::FloatVariable;

namespace {

// The loader takes a scene by its index in the build list, so the path is looked up there first.
// The load runs inside the expectation, so a refused load fails the test that asked for it.
void LoadKitScene(Engine::World& world) {
    const Engine::BuildList build = Engine::BuildList::Load(nullptr);
    for (size_t i = 0; i < build.scenes.size(); ++i) {
        if (build.scenes[i] == "Scenes/Kit") {
            EXPECT_TRUE(world.Scenes().LoadNow(static_cast<int>(i)));
        }
    }
}

// The asset folder has to be set before the scene is loaded from it. The five frames then let the
// scene's scripts start, so a test begins with a running scene.
class KitSceneTest : public Engine::Testing::HeadlessWorld {
protected:
    KitSceneTest() {
        UseAssets(VELMORA_SOURCE_DIR "/assets");
        LoadKitScene(*world);
        RunFrames(5);
    }
    Transform& Find(const char* name) const {
        SceneObject* found = world->FindObject(name);
        EXPECT_NE(found, nullptr) << name;
        return found->transform();
    }
    // Reads the current number straight from the variable asset, by resource path, so a test can
    // follow health without knowing which component changes it.
    float Value(const char* variable) const {
        return Engine::Resources::Load<FloatVariable>(variable)->value;
    }
};

// One run covers a chain of effects: the stick moves the player, the enemy's aura takes health,
// the hit shakes the camera, and the launcher fires meanwhile. The checks depend on that order in
// time.
TEST_F(KitSceneTest, TheJoystickWalksThePlayerIntoTheEnemyWhichHurtsAndShakesTheCamera) {
    ASSERT_EQ(log.Count(LogLevel::Exception) + log.Count(LogLevel::Error), 0u);
    Ref<Game::Scripts::Play::Level> level = Find("KitLevel").GetComponent<Game::Scripts::Play::Level>();
    ASSERT_TRUE(level->player());
    EXPECT_EQ(level->player()->sceneObject().Name(), "Player");
    EXPECT_FLOAT_EQ(Value("Kit/Variables/PlayerHP"), 10);
    EXPECT_TRUE(Find("Titles").Find("Text1")->sceneObject().ActiveSelf())
        << "the camera starts in the title zone";

    const Vec2 stick{300, 300};
    TouchDown(stick);
    RunFrames(1);
    // The finger goes down at one point and is then dragged 150 straight up, which is held for 1.1
    // seconds. With no sideways part in the drag, the player should gain z and keep x near 0.
    TouchMove(stick + Vec2{0, 150});
    RunSeconds(1.1f);
    TouchUp(stick + Vec2{0, 150});
    RunFrames(2);
    const Vec3 reached = Find("Player").Position();
    EXPECT_NEAR(reached.x, 0, 0.05f);
    EXPECT_GT(reached.z, 3.9f);
    // Health starts at 10, so 6 means a single hit of 4. A second hit within the walk would leave
    // 2.
    EXPECT_EQ(Value("Kit/Variables/PlayerHP"), 6) << "the enemy's aura hurt the player once";
    // The shake has to be read now, before the next second runs, because it is expected to be back
    // at exactly 0 by then. That same second shows that the released stick no longer moves the
    // player.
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
    // The starting places are taken after the settling second, so the car's drop onto its wheels
    // is not counted as driving.
    const Vec3 ball = Find("Ball").Position(), car = Find("Car").Position(),
               walker = Find("Walker").Position();
    const float spinner = Find("Blade").EulerAngles().y;
    const Vec3 shuttle = Find("Shuttle").Position();
    backend.KeyDown(Engine::KeyCode::UpArrow);
    RunSeconds(1.5f);
    backend.KeyUp(Engine::KeyCode::UpArrow);
    RunFrames(1);
    EXPECT_GT(Find("Ball").Position().z, ball.z + 0.2f) << "rolls away from the camera";
    EXPECT_GT(Find("Car").Position().z, car.z + 0.2f);
    EXPECT_GT(Find("Walker").Position().z, walker.z + 1);
    // The blade and the shuttle have no expected direction; it is enough that they are no longer
    // where they were.
    EXPECT_NE(Find("Blade").EulerAngles().y, spinner);
    EXPECT_NE(Find("Shuttle").Position(), shuttle);
    EXPECT_EQ(log.Count(LogLevel::Exception) + log.Count(LogLevel::Error), 0u);
}

// A screen to test: the name labels the case in test names and failure messages, and the size is
// width, then height.
struct ScreenShape {
    const char* name;
    Vec2 size;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// struct. Without it a failure would print the raw bytes of the shape.
void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

// Width over height runs from about 0.46 for TallPhone to about 1.78 for Landscape, so the framing
// is tried on both narrow and wide screens.
const ScreenShape Shapes[] = {{"Portrait", {540, 960}},
                              {"TallPhone", {1080, 2340}},
                              {"Tablet", {768, 1024}},
                              {"Landscape", {1280, 720}}};

class KitFramingTest : public Engine::Testing::HeadlessWorld,
                       public testing::WithParamInterface<ScreenShape> {
protected:
    KitFramingTest() {
        UseAssets(VELMORA_SOURCE_DIR "/assets");
        // The size is set before the scene loads, so the camera and the layout start with this
        // shape of screen.
        world->GetInput().screenSize = GetParam().size;
        LoadKitScene(*world);
        RunFrames(5);
    }
    // A missing object is reported and gives an empty rectangle, so the remaining checks can still
    // run.
    Rect ScreenRectOf(const char* name) const {
        SceneObject* found = world->FindObject(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->GetComponent<Engine::RectTransform>()->ScreenRect() : Rect{};
    }
    // The comparisons are strict, so rectangles that just touch do not overlap: 0 to 10 and 10 to
    // 20 share an edge, and 10 < 10 is false.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    }
};

TEST_P(KitFramingTest, EveryStationAndItsLabelAreOnScreenClearOfTheTitleLegendAndJoystick) {
    const std::vector<Ref<WorldLabel>> labels = Engine::FindComponents<WorldLabel>();
    // This stops the test on a wrong count, because with an empty list the loop below would pass
    // without checking anything.
    ASSERT_EQ(labels.size(), 11u) << "a label for each station";
    const Vec2 size = GetParam().size;
    // The border is 3% of the width on all four sides. On Portrait, 540 wide and 960 high, it is
    // 16.2, so the view runs from 16.2 to 523.8 across and from 16.2 to 943.8 in height.
    const float margin = 0.03f * size.x;
    const Rect view{margin, margin, size.x - 2 * margin, size.y - 2 * margin};
    const Rect overlay[] = {ScreenRectOf("TitleBand"), ScreenRectOf("Legend"), ScreenRectOf("Movement")};
    const Engine::Camera& camera = *Engine::Camera::Main();
    std::vector<Rect> placed;
    for (const Ref<WorldLabel>& label : labels) {
        SCOPED_TRACE(label->sceneObject().Name());
        ASSERT_TRUE(label->target);
        const Vec3 shown = camera.WorldToScreenPoint(label->target->Position());
        // The z of a screen point is its distance along the view. It is checked separately because
        // a point behind the camera can still project to x and y inside the screen.
        EXPECT_GT(shown.z, camera.nearClipPlane) << "in front of the camera";
        EXPECT_TRUE(view.Contains({shown.x, shown.y})) << shown.x << ", " << shown.y;
        const Rect box = label->GetComponent<Engine::RectTransform>()->ScreenRect();
        // Two opposite corners are enough, as both rectangles have sides parallel to the screen's.
        EXPECT_TRUE(view.Contains(box.Min()) && view.Contains(box.Max()))
            << "the label's box " << box.XMin() << ".." << box.XMax() << " x " << box.YMin() << ".."
            << box.YMax();
        for (const Rect& covered : overlay) {
            EXPECT_FALSE(covered.Contains({shown.x, shown.y})) << "the station is under the overlay";
            EXPECT_FALSE(Overlap(box, covered)) << "the label is under the overlay";
        }
        // Comparing with the earlier boxes covers each pair once. The box is added after this
        // loop, so it is not compared with itself.
        for (const Rect& other : placed)
            EXPECT_FALSE(Overlap(box, other)) << "the label runs into an earlier one";
        placed.push_back(box);
    }
}

// The last argument names each case after its shape instead of its index. GoogleTest needs these
// names to be unique, so two shapes must not share one.
INSTANTIATE_TEST_SUITE_P(Shapes, KitFramingTest, testing::ValuesIn(Shapes),
                         [](const testing::TestParamInfo<ScreenShape>& info) {
                             return Engine::Testing::CaseName(info.param.name);
                         });

} // namespace
