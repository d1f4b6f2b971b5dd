// Menus that move: a held button gives a little and springs back, a panel grows in when shown, and a won level
// throws confetti that is the same every time.
#include "Framework/UIElements/ConfettiBurst.h"
#include "Framework/UIElements/PopIn.h"
#include "Framework/UIElements/PressScale.h"
#include "Platform/Runtime/Time.h"
#include "Platform/UI/UIDrawList.h"
#include "Platform/UI/UIScene.h"

using namespace Engine;
using Velmora::UIElements::ConfettiBurst;
using Velmora::UIElements::PopIn;
using Velmora::UIElements::PressScale;

namespace {

class UIMotionTest : public Testing::UIScene {
protected:
    static float ScaleOf(const SceneObject& object) { return object.GetComponent<RectTransform>()->scale; }
};

TEST_F(UIMotionTest, AHeldButtonShrinksThenSpringsBackPastItsSizeAndSettles) {
    Ref<Button> button = ButtonAt("Next", {100, 100, 200, 100});
    Ref<PressScale> press = button->sceneObject().AddComponent<PressScale>();
    // The point is the middle of the button's rectangle: 100 + 200 / 2 across and 100 + 100 / 2
    // down.
    Press({200, 150});
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(button->sceneObject()), press->pressedScale);
    Release({200, 150});
    float largest = 0;
    // The overshoot lasts only a few frames, so the peak is recorded frame by frame. The final
    // scale alone could not tell a spring from a plain return to 1.
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        largest = std::max(largest, ScaleOf(button->sceneObject()));
    }
    EXPECT_GT(largest, 1.0f) << "the release overshoots";
    EXPECT_FLOAT_EQ(ScaleOf(button->sceneObject()), 1.0f);
}

TEST_F(UIMotionTest, TheButtonAnimatesWhileTheGameIsPausedAndComesBackWholeWhenHidden) {
    Ref<Button> button = ButtonAt("Close", {100, 100, 200, 100});
    button->sceneObject().AddComponent<PressScale>();
    // With the time scale at 0, scaled frame time is zero as well, so the press can only move if
    // it is animated by unscaled time.
    Time::SetTimeScale(0);
    Press({200, 150});
    RunSeconds(0.2f);
    EXPECT_LT(ScaleOf(button->sceneObject()), 1.0f) << "menus over a paused game still answer";
    // The button is hidden while still held, with no release and no further frame. The scale must
    // therefore be reset in the deactivation itself, or the button would come back shrunken.
    button->sceneObject().SetActive(false);
    EXPECT_FLOAT_EQ(ScaleOf(button->sceneObject()), 1.0f);
    Time::SetTimeScale(1);
}

TEST_F(UIMotionTest, APanelGrowsInEachTimeItIsShownAfterItsDelay) {
    Ref<SceneObject> panel = Element("Banner", {0, 0, 400, 200});
    Ref<PopIn> pop = panel->AddComponent<PopIn>();
    // The delay is set after AddComponent, so the panel is hidden and shown again to start a run
    // that uses it.
    pop->delaySeconds = 0.5f;
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(ScaleOf(*panel), 0.0f) << "hidden while it waits";
    // At 0.4 s the 0.5 s delay is still running. The next 0.2 s reach 0.6 s, about 0.1 s into the
    // growth, and one more second is enough for it to settle at exactly 1.
    RunSeconds(0.4f);
    EXPECT_EQ(ScaleOf(*panel), 0.0f);
    RunSeconds(0.2f);
    EXPECT_GT(ScaleOf(*panel), 0.0f);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(ScaleOf(*panel), 1.0f);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(ScaleOf(*panel), 0.0f) << "shown again, it pops in again";
}

TEST_F(UIMotionTest, ConfettiFliesTheSamePathsEveryTimeAndIsGoneAtTheEnd) {
    Ref<SceneObject> holder = Element("Confetti", {0, 0, 1080, 1920});
    Ref<ConfettiBurst> confetti = holder->AddComponent<ConfettiBurst>();
    UIDrawList list;
    RunSeconds(0.5f);
    list.Build(*canvas);
    // Each strip is drawn as one quad, so the size of the list equals the number of strips in
    // flight.
    ASSERT_EQ(list.Size(), static_cast<size_t>(confetti->count));
    // This must be a copy, because the same list is built again below for the second burst.
    const std::vector<UIQuad> first = list.Quads();
    holder->SetActive(false);
    // Showing the object again restarts the burst. Both snapshots are taken 0.5 s after a start,
    // so exact equality of the corners holds only if the strips' random choices repeat.
    holder->SetActive(true);
    RunSeconds(0.5f);
    list.Build(*canvas);
    ASSERT_EQ(list.Size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(list.Quads()[i].corners, first[i].corners) << "strip " << i;
    // The second burst is already 0.5 s old, so waiting its full length goes past the end.
    RunSeconds(confetti->seconds);
    list.Build(*canvas);
    EXPECT_EQ(list.Size(), 0u);
}

} // namespace
