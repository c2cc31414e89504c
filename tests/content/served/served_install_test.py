"""Installs streamed from a served catalogue through the real executable and Debian's nginx: a
mod whose add-on the app does not have is fetched by its hash into the data folder, resumed
after the connection is cut, refused when it differs from the document, and cancelled.

    MODSHELF=<the executable or its wrapper> python3 -m unittest served_install_test
"""
import glob
import hashlib
import os
import re
import signal
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import served_catalogue_test as catalogue  # noqa: E402  (puts the tools on the path)
import document  # noqa: E402
import publish  # noqa: E402

START, TO_MODS, TO_INSTALL = catalogue.START, catalogue.TO_MODS, catalogue.TO_INSTALL
ADDON = "streaming/lumberjack.mcaddon"
PANEL = "ModLaunch/Canvas/Panel"
NOTICE = "KeptAcrossScenes/Notices/Notice/Label"

TAKEN = 'expect-log "Catalogue: version 100 taken from"\n'


def addon_bytes(size):
    """An add-on of our own that the bundled assets do not hold (its content is never opened)."""
    seed = hashlib.sha256(b"served add-on").digest()
    out = bytearray()
    while len(out) < size:
        seed = hashlib.sha256(seed).digest()
        out += seed
    return bytes(out[:size])


class ServedInstallTest(catalogue.ServedCatalogueTest):
    # Only this class's own tests; the catalogue's are run by their own module.
    test_the_road_against_nginx_then_offline_from_the_cache = None
    test_an_unchanged_document_is_answered_304 = None
    test_each_refusal_is_said_and_the_trusted_version_stays = None
    test_a_server_that_is_down_then_back = None

    def publish_addon(self, data, served=None, kind="mods", path=ADDON):
        """Version 100 whose first mod (or skin) names `data` as its add-on (or texture); the
        site serves `served`."""
        doc = self.publish(100)
        entry = {"sha256": hashlib.sha256(data).hexdigest(), "size": len(data)}
        doc[kind][0]["files"][path] = entry
        publish.write_file(os.path.join(self.site, "files", entry["sha256"]), data if served is None else served)
        encoded = document.encode(doc)
        publish.write_file(os.path.join(self.site, publish.SIGNATURE), publish.sign(encoded, self.key).encode("ascii"))
        publish.write_file(os.path.join(self.site, document.DOCUMENT), encoded)
        return entry

    def slow_files(self, rate, after="0"):
        self.server.extra = f"location /site/files/ {{ limit_rate_after {after}; limit_rate {rate}; }}"

    def assertNothingLeft(self, folder):
        data = os.path.join(folder, "data")
        self.assertEqual(os.listdir(data), ["modshelf.log"], "no file and no temporary beside the run's log")

    def kill_worker(self):
        """The nginx worker serving the file, killed by its pid; the master starts another."""
        master = self.server.process.pid
        children = [int(pid) for pid in open(f"/proc/{master}/task/{master}/children").read().split()]
        self.assertTrue(children, "nginx has a worker")
        for pid in children:
            os.kill(pid, signal.SIGKILL)

    def test_a_cut_connection_resumes_with_a_range_request(self):
        data = addon_bytes(256 * 1024)
        self.publish_addon(data)
        self.slow_files("96k")
        self.server.start()
        script = (START + TAKEN + TO_MODS + TO_INSTALL + "wait 8\n" +
                  'expect-log "lumberjack.mcaddon: resuming at byte "\n' +
                  'expect-log "lumberjack.mcaddon is in place (262144 bytes, SHA-256 checked)"\n' +
                  "wait 1.5\nexpect-scene GameLaunch\n")
        folder, output = self.run_app("resume", script, when={"lumberjack.mcaddon 30%": self.kill_worker})
        with open(os.path.join(folder, "data", "lumberjack.mcaddon"), "rb") as installed:
            self.assertEqual(installed.read(), data)
        self.assertEqual(glob.glob(os.path.join(folder, "data", ".*")), [], "no temporary is left")
        with open(os.path.join(self.server.state, "access.log"), encoding="utf-8") as handle:
            statuses = re.findall(r'"GET /site/files/\w+ HTTP/1\.1" (\d+)', handle.read())
        self.assertEqual(statuses[-1], "206", statuses)
        resumed_at = int(re.search(r"resuming at byte (\d+)", output).group(1))
        self.assertGreater(resumed_at, 0)
        self.assertLess(resumed_at, len(data))

    def test_a_server_without_ranges_sends_the_whole_file_again(self):
        data = addon_bytes(256 * 1024)
        self.publish_addon(data)
        self.server.extra = "location /site/files/ { limit_rate 96k; max_ranges 0; }"
        self.server.start()
        script = (START + TAKEN + TO_MODS + TO_INSTALL + "wait 10\n" +
                  'expect-log "lumberjack.mcaddon: resuming at byte "\n' + 'expect-log warning "byte ranges"\n' +
                  'expect-log "lumberjack.mcaddon is in place (262144 bytes, SHA-256 checked)"\n' +
                  "wait 1.5\nexpect-scene GameLaunch\n")
        folder, _ = self.run_app("no-ranges", script, when={"lumberjack.mcaddon 30%": self.kill_worker})
        with open(os.path.join(folder, "data", "lumberjack.mcaddon"), "rb") as installed:
            self.assertEqual(installed.read(), data, "started over, not the whole file after the first part")
        with open(os.path.join(self.server.state, "access.log"), encoding="utf-8") as handle:
            statuses = re.findall(r'"GET /site/files/\w+ HTTP/1\.1" (\d+)', handle.read())
        self.assertNotIn("206", statuses)

    def test_a_server_gone_for_good_ends_the_install_after_a_few_tries(self):
        self.publish_addon(addon_bytes(256 * 1024))
        self.slow_files("96k")
        self.server.start()
        script = (START + TAKEN + TO_MODS + TO_INSTALL + "wait 6\n" +
                  'expect-log-count warning "; trying again" 4\n' +
                  'expect-log warning "Download: nothing installed: "\n' + "expect-scene ModLaunch\n" +
                  f"expect-visible {PANEL}/InstallGroup\nexpect-hidden {PANEL}/ProgressGroup\n" +
                  f'expect-text {NOTICE} "The download failed. Try again."\n')
        folder, _ = self.run_app("gone", script, when={"lumberjack.mcaddon 30%": self.server.stop}, unhandled=True)
        self.assertNothingLeft(folder)

    def test_an_addon_that_differs_from_the_document_is_refused(self):
        data = addon_bytes(64 * 1024)
        flipped = bytearray(data)
        flipped[40000] ^= 0x01
        cases = [
            ("flipped", bytes(flipped), "its SHA-256 is "),
            ("short", data[:-1000], "the server sent 64536 bytes; the catalogue gives 65536"),
            ("long", data + b"x", "more than the 65536 bytes the catalogue gives"),
        ]
        for name, served, reason in cases:
            with self.subTest(case=name):
                self.publish_addon(data, served)
                self.server.restart()
                script = (START + TAKEN + TO_MODS + TO_INSTALL + "wait 3\n" +
                          f'expect-log warning "{reason}"\n' + "expect-scene ModLaunch\n" +
                          f"expect-visible {PANEL}/InstallGroup\nexpect-hidden {PANEL}/ProgressGroup\n" +
                          'expect-no-file data "lumberjack.mcaddon"\n' +
                          f'expect-text {NOTICE} "The downloaded file was damaged and has been discarded. Try again later."\n')
                # The refusal ends the install task, which logs it as any failed install is.
                folder, _ = self.run_app(name, script, cache=os.path.join(self.work, "cache-" + name), unhandled=True)
                self.assertNothingLeft(folder)

    def test_a_slow_download_shows_its_progress_and_cancels_cleanly(self):
        self.publish_addon(addon_bytes(512 * 1024))
        # A tenth at once, then a crawl that outlasts the test however slowly its frames run.
        self.slow_files("16k", after="60k")
        self.server.start()
        script = (START + TAKEN + TO_MODS + TO_INSTALL + "wait 0.2\n" +
                  f"expect-visible {PANEL}/ProgressGroup\nexpect-hidden {PANEL}/InstallGroup\n" +
                  "wait 1\n" + 'expect-log "lumberjack.mcaddon 10% ("\n' +
                  "wait 2.5\n" + 'expect-log "lumberjack.mcaddon 20% ("\n' +
                  f"expect-visible {PANEL}/ProgressGroup/CancelButton\n" +
                  f"tap {PANEL}/ProgressGroup/CancelButton\nwait 0.5\n" +
                  'expect-log warning "lumberjack.mcaddon: cancelled"\n' +
                  f"expect-hidden {PANEL}/ProgressGroup\nexpect-visible {PANEL}/InstallGroup\n" +
                  f'expect-text {NOTICE} "The download was cancelled."\n' +
                  'expect-no-file data "lumberjack.mcaddon"\n')
        folder, _ = self.run_app("cancel", script)
        self.assertNothingLeft(folder)

    def test_a_served_skin_texture_is_checked_before_it_goes_to_the_gallery(self):
        # Another skin's texture stands in as a new build of the astronaut's, which the app lacks.
        with open(os.path.join(self.assets, "streaming", "skins", "knight.png"), "rb") as handle:
            texture = handle.read()
        flipped = bytearray(texture)
        flipped[len(texture) // 2] ^= 0x01
        saved = 'expect-file pictures "Skins Minecraft/astronaut.png"\n'
        cases = [
            ("texture-good", texture, 'expect-log "skins/astronaut.png (http"\n' + saved, False),
            ("texture-flipped", bytes(flipped), 'expect-log error "its SHA-256 is "\n' +
             'expect-no-file pictures "Skins Minecraft/astronaut.png"\n' +
             f'expect-text {NOTICE} "The downloaded file was damaged and has been discarded. Try again later."\n', True),
        ]
        for name, served, checks, unhandled in cases:
            with self.subTest(case=name):
                self.publish_addon(texture, served, kind="skins", path="streaming/skins/astronaut.png")
                self.server.restart()
                script = (START + TAKEN + TO_MODS + catalogue.TO_SKINS +
                          "tap MainSkins/Canvas/Scroll/Grid/Astronaut/Button\nwait 1\nexpect-scene SkinLoad\n" +
                          "tap SkinLoad/SkinPrompt/Panel/WatchAdButton\nwait 4.5\nwait 1.5\n" +
                          "expect-no-scene SkinLoad\n" + checks)
                folder, _ = self.run_app(name, script, cache=os.path.join(self.work, "cache-" + name), unhandled=unhandled)
                if not unhandled:
                    with open(os.path.join(folder, "pictures", "Skins Minecraft", "astronaut.png"), "rb") as handle:
                        self.assertEqual(handle.read(), texture)


if __name__ == "__main__":
    unittest.main()
