#!/usr/bin/env python3
"""Renders what the pack looks like: a contact sheet, every layout, and a composited board.

    preview.py --pack build/assets --src assets --out build/asset-preview

Layouts are drawn the way docs/layout-format.md places nodes (y up, anchors, nested children), so
misplaced widgets show up here before the engine runs.
"""

import argparse
import json
import os
import random
import sys

from PIL import Image, ImageDraw

W, H = 640, 1136


def load(pack, name, cache={}):
    key = (pack, name)
    if key not in cache:
        cache[key] = Image.open(os.path.join(pack, name)).convert("RGBA")
    return cache[key]


def paste(canvas, img, x, y, anchor=(0.5, 0.5), scale=1.0, opacity=255, rotation=0.0):
    """Pastes img with its anchor at design point (x, y), y up."""
    if isinstance(scale, (int, float)):
        scale = (scale, scale)
    if scale[0] <= 0 or scale[1] <= 0:
        return
    w, h = max(1, int(img.width * scale[0])), max(1, int(img.height * scale[1]))
    im = img.resize((w, h), Image.LANCZOS) if (w, h) != img.size else img
    if opacity < 255:
        im = im.copy()
        im.putalpha(im.getchannel("A").point(lambda v: v * opacity // 255))
    left = x - anchor[0] * w
    top = H - (y + (1 - anchor[1]) * h)
    if rotation:
        big = im.rotate(-rotation, resample=Image.BICUBIC, expand=True)
        left -= (big.width - w) / 2
        top -= (big.height - h) / 2
        im = big
    canvas.alpha_composite(im, (int(round(left)), int(round(top)))) if left >= 0 and top >= 0 else \
        _clip_paste(canvas, im, int(round(left)), int(round(top)))


def _clip_paste(canvas, im, left, top):
    sx, sy = max(0, -left), max(0, -top)
    if sx >= im.width or sy >= im.height:
        return
    canvas.alpha_composite(im.crop((sx, sy, im.width, im.height)), (max(0, left), max(0, top)))


def draw_node(canvas, pack, node, ox, oy, fonts, labels):
    t = node["type"]
    px, py = node.get("pos", [0, 0])
    x, y = ox + px, oy + py
    if not node.get("visible", True):
        return
    img = None
    if t in ("Sprite", "ImageView"):
        img = load(pack, node["image"])
    elif t == "Button":
        img = load(pack, node["normal"])
    w, h = node.get("size", [img.width, img.height] if img else [0, 0])
    anchor = node.get("anchor", [0, 0] if t == "Node" else [0.5, 0.5])
    scale = node.get("scale", 1)
    opacity = int(node.get("opacity", 255))
    if img is not None:
        paste(canvas, img, x, y, anchor, scale, opacity, node.get("rotation", 0))
    elif t == "ColorLayer":
        r, g, b, a = node.get("color", [0, 0, 0, 255])
        layer = Image.new("RGBA", (int(w), int(h)), (r, g, b, a))
        paste(canvas, layer, x, y, anchor)
    elif t == "Text":
        labels.append((node["text"], x, y, node.get("fontSize", 24), tuple(node.get("color", [255, 255, 255]))))
    for c in node.get("children", []):
        draw_node(canvas, pack, c, x - anchor[0] * w, y - anchor[1] * h, fonts, labels)


def at_frame(doc, frame):
    """Returns a copy of the layout with its timeline applied at one frame."""
    doc = json.loads(json.dumps(doc))
    keys_of = {"position": "pos", "scale": "scale", "rotation": "rotation", "opacity": "opacity",
               "visible": "visible"}
    for track in doc.get("timeline", {}).get("tracks", []):
        node = doc["root"]
        for part in [p for p in track["node"].split("/") if p]:
            node = next(c for c in node.get("children", []) if c.get("name") == part)
        keys = track["keys"]
        value = keys[0]["value"] if frame <= keys[0]["frame"] else keys[-1]["value"]
        for a, b in zip(keys, keys[1:]):
            if a["frame"] <= frame <= b["frame"]:
                t = (frame - a["frame"]) / max(1, b["frame"] - a["frame"])
                if isinstance(a["value"], list):
                    value = [x + (y - x) * t for x, y in zip(a["value"], b["value"])]
                elif isinstance(a["value"], bool):
                    value = a["value"]
                else:
                    value = a["value"] + (b["value"] - a["value"]) * t
        node[keys_of[track["property"]]] = value
    return doc


def render_layout(pack, doc, under=None):
    canvas = under.copy() if under is not None else Image.new("RGBA", (W, H), (40, 40, 60, 255))
    labels = []
    draw_node(canvas, pack, doc["root"], 0, 0, None, labels)
    d = ImageDraw.Draw(canvas)
    from art.draw import font
    for text, x, y, size, colour in labels:
        f = font("regular", size)
        tw = f.getlength(text)
        d.text((x - tw / 2, H - y - size * 0.6), text, font=f, fill=colour)
    return canvas


def render_board(pack, seed=3, treasure=False):
    """The board scene by the game's own placement formulas, with a selected group and the HUD."""
    rnd = random.Random(seed)
    c = Image.new("RGBA", (W, H))
    paste(c, load(pack, "pop/images/bg.png"), 0, 0, (0, 0))
    bar = load(pack, "pop/images/bb1.png")
    paste(c, bar, W / 2, H - bar.height / 2)
    colours = ["blank", "bluk", "red", "yellow", "zi"]
    block = load(pack, "pop/images/bluk.png")
    bw, bh = block.width, block.height
    sx = W / 2 - (bw + 1) * 11 // 2
    sy = H / 2 - (bh + 1) * 13 // 2 + 28
    grid = [[rnd.randrange(5) for _ in range(10)] for _ in range(10)]
    for r in range(10):
        for col in range(10):
            if r >= 8 and col >= 6:
                continue  # a few removed blocks show the empty cells
            x, y = sx + (col + 1) * (bw + 1), sy + (r + 1) * (bh + 1)
            paste(c, load(pack, f"pop/images/{colours[grid[r][col]]}.png"), x, y)
            if r == 2 and 2 <= col <= 4:
                paste(c, load(pack, "pop/images/popY.png"), x, y)
    # Score panel at (320, 1015).
    paste(c, load(pack, "pop/images/defen.png"), 160, 1015, (0, 0))
    digits(c, pack, "pop/images/c", 12480, lambda n, k, w: (320 - (n - 1) * 0.5 * (w + 2) + k * w + 2, 1033))
    # Level or clock at (70, 1100), target at (250, 1100).
    if treasure:
        paste(c, load(pack, "pop/images/time_text.png"), 50, 1100)
        digits(c, pack, "pop/images/b", 42, lambda n, k, w: (120 - (n - 1) * 0.5 * (w + 2) + k * w + 2, 1098))
    else:
        paste(c, load(pack, "pop/images/t1.png"), 70, 1100)
        digits(c, pack, "pop/images/b", 12, lambda n, k, w: (70 - (n - 1) * 0.5 * (w + 2) + k * w + 52, 1098))
    t4 = load(pack, "pop/images/t4.png")
    cx = 250 + t4.width / 2 - 85
    paste(c, t4, cx, 1100)
    digits(c, pack, "pop/images/b", 7000 if treasure else 17000, lambda n, k, w: (cx + k * w + 52, 1100))
    m = load(pack, "pop/images/m.png")
    mx = 800 - (m.width / 2 + 250)
    paste(c, m, mx, 1100)
    paste(c, load(pack, "pop/images/j.png"), mx + 88, 1105)
    base = mx - (m.width / 2 + 5)
    digits(c, pack, "pop/images/b", 136, lambda n, k, w: (base - (n - k) * w + 163, 1102))
    t = load(pack, "pop/images/t.png")
    paste(c, t, 70 + t.width / 2 + 507, 1015 + t.width / 2 + 58)
    tag = load(pack, "pop/images/tagYes.png")
    paste(c, tag, 320, 1015 - tag.height - 27)
    # Group score in the band above the board for the three highlighted blocks.
    cap = load(pack, "pop/images/t3.png")
    px, py = 320, 886
    paste(c, cap, px, py)
    left = px - cap.width / 2
    for value, slot in ((3, 62), (45, 356)):
        digits(c, pack, "pop/images/", value,
               lambda n, k, w, x=left + slot: (x + (k - (n - 1) / 2) * (w + 1), py))
    # Prop bar from P = (320, 1000).
    P = (320, 1000)
    plate, front = load(pack, "pop/images/DJ_back.png"), load(pack, "pop/images/DJ_back1.png")
    for dx in (-60, 110, 280):
        paste(c, plate, P[0] - plate.width + dx, P[1] - 940)
    for dx in (-70, 100, 270):
        paste(c, front, P[0] - front.width + dx, P[1] - 980)
    bomb = load(pack, "pop/images/daoju/beng33button.png")
    buttons = [(bomb, P[0] - bomb.width - 100), (load(pack, "pop/images/daoju/changColorButton.png"), P[0])]
    upd = load(pack, "pop/images/daoju/updataAllColor.png")
    buttons.append((upd, P[0] + upd.width + 87))
    d = ImageDraw.Draw(c)
    from art.draw import font
    for img, x in buttons:
        paste(c, img, x, P[1] - 950)
        bx, by = x - img.width / 2 + 80, P[1] - 950 - img.height / 2 - 10
        d.text((bx, H - by - 24), "3", font=font("regular", 24), fill=(0, 0, 0))
    close = load(pack, "CloseNormal.png")
    paste(c, close, W - close.width / 2, close.height / 2)
    return c


def digits(c, pack, prefix, value, place):
    s = str(value)
    for k, ch in enumerate(s):
        img = load(pack, f"{prefix}{ch}.png")
        x, y = place(len(s), k, img.width)
        paste(c, img, x, y)


def render_wheel(pack, under):
    c = under.copy()
    bg = load(pack, "K_big1.png")
    w0, h0 = bg.width, bg.height
    paste(c, load(pack, "mengban.png"), W / 2, H / 2 - 16, scale=400)
    ox, oy = W / 2 - w0 / 2, H / 2 - 16 - h0 / 2
    paste(c, bg, W / 2, H / 2 - 16)
    cell = load(pack, "K_little2.png")
    cw, ch = cell.width, cell.height
    pts = [(107 + l * cw, h0 - 230) for l in range(4)]
    pts += [(4 * cw - 34, h0 - 234 - (l + 1) * ch) for l in range(2)]
    pts += [((4 - l) * cw - 34, 170) for l in range(4)]
    pts += [(107, 174 + (l + 1) * ch) for l in range(2)]
    prizes = [("z1", "1z"), ("zhadan", "1zd"), ("z1", "5z"), ("caihong", "1ch"), ("z2", "10z"), ("tiaosepan", "1tsp"),
              ("z2", "20z"), ("zhadan", "5zd"), ("z3", "50z"), ("caihong", "5ch"), ("z4", "100z"), ("tiaosepan", "5tsp")]
    for i, ((x, y), (icon, amount)) in enumerate(zip(pts, prizes)):
        frame = load(pack, "TX_paomadeng.png" if i == 4 else "K_little2.png")
        paste(c, frame, ox + x, oy + y)
        paste(c, load(pack, f"Icon_{icon}.png"), ox + x, oy + y)
        paste(c, load(pack, f"{amount}.png"), ox + x, oy + y + 45)
    paste(c, load(pack, "Text_roll.png"), ox + w0 / 2, oy + h0 / 2 + 375)
    btn = load(pack, "Button_yellow.png")
    paste(c, btn, ox + w0 / 2, oy + h0 / 2 - 480)
    paste(c, load(pack, "Text_kscj.png"), ox + w0 / 2, oy + h0 / 2 - 480 + 10)
    paste(c, load(pack, "TX_guang.png"), W / 2, H / 2 - 50)
    paste(c, load(pack, "Icon_z3.png"), W / 2, H / 2 - 50, scale=1.2)
    paste(c, load(pack, "Button_close.png"), W - 25, H - 191)
    return c


def contact_sheet(pack, width=1400):
    names = []
    for root, _, files in os.walk(pack):
        for f in sorted(files):
            if f.endswith(".png"):
                names.append(os.path.relpath(os.path.join(root, f), pack))
    names.sort(key=lambda n: (load(pack, n).height, n))
    x = y = row = 0
    places = []
    for n in names:
        img = load(pack, n)
        scale = min(1.0, 300 / max(img.width, img.height))
        w, h = int(img.width * scale), int(img.height * scale)
        if x + w + 8 > width:
            x, y, row = 0, y + row + 8, 0
        places.append((n, x, y, w, h))
        x += w + 8
        row = max(row, h)
    sheet = Image.new("RGBA", (width, y + row + 8), (96, 92, 120, 255))
    for n, x, y, w, h in places:
        sheet.alpha_composite(load(pack, n).resize((w, h), Image.LANCZOS), (x, y))
    return sheet


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--pack", required=True)
    ap.add_argument("--src", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(args.out, exist_ok=True)
    contact_sheet(args.pack).save(os.path.join(args.out, "contact-sheet.png"))
    board = render_board(args.pack)
    board.save(os.path.join(args.out, "board.png"))
    render_board(args.pack, treasure=True).save(os.path.join(args.out, "board-treasure.png"))
    render_wheel(args.pack, board).save(os.path.join(args.out, "wheel.png"))
    for f in sorted(os.listdir(args.pack)):
        if f.endswith(".csb"):
            with open(os.path.join(args.pack, f), encoding="utf-8") as fh:
                doc = json.load(fh)
            under = board if f not in ("LoadScene.csb", "ChooseScene.csb") else None
            if "timeline" in doc:
                doc = at_frame(doc, 20)
            render_layout(args.pack, doc, under).save(os.path.join(args.out, f[:-4] + ".png"))
    print(f"preview written to {args.out}")


if __name__ == "__main__":
    main()
