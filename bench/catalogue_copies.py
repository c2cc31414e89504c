"""Copies of the bundled assets with a catalogue of any size, for the large-catalogue bench.

The copy hard-links every bundled file (nothing is written through a link: files that change
are removed first and written anew) and writes a catalogue document of `mods` mods and `skins`
skins. Records past the bundled ones copy a bundled record in turn under a new id; each copied
mod gets an icon of its own, as a served catalogue has: the bundled icon with its palette
turned by the copy's number, so every file, hash and decoded picture differs, with no
compression redone.
"""
import copy
import hashlib
import json
import os
import shutil
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools" / "catalogue"))

import document  # noqa: E402

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    """(type, body) of each chunk of a PNG."""
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG")
    at = len(PNG_SIGNATURE)
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def recoloured(png, number):
    """`png` (a palette PNG) with every palette entry's channels turned by `number`."""
    out = [PNG_SIGNATURE]
    shift = (number * 37) % 251 + 1
    for kind, body in chunks(png):
        if kind == b"PLTE":
            body = bytes((value + shift * (1 + index % 3)) % 256 for index, value in enumerate(body))
        out.append(chunk(kind, body))
    return b"".join(out)


def link_tree(source, target):
    shutil.copytree(source, target, copy_function=os.link)


def write_new(path, data):
    """Writes a file that may be a link to a bundled one without touching the bundled one."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists():
        path.unlink()
    path.write_bytes(data)


def copies(bundled, count, adapt=lambda item, number: None):
    """`count` items: the bundled ones, then copies of them under new ids, each passed to `adapt`."""
    items = []
    for number in range(count):
        base = bundled[number % len(bundled)]
        if number < len(bundled):
            items.append(base)
            continue
        item = copy.deepcopy(base)
        item["id"] = f"{base['id']}-{number}"
        adapt(item, number)
        items.append(item)
    return items


def make(target, mods, skins, assets=ROOT / "assets"):
    """Writes the copy below `target` (made anew) and answers its assets folder."""
    target = Path(target)
    if target.exists():
        shutil.rmtree(target)
    out = target / "assets"
    link_tree(assets, out)
    doc_path = out / "catalogue" / document.DOCUMENT
    doc = json.loads(doc_path.read_text(encoding="utf-8"))
    bundled_mods, bundled_skins = doc["mods"], doc["skins"]
    icons = {}

    def own_icon(item, number):
        source_icon = item["record"]["MainIcon"]
        if source_icon not in icons:
            icons[source_icon] = (assets / source_icon).read_bytes()
        data = recoloured(icons[source_icon], number)
        icon = f"images/mods/bench/{number // 1000}/{number}.png"
        write_new(out / icon, data)
        del item["files"][source_icon]
        item["files"][icon] = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
        item["record"]["MainIcon"] = icon

    doc["mods"] = copies(bundled_mods, mods, own_icon)
    doc["skins"] = copies(bundled_skins, skins)
    write_new(doc_path, document.encode(doc))
    return out


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print("catalogue_copies.py TARGET MODS SKINS", file=sys.stderr)
        sys.exit(2)
    print(make(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
