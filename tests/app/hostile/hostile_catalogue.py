#!/usr/bin/python3
"""hostile_catalogue.py MODSHELF SOURCE OUT [--table FILE] [--watchdog S] [--address-space-mb N]

Hostile copies of the bundled catalogue, each made here at run time (links out of the
streaming assets, FIFOs, a device, picture bombs of several formats, an oversize string
table, add-ons whose entry names leave their folder, a broken icon), each run through
`modshelf validate` and through the app driven headless along both roads. Every case must
give a clear error naming the file, end without a hang (a watchdog, never a timing), and
leave the rest of the app working. With --table, each run's peak resident memory and wall
time go into a Markdown table (bench/README.md keeps one); nothing here asserts a timing.

--address-space-mb caps each run's address space (not under the sanitizers, which reserve
terabytes), only to stop a runaway allocation long before it takes the machine.
"""
import argparse
import os
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from road_scripts import mod_road_to_install  # noqa: E402

SKINS = "MainSkins/Canvas/Scroll/Grid"
MODS = "Mods/Canvas/Scroll/Grid"

# The skin road on a hostile skin: the save fails with a notice, nothing lands in the album,
# and another skin still saves.
SKIN_FAILS = """wait 4
expect-scene MainSkins
tap {skins}/Astronaut/Button
wait 0.5
tap SkinLoad/SkinPrompt/Panel/WatchAdButton
wait 4.5
expect-no-scene SkinLoad
expect-visible KeptAcrossScenes/Notices/Notice
expect-no-file pictures "Skins Minecraft/astronaut.png"
back
""".format(skins=SKINS)
# A skin whose entry was left out of the catalogue.
SKIN_LEFT_OUT = """wait 4
expect-scene MainSkins
expect-hidden {skins}/Astronaut
""".format(skins=SKINS)
# Another skin saves, whatever happened before.
SKIN_WORKS = """tap {skins}/Farmer/Button
wait 0.5
tap SkinLoad/SkinPrompt/Panel/WatchAdButton
wait 4.5
expect-file pictures "Skins Minecraft/farmer.png"
""".format(skins=SKINS)


def mod_road(mod):
    return ("wait 4\nexpect-scene MainSkins\ntap MainSkins/Canvas/Header/ModsButton\nwait 1\n" +
            mod_road_to_install(f"{MODS}/{mod}") + "wait 1.5\n")


# The install of a hostile mod file fails with a notice and writes nothing.
MOD_FAILS = mod_road("Lumberjack") + """expect-scene ModLaunch
expect-visible KeptAcrossScenes/Notices/Notice
expect-no-file data "lumberjack.mcaddon"
"""
# The mods catalogue opens without the left-out entry, and another mod opens its road.
MOD_LEFT_OUT = """wait 4
tap MainSkins/Canvas/Header/ModsButton
wait 1
expect-scene Mods
expect-hidden {mods}/Lumberjack
tap {mods}/Farmstead/Button
wait 1.5
expect-scene Screenshots
""".format(mods=MODS)
# Installed as bytes (the app copies the file; the validator is what refuses it).
MOD_INSTALLS = mod_road("Lumberjack") + """expect-scene GameLaunch
expect-file data "lumberjack.mcaddon"
"""
LABELS_WORK = """wait 4
expect-scene MainSkins
tap MainSkins/Canvas/Header/ModsButton
wait 1
expect-text {mods}/Lumberjack/Button/Name "Lumberjack"
tap {mods}/Lumberjack/Button
wait 1.5
expect-scene Screenshots
""".format(mods=MODS)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bomb(width, height):
    """A PNG header declaring the size, with one tiny compressed row: a few dozen bytes."""
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")


def bmp_bomb(width, height):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + 36, 0, 0, 14 + len(info)) + info + b"\0" * 36


def gif_bomb(width, height):
    return b"GIF89a" + struct.pack("<HHBBB", width, height, 0, 0, 0) + b",\0\0\0\0" + struct.pack(
        "<HH", width, height) + b"\0\x02\x02\x4c\x01\0;"


def pgm_bomb(width, height):
    return b"P5 %d %d 255\n" % (width, height) + b"\0" * 64


def replace(path, data):
    os.unlink(path)
    with open(path, "wb") as handle:
        handle.write(data)


def relink(path, target):
    os.unlink(path)
    os.symlink(target, path)


def fifo(path):
    os.unlink(path)
    os.mkfifo(path, 0o600)


def oversize_table(path):
    with open(path, "rb") as handle:
        table = handle.read()
    replace(path, b'{"padding": "' + b"x" * (17 << 20) + b'",' + table.lstrip()[1:])


def fixture(source, name):
    with open(os.path.join(source, "tests/app/catalogue/faults", name), "rb") as handle:
        return handle.read()


SKIN_TEXTURE = "streaming/skins/astronaut.png"
SKIN_ICON = "images/skins/astronaut.png"
MOD_FILE = "streaming/lumberjack.mcaddon"
MOD_ICON = "images/mods/lumberjack/icon.png"

# name, what to do to the copy (assets folder, source), what validate must say, the app's
# script, its options.
CASES = [
    ("link out of the root", lambda a, s: relink(os.path.join(a, SKIN_TEXTURE), "/etc/passwd"),
     '"skins/astronaut.png" leads out of the streaming assets', SKIN_FAILS + SKIN_WORKS, []),
    ("FIFO as a skin texture", lambda a, s: fifo(os.path.join(a, SKIN_TEXTURE)),
     "astronaut.png: it is not a regular file", SKIN_FAILS + SKIN_WORKS, []),
    # Where the kernel resolves names beneath a root, the link is followed to the FIFO; where it
    # cannot (older kernels, user-mode emulation), the walk refuses the link itself.
    ("link to a FIFO", lambda a, s: (os.mkfifo(os.path.join(a, "streaming/skins/pipe")),
                                     relink(os.path.join(a, SKIN_TEXTURE), "pipe")),
     ("astronaut.png: it is not a regular file", "astronaut.png is a link"), SKIN_FAILS + SKIN_WORKS, []),
    ("/dev/zero as a mod file", lambda a, s: relink(os.path.join(a, MOD_FILE), "/dev/zero"),
     '"lumberjack.mcaddon" leads out of the streaming assets', MOD_FAILS, []),
    ("BMP bomb as a skin icon", lambda a, s: replace(os.path.join(a, SKIN_ICON), bmp_bomb(30000, 30000)),
     "astronaut.png does not decode: not a PNG or JPEG file", SKIN_LEFT_OUT + SKIN_WORKS, []),
    ("GIF bomb as a skin icon", lambda a, s: replace(os.path.join(a, SKIN_ICON), gif_bomb(40000, 40000)),
     "astronaut.png does not decode: not a PNG or JPEG file", SKIN_LEFT_OUT + SKIN_WORKS, []),
    ("PGM bomb as a skin icon", lambda a, s: replace(os.path.join(a, SKIN_ICON), pgm_bomb(40000, 40000)),
     "astronaut.png does not decode: not a PNG or JPEG file", SKIN_LEFT_OUT + SKIN_WORKS, []),
    ("PNG bomb as a mod icon", lambda a, s: replace(os.path.join(a, MOD_ICON), png_bomb(8192, 8192)),
     "icon.png is too large: 8192x8192 pixels", MOD_LEFT_OUT, []),
    ("broken skin icon", lambda a, s: replace(os.path.join(a, SKIN_ICON), b"\x89PNG\r\n\x1a\n" + b"\0" * 40),
     "astronaut.png does not decode", SKIN_LEFT_OUT + SKIN_WORKS, []),
    ("oversize string table", lambda a, s: oversize_table(os.path.join(a, "localization/translations/de.json")),
     "de.json: too large", LABELS_WORK, ["--lang", "de"]),
    ("traversal names in an .mcaddon", lambda a, s: replace(os.path.join(a, MOD_FILE), fixture(s, "escaping.mcaddon")),
     'the entry "/etc/cron.d/evil" is absolute', MOD_INSTALLS, []),
    ("traversal names in an .mcpack",
     lambda a, s: replace(os.path.join(a, "streaming/backpacks.mcpack"), fixture(s, "escaping.mcpack")),
     'the entry "../../x" climbs out of its folder', SKIN_WORKS.replace("tap", "wait 4\ntap", 1), []),
]


def copy_assets(source, target):
    """A copy of the bundled assets sharing the files' bytes (each case replaces, never edits)."""
    shutil.copytree(os.path.join(source, "assets"), target, copy_function=os.link)


def limit(address_space_mb):
    def apply():
        if address_space_mb:
            size = address_space_mb << 20
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
    return apply


def run(command, watchdog, address_space_mb, log):
    """Runs `command` under the watchdog: (exit status or None when it had to be killed,
    peak resident MB, wall seconds)."""
    start = time.monotonic()
    with open(log, "wb") as out:
        child = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, preexec_fn=limit(address_space_mb),
                                 start_new_session=True)
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() - start > watchdog:
                os.killpg(child.pid, signal.SIGKILL)
                pid, status, usage = os.wait4(child.pid, 0)
                return None, usage.ru_maxrss / 1024, time.monotonic() - start
            time.sleep(0.02)
    child.returncode = os.waitstatus_to_exitcode(status)
    return child.returncode, usage.ru_maxrss / 1024, time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("modshelf", help="the executable (or a wrapper that runs it)")
    parser.add_argument("source", help="the source folder")
    parser.add_argument("out", help="a scratch folder")
    parser.add_argument("--table", help="write the measured peaks and times here (Markdown)")
    parser.add_argument("--watchdog", type=float, default=float(os.environ.get("HOSTILE_WATCHDOG", 30)))
    parser.add_argument("--address-space-mb", type=int, default=int(os.environ.get("HOSTILE_ADDRESS_SPACE_MB", 0)))
    parser.add_argument("--only", help="run the cases whose name contains this")
    args = parser.parse_args()

    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    failures, rows = [], []
    for index, (name, hostile, says, script, options) in enumerate(CASES):
        if args.only and args.only not in name:
            continue
        case = os.path.join(args.out, "case%02d" % index)
        assets = os.path.join(case, "assets")
        os.makedirs(case)
        copy_assets(args.source, assets)
        hostile(assets, args.source)
        with open(os.path.join(case, "play.script"), "w") as handle:
            handle.write(script)

        checked, peak, seconds = run([args.modshelf, "validate", "--assets", assets], args.watchdog,
                                     args.address_space_mb, os.path.join(case, "validate.log"))
        with open(os.path.join(case, "validate.log"), errors="replace") as handle:
            said = handle.read()
        row = [name, "%.0f" % peak, "%.2f" % seconds]
        if checked is None:
            failures.append("%s: validate did not end within %.0f s" % (name, args.watchdog))
        elif checked != 1 or not any(text in said for text in (says if isinstance(says, tuple) else (says,))):
            failures.append("%s: validate answered %s without \"%s\":\n%s" % (name, checked, says, said[-2000:]))

        ran, peak, seconds = run([args.modshelf, "--assets", assets, "--data", os.path.join(case, "data"),
                                  "--pictures", os.path.join(case, "pictures"),
                                  "--ads", os.path.join(args.source, "tests/mods/road/ads.json"), "--opener", "/bin/true",
                                  "--headless", "--window-size", "256x144",
                                  "--script", os.path.join(case, "play.script")] + options,
                                 args.watchdog, args.address_space_mb, os.path.join(case, "app.log"))
        row += ["%.0f" % peak, "%.2f" % seconds]
        rows.append(row)
        with open(os.path.join(case, "app.log"), errors="replace") as handle:
            shown = handle.read()
        if ran is None:
            failures.append("%s: the app did not end within %.0f s" % (name, args.watchdog))
        elif ran != 0:
            failures.append("%s: the app's script failed (%s):\n%s" % (name, ran, shown[-3000:]))
        left = [os.path.join(root, f) for root, _, files in os.walk(case) for f in files if ".tmp-" in f]
        if left:
            failures.append("%s: temporaries left behind: %s" % (name, left))
        print("%-34s validate %5s MB %6s s   app %5s MB %6s s" % tuple(row), flush=True)

    if args.table:
        with open(args.table, "w") as handle:
            handle.write("| case | validate: peak MB | validate: s | app, the road it spoils: peak MB | app: s |\n")
            handle.write("|---|---:|---:|---:|---:|\n")
            for row in rows:
                handle.write("| " + " | ".join(row) + " |\n")
    for failure in failures:
        print("hostile_catalogue: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
