#!/usr/bin/python3
"""Builds the bundled catalogue from catalogue.json: pictures, add-on archives, skin textures,
the translation tables and the catalogue document that the two catalogue scenes take their
entries from (assets/catalogue/catalogue.json, see document.py).

    /usr/bin/python3 tools/catalogue/generate.py [--root DIR]

Writes below DIR/assets (default: the repository). Two runs give the same bytes.
"""
import argparse
import json
import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import addons  # noqa: E402
import appicon  # noqa: E402
import document  # noqa: E402
import pngs  # noqa: E402
import scenes  # noqa: E402
import skins  # noqa: E402

LANGUAGES = ("en", "de", "fr", "es", "pt-BR", "ru")
MIN_SHOTS, MAX_SHOTS = 3, 6
SOURCE = os.path.join(HERE, "catalogue.json")


class CatalogueError(Exception):
    pass


def camel(slug):
    return "".join(part.capitalize() for part in slug.split("-"))


def load(path=SOURCE):
    with open(path, encoding="utf-8") as handle:
        catalogue = json.load(handle)
    check(catalogue, path)
    return catalogue


def check(catalogue, path):
    """Refuses a source that would write a catalogue the app cannot show."""
    problems = []
    if catalogue.get("languages") != list(LANGUAGES):
        problems.append(f"languages must be {', '.join(LANGUAGES)}")
    for key, texts in catalogue["labels"].items():
        if not key.startswith("ui."):
            problems.append(f"label {key}: fixed-label keys start with 'ui.'")
        problems += [f"label {key}: no text in {lang}" for lang in LANGUAGES if not texts.get(lang, "").strip()]
    seen = set()
    for kind in ("mods", "skins"):
        for record in catalogue[kind]:
            slug = record["slug"]
            if slug in seen:
                problems.append(f"{kind} {slug}: the slug is used twice")
            seen.add(slug)
            if not slug.replace("-", "").isalnum() or slug != slug.lower():
                problems.append(f"{kind} {slug}: a slug is lower-case letters, digits and '-'")
    for mod in catalogue["mods"]:
        for field in ("names", "page1", "page2"):
            problems += [f"mod {mod['slug']}: no {field} in {lang}" for lang in LANGUAGES
                         if not mod[field].get(lang, "").strip()]
        if not MIN_SHOTS <= mod["shots"] <= MAX_SHOTS:
            problems.append(f"mod {mod['slug']}: {mod['shots']} screenshots, {MIN_SHOTS} to {MAX_SHOTS} expected")
        if mod["theme"] not in scenes.THEMES:
            problems.append(f"mod {mod['slug']}: unknown theme {mod['theme']}")
        if mod["packs"] not in (["behavior"], ["resources"], ["behavior", "resources"]):
            problems.append(f"mod {mod['slug']}: packs must be behavior and/or resources")
    if problems:
        raise CatalogueError("\n".join(f"{path}: {p}" for p in problems))


def mod_record(mod):
    slug = mod["slug"]
    return {
        "MainIcon": f"images/mods/{slug}/icon.png",
        "ModName": f"mod.{slug}.name",
        "Screenshots": [f"images/mods/{slug}/shot{i}.png" for i in range(1, mod["shots"] + 1)],
        "FirstDescription": f"mod.{slug}.page1",
        "SecondDescription": f"mod.{slug}.page2",
        "ModPath": addons.archive_name(mod),
    }


def skin_record(skin):
    return {"DisplayedIcon": f"images/skins/{skin['slug']}.png", "SkinTexturePath": f"skins/{skin['slug']}.png"}


def translations(catalogue):
    tables = {}
    for lang in LANGUAGES:
        table = {key: texts[lang] for key, texts in catalogue["labels"].items()}
        for mod in catalogue["mods"]:
            table[f"mod.{mod['slug']}.name"] = mod["names"][lang]
            table[f"mod.{mod['slug']}.page1"] = mod["page1"][lang]
            table[f"mod.{mod['slug']}.page2"] = mod["page2"][lang]
        for skin in catalogue["skins"]:
            table[f"skin.{skin['slug']}.name"] = skin["names"][lang]
        tables[lang] = table
    return tables


def mod_files(mod):
    """Every file of one mod as (path below assets, bytes): icon, screenshots, archive."""
    slug = mod["slug"]
    files = [(f"images/mods/{slug}/icon.png", pngs.encode(scenes.icon(mod)))]
    files += [(f"images/mods/{slug}/shot{shot + 1}.png", pngs.encode(scenes.screenshot(mod, shot)))
              for shot in range(mod["shots"])]
    files.append((f"streaming/{addons.archive_name(mod)}", addons.build(mod)))
    return files


def skin_files(skin):
    texture = skins.draw(skin)
    return [(f"streaming/skins/{skin['slug']}.png", pngs.encode(texture, palette=False)),
            (f"images/skins/{skin['slug']}.png",
             pngs.encode(skins.icon(texture, skins.tile_colour(skin)), palette=False))]


def generate(root, catalogue=None, say=print, workers=None):
    catalogue = catalogue or load()
    assets = os.path.join(root, "assets")
    workers = workers or min(6, os.cpu_count() or 1)
    # Drawing is independent per record; the results are written in source order either way.
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        results = pool.map(mod_files, catalogue["mods"]) + pool.map(skin_files, catalogue["skins"])
    for files in results:
        for path, data in files:
            pngs.write(os.path.join(assets, path), data)
    pngs.write(os.path.join(assets, appicon.PATH), pngs.encode(appicon.draw(), palette=False))
    for lang, table in translations(catalogue).items():
        text = json.dumps(table, indent=2, ensure_ascii=False, sort_keys=True) + "\n"
        pngs.write(os.path.join(assets, "localization", "translations", f"{lang}.json"), text.encode("utf-8"))
    doc = document.build(catalogue, mod_record, skin_record, assets, LANGUAGES)
    pngs.write(os.path.join(assets, "catalogue", document.DOCUMENT), document.encode(doc))
    say(f"catalogue: {len(catalogue['mods'])} mods, {len(catalogue['skins'])} skins, "
        f"{len(LANGUAGES)} languages written below {assets}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")),
                        help="the folder that holds assets/ (default: the repository)")
    args = parser.parse_args(argv)
    try:
        generate(args.root)
    except CatalogueError as error:
        print(f"catalogue: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
