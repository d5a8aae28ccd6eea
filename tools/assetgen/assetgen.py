#!/usr/bin/env python3
"""Builds tilepop's asset pack: images (Pillow), sounds and music (sox + lame), layouts and fonts,
in every language of assets/texts.json.

    assetgen.py --src assets --out build/assets [--stamp FILE] [--jobs N]
                [--only images,sounds,layouts,fonts] [--cache DIR] [--drawn-png]

Everything is made from the sources in assets/ (palette, texts, music scores, layouts) and the
drawing and sound recipes in this folder; nothing binary is kept in the repository. An image or a
layout with words is made once per language, under lang/CODE/ (the engine looks there first); one
without words once, at its name. A text that does not fit its box fails the build. The fonts are
cut down to the characters the game's sources and texts use, so they are made apart (--only fonts)
and rebuilt when the game's sources change. Images are quantised (pack/pngopt.py) unless --drawn-png
asks for them as drawn, to compare.
"""

import argparse
import concurrent.futures as futures
import json
import os
import re
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art import draw  # noqa: E402
from pack import fonts, layouts, pngopt, texts  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PARTS = ("images", "sounds", "layouts", "fonts")


# The one product table: the paid buttons are drawn from its prices and words.
PRODUCT_TABLE = os.path.join(ROOT, "payment", "include", "sfunityoffline", "product_table.def")
# Where the pack says what each paid button shows, so that tests can hold it against the price charged.
PAY_BUTTONS = "ui/pay_buttons.json"


def button_price(fen):
    """The price as a paid button shows it: "¥6", or "¥0.50" when it is not whole yuan."""
    return f"¥{fen // 100}" if fen % 100 == 0 else f"¥{fen // 100}.{fen % 100:02d}"


def read_products(path=PRODUCT_TABLE):
    """Returns the product table's rows: [{code, name, fen, price, name_key, word}] by code."""
    with open(path, encoding="utf-8") as f:
        rows = re.findall(r"^SFUNITYOFFLINE_PRODUCT\((.*)\)\s*$", f.read(), re.MULTILINE)
    products = []
    for row in rows:
        cols = [c.strip() for c in row.split(",")]
        if len(cols) != 12:
            raise ValueError(f"{path}: a row has {len(cols)} columns, not 12: {row}")
        fen = int(cols[2])
        products.append({"code": int(cols[0]), "name": cols[1], "fen": fen, "price": button_price(fen),
                         "name_key": cols[4].strip('"'), "word": cols[11].strip('"')})
    if not products:
        raise ValueError(f"{path} lists no product")
    return products


def write_pay_buttons(out, products):
    """Writes what each paid button shows, by image."""
    shown = {f"ui/pay_{p['code']}.png": {"code": p["code"], "price": p["price"], "word": p["word"]}
             for p in products}
    path = os.path.join(out, PAY_BUTTONS)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(shown, f, ensure_ascii=False, indent=1, sort_keys=True)


class Context:
    """What the image recipes read: the palette, the texts of the language being drawn and the
    product table. A recipe that asks for a text is drawn once per language."""

    def __init__(self, src):
        with open(os.path.join(src, "palette.json"), encoding="utf-8") as f:
            self.pal = json.load(f)
        self.table = texts.load(os.path.join(src, "texts.json"))
        self.languages = list(self.table["languages"])
        draw.OTHER_SCRIPT_OK.update(t for k in texts.OTHER_SCRIPT for t in self.table["images"].get(k, {}).values())
        self.lang = self.languages[0]
        self.worded = False  # set when the recipe being drawn asked for a text
        self.products = read_products()

    def txt(self, key):
        self.worded = True
        return texts.image_text(self.table, key, self.lang)


def image_catalog(ctx):
    from art import board, rewards, ui

    catalog = {}
    for module in (board, ui, rewards):
        for name, make in module.images(ctx).items():
            if name in catalog:
                raise ValueError(f"image {name} is drawn twice")
            catalog[name] = make
    return catalog


_worker = None


def _draw(ctx, catalog, name, lang):
    ctx.lang = draw.LANG = lang
    ctx.worded = False
    try:
        return catalog[name]()
    except Exception as e:
        raise RuntimeError(f"drawing {name} ({lang}): {type(e).__name__}: {e}") from e


def _save(img, out, rel, cache, quantise):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pngopt.save(img, path, cache, quantise)
    return path


def _render(args):
    """Draws a batch: an image with words once per language under lang/CODE/, one without at its name."""
    src, out, names, cache, quantise = args
    global _worker
    if _worker is None:
        ctx = Context(src)
        _worker = (ctx, image_catalog(ctx))
    ctx, catalog = _worker
    written = []
    for name in names:
        img = _draw(ctx, catalog, name, ctx.languages[0])
        per_language = [texts.pack_path(lang, name) for lang in ctx.languages]
        if not ctx.worded:
            written.append(_save(img, out, name, cache, quantise))
            stale = per_language
        else:
            written.append(_save(img, out, per_language[0], cache, quantise))
            for lang, rel in zip(ctx.languages[1:], per_language[1:]):
                written.append(_save(_draw(ctx, catalog, name, lang), out, rel, cache, quantise))
            stale = [name]
        # An image that gained or lost its words leaves no copy of its old kind behind.
        for rel in stale:
            if os.path.exists(os.path.join(out, rel)):
                os.remove(os.path.join(out, rel))
    return written


def build_images(src, out, jobs, cache, quantise):
    names = sorted(image_catalog(Context(src)))
    # A pressed button ("_on") is drawn from its normal image, so the two share a batch.
    groups = {}
    for n in names:
        groups.setdefault(n.replace("_on.png", ".png"), []).append(n)
    # Big images first, so that no worker is left holding one at the end.
    big = ("bg.png", "menu_bg.png", "K_big1.png", "panel_l.png", "panel_wide.png", "logo.png")
    heavy = [g for k, g in groups.items() if k.endswith(big)]
    light = [g for k, g in groups.items() if not k.endswith(big)]
    batches = heavy + [sum(light[i::jobs * 2], []) for i in range(jobs * 2)]
    with futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        for _ in pool.map(_render, [(src, out, b, cache, quantise) for b in batches if b]):
            pass
    return names


def build_sounds(src, out, jobs):
    from sound import music, sfx

    with open(os.path.join(src, "music.json"), encoding="utf-8") as f:
        score = json.load(f)
    with tempfile.TemporaryDirectory(prefix="tilepop-sound-") as tmp:
        with futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            tasks = [pool.submit(sfx.build, name, out, tmp) for name in sfx.recipes()]
            tasks += [pool.submit(music.build, name, score, out, tmp) for name in score["tracks"]]
            for t in tasks:
                t.result()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the assets/ source folder")
    ap.add_argument("--out", required=True, help="the pack folder to write")
    ap.add_argument("--stamp", help="file to touch when everything has been written")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--only", help=f"a comma-separated list of parts to make: {', '.join(PARTS)} (default all)")
    ap.add_argument("--cache", help="folder that keeps quantised images between builds")
    ap.add_argument("--drawn-png", action="store_true", help="ship the images as drawn, not quantised")
    args = ap.parse_args(argv)
    parts = set(args.only.split(",")) if args.only else set(PARTS)
    if not parts <= set(PARTS):
        ap.error(f"--only: unknown part {', '.join(sorted(parts - set(PARTS)))}; the parts are {', '.join(PARTS)}")
    quantise = not args.drawn_png
    if "images" in parts and quantise and pngopt.missing_tools():
        print(f"assetgen: {' and '.join(pngopt.missing_tools())} missing: run scripts/setup", file=sys.stderr)
        return 1

    os.makedirs(args.out, exist_ok=True)
    t0 = time.time()
    try:
        # Sounds are made by sox and lame in their own processes, so they run beside the images.
        with futures.ThreadPoolExecutor(max_workers=1) as side:
            sounds = side.submit(build_sounds, args.src, args.out, 2) if "sounds" in parts else None
            if "images" in parts:
                build_images(args.src, args.out, args.jobs, args.cache, quantise)
                write_pay_buttons(args.out, read_products())
            if sounds:
                sounds.result()
        if "layouts" in parts:
            table = texts.load(os.path.join(args.src, "texts.json"))
            layouts.build(os.path.join(args.src, "layouts"), args.out, table)
            texts.write_labels(table, args.out)
        if "fonts" in parts:
            fonts.build(ROOT, args.out)
    except (ValueError, KeyError, OSError) as e:
        print(f"assetgen: {e}", file=sys.stderr)
        return 1
    except Exception as e:  # a failing tool (sox, lame) or a broken recipe
        print(f"assetgen: {type(e).__name__}: {e}", file=sys.stderr)
        stderr = getattr(e, "stderr", None)
        if stderr:
            print(stderr.decode(errors="replace"), file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{time.time() - t0:.2f} s\n")
    print(f"assetgen: pack written to {args.out} in {time.time() - t0:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
