"""Replaces the instance list of a scene's "grid" object and leaves every other byte alone.

The scenes are authored by hand, so re-serialising them would reflow their formatting; instead
the file is scanned once for the spans of its values and only the grid's "children" span is
replaced (or a "children" member inserted when the grid has none).
"""
import json
import re


class SceneError(Exception):
    pass


class _Node:
    __slots__ = ("start", "end", "value", "members")

    def __init__(self, start, end, value, members=None):
        self.start, self.end, self.value, self.members = start, end, value, members


_WS = re.compile(r"[ \t\r\n]*")
_NUMBER = re.compile(r"-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?")


class _Scanner:
    def __init__(self, text):
        self.text = text
        self.decoder = json.JSONDecoder()

    def ws(self, i):
        return _WS.match(self.text, i).end()

    def value(self, i):
        i = self.ws(i)
        if i >= len(self.text):
            raise SceneError("unexpected end of file")
        ch = self.text[i]
        if ch == "{":
            members = []
            j = self.ws(i + 1)
            if self.text.startswith("}", j):
                return _Node(i, j + 1, None, members)
            while True:
                key = self.value(j)
                if not isinstance(key.value, str):
                    raise SceneError(f"an object key must be a string at offset {key.start}")
                j = self.ws(key.end)
                if not self.text.startswith(":", j):
                    raise SceneError(f"':' expected at offset {j}")
                member = self.value(j + 1)
                members.append((key, member))
                j = self.ws(member.end)
                if self.text.startswith(",", j):
                    j = self.ws(j + 1)
                    continue
                if self.text.startswith("}", j):
                    return _Node(i, j + 1, None, members)
                raise SceneError(f"',' or '}}' expected at offset {j}")
        if ch == "[":
            elements = []
            j = self.ws(i + 1)
            if self.text.startswith("]", j):
                return _Node(i, j + 1, elements)
            while True:
                element = self.value(j)
                elements.append(element)
                j = self.ws(element.end)
                if self.text.startswith(",", j):
                    j += 1
                    continue
                if self.text.startswith("]", j):
                    return _Node(i, j + 1, elements)
                raise SceneError(f"',' or ']' expected at offset {j}")
        try:
            value, end = self.decoder.raw_decode(self.text, i)
        except json.JSONDecodeError as error:
            raise SceneError(f"{error.msg} at offset {error.pos}") from None
        return _Node(i, end, value)


def _member(node, name):
    for key, value in node.members or ():
        if key.value == name:
            return key, value
    return None


def _find_grid(node):
    if node.members is not None:
        found = _member(node, "id")
        if found and found[1].value == "grid":
            return node
        children = [v for _, v in node.members]
    elif isinstance(node.value, list):
        children = node.value
    else:
        return None
    for child in children:
        hit = _find_grid(child)
        if hit is not None:
            return hit
    return None


def _indent_of(text, offset):
    line_start = text.rfind("\n", 0, offset) + 1
    return re.match(r"[ \t]*", text[line_start:]).group(0)


def _instances_text(instances, indent):
    if not instances:
        return "[]"
    inner = indent + "  "
    lines = [inner + json.dumps(item, ensure_ascii=False, separators=(", ", ": ")) for item in instances]
    return "[\n" + ",\n".join(lines) + "\n" + indent + "]"


def rewrite(text, instances, file_name="scene"):
    """The scene text with the grid's children replaced; None when the scene has no grid yet."""
    try:
        root = _Scanner(text).value(0)
    except SceneError as error:
        raise SceneError(f"{file_name}: not valid JSON: {error}") from None
    if text[root.end:].strip():
        raise SceneError(f"{file_name}: text after the end of the scene")
    grid = _find_grid(root)
    if grid is None:
        return None
    children = _member(grid, "children")
    if children is not None:
        key, value = children
        indent = _indent_of(text, key.start)
        return text[:value.start] + _instances_text(instances, indent) + text[value.end:]
    last = grid.members[-1][1]
    indent = _indent_of(text, grid.members[-1][0].start)
    return (text[:last.end] + ",\n" + indent + '"children": ' + _instances_text(instances, indent)
            + text[last.end:])


def mod_instance(record_slug, camel, record):
    return {"id": f"mod-{record_slug}", "name": camel, "prefab": "ModEntry",
            "overrides": {"entry": {"Mod": {"_modData": record}}}}


def skin_instance(record_slug, camel, record):
    return {"id": f"skin-{record_slug}", "name": camel, "prefab": "SkinEntry",
            "overrides": {"entry": {"Skin": {"_skinData": record}}}}
