"""Add-on archives in the game's format: a zip of packs (.mcaddon) or one pack (.mcpack).

Every UUID is derived from the mod's slug and every zip entry has a fixed time and mode, so a
rerun writes the same bytes.
"""
import io
import json
import random
import uuid
import zipfile

from PIL import Image

import iso
import items
import pngs

NAMESPACE = uuid.uuid5(uuid.NAMESPACE_DNS, "catalogue.modshelf.invalid")
FIXED_TIME = (2024, 1, 1, 0, 0, 0)
VERSION = [1, 0, 0]
MIN_ENGINE = [1, 20, 0]
PACK_FOLDERS = {"behavior": "BP", "resources": "RP"}
MODULE_TYPES = {"behavior": "data", "resources": "resources"}


def pack_uuid(slug, pack, what):
    return str(uuid.uuid5(NAMESPACE, f"{slug}/{pack}/{what}"))


def archive_name(mod):
    return mod["slug"] + (".mcaddon" if len(mod["packs"]) > 1 else ".mcpack")


def _json(value):
    return (json.dumps(value, indent=2, ensure_ascii=False) + "\n").encode("utf-8")


def manifest(mod, pack):
    """The pack's manifest; a behaviour pack depends on its resource pack when both ship."""
    name = mod["names"]["en"]
    label = "Behaviour Pack" if pack == "behavior" else "Resource Pack"
    value = {
        "format_version": 2,
        "header": {
            "name": f"{name} {label}",
            "description": mod["tagline"],
            "uuid": pack_uuid(mod["slug"], pack, "header"),
            "version": VERSION,
            "min_engine_version": MIN_ENGINE,
        },
        "modules": [{
            "type": MODULE_TYPES[pack],
            "uuid": pack_uuid(mod["slug"], pack, "module"),
            "version": VERSION,
        }],
    }
    if pack == "behavior" and "resources" in mod["packs"]:
        value["dependencies"] = [{"uuid": pack_uuid(mod["slug"], "resources", "header"), "version": VERSION}]
    return value


def _definition(entry):
    identifier = f"modshelf:{entry['id']}"
    kind = entry["type"]
    if kind == "item":
        components = {"minecraft:icon": {"texture": entry["id"]}, "minecraft:max_stack_size": entry.get("stack", 64),
                      "minecraft:display_name": {"value": f"item.{identifier}.name"}}
        if "damage" in entry:
            components["minecraft:damage"] = entry["damage"]
            components["minecraft:durability"] = {"max_durability": entry.get("durability", 250)}
            components["minecraft:hand_equipped"] = True
        if "food" in entry:
            components["minecraft:food"] = {"nutrition": entry["food"], "saturation_modifier": 0.6}
            components["minecraft:use_animation"] = "eat"
        return "items", {"format_version": "1.20.0", "minecraft:item": {
            "description": {"identifier": identifier, "menu_category": {"category": entry.get("category", "items")}},
            "components": components}}
    if kind == "block":
        return "blocks", {"format_version": "1.20.0", "minecraft:block": {
            "description": {"identifier": identifier, "menu_category": {"category": "construction"}},
            "components": {"minecraft:destructible_by_mining": {"seconds_to_destroy": entry.get("hardness", 1.5)},
                           "minecraft:light_emission": entry.get("light", 0),
                           "minecraft:material_instances": {"*": {"texture": entry["id"],
                                                                  "render_method": "opaque"}}}}}
    components = {"minecraft:health": {"value": entry.get("health", 20), "max": entry.get("health", 20)},
                  "minecraft:movement": {"value": entry.get("speed", 0.25)},
                  "minecraft:physics": {}, "minecraft:collision_box": {"width": entry.get("width", 0.8),
                                                                       "height": entry.get("height", 0.9)}}
    if entry.get("tameable"):
        components["minecraft:tameable"] = {"probability": 0.33, "tame_items": entry["tameable"]}
    if entry.get("rideable"):
        components["minecraft:rideable"] = {"seat_count": 1, "family_types": ["player"],
                                            "seats": {"position": [0, entry.get("height", 0.9), 0]}}
    return "entities", {"format_version": "1.20.0", "minecraft:entity": {
        "description": {"identifier": identifier, "is_spawnable": True, "is_summonable": True},
        "components": components}}


def _texture_bytes(entry):
    art = entry.get("art")
    if art:
        return pngs.encode(items.item(art), palette=False)
    material = entry.get("material", "stone")
    return pngs.encode(iso._texture(material, False).resize((16, 16), Image.Resampling.NEAREST), palette=False)


def _detail_texture(slug, material, index, size):
    """A high-resolution block texture: the block's texels with fine grain, as a detail pack ships."""
    rng = random.Random(f"{slug}/detail/{material}/{index}")
    base = iso._texture(material, index % 2 == 1).convert("RGB").resize((size, size), Image.Resampling.NEAREST)
    grain = Image.frombytes("L", (size, size), rng.randbytes(size * size))
    grain_rgb = Image.merge("RGB", (grain, grain, grain))
    return pngs.encode(Image.blend(base, grain_rgb, 0.16), palette=False)


def pack_files(mod, pack, icon_png):
    """The files of one pack as (relative path, bytes), in a fixed order."""
    files = [("manifest.json", _json(manifest(mod, pack))), ("pack_icon.png", icon_png)]
    content = mod["content"]
    if pack == "behavior":
        for entry in content:
            folder, value = _definition(entry)
            files.append((f"{folder}/{entry['id']}.json", _json(value)))
    else:
        lang = "".join(f"{'item' if e['type'] == 'item' else ('tile' if e['type'] == 'block' else 'entity')}"
                       f".modshelf:{e['id']}.name={e['name']}\n" for e in content)
        files.append(("texts/en_US.lang", lang.encode("utf-8")))
        item_entries = [e for e in content if e["type"] == "item"]
        if item_entries:
            files.append(("textures/item_texture.json", _json({
                "resource_pack_name": mod["slug"], "texture_name": "atlas.items",
                "texture_data": {e["id"]: {"textures": f"textures/items/{e['id']}"} for e in item_entries}})))
        block_entries = [e for e in content if e["type"] == "block"]
        if block_entries:
            files.append(("textures/terrain_texture.json", _json({
                "resource_pack_name": mod["slug"], "texture_name": "atlas.terrain", "padding": 8, "num_mip_levels": 4,
                "texture_data": {e["id"]: {"textures": f"textures/blocks/{e['id']}"} for e in block_entries}})))
        for entry in content:
            folder = {"item": "items", "block": "blocks"}.get(entry["type"], "entity")
            files.append((f"textures/{folder}/{entry['id']}.png", _texture_bytes(entry)))
        detail = mod.get("detail")
        if detail:
            for index in range(detail["count"]):
                material = detail["materials"][index % len(detail["materials"])]
                files.append((f"textures/blocks/detail/{material}_{index}.png",
                              _detail_texture(mod["slug"], material, index, detail["size"])))
    return files


def build(mod):
    """The archive's bytes: one pack at the root (.mcpack) or one folder per pack (.mcaddon)."""
    icon_png = pngs.encode(items.item(mod["items"][0]).resize((128, 128), Image.Resampling.NEAREST), palette=False)
    entries = []
    if len(mod["packs"]) == 1:
        entries = pack_files(mod, mod["packs"][0], icon_png)
    else:
        folder_name = "".join(part.capitalize() for part in mod["slug"].split("-"))
        for pack in mod["packs"]:
            prefix = f"{folder_name}_{PACK_FOLDERS[pack]}/"
            entries += [(prefix + path, data) for path, data in pack_files(mod, pack, icon_png)]
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for path, data in entries:
            info = zipfile.ZipInfo(path, date_time=FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o644 << 16
            archive.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    return buffer.getvalue()
