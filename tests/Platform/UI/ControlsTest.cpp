// Sliders, drop-downs and joysticks driven by scripted touches.
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Joystick.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "UIScene.h"

using namespace Engine;
using Engine::Testing::ClickCounter;

namespace {

// Puts a ClickCounter into the scene as the target of the controls' events, so tests can check
// both the control's value and what its listeners were told.
class ControlsTest : public Testing::UIScene {
protected:
    ControlsTest() { counter = SceneObject::Create("Counter")->AddComponent<ClickCounter>(); }

    // A 1000-unit-wide track from x = 40 to 1040 with a fill and a handle inside it.
    Ref<Slider> MakeSlider() {
        Ref<SceneObject> root = Element("Slider", {40, 900, 1000, 60});
        root->AddComponent<Image>();
        Ref<Slider> slider = root->AddComponent<Slider>();
        Ref<SceneObject> area = Element("Fill Area", {0, 0, 1000, 60}, &root->transform());
        // Stretched over the root, the area is the 1000 units wide track that the fill and handle
        // anchors refer to.
        area->GetComponent<RectTransform>()->Stretch();
        Ref<SceneObject> fill = Element("Fill", {0, 0, 0, 0}, &area->transform());
        fill->AddComponent<Image>();
        Ref<SceneObject> handle = Element("Handle", {0, 0, 40, 60}, &area->transform());
        handle->AddComponent<Image>();
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->handleRect = handle->GetComponent<RectTransform>();
        // With no size of its own, the fill gets its width from its anchors alone, which is how
        // the slider shows its value.
        slider->fillRect->sizeDelta = {0, 0};
        // The target method is found by its registered name, so the string has to match the
        // registration.
        slider->onValueChanged.AddTarget(*counter, "TakeFloat");
        return slider;
    }

    Ref<ClickCounter> counter;
};

TEST_F(ControlsTest, DraggingASliderSetsItsValueFromThePointerClampedToTheEnds) {
    Ref<Slider> slider = MakeSlider();
    slider->minValue = 0;
    slider->maxValue = 10;

    // (290 - 40) / 1000 = 0.25 of the track, and a range of 0 to 10 makes that 2.5.
    Press({290, 930}); // a quarter along the track
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    EXPECT_FLOAT_EQ(counter->lastFloat, 2.5f);
    Drag({790, 10}); // three quarters; leaving the slider vertically does not matter
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    // x = 2000 would be 1.96 along the track and x = -50 lies before its start, so the values stop
    // at 10 and 0.
    Drag({2000, 930});
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    Drag({-50, 930});
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    Release({-50, 930});
    // The press and the three drags each changed the value; the release happens where the last
    // drag ended and adds no call.
    EXPECT_EQ(counter->floatCalls, 4);

    // The fill ends, and the handle sits, at the value.
    slider->SetValue(4);
    // 4 out of 10 is 0.4 of the track, written to the right anchor of the fill and to the anchor
    // of the handle.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.4f);
}

TEST_F(ControlsTest, WholeNumberSlidersRoundAndSetValueClampsAndNotifiesOnlyOnChange) {
    Ref<Slider> slider = MakeSlider();
    // The range starts at 1, so a fraction is scaled by 4 and then shifted: 1 + 0.4 * 4 = 2.6,
    // which rounds to 3.
    slider->minValue = 1;
    slider->maxValue = 5;
    slider->wholeNumbers = true;

    Press({440, 930}); // 0.4 along: 2.6
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    Release({440, 930});

    // Taken after the press, so the later checks count just the calls made by SetValue.
    const int calls = counter->floatCalls;
    slider->SetValue(3.2f);
    EXPECT_EQ(counter->floatCalls, calls) << "3.2 rounds to the value it already has";
    // 99 is clamped to 5 and notifies once. The -4 below is clamped to 1 as well but stays silent,
    // hence calls + 1 at the end.
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    slider->SetValueWithoutNotify(-4);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_EQ(counter->floatCalls, calls + 1);
}

TEST_F(ControlsTest, ANonInteractableSliderIgnoresDrags) {
    Ref<Slider> slider = MakeSlider();
    slider->interactable = false;
    // Presses halfway along the track, because at its left end a value of 0 would prove nothing.
    Press({540, 930});
    EXPECT_FLOAT_EQ(slider->Value(), 0);
}

// Places a drop-down at x 100 to 700 and y 1000 to 1080, so that a tap at (400, 1040) hits its
// centre. It has three options and reports to TakeInt.
class DropdownTest : public ControlsTest {
protected:
    DropdownTest() {
        Ref<SceneObject> root = Element("Levels", {100, 1000, 600, 80});
        root->AddComponent<Image>();
        dropdown = root->AddComponent<Dropdown>();
        Ref<SceneObject> caption = Element("Caption", {0, 0, 600, 80}, &root->transform());
        dropdown->captionText = caption->AddComponent<Text>();
        dropdown->AddOptions({"Level #1", "Level #2", "Level #3"});
        dropdown->onValueChanged.AddTarget(*counter, "TakeInt");
    }
    Ref<Dropdown> dropdown;
};

TEST_F(DropdownTest, ATapOpensTheListAndChoosingAnOptionSetsTheValueAndCloses) {
    EXPECT_EQ(dropdown->captionText->text, "Level #1");
    Tap({400, 1040});
    ASSERT_TRUE(dropdown->IsExpanded());
    Ref<SceneObject> list = dropdown->List();
    ASSERT_EQ(list->Children().size(), 3u);
    EXPECT_EQ(list->Children()[1]->GetComponentInChildren<Text>()->text, "Level #2");

    // The list opens below the control, one 80-unit row per option.
    Tap({400, 1000 - 80 - 40}); // the middle of the second row
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 1);
    EXPECT_EQ(counter->lastInt, 1);
    EXPECT_EQ(dropdown->captionText->text, "Level #2");
    // Closing takes effect at once, but the list object lives until the frame ends; after that the
    // reference tests as false.
    RunFrames(1);
    EXPECT_FALSE(list) << "the closed list is destroyed at the end of the frame";
}

TEST_F(DropdownTest, ATapBesideTheOpenListClosesItWithoutAChange) {
    Tap({400, 1040});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Lies right of and above the control, and so outside the list that hangs below it.
    Tap({1000, 1800});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 0);
    // The counter still holds -1, so no listener was called, not even with the unchanged value 0.
    EXPECT_EQ(counter->lastInt, -1);
}

TEST_F(DropdownTest, ClearingTheOptionsEmptiesTheListAndResetsTheValue) {
    // Moves away from 0 first, otherwise the reset could not be seen.
    dropdown->SetValue(2);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value, 0);
    EXPECT_EQ(dropdown->captionText->text, "");
    // With no options there is no valid index to clamp to, so the value stays 0.
    dropdown->SetValue(5);
    EXPECT_EQ(dropdown->value, 0);
    // The control still opens without options; its list is then just empty.
    Tap({400, 1040});
    EXPECT_TRUE(dropdown->List()->Children().empty());
}

TEST_F(DropdownTest, AListTooLongForTheScreenOpensInColumnsThatStayOnIt) {
    dropdown->ClearOptions();
    std::vector<std::string> many;
    // 40 rows of 80 units need 3200 units, while the control starts at y = 1000, so one column
    // below it cannot hold them.
    for (int i = 1; i <= 40; ++i)
        many.push_back("Level #" + std::to_string(i));
    dropdown->AddOptions(many);
    Tap({400, 1040});
    ASSERT_TRUE(dropdown->IsExpanded());
    const Rect screen = canvas->CanvasRect();
    const auto& items = dropdown->List()->Children();
    ASSERT_EQ(items.size(), 40u);
    for (const auto& item : items) {
        const Rect rect = item->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_TRUE(rect.XMin() >= screen.XMin() && rect.YMin() >= screen.YMin() && rect.XMax() <= screen.XMax() &&
                    rect.YMax() <= screen.YMax())
            << item->Name() << " leaves the screen";
        // The rows keep their full height, so the list fits by adding columns and not by squeezing
        // the rows.
        EXPECT_FLOAT_EQ(rect.height, dropdown->itemHeight);
    }
    // Down the first column, then on to the next: the last option is in the last column.
    EXPECT_GT(items[39]->GetComponent<RectTransform>()->CanvasRect().x, items[0]->GetComponent<RectTransform>()->CanvasRect().x);
    // Touches arrive in screen coordinates, so the tap uses ScreenRect, while the layout checks
    // above compare canvas coordinates.
    Tap(items[39]->GetComponent<RectTransform>()->ScreenRect().Center());
    EXPECT_EQ(dropdown->value, 39);
}

class JoystickTest : public ControlsTest {
protected:
    JoystickTest() {
        // A 200-unit stick centred at (300, 300).
        Ref<SceneObject> root = Element("Movement", {200, 200, 200, 200});
        root->AddComponent<Image>();
        Ref<SceneObject> handle = Element("Handle", {0, 0, 80, 80}, &root->transform());
        Ref<RectTransform> handleLayout = handle->GetComponent<RectTransform>();
        // Anchors and pivot in the middle make an anchoredPosition of zero mean a centred handle,
        // so its position can be compared directly with the direction.
        handleLayout->anchorMin = handleLayout->anchorMax = handleLayout->pivot = {0.5f, 0.5f};
        handleLayout->anchoredPosition = {};
        handle->AddComponent<Image>();
        stick = root->AddComponent<Joystick>();
        stick->handle = handleLayout;
    }
    Ref<Joystick> stick;
};

TEST_F(JoystickTest, AxesFollowTheFingerWithinTheUnitCircleAndRecentreOnRelease) {
    Press({300, 300});
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    // 50 units right of the centre, out of a radius of 100, gives 0.5.
    Drag({350, 300});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    // 200 units below the centre would be -2; the length is limited to 1, which leaves -1.
    Drag({300, 100}); // beyond the edge
    EXPECT_FLOAT_EQ(stick->Vertical(), -1);
    // The offset (300, 300) is shortened along its own direction, so both axes become the square
    // root of 0.5, about 0.707, and not 1 each.
    Drag({600, 600}); // far out on the diagonal
    EXPECT_NEAR(stick->Direction().Length(), 1, 1e-5f);
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-5f);
    // The handle follows the limited direction times the radius of 100, so it stops at the rim
    // even when the finger goes further.
    EXPECT_TRUE(Vec2::Approximately(stick->handle->anchoredPosition, stick->Direction() * 100, 1e-3f));

    Release({600, 600});
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(stick->handle->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(JoystickTest, TheStickIsFoundByNameAndAnotherFingerCannotSteerIt) {
    // The fixture sets no joystickName, and the stick is found by the name of its scene object.
    EXPECT_EQ(Joystick::Find("Movement"), stick);
    EXPECT_FALSE(Joystick::Find("Aim"));
    stick->joystickName = "Aim";
    EXPECT_EQ(Joystick::Find("Aim"), stick);
    // An inactive stick must not be found, although its name still matches.
    stick->sceneObject().SetActive(false);
    EXPECT_FALSE(Joystick::Find("Aim"));
    stick->sceneObject().SetActive(true);

    // The first finger claims the stick at (0.5, 0). Had the second taken over, Horizontal would
    // be 0, and its drag to y = 200 would make Vertical -1.
    Press({350, 300}, 0);
    Press({300, 350}, 1); // a second finger on the same stick
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    Drag({300, 200}, 1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    Release({300, 200}, 1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f) << "the other finger's release leaves the stick alone";
}

} // namespace
