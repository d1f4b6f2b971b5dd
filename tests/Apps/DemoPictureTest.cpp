// The demo scene from assets/ as a player sees it: rendered offscreen and checked at a few pixels, with room
// for rasteriser noise. Where no GL context can be made, the test says so and skips.
#include <gtest/gtest.h>

#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Rendering/Screenshot.h"
#include "Platform/UI/RectTransform.h"
#include "ScenePicture.h"

using namespace Engine;

namespace {

// The demo's place in assets/Build.json.
constexpr int DemoIndex = 2;

bool Near(Color actual, Color expected, float tolerance = 0.05f) {
    return Testing::NearColor(actual, expected, tolerance);
}

class DemoPicture : public Testing::ScenePicture<DemoIndex> {
protected:
    Rect ScreenRectOf(const char* path) {
        Transform* found = world->FindObject("Canvas")->transform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? found->sceneObject().GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }
};

TEST_F(DemoPicture, ShowsTheBackgroundTheButtonWhereItsRectSaysAndTheTitle) {
    RunFrames(30);
    const Bitmap picture = Picture();
    EXPECT_TRUE(Near(picture.At(8, Height - 8), RenderView{}.clearColor))
        << "the top corner shows the background";

    const Rect button = ScreenRectOf("Burst Button");
    const Color orange{0.93f, 0.45f, 0.18f, 1};
    // Inside its rect near the corners (the label sits in the middle), and not just outside it.
    EXPECT_TRUE(
        Near(picture.At(static_cast<int>(button.XMin()) + 6, static_cast<int>(button.YMin()) + 6), orange));
    EXPECT_TRUE(
        Near(picture.At(static_cast<int>(button.XMax()) - 6, static_cast<int>(button.YMax()) - 6), orange));
    EXPECT_FALSE(
        Near(picture.At(static_cast<int>(button.XMax()) + 6, static_cast<int>(button.YMax()) + 6), orange));

    const Rect title = ScreenRectOf("Title");
    int inked = 0;
    for (int y = static_cast<int>(title.YMin()); y < static_cast<int>(title.YMax()); ++y)
        for (int x = static_cast<int>(title.XMin()); x < static_cast<int>(title.XMax()); ++x)
            inked += Near(picture.At(x, y), {1, 0.95f, 0.85f, 1}, 0.1f) ? 1 : 0;
    EXPECT_GT(inked, 200) << "the title's glyphs drew pixels";
    EXPECT_GT(renderer->Stats().meshes + renderer->Stats().meshesCopied, 3); // drawn, or still and copied in
    EXPECT_GT(renderer->Stats().canvasQuads, 10);
}

TEST_F(DemoPicture, AFingerOnTheScreenMovesTheMarkerThere) {
    const Vec2 finger{90, 300};
    TouchDown(finger);
    RunFrames(2);
    TouchMove({100, 310});
    RunFrames(2);
    const Color marker = Picture().At(100, 310);
    EXPECT_GT(marker.b, 0.8f) << marker.ToString();
    EXPECT_GT(marker.g, 0.75f) << marker.ToString();
    TouchUp({100, 310});
    RunFrames(2);
    EXPECT_LT(Picture().At(100, 310).g, 0.75f) << "lifted: the marker hides";
}

} // namespace
