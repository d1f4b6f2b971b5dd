/*
 * Keeps a clamped option index and builds the open list from scratch as plain UI objects on each
 * opening. Show asks ShapeList for a rectangle and row count, then creates the blocker, the list
 * and one button per option under the canvas; those buttons call back into Hide and ChooseOption
 * by registered name. ChooseOption closes the list and goes through SetValue, which clamps,
 * refreshes the caption and notifies on a change. The _list reference doubles as the open flag.
 */
#include "Platform/UI/Dropdown.h"

#include <algorithm>

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"

namespace Engine {
namespace {

Ref<SceneObject> CreateElement(std::string name, SceneObject& parent) {
    Ref<SceneObject> element = SceneObject::Create(std::move(name), &parent.transform());
    element->AddComponent<RectTransform>();
    return element;
}

} // namespace

int Dropdown::Clamped(int index) const {
    return options.empty() ? 0 : Scalar::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& added) {
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamped(index);
    RefreshShownValue();
}

// Compares after clamping: with three options and value 2, SetValue(9) ends at 2 again and calls
// nobody.
void Dropdown::SetValue(int index) {
    const int previous = value;
    SetValueWithoutNotify(index);
    if (value != previous) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
    // The public value field can be out of range, so the index is clamped again for reading; value
    // itself stays as it was.
    if (Text* caption = captionText.TryGet())
        caption->text = options.empty() ? std::string() : options[static_cast<size_t>(Clamped(value))];
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The open list hangs under the canvas, not under this element, so it would stay on screen if
    // it were not closed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

// Below the control when the list fits there, else above it when it fits there, else on the roomier side in as
// many columns as it takes; columns narrow and the list moves sideways so that it stays on the screen.
Dropdown::ListShape Dropdown::ShapeList(const Rect& shown, const Rect& screen) const {
    // An empty list counts as one row, because the clamp of the row count below needs an upper
    // bound of at least 1.
    const size_t count = std::max<size_t>(options.size(), 1);
    const float row = std::max(itemHeight, 1.0f);
    const float spaceBelow = shown.YMin() - screen.YMin(), spaceAbove = screen.YMax() - shown.YMax();
    const float whole = row * static_cast<float>(count);
    const bool below = spaceBelow >= whole || (spaceAbove < whole && spaceBelow >= spaceAbove);
    const float space = below ? spaceBelow : spaceAbove;
    ListShape shape;
    // Ten options of height 80 need 800; with 300 free below and 500 above, the list opens above
    // with 500 / 80 = 6 rows and (10 + 5) / 6 = 2 columns. At least one row is kept even when no
    // whole row fits.
    shape.rows = std::clamp<size_t>(static_cast<size_t>(space / row), 1, count);
    const size_t columns = (count + shape.rows - 1) / shape.rows;
    shape.columnWidth = std::min(shown.width, screen.width / static_cast<float>(columns));
    const Vec2 size{shape.columnWidth * static_cast<float>(columns), row * static_cast<float>(shape.rows)};
    const float x = std::clamp(shown.XMin(), screen.XMin(), screen.XMax() - size.x);
    shape.rect = {x, below ? shown.YMin() - size.y : shown.YMax(), size.x, size.y};
    return shape;
}

// The list goes last under the canvas so that it draws over, and takes pointers before, everything else on
// it.
void Dropdown::Show() {
    // Opening twice would overwrite _list and _blocker and leave the first pair on the canvas with
    // nothing to close it.
    if (IsExpanded() || !IsActiveAndEnabled()) return;
    Ref<RectTransform> layout = GetComponent<RectTransform>();
    Canvas* canvas = layout ? layout->RootCanvas() : nullptr;
    if (!canvas) {
        Log::Error("Dropdown: {} is not on a canvas; its list cannot open", Describe());
        return;
    }
    SceneObject& root = canvas->sceneObject();
    const Rect shown = layout->CanvasRect();
    const ListShape shape = ShapeList(shown, canvas->CanvasRect());

    // Created before the list, so the list is the later sibling and takes pointers ahead of the
    // blocker.
    _blocker = CreateElement("Blocker", root);
    _blocker->GetComponent<RectTransform>()->Stretch();
    // A clear image can still catch taps, since the raycast tests the raycastTarget flag and not
    // the colour.
    _blocker->AddComponent<Image>()->color = Color::Clear();
    _blocker->AddComponent<Button>()->onClick.AddTarget(*this, "Hide");

    _list = CreateElement("Dropdown List", root);
    Ref<RectTransform> listLayout = _list->GetComponent<RectTransform>();
    // Anchoring to the canvas's lower left corner lets the rectangle from ShapeList be used
    // directly as position and size.
    listLayout->anchorMin = listLayout->anchorMax = {0, 0};
    listLayout->pivot = {0, 0};
    listLayout->anchoredPosition = shape.rect.Min();
    listLayout->sizeDelta = shape.rect.Size();
    _list->AddComponent<Image>()->color = listColor;

    const Text* caption = captionText.TryGet();
    for (size_t i = 0; i < options.size(); ++i) {
        Ref<SceneObject> item = CreateElement("Item " + std::to_string(i), *_list);
        Ref<RectTransform> itemLayout = item->GetComponent<RectTransform>();
        // Down each column, then on to the next.
        itemLayout->anchorMin = itemLayout->anchorMax = {0, 1};
        itemLayout->pivot = {0, 1};
        // With 6 rows, option 7 lands in column 7 / 6 = 1 and row 7 % 6 = 1, one column right and
        // one row down from the top left.
        itemLayout->anchoredPosition = {shape.columnWidth * static_cast<float>(i / shape.rows),
                                        -itemHeight * static_cast<float>(i % shape.rows)};
        itemLayout->sizeDelta = {shape.columnWidth, itemHeight};
        item->AddComponent<Image>()->color = itemColor;
        item->AddComponent<Button>()->onClick.AddTarget(*this, "ChooseOption",
                                                        Argument::Of(static_cast<int>(i)));

        Ref<SceneObject> label = CreateElement("Label", *item);
        label->GetComponent<RectTransform>()->Stretch();
        Ref<Text> text = label->AddComponent<Text>();
        text->text = options[i];
        text->alignment = TextAnchor::MiddleLeft;
        if (caption) {
            text->font = caption->font;
            text->fontSize = caption->fontSize;
            text->color = caption->color;
        }
    }
}

void Dropdown::Hide() {
    // Hidden at once so that nothing more reaches it this frame; freed at the end of the frame, since the
    // call may come from one of its own buttons.
    for (Ref<SceneObject>* part : {&_list, &_blocker}) {
        if (*part) {
            (*part)->SetActive(false);
            Destroy(*part);
        }
        // Dropping the reference makes IsExpanded false at once, although the object itself lives
        // until the end of the frame.
        part->Reset();
    }
}

// The list closes before SetValue notifies, so a listener finds the dropdown closed. The press had
// selected the option's button, which is about to be destroyed, so the selection moves to the
// dropdown.
void Dropdown::ChooseOption(int index) {
    Hide();
    if (EventSystem* events = EventSystem::Routing().TryGet()) events->SetSelectedObject(&sceneObject());
    SetValue(index);
}

VELMORA_REGISTER(Dropdown) {
    type.Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemColor", &Dropdown::itemColor)
        .Field("listColor", &Dropdown::listColor)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method<&Dropdown::SetValue>("SetValue")
        .Method<&Dropdown::ChooseOption>("ChooseOption")
        .Method<&Dropdown::Show>("Show")
        .Method<&Dropdown::Hide>("Hide");
}

} // namespace Engine
