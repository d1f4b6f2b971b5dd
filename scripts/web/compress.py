#!/usr/bin/env python3
"""Writes a .gz (gzip -9) and a .br (brotli, best) copy beside every file of a built page and prints the
page's bytes per file: raw, gzip and brotli, and the total. The copies are what the page's server sends to a
browser that accepts them, so they are made once here rather than on every request.

    compress.py PAGE_FOLDER
"""
import gzip
import sys
from pathlib import Path

import brotli

COPIES = (".gz", ".br")


def page_files(folder):
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix not in COPIES)


def compress(path):
    data = path.read_bytes()
    # mtime 0 and no file name: the same page gives the same bytes.
    gz = gzip.compress(data, compresslevel=9, mtime=0)
    br = brotli.compress(data, quality=11)
    Path(str(path) + ".gz").write_bytes(gz)
    Path(str(path) + ".br").write_bytes(br)
    return len(data), len(gz), len(br)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: compress.py PAGE_FOLDER")
    folder = Path(sys.argv[1])
    for stale in folder.rglob("*"):
        if stale.suffix in COPIES:
            stale.unlink()
    rows = [(str(p.relative_to(folder)), *compress(p)) for p in page_files(folder)]
    total = ("total", *(sum(r[i] for r in rows) for i in (1, 2, 3)))
    width = max(len(r[0]) for r in rows + [total])
    print(f"Page bytes of {folder}:")
    print(f"  {'file'.ljust(width)} {'raw':>10} {'gzip -9':>10} {'brotli':>10}")
    for name, raw, gz, br in rows + [total]:
        print(f"  {name.ljust(width)} {raw:>10} {gz:>10} {br:>10}")


if __name__ == "__main__":
    main()
