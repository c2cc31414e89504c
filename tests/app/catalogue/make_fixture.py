#!/usr/bin/python3
"""Writes the binary files of the catalogue validator's fixture (pictures, skin textures and
add-on archives, good ones under assets/ and faulty ones under faults/). Reruns give the
same bytes."""
import io
import json
import os
import zipfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
STAMP = (2024, 1, 1, 0, 0, 0)


def write(relative, data):
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as handle:
        handle.write(data)


def png(width, height, colour):
    out = io.BytesIO()
    Image.new("RGBA", (width, height), colour).save(out, "PNG", optimize=False)
    return out.getvalue()


def manifest(name, kind, **drop):
    doc = {"format_version": 2,
           "header": {"name": name, "description": f"{name} of the fixture",
                      "uuid": "00000000-0000-4000-8000-%012x" % (hash_of(name)),
                      "version": [1, 0, 0], "min_engine_version": [1, 20, 0]},
           "modules": [{"type": kind, "uuid": "00000000-0000-4000-9000-%012x" % (hash_of(name)),
                        "version": [1, 0, 0]}]}
    for path in drop.get("without", []):
        owner = doc
        *parents, last = path.split(".")
        for part in parents:
            owner = owner[part]
        del owner[last]
    return json.dumps(doc, indent=2).encode()


def hash_of(text):
    return sum((i + 1) * ord(c) for i, c in enumerate(text))


def archive(files):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return out.getvalue()


def addon(bp=None, rp=None):
    return archive([("Alpha_BP/manifest.json", bp or manifest("Alpha BP", "data")),
                    ("Alpha_BP/items/axe.json", b'{"format_version": "1.20.0"}'),
                    ("Alpha_RP/manifest.json", rp or manifest("Alpha RP", "resources")),
                    ("Alpha_RP/textures/axe.png", png(16, 16, (120, 90, 40, 255)))])


def main():
    write("assets/images/mods/icon.png", png(16, 16, (40, 120, 200, 255)))
    for shot in range(1, 6):
        write(f"assets/images/mods/shot{shot}.png", png(32, 18, (30 * shot, 100, 60, 255)))
    write("assets/images/skins/a.png", png(16, 16, (200, 60, 60, 255)))
    write("assets/images/skins/b.png", png(16, 16, (60, 200, 60, 255)))
    write("assets/streaming/skins/a.png", png(64, 64, (200, 60, 60, 255)))
    write("assets/streaming/skins/b.png", png(64, 32, (60, 200, 60, 255)))
    write("assets/streaming/alpha.mcaddon", addon())
    write("assets/streaming/beta.mcpack", archive([("manifest.json", manifest("Beta", "resources")),
                                                    ("pack_icon.png", png(16, 16, (0, 0, 0, 255)))]))

    write("faults/small.png", png(32, 32, (0, 0, 255, 255)))
    write("faults/no-uuid.mcaddon", addon(rp=manifest("Alpha RP", "resources", without=["header.uuid"])))
    write("faults/no-modules.mcaddon", addon(bp=manifest("Alpha BP", "data", without=["modules"])))
    write("faults/not-json.mcaddon", addon(bp=b'{"format_version": 2, "header": '))
    write("faults/no-manifest.mcaddon",
          archive([("Alpha_BP/manifest.json", manifest("Alpha BP", "data")), ("Alpha_RP/texts/en_US.lang", b"a=b\n")]))

    # Entry names the game would unpack outside the pack's folder.
    escaping = [("../../../../home/user/.bashrc", b"echo hi\n"), ("/etc/cron.d/evil", b"* * * * * true\n"),
                ("Alpha_BP/../../evil.sh", b"true\n"), ("Alpha_RP\\textures\\x.png", b""),
                ("C:/Windows/evil.dll", b"")]
    write("faults/escaping.mcaddon", archive([("Alpha_BP/manifest.json", manifest("Alpha BP", "data"))] + escaping))
    write("faults/escaping.mcpack", archive([("manifest.json", manifest("Beta", "resources")), ("../../x", b"x")]))


if __name__ == "__main__":
    main()
