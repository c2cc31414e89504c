"""Pictures of a served catalogue through the real executable and Debian's nginx: an icon that
only the server has is fetched when first drawn, checked by its hash, kept in the disk cache
and shown from there offline; a damaged one keeps the placeholder, logged once; a server gone
mid-browse leaves placeholders and one notice.

    MODSHELF=<the executable or its wrapper> python3 -m unittest served_pictures_test
"""
import os
import struct
import sys
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import served_install_test as install  # noqa: E402

catalogue = install.catalogue
START, TO_MODS, TAKEN, NOTICE = catalogue.START, catalogue.TO_MODS, install.TAKEN, install.NOTICE
ICON = "images/mods/lumberjack/icon.png"
SHOWN = f"{catalogue.GRID}/Lumberjack/Button/Icon"


def png(width, height, rgb):
    """A plain picture of our own, wider than tall, so that its size shows on arrival."""
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


class ServedPicturesTest(install.ServedInstallTest):
    def publish_icon(self, served=None):
        data = png(64, 32, (200, 120, 40))
        self.publish_addon(data, served, path=ICON)
        return data

    def test_an_icon_only_the_server_has_is_fetched_cached_and_shown_offline(self):
        self.publish_icon()
        self.server.start()
        script = (START + TAKEN + TO_MODS + "wait 1\n" + f"expect-picture {SHOWN} 64x32\n" +
                  'expect-log-count "Picture fetched: " 1\n' + 'expect-no-log "A picture shows as nothing"\n')
        self.run_app("fetched", script)
        cache = os.path.join(self.work, "cache", "modshelf", "pictures")
        self.assertEqual(len(os.listdir(cache)), 1, "one picture kept, no temporary")

        self.server.stop()
        self.run_app("offline", START + TO_MODS + "wait 1\n" + f"expect-picture {SHOWN} 64x32\n" +
                     'expect-no-log "Picture fetched: "\n')

    def test_a_flipped_byte_keeps_the_placeholder_and_is_logged_once(self):
        data = self.publish_icon()
        flipped = bytearray(data)
        flipped[40] ^= 1
        self.publish_icon(bytes(flipped))
        self.server.start()
        script = (START + TAKEN + TO_MODS + "wait 1\n" + f"expect-picture {SHOWN} placeholder\nwait 1\n" +
                  'expect-log-count error "its SHA-256 is" 1\n')
        self.run_app("flipped", script)
        pictures = os.path.join(self.work, "cache", "modshelf", "pictures")
        self.assertFalse(os.path.exists(pictures) and os.listdir(pictures), "nothing damaged is kept")

    def test_a_server_gone_mid_browse_leaves_placeholders_and_one_notice(self):
        self.publish_icon()
        self.server.start()
        script = (START + TAKEN + TO_MODS + "wait 1\n" + f"expect-picture {SHOWN} placeholder\n" +
                  'expect-log-count warning "Pictures: the server cannot be reached" 1\n' +
                  f'expect-text {NOTICE} "You are offline. Connect to the internet and try again."\n')
        self.run_app("gone", script, when={"version 100 taken": self.server.stop})


# Only this module's own tests: the others run in their own modules.
for _name in list(vars(install.ServedInstallTest)):
    if _name.startswith("test_"):
        setattr(ServedPicturesTest, _name, None)

if __name__ == "__main__":
    unittest.main()
