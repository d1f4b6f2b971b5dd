#!/usr/bin/env python3
"""Rewrites content files (scenes, level templates, assets) that still use names the engine has since renamed.

    python3 tools/migrate/migrate_content.py [--check] PATH...

PATH is a .json file or a folder searched for them. Only the renamed names change: the rest of each file is
kept byte for byte, so a migrated file differs from its old self in those names alone. Running it again changes
nothing. With --check nothing is written; the files that would change are listed and the exit code is 1.
A file that is not JSON, is too large or would end with the same field twice is named with what is wrong and
left as it is (exit code 2).
"""
import argparse
import json
import os
import sys
from pathlib import Path

# Component and asset types: old name -> new name.
TYPES = {"MeshFilter": "MeshHolder"}
# Fields, by the (new) type that holds them: (type, old field) -> new field.
FIELDS = {("Rigidbody", "isKinematic"): "kinematic"}
# Mouse-button fields took the place of key codes; their values are renamed: (type, field) -> {old: new}.
MOUSE_BUTTONS = {"Mouse0": "Left", "Mouse1": "Right", "Mouse2": "Middle"}
VALUES = {("OrbitalCamera", "MoveInput"): MOUSE_BUTTONS, ("MouseLook", "OnClickKey"): MOUSE_BUTTONS}

# The content loader refuses larger files; its 128 levels of objects nest about 260 JSON levels deep.
MAX_FILE_BYTES = 64 * 1024 * 1024
MAX_DEPTH = 512


class ContentError(Exception):
    pass


class Text:
    """A JSON string of the file, where it stands and what it says."""

    def __init__(self, start, end, value):
        self.start, self.end, self.value = start, end, value


class Scanner:
    """Reads a JSON document (already known to be valid) into lists, dicts of (key Text, value) pairs in file
    order, and Text for strings; other scalars are left as None."""

    def __init__(self, source):
        self.source, self.at = source, 0

    def skip_space(self):
        while self.at < len(self.source) and self.source[self.at] in " \t\r\n":
            self.at += 1

    def value(self, depth=0):
        if depth > MAX_DEPTH:
            raise ContentError(f"nested deeper than {MAX_DEPTH} levels")
        self.skip_space()
        first = self.source[self.at]
        if first == "{":
            return self.sequence("}", lambda: self.pair(depth))
        if first == "[":
            return self.sequence("]", lambda: self.value(depth + 1))
        if first == '"':
            return self.string()
        while self.at < len(self.source) and self.source[self.at] not in ",]} \t\r\n":
            self.at += 1
        return None

    def sequence(self, closing, item):
        self.at += 1
        items = []
        self.skip_space()
        if self.source[self.at] == closing:
            self.at += 1
            return items if closing == "]" else dict(pairs=items)
        while True:
            items.append(item())
            self.skip_space()
            separator = self.source[self.at]
            self.at += 1
            if separator == closing:
                return items if closing == "]" else dict(pairs=items)

    def pair(self, depth):
        self.skip_space()
        key = self.string()
        self.skip_space()
        self.at += 1  # the colon
        return key, self.value(depth + 1)

    def string(self):
        start = self.at
        self.at += 1
        while self.source[self.at] != '"':
            self.at += 2 if self.source[self.at] == "\\" else 1
        self.at += 1
        return Text(start, self.at, json.loads(self.source[start:self.at]))


def lookup(node, key):
    for name, value in node["pairs"]:
        if name.value == key:
            return value
    return None


def renames_in(node, edits):
    """Collects (start, end, new text) for every renamed name under `node`."""
    if isinstance(node, list):
        for item in node:
            renames_in(item, edits)
        return
    if not isinstance(node, dict):
        return
    type_name = None
    for key in ("type", "asset"):
        named = lookup(node, key)
        if isinstance(named, Text):
            type_name = TYPES.get(named.value, named.value)
            if named.value in TYPES:
                edits.append((named.start, named.end, json.dumps(type_name)))
    fields = lookup(node, "fields")
    if type_name and isinstance(fields, dict):
        present = {name.value for name, _ in fields["pairs"]}
        for name, value in fields["pairs"]:
            new_name = FIELDS.get((type_name, name.value))
            if new_name:
                if new_name in present:
                    raise ContentError(f"{type_name} has both '{name.value}' and '{new_name}'")
                edits.append((name.start, name.end, json.dumps(new_name)))
            members = VALUES.get((type_name, new_name or name.value), {})
            if isinstance(value, Text) and value.value in members:
                edits.append((value.start, value.end, json.dumps(members[value.value])))
    for _, value in node["pairs"]:
        renames_in(value, edits)


def migrate(source):
    """The migrated text of one file's content (the same text when nothing is renamed)."""
    try:
        json.loads(source)
    except (ValueError, RecursionError) as error:
        raise ContentError(f"not JSON ({error})") from None
    edits = []
    renames_in(Scanner(source).value(), edits)
    for start, end, text in sorted(edits, reverse=True):
        source = source[:start] + text + source[end:]
    return source


def content_files(paths):
    for path in paths:
        if path.is_dir():
            yield from sorted(p for p in path.rglob("*.json") if p.is_file())
        else:
            yield path


def write_whole(file, text):
    """Writes beside the file, then renames over it, so an interrupted run leaves the old file whole."""
    scratch = file.with_name(file.name + ".migrating")
    scratch.write_bytes(text.encode("utf-8"))
    os.replace(scratch, file)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="list the files that would change; write nothing")
    parser.add_argument("paths", nargs="+", type=Path)
    args = parser.parse_args()
    # The scanner takes a few frames per level of nesting.
    sys.setrecursionlimit(max(sys.getrecursionlimit(), 8 * MAX_DEPTH))
    changed, failed = [], False
    for file in content_files(args.paths):
        try:
            if not file.is_file():
                raise ContentError("no such file")
            if file.stat().st_size > MAX_FILE_BYTES:
                raise ContentError(f"larger than {MAX_FILE_BYTES} bytes")
            source = file.read_bytes().decode("utf-8")
            migrated = migrate(source)
        except (ContentError, UnicodeDecodeError, OSError) as error:
            print(f"{file}: {error}; left as it is", file=sys.stderr)
            failed = True
            continue
        if migrated != source:
            changed.append(file)
            if not args.check:
                write_whole(file, migrated)
    verb = "would change" if args.check else "changed"
    for file in changed:
        print(f"{file}: {verb}")
    print(f"{len(changed)} files {verb}")
    if failed:
        return 2
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
