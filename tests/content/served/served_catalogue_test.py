"""The served catalogue through the real executable and Debian's nginx: published, fetched with
an empty cache, browsed and installed from; a new version taken without a restart; the same
road offline from the cache; and every refusal with a clear message and the trusted one kept.

    MODSHELF=<the executable or its wrapper> python3 -m unittest served_catalogue_test
"""
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(REPO, "tools", "catalogue"))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))

import publish  # noqa: E402
from nginx import Nginx  # noqa: E402
from road_scripts import mod_road_to_install  # noqa: E402

MODSHELF = os.environ.get("MODSHELF", os.path.join(REPO, "build", "debug", "src", "modshelf"))
KEYS = os.path.join(REPO, "tests", "content", "catalogue")
GRID = "Mods/Canvas/Scroll/Grid"
OFFLINE = "Canvas/Header/Offline"

START = """wait 4
expect-scene MainSkins
"""
TO_MODS = """tap MainSkins/Canvas/Header/ModsButton
wait 1.5
expect-scene Mods
"""
TO_SKINS = """tap Mods/Canvas/Header/SkinsButton
wait 1.5
expect-scene MainSkins
"""
# The mod road up to the tap on install.
TO_INSTALL = mod_road_to_install(f"{GRID}/Lumberjack")
INSTALL = TO_INSTALL + """wait 1.5
expect-file data "lumberjack.mcaddon"
expect-scene GameLaunch
"""


def test_assets(root):
    """A copy of the bundled assets whose key list holds the test key."""
    assets = os.path.join(root, "assets")
    shutil.copytree(os.path.join(REPO, "assets"), assets)
    with open(os.path.join(assets, "catalogue", "keys.txt"), "w", encoding="ascii") as handle:
        handle.write("# the tests' key\n" + publish.public_hex(publish.load_key(os.path.join(KEYS, "test-key.txt"))) + "\n")
    return assets


class ServedCatalogueTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="served-")
        cls.assets = test_assets(cls.root)
        cls.key = publish.load_key(os.path.join(KEYS, "test-key.txt"))
        cls.other = publish.load_key(os.path.join(KEYS, "other-key.txt"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="run-", dir=self.root)
        self.site = os.path.join(self.work, "site")
        self.server = Nginx(os.path.join(self.work))
        self.addCleanup(self.server.close)

    def publish(self, version, key=None, **options):
        return publish.publish(self.assets, self.site, key or self.key, version=version, **options)

    def run_app(self, name, script, url=None, cache=None, when=None, unhandled=False):
        """Plays `script`; `when` maps a log text to an action run once the app has logged it
        (--verbose: the console then shows every line, as the log file does). An error that
        reaches the log as unhandled fails the run unless `unhandled` expects one."""
        folder = os.path.join(self.work, name)
        os.makedirs(folder)
        with open(os.path.join(folder, "run.script"), "w", encoding="utf-8") as handle:
            handle.write(script + ("" if unhandled else 'expect-no-log "Unhandled"\n'))
        env = dict(os.environ, XDG_CACHE_HOME=cache or os.path.join(self.work, "cache"), SDL_AUDIODRIVER="dummy")
        command = [MODSHELF, "--assets", self.assets, "--data", os.path.join(folder, "data"),
                   "--pictures", os.path.join(folder, "pictures"), "--ads", os.path.join(REPO, "tests/mods/road/ads.json"),
                   "--opener", "true", "--headless", "--verbose", "--script", os.path.join(folder, "run.script"),
                   "--catalogue", url or f"{self.server.url}/site"]
        process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        lines = []
        pending = dict(when or {})

        def read():
            for line in process.stdout:
                lines.append(line)
                for text in [t for t in pending if t in line]:
                    # The app's clock runs as fast as it can: it waits while the action runs.
                    os.kill(process.pid, signal.SIGSTOP)
                    try:
                        pending.pop(text)()
                    finally:
                        os.kill(process.pid, signal.SIGCONT)

        reader = threading.Thread(target=read)
        reader.start()
        try:
            status = process.wait(timeout=240)
        finally:
            if process.poll() is None:
                process.kill()
            reader.join()
            process.stdout.close()
        output = "".join(lines)
        self.assertEqual(status, 0, f"{name}:\n{output}")
        self.assertEqual(pending, {}, f"{name}: never logged {list(pending)}")
        return folder, output

    def test_the_road_against_nginx_then_offline_from_the_cache(self):
        first = self.publish(100)
        self.server.start()
        # The fetch at start takes version 100; once it is in, the publisher adds a mod, and
        # the next fetch (a catalogue scene opened a minute later) shows it without a restart.
        script = (START + 'expect-log "Catalogue: version 100 taken from"\n' +
                  f"expect-hidden MainSkins/{OFFLINE}\n" +
                  TO_MODS + f"expect-visible {GRID}/Lumberjack\nwait 90\n" + TO_SKINS +
                  'expect-log "Catalogue: version 200 taken from"\n' +
                  TO_MODS + "show-item mods lumberjack-1\n" + f'expect-text {GRID}/Lumberjack1/Button/Name "Lumberjack"\nshow-item mods lumberjack\n' + f"expect-hidden Mods/{OFFLINE}\n" + INSTALL)
        folder, output = self.run_app("road", script, when={
            "version 100 taken": lambda: self.publish(200, extra_mods=1)})
        self.assertRegex(output, r"version 100 taken from .* \(26 mods, 30 skins\)")
        self.assertRegex(output, r"version 200 taken from .* \(27 mods, 30 skins\)")
        installed = os.path.join(folder, "data", "lumberjack.mcaddon")
        entry = first["mods"][0]["files"]["streaming/lumberjack.mcaddon"]
        with open(installed, "rb") as mine, open(os.path.join(self.site, "files", entry["sha256"]), "rb") as served:
            self.assertEqual(mine.read(), served.read(), "the installed file is the published one")

        # Offline: the cached version 200 shows at once, with the quiet label.
        self.server.stop()
        script = (START + 'expect-log "Catalogue: version 200 from the cache"\n' +
                  'expect-log warning "Catalogue: keeping version 200: "\n' + f"expect-visible MainSkins/{OFFLINE}\n" +
                  TO_MODS + "show-item mods lumberjack-1\n" + f'expect-text {GRID}/Lumberjack1/Button/Name "Lumberjack"\nshow-item mods lumberjack\n' + f"expect-visible Mods/{OFFLINE}\n" + INSTALL)
        self.run_app("offline", script)

    def cached_run(self):
        """A cache that trusts version 100, as a first run leaves it."""
        self.publish(100)
        self.server.start()
        self.run_app("first", START + 'expect-log "Catalogue: version 100 taken from"\n')

    def test_an_unchanged_document_is_answered_304(self):
        self.cached_run()
        _, output = self.run_app("again", START + 'expect-log "Catalogue: version 100 from the cache"\n' +
                                 'expect-log ".json is unchanged (version 100)"\n' + f"expect-hidden MainSkins/{OFFLINE}\n")
        with open(os.path.join(self.server.state, "access.log"), encoding="utf-8") as handle:
            statuses = re.findall(r'"GET /site/catalogue\.json HTTP/1\.1" (\d+)', handle.read())
        self.assertEqual(statuses, ["200", "304"])

    def test_each_refusal_is_said_and_the_trusted_version_stays(self):
        self.cached_run()

        def tampered():
            path = os.path.join(self.site, "catalogue.json")
            with open(path, "rb") as handle:
                data = handle.read()
            with open(path, "wb") as handle:
                handle.write(data.replace(b'"version": 300', b'"version": 301'))

        def oversize():
            with open(os.path.join(self.site, "catalogue.json"), "wb") as handle:
                handle.truncate(256 * 1024 * 1024 + 1)

        cases = [
            ("tampered", lambda: (self.publish(300), tampered()), None, "the signature does not match"),
            ("unknown-key", lambda: self.publish(300, key=self.other), None, "the signature does not match"),
            ("older", lambda: self.publish(50), None, "version 50 is older than the trusted version 100"),
            ("expired", lambda: self.publish(300, expires_days=-1), None, "seconds ago (version 300)"),
            ("missing", lambda: os.remove(os.path.join(self.site, "catalogue.json")), None, "returned error: 404"),
            ("server-error", lambda: None, "return 500;", "returned error: 500"),
            # A redirect to another scheme is not followed.
            ("other-scheme", lambda: None, "return 302 ftp://127.0.0.1/catalogue.json;", 'not supported or disabled in libcurl'),
            ("oversize", oversize, None, "larger than its cap of 268435456 bytes"),
        ]
        for number, (name, prepare, answer, message) in enumerate(cases, 1):
            with self.subTest(case=name):
                self.publish(100)
                prepare()
                # nginx tags a file by its time and size: a document rewritten within the
                # second at the same size would look unchanged.
                document = os.path.join(self.site, "catalogue.json")
                if os.path.exists(document):
                    later = time.time() + 10 * number
                    os.utime(document, (later, later))
                cache = os.path.join(self.work, "cache-" + name)
                shutil.copytree(os.path.join(self.work, "cache"), cache)
                self.server.restart(f"location = /site/catalogue.json {{ {answer} }}" if answer else "")
                self.run_app(name, START + f'expect-log warning "Catalogue: keeping version 100: "\n'
                             f'expect-log-count warning "{message}" 1\n' + f"expect-visible MainSkins/{OFFLINE}\n" +
                             TO_MODS + f"expect-visible {GRID}/Lumberjack\nexpect-visible Mods/{OFFLINE}\n",
                             cache=cache)

    def test_a_server_that_is_down_then_back(self):
        self.cached_run()
        self.server.stop()
        # Down at start: the cache shows, labelled; back a minute later, the next catalogue
        # scene's fetch succeeds and the label goes.
        script = (START + 'expect-log warning "Catalogue: keeping version 100: "\n' +
                  f"expect-visible MainSkins/{OFFLINE}\nwait 90\n" + TO_MODS +
                  'expect-log ".json is unchanged (version 100)"\n' + f"expect-hidden Mods/{OFFLINE}\n")
        self.run_app("down-then-back", script, when={"keeping version 100": self.server.start})


if __name__ == "__main__":
    unittest.main()
