#!/usr/bin/env python3
"""Writes the game scene of `velmora new-game`'s template (tools/templates/NewGame/assets/Scenes/Game.json) from the
candy's game scene (assets/Scenes/Game.json): the same managers, menus, feedback and level reactions, without what
only the candy has (its backdrop, the lick sound and its mixer parameter, the gesture hints, the crack sound and
buzz). Run from the project root after the candy's scene changes, as its menus do when tools/scenes/game_menu.py runs."""
import json

SOURCE = "assets/Scenes/Game.json"
TARGET = "tools/templates/NewGame/assets/Scenes/Game.json"

CANDY_OBJECTS = {"Backdrop", "Lick Sound"}
# An object carrying one of these is the candy's: the hints trace its outline and point at its pieces.
CANDY_COMPONENTS = {"TutorialGesture"}
CANDY_SOUNDS = {"crack", "lick"}
CANDY_EVENTS = {"Events/PieceCracked"}


def is_candy(obj):
    return obj["name"] in CANDY_OBJECTS or any(c["type"] in CANDY_COMPONENTS for c in obj.get("components", []))


def without_candy(obj):
    for component in obj.get("components", []):
        fields = component.get("fields", {})
        if component["type"] == "SoundManager":
            fields["sounds"] = [s for s in fields["sounds"] if s["name"] not in CANDY_SOUNDS]
    if "components" in obj:
        obj["components"] = [c for c in obj["components"]
                             if c.get("fields", {}).get("gameEvent", {}).get("asset") not in CANDY_EVENTS]
    children = [without_candy(child) for child in obj.get("children", []) if not is_candy(child)]
    if children:
        obj["children"] = children
    else:
        obj.pop("children", None)
    return obj


def main():
    scene = json.load(open(SOURCE))
    scene["objects"] = [without_candy(o) for o in scene["objects"] if not is_candy(o)]
    with open(TARGET, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
