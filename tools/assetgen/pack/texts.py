"""The text table (assets/texts.json): every word the player sees, in every language, side by side.

    {"languages": {"en": "English", "zh-CN": "简体中文"},
     "images": {KEY: {"en": ..., "zh-CN": ...}, ...},   drawn into the art, once per language
     "labels": {KEY: {"en": ..., "zh-CN": ...}, ...}}   shown by the game as text at run time (and
                                                       drawable into art as well)

"{}" marks a value the game or a recipe fills in; every language of an entry has as many. The pack
keeps what differs by language under lang/CODE/: the worded images and layouts, and texts.json with
that language's labels.
"""

import json
import os
import re

LANG_DIR = "lang"
# Entries written in the other language's script on purpose: the switch names the language it
# switches to, in that language; the Chinese user id label is "用户id", as players know it.
OTHER_SCRIPT = {"btn_lang", "user_id"}
LATIN = re.compile(r"[A-Za-z]")
HAN = re.compile(r"[\u3400-\u9fff]")


class TextError(ValueError):
    pass


def load(path):
    """Reads and checks the table; fails on a missing translation or a mismatched placeholder."""
    with open(path, encoding="utf-8") as f:
        try:
            table = json.load(f)
        except json.JSONDecodeError as e:
            raise TextError(f"{path}: {e}") from e
    languages = table.get("languages")
    if not isinstance(languages, dict) or not languages:
        raise TextError(f"{path}: 'languages' must name the languages, first the one drawn first")
    for section in ("images", "labels"):
        entries = table.get(section)
        if not isinstance(entries, dict):
            raise TextError(f"{path}: '{section}' must be an object of entries")
        for key, entry in entries.items():
            where = f"{path}: {section}.{key}"
            if not isinstance(entry, dict) or set(entry) != set(languages):
                raise TextError(f"{where} must give exactly the languages {', '.join(languages)}")
            holes = {lang: text.count("{}") for lang, text in entry.items()}
            if len(set(holes.values())) != 1:
                raise TextError(f"{where}: the languages fill in different numbers of values {holes}")
            if key in OTHER_SCRIPT:
                continue
            for lang, text in entry.items():
                if lang.startswith("zh") and LATIN.search(text):
                    raise TextError(f"{where}: the {lang} text \"{text}\" has Latin letters")
                if lang == "en" and HAN.search(text):
                    raise TextError(f"{where}: the English text \"{text}\" has Chinese characters")
    return table


def image_text(table, key, lang):
    """Returns the text key in lang; art may draw a label's text too (a product's name)."""
    entry = table["images"].get(key) or table["labels"].get(key)
    if entry is None:
        raise KeyError(f"texts.json has no text '{key}'")
    return entry[lang]


def pack_path(lang, name):
    """Returns where a file made for one language lives in the pack."""
    return f"{LANG_DIR}/{lang}/{name}"


def label_table(table, lang):
    return {key: entry[lang] for key, entry in table["labels"].items()}


def write_labels(table, out):
    """Writes lang/CODE/texts.json, the labels of each language, for the game to read."""
    for lang in table["languages"]:
        dst = os.path.join(out, pack_path(lang, "texts.json"))
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst + ".tmp", "w", encoding="utf-8") as f:
            json.dump(label_table(table, lang), f, ensure_ascii=False, indent=1, sort_keys=True)
            f.write("\n")
        os.replace(dst + ".tmp", dst)


def all_text(table):
    """Returns every text of the table, for the font subset."""
    return "".join(text for section in ("images", "labels") for entry in table[section].values()
                   for text in entry.values())


def label_text(table):
    """Returns every label text, which the game draws with the pack's fonts."""
    return "".join(text for entry in table["labels"].values() for text in entry.values())
