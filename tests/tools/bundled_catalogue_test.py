"""The committed catalogue: archives in the game's format, skin textures in the skin layout,
complete translation tables, and assets that match a fresh run of the generator."""
import filecmp
import hashlib
import io
import json
import os
import re
import shutil
import sys
import tempfile
import unittest
import uuid
import zipfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "catalogue"))

import generate  # noqa: E402
import skins  # noqa: E402

ASSETS = os.path.join(REPO, "assets")
SOURCE = generate.load()
# The fixed labels every helper agreed on; the tables may hold more.
AGREED_LABELS = [
    "ui.loading.text", "ui.loading.failed", "ui.skins.title", "ui.mods.title", "ui.nav.toMods", "ui.nav.toSkins",
    "ui.nav.back", "ui.nav.next", "ui.nav.catalogue", "ui.skin.downloaded", "ui.skinload.title", "ui.prompt.watch",
    "ui.prompt.close", "ui.adprompt.title", "ui.modlaunch.download", "ui.modlaunch.install", "ui.rate.title",
    "ui.rate.body", "ui.rate.rate", "ui.gamelaunch.launch", "ui.screenshots.title"]


def archives():
    return [generate.mod_record(m)["ModPath"] for m in SOURCE["mods"]]


class ArchiveTest(unittest.TestCase):
    def packs_of(self, archive, name):
        """Pack folder -> parsed manifest; an .mcpack is one pack at the root."""
        names = archive.namelist()
        if name.endswith(".mcpack"):
            self.assertIn("manifest.json", names)
            return {"": json.loads(archive.read("manifest.json"))}
        folders = sorted({n.split("/", 1)[0] for n in names})
        self.assertTrue(all("/" in n for n in names), "an .mcaddon holds pack folders only")
        return {f: json.loads(archive.read(f + "/manifest.json")) for f in folders}

    def test_archives_open_and_every_pack_has_a_well_formed_manifest(self):
        seen_uuids = set()
        sizes = []
        self.assertGreaterEqual(len(archives()), 24)
        for name in archives():
            with self.subTest(archive=name):
                self.assertEqual(os.path.basename(name), name, "ModPath is a plain file name")
                self.assertRegex(name, r"\.(mcaddon|mcpack)$")
                path = os.path.join(ASSETS, "streaming", name)
                sizes.append(os.path.getsize(path))
                with zipfile.ZipFile(path) as archive:
                    self.assertIsNone(archive.testzip())
                    self.assertEqual({i.date_time for i in archive.infolist()}, {(2024, 1, 1, 0, 0, 0)})
                    packs = self.packs_of(archive, name)
                    self.assertEqual(len(packs) > 1, name.endswith(".mcaddon"))
                    headers = {}
                    for folder, manifest in packs.items():
                        self.assertEqual(manifest["format_version"], 2)
                        header = manifest["header"]
                        for field in ("name", "description"):
                            self.assertIsInstance(header[field], str)
                            self.assertTrue(header[field].strip())
                        self.assertTrue(manifest["modules"])
                        for part in [header] + manifest["modules"]:
                            self.assertEqual(str(uuid.UUID(part["uuid"])), part["uuid"])
                            self.assertNotIn(part["uuid"], seen_uuids, "every UUID is the pack's own")
                            seen_uuids.add(part["uuid"])
                            self.assertTrue(len(part["version"]) == 3 and all(isinstance(v, int) for v in part["version"]))
                        types = [m["type"] for m in manifest["modules"]]
                        self.assertTrue(set(types) <= {"data", "resources"}, types)
                        headers[types[0]] = header
                        content = [n for n in archive.namelist() if n.startswith(folder) and n.endswith(".json")
                                   and not n.endswith("manifest.json")]
                        self.assertTrue(content, "a pack carries definitions or texture lists")
                        for entry in content:
                            json.loads(archive.read(entry))
                    for manifest in packs.values():
                        for dependency in manifest.get("dependencies", []):
                            self.assertEqual(dependency["uuid"], headers["resources"]["uuid"])
        self.assertLess(min(sizes), 16 * 1024)
        self.assertGreater(max(sizes), 2 * 1024 * 1024)


class SkinTextureTest(unittest.TestCase):
    def test_textures_are_64x64_skins_with_their_layers_and_icons_show_the_front(self):
        regions = {side: [] for side in ("base", "overlay")}
        for part, (base, overlay) in skins.PARTS.items():
            regions["base"] += skins.faces(base).values()
            regions["overlay"] += skins.faces(overlay).values()
        inside = set()
        for x, y, w, h in regions["base"] + regions["overlay"]:
            inside |= {(x + i, y + j) for i in range(w) for j in range(h)}
        digests = set()
        self.assertGreaterEqual(len(SOURCE["skins"]), 30)
        for skin in SOURCE["skins"]:
            record = generate.skin_record(skin)
            with self.subTest(skin=skin["slug"]):
                with open(os.path.join(ASSETS, "streaming", record["SkinTexturePath"]), "rb") as handle:
                    data = handle.read()
                self.assertTrue(data.startswith(b"\x89PNG\r\n\x1a\n"))
                digests.add(hashlib.sha256(data).hexdigest())
                texture = Image.open(io.BytesIO(data))
                self.assertEqual((texture.size, texture.mode), ((64, 64), "RGBA"))
                alpha = texture.getchannel("A").load()
                for x, y, w, h in regions["base"]:
                    self.assertTrue(all(alpha[x + i, y + j] == 255 for i in range(w) for j in range(h)),
                                    f"base face at {(x, y)} is opaque")
                stray = [(x, y) for x in range(64) for y in range(64) if alpha[x, y] and (x, y) not in inside]
                self.assertEqual(stray, [], "nothing is painted outside the layout")
                overlay_pixels = sum(1 for x, y, w, h in regions["overlay"] for i in range(w) for j in range(h)
                                     if alpha[x + i, y + j])
                self.assertGreater(overlay_pixels, 0, "each skin wears something on its overlay layer")

                with Image.open(os.path.join(ASSETS, record["DisplayedIcon"])) as picture:
                    icon = picture.convert("RGBA")
                self.assertEqual(icon.size, (256, 256))
                front = skins.front_view(texture)
                scale = (256 - 32) // 32
                ox, oy = (256 - 16 * scale) // 2, (256 - 32 * scale) // 2
                for fx in range(16):
                    for fy in range(32):
                        colour = front.getpixel((fx, fy))
                        if colour[3] == 255:
                            block = icon.crop((ox + fx * scale, oy + fy * scale,
                                               ox + (fx + 1) * scale, oy + (fy + 1) * scale))
                            self.assertEqual(block.getcolors(), [(scale * scale, colour)],
                                             f"front pixel {(fx, fy)} is one unsmoothed block")
        self.assertEqual(len(digests), len(SOURCE["skins"]), "every skin is distinct")


class TranslationTest(unittest.TestCase):
    def test_every_key_in_every_language(self):
        tables = {}
        for lang in generate.LANGUAGES:
            with open(os.path.join(ASSETS, "localization", "translations", f"{lang}.json"), encoding="utf-8") as f:
                tables[lang] = json.load(f)
        wanted = set(AGREED_LABELS)
        for mod in SOURCE["mods"]:
            record = generate.mod_record(mod)
            wanted |= {record["ModName"], record["FirstDescription"], record["SecondDescription"]}
        english = tables["en"]
        for lang, table in tables.items():
            with self.subTest(lang=lang):
                self.assertEqual(set(table), set(english), "the same keys in every language")
                self.assertEqual(wanted - set(table), set())
                for key, text in table.items():
                    self.assertTrue(text.strip() and text != key and not re.search(r"TODO|\{|\}|lorem", text), key)
                    if lang != "en" and key.endswith((".page1", ".page2")):
                        self.assertNotEqual(text, english[key], f"{key} is translated")
                        self.assertGreater(len(text), 120, f"{key} is a real page")
        self.assertTrue(re.search("[а-яё]", tables["ru"]["mod.lumberjack.page1"]))


class CommittedOutputTest(unittest.TestCase):
    def test_committed_assets_are_what_the_generator_writes(self):
        root = tempfile.mkdtemp(prefix="catalogue-")
        self.addCleanup(shutil.rmtree, root)
        shutil.copytree(os.path.join(ASSETS, "scenes"), os.path.join(root, "assets", "scenes"))
        generate.generate(root, say=lambda _: None)
        stale = []
        for folder, _, files in os.walk(os.path.join(root, "assets")):
            for name in files:
                relative = os.path.relpath(os.path.join(folder, name), root)
                committed = os.path.join(REPO, relative)
                if not os.path.exists(committed) or not filecmp.cmp(committed, os.path.join(folder, name), shallow=False):
                    stale.append(relative)
        self.assertEqual(stale, [], "run `make catalogue` and commit its output")


if __name__ == "__main__":
    unittest.main()
