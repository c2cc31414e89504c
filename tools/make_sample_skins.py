#!/usr/bin/env python3
"""Writes the sample skins of the bundled catalogue: a 64x64 skin texture per skin in
assets/streaming/skins/ and a 256x256 front-view icon of it in assets/images/skins/.
Only the standard library: the pictures are simple enough to encode by hand."""
import os
import random
import struct
import sys
import zlib

# slug: (skin, hair or helmet, shirt, sleeves, trousers, shoes, eyes)
SKINS = {
    "knight":    ((0.86, 0.67, 0.53), (0.62, 0.64, 0.70), (0.55, 0.57, 0.63), (0.62, 0.64, 0.70), (0.40, 0.42, 0.48), (0.25, 0.25, 0.28), (0.20, 0.30, 0.70)),
    "astronaut": ((0.93, 0.78, 0.66), (0.93, 0.94, 0.96), (0.92, 0.93, 0.95), (0.86, 0.88, 0.90), (0.85, 0.86, 0.88), (0.45, 0.47, 0.52), (0.15, 0.20, 0.35)),
    "farmer":    ((0.80, 0.60, 0.45), (0.85, 0.72, 0.35), (0.30, 0.45, 0.75), (0.78, 0.25, 0.22), (0.25, 0.38, 0.68), (0.40, 0.26, 0.15), (0.25, 0.18, 0.10)),
    "diver":     ((0.72, 0.52, 0.40), (0.95, 0.65, 0.10), (0.10, 0.12, 0.16), (0.95, 0.65, 0.10), (0.10, 0.12, 0.16), (0.95, 0.65, 0.10), (0.10, 0.55, 0.75)),
    "ranger":    ((0.62, 0.44, 0.32), (0.25, 0.38, 0.20), (0.33, 0.50, 0.25), (0.28, 0.42, 0.22), (0.42, 0.32, 0.20), (0.22, 0.16, 0.10), (0.15, 0.35, 0.15)),
    "chef":      ((0.90, 0.74, 0.62), (0.98, 0.98, 0.98), (0.96, 0.96, 0.96), (0.96, 0.96, 0.96), (0.20, 0.20, 0.22), (0.12, 0.12, 0.12), (0.30, 0.20, 0.12)),
    "robot":     ((0.60, 0.66, 0.72), (0.40, 0.46, 0.52), (0.30, 0.70, 0.80), (0.50, 0.56, 0.62), (0.40, 0.46, 0.52), (0.22, 0.25, 0.30), (0.95, 0.30, 0.20)),
    "wizard":    ((0.88, 0.70, 0.58), (0.35, 0.20, 0.60), (0.42, 0.25, 0.70), (0.35, 0.20, 0.60), (0.30, 0.18, 0.52), (0.55, 0.45, 0.20), (0.55, 0.80, 0.95)),
}


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) byte tuples."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def texture(slug, colours):
    skin, hair, shirt, sleeves, trousers, shoes, eyes = colours
    rng = random.Random(slug)
    tex = [[(0, 0, 0, 0)] * 64 for _ in range(64)]

    def fill(x0, y0, x1, y1, colour, noise=0.06):
        for y in range(y0, y1):
            for x in range(x0, x1):
                shade = 1 + rng.uniform(-noise, noise)
                tex[y][x] = tuple(max(0, min(255, round(c * shade * 255))) for c in colour) + (255,)

    fill(0, 0, 32, 16, skin)           # head, all faces
    fill(8, 0, 16, 8, hair)            # head top
    fill(0, 8, 32, 10, hair)           # hair line round the head
    fill(24, 8, 32, 16, hair)          # back of the head
    fill(9, 12, 11, 13, eyes, 0)       # eyes on the front face
    fill(13, 12, 15, 13, eyes, 0)
    fill(11, 14, 13, 15, tuple(c * 0.7 for c in skin), 0)  # mouth
    fill(16, 16, 40, 32, shirt)        # body
    fill(40, 16, 56, 32, sleeves)      # right arm
    fill(32, 48, 48, 64, sleeves)      # left arm
    fill(44, 29, 48, 32, skin)         # hands
    fill(36, 61, 40, 64, skin)
    fill(0, 16, 16, 32, trousers)      # right leg
    fill(16, 48, 32, 64, trousers)     # left leg
    fill(4, 29, 8, 32, shoes)          # shoes
    fill(20, 61, 24, 64, shoes)
    fill(20, 26, 28, 27, tuple(c * 0.75 for c in shirt), 0)  # belt
    return tex


def icon(tex, size=256, scale=7):
    # The front view: arm, body, arm beside each other; head above; legs below.
    parts = [  # (source x, y, w, h) -> (figure x, y)
        ((8, 8, 8, 8), (4, 0)),      # head
        ((20, 20, 8, 12), (4, 8)),   # body
        ((44, 20, 4, 12), (0, 8)),   # right arm
        ((36, 52, 4, 12), (12, 8)),  # left arm
        ((4, 20, 4, 12), (4, 20)),   # right leg
        ((20, 52, 4, 12), (8, 20)),  # left leg
    ]
    out = [[(0, 0, 0, 0)] * size for _ in range(size)]
    left, top = (size - 16 * scale) // 2, (size - 32 * scale) // 2
    for (sx, sy, w, h), (fx, fy) in parts:
        for y in range(h * scale):
            for x in range(w * scale):
                out[top + fy * scale + y][left + fx * scale + x] = tex[sy + y // scale][sx + x // scale]
    return out


def main(assets):
    for folder in ("streaming/skins", "images/skins"):
        os.makedirs(os.path.join(assets, folder), exist_ok=True)
    for slug, colours in SKINS.items():
        tex = texture(slug, colours)
        with open(os.path.join(assets, "streaming/skins", slug + ".png"), "wb") as f:
            f.write(png(64, 64, tex))
        with open(os.path.join(assets, "images/skins", slug + ".png"), "wb") as f:
            f.write(png(256, 256, icon(tex)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets"))
