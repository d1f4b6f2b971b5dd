#!/usr/bin/env python3
"""Fails on an include that runs up the floors of src/: Platform (the engine) < Framework < Managers < UI <
Gameplay. A file may include its own floor and those below it; the two games of Gameplay (Candy, Kit) never
include each other. Every #include "Floor/..." is checked, so header-only code is held to it too.

Usage: check-layering.py [SRC_FOLDER]   (default: the src/ beside this script's folder)"""
import pathlib
import re
import sys

FLOORS = ["Platform", "Framework", "Managers", "UI", "Gameplay"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"/]+)?[^"]*"')


def floor_of(parts):
    return FLOORS.index(parts[0]) if parts and parts[0] in FLOORS else None


def problems_in(src):
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        parts = path.relative_to(src).parts
        mine = floor_of(parts)
        if mine is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in FLOORS:
                continue
            theirs = FLOORS.index(match.group(1))
            where = f"{path.relative_to(src)}:{number}"
            if theirs > mine:
                found.append(f"{where}: {parts[0]} includes {match.group(1)}, a floor above it: {line.strip()}")
            elif parts[0] == "Gameplay" and theirs == mine and len(parts) > 1 and match.group(2) != parts[1]:
                found.append(f"{where}: Gameplay/{parts[1]} includes Gameplay/{match.group(2)}: {line.strip()}")
    return found


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    found = problems_in(src)
    for problem in found:
        print(problem)
    print(f"layering: {len(found)} upward include{'s' if len(found) != 1 else ''} in {src}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
