#!/usr/bin/env python3
"""Draws the page's home-screen icons: a caramel candy disc with a stamped star on the game's blue, filling
the square so that launchers may cut it to any shape (the disc stays inside the middle 80% they keep).

    icongen.py OUTPUT_FOLDER       writes icon-192.png and icon-512.png
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZES = (192, 512)
BLUE = (0x30, 0x4C, 0x78)
CARAMEL = (0xD9, 0x8C, 0x33)
RIM = (0xB0, 0x66, 0x1F)
STAMP = (0x80, 0x45, 0x12)
DISC_RADIUS, RIM_WIDTH = 0.34, 0.025
STAR_OUTER, STAR_INNER, STAMP_WIDTH = 0.22, 0.095, 0.022
SAMPLES = 3  # per pixel and axis, for smooth edges


def star_edges():
    points = []
    for i in range(10):
        radius = STAR_OUTER if i % 2 == 0 else STAR_INNER
        angle = math.pi / 2 + i * math.pi / 5
        points.append((radius * math.cos(angle), -radius * math.sin(angle)))
    return [(points[i], points[(i + 1) % 10]) for i in range(10)]


def segment_distance(p, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def colour_at(x, y, edges):
    """The colour at (x, y), in units of the icon's side measured from its centre."""
    r = math.hypot(x, y)
    if r > DISC_RADIUS:
        return BLUE
    if r > DISC_RADIUS - RIM_WIDTH:
        return RIM
    if min(segment_distance((x, y), a, b) for a, b in edges) < STAMP_WIDTH / 2:
        return STAMP
    return CARAMEL


def draw(size):
    edges = star_edges()
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size - 0.5
                    y = (py + (sy + 0.5) / SAMPLES) / size - 0.5
                    c = colour_at(x, y, edges)
                    for i in range(3):
                        total[i] += c[i]
            row.extend(round(t / SAMPLES**2) for t in total)
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: icongen.py OUTPUT_FOLDER")
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (folder / f"icon-{size}.png").write_bytes(draw(size))


if __name__ == "__main__":
    main()
