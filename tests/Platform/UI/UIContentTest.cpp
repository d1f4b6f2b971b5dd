// A UI authored as content: every toolkit type reads from JSON, response lists reach their targets, and a
// copy of the tree works on its own.
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Joystick.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "UIScene.h"

using namespace Engine;
using Engine::Testing::ClickCounter;

namespace {

// Builds a whole menu from JSON text and drives it with taps, to check that authored fields and
// responses work together. The ids tie it up: the ClickCounter on the root has id 2, and the
// button, slider and dropdown name that id as the target of their responses. The counter's fields
// then show which method was called and with what value. The elements tapped are anchored to the
// lower-left corner, so their rectangles can be read straight from anchoredPosition and sizeDelta.
const char* const menu = R"({"template": {"name": "Menu", "id": 1, "components": [
    {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortOrder": 2, "matchWidthOrHeight": 0}},
    {"type": "CanvasRaycaster"}, {"type": "ClickCounter", "id": 2}],
  "children": [
    {"name": "Play", "id": 10, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "sizeDelta": [300, 100]}},
      {"type": "Image", "fields": {"color": [1, 0.5, 0], "type": "Filled", "fillMethod": "Radial360",
                                   "fillAmount": 0.5}},
      {"type": "Button", "fields": {"onClick": [{"target": {"ref": 2}, "method": "Count"}],
                                    "pressedColor": [0.5, 0.5, 0.5, 1]}}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "PLAY", "fontSize": 48, "alignment": "MiddleCenter"}}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [0, 400], "sizeDelta": [1000, 50]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"maxValue": 10, "wholeNumbers": true, "direction": "LeftToRight",
                                    "onValueChanged": [{"target": {"ref": 2}, "method": "TakeFloat"}]}}]},
    {"name": "Choice", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [0, 1200], "sizeDelta": [400, 80]}},
      {"type": "Image"},
      {"type": "Dropdown", "fields": {"options": ["Easy", "Hard"], "itemHeight": 60,
                                      "onValueChanged": [{"target": {"ref": 2}, "method": "TakeInt"}]}}]},
    {"name": "Stick", "components": [
      {"type": "RectTransform"}, {"type": "Image"}, {"type": "Joystick", "fields": {"joystickName": "Aim"}}]}]}})";

class UIContentTest : public Testing::UIScene {};

TEST_F(UIContentTest, AnAuthoredMenuTakesTapsDragsAndChoices) {
    Ref<SceneObject> root = LoadText(menu);
    ASSERT_TRUE(root);
    Ref<ClickCounter> counter = root->GetComponent<ClickCounter>();

    Tap({150, 50});
    EXPECT_EQ(counter->clicks, 1);
    // The slider spans x 0 to 1000 and y 400 to 450, so x = 700 is 0.7 of the way to a maxValue of
    // 10.
    Tap({700, 425});
    EXPECT_EQ(counter->lastFloat, 7);
    Tap({200, 1240});
    // The tap before this opens the list, which hangs below the box from y = 1200 in rows of 60.
    // The second row runs from 1080 to 1140 with its middle at 1110, and its index is 1.
    Tap({200, 1200 - 60 - 30});
    EXPECT_EQ(counter->lastInt, 1);
    EXPECT_TRUE(Joystick::Find("Aim"));
    EXPECT_EQ(root->transform().Find("Play/Label")->GetComponent<Text>()->text, "PLAY");
}

TEST_F(UIContentTest, ACopyOfTheMenuWiresItsButtonsToItsOwnTargets) {
    Ref<SceneObject> root = LoadText(menu);
    ASSERT_TRUE(root);
    // Both menus cover the same places, so the original is switched off to leave the taps to the
    // copy.
    root->SetActive(false);
    Ref<SceneObject> copy = Instantiate(*root);
    copy->SetActive(true);
    Ref<ClickCounter> original = root->GetComponent<ClickCounter>();
    Ref<ClickCounter> copied = copy->GetComponent<ClickCounter>();
    Tap({150, 50});
    EXPECT_EQ(copied->clicks, 1);
    EXPECT_EQ(original->clicks, 0);
    Ref<Button> button = copy->transform().Find("Play")->GetComponent<Button>();
    // The menu text names no targetGraphic, so the button's must be the Image beside it in the
    // copy and not the original's.
    EXPECT_EQ(button->targetGraphic, copy->transform().Find("Play")->GetComponent<Image>());
}

} // namespace
