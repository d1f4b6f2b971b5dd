"""The scene files are the source of their content: people and the inspector's Save edit them. A script of this
folder only writes a first draft, of a scene or of the part of one it makes, and stops where that is there
already, unless it is run with --redraft (which writes the draft over what is there, losing its edits)."""
import sys


def may_write(path, what, present):
    """True when the draft may be written: `what` (e.g. "the menu canvas") is not in `path` yet, or --redraft."""
    if not present or "--redraft" in sys.argv[1:]:
        return True
    sys.stderr.write(f"{path} already holds {what}, and the scene file is its source now: edit the file (or save "
                     f"from the inspector). --redraft writes this script's draft over it, losing those edits.\n")
    return False
