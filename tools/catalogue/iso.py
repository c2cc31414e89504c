"""Isometric block scenes: seeded block textures, cube sprites and a painter's-order renderer."""
import random

from PIL import Image, ImageDraw

TEXELS = 8  # texels along a block's edge; few and large reads as blocks, not noise

# name: (top colours, side colours, pattern). Colours are RGB(A) tuples; the pattern picks how
# texels are laid out.
MATERIALS = {
    "grass": ([(96, 168, 64), (84, 152, 56), (110, 180, 72)], [(134, 96, 62), (120, 84, 54), (146, 106, 70)], "grass"),
    "dirt": ([(134, 96, 62), (120, 84, 54), (146, 106, 70)], None, "noise"),
    "stone": ([(128, 128, 132), (116, 116, 120), (140, 140, 144)], None, "noise"),
    "cobble": ([(112, 112, 116), (90, 90, 96), (140, 140, 146)], None, "cobble"),
    "sand": ([(224, 206, 150), (214, 194, 138), (232, 216, 164)], None, "noise"),
    "sandstone": ([(222, 200, 140), (206, 184, 124)], [(216, 192, 132), (196, 172, 114)], "stripes"),
    "snow": ([(240, 246, 252), (228, 236, 246), (250, 252, 255)], [(240, 246, 252), (134, 96, 62), (120, 84, 54)], "snowy"),
    "ice": ([(168, 204, 240), (150, 190, 232), (184, 216, 246)], None, "noise"),
    "planks": ([(176, 132, 80), (160, 118, 70), (190, 146, 92)], None, "planks"),
    "darkplanks": ([(104, 72, 44), (92, 62, 38), (118, 84, 52)], None, "planks"),
    "log": ([(180, 140, 88), (150, 112, 68)], [(104, 78, 48), (88, 64, 40), (118, 90, 56)], "log"),
    "birchlog": ([(200, 180, 130), (180, 160, 112)], [(228, 228, 220), (60, 56, 52), (210, 210, 204)], "birch"),
    "leaves": ([(56, 132, 48), (46, 116, 40), (70, 150, 58)], None, "leaves"),
    "pinkleaves": ([(240, 160, 196), (226, 140, 180), (250, 184, 214)], None, "leaves"),
    "autumnleaves": ([(222, 120, 40), (200, 92, 32), (236, 162, 56)], None, "leaves"),
    "darkleaves": ([(36, 96, 56), (28, 82, 48), (46, 110, 66)], None, "leaves"),
    "water": ([(54, 110, 214, 210), (64, 124, 226, 210), (48, 100, 200, 210)], None, "water"),
    "lava": ([(236, 96, 24), (250, 150, 40), (214, 64, 20)], None, "noise"),
    "brick": ([(160, 72, 56), (140, 60, 48)], None, "brick"),
    "glass": ([(200, 230, 246, 90), (230, 246, 255, 160)], None, "glass"),
    "lamp": ([(255, 226, 120), (250, 196, 80), (255, 244, 180)], None, "lamp"),
    "obsidian": ([(36, 24, 52), (28, 18, 42), (54, 38, 76)], None, "noise"),
    "crystal": ([(150, 90, 230), (186, 130, 250), (120, 70, 200)], None, "crystal"),
    "aquacrystal": ([(70, 210, 220), (120, 236, 240), (40, 170, 190)], None, "crystal"),
    "ruby": ([(128, 128, 132), (116, 116, 120)], None, "ore:220,40,60"),
    "sapphire": ([(128, 128, 132), (116, 116, 120)], None, "ore:50,90,230"),
    "jade": ([(128, 128, 132), (116, 116, 120)], None, "ore:40,190,110"),
    "gold": ([(128, 128, 132), (116, 116, 120)], None, "ore:244,200,60"),
    "rubyblock": ([(210, 36, 58), (236, 70, 88), (170, 24, 44)], None, "gem"),
    "sapphireblock": ([(44, 84, 214), (80, 124, 240), (30, 60, 170)], None, "gem"),
    "hive": ([(232, 180, 60), (214, 156, 44)], [(232, 180, 60), (120, 84, 40)], "hive"),
    "honey": ([(246, 176, 40, 230), (250, 200, 80, 230)], None, "noise"),
    "hay": ([(220, 190, 70), (200, 166, 52)], [(212, 180, 64), (170, 130, 40)], "hay"),
    "wool_red": ([(196, 52, 48), (180, 44, 42)], None, "noise"),
    "wool_white": ([(236, 236, 232), (222, 222, 218)], None, "noise"),
    "wool_blue": ([(58, 84, 180), (50, 74, 164)], None, "noise"),
    "wool_yellow": ([(240, 204, 60), (226, 188, 48)], None, "noise"),
    "wool_black": ([(36, 36, 42), (28, 28, 34)], None, "noise"),
    "wool_green": ([(80, 150, 60), (68, 134, 52)], None, "noise"),
    "wool_orange": ([(236, 136, 40), (220, 120, 32)], None, "noise"),
    "wool_purple": ([(126, 64, 170), (112, 54, 152)], None, "noise"),
    "wool_grey": ([(110, 110, 116), (96, 96, 102)], None, "noise"),
    "wool_pink": ([(238, 150, 180), (226, 134, 166)], None, "noise"),
    "wool_brown": ([(110, 76, 50), (96, 66, 42)], None, "noise"),
    "iron": ([(210, 212, 216), (190, 192, 198), (228, 230, 234)], None, "plate"),
    "copper": ([(200, 110, 70), (180, 96, 60), (220, 134, 88)], None, "plate"),
    "rail": ([(120, 120, 126), (104, 104, 110)], None, "noise"),
    "cactus": ([(84, 150, 60), (70, 132, 50)], [(72, 140, 54), (50, 110, 40), (200, 220, 150)], "cactus"),
    "coral_pink": ([(236, 100, 140), (250, 140, 170), (210, 80, 120)], None, "leaves"),
    "coral_yellow": ([(240, 200, 60), (250, 226, 110), (214, 170, 40)], None, "leaves"),
    "coral_blue": ([(60, 130, 230), (100, 170, 246), (40, 100, 200)], None, "leaves"),
    "prismarine": ([(90, 170, 150), (70, 146, 130), (110, 190, 170)], None, "cobble"),
    "redsand": ([(190, 100, 50), (176, 90, 44), (204, 114, 60)], None, "noise"),
    "crop": ([(134, 96, 62), (96, 66, 40)], [(134, 96, 62), (120, 84, 54)], "farmland"),
    "pumpkin": ([(224, 132, 30), (204, 114, 24)], [(236, 148, 40), (190, 100, 20)], "pumpkin"),
    "melon": ([(110, 170, 50), (60, 120, 30)], None, "stripes"),
    "bookshelf": ([(176, 132, 80), (160, 118, 70)], [(120, 40, 40), (40, 80, 140), (60, 120, 60)], "books"),
    "mossy": ([(112, 112, 116), (90, 90, 96)], [(80, 140, 60), (112, 112, 116)], "cobble"),
    "elevator": ([(70, 80, 96), (240, 200, 60)], None, "elevator"),
    "checker": ([(236, 236, 236), (40, 40, 44)], None, "checker"),
}


def _shade(colour, factor):
    rgb = tuple(max(0, min(255, int(c * factor))) for c in colour[:3])
    return rgb + (colour[3] if len(colour) > 3 else 255,)


def _texture(name, side):
    """One face's texture; the same material and face always give the same texels."""
    top, sides, pattern = MATERIALS[name]
    colours = sides if (side and sides) else top
    rng = random.Random(f"{name}/{'side' if side else 'top'}")
    n = TEXELS
    image = Image.new("RGBA", (n, n))
    px = image.load()
    for y in range(n):
        for x in range(n):
            c = rng.choice(colours)
            if pattern == "grass" and side:
                c = rng.choice(top) if y < 2 or (y == 2 and rng.random() < 0.5) else rng.choice(sides)
            elif pattern == "snowy" and side:
                c = colours[0] if y < 2 or (y == 2 and rng.random() < 0.5) else rng.choice(colours[1:])
            elif pattern == "planks":
                c = colours[1] if y % 4 == 3 else (colours[0] if (x + y // 4 * 3) % 8 else colours[1])
            elif pattern == "log":
                if side:
                    c = colours[(x * 7 + y) % 3 if x % 3 else 1]
                else:
                    ring = max(abs(x - 3.5), abs(y - 3.5))
                    c = colours[int(ring) % 2] if ring < 3 else sides[1]
            elif pattern == "birch":
                if side:
                    c = colours[1] if rng.random() < 0.12 else colours[0]
                else:
                    c = colours[0] if max(abs(x - 3.5), abs(y - 3.5)) < 3 else (228, 228, 220)
            elif pattern == "brick":
                offset = 2 if (y // 3) % 2 else 0
                c = (186, 174, 158) if y % 3 == 2 or (x + offset) % 4 == 0 else rng.choice(colours)
            elif pattern == "cobble":
                c = colours[1] if (x * 3 + y * 5) % 7 == 0 or rng.random() < 0.15 else rng.choice(colours[::2] + colours)
                if side and sides and y >= 6:
                    c = sides[1]
                if side and sides and y < 2:
                    c = sides[0]
            elif pattern == "glass":
                c = colours[1] if x in (0, n - 1) or y in (0, n - 1) or x == y else colours[0]
            elif pattern == "lamp":
                d = max(abs(x - 3.5), abs(y - 3.5))
                c = colours[2] if d < 2 else (colours[1] if d >= 3 else colours[0])
            elif pattern == "crystal":
                c = colours[1] if (x + y) % 5 == 0 else (colours[2] if (x - y) % 6 == 0 else colours[0])
            elif pattern.startswith("ore:"):
                spot = tuple(int(v) for v in pattern[4:].split(","))
                c = spot if ((x * 5 + y * 3) % 11 in (0, 1) and rng.random() < 0.8) else rng.choice(colours)
            elif pattern == "gem":
                c = colours[1] if x == y or x + 1 == y else (colours[2] if x in (0, n - 1) or y in (0, n - 1) else colours[0])
            elif pattern == "hive":
                c = colours[1] if (y % 3 == 0) else colours[0]
            elif pattern == "hay":
                c = colours[1] if x % 3 == 0 or (side and y in (2, 5)) else colours[0]
            elif pattern == "stripes":
                c = colours[1] if (x // 2) % 2 else colours[0]
            elif pattern == "cactus":
                c = colours[0] if x % 3 else colours[1]
                if side and (x * 5 + y * 3) % 9 == 0:
                    c = colours[2]
            elif pattern == "farmland":
                c = colours[1] if x % 2 == 0 and not side else colours[0]
            elif pattern == "pumpkin":
                c = colours[1] if x % 3 == 0 else colours[0]
                if not side and 3 <= x <= 4 and 3 <= y <= 4:
                    c = (90, 120, 40)
            elif pattern == "books":
                if not side:
                    c = top[(x + y) % 2]
                elif y in (0, n - 1) or y == 4:
                    c = top[1]
                else:
                    c = colours[(x // 2) % 3]
            elif pattern == "plate":
                c = colours[1] if x in (0, n - 1) or y in (0, n - 1) else colours[2 if (x + y) % 7 == 0 else 0]
            elif pattern == "elevator":
                arrow = (abs(x - 3.5) < 2.2 - (y - 1) * 0.7 and 1 <= y <= 3) or (3 <= x <= 4 and 3 <= y <= 6)
                c = colours[1] if arrow else colours[0]
            elif pattern == "checker":
                c = colours[(x // 2 + y // 2) % 2]
            elif pattern == "water":
                c = colours[1] if (x + 2 * y) % 7 == 0 else rng.choice(colours)
            elif pattern == "leaves":
                if rng.random() < 0.18:
                    c = _shade(c, 0.72)
            if len(c) == 3:
                c = c + (255,)
            px[x, y] = c
    return image


def _tinted(image, factor):
    out = image.copy()
    px = out.load()
    for y in range(out.height):
        for x in range(out.width):
            px[x, y] = _shade(px[x, y], factor)
    return out


def _face(texture, size, origin, eu, ev):
    """Maps a texture onto a parallelogram (origin, origin+eu, origin+ev) of a size x size sprite."""
    n = texture.width
    a, b = eu[0] / n, ev[0] / n
    c, d = eu[1] / n, ev[1] / n
    det = a * d - b * c
    # Inverse of [[a, b], [c, d]] maps sprite pixels back to texels.
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    ox, oy = origin
    coeffs = (ia, ib, -(ia * ox + ib * oy), ic, id_, -(ic * ox + id_ * oy))
    return texture.transform((size, size), Image.Transform.AFFINE, coeffs, resample=Image.Resampling.NEAREST,
                             fillcolor=(0, 0, 0, 0))


_cubes = {}


def cube(material, half):
    """A block sprite 2*half pixels wide and tall: top, left and right faces, lit from the left."""
    key = (material, half)
    if key not in _cubes:
        a = half
        size = 2 * a
        top = _texture(material, False)
        side = _texture(material, True)
        sprite = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        faces = [
            (_tinted(top, 1.0), (a, 0), (a, a / 2), (-a, a / 2)),
            (_tinted(side, 0.8), (0, a / 2), (a, a / 2), (0, a)),
            (_tinted(side, 0.62), (a, a), (a, -a / 2), (0, a)),
        ]
        for texture, origin, eu, ev in faces:
            sprite.alpha_composite(_face(texture, size, origin, eu, ev))
        _cubes[key] = sprite
    return _cubes[key]


def _paste(canvas, sprite, x, y):
    """Composites a sprite that may hang over the canvas edge."""
    left, top = max(0, -x), max(0, -y)
    if left >= sprite.width or top >= sprite.height:
        return
    if left or top:
        sprite = sprite.crop((left, top, sprite.width, sprite.height))
    canvas.alpha_composite(sprite, (x + left, y + top))


class World:
    """Blocks on an integer grid plus upright pixel sprites; x runs to the lower right, y to the
    lower left, z up."""

    def __init__(self):
        self.blocks = {}
        self.sprites = []  # (x, y, z, image, height in blocks)

    def put(self, x, y, z, material):
        self.blocks[(x, y, z)] = material

    def box(self, x0, y0, z0, x1, y1, z1, material, hollow=False):
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                for z in range(z0, z1 + 1):
                    edge = x in (x0, x1) or y in (y0, y1) or z in (z0, z1)
                    if not hollow or edge:
                        self.put(x, y, z, material)

    def remove(self, x, y, z):
        self.blocks.pop((x, y, z), None)

    def top(self, x, y):
        zs = [z for (bx, by, z) in self.blocks if bx == x and by == y]
        return max(zs) if zs else -1

    def sprite(self, x, y, z, image, height=1.0):
        self.sprites.append((x, y, z, image, height))

    def rotated(self, quarter_turns):
        """The same world seen from another side: turned by quarter turns about the vertical axis."""
        if quarter_turns % 4 == 0 or not self.blocks:
            return self
        cells = list(self.blocks) + [(x, y, z) for x, y, z, _, _ in self.sprites]
        span = max(max(x for x, _, _ in cells), max(y for _, y, _ in cells))

        def turn(x, y):
            for _ in range(quarter_turns % 4):
                x, y = span - y, x
            return x, y
        out = World()
        for (x, y, z), material in self.blocks.items():
            out.put(*turn(x, y), z, material)
        out.sprites = [(*turn(x, y), z, image, height) for x, y, z, image, height in self.sprites]
        return out

    def render(self, width, height, background, margin=0.1, max_half=44):
        """Draws the world centred on the background, as large as fits."""
        if not self.blocks and not self.sprites:
            return background
        cells = list(self.blocks) + [(x, y, z) for x, y, z, _, _ in self.sprites]
        # Extents at half-width 1: a block at (x, y, z) spans sx in [x-y-1, x-y+1] and
        # sy in [(x+y)/2 - z, (x+y)/2 - z + 2].
        min_sx = min(x - y - 1 for x, y, z in cells)
        max_sx = max(x - y + 1 for x, y, z in cells)
        min_sy = min((x + y) / 2 - z - 0.5 for x, y, z in cells)
        max_sy = max((x + y) / 2 - z + 2 for x, y, z in cells)
        half = int(min(width * (1 - 2 * margin) / (max_sx - min_sx),
                       height * (1 - 2 * margin) / (max_sy - min_sy), max_half))
        off_x = (width - (max_sx - min_sx) * half) / 2 - min_sx * half
        off_y = (height - (max_sy - min_sy) * half) / 2 - min_sy * half
        items = [(x + y + z, 0, x, y, z, m) for (x, y, z), m in self.blocks.items()]
        items += [(x + y + z + 0.5, 1, x, y, z, (img, h)) for x, y, z, img, h in self.sprites]
        items.sort(key=lambda item: (item[0], item[1], item[4], item[2]))
        canvas = background.convert("RGBA")
        for _, kind, x, y, z, what in items:
            sx = off_x + (x - y - 1) * half
            sy = off_y + ((x + y) / 2 - z) * half
            if kind == 0:
                _paste(canvas, cube(what, half), int(round(sx)), int(round(sy)))
            else:
                img, h = what
                scale = max(1, int(round(h * 2 * half / img.height)))
                art = img.resize((img.width * scale, img.height * scale), Image.Resampling.NEAREST)
                px = int(round(sx + half - art.width / 2))
                py = int(round(sy + half * 1.5 - art.height))
                _paste(canvas, art, px, py)
        return canvas


def sky(width, height, top, bottom, rng, clouds=3, stars=0, sun=None):
    """A stepped vertical gradient with blocky clouds, stars and a square sun or moon."""
    image = Image.new("RGBA", (width, height))
    draw = ImageDraw.Draw(image)
    bands = 24
    for i in range(bands):
        t = i / (bands - 1)
        colour = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3))
        draw.rectangle([0, i * height // bands, width, (i + 1) * height // bands], fill=colour)
    for _ in range(stars):
        x, y = rng.randrange(width), rng.randrange(height * 2 // 3)
        s = rng.choice((2, 2, 4))
        draw.rectangle([x, y, x + s - 1, y + s - 1], fill=(240, 240, 255))
    if sun:
        x, y, colour = sun
        draw.rectangle([x - 34, y - 34, x + 34, y + 34], fill=colour)
        draw.rectangle([x - 24, y - 24, x + 24, y + 24], fill=tuple(min(255, c + 24) for c in colour))
    for _ in range(clouds):
        cx, cy = rng.randrange(width), rng.randrange(20, height // 3)
        for _ in range(3):
            w, h = rng.randrange(60, 150), rng.randrange(16, 30)
            ox = rng.randrange(-60, 60)
            draw.rectangle([cx + ox, cy, cx + ox + w, cy + h], fill=(250, 250, 255, 255))
            cy += rng.choice((-12, 12))
    return image


def pixel_art(rows, palette):
    """An RGBA image from rows of characters; '.' is transparent."""
    image = Image.new("RGBA", (max(len(r) for r in rows), len(rows)), (0, 0, 0, 0))
    px = image.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != "." and ch != " ":
                c = palette[ch]
                px[x, y] = c if len(c) == 4 else c + (255,)
    return image
