"""Checks the hand-written layouts in assets/layouts/ and copies them into the pack as NAME.csb.
A Text whose text is "@KEY" shows the label KEY of assets/texts.json in each language.

The checks follow docs/layout-format.md, so that a typo fails the build with the file and the node
path instead of a null layout at run time.
"""

import json
import os

from . import texts

FORMAT = "tilepop-layout/1"
TYPES = {"Node", "Sprite", "ImageView", "Button", "Text", "ColorLayer"}
PROPERTIES = {"position", "scale", "rotation", "opacity", "visible"}


class LayoutError(ValueError):
    pass


def _num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _pair(v):
    return isinstance(v, list) and len(v) == 2 and all(_num(x) for x in v)


def _check_node(node, where, images, names):
    if not isinstance(node, dict):
        raise LayoutError(f"{where}: a node must be an object")
    t = node.get("type")
    if t not in TYPES:
        raise LayoutError(f"{where}: unknown type {t!r}")
    checks = {
        "name": lambda v: isinstance(v, str),
        "tag": lambda v: isinstance(v, int) and not isinstance(v, bool),
        "pos": _pair, "anchor": _pair, "size": _pair,
        "scale": lambda v: _num(v) or _pair(v),
        "rotation": _num,
        "opacity": lambda v: _num(v) and 0 <= v <= 255,
        "visible": lambda v: isinstance(v, bool),
        "touchEnabled": lambda v: isinstance(v, bool),
        "z": lambda v: isinstance(v, int) and not isinstance(v, bool),
        "children": lambda v: isinstance(v, list),
        "image": lambda v: isinstance(v, str), "normal": lambda v: isinstance(v, str),
        "pressed": lambda v: isinstance(v, str), "disabled": lambda v: isinstance(v, str),
        "title": lambda v: isinstance(v, str), "titleSize": _num,
        "text": lambda v: isinstance(v, str), "fontSize": _num, "font": lambda v: isinstance(v, str),
        "color": lambda v: isinstance(v, list) and len(v) in (3, 4) and all(
            isinstance(x, int) and 0 <= x <= 255 for x in v),
    }
    for key, ok in checks.items():
        if key in node and not ok(node[key]):
            raise LayoutError(f"{where}: '{key}' has a value of the wrong type")
    if t in ("Sprite", "ImageView") and "image" not in node:
        raise LayoutError(f"{where}: a {t} needs an 'image'")
    if t == "Button" and "normal" not in node:
        raise LayoutError(f"{where}: a Button needs a 'normal' image")
    if t == "Text" and "text" not in node:
        raise LayoutError(f"{where}: a Text needs a 'text'")
    for key in ("image", "normal", "pressed", "disabled"):
        if key in node:
            images.add(node[key])
    name = node.get("name", "")
    path = f"{where}/{name or t}"
    child_names = set()
    for i, child in enumerate(node.get("children", [])):
        cname = child.get("name", "") if isinstance(child, dict) else ""
        if cname and cname in child_names:
            raise LayoutError(f"{path}: two children are named {cname!r}")
        child_names.add(cname)
        _check_node(child, f"{path}[{i}]", images, names)
    names.add(path)


def _find(root, path):
    node = root
    for part in [p for p in path.split("/") if p]:
        node = next((c for c in node.get("children", []) if c.get("name") == part), None)
        if node is None:
            return None
    return node


def check(doc, file):
    """Checks one parsed layout; returns the set of images it refers to."""
    if not isinstance(doc, dict) or doc.get("format") != FORMAT:
        raise LayoutError(f"{file}: 'format' must be {FORMAT!r}")
    if "size" in doc and not _pair(doc["size"]):
        raise LayoutError(f"{file}: 'size' must be [w, h]")
    images, names = set(), set()
    _check_node(doc.get("root"), file, images, names)
    tl = doc.get("timeline")
    if tl is not None:
        if not (isinstance(tl, dict) and _num(tl.get("fps", 60)) and _num(tl.get("duration", 0))
                and isinstance(tl.get("tracks"), list)):
            raise LayoutError(f"{file}: the timeline needs fps, duration and a list of tracks")
        for i, track in enumerate(tl["tracks"]):
            where = f"{file}: track {i}"
            if track.get("property") not in PROPERTIES:
                raise LayoutError(f"{where}: unknown property {track.get('property')!r}")
            if _find(doc["root"], track.get("node", "")) is None:
                raise LayoutError(f"{where}: no node {track.get('node')!r}")
            keys = track.get("keys")
            if not isinstance(keys, list) or not keys:
                raise LayoutError(f"{where}: needs keys")
            last = -1
            for k in keys:
                f = k.get("frame")
                if not isinstance(f, int) or f < last:
                    raise LayoutError(f"{where}: frames must be whole numbers in order")
                last = f
    return images


def _texts(node, found):
    if node.get("type") == "Text" and node.get("text", "").startswith("@"):
        found.append(node)
    for child in node.get("children", []):
        _texts(child, found)
    return found


def _write(data, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(dst + ".tmp", "wb") as g:
        g.write(data)
    os.replace(dst + ".tmp", dst)


def build(src_dir, out, table):
    """Copies each layout as NAME.csb; one whose Text nodes name a label ("@KEY") is written once per
    language, under lang/CODE/, with the label's text of that language."""
    languages = list(table["languages"])
    written = []
    for entry in sorted(os.listdir(src_dir)):
        if not entry.endswith(".json"):
            continue
        src = os.path.join(src_dir, entry)
        with open(src, encoding="utf-8") as f:
            try:
                doc = json.load(f)
            except json.JSONDecodeError as e:
                raise LayoutError(f"{src}: {e}") from e
        images = check(doc, src)
        missing = sorted(i for i in images if not any(
            os.path.exists(os.path.join(out, p)) for p in [i] + [texts.pack_path(lang, i) for lang in languages]))
        if missing:
            raise LayoutError(f"{src}: images not in the pack: {', '.join(missing)}")
        name = entry[:-len(".json")] + ".csb"
        worded = _texts(doc["root"], [])
        per_language = [texts.pack_path(lang, name) for lang in languages]
        if not worded:
            with open(src, "rb") as f:
                _write(f.read(), os.path.join(out, name))
            stale = per_language
        else:
            for lang, rel in zip(languages, per_language):
                _write(json.dumps(_in_language(doc, table, lang, src), ensure_ascii=False, indent=1)
                       .encode("utf-8"), os.path.join(out, rel))
                written.append(rel)
            stale = [name]
        for rel in stale:
            if os.path.exists(os.path.join(out, rel)):
                os.remove(os.path.join(out, rel))
        written.append(name)
    return written


def _in_language(doc, table, lang, src):
    """Returns a copy of doc with each "@KEY" text replaced by the label's text in lang."""
    copy = json.loads(json.dumps(doc))
    for node in _texts(copy["root"], []):
        entry = table["labels"].get(node["text"][1:])
        if entry is None:
            raise LayoutError(f"{src}: texts.json has no label '{node['text'][1:]}'")
        node["text"] = entry[lang]
    return copy
