#!/usr/bin/env python3
"""Draws the placeholder pictures of the mod windows (all our own making): what a slot or an
icon shows before a record fills it, and the rate prompt's stars.

Run from the repository root: python3 tests/mods/samples/make_samples.py
"""
import math
import os
import struct
import zipfile
import zlib


def png(path, width, height, pixel):
    """Writes an RGBA PNG whose pixel (x, y) (top-left origin) is pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def block_icon(x, y):
    """A grass-topped block in 16 big pixels a side, with a little noise."""
    cell_x, cell_y = x // 16, y // 16
    noise = (cell_x * 7 + cell_y * 13 + (cell_x * cell_y) % 5) % 4
    if cell_y < 4 or (cell_y == 4 and (cell_x * 3) % 5 < 2):
        return (70 + noise * 10, 160 + noise * 12, 60, 255)
    return (120 + noise * 12, 82 + noise * 8, 50 + noise * 5, 255)


def landscape(seed):
    """A blocky landscape under a sky; the seed moves the hills and the sun."""
    def pixel(x, y):
        cell_x, cell_y = x // 16, y // 16
        hill = 10 + int(3 * math.sin((cell_x + seed * 5) / 3.0) + 2 * math.sin((cell_x + seed) / 1.7))
        sun_x, sun_y = 60 + seed * 110, 50
        if (x - sun_x) ** 2 + (y - sun_y) ** 2 < 26 ** 2:
            return (255, 228, 120, 255)
        if cell_y < hill:
            shade = cell_y * 6
            return (110 + shade // 2, 170 + shade // 3, 235, 255)
        if cell_y == hill:
            return (80, 170, 70, 255)
        if cell_y < hill + 3:
            return (125 + (cell_x % 3) * 8, 88, 55, 255)
        return (120 + ((cell_x + cell_y) % 3) * 10, 120 + ((cell_x + cell_y) % 3) * 10, 128, 255)
    return pixel


def star(fill, size=96):
    """A five-pointed star centred in a size x size tile, antialiased by 4x4 samples."""
    cx = cy = size / 2
    outer, inner = size * 0.44, size * 0.18
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = outer if i % 2 == 0 else inner
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))

    def inside(px, py):
        result = False
        for i in range(10):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                result = not result
        return result

    def pixel(x, y):
        hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
        return (*fill, hits * 255 // 16)
    return pixel


def empty_slot(x, y):
    """A dark slot with a faint inner frame, shown where a mod has no screenshot."""
    edge = min(x, y, 479 - x, 269 - y)
    if 6 <= edge < 10:
        return (58, 66, 92, 255)
    return (30, 35, 50, 255)


def main():
    sample = "assets/images/mods/sample"
    png(f"{sample}/icon.png", 256, 256, block_icon)
    for index in range(3):
        png(f"{sample}/shot{index + 1}.png", 480, 270, landscape(index))
    png("assets/images/mods/screenshot-empty.png", 480, 270, empty_slot)
    png("assets/images/mods/rate/star-full.png", 96, 96, star((255, 200, 40)))
    png("assets/images/mods/rate/star-empty.png", 96, 96, star((92, 100, 128)))


if __name__ == "__main__":
    main()
