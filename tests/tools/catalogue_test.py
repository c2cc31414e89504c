"""The catalogue generator: same bytes on every run, the grid rewrite, and a source it refuses."""
import copy
import filecmp
import json
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "catalogue"))

import generate  # noqa: E402
import grid  # noqa: E402

FIXTURES = os.path.join(HERE, "fixtures")


def read(path):
    with open(path, encoding="utf-8") as handle:
        return handle.read()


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
        os.makedirs(os.path.join(root, "assets", "scenes"))
        shutil.copy(os.path.join(FIXTURES, "Grid.scene.json"), os.path.join(root, "assets", "scenes", "Mods.scene.json"))
        shutil.copy(os.path.join(FIXTURES, "NoGrid.scene.json"),
                    os.path.join(root, "assets", "scenes", "MainSkins.scene.json"))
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

    def test_scene_without_grid_is_skipped_with_a_message_and_left_alone(self):
        root = self.make_root()
        said = []
        generate.generate(root, small_catalogue(), say=said.append, workers=2)
        skins_scene = os.path.join(root, "assets", "scenes", "MainSkins.scene.json")
        self.assertEqual(read(skins_scene), read(os.path.join(FIXTURES, "NoGrid.scene.json")))
        self.assertTrue(any("MainSkins.scene.json" in line and 'no object with id "grid"' in line for line in said),
                        said)
        mods = json.loads(read(os.path.join(root, "assets", "scenes", "Mods.scene.json")))
        content = mods["objects"][0]["children"][1]["children"][0]
        self.assertEqual([c["id"] for c in content["children"]], ["mod-backpacks", "mod-gem-ores", "mod-lumberjack"])
        gem = content["children"][1]
        self.assertEqual(gem["prefab"], "ModEntry")
        self.assertEqual(gem["name"], "GemOres")
        record = gem["overrides"]["entry"]["Mod"]["_modData"]
        self.assertEqual(record, {
            "MainIcon": "images/mods/gem-ores/icon.png", "ModName": "mod.gem-ores.name",
            "Screenshots": [f"images/mods/gem-ores/shot{i}.png" for i in range(1, 6)],
            "FirstDescription": "mod.gem-ores.page1", "SecondDescription": "mod.gem-ores.page2",
            "ModPath": "gem-ores.mcaddon"})
        self.assertEqual(content["children"][0]["overrides"]["entry"]["Mod"]["_modData"]["ModPath"],
                         "backpacks.mcpack")
        for path in [record["MainIcon"]] + record["Screenshots"] + ["streaming/" + record["ModPath"]]:
            self.assertTrue(os.path.isfile(os.path.join(root, "assets", path)), path)


class GridRewriteTest(unittest.TestCase):
    instances = [grid.skin_instance("knight", "Knight", {"DisplayedIcon": "images/skins/knight.png",
                                                         "SkinTexturePath": "skins/knight.png"}),
                 grid.skin_instance("snow-ranger", "SnowRanger", {"DisplayedIcon": "images/skins/snow-ranger.png",
                                                                  "SkinTexturePath": "skins/snow-ranger.png"})]

    def test_only_the_grid_children_change(self):
        for fixture, instances in (("Grid.scene.json", self.instances), ("Grid.scene.json", []),
                                   ("NoChildren.scene.json", self.instances)):
            with self.subTest(fixture=fixture, count=len(instances)):
                text = read(os.path.join(FIXTURES, fixture))
                result = grid.rewrite(text, instances, fixture)
                expected = json.loads(text)
                content = expected["objects"][0]["children"][-1] if fixture == "NoChildren.scene.json" \
                    else expected["objects"][0]["children"][1]["children"][0]
                content["children"] = instances
                self.assertEqual(json.loads(result), expected)
                # every byte before the grid's children is untouched, and so is the text after them
                head = text[:text.index('"children"', text.index('"id": "grid"'))] \
                    if '"children"' in text[text.index('"id": "grid"'):] else None
                if head is not None:
                    self.assertTrue(result.startswith(head))
                    self.assertTrue(result.endswith(text[text.index('{"id": "footer"'):]))
                self.assertEqual(grid.rewrite(result, instances, fixture), result, "a rerun changes nothing")

    def test_instances_are_one_a_line_and_indented_under_the_grid(self):
        result = grid.rewrite(read(os.path.join(FIXTURES, "Grid.scene.json")), self.instances)
        lines = [line for line in result.splitlines() if '"prefab": "SkinEntry"' in line]
        self.assertEqual(len(lines), 2)
        self.assertTrue(all(line.startswith(" " * 16 + '{"id": "skin-') for line in lines), lines)

    def test_scene_without_grid_or_broken_scene(self):
        self.assertIsNone(grid.rewrite(read(os.path.join(FIXTURES, "NoGrid.scene.json")), self.instances))
        for text, message in (('{"objects": [', "unexpected end"), ('{"objects": []} x', "after the end"),
                              ('{"objects": [{"id" "grid"}]}', "':' expected"), ("{'a': 1}", "offset 1")):
            with self.subTest(text=text):
                with self.assertRaises(grid.SceneError) as caught:
                    grid.rewrite(text, self.instances, "Broken.scene.json")
                self.assertIn("Broken.scene.json", str(caught.exception))
                self.assertIn(message, str(caught.exception))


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
