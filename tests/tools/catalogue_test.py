"""The catalogue generator and the publisher: same bytes on every run, the document's items
and files, a signed folder named by content hashes, and a source it refuses."""
import copy
import filecmp
import hashlib
import json
import os
import shutil
import stat
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "catalogue"))

import generate  # noqa: E402
import publish  # noqa: E402

from cryptography.exceptions import InvalidSignature  # noqa: E402
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PublicKey  # noqa: E402

# The tests' signing key; the app trusts it only in test copies of the assets.
TEST_KEY = os.path.join(REPO, "tests", "content", "catalogue", "test-key.txt")


def small_catalogue():
    """A few records that still cover both archive kinds, a detail texture set and every skin part."""
    catalogue = generate.load()
    catalogue = copy.deepcopy(catalogue)
    by_slug = {m["slug"]: m for m in catalogue["mods"]}
    catalogue["mods"] = [by_slug["backpacks"], by_slug["gem-ores"], by_slug["lumberjack"]]
    catalogue["skins"] = catalogue["skins"][:3]
    return catalogue


class GeneratorRunsTest(unittest.TestCase):
    def make_root(self):
        root = tempfile.mkdtemp(prefix="catalogue-")
        self.addCleanup(shutil.rmtree, root)
        return root

    def test_two_runs_write_the_same_bytes(self):
        catalogue = small_catalogue()
        first, second = self.make_root(), self.make_root()
        generate.generate(first, catalogue, say=lambda _: None, workers=2)
        generate.generate(second, catalogue, say=lambda _: None, workers=1)
        names = []
        for folder, _, files in os.walk(first):
            names += [os.path.relpath(os.path.join(folder, f), first) for f in files]
        self.assertGreater(len(names), 20)
        match, mismatch, errors = filecmp.cmpfiles(first, second, names, shallow=False)
        self.assertEqual((mismatch, errors), ([], []))
        extra = []
        for folder, _, files in os.walk(second):
            extra += [os.path.relpath(os.path.join(folder, f), second) for f in files]
        self.assertEqual(sorted(names), sorted(extra))
        self.assertFalse([n for n in names if n.endswith(".tmp")], "no temporary file is left behind")

    def test_the_document_holds_every_record_with_its_files_sizes_and_hashes(self):
        root = self.make_root()
        generate.generate(root, small_catalogue(), say=lambda _: None, workers=2)
        assets = os.path.join(root, "assets")
        with open(os.path.join(assets, "catalogue", "catalogue.json"), encoding="utf-8") as handle:
            doc = json.load(handle)
        self.assertEqual((doc["format"], doc["formatVersion"], doc["version"], doc["expires"]),
                         ("modshelf-catalogue", 1, 1, None), "the bundled document never expires")
        self.assertEqual([m["id"] for m in doc["mods"]], ["backpacks", "gem-ores", "lumberjack"])
        gem = doc["mods"][1]
        self.assertEqual(gem["record"], {
            "MainIcon": "images/mods/gem-ores/icon.png", "ModName": "mod.gem-ores.name",
            "Screenshots": [f"images/mods/gem-ores/shot{i}.png" for i in range(1, 6)],
            "FirstDescription": "mod.gem-ores.page1", "SecondDescription": "mod.gem-ores.page2",
            "ModPath": "gem-ores.mcaddon"})
        self.assertEqual(sorted(gem["files"]), sorted([gem["record"]["MainIcon"], *gem["record"]["Screenshots"],
                                                       "streaming/gem-ores.mcaddon"]))
        self.assertEqual(doc["skins"][0]["nameKey"], f"skin.{doc['skins'][0]['id']}.name")
        for item in doc["mods"] + doc["skins"]:
            self.assertTrue(item["tags"] and item["added"] and item["updated"])
            for path, entry in item["files"].items():
                with open(os.path.join(assets, path), "rb") as handle:
                    data = handle.read()
                self.assertEqual(entry, {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}, path)
        self.assertEqual(sorted(doc["strings"]["translations"]), sorted(generate.LANGUAGES))


class PublishTest(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="published-")
        self.addCleanup(shutil.rmtree, self.out)
        self.key = publish.load_key(TEST_KEY)

    def test_the_folder_holds_the_signed_document_and_every_file_under_its_hash(self):
        doc = publish.publish(os.path.join(REPO, "assets"), self.out, self.key, version=7, expires_days=2, now=1000)
        self.assertEqual((doc["version"], doc["expires"]), (7, 1000 + 2 * 86400))
        with open(os.path.join(self.out, "catalogue.json"), "rb") as handle:
            data = handle.read()
        with open(os.path.join(self.out, "catalogue.json.sig"), encoding="ascii") as handle:
            signature = bytes.fromhex(handle.read().strip())
        public = Ed25519PublicKey.from_public_bytes(bytes.fromhex(publish.public_hex(self.key)))
        public.verify(signature, data)
        with self.assertRaises(InvalidSignature):
            public.verify(signature, data.replace(b'"version": 7', b'"version": 8'))
        names = set(os.listdir(os.path.join(self.out, "files")))
        wanted = {entry["sha256"] for _, entry in publish.document.every_file(doc)}
        self.assertEqual(names, wanted)
        for name in names:
            path = os.path.join(self.out, "files", name)
            with open(path, "rb") as handle:
                self.assertEqual(hashlib.sha256(handle.read()).hexdigest(), name)
            self.assertTrue(os.stat(path).st_mode & stat.S_IROTH, "a web server's workers can read it")

    def test_extra_mods_share_the_first_mods_files_and_no_key_leaves_it_unsigned(self):
        doc = publish.publish(os.path.join(REPO, "assets"), self.out, None, version=2, extra_mods=3)
        self.assertEqual([m["id"] for m in doc["mods"][-3:]], [f"{doc['mods'][0]['id']}-{n}" for n in (1, 2, 3)])
        self.assertEqual(doc["mods"][-1]["files"], doc["mods"][0]["files"])
        self.assertFalse(os.path.exists(os.path.join(self.out, "catalogue.json.sig")))

    def test_a_key_that_is_not_a_seed_is_refused_naming_its_source(self):
        for text in ("", "12", "zz" * 32, "ab" * 33):
            with self.subTest(text=text):
                with self.assertRaises(publish.PublishError) as caught:
                    publish.read_seed(text, "key.txt")
                self.assertIn("key.txt", str(caught.exception))


class SourceCheckTest(unittest.TestCase):
    def test_a_source_with_a_fault_is_refused_naming_it(self):
        def without_language(c):
            del c["mods"][0]["page2"]["pt-BR"]

        def blank_label(c):
            c["labels"]["ui.nav.back"]["ru"] = "  "

        def two_shots(c):
            c["mods"][1]["shots"] = 2

        def seven_shots(c):
            c["mods"][1]["shots"] = 7

        def twice(c):
            c["skins"][1]["slug"] = c["skins"][0]["slug"]

        def bad_slug(c):
            c["skins"][0]["slug"] = "../Up"

        def unknown_pack(c):
            c["mods"][2]["packs"] = ["skins"]

        def label_key(c):
            c["labels"]["nav.back"] = c["labels"]["ui.nav.back"]

        source = generate.load()
        first, second, third = (m["slug"] for m in source["mods"][:3])
        skin = source["skins"][0]["slug"]
        cases = [(without_language, f"mod {first}: no page2 in pt-BR"), (blank_label, "label ui.nav.back: no text in ru"),
                 (two_shots, f"mod {second}: 2 screenshots"), (seven_shots, f"mod {second}: 7 screenshots"),
                 (twice, f"skins {skin}: the slug is used twice"), (bad_slug, "skins ../Up: a slug is lower-case"),
                 (unknown_pack, f"mod {third}: packs must be"), (label_key, "label nav.back: fixed-label keys")]
        for fault, message in cases:
            with self.subTest(fault=fault.__name__):
                broken = copy.deepcopy(source)
                fault(broken)
                with self.assertRaises(generate.CatalogueError) as caught:
                    generate.check(broken, "catalogue.json")
                self.assertIn(message, str(caught.exception))
        generate.check(source, "catalogue.json")


if __name__ == "__main__":
    unittest.main()
