"""The catalogue document: every mod and skin record with its files' sizes and hashes.

The app reads the same document from its assets (the bundled catalogue, trusted as part of the
package) and from a published folder (signed, see publish.py). Its shape:

    {"format": "modshelf-catalogue", "formatVersion": 1, "version": N, "expires": T | null,
     "strings": {"translations": {"<lang>": {"size": n, "sha256": h}}},
     "mods":  [{"id", "tags", "added", "updated", "record": {the six values},
                "files": {"<path below assets>": {"size", "sha256"}}, "earlier": [sha256...]}],
     "skins": [{"id", "nameKey", "tags", "added", "updated", "record": {the two values}, "files"}]}

`expires` is seconds since the epoch (UTC), null for a document that never expires. Mod files
are the icon, the screenshots and "streaming/<ModPath>"; skin files the icon and
"streaming/<SkinTexturePath>". `earlier` holds the hashes of earlier versions of the add-on.
"""
import hashlib
import json
import os

FORMAT = "modshelf-catalogue"
FORMAT_VERSION = 1
DOCUMENT = "catalogue.json"
DEFAULT_DATE = "2026-12-01"


def file_entry(data):
    return {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}


def _dates(source):
    added = source.get("added", DEFAULT_DATE)
    return added, source.get("updated", added)


def mod_item(mod, record, read):
    paths = [record["MainIcon"], *record["Screenshots"], "streaming/" + record["ModPath"]]
    added, updated = _dates(mod)
    return {"id": mod["slug"], "tags": sorted({*mod["packs"], mod["theme"]}), "added": added, "updated": updated,
            "record": record, "files": {path: file_entry(read(path)) for path in paths},
            "earlier": list(mod.get("earlier", []))}


def skin_item(skin, record, read):
    paths = [record["DisplayedIcon"], "streaming/" + record["SkinTexturePath"]]
    added, updated = _dates(skin)
    return {"id": skin["slug"], "nameKey": f"skin.{skin['slug']}.name", "tags": [skin.get("pattern", "plain")],
            "added": added, "updated": updated, "record": record,
            "files": {path: file_entry(read(path)) for path in paths}}


def build(catalogue, mod_record, skin_record, assets, languages, version=1, expires=None):
    """The document for the files written below `assets`."""
    def read(path):
        with open(os.path.join(assets, path), "rb") as handle:
            return handle.read()

    strings = {lang: file_entry(read(f"localization/translations/{lang}.json")) for lang in languages}
    return {"format": FORMAT, "formatVersion": FORMAT_VERSION, "version": version, "expires": expires,
            "strings": {"translations": strings},
            "mods": [mod_item(m, mod_record(m), read) for m in catalogue["mods"]],
            "skins": [skin_item(s, skin_record(s), read) for s in catalogue["skins"]]}


def encode(document):
    """One item a line: readable diffs, and the same bytes for the same document."""
    def items(name):
        lines = [json.dumps(item, ensure_ascii=False, sort_keys=True, separators=(", ", ": "))
                 for item in document[name]]
        return "[\n  " + ",\n  ".join(lines) + "\n ]" if lines else "[]"

    head = {k: v for k, v in document.items() if k not in ("mods", "skins")}
    text = json.dumps(head, ensure_ascii=False, sort_keys=True, separators=(", ", ": "))
    text = text[:-1] + f', "mods": {items("mods")}, "skins": {items("skins")}' + "}\n"
    return text.encode("utf-8")


def every_file(document):
    """(path below assets, entry) of every file the document names, each once."""
    seen = {}
    for kind in ("mods", "skins"):
        for item in document[kind]:
            for path, entry in item["files"].items():
                seen.setdefault(path, entry)
    return sorted(seen.items())
