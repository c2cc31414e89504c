"""The block scenes of each mod's screenshots and icon: one builder per theme."""
import random

from PIL import Image, ImageDraw

import iso
import items

SKIES = {
    "day": ((104, 170, 238), (196, 228, 250), dict(clouds=4, sun=(820, 80, (255, 236, 140)))),
    "noon": ((84, 150, 230), (176, 216, 248), dict(clouds=6)),
    "dusk": ((60, 60, 130), (246, 160, 110), dict(clouds=2, sun=(140, 420, (255, 196, 120)))),
    "night": ((10, 14, 40), (40, 50, 100), dict(clouds=0, stars=90, sun=(800, 90, (226, 230, 240)))),
    "storm": ((70, 76, 90), (140, 146, 160), dict(clouds=9)),
    "cave": ((18, 16, 26), (46, 40, 60), dict(clouds=0, stars=0)),
    "sea": ((14, 60, 120), (40, 140, 190), dict(clouds=0, stars=0)),
    "desert": ((120, 180, 240), (250, 220, 170), dict(clouds=1, sun=(780, 90, (255, 244, 200)))),
    "magic": ((40, 20, 70), (130, 70, 160), dict(clouds=0, stars=60)),
    "room": ((60, 48, 44), (92, 74, 64), dict(clouds=0)),
}


def background(name, width, height, rng):
    top, bottom, extra = SKIES[name]
    return iso.sky(width, height, top, bottom, rng, **extra)


# ---- building blocks of scenes -------------------------------------------------------------

def island(w, sx, sy, ground="grass", under="dirt", depth=1, hills=0, rng=None):
    for x in range(sx):
        for y in range(sy):
            h = 0
            if hills and rng is not None and rng.random() < hills:
                h = 1
            for z in range(depth):
                w.put(x, y, z, under)
            for z in range(depth, depth + h + 1):
                w.put(x, y, z, ground if z == depth + h else under)


def ground_z(w, x, y):
    return w.top(x, y) + 1


def tree(w, x, y, trunk="log", leaves="leaves", height=3, rng=None):
    z = ground_z(w, x, y)
    for i in range(height):
        w.put(x, y, z + i, trunk)
    top = z + height
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            w.put(x + dx, y + dy, top, leaves)
            if abs(dx) + abs(dy) < 2:
                w.put(x + dx, y + dy, top + 1, leaves)
    w.remove(x, y, top - 1)
    w.put(x, y, top - 1, trunk)


def spruce(w, x, y, rng=None):
    z = ground_z(w, x, y)
    for i in range(5):
        w.put(x, y, z + i, "log")
    for level, r in ((2, 1), (3, 1), (4, 0), (5, 0)):
        for dx in range(-r, r + 1):
            for dy in range(-r, r + 1):
                if (dx, dy) != (0, 0) or level == 5:
                    w.put(x + dx, y + dy, z + level, "darkleaves")


def house(w, x, y, sx=4, sy=4, walls="planks", roof="darkplanks", height=3):
    z = ground_z(w, x, y)
    w.box(x, y, z, x + sx - 1, y + sy - 1, z + height - 1, walls, hollow=True)
    w.remove(x + sx - 1, y + sy // 2, z)
    w.remove(x + sx - 1, y + sy // 2, z + 1)
    w.put(x + 1, y + sy - 1, z + 1, "glass")
    for i in range(0, (min(sx, sy) + 1) // 2):
        w.box(x + i, y + i, z + height + i, x + sx - 1 - i, y + sy - 1 - i, z + height + i, roof)


def figure(w, x, y, body, head, legs=None, tall=True):
    """A block person or mob: legs, body, head stacked on one cell."""
    z = ground_z(w, x, y)
    w.put(x, y, z, legs or body)
    if tall:
        w.put(x, y, z + 1, body)
        z += 1
    w.put(x, y, z + 1, head)


def animal(w, x, y, body, head):
    z = ground_z(w, x, y)
    w.put(x, y, z, body)
    w.put(x + 1, y, z, body)
    w.put(x + 2, y, z + 1, head)
    w.put(x + 2, y, z, body)


def item_sprite(w, x, y, name, height=0.9):
    w.sprite(x, y, ground_z(w, x, y), items.item(name), height)


def scatter(w, rng, sx, sy, count, place, keep_clear=()):
    spots = [(x, y) for x in range(sx) for y in range(sy) if (x, y) not in keep_clear]
    rng.shuffle(spots)
    for x, y in spots[:count]:
        place(x, y)


# ---- themes ---------------------------------------------------------------------------------

def lumberjack(w, rng, shot):
    n = 10 + shot
    island(w, n, n, hills=0.15, rng=rng)
    for i in range(5 + shot * 2):
        x, y = rng.randrange(1, n - 1), rng.randrange(1, n - 1)
        (tree if rng.random() < 0.6 else lambda w, x, y: tree(w, x, y, "birchlog", "leaves", 4))(w, x, y)
    for i in range(3):
        x = rng.randrange(0, n - 3)
        w.box(x, n - 1, ground_z(w, x, n - 1), x + 2, n - 1, ground_z(w, x, n - 1), "log")
    item_sprite(w, n - 2, 1, "axe", 1.2)
    return "day" if shot % 2 == 0 else "noon"


def farmstead(w, rng, shot):
    n = 11
    island(w, n, n)
    water_row = 3 + shot % 4
    for x in range(1, 7):
        for y in range(1, 9):
            if y == water_row:
                w.put(x, y, 1, "water")
                continue
            w.put(x, y, 1, "crop")
            if (x + y + shot) % 4:
                w.sprite(x, y, 2, items.item("wheat" if (y + shot) % 3 else "pumpkin"), 0.85)
    house(w, 7, 1, 4, 4, "planks", "darkplanks")
    for y in range(6, 10, 2):
        w.put(8, y, 2, "hay")
        w.put(9, y, 2, "pumpkin" if shot % 2 else "melon")
    figure(w, 7, 9, "wool_blue", "wool_brown")
    return ["day", "dusk", "noon"][shot % 3]


def cosy_furniture(w, rng, shot):
    n = 9
    for x in range(n):
        for y in range(n):
            w.put(x, y, 0, "planks" if (x + y) % 2 else "darkplanks")
    for i in range(n):
        for z in range(1, 5):
            w.put(0, i, z, "brick" if shot % 2 else "wool_white")
            w.put(i, 0, z, "brick" if shot % 2 else "wool_white")
    w.put(0, 4, 2, "glass")
    w.put(0, 5, 2, "glass")
    w.box(1, 1, 1, 1, 3, 3, "bookshelf")
    w.box(4, 4, 1, 5, 5, 1, "planks")
    w.put(4, 4, 2, "lamp")
    for x, y in ((3, 4), (6, 5), (4, 6)):
        item_sprite(w, x, y, "chair", 1.0)
    w.box(6, 1, 1, 7, 2, 1, ["wool_red", "wool_blue", "wool_green"][shot % 3])
    w.put(7, 1, 2, ["wool_red", "wool_blue", "wool_green"][shot % 3])
    w.put(2, 7, 1, "lamp")
    return "room"


def dragon_body(w, ox, oy, oz, scale_colour="wool_red", belly="wool_orange"):
    """A dragon in flight, nose towards +x: two-block-wide body, spread wings, raised neck."""
    for i in range(5):
        for dy in (0, 1):
            w.put(ox + i, oy + dy, oz, scale_colour)
        w.put(ox + i, oy, oz - 1, belly)
        w.put(ox + i, oy + 1, oz - 1, belly)
    for i, (dx, dz) in enumerate(((-1, 0), (-2, -1), (-3, -1), (-4, -2))):
        w.put(ox + dx, oy + (i % 2), oz + dz, scale_colour)
    w.put(ox + 5, oy, oz + 1, scale_colour)
    w.put(ox + 5, oy + 1, oz + 1, scale_colour)
    for dx in (6, 7):
        for dy in (0, 1):
            for dz in (2, 3):
                w.put(ox + dx, oy + dy, oz + dz, scale_colour)
    w.put(ox + 8, oy, oz + 2, belly)
    w.put(ox + 8, oy + 1, oz + 2, belly)
    w.put(ox + 6, oy, oz + 4, "wool_black")
    w.put(ox + 6, oy + 1, oz + 4, "wool_black")
    w.put(ox + 7, oy + 1, oz + 3, "wool_yellow")
    for span in range(1, 5):
        lift = 1 if span < 3 else (2 if span == 3 else 1)
        for dx in range(1, 4 - span // 3):
            w.put(ox + dx, oy - span, oz + lift, scale_colour if span < 4 else belly)
            w.put(ox + dx, oy + 1 + span, oz + lift, scale_colour if span < 4 else belly)


def ember_dragons(w, rng, shot):
    n = 10
    island(w, n, n, ground="stone", under="obsidian")
    for x, y in ((2, 2), (3, 2), (2, 3), (6, 7), (7, 7)):
        w.put(x, y, 1, "lava")
    colours = [("wool_red", "wool_orange"), ("wool_green", "wool_yellow"), ("wool_purple", "wool_pink"),
               ("wool_black", "wool_red")][shot % 4]
    dragon_body(w, 1, 4, 7 + shot % 2, *colours)
    w.box(7, 1, 2, 8, 2, 4 + shot, "obsidian")
    return ["dusk", "night", "storm", "dusk"][shot % 4]


def car(w, x, y, colour):
    """A two-wide, three-long car facing +x: wheels, body, glass cabin."""
    for dx, dy in ((0, 0), (2, 0), (0, 1), (2, 1)):
        w.put(x + dx, y + dy, 2, "wool_black")
    w.put(x + 1, y, 2, colour)
    w.put(x + 1, y + 1, 2, colour)
    w.box(x, y, 3, x + 2, y + 1, 3, colour)
    w.put(x + 1, y, 4, "glass")
    w.put(x + 1, y + 1, 4, "glass")
    w.put(x, y, 4, colour)
    w.put(x, y + 1, 4, colour)
    w.put(x + 2, y, 3, "lamp")


def road_racers(w, rng, shot):
    n = 13
    island(w, n, n, hills=0, rng=rng)
    for x in range(n):
        for y in (4, 5, 6, 7):
            w.put(x, y, 1, "wool_grey" if y in (4, 7) else "wool_black")
        if x % 3 == 0:
            w.put(x, 5, 1, "wool_white")
    colours = ["wool_red", "wool_blue", "wool_yellow", "wool_green"]
    car(w, 1 + shot * 2, 6, colours[shot % 4])
    car(w, 8 - shot, 4, colours[(shot + 1) % 4])
    tree(w, 2, 10)
    tree(w, 10, 11)
    house(w, 7, 0, 4, 3, "brick", "cobble")
    house(w, 1, 0, 3, 3, "planks", "darkplanks")
    return "noon" if shot % 2 else "day"


def backpacks(w, rng, shot):
    n = 10
    island(w, n, n, hills=0.1, rng=rng)
    z = ground_z(w, 4, 4)
    w.box(3, 3, z, 6, 6, z, "wool_orange")
    w.box(4, 3, z + 1, 5, 6, z + 1, "wool_orange")
    w.remove(6, 4, z)
    w.put(7, 7, ground_z(w, 7, 7), "cobble")
    w.sprite(7, 7, ground_z(w, 7, 7), items.item("lantern"), 0.6)
    for x, name in ((1, "backpack"), (8, "backpack"), (2, "pickaxe")):
        item_sprite(w, x, 8, name, 1.0)
    spruce(w, 1, 1)
    spruce(w, 8, 2)
    return ["dusk", "day", "night"][shot % 3]


def gem_ores(w, rng, shot):
    n = 9
    for x in range(n):
        for y in range(n):
            for z in range(5):
                w.put(x, y, z, "stone")
            w.put(x, y, 5, "grass")
    ores = ["ruby", "sapphire", "jade", "gold"]
    for _ in range(14):
        w.put(rng.randrange(n), rng.randrange(n), rng.randrange(1, 5), rng.choice(ores))
    # a cut-away corner shows the veins inside
    for x in range(4, n):
        for y in range(4, n):
            for z in range(2, 6):
                w.remove(x, y, z)
    for x in range(4, n):
        w.put(x, 4, 2 + x % 3, ores[(x + shot) % 4])
    w.put(6, 6, 2, "rubyblock" if shot % 2 else "sapphireblock")
    item_sprite(w, 7, 7, "gem", 0.9)
    item_sprite(w, 5, 7, "pickaxe", 1.0)
    return ["cave", "day", "cave"][shot % 3]


def loyal_pets(w, rng, shot):
    n = 10
    island(w, n, n)
    coats = [("wool_brown", "wool_brown"), ("wool_white", "wool_grey"), ("wool_orange", "wool_white"),
             ("wool_black", "wool_white")]
    for i in range(2 + shot % 2):
        body, head = coats[(i + shot) % 4]
        animal(w, 1 + i * 3, 2 + (i * 2) % 5, body, head)
    house(w, 6, 6, 3, 3, "planks", "wool_red", 2)
    tree(w, 8, 1)
    figure(w, 4, 7, "wool_green", "wool_brown", "wool_blue")
    item_sprite(w, 2, 8, "dog", 1.0)
    return ["day", "noon", "dusk", "day"][shot % 4]


def castle_kit(w, rng, shot):
    n = 12
    island(w, n, n, ground="grass")
    z = 2
    w.box(1, 1, z, 10, 10, z + 2, "cobble", hollow=True)
    for x in range(1, 11):
        for y in range(1, 11):
            if x in (2, 3, 4, 5, 6, 7, 8, 9) and y in (2, 3, 4, 5, 6, 7, 8, 9):
                w.remove(x, y, z + 2)
                w.remove(x, y, z + 1)
                w.remove(x, y, z)
    for x in range(1, 11, 2):
        w.put(x, 1, z + 3, "mossy" if shot % 2 else "cobble")
        w.put(1, x, z + 3, "cobble")
    for tx, ty in ((1, 1), (10, 1), (1, 10), (10, 10)):
        w.box(tx, ty, z, tx, ty, z + 5 + shot % 2, "stone")
        w.put(tx, ty, z + 6 + shot % 2, "wool_red")
    w.remove(10, 5, z)
    w.remove(10, 6, z)
    w.remove(10, 5, z + 1)
    w.remove(10, 6, z + 1)
    w.box(4, 4, z, 7, 7, z + 4, "stone", hollow=True)
    w.put(7, 5, z + 5, "lamp")
    return ["day", "dusk", "night"][shot % 3]


def four_seasons(w, rng, shot):
    n = 12
    island(w, n, n)
    quads = [((0, 0), "snow", "snow"), ((6, 0), "grass", "pinkleaves"), ((0, 6), "grass", "leaves"),
             ((6, 6), "grass", "autumnleaves")]
    for (qx, qy), top, leaves in quads:
        for x in range(qx, qx + 6):
            for y in range(qy, qy + 6):
                w.put(x, y, 1, top)
        tree(w, qx + 2 + shot % 2, qy + 3, "log", leaves if leaves != "snow" else "snow")
    w.put(3, 1, 2, "ice")
    w.put(9, 9, 2, "pumpkin")
    item_sprite(w, 10, 2, "blossom", 0.7)
    item_sprite(w, 10, 10, "leaf", 0.8)
    return ["day", "noon", "dusk", "day", "noon"][shot % 5]


def lanterns(w, rng, shot):
    n = 11
    island(w, n, n, ground="grass", under="stone")
    for x in range(n):
        w.put(x, 5, 1, "cobble")
    house(w, 1, 0, 4, 4, "planks", "darkplanks")
    house(w, 6, 7, 4, 4, "brick", "darkplanks")
    for x in range(1, n, 3):
        w.put(x, 4, 2, "cobble")
        w.put(x, 4, 3, "lamp")
        w.sprite(x, 6, 2, items.item("lantern"), 0.6)
    w.put(8, 2, 2, "lamp")
    return "night" if shot != 1 else "dusk"


def deep_sea_fishing(w, rng, shot):
    n = 12
    for x in range(n):
        for y in range(n):
            w.put(x, y, 0, "sand")
            w.put(x, y, 1, "water")
    for x in range(0, 3):
        for y in range(n):
            w.put(x, y, 1, "sand")
    for x in range(3, 8):
        w.put(x, 5, 2, "planks")
        w.put(x, 6, 2, "planks")
    w.put(7, 5, 3, "log")
    w.box(8, 2 + shot, 2, 10, 3 + shot, 2, "darkplanks")
    w.put(9, 2 + shot, 3, "wool_white")
    for i in range(4):
        w.sprite(rng.randrange(4, n), rng.randrange(0, n), 1, items.item("fish"), 0.5)
    figure(w, 6, 6, "wool_yellow", "wool_brown", "wool_blue")
    spruce(w, 1, 2)
    return ["day", "dusk", "noon"][shot % 3]


def crystal_caves(w, rng, shot):
    n = 10
    for x in range(n):
        for y in range(n):
            w.put(x, y, 0, "stone")
            w.put(x, y, 1, "stone" if rng.random() < 0.8 else "cobble")
    for i in range(n):
        for z in range(2, 7):
            w.put(0, i, z, "stone")
            w.put(i, 0, z, "stone" if (i + z) % 5 else "cobble")
    kinds = ["crystal", "aquacrystal"]
    for _ in range(6 + shot):
        x, y = rng.randrange(1, n), rng.randrange(1, n)
        k = kinds[(x + shot) % 2]
        for z in range(2, 2 + rng.randrange(1, 4)):
            w.put(x, y, z, k)
    w.put(3, 3, 2, "water")
    item_sprite(w, 6, 7, "crystal", 1.0)
    return "cave"


def thunderstorms(w, rng, shot):
    n = 11
    island(w, n, n, hills=0.2, rng=rng)
    house(w, 2, 2, 4, 4, "cobble", "darkplanks")
    tree(w, 8, 8)
    spruce(w, 8, 2)
    for x in range(n):
        w.put(x, 9, w.top(x, 9), "water")
    w.sprite(6, 6, 9, items.item("storm"), 2.0)
    return "storm"


def spellbook(w, rng, shot):
    n = 10
    island(w, n, n, ground="grass")
    w.box(3, 3, 2, 6, 6, 8, "obsidian", hollow=True)
    w.box(3, 3, 9, 6, 6, 9, "wool_purple")
    w.box(4, 4, 10, 5, 5, 10, "wool_purple")
    w.put(4, 6, 4, "crystal")
    w.put(6, 4, 6, "crystal")
    w.put(4, 4, 11, "lamp")
    for x, y in ((1, 8), (8, 1), (8, 8)):
        w.put(x, y, 2, "bookshelf")
        w.put(x, y, 3, "aquacrystal" if shot % 2 else "crystal")
    item_sprite(w, 1, 1, "wand", 1.0)
    return ["magic", "night", "dusk"][shot % 3]


def steam_railways(w, rng, shot):
    n = 14
    island(w, n, 8, hills=0, rng=rng)
    for x in range(n):
        w.put(x, 4, 2, "rail")
    start = 1 + shot
    w.box(start + 4, 4, 3, start + 7, 4, 4, "wool_black")
    w.put(start + 7, 4, 5, "wool_black")
    w.box(start + 2, 4, 3, start + 3, 4, 5, "wool_red")
    w.box(start, 4, 3, start + 1, 4, 3, "iron")
    w.put(start, 4, 4, "wool_green")
    house(w, 2, 0, 4, 3, "brick", "cobble")
    tree(w, 10, 6)
    w.sprite(12, 1, 2, items.item("train"), 1.0)
    return ["day", "noon", "dusk"][shot % 3]


def beekeeping(w, rng, shot):
    n = 10
    island(w, n, n)
    for x, y in ((2, 2), (2, 4), (4, 2)):
        w.put(x, y, 2, "hive")
        w.put(x, y, 3, "hive")
    w.put(6, 6, 2, "honey")
    tree(w, 7, 2)
    flowers = ["blossom", "wheat"]
    scatter(w, rng, n, n, 10, lambda x, y: w.sprite(x, y, ground_z(w, x, y), items.item("blossom"), 0.5),
            keep_clear={(2, 2), (2, 4), (4, 2), (6, 6), (7, 2)})
    for i in range(3 + shot):
        w.sprite(rng.randrange(n), rng.randrange(n), 4, items.item("bee"), 0.5)
    return ["day", "noon"][shot % 2]


def waypoints(w, rng, shot):
    n = 12
    island(w, n, n, hills=0.2, rng=rng)
    beams = ["wool_red", "wool_blue", "wool_yellow", "wool_green", "wool_purple"]
    for i, (x, y) in enumerate(((2, 2), (9, 3), (3, 9), (8, 9))):
        z = ground_z(w, x, y)
        w.put(x, y, z, "iron")
        for k in range(1, 7 + i % 3):
            w.put(x, y, z + k, "glass")
        w.put(x, y, z + 7 + i % 3, beams[(i + shot) % 5])
    for x in range(3, 9):
        w.put(x, 6, w.top(x, 6), "cobble")
    item_sprite(w, 6, 6, "compass", 1.1)
    return ["dusk", "night", "day"][shot % 3]


def night_horde(w, rng, shot):
    n = 11
    island(w, n, n, ground="grass", hills=0.1, rng=rng)
    house(w, 6, 6, 4, 4, "cobble", "darkplanks")
    for x in range(n):
        w.put(x, 5, w.top(x, 5) + 1, "darkplanks") if x % 2 == 0 else None
    for i in range(3 + shot):
        x, y = rng.randrange(0, 5), rng.randrange(0, 5)
        figure(w, x, y, "wool_blue", "wool_green", "wool_purple")
    w.put(8, 5, 3, "lamp")
    item_sprite(w, 9, 1, "zombie", 1.0)
    return "night"


def kitchen(w, rng, shot):
    n = 9
    for x in range(n):
        for y in range(n):
            w.put(x, y, 0, "checker")
    for i in range(n):
        for z in range(1, 5):
            w.put(0, i, z, "wool_white")
            w.put(i, 0, z, "brick")
    for i in range(1, 7):
        w.put(i, 1, 1, "iron")
        w.put(1, i, 1, "darkplanks")
    w.put(3, 1, 2, "copper")
    w.sprite(4, 1, 2, items.item("pot"), 0.8)
    w.box(4, 4, 1, 6, 5, 1, "planks")
    w.sprite(5, 4, 2, items.item("pumpkin"), 0.6)
    w.sprite(4, 5, 2, items.item("wheat"), 0.6)
    w.put(1, 6, 2, "lamp")
    w.put(0, 4, 3, "glass")
    return "room"


def blossom_valley(w, rng, shot):
    n = 12
    island(w, n, n, hills=0.15, rng=rng)
    for y in range(n):
        w.put(6 + (y // 4) % 2, y, w.top(6, y), "water")
    for x, y in ((2, 2), (3, 8), (9, 3), (10, 9))[: 2 + shot % 3]:
        tree(w, x, y, "log", "pinkleaves", 3)
    scatter(w, rng, n, n, 8, lambda x, y: w.sprite(x, y, ground_z(w, x, y), items.item("blossom"), 0.4))
    return ["day", "dusk", "noon"][shot % 3]


def robot(w, x, y, metal="iron", eyes="lamp"):
    z = ground_z(w, x, y)
    w.put(x, y, z, "cobble")
    w.put(x, y, z + 1, metal)
    w.put(x + 1, y, z + 1, "copper")
    w.put(x, y, z + 2, eyes)


def clockwork_helpers(w, rng, shot):
    n = 11
    island(w, n, n, ground="grass")
    for x in range(2, 9):
        for y in range(2, 5):
            w.put(x, y, 2, "copper" if (x + y) % 2 else "iron")
    for i, (x, y) in enumerate(((2, 6), (5, 7), (8, 6))):
        robot(w, x, y, "iron" if (i + shot) % 2 else "copper")
    w.box(3, 3, 3, 4, 3, 4, "hay")
    tree(w, 9, 9)
    item_sprite(w, 1, 1, "robot", 1.0)
    return ["noon", "day", "dusk"][shot % 3]


def desert_oasis(w, rng, shot):
    n = 12
    island(w, n, n, ground="sand", under="sandstone")
    for x in range(4, 8):
        for y in range(4, 7):
            w.put(x, y, 1, "water")
    for i in range(5):
        w.box(0 + i, 0 + i, 2 + i, 4 - i + 4, 4 - i + 4, 2 + i, "sandstone") if shot % 2 == 0 and i < 3 else None
    for x, y in ((9, 2), (2, 9), (10, 8)):
        z = ground_z(w, x, y)
        for k in range(2 + (x + shot) % 2):
            w.put(x, y, z + k, "cactus")
    for x, y in ((8, 7), (3, 3)):
        tree(w, x, y, "birchlog", "leaves", 4)
    return ["desert", "dusk", "desert"][shot % 3]


def coral_reef(w, rng, shot):
    n = 11
    for x in range(n):
        for y in range(n):
            w.put(x, y, 0, "sand")
    corals = ["coral_pink", "coral_yellow", "coral_blue"]
    for _ in range(14 + shot * 3):
        x, y = rng.randrange(n), rng.randrange(n)
        for z in range(1, 1 + rng.randrange(1, 4)):
            w.put(x, y, z, rng.choice(corals))
    w.box(7, 7, 1, 9, 9, 2, "prismarine", hollow=False)
    w.put(8, 8, 3, "lamp")
    for i in range(4):
        w.sprite(rng.randrange(n), rng.randrange(n), 5, items.item("fish"), 0.5)
    item_sprite(w, 1, 9, "coral", 1.0)
    return "sea"


def elevators(w, rng, shot):
    n = 10
    island(w, n, n, ground="grass", under="stone")
    w.box(2, 2, 2, 6, 6, 13, "iron", hollow=True)
    for z in range(2, 14):
        for x in range(3, 6):
            w.put(x, 6, z, "glass" if z % 4 else "iron")
    for z in (2, 6, 10):
        w.put(6, 4, z, "elevator")
    w.put(4, 4, 14, "lamp")
    w.box(2, 2, 14, 6, 6, 14, "cobble")
    w.remove(4, 4, 14)
    w.put(4, 4, 14, "lamp")
    tree(w, 8, 8)
    return ["noon", "dusk", "night"][shot % 3]


def pastel_pack(w, rng, shot):
    n = 10
    island(w, n, n, ground="wool_pink", under="wool_white")
    tree(w, 3, 3, "wool_white", ["wool_pink", "aquacrystal", "wool_yellow"][shot % 3])
    house(w, 6, 5, 3, 4, "wool_white", "wool_purple")
    for x, y in ((1, 8), (8, 1)):
        w.put(x, y, 2, "wool_yellow")
    item_sprite(w, 8, 8, "brush", 1.0)
    return ["day", "noon", "dusk"][shot % 3]


THEMES = {name: fn for name, fn in globals().items() if callable(fn) and name in {
    "lumberjack", "farmstead", "cosy_furniture", "ember_dragons", "road_racers", "backpacks", "gem_ores",
    "loyal_pets", "castle_kit", "four_seasons", "lanterns", "deep_sea_fishing", "crystal_caves",
    "thunderstorms", "spellbook", "steam_railways", "beekeeping", "waypoints", "night_horde", "kitchen",
    "blossom_valley", "clockwork_helpers", "desert_oasis", "coral_reef", "elevators", "pastel_pack"}}


def _rain(image, rng):
    draw = ImageDraw.Draw(image)
    for _ in range(260):
        x, y = rng.randrange(image.width), rng.randrange(image.height)
        draw.line([x, y, x - 4, y + 14], fill=(190, 200, 220, 255), width=2)


def showcase(slug, names, accent, width, height, rng):
    """An inventory-like panel of the mod's items: the one shot that is not a landscape."""
    image = Image.new("RGBA", (width, height), (40, 42, 54, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, height, 40):
        for x in range(0, width, 40):
            if (x // 40 + y // 40) % 2:
                draw.rectangle([x, y, x + 39, y + 39], fill=(46, 48, 62))
    cols, rows, cell = 6, 3, 112
    ox, oy = (width - cols * cell) // 2, (height - rows * cell) // 2
    panel = tuple(int(196 * 0.8 + c * 0.2) for c in accent)
    draw.rectangle([ox - 24, oy - 24, ox + cols * cell + 24, oy + rows * cell + 24], fill=panel,
                   outline=(30, 30, 36), width=6)
    for r in range(rows):
        for c in range(cols):
            x, y = ox + c * cell, oy + r * cell
            draw.rectangle([x + 6, y + 6, x + cell - 6, y + cell - 6], fill=(136, 136, 144),
                           outline=(80, 80, 88), width=4)
            index = r * cols + c
            if rng.random() < 0.7:
                art = items.item(names[rng.randrange(len(names))]).resize((80, 80), Image.Resampling.NEAREST)
                image.alpha_composite(art, (x + 16, y + 16))
    draw.rectangle([ox + 2 * cell + 6, oy + cell + 6, ox + 3 * cell - 6, oy + 2 * cell - 6],
                   outline=tuple(accent), width=6)
    return image


# Rooms and cut-away caves are open towards the viewer only; they are never turned.
FIXED_VIEW = {"cosy_furniture", "kitchen", "crystal_caves", "gem_ores"}
TURNS = (0, 1, 0, 3, 2, 1)
CLOSE_UP = 1.35


def screenshot(mod, shot, width=960, height=540):
    """Shot i of a mod: its theme's scene from one of four sides, one of them a close-up."""
    rng = random.Random(f"{mod['slug']}/shot{shot}")
    if shot == mod.get("showcaseShot", -1):
        return showcase(mod["slug"], mod["items"], mod["accent"], width, height, rng)
    w = iso.World()
    sky_name = THEMES[mod["theme"]](w, rng, shot)
    if mod["theme"] not in FIXED_VIEW:
        w = w.rotated(TURNS[shot % len(TURNS)])
    if shot == 2:
        big_w, big_h = int(width * CLOSE_UP), int(height * CLOSE_UP)
        big = w.render(big_w, big_h, background(sky_name, big_w, big_h, rng), max_half=64)
        left, top = (big_w - width) // 2, (big_h - height) // 2
        image = big.crop((left, top, left + width, top + height))
    else:
        image = w.render(width, height, background(sky_name, width, height, rng))
    if sky_name == "storm":
        _rain(image, rng)
    return image


def icon(mod, size=256):
    """A rounded tile in the mod's colour with its item art, framed like a game icon."""
    accent = tuple(mod["accent"])
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    dark = tuple(int(c * 0.55) for c in accent)
    draw.rounded_rectangle([0, 0, size - 1, size - 1], radius=size // 8, fill=dark)
    draw.rounded_rectangle([12, 12, size - 13, size - 13], radius=size // 10, fill=accent)
    # a stepped light band across the top, in pixel steps like the art
    step = size // 16
    light = tuple(min(255, int(c * 1.18) + 12) for c in accent)
    for i in range(6):
        draw.rectangle([12 + i * step * 2, 12, 12 + (i + 1) * step * 2 - 1, 12 + step * (6 - i) // 2], fill=light)
    draw.rounded_rectangle([12, 12, size - 13, size - 13], radius=size // 10, outline=dark, width=4)
    art = items.item(mod["items"][0])
    scale = (size - 64) // art.width
    big = art.resize((art.width * scale, art.height * scale), Image.Resampling.NEAREST)
    shadow = Image.new("RGBA", big.size, (0, 0, 0, 0))
    shadow.paste((0, 0, 0, 90), mask=big.getchannel("A"))
    at = ((size - big.width) // 2, (size - big.height) // 2)
    image.alpha_composite(shadow, (at[0] + step // 2, at[1] + step // 2))
    image.alpha_composite(big, at)
    return image
