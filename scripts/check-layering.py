#!/usr/bin/env python3
"""Fails on an include that runs against the floors of src/. The floors are the modules of src/CMakeLists.txt:
each `velmora_module(NAME FOLDERS ... DEPS ...)` holds its folders and may include its own headers and those of
the modules its DEPS name (and theirs, down the graph); any other `#include "Folder/..."` of a module's folder
is refused. The build refuses the same includes (each module sees only the include roots of the floors it
links); this check also reads the files a configuration leaves out, headers included, and names the floor.

Usage: check-layering.py [SRC_FOLDER] [--floors CMAKELISTS]
  (defaults: the src/ beside this script's folder, and the CMakeLists.txt in it)"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CALL = re.compile(r"\b(velmora_module|set)\(([^()]*)\)", re.S)
KEYWORDS = {"FOLDERS", "DEPS", "EXCLUDE"}


def read_floors(cmakelists):
    """{module: (folders, modules it names)} from the velmora_module calls, with set() variables expanded."""
    text = "\n".join(line.split("#", 1)[0] for line in cmakelists.read_text().splitlines())
    variables, floors = {}, {}
    for command, arguments in CALL.findall(text):
        words = []
        for word in arguments.split():
            reference = re.fullmatch(r"\$\{(\w+)\}", word)
            words += variables.get(reference.group(1), []) if reference else [word]
        if command == "set":
            if words:
                variables[words[0]] = words[1:]
            continue
        name, section, folders, uses = words[0], None, [], []
        for word in words[1:]:
            if word in KEYWORDS:
                section = word
            elif section == "FOLDERS":
                folders.append(word)
            elif section == "DEPS" and word.startswith("velmora_"):
                uses.append(word)
        floors[name] = (folders, uses)
    return floors


def reachable(floors, name):
    seen, stack = set(), [name]
    while stack:
        for used in floors.get(stack.pop(), ((), ()))[1]:
            if used not in seen:
                seen.add(used)
                stack.append(used)
    return seen


def owner_of(path, folder_owner):
    """The (folder, module) holding `path` (a path relative to src/), the deepest folder first."""
    for folder in sorted(folder_owner, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder, folder_owner[folder]
    return None, None


def problems_in(src, floors):
    folder_owner = {folder: name for name, (folders, _) in floors.items() for folder in folders}
    allowed = {name: reachable(floors, name) | {name} for name in floors}
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        folder, mine = owner_of(relative, folder_owner)
        if mine is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            their_folder, theirs = owner_of(match.group(1), folder_owner)
            if theirs is None or theirs in allowed[mine]:
                continue
            found.append(f"{relative}:{number}: {folder} ({mine}) includes {their_folder} ({theirs}), "
                         f"a floor {mine} may not use: {line.strip()}")
    return found


def main():
    here = pathlib.Path(__file__).resolve().parent.parent / "src"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", nargs="?", type=pathlib.Path, default=here)
    parser.add_argument("--floors", type=pathlib.Path, default=here / "CMakeLists.txt")
    arguments = parser.parse_args()
    floors = read_floors(arguments.floors)
    if not floors:
        print(f"layering: no velmora_module floors in {arguments.floors}")
        return 2
    found = problems_in(arguments.src, floors)
    for problem in found:
        print(problem)
    print(f"layering: {len(found)} upward include{'s' if len(found) != 1 else ''} in {arguments.src}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
