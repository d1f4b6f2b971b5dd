// Pointer routing: front-most hits, presses and clicks, the selected object, the canvas raycaster switch.
#include <stdexcept>

#include "Platform/Input/Input.h"
#include "UIScene.h"

using namespace Engine;
using Engine::Testing::ClickCounter;

namespace {

// The counter lives on an object of its own, outside any canvas, so hiding or disabling UI
// elements in a test leaves the receiver of the calls alone.
class EventSystemTest : public Testing::UIScene {
protected:
    EventSystemTest() { counter = SceneObject::Create("Counter")->AddComponent<ClickCounter>(); }

    // Buttons made here share one counter, so a test tells them apart by when the count changes.
    // The button is returned so that a test can rewire it.
    Ref<Button> CountingButton(const std::string& name, Rect rect, Transform* parent = nullptr) {
        Ref<Button> button = ButtonAt(name, rect, parent);
        button->onClick.AddTarget(*counter, "Count");
        return button;
    }

    Ref<ClickCounter> counter;
};

TEST_F(EventSystemTest, TheFrontMostTargetIsTheLastInPreOrderOnTheHighestCanvas) {
    Ref<Image> back = ImageAt("Back", {0, 0, 500, 500});
    Ref<Image> child = ImageAt("Child", {0, 0, 100, 100}, &back->transform());
    Ref<Image> sibling = ImageAt("Sibling", {50, 50, 100, 100});
    Ref<Image> hidden = ImageAt("Hidden", {0, 0, 500, 500});
    hidden->sceneObject().SetActive(false);
    // Pre-order on the main canvas is Back, Child, Sibling, Hidden, PassThrough. The last two
    // would win everywhere inside 0 to 500 if an inactive object or a cleared raycastTarget were
    // not skipped.
    Ref<Image> passThrough = ImageAt("PassThrough", {0, 0, 500, 500});
    passThrough->raycastTarget = false;

    // The point (60, 60) lies in Back, in Child (0 to 100) and in Sibling (50 to 150), so
    // pre-order alone decides. At (20, 20) Sibling drops out, and at (300, 300) Child does too.
    EXPECT_EQ(EventSystem::RaycastAt({60, 60}), &sibling->sceneObject())
        << "a later sibling covers the child";
    EXPECT_EQ(EventSystem::RaycastAt({20, 20}), &child->sceneObject()) << "a child covers its parent";
    EXPECT_EQ(EventSystem::RaycastAt({300, 300}), &back->sceneObject());
    EXPECT_FALSE(EventSystem::RaycastAt({700, 700}));

    // A canvas of a higher order wins even though it comes first in the hierarchy.
    Ref<Canvas> overlay = AddCanvas("Overlay", 5);
    Ref<SceneObject> popup = Element("Popup", {0, 0, 200, 200}, &overlay->transform());
    popup->AddComponent<Image>();
    // This canvas fills the whole reference area at order -1, so it answers just where the
    // canvases above have no target, as at (700, 700).
    Ref<Canvas> under = AddCanvas("Under", -1);
    Element("Low", {0, 0, 1080, 1920}, &under->transform())->AddComponent<Image>();
    EXPECT_EQ(EventSystem::RaycastAt({60, 60}), popup);
    EXPECT_EQ(EventSystem::RaycastAt({700, 700})->Name(), "Low");
}

TEST_F(EventSystemTest, HitTestingFollowsTheScreenScale) {
    // Half the reference width gives a scale of 540 / 1080 = 0.5, so the image at 100 to 200 units
    // covers pixels 50 to 100. Pixel 75 hits; pixel 150 would hit only if pixels were taken for
    // canvas units.
    world->GetInput().screenSize = {540, 960};
    Ref<Image> image = ImageAt("Image", {100, 100, 100, 100});
    EXPECT_EQ(EventSystem::RaycastAt({75, 75}), &image->sceneObject());
    EXPECT_FALSE(EventSystem::RaycastAt({150, 150}));
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    CountingButton("A", {0, 0, 200, 200});
    CountingButton("B", {400, 0, 200, 200});

    Tap({100, 100});
    EXPECT_EQ(counter->clicks, 1);

    Press({100, 100});
    EXPECT_EQ(counter->clicks, 1) << "nothing on the press itself";
    Release({500, 100});
    EXPECT_EQ(counter->clicks, 1) << "released over another button";

    Press({500, 100});
    // The pointer leaves B for an empty spot and returns to B (400 to 600 wide) before the
    // release. The press has to stay bound to B meanwhile, which brings the count from 1 to 2.
    Drag({900, 900});
    Drag({520, 120});
    Release({520, 120});
    EXPECT_EQ(counter->clicks, 2) << "dragged away and back";
}

TEST_F(EventSystemTest, ATapWithinOneFrameAndAMouseClickBothClick) {
    CountingButton("A", {0, 0, 200, 200});
    // Both events are queued before a frame runs, so the press and the release are handled in the
    // same frame and must still make a click.
    TouchDown({50, 50});
    TouchUp({50, 50});
    RunFrames(1);
    EXPECT_EQ(counter->clicks, 1);
    // This frame keeps the finished touch apart from the mouse press that follows.
    RunFrames(1);

    backend.MouseMove({100, 100});
    backend.MouseDown(0);
    RunFrames(1);
    backend.MouseUp(0);
    RunFrames(1);
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(EventSystemTest, APressSelectsTheControlAndTheSelectionOutlivesTheRelease) {
    Ref<Button> button = CountingButton("A", {0, 0, 200, 200});
    ImageAt("Plain", {400, 400, 200, 200});

    Tap({100, 100});
    // Frames without any pointer show that the selection does not fade once the touch is gone.
    RunFrames(3);
    EXPECT_EQ(events->CurrentSelectedObject(), &button->sceneObject());

    Press({500, 500});
    EXPECT_FALSE(events->CurrentSelectedObject()) << "a press on a plain image selects nothing";
    Release({500, 500});

    // Selects the button again, so that the next press has something to clear.
    Tap({100, 100});
    Press({900, 1500});
    EXPECT_FALSE(events->CurrentSelectedObject()) << "a press on nothing clears the selection";
    Release({900, 1500});

    Tap({100, 100});
    // The selection can also be cleared from code, with no press and no frame in between.
    events->SetSelectedObject(nullptr);
    EXPECT_FALSE(events->CurrentSelectedObject());
}

TEST_F(EventSystemTest, ADisabledRaycasterLetsPointersThroughItsCanvas) {
    CountingButton("A", {0, 0, 200, 200});
    Ref<Canvas> below = AddCanvas("Below", -1);
    Ref<Button> underneath = CountingButton("Underneath", {0, 0, 1080, 1920}, &below->transform());
    // Drops the Count call wired by the helper. After the tap, clicks still at 0 shows that A got
    // nothing, and lastInt going from -1 to 7 shows that this button did.
    underneath->onClick.Clear();
    underneath->onClick.AddTarget(*counter, "TakeInt", Argument::Of(7));

    canvas->GetComponent<CanvasRaycaster>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::RaycastAt({100, 100}), &underneath->sceneObject());
    Tap({100, 100});
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_EQ(counter->lastInt, 7);

    // With both raycasters off no canvas offers targets, although the buttons themselves are still
    // active.
    below->GetComponent<CanvasRaycaster>()->SetEnabled(false);
    EXPECT_FALSE(EventSystem::RaycastAt({100, 100}));
}

TEST_F(EventSystemTest, ANonInteractableButtonTakesThePressButNeitherClicksNorStaysSelected) {
    Ref<Button> button = CountingButton("A", {0, 0, 200, 200});
    // This tap proves the wiring works and leaves the button selected, so the checks below show a
    // change and not a button that never worked.
    Tap({100, 100});
    ASSERT_EQ(counter->clicks, 1);

    button->SetInteractable(false);
    // No frame runs between the switch and this check, so the tint has to change at once.
    EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->disabledColor);
    Tap({100, 100});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(events->CurrentSelectedObject());
}

TEST_F(EventSystemTest, APressedButtonIsTintedUntilReleased) {
    Ref<Button> button = CountingButton("A", {0, 0, 200, 200});
    Press({100, 100});
    // The exact colour is expected after the single frame that Press runs, so a gradual fade
    // between tints would fail here.
    EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->pressedColor);
    Release({100, 100});
    EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->normalColor);
}

TEST_F(EventSystemTest, TouchesOnTheUIStayInTheTouchList) {
    CountingButton("A", {0, 0, 200, 200});
    Press({100, 100});
    ASSERT_EQ(Input::TouchCount(), 1);
    // Press has already run its frame, and the touch can still be read as Began: the UI does not
    // use it up.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(events->IsPointerOverObject(0));
    Release({100, 100});
    // A second finger id on an empty spot shows that the answer is kept for each pointer.
    Press({900, 1500}, 1);
    EXPECT_FALSE(events->IsPointerOverObject(1));
}

TEST_F(EventSystemTest, AThrowingResponseIsReportedAndLaterClicksStillArrive) {
    Ref<Button> button = ButtonAt("A", {0, 0, 200, 200});
    // This button is wired to Throw alone, so it adds nothing to clicks. The exception must be
    // caught and logged inside the frame, or it would leave RunFrames and end the test.
    button->onClick.AddTarget(*counter, "Throw");
    CountingButton("B", {400, 0, 200, 200});
    Tap({100, 100});
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "response failed"));
    Tap({500, 100});
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsIndependently) {
    CountingButton("A", {0, 0, 200, 200});
    CountingButton("B", {400, 0, 200, 200});
    TouchDown({100, 100}, 0);
    TouchDown({500, 100}, 1);
    RunFrames(1);
    // The finger that came second lifts first. A's press must survive that, which one pressed
    // state shared by both fingers would not allow.
    TouchUp({500, 100}, 1);
    RunFrames(1);
    EXPECT_EQ(counter->clicks, 1);
    TouchUp({100, 100}, 0);
    RunFrames(1);
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(EventSystemTest, OnlyOneEventSystemRoutesPointersAndAStandByTakesOver) {
    // Added after the scene's own event system, which therefore keeps the routing until it is
    // disabled.
    Ref<EventSystem> second = SceneObject::Create("Second")->AddComponent<EventSystem>();
    CountingButton("A", {0, 0, 200, 200});
    Tap({100, 100});
    EXPECT_EQ(counter->clicks, 1) << "one click, not one per event system";
    EXPECT_EQ(EventSystem::Routing(), events);
    events->SetEnabled(false);
    EXPECT_FALSE(EventSystem::Routing());
    // The hand-over needs a frame: right after the disable nobody routes, and the stand-by steps
    // in when it next runs.
    RunFrames(1);
    EXPECT_EQ(EventSystem::Routing(), second) << "the stand-by takes over";
    Tap({100, 100});
    EXPECT_EQ(counter->clicks, 2);
}

} // namespace
