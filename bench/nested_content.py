#!/usr/bin/env python3
"""Time and peak memory of `velmora validate` on small files shaped to make content loading explode.

    bench/nested_content.py VELMORA [VELMORA ...]

Writes the files into a scratch folder and runs each binary on each file under /usr/bin/time -v, so two
builds (before and after a change) are measured in the same run. Figures, not a test.
"""
import json
import os
import subprocess
import sys
import tempfile


def nested(depth, name="L"):
    """A template whose objects nest `depth` levels; written flat, so no JSON writer recurses."""
    return ('{"template": ' + ('{"name": "%s", "children": [' % name) * depth + "]}" * depth + "}")


def long_path(depth, name_bytes):
    return nested(depth, "n" * name_bytes)


FILES = {
    "nest-30000": nested(30000),
    "nest-20000": nested(20000),
    "nest-128-names-400k": long_path(128, 400_000),
}


def measure(binary, path):
    result = subprocess.run(["/usr/bin/time", "-v", binary, "validate", path], capture_output=True, text=True,
                            timeout=600)
    stats = {}
    for line in result.stderr.splitlines():
        line = line.strip()
        if line.startswith("Elapsed (wall clock) time"):
            stats["wall"] = line.rsplit(": ", 1)[1]
        elif line.startswith("Maximum resident set size"):
            stats["peak_mb"] = int(line.rsplit(": ", 1)[1]) / 1024
        elif line.startswith("Command terminated by signal"):
            stats["signal"] = line.rsplit(" ", 1)[1]
    stats["exit"] = result.returncode
    stats["output_bytes"] = len(result.stdout)
    return stats


def main():
    folder = tempfile.mkdtemp(prefix="velmora-nested-")
    for name, text in FILES.items():
        path = os.path.join(folder, name + ".json")
        with open(path, "w") as out:
            out.write(text)
        size = os.path.getsize(path)
        for binary in sys.argv[1:]:
            stats = measure(binary, path)
            print(json.dumps({"file": name, "bytes": size, "binary": binary, **stats}))


if __name__ == "__main__":
    main()
