#!/usr/bin/env python3
# Draws assets/images/star.png: one five-pointed star tile, white on transparent, 100x100,
# so that a tiled Image of it shows a row of stars. Standard library only.
import math, struct, zlib, os

N = 100
def inside(x, y):
    cx, cy = N / 2, N / 2 + 4
    pts = []
    for i in range(10):
        r = 46 if i % 2 == 0 else 19
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]; xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit

rows = b""
for y in range(N):
    rows += b"\0" + b"".join(b"\xff\xff\xff\xff" if inside(x + .5, y + .5) else b"\0\0\0\0" for x in range(N))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets/images/star.png")
open(out, "wb").write(png)
