// A label kept over a point fixed to a scene object, as the main camera shows it.
#include <gtest/gtest.h>

#include "Gameplay/Kit/WorldLabel.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/UI/RectTransform.h"
#include "Support/HeadlessWorld.h"

using Engine::RectTransform;
using Engine::Ref;
using Engine::Vec2;
using Engine::Vec3;
using Game::Scripts::Play::WorldLabel;

namespace {

// A camera at the origin looking along +z, a marker ahead of it, and a label hung from a point below the
// marker inside a panel that does not start at the screen's corner.
class WorldLabelTest : public Engine::Testing::HeadlessWorld {
protected:
    WorldLabelTest() {
        Ref<Engine::SceneObject> root = LoadText(R"({"template": {"name": "Root", "children": [
            {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Marker", "id": 1, "transform": {"position": [2, 1, 10]}},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5],
                    "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], "children": [
                    {"name": "Label", "components": [
                        {"type": "RectTransform", "fields": {"sizeDelta": [200, 40], "pivot": [0.5, 1]}},
                        {"type": "WorldLabel", "fields": {"target": {"ref": 1}, "offset": [0, -0.5, 0]}}]}]}]}]}})");
        label = root->transform().Find("Canvas/Panel/Label")->sceneObject().GetComponent<WorldLabel>();
        marker = root->transform().Find("Marker");
    }
    // The label's pivot (the middle of its top edge) in screen pixels.
    Vec2 PivotOnScreen() const {
        const Engine::Rect box = label->GetComponent<RectTransform>()->ScreenRect();
        return {box.XMin() + box.width / 2, box.YMax()};
    }

    Ref<WorldLabel> label;
    Engine::Transform* marker = nullptr;
};

TEST_F(WorldLabelTest, HangsFromThePointAsTheCameraShowsItAndFollowsTheObject) {
    RunFrames(2);
    const Vec3 expected = Engine::Camera::Main()->WorldToScreenPoint({2, 0.5f, 10});
    EXPECT_NEAR(PivotOnScreen().x, expected.x, 0.5f);
    EXPECT_NEAR(PivotOnScreen().y, expected.y, 0.5f);
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->scale, 1);

    marker->SetPosition({-3, 2, 20});
    RunFrames(1);
    const Vec3 moved = Engine::Camera::Main()->WorldToScreenPoint({-3, 1.5f, 20});
    EXPECT_NEAR(PivotOnScreen().x, moved.x, 0.5f);
    EXPECT_NEAR(PivotOnScreen().y, moved.y, 0.5f);
}

TEST_F(WorldLabelTest, HidesWhileThePointIsBehindTheCameraAndShowsAgainInFront) {
    marker->SetPosition({2, 1, -10});
    RunFrames(2);
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->scale, 0)
        << "behind, its mirror image is not drawn";
    marker->SetPosition({2, 1, 10});
    RunFrames(1);
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->scale, 1);
}

} // namespace
