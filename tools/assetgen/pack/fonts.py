"""Puts the label fonts into the pack, cut down to the characters the game can show.

The page has no system fonts, so it draws its labels with these: Latin (DejaVu Sans), monospace (the
prop counters) and CJK (the Chinese label texts). Each keeps Latin, Latin-1 and the common
punctuation; the CJK font also keeps every wide character that appears in the game's sources and in
the labels of the text table (the words drawn into images are drawn by the generator and need no
font in the pack), which is a hundred or so, not the 30 000 of the full font (5 MB). A label falls back to the
CJK font as a whole when the Latin one lacks a character, so the CJK font keeps Latin too.
"""

import logging
import os
import unicodedata

from . import texts

SOURCES = {
    "fonts/DejaVuSans.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "fonts/DejaVuSansMono.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "fonts/wqy-microhei.ttf": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
}
CJK = "fonts/wqy-microhei.ttf"

# Printable ASCII, Latin-1, dashes, quotes, bullets, the ellipsis, per mille, arrows, the euro, the
# minus sign, the trade mark and the replacement character.
LATIN = sorted(
    set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x2010, 0x2028)) | set(range(0x2030, 0x203B))
    | set(range(0x2190, 0x2194)) | {0x20AC, 0x2122, 0x2212, 0xFFFD})
# CJK punctuation and the full-width forms, which Chinese texts mix with their characters.
CJK_PUNCTUATION = list(range(0x3000, 0x3040)) + list(range(0xFF00, 0xFFF0))

# Where the texts the game can show are written: its sources, the layouts and the text table's labels.
TEXT_FOLDERS = ("game", "assets/layouts")
TEXT_SUFFIXES = (".cpp", ".h", ".json", ".txt")
TABLE = "assets/texts.json"


def _wide(text):
    return {ord(c) for c in text if ord(c) > 0x2000 and unicodedata.east_asian_width(c) in "WF"}


def wide_characters(root):
    """Returns the sorted code points of every wide (East Asian) character in the game's texts."""
    found = _wide(texts.label_text(texts.load(os.path.join(root, TABLE))))
    for folder in TEXT_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                    found |= _wide(f.read())
    return sorted(found)


def sources(root):
    """Returns the files the fonts are made from: the system fonts and the game's texts."""
    files = list(SOURCES.values()) + [os.path.join(root, TABLE)]
    for folder in TEXT_FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            files += [os.path.join(dirpath, n) for n in names if n.endswith(TEXT_SUFFIXES)]
    return files


def subset(src, dst, codepoints):
    """Writes the glyphs of src (the first face of a collection) that show codepoints to dst."""
    from fontTools import subset as ftsubset
    from fontTools.ttLib import TTFont

    # fontTools says which tables it drops (FFTM, a FontForge timestamp); that is expected.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    options = ftsubset.Options()
    options.name_IDs = ["*"]  # keeps the family name and the licence
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    font = TTFont(src, fontNumber=0)
    had = set(font.getBestCmap())
    subsetter = ftsubset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    lost = sorted(had.intersection(codepoints) - set(font.getBestCmap()))
    if lost:
        raise ValueError(f"{dst}: the subset lost {', '.join(f'U+{c:04X}' for c in lost)}")
    tmp = dst + ".tmp"
    font.save(tmp)
    os.replace(tmp, dst)


def build(root, out):
    """Writes the pack's fonts; root is the repository (its game/ and assets/ are read)."""
    wide = wide_characters(root)
    from fontTools.ttLib import TTFont

    cjk = set(TTFont(SOURCES[CJK], fontNumber=0).getBestCmap())
    unknown = [c for c in wide if c not in cjk]
    if unknown:
        listed = ", ".join(f"U+{c:04X} {chr(c)}" for c in unknown)
        raise ValueError(f"the game's texts use {listed}, which {SOURCES[CJK]} cannot show")
    for name, path in SOURCES.items():
        if not os.path.exists(path):
            raise OSError(f"font {path} is missing (scripts/setup installs it)")
        dst = os.path.join(out, name)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        subset(path, dst, LATIN + CJK_PUNCTUATION + wide if name == CJK else LATIN)
    # The full collection an older pack carried.
    stale = os.path.join(out, "fonts", "wqy-microhei.ttc")
    if os.path.exists(stale):
        os.remove(stale)
