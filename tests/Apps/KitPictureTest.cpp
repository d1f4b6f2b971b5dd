// The kit's demo scene as a player sees it on a portrait screen: every station's object is drawn where its
// label's target says. Where no GL context can be made, the test says so and skips.
#include <vector>

#include <gtest/gtest.h>

#include "Gameplay/Kit/WorldLabel.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Runtime/World.h"
#include "ScenePicture.h"

using namespace Engine;
using Game::Scripts::Play::WorldLabel;

namespace {

// The kit's place in assets/Build.json.
constexpr int KitIndex = 3;

class KitPicture : public Testing::ScenePicture<KitIndex> {
protected:
    Color Shown(const Bitmap& picture, Vec3 world) {
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

TEST_F(KitPicture, EveryLabelledStationIsDrawnOverTheGround) {
    RunFrames(30);
    const Bitmap picture = Picture();
    // An empty spot of the ground between the player, the orbit rig and the car.
    const Color ground = Shown(picture, {1.5f, 0, -1.5f});
    const std::vector<Ref<WorldLabel>> labels = FindComponents<WorldLabel>();
    ASSERT_EQ(labels.size(), 11u);
    for (const Ref<WorldLabel>& label : labels) {
        SCOPED_TRACE(label->sceneObject().Name());
        EXPECT_FALSE(Testing::NearColor(Shown(picture, label->target->Position()), ground, 0.06f));
    }
}

} // namespace
