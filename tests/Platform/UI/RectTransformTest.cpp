// Layout of elements in canvas units and their screen rectangles, on screens of two sizes.
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Canvas.h"
#include "UIScene.h"

using namespace Engine;

namespace {

// Checks where anchors, pivots, offsets and scales put an element, by setting its RectTransform
// fields and reading back CanvasRect() in canvas units and ScreenRect() in pixels. One table of
// layouts is run at the reference size of 1080 x 1920 and again at half that size, where the
// pixels halve and the canvas units don't. Other tests cover the search for a parent rectangle,
// the canvas scale and elements with a scale of their own. The screen size is a field of the
// world's input, and a read after it changes must follow without a frame being run.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected; // canvas units, under a parent covering the 1080 x 1920 canvas
};

// The pivot point lands on the anchor plus anchoredPosition, and sizeDelta is added to the span
// between the anchors. For the offset case the anchor is (540, 960) and the pivot point (640,
// 910); half of 200 x 100 taken off gives (540, 860). With the margin, 1080 - 40 leaves a width of
// 1040 that starts at x = 20. The last pivot lies one height below the element, so the bottom edge
// is at 0 + 100.
const LayoutCase layoutCases[] = {
    {"centred fixed size",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {440, 910, 200, 100}},
    {"offset from the centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, -50},
     {200, 100},
     {540, 860, 200, 100}},
    {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {10, 20, 30, 40}},
    {"top-right corner, pivot at its corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {30, 40},
     {1040, 1860, 30, 40}},
    {"stretched with a margin of 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
    {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1770, 1080, 150}},
    {"pivot outside the element", {0.5f, 0}, {0.5f, 0}, {0.5f, -1}, {0, 0}, {100, 100}, {490, 100, 100, 100}},
};

class RectTransformTest : public Testing::UIScene {};

TEST_F(RectTransformTest, AnchorsPivotsAndSizesPlaceTheElementInItsParent) {
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.name);
        Ref<RectTransform> layout =
            SceneObject::Create("E", &canvas->transform())->AddComponent<RectTransform>();
        layout->anchorMin = c.anchorMin;
        layout->anchorMax = c.anchorMax;
        layout->pivot = c.pivot;
        layout->anchoredPosition = c.anchoredPosition;
        layout->sizeDelta = c.sizeDelta;
        EXPECT_EQ(layout->CanvasRect(), c.expected);
        EXPECT_EQ(layout->ScreenRect(), c.expected) << "the reference screen is at scale 1";
    }
}

TEST_F(RectTransformTest, OnAHalfSizeScreenCanvasUnitsStayAndPixelsHalve) {
    world->GetInput().screenSize = {540, 960};
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.name);
        Ref<RectTransform> layout =
            SceneObject::Create("E", &canvas->transform())->AddComponent<RectTransform>();
        layout->anchorMin = c.anchorMin;
        layout->anchorMax = c.anchorMax;
        layout->pivot = c.pivot;
        layout->anchoredPosition = c.anchoredPosition;
        layout->sizeDelta = c.sizeDelta;
        EXPECT_EQ(layout->CanvasRect(), c.expected);
        EXPECT_EQ(layout->ScreenRect(), c.expected.Scaled(0.5f));
    }
}

TEST_F(RectTransformTest, AChildLaysOutInTheNearestRectangleAboveSkippingPlainObjects) {
    Ref<SceneObject> panel = Element("Panel", {100, 200, 400, 300});
    Ref<SceneObject> plain = SceneObject::Create("Plain", &panel->transform());
    Ref<RectTransform> child =
        SceneObject::Create("Child", &plain->transform())->AddComponent<RectTransform>();
    child->Stretch();
    // The plain object has no RectTransform, so the parent rectangle is the panel's: 400 - 20 and
    // 300 - 20 give 380 x 280, with a margin of 10 on each side.
    child->sizeDelta = {-20, -20};
    EXPECT_EQ(child->CanvasRect(), (Rect{110, 210, 380, 280}));
    // Transform values have no say in UI layout.
    plain->transform().SetLocalPosition({500, 500, 0});
    EXPECT_EQ(child->CanvasRect(), (Rect{110, 210, 380, 280}));
}

struct ScaleCase {
    Vec2 screen;
    float match;
    float expected;
};

TEST_F(RectTransformTest, TheCanvasScalesByWidthHeightOrALogarithmicBlend) {
    // Match 0 takes the width ratio, 1 the height ratio, and 0.5 blends their logarithms. At 2160
    // x 960 the ratios are 2 and 0.5, which cancel to 1, where a plain average would give 1.25.
    const ScaleCase cases[] = {
        {{1080, 1920}, 0, 1},   {{540, 960}, 0, 0.5f}, {{2160, 1920}, 0, 2},           {{2160, 1920}, 1, 1},
        {{2160, 960}, 0.5f, 1}, {{1440, 1920}, 1, 1},  {{720, 2560}, 0.5f, 0.9428090f} // sqrt(2/3 * 4/3),
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y << " match " << c.match);
        world->GetInput().screenSize = c.screen;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(canvas->CanvasRect().width, c.screen.x / c.expected, 0.05f);
    }
}

TEST_F(RectTransformTest, AnElementUnderNoCanvasUsesTheScreenAtScaleOne) {
    Ref<RectTransform> loose = SceneObject::Create("Loose")->AddComponent<RectTransform>();
    loose->Stretch();
    world->GetInput().screenSize = {800, 600};
    EXPECT_EQ(loose->ScreenRect(), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(loose->RootCanvas(), nullptr);
}

} // namespace

namespace {

class ScaledLayoutTest : public Testing::UIScene {};

TEST_F(ScaledLayoutTest, AScaledElementGrowsAboutItsPivotAndTakesItsChildrenAlong) {
    Ref<SceneObject> panel = Element("Panel", {100, 100, 400, 200});
    Ref<RectTransform> layout = panel->GetComponent<RectTransform>();
    // Moving the pivot to the middle needs a new anchoredPosition too, or the panel would shift by
    // half its size.
    layout->pivot = {0.5f, 0.5f};
    layout->anchoredPosition = {300, 200}; // centre at (300, 200)
    Ref<SceneObject> badge = Element("Badge", {20, 10, 40, 40}, &panel->transform());
    Ref<SceneObject> fill = SceneObject::Create("Fill", &panel->transform());
    fill->AddComponent<RectTransform>()->Stretch();
    layout->scale = 0.5f;
    // Half of 400 x 200 about (300, 200) starts at (200, 150); the badge's offset of (20, 10)
    // shrinks to (10, 5) and is counted from there.
    EXPECT_EQ(layout->CanvasRect(), Rect(200, 150, 200, 100));
    EXPECT_EQ(badge->GetComponent<RectTransform>()->CanvasRect(), Rect(210, 155, 20, 20));
    EXPECT_EQ(fill->GetComponent<RectTransform>()->CanvasRect(), Rect(200, 150, 200, 100));
    EXPECT_FLOAT_EQ(badge->GetComponent<RectTransform>()->CanvasPlacement().scale, 0.5f);
}

TEST_F(ScaledLayoutTest, PointersHitTheScaledRectangleAndNothingOfAnElementScaledToNothing) {
    Ref<Button> button = ButtonAt("Button", {100, 100, 200, 200});
    button->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    button->GetComponent<RectTransform>()->anchoredPosition = {200, 200};
    // The button covered 100 to 300 on both axes and now covers 150 to 250.
    button->GetComponent<RectTransform>()->scale = 0.5f;
    EXPECT_TRUE(EventSystem::RaycastAt({200, 200}));
    EXPECT_FALSE(EventSystem::RaycastAt({120, 120})) << "inside the unscaled button only";
    button->GetComponent<RectTransform>()->scale = 0;
    EXPECT_FALSE(EventSystem::RaycastAt({200, 200}));
}

} // namespace
