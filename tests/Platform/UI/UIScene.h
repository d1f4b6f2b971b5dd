#pragma once
// A headless world with a canvas that takes pointers and an event system, and helpers that add elements in
// canvas units. Touch helpers run the frame the input lands in.
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasRaycaster.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Support/HeadlessWorld.h"

namespace Engine::Testing {

class UIScene : public HeadlessWorld {
protected:
    UIScene() {
        world->GetInput().screenSize = {1080, 1920};
        events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = AddCanvas("Canvas");
    }

    Ref<Canvas> AddCanvas(const std::string& name, int sortOrder = 0) {
        Ref<SceneObject> root = SceneObject::Create(name);
        root->AddComponent<RectTransform>();
        Ref<Canvas> added = root->AddComponent<Canvas>();
        added->sortOrder = sortOrder;
        root->AddComponent<CanvasRaycaster>();
        return added;
    }

    // A fixed-size element with its bottom-left corner at `rect`'s position in its parent (canvas units).
    Ref<SceneObject> Element(const std::string& name, Rect rect, Transform* parent = nullptr) {
        Ref<SceneObject> element = SceneObject::Create(name, parent ? parent : &canvas->transform());
        Ref<RectTransform> layout = element->AddComponent<RectTransform>();
        layout->anchorMin = layout->anchorMax = {0, 0};
        layout->pivot = {0, 0};
        layout->anchoredPosition = {rect.x, rect.y};
        layout->sizeDelta = {rect.width, rect.height};
        return element;
    }

    Ref<Image> ImageAt(const std::string& name, Rect rect, Transform* parent = nullptr) {
        return Element(name, rect, parent)->AddComponent<Image>();
    }

    // An image with a button that counts its clicks in `clicks`.
    Ref<Button> ButtonAt(const std::string& name, Rect rect, Transform* parent = nullptr) {
        Ref<SceneObject> element = Element(name, rect, parent);
        element->AddComponent<Image>();
        return element->AddComponent<Button>();
    }

    void Tap(Vec2 position, int finger = 0) {
        TouchDown(position, finger);
        RunFrames(1);
        TouchUp(position, finger);
        RunFrames(1);
    }
    void Press(Vec2 position, int finger = 0) {
        TouchDown(position, finger);
        RunFrames(1);
    }
    void Drag(Vec2 position, int finger = 0) {
        TouchMove(position, finger);
        RunFrames(1);
    }
    void Release(Vec2 position, int finger = 0) {
        TouchUp(position, finger);
        RunFrames(1);
    }

    Ref<EventSystem> events;
    Ref<Canvas> canvas;
};

// Counts calls wired from response lists.
class ClickCounter : public ScriptComponent {
public:
    int clicks = 0;
    float lastFloat = 0;
    int lastInt = -1;
    int floatCalls = 0;
    void Count() { ++clicks; }
    void TakeFloat(float value) { lastFloat = value, ++floatCalls; }
    void TakeInt(int value) { lastInt = value; }
    void Throw() { throw std::runtime_error("response failed"); }
};

} // namespace Engine::Testing
