// The quads a canvas hands the renderer: order, colours and tints, textures, fills.
#include <cmath>

#include "Platform/Content/Resources.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/UIDrawList.h"
#include "UIScene.h"

using namespace Engine;

namespace {

// Builds the quads of a canvas from images set up in code and checks their order, rectangles,
// colours and texture coordinates. Images are laid out in canvas units while quads come out in
// pixels, so the numbers agree only when the canvas scale is 1. Corner 0 of an upright rectangle
// is the bottom left and corner 2 the top right, and v runs down the texture, which gives the
// bottom edge the larger v. A build starts from an empty list, so one list serves several builds
// in a row.
class UIDrawListTest : public Testing::UIScene {
protected:
    UIDrawList list;
};

// Area of a quad whose corners run counter-clockwise (a repeated last corner makes it a triangle).
float Area(const UIQuad& quad) {
    // The cross products of neighbouring corners add up to twice the signed area, positive for
    // counter-clockwise. A repeated corner adds nothing: (0, 0), (4, 0), (0, 2), (0, 2) gives 8,
    // so an area of 4.
    float twice = 0;
    for (size_t i = 0; i < 4; ++i)
        twice += Vec2::Cross(quad.corners[i], quad.corners[(i + 1) % 4]);
    return twice * 0.5f;
}

float Area(const UIDrawList& list) {
    float total = 0;
    for (const UIQuad& quad : list.Quads())
        total += Area(quad);
    return total;
}

TEST_F(UIDrawListTest, ImagesComeBackToFrontInPixelsWithTheirColoursTintsAndSprites) {
    world->GetInput().screenSize = {540, 960};
    Ref<Image> back = ImageAt("Back", {0, 0, 400, 400});
    back->color = Color::Blue();
    Ref<Image> front = ImageAt("Front", {100, 100, 100, 100}, &back->transform());
    Ref<Sprite> sprite =
        Ref<Sprite>(static_cast<Sprite*>(&world->Resources().Add("Icons/Star", std::make_unique<Sprite>())));
    // The sprite is a part of the texture: u runs from 64/256 = 0.25 to 128/256 = 0.5, and v from
    // 0 to 128/256 = 0.5.
    sprite->textureSize = {256, 256};
    sprite->rect = {64, 0, 64, 128};
    front->sprite = sprite;
    front->SetTint({0.5f, 0.5f, 0.5f, 1});
    Ref<Image> invisible = ImageAt("Invisible", {0, 0, 100, 100});
    invisible->color = Color::Clear();
    Ref<Image> off = ImageAt("Off", {0, 0, 100, 100});
    off->SetEnabled(false);

    list.Build(*canvas);
    ASSERT_EQ(list.Size(), 2u) << "transparent and disabled images draw nothing";
    EXPECT_EQ(list.Quads()[0].Bounds(), (Rect{0, 0, 200, 200}));
    EXPECT_EQ(list.Quads()[0].color, Color::Blue());
    EXPECT_EQ(list.Quads()[0].sprite, nullptr);
    EXPECT_EQ(list.Quads()[1].Bounds(), (Rect{50, 50, 50, 50}));
    EXPECT_EQ(list.Quads()[1].color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(list.Quads()[1].sprite, sprite.TryGet());
    // Bottom-left corner samples the bottom of the sprite's part of the texture (v runs down).
    EXPECT_EQ(list.Quads()[1].uvs[0], (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(list.Quads()[1].uvs[2], (Vec2{0.5f, 0}));
}

TEST_F(UIDrawListTest, BuildAllDrawsCanvasesByOrderAndABuildStartsAfresh) {
    Ref<Canvas> top = AddCanvas("Top", 3);
    // This image is made before the one on the lower canvas, so the order of the quads can't come
    // from the order the images were made in; the widths 10 and 20 tell them apart.
    Element("OnTop", {0, 0, 10, 10}, &top->transform())->AddComponent<Image>();
    ImageAt("Below", {0, 0, 20, 20});
    list.BuildAll();
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.Quads()[0].Bounds().width, 20);
    EXPECT_EQ(list.Quads()[1].Bounds().width, 10);
    list.BuildAll();
    EXPECT_EQ(list.Size(), 2u);
}

TEST_F(UIDrawListTest, LinearFillsCutTheQuadAndItsTextureCoordinates) {
    Ref<Image> image = ImageAt("Bar", {0, 0, 200, 100});
    image->type = ImageType::Filled;
    image->fillAmount = 0.25f;
    struct Case {
        FillMethod method;
        int origin;
        Rect rect;
        Vec2 uvBottomLeft, uvTopRight;
    };
    // A quarter of 200 is 50 and of 100 is 25. Origin 1 keeps the far end, so the horizontal bar
    // starts at 150 and its u at 0.75; the lowest quarter has v from 1 at the bottom up to 0.75.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {0, 0, 50, 100}, {0, 1}, {0.25f, 0}},
        {FillMethod::Horizontal, 1, {150, 0, 50, 100}, {0.75f, 1}, {1, 0}},
        {FillMethod::Vertical, 0, {0, 0, 200, 25}, {0, 1}, {1, 0.75f}},
        {FillMethod::Vertical, 1, {0, 75, 200, 25}, {0, 0.25f}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " from " << c.origin);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        list.Build(*canvas);
        ASSERT_EQ(list.Size(), 1u);
        EXPECT_EQ(list.Quads()[0].Bounds(), c.rect);
        EXPECT_TRUE(Vec2::Approximately(list.Quads()[0].uvs[0], c.uvBottomLeft));
        EXPECT_TRUE(Vec2::Approximately(list.Quads()[0].uvs[2], c.uvTopRight));
    }
    for (float amount : {0.0f, -1.0f}) {
        image->fillAmount = amount;
        list.Build(*canvas);
        EXPECT_EQ(list.Size(), 0u) << amount;
    }
    image->fillAmount = 7;
    list.Build(*canvas);
    EXPECT_EQ(list.Quads()[0].Bounds(), (Rect{0, 0, 200, 100})) << "clamped to a full fill";
}

TEST_F(UIDrawListTest, ARadialFillCoversItsShareOfTheSquareInTheRightQuarter) {
    Ref<Image> timer = ImageAt("Timer", {100, 100, 200, 200});
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.875f}) {
        timer->fillAmount = amount;
        list.Build(*canvas);
        // At 0.125 this is 5000 square units. The area is signed, so a quad wound the wrong way
        // would lower the sum as well as fail the check below.
        EXPECT_NEAR(Area(list), amount * 200 * 200, 1) << amount;
        for (const UIQuad& quad : list.Quads())
            EXPECT_GE(Area(quad), -1e-3f) << "counter-clockwise winding at " << amount;
    }
    // From the bottom, clockwise: a quarter fills the lower-left quarter.
    timer->fillAmount = 0.25f;
    list.Build(*canvas);
    // The timer's centre is (200, 200), so that quarter lies at or below 200 on both axes.
    for (const UIQuad& quad : list.Quads())
        for (const Vec2& corner : quad.corners)
            EXPECT_TRUE(corner.x <= 200.01f && corner.y <= 200.01f);
    // Counter-clockwise from the top: the upper-left quarter.
    timer->fillOrigin = 2;
    timer->fillClockwise = false;
    list.Build(*canvas);
    EXPECT_NEAR(Area(list), 0.25f * 200 * 200, 1);
    for (const UIQuad& quad : list.Quads())
        for (const Vec2& corner : quad.corners)
            EXPECT_TRUE(corner.x <= 200.01f && corner.y >= 199.99f);
    // Texture coordinates follow the positions: the centre samples the middle of the texture.
    EXPECT_TRUE(Vec2::Approximately(list.Quads()[0].uvs[0], {0.5f, 0.5f}));
}

} // namespace

namespace {

class SlicedImageTest : public Testing::UIScene {
protected:
    SlicedImageTest() {
        sprite = Ref<Sprite>(static_cast<Sprite*>(&world->Resources().Add("UI/Frame", std::make_unique<Sprite>())));
        sprite->textureSize = {128, 128};
        sprite->rect = {0, 0, 128, 128};
        // The border is a quarter of the texture on each side, so the inner edges sit at 0.25 and
        // 0.75 in texture coordinates whatever size is drawn.
        sprite->border = {32, 32, 32, 32};
    }
    Ref<Image> Sliced(Rect rect, Transform* parent = nullptr) {
        Ref<Image> image = ImageAt("Frame", rect, parent);
        image->sprite = sprite;
        image->type = ImageType::Sliced;
        return image;
    }
    UIDrawList list;
    Ref<Sprite> sprite;
};

TEST_F(SlicedImageTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    // Borders of 32 at half scale are 16 wide, which leaves 400 - 32 by 200 - 32 for the middle.
    // The quads start at the bottom left and end at the top right, with the middle piece at index
    // 4.
    Sliced({0, 0, 400, 200})->borderScale = 0.5f;
    list.Build(*canvas);
    ASSERT_EQ(list.Size(), 9u);
    const UIQuad& bottomLeft = list.Quads()[0];
    EXPECT_EQ(bottomLeft.Bounds(), (Rect{0, 0, 16, 16}));
    EXPECT_EQ(bottomLeft.uvs[0], (Vec2{0, 1})) << "the picture's bottom-left corner";
    EXPECT_EQ(bottomLeft.uvs[2], (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(list.Quads()[4].Bounds(), (Rect{16, 16, 368, 168}));
    EXPECT_EQ(list.Quads()[4].uvs[0], (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(list.Quads()[4].uvs[2], (Vec2{0.75f, 0.25f}));
    const UIQuad& topRight = list.Quads()[8];
    EXPECT_EQ(topRight.Bounds(), (Rect{384, 184, 16, 16}));
    EXPECT_EQ(topRight.uvs[2], (Vec2{1, 0}));
}

TEST_F(SlicedImageTest, BordersWiderThanTheImageShrinkUntilOppositeCornersMeet) {
    // Two borders of 32 don't fit in 40, so they shrink to 20 each and the middle column vanishes:
    // 2 columns by 3 rows. The height has room, so there the border keeps its 32.
    Sliced({0, 0, 40, 200});
    list.Build(*canvas);
    ASSERT_EQ(list.Size(), 6u) << "no middle column is left";
    float area = 0;
    for (const UIQuad& quad : list.Quads())
        area += quad.Bounds().width * quad.Bounds().height;
    EXPECT_FLOAT_EQ(area, 40 * 200);
    EXPECT_EQ(list.Quads()[0].Bounds(), (Rect{0, 0, 20, 32}));
}

TEST_F(SlicedImageTest, AScaledParentMagnifiesWhatItsChildrenDraw) {
    Ref<SceneObject> holder = Element("Holder", {0, 0, 400, 400});
    // The child shrinks from 200 to 100 and its borders from 32 to 16, which puts the last corner
    // at 100 - 16 = 84.
    holder->GetComponent<RectTransform>()->scale = 0.5f;
    Sliced({0, 0, 200, 200}, &holder->transform());
    list.Build(*canvas);
    ASSERT_EQ(list.Size(), 9u);
    EXPECT_EQ(list.Quads()[0].Bounds(), (Rect{0, 0, 16, 16})) << "borders shrink with the element";
    EXPECT_EQ(list.Quads()[8].Bounds(), (Rect{84, 84, 16, 16}));
}

} // namespace
