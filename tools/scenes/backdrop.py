#!/usr/bin/env python3
"""Writes the game scene's light and backdrop into assets/Scenes/Game.json: the sun, and behind the candy a
wooden table and the round tin the candy lies in (the candy's shadow comes with each level).

The meshes come from tools/meshgen (tin, table) and the boards' texture from tools/texgen; docs/art.md
gives the palette and why the light stands where it does. Run from the project root; the other objects of the
scene are kept as they are."""
import json
import sys

from draft import may_write

PATH = "assets/Scenes/Game.json"


def visual(mesh, material):
    return [{"type": "MeshHolder", "fields": {"mesh": {"asset": "Meshes/Backdrop/" + mesh}}},
            {"type": "MeshRenderer", "fields": {"material": {"asset": "Materials/" + material}}}]


def sun():
    # From the upper left, about 45 degrees off the view: the domed glaze catches the highlight on the
    # candy's upper left, and the tin's wall is lit on the lower right and shaded on the upper left.
    return {"name": "Sun", "transform": {"rotation": [33, 33, 0]},
            "components": [{"type": "Light", "fields": {"color": [1, 0.95, 0.86], "intensity": 0.72,
                                                        "ambient": [0.36, 0.32, 0.3]}}]}


def backdrop():
    # Depths (the camera looks along +z from z = -10): the candy spans z -0.1 to 0.34, the tin's floor is at
    # 0.9 and the table at 1.4. The candy's shadow belongs to each level (it leaves with the disc).
    return {"name": "Backdrop", "children": [
        {"name": "Table", "transform": {"position": [0, 0, 1.4]}, "components": visual("Table", "Boards")},
        {"name": "Tin", "transform": {"position": [0, 0, 0.9]}, "components": visual("Tin", "Tin")},
    ]}


def main():
    scene = json.load(open(PATH))
    if not may_write(PATH, "the backdrop", any(o["name"] == "Backdrop" for o in scene["objects"])):
        sys.exit(1)
    objects = [o for o in scene["objects"] if o["name"] not in ("Backdrop",)]
    objects = [sun() if o["name"] == "Sun" else o for o in objects]
    at = next(i for i, o in enumerate(objects) if o["name"] == "Sun") + 1
    scene["objects"] = objects[:at] + [backdrop()] + objects[at:]
    with open(PATH, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
