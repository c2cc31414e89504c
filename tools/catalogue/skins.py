"""64x64 skin textures in the game's standard layout, and their front-view icons.

Each body part is a box unfolded onto the texture: for a box w wide, h tall and d deep whose
corner is at (u, v), the top is at (u+d, v), the bottom at (u+d+w, v), then on the row below
the right side (u, v+d), front (u+d, v+d), left (u+d+w, v+d) and back (u+2d+w, v+d).
"""
from PIL import Image, ImageDraw

# part: (u, v, w, h, d) of the base layer, then of its overlay layer
PARTS = {
    "head": ((0, 0, 8, 8, 8), (32, 0, 8, 8, 8)),
    "body": ((16, 16, 8, 12, 4), (16, 32, 8, 12, 4)),
    "rightArm": ((40, 16, 4, 12, 4), (40, 32, 4, 12, 4)),
    "leftArm": ((32, 48, 4, 12, 4), (48, 48, 4, 12, 4)),
    "rightLeg": ((0, 16, 4, 12, 4), (0, 32, 4, 12, 4)),
    "leftLeg": ((16, 48, 4, 12, 4), (0, 48, 4, 12, 4)),
}
SIDES = ("right", "front", "left", "back")


def faces(box):
    """The six face rectangles (x, y, width, height) of an unfolded box."""
    u, v, w, h, d = box
    return {
        "top": (u + d, v, w, d), "bottom": (u + d + w, v, w, d),
        "right": (u, v + d, d, h), "front": (u + d, v + d, w, h),
        "left": (u + d + w, v + d, d, h), "back": (u + 2 * d + w, v + d, w, h),
    }


def _hex(value):
    value = value.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


def _darker(colour, f=0.78):
    return tuple(int(c * f) for c in colour[:3]) + (colour[3],)


class Painter:
    def __init__(self):
        self.image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
        self.px = self.image.load()

    def face(self, part, side, overlay=False):
        return faces(PARTS[part][1 if overlay else 0])[side]

    def fill(self, part, colour, sides=("top", "bottom") + SIDES, overlay=False, rows=None):
        """Fills faces of a part; rows=(first, last) limits the side faces to some rows."""
        for side in sides:
            x, y, w, h = self.face(part, side, overlay)
            r0, r1 = (0, h - 1) if rows is None or side in ("top", "bottom") else rows
            for j in range(max(0, r0), min(h - 1, r1) + 1):
                for i in range(w):
                    self.px[x + i, y + j] = colour

    def dot(self, part, side, i, j, colour, overlay=False):
        x, y, w, h = self.face(part, side, overlay)
        if 0 <= i < w and 0 <= j < h:
            self.px[x + i, y + j] = colour

    def shade_noise(self, seed):
        """Slight per-pixel variation on opaque pixels so large areas read as cloth, not plastic."""
        for y in range(64):
            for x in range(64):
                r, g, b, a = self.px[x, y]
                if a == 255 and ((x * 7 + y * 13 + seed) % 11) == 0:
                    self.px[x, y] = _darker((r, g, b, a), 0.94)


def draw(outfit):
    """Paints one skin from its description in the catalogue."""
    p = Painter()
    skin = _hex(outfit["skin"])
    hair = _hex(outfit.get("hair", "#3a2a1a"))
    shirt = _hex(outfit["shirt"])
    trousers = _hex(outfit["trousers"])
    shoes = _hex(outfit.get("shoes", "#2a2a2a"))
    eyes = _hex(outfit.get("eyes", "#3050a0"))

    # head
    p.fill("head", skin)
    style = outfit.get("hairStyle", "short")
    if style != "bald":
        p.fill("head", hair, sides=("top",))
        front_rows = {"short": 1, "long": 1, "fringe": 2, "spiky": 1, "ponytail": 1}.get(style, 1)
        side_rows = {"short": 2, "long": 6, "fringe": 3, "spiky": 3, "ponytail": 3}.get(style, 2)
        back_rows = {"short": 4, "long": 7, "fringe": 5, "spiky": 5, "ponytail": 7}.get(style, 4)
        p.fill("head", hair, sides=("front",), rows=(0, front_rows - 1))
        p.fill("head", hair, sides=("left", "right"), rows=(0, side_rows - 1))
        p.fill("head", hair, sides=("back",), rows=(0, back_rows - 1))
        if style == "spiky":
            for i in range(0, 8, 2):
                p.dot("head", "front", i, 1, hair)
        if style == "long":
            for j in range(1, 7):
                p.dot("head", "front", 0, j, hair)
                p.dot("head", "front", 7, j, hair)
    white = (246, 246, 246, 255)
    p.dot("head", "front", 1, 4, white)
    p.dot("head", "front", 2, 4, eyes)
    p.dot("head", "front", 5, 4, eyes)
    p.dot("head", "front", 6, 4, white)
    p.dot("head", "front", 2, 3, _darker(hair, 0.9) if style != "bald" else _darker(skin))
    p.dot("head", "front", 5, 3, _darker(hair, 0.9) if style != "bald" else _darker(skin))
    p.dot("head", "front", 3, 6, _darker(skin, 0.7))
    p.dot("head", "front", 4, 6, _darker(skin, 0.7))
    p.dot("head", "front", 3, 5, _darker(skin, 0.88))
    if outfit.get("beard"):
        beard = _hex(outfit["beard"])
        for j in (5, 6, 7):
            for i in range(8):
                if not (j == 6 and i in (3, 4)):
                    p.dot("head", "front", i, j, beard)
        p.fill("head", beard, sides=("left", "right"), rows=(5, 7))

    # body and arms
    p.fill("body", shirt)
    sleeves = outfit.get("sleeves", "long")
    for arm in ("rightArm", "leftArm"):
        p.fill(arm, skin)
        last = {"long": 10, "short": 3, "none": -1}[sleeves]
        p.fill(arm, shirt, sides=("top",) + SIDES, rows=(0, last))
        if outfit.get("gloves"):
            p.fill(arm, _hex(outfit["gloves"]), sides=("bottom",) + SIDES, rows=(9, 11))
    pattern = outfit.get("pattern", "plain")
    second = _hex(outfit.get("second", "#ffffff"))
    x, y, w, h = p.face("body", "front")
    if pattern == "stripes":
        for side in SIDES:
            fx, fy, fw, fh = p.face("body", side)
            for j in range(1, fh, 3):
                for i in range(fw):
                    p.px[fx + i, fy + j] = second
    elif pattern == "vest":
        for j in range(h):
            for i in (3, 4):
                p.px[x + i, y + j] = second
    elif pattern == "suit":
        for j in range(0, 8):
            for i in (3, 4):
                p.px[x + i, y + j] = second
        for j in range(1, 6):
            p.px[x + 3 + (j % 2), y + j] = _hex(outfit.get("tie", "#a02030"))
    elif pattern == "emblem":
        for j, row in enumerate(("..##..", ".####.", "######", ".####.", "..##..")):
            for i, ch in enumerate(row):
                if ch == "#":
                    p.px[x + 1 + i, y + 2 + j] = second
    elif pattern == "apron":
        for j in range(2, h):
            for i in range(1, 7):
                p.px[x + i, y + j] = second
        p.px[x + 1, y + 1] = second
        p.px[x + 6, y + 1] = second
    elif pattern == "buttons":
        for j in range(2, 11, 3):
            p.px[x + 4, y + j] = second
    elif pattern == "belted":
        for side in SIDES:
            fx, fy, fw, fh = p.face("body", side)
            for i in range(fw):
                p.px[fx + i, fy + 9] = second
        p.px[x + 3, y + 9] = (230, 200, 80, 255)
        p.px[x + 4, y + 9] = (230, 200, 80, 255)
    if outfit.get("overalls"):
        overalls = trousers
        p.fill("body", overalls, sides=SIDES, rows=(6, 11))
        for j in range(0, 6):
            p.px[x + 1, y + j] = overalls
            p.px[x + 6, y + j] = overalls
        p.fill("body", overalls, sides=("back",), rows=(0, 11))

    # legs
    for leg in ("rightLeg", "leftLeg"):
        p.fill(leg, trousers)
        p.fill(leg, shoes, sides=("bottom",) + SIDES, rows=(10, 11))
        p.fill(leg, _darker(trousers, 0.85), sides=("left",) if leg == "rightLeg" else ("right",), rows=(0, 9))

    p.shade_noise(outfit.get("seed", len(outfit["slug"])))

    # overlay layers: hats, hoods, helmets, coats, boots
    hat = outfit.get("hat")
    if hat:
        kind, colour = hat["kind"], _hex(hat["colour"])
        trim = _hex(hat.get("trim", "#ffffff"))
        if kind == "cap":
            p.fill("head", colour, sides=("top",), overlay=True)
            p.fill("head", colour, sides=SIDES, rows=(0, 1), overlay=True)
            p.fill("head", trim, sides=("front",), rows=(2, 2), overlay=True)
        elif kind == "band":
            p.fill("head", colour, sides=SIDES, rows=(1, 1), overlay=True)
        elif kind in ("helmet", "hood", "space"):
            p.fill("head", colour, overlay=True, sides=("top",) + SIDES)
            top, bottom = {"helmet": (2, 5), "hood": (2, 7), "space": (2, 6)}[kind]
            fx, fy, fw, fh = p.face("head", "front", True)
            left, right = (1, 6) if kind != "helmet" else (1, 6)
            for j in range(top, bottom + 1):
                for i in range(left, right + 1):
                    p.px[fx + i, fy + j] = (0, 0, 0, 0) if kind != "space" else (90, 160, 220, 110)
            if kind == "helmet":
                for j in range(top, bottom + 2):
                    p.px[fx + 3, fy + j] = colour
                    p.px[fx + 4, fy + j] = colour
                p.fill("head", trim, sides=("top",), overlay=True)
        elif kind == "crown":
            for side in SIDES:
                fx, fy, fw, fh = p.face("head", side, True)
                for i in range(fw):
                    p.px[fx + i, fy + 1] = colour
                    if i % 2 == 0:
                        p.px[fx + i, fy] = colour
                p.px[fx + fw // 2, fy + 1] = trim
        elif kind == "wide":
            p.fill("head", colour, sides=("top",), overlay=True)
            p.fill("head", colour, sides=SIDES, rows=(0, 2), overlay=True)
            p.fill("head", trim, sides=SIDES, rows=(2, 2), overlay=True)
        elif kind == "chef":
            p.fill("head", colour, sides=("top",), overlay=True)
            p.fill("head", colour, sides=SIDES, rows=(0, 2), overlay=True)
            p.fill("head", trim, sides=SIDES, rows=(2, 2), overlay=True)
        elif kind == "mask":
            p.fill("head", colour, overlay=True, sides=("top",) + SIDES)
            fx, fy, fw, fh = p.face("head", "front", True)
            for i in range(0, 8):
                for j in (3, 4):
                    p.px[fx + i, fy + j] = (0, 0, 0, 0)
    if outfit.get("glasses"):
        g = _hex(outfit["glasses"])
        fx, fy, fw, fh = p.face("head", "front", True)
        for i in range(0, 8):
            p.px[fx + i, fy + 4] = g if i not in (0, 7) else (30, 30, 30, 255)
        p.px[fx + 3, fy + 4] = (30, 30, 30, 255)
        p.px[fx + 4, fy + 4] = (30, 30, 30, 255)
    coat = outfit.get("coat")
    if coat:
        c = _hex(coat["colour"])
        open_front = coat.get("open", True)
        p.fill("body", c, overlay=True, sides=SIDES, rows=(0, coat.get("length", 11)))
        if open_front:
            fx, fy, fw, fh = p.face("body", "front", True)
            for j in range(fh):
                for i in (3, 4):
                    p.px[fx + i, fy + j] = (0, 0, 0, 0)
        for arm in ("rightArm", "leftArm"):
            p.fill(arm, c, overlay=True, sides=SIDES, rows=(0, 9))
        if coat.get("trim"):
            t = _hex(coat["trim"])
            for arm in ("rightArm", "leftArm"):
                p.fill(arm, t, overlay=True, sides=SIDES, rows=(9, 9))
    if outfit.get("scarf"):
        s = _hex(outfit["scarf"])
        p.fill("body", s, overlay=True, sides=SIDES, rows=(0, 1))
        fx, fy, fw, fh = p.face("body", "front", True)
        for j in range(2, 6):
            p.px[fx + 5, fy + j] = s
    if outfit.get("boots"):
        b = _hex(outfit["boots"])
        for leg in ("rightLeg", "leftLeg"):
            p.fill(leg, b, overlay=True, sides=SIDES, rows=(7, 11))
    if outfit.get("pack"):
        k = _hex(outfit["pack"])
        fx, fy, fw, fh = p.face("body", "back", True)
        for j in range(1, 10):
            for i in range(1, 7):
                p.px[fx + i, fy + j] = k
    return p.image


def front_view(texture):
    """The front of the figure, 16x32, each part's overlay over its base, as the game shows it."""
    view = Image.new("RGBA", (16, 32), (0, 0, 0, 0))
    # viewer's left is the figure's right
    placement = {"head": (4, 0), "body": (4, 8), "rightArm": (0, 8), "leftArm": (12, 8),
                 "rightLeg": (4, 20), "leftLeg": (8, 20)}
    for part, (dx, dy) in placement.items():
        for layer in (0, 1):
            x, y, w, h = faces(PARTS[part][layer])["front"]
            view.alpha_composite(texture.crop((x, y, x + w, y + h)), (dx, dy))
    return view


def tile_colour(outfit):
    """The icon tile's colour: the most saturated of the outfit's main colours."""
    candidates = [outfit["shirt"], outfit["trousers"]] + ([outfit["hat"]["colour"]] if outfit.get("hat") else []) \
        + ([outfit["coat"]["colour"]] if outfit.get("coat") else [])

    def saturation(value):
        r, g, b, _ = _hex(value)
        return max(r, g, b) - min(r, g, b)
    best = max(candidates, key=saturation)
    # an outfit of whites and greys would vanish on a pale tile of its own colour
    return best if saturation(best) >= 40 else "#5a80c0"


def icon(texture, tint, size=256):
    """The front view scaled by whole pixels, no smoothing, on a soft tile."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    base = _hex(tint)
    light = tuple(min(255, int(c * 0.35 + 170)) for c in base[:3])
    dark = tuple(int(c * 0.35 + 60) for c in base[:3])
    draw.rounded_rectangle([0, 0, size - 1, size - 1], radius=size // 8, fill=dark)
    draw.rounded_rectangle([10, 10, size - 11, size - 11], radius=size // 10, fill=light)
    view = front_view(texture)
    scale = (size - 32) // view.height
    big = view.resize((view.width * scale, view.height * scale), Image.Resampling.NEAREST)
    shadow = Image.new("RGBA", big.size, (0, 0, 0, 0))
    shadow.paste((0, 0, 0, 70), mask=big.getchannel("A"))
    at = ((size - big.width) // 2, (size - big.height) // 2)
    image.alpha_composite(shadow, (at[0] + 6, at[1] + 4))
    image.alpha_composite(big, at)
    return image
