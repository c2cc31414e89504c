"""The app's own icon for the desktop: a wooden shelf holding three blocks, on a dark tile."""
from PIL import Image, ImageDraw

import iso

PATH = "images/app/modshelf.png"  # below assets/; installed as the desktop icon


def draw(size=256):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    paint = ImageDraw.Draw(image)
    paint.rounded_rectangle([0, 0, size - 1, size - 1], radius=size // 7, fill=(34, 40, 58))
    paint.rounded_rectangle([10, 10, size - 11, size - 11], radius=size // 9, fill=(52, 64, 92))
    # The shelf board with its front edge and two brackets.
    board_top = size * 11 // 16
    paint.rectangle([24, board_top, size - 25, board_top + 14], fill=(176, 132, 80))
    paint.rectangle([24, board_top + 15, size - 25, board_top + 22], fill=(118, 84, 52))
    for x in (48, size - 64):
        paint.polygon([(x, board_top + 22), (x + 16, board_top + 22), (x + 16, board_top + 54)], fill=(104, 72, 44))
    # Three blocks standing on the board, and a fourth on the middle one.
    half = size // 9
    for material, centre, lift in (("grass", size * 5 // 18, 0), ("planks", size // 2, 0),
                                   ("stone", size * 13 // 18, 0), ("leaves", size // 2, half)):
        cube = iso.cube(material, half)
        image.alpha_composite(cube, (centre - half, board_top + 6 - 2 * half + half // 2 - lift))
    return image
