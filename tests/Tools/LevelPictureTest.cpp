// A shipped level as the player sees it, rendered offscreen: a caramel disc, a darker stamped outline that
// turns light where it has been licked. Where no GL context can be made, the test says so and skips.
#include <unistd.h>
#include <filesystem>

#include <gtest/gtest.h>

#include "CandyScene.h"
#include "Gameplay/Candy/Crack.h"
#include "Managers/LevelManager.h"
#include "Platform/Animation/ShakeEffect.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/Light.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Rendering/Screenshot.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Support/OffscreenWorld.h"

namespace fs = std::filesystem;
using namespace Engine;
using Velmora::Managers::LevelManager;

namespace {

class LevelPicture : public CandyScene<Testing::OffscreenWorld<540, 960>> {
protected:
    void SetUp() override {
        RequireContext();
        if (IsSkipped()) return;
        DataFolder::SetOverride(fs::temp_directory_path() / ("velmora-levelgen-picture-" + std::to_string(::getpid())));
        Preferences::ResetShared();
        Preferences::Shared().DeleteAll();
        UseAssets(fs::path(VELMORA_SOURCE_DIR) / "assets");
        world->GetInput().screenSize = {Width, Height};
        renderer = &world->AddService<Renderer>(Width, Height);
        ASSERT_TRUE(renderer->Ready()) << renderer->Error();
        Ref<SceneObject> sun = SceneObject::Create("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        StartCandyScene();
        RunFrames(90);
        crack = FindComponent<Crack>();
        ASSERT_TRUE(crack);
    }
    void TearDown() override {
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
    }
    Color At(Vec3 world) {
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        return Screenshot::Read(Width, Height).At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static float Brightness(Color c) { return c.r + c.g + c.b; }

    Renderer* renderer = nullptr;
    Ref<Crack> crack;
};

TEST_F(LevelPicture, ACaramelDiscWithADarkerStampThatLightensWhereLicked) {
    std::vector<Vec3>& points = crack->test->points;
    ASSERT_FALSE(points.empty());
    const Vec3 onOutline = points[points.size() / 2];
    // The caramel just beside the stamp, under the same light: the glaze's highlight and the dome's shading
    // change the disc's colour across its face.
    const Vec3 beside{onOutline.x * 1.3f, onOutline.y * 1.3f, 0};
    const Color disc = At(beside), stamp = At(onOutline);
    // Warm: more red than green, more green than blue.
    EXPECT_GT(disc.r, disc.g + 0.1f) << disc.ToString();
    EXPECT_GT(disc.g, disc.b + 0.1f) << disc.ToString();
    EXPECT_LT(Brightness(stamp), Brightness(disc) - 0.2f) << stamp.ToString() << " on " << disc.ToString();
    points.erase(points.begin() + static_cast<long>(points.size() / 2) - 3,
                 points.begin() + static_cast<long>(points.size() / 2) + 3);
    RunFrames(1);
    const Color licked = At(onOutline);
    EXPECT_GT(Brightness(licked), Brightness(disc) + 0.2f) << licked.ToString() << " on " << disc.ToString();
}

} // namespace
