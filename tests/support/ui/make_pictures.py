#!/usr/bin/env python3
"""Writes the small test pictures under assets/images (run again to recreate them)."""
import math
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets", "images")


def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(os.path.join(HERE, path), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def checker(x, y):
    return (40, 160, 170, 255) if (x // 8 + y // 8) % 2 == 0 else (235, 235, 225, 255)


def icon(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 30:
        return (0, 0, 0, 0)
    return (240, 140 - int(d * 2), 40, 255)


def knob(x, y):
    return (255, 255, 255, 255) if math.hypot(x - 15.5, y - 15.5) <= 15 else (0, 0, 0, 0)


def arrow(x, y):
    # Pointing up, so a flipped drawing shows.
    return (250, 220, 60, 255) if abs(x - 15.5) <= (y / 2) else (0, 0, 0, 0)


if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    png("checker.png", 32, 32, checker)
    png("icon.png", 64, 64, icon)
    png("knob.png", 32, 32, knob)
    png("arrow.png", 32, 32, arrow)
    with open(os.path.join(HERE, "broken.png"), "wb") as out:
        out.write(b"this is not a picture\n")
