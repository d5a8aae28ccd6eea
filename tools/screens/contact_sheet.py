#!/usr/bin/python3
"""Lays the screen tests' snapshots out as one contact sheet per screen shape, for docs/screens/.

    tools/screens/contact_sheet.py build/debug-asan/screens docs/screens

The screen tests (tests/screens) write <name>.png for the design's 640 x 1136 and <name>-<W>x<H>.png
for the other shapes; each sheet shows every screen of one shape, labelled, in name order. The Chinese
snapshots (zh-CN/<name>.png) go beside the English ones on one more sheet, both-languages-640x1136.png."""

import pathlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

SHAPES = ("640x1136", "540x1170", "1280x720")
THUMB_HEIGHT = {"640x1136": 340, "540x1170": 340, "1280x720": 200}
COLUMNS = {"640x1136": 8, "540x1170": 8, "1280x720": 5}
LABEL = 22
GAP = 10


def shots(folder, shape):
    suffix = re.compile(r"-\d+x\d+$")
    out = []
    for png in sorted(folder.glob("*.png")):
        stem = png.stem
        if shape == SHAPES[0]:
            if not suffix.search(stem):
                out.append((stem, png))
        elif stem.endswith("-" + shape):
            out.append((stem[: -len(shape) - 1], png))
    return out


def sheet(entries, shape):
    th = THUMB_HEIGHT[shape]
    w, h = (int(v) for v in shape.split("x"))
    tw = round(th * w / h)
    cols = COLUMNS[shape]
    rows = (len(entries) + cols - 1) // cols
    canvas = Image.new("RGB", (cols * (tw + GAP) + GAP, rows * (th + LABEL + GAP) + GAP), (24, 16, 48))
    draw = ImageDraw.Draw(canvas)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13)
    except OSError:
        font = ImageFont.load_default()
    for i, (name, png) in enumerate(entries):
        x = GAP + (i % cols) * (tw + GAP)
        y = GAP + (i // cols) * (th + LABEL + GAP)
        with Image.open(png) as shot:
            canvas.paste(shot.convert("RGB").resize((tw, th), Image.LANCZOS), (x, y + LABEL))
        draw.text((x, y + 3), name, fill=(255, 255, 255), font=font)
    return canvas.quantize(colors=255, method=Image.Quantize.MEDIANCUT)


def both_languages(folder):
    """Pairs each English snapshot of the design's shape with its Chinese one, as one entry each."""
    pairs = []
    for name, english in shots(folder, SHAPES[0]):
        chinese = folder / "zh-CN" / f"{name}.png"
        if chinese.exists():
            with Image.open(english) as en, Image.open(chinese) as zh:
                pair = Image.new("RGB", (en.width * 2 + 8, en.height), (24, 16, 48))
                pair.paste(en.convert("RGB"), (0, 0))
                pair.paste(zh.convert("RGB"), (en.width + 8, 0))
            pairs.append((f"{name}: en | zh-CN", pair))
    return pairs


def pair_sheet(pairs):
    th, cols = 340, 4
    tw = round(th * pairs[0][1].width / pairs[0][1].height)
    rows = (len(pairs) + cols - 1) // cols
    canvas = Image.new("RGB", (cols * (tw + GAP) + GAP, rows * (th + LABEL + GAP) + GAP), (24, 16, 48))
    draw = ImageDraw.Draw(canvas)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13)
    except OSError:
        font = ImageFont.load_default()
    for i, (name, pair) in enumerate(pairs):
        x = GAP + (i % cols) * (tw + GAP)
        y = GAP + (i // cols) * (th + LABEL + GAP)
        canvas.paste(pair.resize((tw, th), Image.LANCZOS), (x, y + LABEL))
        draw.text((x, y + 3), name, fill=(255, 255, 255), font=font)
    return canvas.quantize(colors=255, method=Image.Quantize.MEDIANCUT)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    src, dst = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    dst.mkdir(parents=True, exist_ok=True)
    for shape in SHAPES:
        entries = shots(src, shape)
        if not entries:
            sys.exit(f"no snapshots for {shape} in {src}: run the screen tests first")
        out = dst / f"every-screen-{shape}.png"
        sheet(entries, shape).save(out, optimize=True)
        print(f"{out}: {len(entries)} screens")
    pairs = both_languages(src)
    if pairs:
        out = dst / "both-languages-640x1136.png"
        pair_sheet(pairs).save(out, optimize=True)
        print(f"{out}: {len(pairs)} screens in both languages")


if __name__ == "__main__":
    main(sys.argv)
