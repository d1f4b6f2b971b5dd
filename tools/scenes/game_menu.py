#!/usr/bin/env python3
"""Writes the game scene's menu canvas into assets/Scenes/Game.json (portrait phone layout, 1080 x 1920).

The canvas holds the input manager (its raycaster is the canvas's), the event system, the menu manager, the six
panels and the listeners that carry the level events to the menus. Run from the project root."""
import json

FONT = "Fonts/DejaVuSans.ttf"
next_id = [1000]


def new_id():
    next_id[0] += 1
    return next_id[0]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def image(color, target=True, id=None):
    c = {"type": "Image", "fields": {"color": color, "raycastTarget": target}}
    if id: c["id"] = id
    return c


def text(value, size, color=(1, 1, 1, 1), id=None):
    c = {"type": "Text", "fields": {"text": value, "font": FONT, "fontSize": size, "alignment": "MiddleCenter",
                                    "color": list(color)}}
    if id: c["id"] = id
    return c


def button(name, layout, color, label, target, method, id=None, label_size=64, children=()):
    b = {"type": "Button", "fields": {"onClick": [{"target": {"ref": target}, "method": method}]}}
    if id: b["id"] = id
    return {"name": name, "components": [layout, image(color), b],
            "children": [{"name": "Label", "components": [stretch(), text(label, label_size)]}] + list(children)}


def dim():
    return {"name": "Dim", "components": [stretch(), image([0.05, 0.03, 0.08, 0.62])]}


def switch(name, label, y, panel, method, image_id):
    off = {"name": "Off", "components": [rect((0.5, 0.5), pos=(0, 0), size=(300, 16)), image([0.9, 0.2, 0.2, 1], False)]}
    return {"name": name, "components": [rect(pos=(0, y), size=(560, 150)), image([0.96, 0.78, 0.45, 1], id=image_id),
            {"type": "Button", "fields": {"onClick": [{"target": {"ref": panel}, "method": method}]}}],
            # The off marker is the switch's first child: the settings panel shows it when the switch is off.
            "children": [off, {"name": "Label", "components": [stretch(), text(label, 60, (0.25, 0.15, 0.08, 1))]}]}


def listener(event, method, manager):
    return {"name": "On" + event, "components": [{"type": "GameEventListener", "fields": {
        "gameEvent": {"asset": "Events/" + event}, "eventResponse": [{"target": {"ref": manager}, "method": method}]}}]}


def float_listener(event, method, manager):
    return {"name": "On" + event, "components": [{"type": "FloatEventListener", "fields": {
        "gameEvent": {"asset": "Events/" + event}, "eventResponse": [{"target": {"ref": manager}, "method": method}]}}]}


def menu_canvas():
    manager, game, settings, failed, succeeded, tutorial, editor = (new_id() for _ in range(7))
    settings_button, level_text, editor_button, bar = (new_id() for _ in range(4))
    current_text, next_text, slider, fill, handle = (new_id() for _ in range(5))
    haptic_image, sound_image, dropdown = new_id(), new_id(), new_id()

    game_panel = {"name": "GamePanel", "components": [stretch(), {"type": "GamePanel", "id": game, "fields": {
        "settingsButton": {"ref": settings_button}, "levelIndexText": {"ref": level_text},
        "editorButton": {"ref": editor_button}, "levelProgressBar": {"ref": bar}}}], "children": [
        {"name": "LevelText", "components": [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(760, 130)),
                                             text("LEVEL 1", 96, (1, 0.96, 0.88, 1), id=level_text)]},
        {"name": "Bar", "components": [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -270), size=(820, 70)),
                                       {"type": "LevelProgressBar", "id": bar, "fields": {
                                           "currentLevelIndexText": {"ref": current_text},
                                           "nextLevelIndexText": {"ref": next_text}, "slider": {"ref": slider}}}],
         "children": [
            {"name": "Current", "components": [rect((0, 0.5), pos=(-70, 0), size=(110, 110)),
                                               image([0.98, 0.72, 0.3, 1], False),
                                               text("1", 56, (0.3, 0.16, 0.06, 1), id=current_text)]},
            {"name": "Next", "components": [rect((1, 0.5), pos=(70, 0), size=(110, 110)),
                                            image([0.5, 0.44, 0.56, 1], False), text("2", 56, id=next_text)]},
            {"name": "Track", "components": [rect((0, 0.5), (1, 0.5), size=(0, 34)), image([0.3, 0.26, 0.36, 1], False),
                                             {"type": "Slider", "id": slider, "fields": {
                                                 "fillRect": {"ref": fill}, "handleRect": {"ref": handle},
                                                 "interactable": False}}],
             "children": [
                {"name": "Fill", "components": [rect((0, 0), (0.05, 1), size=(0, 0)) | {"id": fill},
                                                            image([1, 0.8, 0.36, 1], False)]},
                {"name": "Handle", "components": [rect((0.05, 0.5), size=(20, 50)) | {"id": handle},
                                                  image([1, 1, 1, 0], False)]}]}]},
        button("Settings", rect((1, 1), pivot=(1, 1), pos=(-40, -40), size=(150, 150)), [0.36, 0.3, 0.42, 1], "| |",
               game, "SettingsButtonTapped", id=settings_button, label_size=60),
        {"name": "Editor", "id": editor_button, "children": [], "components": [
            rect((0, 1), pivot=(0, 1), pos=(40, -40), size=(200, 110)), image([0.3, 0.5, 0.45, 1]),
            {"type": "Button", "fields": {"onClick": [{"target": {"ref": game}, "method": "EditorButtonTapped"}]}}]},
    ]}
    game_panel["children"][-1]["children"] = [{"name": "Label", "components": [stretch(), text("Levels", 44)]}]

    settings_panel = {"name": "SettingsPanel", "active": False, "components": [
        stretch(), {"type": "SettingsPanel", "id": settings, "fields": {
            "hapticButtonImage": {"ref": haptic_image}, "soundButtonImage": {"ref": sound_image}}}], "children": [
        dim(),
        {"name": "Title", "components": [rect(pos=(0, 420), size=(800, 140)), text("Settings", 96)]},
        switch("Vibration", "Vibration", 180, settings, "HapticButtonTapped", haptic_image),
        switch("Sound", "Sound", -20, settings, "SoundButtonTapped", sound_image),
        button("Close", rect(pos=(0, -260), size=(420, 140)), [0.36, 0.3, 0.42, 1], "Close", settings,
               "CloseButtonTapped")]}

    def result(name, panel_id, title, label, method, color):
        return {"name": name, "active": False, "components": [stretch(), {"type": name, "id": panel_id}],
                "children": [dim(),
                             {"name": "Title", "components": [rect(pos=(0, 260), size=(900, 160)), text(title, 100)]},
                             button(label.replace(" ", ""), rect(pos=(0, -120), size=(520, 170)), color, label,
                                    panel_id, method, label_size=72)]}

    tutorial_panel = {"name": "TutorialPanel", "active": False, "components": [
        stretch(), {"type": "TutorialPanel", "id": tutorial}], "children": [
        {"name": "Hint", "components": [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 260), size=(900, 140)),
                                        text("Touch to start", 70, (1, 0.96, 0.88, 0.9))]}]}

    editor_panel = {"name": "EditorPanel", "active": False, "components": [
        stretch(), {"type": "EditorPanel", "id": editor, "fields": {"levelsDropdown": {"ref": dropdown}}}], "children": [
        dim(),
        {"name": "Levels", "components": [rect(pos=(0, 200), size=(600, 120)), image([0.96, 0.93, 0.88, 1]),
                                          {"type": "Dropdown", "id": dropdown, "fields": {"captionText": {"ref": dropdown + 500}}}],
         "children": [{"name": "Caption", "components": [stretch(), text("Level #1", 56, (0.2, 0.15, 0.12, 1), id=dropdown + 500)]}]},
        button("Load", rect(pos=(0, 0), size=(420, 130)), [0.3, 0.5, 0.45, 1], "Load", editor, "LoadLevelButtonTapped"),
        button("Close", rect(pos=(0, -180), size=(420, 130)), [0.36, 0.3, 0.42, 1], "Close", editor, "CloseButtonTapped")]}

    return {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasRaycaster"}, {"type": "EventSystem"},
        {"type": "InputManager", "fields": {"onFirstTouch": {"asset": "Events/FirstTouch"},
                                            "onInputOptionsChange": {"asset": "Events/InputOptionsChange"},
                                            "isJoystickEnabled": True}},
        {"type": "MenuManager", "id": manager, "fields": {
            "gamePanel": {"ref": game}, "settingsPanel": {"ref": settings}, "levelFailedPanel": {"ref": failed},
            "levelSucceededPanel": {"ref": succeeded}, "tutorialPanel": {"ref": tutorial},
            "editorPanel": {"ref": editor}}}],
        "children": [
            listener("LevelLoad", "OnLevelLoad", manager), listener("LevelStart", "OnLevelStart", manager),
            listener("LevelSuccess", "OnLevelSuccess", manager), listener("LevelFail", "OnLevelFail", manager),
            # The candy's progress observer raises it as the level goes on.
            float_listener("LevelProgress", "UpdateLevelProgressBar", manager),
            game_panel, tutorial_panel,
            result("LevelSucceededPanel", succeeded, "Level complete!", "Next", "NextButtonTapped", [0.95, 0.55, 0.2, 1]),
            result("LevelFailedPanel", failed, "So close...", "Try again", "TryAgainButtonTapped", [0.85, 0.3, 0.35, 1]),
            settings_panel, editor_panel]}


def main():
    path = "assets/Scenes/Game.json"
    scene = json.load(open(path))
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Canvas"] + [menu_canvas()]
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
