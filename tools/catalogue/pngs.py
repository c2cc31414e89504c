"""PNG writing that gives the same bytes on every run: no metadata, fixed compression."""
import io
import os

from PIL import Image


def encode(image, palette=True, colors=256):
    """Encodes an image; opaque art goes through a fixed palette quantisation to stay small."""
    if palette and image.mode in ("RGB", "RGBA"):
        if image.mode == "RGBA" and image.getextrema()[3][0] < 255:
            image = image.quantize(colors, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        else:
            image = image.convert("RGB").quantize(colors, method=Image.Quantize.MEDIANCUT,
                                                  dither=Image.Dither.NONE)
    buffer = io.BytesIO()
    image.save(buffer, format="PNG", optimize=True)
    return buffer.getvalue()


def write(path, data):
    """Writes bytes through a temporary file so an interrupted run leaves no half-written asset."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, path)
