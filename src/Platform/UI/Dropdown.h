#pragma once
// A drop-down list of text options. A tap opens the list over the canvas (one button per option, and a
// transparent blocker behind it that closes the list on a tap elsewhere); choosing an option sets `value`,
// calls onValueChanged and closes the list. The caption text shows the chosen option. A list too long for the
// screen opens in columns, so every option stays on screen.
#include <string>
#include <vector>

#include "Platform/Content/ResponseList.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Math/Rect.h"
#include "Platform/UI/Selectable.h"
#include "Platform/UI/Text.h"

namespace Engine {

class Dropdown final : public Selectable {
public:
    std::vector<std::string> options;
    // The chosen option's index; 0 when there are no options.
    int value = 0;
    Ref<Text> captionText;
    // Each option's row in the open list, in canvas units.
    float itemHeight = 80;
    Color itemColor = Color::White();
    Color listColor{0.9f, 0.9f, 0.9f, 1};
    ResponseList<int> onValueChanged;

    // Empties the list and sets the value back to 0.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& added);
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // What an option of the open list calls when it is clicked.
    void ChooseOption(int index);
    // The open list's object (empty when closed).
    Ref<SceneObject> List() const { return _list; }

    void OnPointerClick(const PointerEventData& pointer) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Where the open list goes, in canvas units, and how its options are arranged.
    struct ListShape {
        Rect rect;
        size_t rows = 1;
        float columnWidth = 0;
    };

    int Clamped(int index) const;
    ListShape ShapeList(const Rect& shown, const Rect& screen) const;
    Ref<SceneObject> _list;
    Ref<SceneObject> _blocker;
};

} // namespace Engine
