// A portrait layout on every screen shape: the canvas keeps the whole reference area on screen (Expand), and the
// play area is the centred part of the screen whose shape lies between 9:21 and 9:16.
#include <string>

#include "Platform/UI/AspectRangeFitter.h"
#include "UIScene.h"

using namespace Engine;

namespace {

struct ScreenCase {
    const char* name;
    Vec2 screen;
    float scale; // pixels per canvas unit under Expand
    Rect area;   // the play area in pixels
};

class ScreenFit : public Testing::UIScene, public ::testing::WithParamInterface<ScreenCase> {};

void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_P(ScreenFit, ThePlayAreaIsACentredPortraitPartOfTheScreen) {
    world->GetInput().screenSize = GetParam().screen;
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_NEAR(canvas->ScaleFactor(), GetParam().scale, 1e-4f);
    Ref<SceneObject> area = Element("PlayArea", {10, 10, 50, 50});
    Ref<AspectRangeFitter> fitter = area->AddComponent<AspectRangeFitter>();
    ExpectNear(area->GetComponent<RectTransform>()->ScreenRect(), GetParam().area);
    // A window resized later is followed in the next frame.
    world->GetInput().screenSize = {GetParam().screen.y, GetParam().screen.x};
    RunFrames(1);
    const Rect turned = area->GetComponent<RectTransform>()->ScreenRect();
    const float aspect = turned.width / turned.height;
    EXPECT_GE(aspect, fitter->minAspect - 1e-4f);
    EXPECT_LE(aspect, fitter->maxAspect + 1e-4f);
    EXPECT_NEAR(turned.Center().x, GetParam().screen.y / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenFit,
    ::testing::Values(ScreenCase{"Phone9x19", {390, 844}, 390 / 1080.0f, {0, 0, 390, 844}},
                      ScreenCase{"Phone9x16", {360, 640}, 1 / 3.0f, {0, 0, 360, 640}},
                      ScreenCase{"TallerThan9x21", {360, 900}, 1 / 3.0f, {0, 30, 360, 840}},
                      ScreenCase{"Tablet3x4", {768, 1024}, 1024 / 1920.0f, {96, 0, 576, 1024}},
                      ScreenCase{"Landscape720", {1280, 720}, 0.375f, {437.5f, 0, 405, 720}},
                      ScreenCase{"Landscape1080", {1920, 1080}, 0.5625f, {656.25f, 0, 607.5f, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

class CanvasMatch : public Testing::UIScene {};

TEST_F(CanvasMatch, MatchingTheWidthStaysTheDefault) {
    world->GetInput().screenSize = {1280, 720};
    EXPECT_NEAR(canvas->ScaleFactor(), 1280 / 1080.0f, 1e-4f) << "a landscape window scales by its width";
}

} // namespace
