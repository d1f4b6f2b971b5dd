#!/usr/bin/env python3
"""Writes a .gz and a .br (brotli, best) copy beside every file of a built page and prints the page's bytes per
file: raw, gzip and brotli, and the total. The copies are what the page's server sends to a browser that accepts
them, so they are made once here rather than on every request, and the gzip copy is made by zopfli, whose
deflate streams any gzip reader takes and are about 5 % smaller than gzip -9's.

    compress.py PAGE_FOLDER
"""
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import brotli

COPIES = (".gz", ".br")


def page_files(folder):
    return sorted(p for p in folder.rglob("*") if p.is_file() and p.suffix not in COPIES)


def compress(path):
    data = path.read_bytes()
    # zopfli writes mtime 0 and no file name: the same page gives the same bytes. Five iterations find nearly
    # all that fifteen do, in a third of the time.
    gz = subprocess.run(["zopfli", "--gzip", "--i5", "-c", str(path)], check=True, capture_output=True).stdout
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
    files = page_files(folder)
    # The large files take most of the time: each on its own thread (both compressors let go of Python's lock).
    with ThreadPoolExecutor() as pool:
        sizes = list(pool.map(compress, files))
    rows = [(str(p.relative_to(folder)), *size) for p, size in zip(files, sizes)]
    total = ("total", *(sum(r[i] for r in rows) for i in (1, 2, 3)))
    width = max(len(r[0]) for r in rows + [total])
    print(f"Page bytes of {folder}:")
    print(f"  {'file'.ljust(width)} {'raw':>10} {'gzip':>10} {'brotli':>10}")
    for name, raw, gz, br in rows + [total]:
        print(f"  {name.ljust(width)} {raw:>10} {gz:>10} {br:>10}")


if __name__ == "__main__":
    main()
