#!/usr/bin/env python3
"""Writes the game scene's menu canvas into assets/Scenes/Game.json.

The canvas holds the input manager (its raycaster is the canvas's), the event system, the menu manager, the six
panels and the listeners that carry the level events to the menus. Layout: a portrait play area 1080 units wide
and 1920 to 2520 tall (each panel fits itself to it), centred on any screen; the canvas keeps the whole area on
screen (Expand), so a landscape window or a tablet shows the same layout with the background around it. The HUD
keeps to the top 18 % and the hint to the bottom 17 %, the band the candy does not use. Pictures come from the
atlas that tools/uiskin draws (assets/Resources/UI); colours, fonts and layout rules are in docs/menus.md. Run from the project
root."""
import json
import sys

from draft import may_write

DISPLAY = "Fonts/CherryBomb-Regular.otf"
PLAIN = "Fonts/DejaVuSans.ttf"

# The menus' colours: warm cream cards, cocoa text, and the candy shop's flavours for buttons.
CREAM = [1.0, 0.95, 0.86, 1]
COCOA = [0.36, 0.2, 0.12, 1]
WHITE = [1, 1, 1, 1]
STRAWBERRY = [0.93, 0.36, 0.45, 1]
CARAMEL = [0.98, 0.6, 0.22, 1]
MINT = [0.33, 0.74, 0.56, 1]
GRAPE = [0.55, 0.4, 0.75, 1]
LEMON = [1.0, 0.88, 0.4, 1]
SHADE = [0.18, 0.09, 0.06, 0.5]
OFF_GREY = [0.66, 0.62, 0.64, 1]

next_id = [1000]


def new_id():
    next_id[0] += 1
    return next_id[0]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def top(pos_y, size, x=0):
    return rect((0.5, 1), pivot=(0.5, 1), pos=(x, pos_y), size=size)


def bottom(pos_y, size, x=0):
    return rect((0.5, 0), pivot=(0.5, 0), pos=(x, pos_y), size=size)


def stretch(grow=(0, 0), pos=(0, 0)):
    return rect((0, 0), (1, 1), pos=pos, size=grow)


def image(color, sprite=None, sliced=False, border_scale=1.0, target=False, id=None):
    fields = {"color": list(color), "raycastTarget": target}
    if sprite:
        fields["sprite"] = {"asset": "UI/" + sprite}
    if sliced:
        fields["type"] = "Sliced"
        fields["borderScale"] = border_scale
    c = {"type": "Image", "fields": fields}
    if id: c["id"] = id
    return c


def text(value, size, color=WHITE, font=DISPLAY, id=None):
    c = {"type": "Text", "fields": {"text": value, "font": font, "fontSize": size, "alignment": "MiddleCenter",
                                    "color": list(color)}}
    if id: c["id"] = id
    return c


def icon(sprite, layout, color=WHITE):
    return {"name": "Icon", "components": [layout, image(color, sprite)]}


def pop_in(delay=0.0, from_scale=0.3, seconds=0.45):
    return {"type": "PopIn", "fields": {"fromScale": from_scale, "seconds": seconds, "delaySeconds": delay}}


def press():
    return {"type": "PressScale"}


def on_click(target, method):
    return {"type": "Button", "fields": {"onClick": [{"target": {"ref": target}, "method": method}]}}


def button(name, layout, color, target, method, label=None, label_size=72, sprite_icon=None, id=None, extra=()):
    """A candy button: the sliced button picture, a label and/or an icon, shrinking a little while held."""
    b = on_click(target, method)
    if id: b["id"] = id
    children = []
    if sprite_icon and label:
        children.append(icon(sprite_icon, rect((1, 0.5), pivot=(1, 0.5), pos=(-34, 6), size=(72, 72))))
        children.append({"name": "Label", "components": [stretch((-110, 0), (-30, 6)), text(label, label_size)]})
    elif sprite_icon:
        children.append(icon(sprite_icon, rect(pos=(0, 5), size=(84, 84))))
    elif label:
        children.append({"name": "Label", "components": [stretch(pos=(0, 6)), text(label, label_size)]})
    return {"name": name, "components": [layout, image(color, "Button", sliced=True, border_scale=0.75, target=True),
                                         b, press(), *extra], "children": children}


def panel(name, panel_id, fields=None, active=False):
    """A panel object fitted to the portrait play area."""
    c = {"type": name, "id": panel_id}
    if fields: c["fields"] = fields
    return {"name": name, "active": active, "components": [stretch(), {"type": "AspectRangeFitter"}, c]}


def dim():
    # Reaches far past the play area, so the whole screen darkens whatever its shape.
    return {"name": "Dim", "components": [stretch((8000, 8000)), image([0.08, 0.04, 0.06, 0.55], target=True)]}


def card(size, y=0, children=()):
    """A cream card with a soft shadow; what lies on it follows as the card's siblings, so that tests and tools
    find the controls directly under their panel."""
    return [{"name": "Card", "components": [rect(pos=(0, y), size=size)], "children": [
        {"name": "Shadow", "components": [stretch((70, 70), (0, -16)), image(WHITE, "Shadow", True)]},
        {"name": "Face", "components": [stretch(), image(CREAM, "Panel", True, target=True)]}]},
        *children]


def overlay_panel(name, panel_id, fields, children):
    """A panel over the paused game, whose dim reaches any screen. It shows at once, in place: a switch is where
    the player saw it the moment the panel opened."""
    return panel(name, panel_id, fields) | {"children": [dim(), *children]}


def switch(name, label, y, panel_id, method, image_id, on_icon, off_icon, color):
    """One settings row: an icon, a label and a switch. The row's look when on lies under the row's button; the
    button's image is see-through and its first child, the off marker that the settings panel shows while the
    switch is off, covers the icon and the switch with their off pictures."""
    width, height = 720, 150
    icon_at, switch_at = (-width / 2 + 75, 0), (width / 2 - 95, 0)
    look = {"name": name + "Look", "components": [rect(pos=(0, y), size=(width, height))], "children": [
        {"name": "IconDisc", "components": [rect(pos=icon_at, size=(130, 130)), image(color, "Disc")],
         "children": [icon(on_icon, rect(size=(96, 96)))]},
        {"name": "Switch", "components": [rect(pos=switch_at, size=(190, 106)), image(WHITE, "SwitchOn")]}]}
    off = {"name": "Off", "components": [stretch()], "children": [
        {"name": "IconDisc", "components": [rect(pos=icon_at, size=(130, 130)), image(OFF_GREY, "Disc")],
         "children": [icon(off_icon, rect(size=(96, 96)))]},
        {"name": "Switch", "components": [rect(pos=switch_at, size=(190, 106)), image(WHITE, "SwitchOff")]}]}
    row = {"name": name, "components": [rect(pos=(0, y), size=(width, height)),
                                        image([1, 1, 1, 0], target=True, id=image_id), on_click(panel_id, method)],
           "children": [off, {"name": "Label", "components": [rect(pos=(-30, 4), size=(330, 120)),
                                                               text(label, 64, COCOA)]}]}
    return [look, row]


def listener(event, method, manager):
    return {"name": "On" + event, "components": [{"type": "GameEventListener", "fields": {
        "gameEvent": {"asset": "Events/" + event}, "eventResponse": [{"target": {"ref": manager}, "method": method}]}}]}


def float_listener(event, method, manager):
    return {"name": "On" + event, "components": [{"type": "FloatEventListener", "fields": {
        "gameEvent": {"asset": "Events/" + event}, "eventResponse": [{"target": {"ref": manager}, "method": method}]}}]}


def game_panel(ids):
    game, settings_button, level_text, editor_button, bar, current_text, next_text, slider, fill, handle = ids
    return panel("GamePanel", game, {
        "settingsButton": {"ref": settings_button}, "levelIndexText": {"ref": level_text},
        "editorButton": {"ref": editor_button}, "levelProgressBar": {"ref": bar}}, active=True) | {"children": [
        {"name": "LevelPlate", "components": [top(-52, (600, 140)), image(STRAWBERRY, "Button", True, 0.75)]},
        {"name": "LevelText", "components": [top(-52, (560, 132)), text("LEVEL 1", 100, WHITE, id=level_text)]},
        {"name": "Bar", "components": [top(-232, (920, 104)), {"type": "LevelProgressBar", "id": bar, "fields": {
            "currentLevelIndexText": {"ref": current_text}, "nextLevelIndexText": {"ref": next_text},
            "slider": {"ref": slider}}}], "children": [
            {"name": "Track", "components": [rect((0, 0.5), (1, 0.5), size=(-190, 46)),
                                             image(SHADE, "Pill", True, 0.74),
                                             {"type": "Slider", "id": slider, "fields": {
                                                 "fillRect": {"ref": fill}, "handleRect": {"ref": handle},
                                                 "interactable": False}}],
             "children": [
                {"name": "Fill", "components": [rect((0, 0), (0.05, 1), size=(0, 0)) | {"id": fill},
                                                image(LEMON, "Pill", True, 0.74)]},
                {"name": "Handle", "components": [rect((0.05, 0.5), size=(20, 50)) | {"id": handle},
                                                  image([1, 1, 1, 0])]}]},
            {"name": "Current", "components": [rect((0, 0.5), pos=(52, 0), size=(104, 104)), image(CARAMEL, "Disc"),
                                               text("1", 58, WHITE, id=current_text)]},
            {"name": "Next", "components": [rect((1, 0.5), pos=(-52, 0), size=(104, 104)), image(GRAPE, "Disc"),
                                            text("2", 58, WHITE, id=next_text)]}]},
        button("Settings", rect((1, 1), pivot=(1, 1), pos=(-44, -44), size=(150, 150)), GRAPE, game,
               "SettingsButtonTapped", sprite_icon="Pause", id=settings_button),
        button("Editor", rect((0, 1), pivot=(0, 1), pos=(44, -44), size=(150, 150)), MINT, game,
               "EditorButtonTapped", sprite_icon="Levels") | {"id": editor_button},
        # On the first level, once the pieces show: press and hold on one.
        {"name": "CrackHint", "components": [rect(pivot=(0.5, 1 - 10 / 128), size=(170, 170)), image(WHITE, "Hand"),
                                             {"type": "TutorialGesture", "fields": {"crackStageOnly": True}}]},
    ]}


def tutorial_panel(tutorial):
    return panel("TutorialPanel", tutorial) | {"children": [
        {"name": "Hint", "components": [bottom(170, (720, 130)), image(SHADE, "Pill", True, 2.0)],
         "children": [{"name": "Label", "components": [stretch(pos=(0, 4)), text("Touch to start", 68, CREAM)]}]},
        # Shows the gesture on the first level: the finger traces the outline, then holds on a piece.
        {"name": "Hand", "components": [rect(pivot=(0.5, 1 - 10 / 128), size=(170, 170)), image(WHITE, "Hand"),
                                        {"type": "TutorialGesture"}]}]}


def result_panel(name, panel_id, title, label, method, color, button_color, button_icon, sparkles):
    children = []
    if sparkles:
        children.append({"name": "Confetti", "components": [stretch(), {"type": "ConfettiBurst"}]})
        # Sparkles around the carved candy, which the panel leaves uncovered: it is the prize.
        for i, (x, y, size) in enumerate([(-400, 300, 90), (380, 380, 70), (430, -120, 100), (-430, -220, 80),
                                          (-180, 470, 60), (220, -430, 70)]):
            children.append({"name": "Sparkle", "components": [rect(pos=(x, y), size=(size, size)),
                                                               image(LEMON if i % 2 else WHITE, "Sparkle"),
                                                               pop_in(delay=0.25 + 0.12 * i, from_scale=0)]})
    children.append({"name": "Banner", "components": [top(-80, (880, 200)), image(color, "Button", True, 0.8),
                                                      pop_in(from_scale=0.2, seconds=0.5)],
                     "children": [{"name": "Title", "components": [stretch(pos=(0, 8)), text(title, 96)]}]})
    children.append(button(label.replace(" ", ""), bottom(200, (600, 180)), button_color, panel_id, method,
                           label=label, label_size=80, sprite_icon=button_icon,
                           extra=[pop_in(from_scale=0.2, seconds=0.6)]))
    return panel(name, panel_id) | {"children": children}


def settings_panel(settings, haptic_image, sound_image):
    # The card is 860 x 820 about the middle: its top at 410, its bottom at -410.
    title = [{"name": "TitleIcon", "components": [rect(pos=(-230, 295), size=(110, 110)), image(GRAPE, "Settings")]},
             {"name": "Title", "components": [rect(pos=(60, 295), size=(460, 130)), text("Settings", 92, COCOA)]}]
    rows = switch("Vibration", "Vibration", 120, settings, "HapticButtonTapped", haptic_image, "VibrationOn",
                  "VibrationOff", MINT) + \
        switch("Sound", "Sound", -80, settings, "SoundButtonTapped", sound_image, "SoundOn", "SoundOff", CARAMEL)
    close = button("Close", rect(pos=(0, -270), size=(460, 160)), STRAWBERRY, settings, "CloseButtonTapped",
                   label="Close")
    return overlay_panel("SettingsPanel", settings, {"hapticButtonImage": {"ref": haptic_image},
                                                     "soundButtonImage": {"ref": sound_image}},
                         card((860, 820), children=title + rows + [close]))


def editor_panel(editor, dropdown):
    levels = {"name": "Levels", "components": [rect(pos=(0, 110), size=(620, 120)),
                                               image(WHITE, "Button", True, 0.6, target=True),
                                               {"type": "Dropdown", "id": dropdown,
                                                "fields": {"captionText": {"ref": dropdown + 500}}}],
              "children": [{"name": "Caption", "components": [stretch(pos=(0, 4)),
                                                              text("Level #1", 56, COCOA, PLAIN, id=dropdown + 500)]}]}
    return overlay_panel("EditorPanel", editor, {"levelsDropdown": {"ref": dropdown}}, card((800, 700), children=[
        {"name": "Title", "components": [rect(pos=(0, 250), size=(600, 120)), text("Levels", 84, COCOA)]},
        levels,
        button("Load", rect(pos=(0, -60), size=(420, 140)), MINT, editor, "LoadLevelButtonTapped", label="Load"),
        button("Close", rect(pos=(0, -230), size=(420, 140)), GRAPE, editor, "CloseButtonTapped", label="Close")]))


def menu_canvas():
    manager, game, settings, failed, succeeded, tutorial, editor = (new_id() for _ in range(7))
    game_ids = [game] + [new_id() for _ in range(9)]
    haptic_image, sound_image, dropdown = new_id(), new_id(), new_id()
    return {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"screenMatchMode": "Expand"}},
        {"type": "CanvasRaycaster"}, {"type": "EventSystem"},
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
            game_panel(game_ids), tutorial_panel(tutorial),
            result_panel("LevelSucceededPanel", succeeded, "Level complete!", "Next", "NextButtonTapped", STRAWBERRY,
                         CARAMEL, "Next", sparkles=True),
            result_panel("LevelFailedPanel", failed, "So close...", "Try again", "TryAgainButtonTapped", GRAPE,
                         STRAWBERRY, "Retry", sparkles=False),
            settings_panel(settings, haptic_image, sound_image), editor_panel(editor, dropdown)]}


def main():
    path = "assets/Scenes/Game.json"
    scene = json.load(open(path))
    if not may_write(path, "the menu canvas", any(o["name"] == "Canvas" for o in scene["objects"])):
        sys.exit(1)
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Canvas"] + [menu_canvas()]
    # The camera keeps the play area's width on phones narrower than it, so the candy is never cut at the sides.
    for holder in scene["objects"]:
        for camera in holder.get("children", []):
            types = [c["type"] for c in camera.get("components", [])]
            if "Camera" in types and "CameraAspectFit" not in types:
                camera["components"].append({"type": "CameraAspectFit"})
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
