#!/usr/bin/env python3
"""Names a page's build and lists its files for the service worker.

    stamp-build.py WEB_SOURCES PAGE_FOLDER

Writes PAGE_FOLDER/index.html and PAGE_FOLDER/sw.js from WEB_SOURCES' index.html and sw.js. The build's name
is a hash of every other file of the page and of those two sources, so any change makes a new build; the
page asks for its files with ?build=<name> and the service worker keeps exactly these files, each checked
by its SHA-256.
"""
import hashlib
import json
import sys
from pathlib import Path

OWN = ("index.html", "sw.js")
COPIES = (".gz", ".br")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: stamp-build.py WEB_SOURCES PAGE_FOLDER")
    sources, page = Path(sys.argv[1]), Path(sys.argv[2])
    index_source = (sources / "index.html").read_text(encoding="utf-8")
    worker_source = (sources / "sw.js").read_text(encoding="utf-8")
    files = sorted(p for p in page.rglob("*")
                   if p.is_file() and p.suffix not in COPIES and str(p.relative_to(page)) not in OWN)
    digests = {str(p.relative_to(page)): hashlib.sha256(p.read_bytes()).hexdigest() for p in files}
    whole = hashlib.sha256(json.dumps(digests, sort_keys=True).encode())
    whole.update(index_source.encode("utf-8"))
    whole.update(worker_source.encode("utf-8"))
    build = whole.hexdigest()[:16]
    index = index_source.replace("@BUILD@", build)
    (page / "index.html").write_text(index, encoding="utf-8")
    digests["index.html"] = hashlib.sha256(index.encode("utf-8")).hexdigest()
    worker = worker_source.replace("@BUILD@", build).replace("@FILES@", json.dumps(digests, indent=2))
    (page / "sw.js").write_text(worker, encoding="utf-8")
    print(f"{page}: build {build}")


if __name__ == "__main__":
    main()
