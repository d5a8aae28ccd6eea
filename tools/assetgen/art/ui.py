"""Menu and dialog art: backgrounds, logo, buttons, panels, title ribbons, messages, praise."""

import math
import random

from PIL import Image, ImageChops, ImageEnhance, ImageFilter

from . import board, icons
from .draw import (Canvas, FitError, capsule, darken, draw_text, fit_size, glossy_rrect, lighten,
                   shift, sparkle, star_points, text_width, wrap)

INK = "#6a3210"


def pressed(img):
    """A pressed look derived from a normal button image: darker and nudged down."""
    dark = ImageEnhance.Brightness(img).enhance(0.86)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(dark, (0, 2), (0, 0, img.width, img.height - 2))
    return out


def button(w, h, colour, text, icon=None, sub=None, text_size=None, icon_size=None):
    cv = Canvas(w, h)
    box = (3, 3, w - 3, h - 7)
    r = min(h * 0.32, 34)
    glossy_rrect(cv, box, r, lighten(colour, 0.32), darken(colour, 0.18), outline=darken(colour, 0.55),
                 outline_w=3, gloss=0.5)
    tx = w / 2
    if icon:
        isz = icon_size or (h * 0.62)
        ix = 14 + isz / 2 + 6
        icon(cv, ix, (h - 4) / 2, isz)
        tx = (ix + isz / 2 + w - 10) / 2
        avail = w - (ix + isz / 2) - 24
    else:
        avail = w - 40
    main_h = (h - 4) * (0.42 if sub else 0.5)
    s = text_size or fit_size(text, avail, int(main_h), "bold")
    ty = (h - 4) / 2 - (h * 0.12 if sub else 0)
    draw_text(cv, text, tx, ty, s, face="bold", fill=("#ffffff", "#fff3c8"),
              outline=darken(colour, 0.6), outline_w=max(2.5, s * 0.12))
    if sub:
        ss = fit_size(sub, avail, int(h * 0.2), "cond")
        draw_text(cv, sub, tx, ty + s * 0.5 + ss * 0.75 + 2, ss, face="cond",
                  fill=("#ffffff", "#ffffff"), outline=darken(colour, 0.6), outline_w=2)
    return cv.result()


def paid_button(w, h, colour, text, price, icon=None):
    """A button that costs money: its word above and the price on a gold tag below."""
    cv = Canvas(w, h)
    box = (3, 3, w - 3, h - 7)
    glossy_rrect(cv, box, min(h * 0.32, 34), lighten(colour, 0.32), darken(colour, 0.18),
                 outline=darken(colour, 0.55), outline_w=3, gloss=0.5)
    left = 14
    if icon:
        isz = h * 0.58
        icon(cv, left + 6 + isz / 2, (h - 4) / 2, isz)
        left += isz + 12
    tx = (left + w - 14) / 2
    avail = w - left - 24
    s = fit_size(text, avail, int((h - 4) * 0.36), "bold")
    ty = (h - 4) * 0.33
    draw_text(cv, text, tx, ty, s, face="bold", fill=("#ffffff", "#fff3c8"),
              outline=darken(colour, 0.6), outline_w=max(2.5, s * 0.12))
    ps = fit_size(price, avail * 0.6, int((h - 4) * 0.3), "bold")
    pw = max(ps * 0.62 * len(price) + 28, 84)
    tag = (tx - pw / 2, ty + s * 0.55 + 2, tx + pw / 2, ty + s * 0.55 + 2 + ps * 1.25)
    capsule(cv, tag, "#ffd21f", outline="#8a4a00")
    draw_text(cv, price, tx, (tag[1] + tag[3]) / 2 - 1, ps, face="bold", fill=("#ffffff", "#fff6d0"),
              outline="#8a4a00", outline_w=max(2.0, ps * 0.12))
    return cv.result()


def pay_badge(w, h, text):
    """The caption laid over a paid button while its payment waits."""
    cv = Canvas(w, h)
    capsule(cv, (3, 3, w - 3, h - 5), (40, 20, 70, 235), outline="#ffffff", outline_w=2.5, gloss=0.15)
    # The game turns a spinner at the left end.
    s = fit_size(text, w - h - 24, int(h * 0.5), "bold")
    draw_text(cv, text, (w + h) / 2, (h - 2) / 2, s, face="bold", fill=("#ffffff", "#fff0b0"), outline="#2a1060",
              outline_w=max(2.0, s * 0.1))
    return cv.result()


def toast(w, h, text, colour):
    """A short message about a payment, on a dark capsule with a coloured rim."""
    cv = Canvas(w, h)
    capsule(cv, (4, 4, w - 4, h - 8), (30, 14, 56, 240), outline=colour, outline_w=4, gloss=0.12)
    # A long message takes two lines rather than a small size.
    lines = [text]
    big = int(h * 0.36)
    if text_width(text, h * 0.3) + h * 0.09 > w - 70:
        lines = wrap(text, text_width(text, big) * 0.6, big)
        if len(lines) > 2:
            raise FitError(f'"{text}" needs {len(lines)} lines; a note has room for 2')
    s = min(fit_size(line, w - 70, int(h * 0.72 / len(lines)), "bold") for line in lines)
    top = (h - 4) / 2 - (len(lines) - 1) * s * 0.6
    for i, line in enumerate(lines):
        draw_text(cv, line, w / 2, top + i * s * 1.2, s, face="bold", fill=("#ffffff", "#ffe9c0"),
                  outline="#1a0830", outline_w=max(2.0, s * 0.1))
    return cv.result()


def spinner(s=44):
    """Eight dots fading round a ring, turned by the game while a payment waits."""
    cv = Canvas(s, s)
    for i in range(8):
        a = i * math.pi / 4
        r = s * 0.36
        x, y = s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)
        d = s * (0.07 + 0.012 * i)
        cv.fill(cv.ellipse_mask((x - d, y - d, x + d, y + d)), (255, 255, 255, 70 + 23 * i))
    return cv.result()


def reward_panel(title, w=480, h=250):
    """The pop-up that lists what a payment brought: a small panel under a ribbon."""
    cv = Canvas(w, h)
    body = (8, 40, w - 8, h - 8)
    bm = cv.rrect_mask(body, 26)
    cv.shadow(bm, dy=6, blur=8, colour=(20, 0, 40, 150))
    cv.fill(bm, "#8a3a10")
    inner = (14, 46, w - 14, h - 14)
    cv.fill(cv.rrect_mask(inner, 22), cv.vgrad([(0, "#fffaf0"), (1, "#ffe6c2")], inner[1], inner[3]))
    rib = ribbon_canvas(int(w * 0.8), 84, title, "#3fb04a")
    cv.img.alpha_composite(rib.img, (int((w - rib.w) / 2) * cv.ss, 0))
    return cv.result()


def icon_image(s, icon):
    cv = Canvas(s, s)
    icon(cv, s / 2, s / 2, s * 0.9)
    return cv.result()


def tile_button(w, h, colour, label, icon):
    """A square menu button with a big icon and a caption plate below it."""
    cv = Canvas(w, h)
    body = (6, 4, w - 6, w - 10)
    glossy_rrect(cv, body, 30, lighten(colour, 0.35), darken(colour, 0.15), outline=darken(colour, 0.55),
                 outline_w=3, gloss=0.5)
    icon(cv, w / 2, (body[1] + body[3]) / 2, w * 0.56)
    plate = (2, h - 42, w - 2, h - 4)
    capsule(cv, plate, "#ffd21f", outline="#8a4a00")
    s = fit_size(label, w - 20, 22, "bold")
    draw_text(cv, label, w / 2, (plate[1] + plate[3]) / 2 - 1, s, face="bold", fill=("#ffffff", "#fff6d0"),
              outline="#8a4a00", outline_w=3)
    return cv.result()


def panel(w, h, header=False):
    """A dialog panel: a thick candy rim, a warm paper body and an optional coloured header band."""
    cv = Canvas(w, h, ss=2)
    outer = (6, 6, w - 6, h - 10)
    om = cv.rrect_mask(outer, 38)
    cv.shadow(om, dy=8, blur=10, colour=(20, 0, 40, 150))
    cv.fill(om, "#8a3a10")
    rim = (10, 10, w - 10, h - 14)
    cv.fill(cv.rrect_mask(rim, 34), cv.vgrad([(0, "#ffcf6a"), (1, "#f08a2a")], rim[1], rim[3]))
    body = (24, 24, w - 24, h - 28)
    bm = cv.rrect_mask(body, 24)
    cv.fill(bm, cv.vgrad([(0, "#fffaf0"), (1, "#ffe6c2")], body[1], body[3]))
    if header:
        hm = ImageChops.multiply(cv.rrect_mask((24, 24, w - 24, 104), 0), bm)
        cv.fill(hm, cv.vgrad([(0, "#ffb36b"), (1, "#ff8a3d")], 24, 104))
        cv.fill(ImageChops.multiply(cv.rrect_mask((24, 104, w - 24, 110), 0), bm), (160, 60, 10, 90))
    inner_shadow = ImageChops.subtract(bm, shift(bm, 0, 6 * cv.ss))
    cv.fill(inner_shadow.filter(ImageFilter.GaussianBlur(3 * cv.ss)), (120, 50, 0, 110))
    gloss = ImageChops.multiply(cv.rrect_mask((30, 14, w - 30, 40), 13), cv.rrect_mask(rim, 34))
    cv.fill(gloss, (255, 255, 255, 90))
    rnd = random.Random(w * 7 + h)
    for x, y in ((30, 30), (w - 30, 30), (30, h - 34), (w - 30, h - 34)):
        sparkle(cv, x + rnd.uniform(-2, 2), y, 5)
    return cv.result()


def ribbon(w, h, text, colour="#e8342a"):
    return ribbon_canvas(w, h, text, colour).result()


def ribbon_canvas(w, h, text, colour):
    cv = Canvas(w, h)
    tail = h * 0.42
    for sgn in (-1, 1):
        x_out = 2 if sgn < 0 else w - 2
        x_in = tail * 1.3 if sgn < 0 else w - tail * 1.3
        pts = [(x_out, h * 0.28), (x_in, h * 0.28), (x_in, h * 0.92), (x_out, h * 0.92),
               (x_out + (tail * 0.5 if sgn < 0 else -tail * 0.5), h * 0.6)]
        m = cv.poly_mask(pts)
        cv.shadow(m, dy=3, blur=3)
        cv.fill(m, darken(colour, 0.35))
    body = (tail, 4, w - tail, h * 0.8)
    glossy_rrect(cv, body, 14, lighten(colour, 0.3), darken(colour, 0.1), outline=darken(colour, 0.55),
                 outline_w=3, gloss=0.45)
    s = fit_size(text, body[2] - body[0] - 30, int(h * 0.44), "bold")
    draw_text(cv, text, w / 2, (body[1] + body[3]) / 2, s, face="bold", fill=("#ffffff", "#fff0b0"),
              outline=darken(colour, 0.6), outline_w=max(3, s * 0.12))
    return cv


def message(w, text, size=30, colour=INK, lines_max=3):
    """Dark ink text on the panel, wrapped to the width, centred line by line."""
    lines = wrap(text, w - 10, size, "bold")
    if len(lines) > lines_max:
        raise FitError(f'"{text}" needs {len(lines)} lines at {size} px; the panel has room for {lines_max}')
    # Room for the most lines in every language, the lines centred in it, so that each language's copy
    # has one size.
    lh = size * 1.3
    h = int(lh * lines_max + size * 0.6)
    top = (h - lh * len(lines)) / 2
    cv = Canvas(w, h)
    for i, line in enumerate(lines):
        draw_text(cv, line, w / 2, top + lh * (i + 0.5), size, max_w=w, face="bold",
                  fill=(colour, darken(colour, 0.2)), outline=None, shadow=False)
    return cv.result()


def item_tile(w, h, icon, amount):
    cv = Canvas(w, h)
    glossy_rrect(cv, (3, 3, w - 3, h - 5), 20, "#ffffff", "#ffe9c9", outline="#d08a4a", outline_w=2.5,
                 gloss=0.0)
    well = cv.ellipse_mask((w * 0.15, 10, w * 0.85, h * 0.68))
    cv.fill(well.filter(ImageFilter.GaussianBlur(6 * cv.ss)), (255, 200, 120, 110))
    icon(cv, w / 2, h * 0.4, min(w, h) * 0.56)
    s = fit_size(amount, w - 12, int(h * 0.2), "bold")
    draw_text(cv, amount, w / 2, h * 0.8, s, face="bold", fill=("#ffffff", "#ffe9a0"), outline="#8a3a10",
              outline_w=max(2.5, s * 0.14))
    return cv.result()


def day_cell(label, icon, amount):
    w, h = 130, 160
    cv = Canvas(w, h)
    glossy_rrect(cv, (3, 3, w - 3, h - 5), 18, "#ffffff", "#ffe9c9", outline="#d08a4a", outline_w=2.5,
                 gloss=0.0)
    head = ImageChops.multiply(cv.rrect_mask((5.5, 5.5, w - 5.5, 40), 15), cv.rrect_mask((5.5, 5.5, w - 5.5, h - 7), 15))
    cv.fill(head, cv.vgrad([(0, "#6fc0ff"), (1, "#2f8ff0")], 5, 40))
    draw_text(cv, label, w / 2, 23, 20, face="bold", fill=("#ffffff", "#e8f6ff"), outline="#12408a",
              outline_w=2.5)
    icon(cv, w / 2, 88, 62)
    s = fit_size(amount, w - 16, 24, "bold")
    draw_text(cv, amount, w / 2, 134, s, face="bold", fill=("#ffffff", "#ffe9a0"), outline="#8a3a10",
              outline_w=3)
    return cv.result()


def menu_background(pal):
    w, h = 640, 1136
    cv = Canvas(w, h, ss=2)
    board.sky_background(cv, pal["ui"], seed=11)
    rnd = random.Random(5)
    for _ in range(50):
        sparkle(cv, rnd.uniform(0, w), rnd.uniform(0, h * 0.7), rnd.uniform(1.5, 4.5),
                (255, 255, 255, rnd.randint(90, 210)))
    # Rolling candy hills at the bottom.
    for i, (top, c0, c1) in enumerate(((840, "#8fd86a", "#3f9a36"), (900, "#b6f27a", "#4cc23a"))):
        m = cv.mask()
        pts = [(0, h)]
        for x in range(0, w + 20, 20):
            y = top + 40 * (0.5 + 0.5 * math.sin((x / w) * 6.28 * (1.1 + i * 0.4) + i))
            pts.append((x, y))
        pts.append((w, h))
        m = cv.poly_mask(pts)
        cv.shadow(m, dy=-4, blur=6, colour=(0, 0, 0, 60))
        cv.fill(m, cv.vgrad([(0, c0), (1, c1)], top, h))
    # Blocks scattered in the sky, tilted, in all five colours.
    tones = [entry["tones"] for entry in pal["blocks"].values()]
    emblems = [entry["emblem"] for entry in pal["blocks"].values()]
    spots = [(44, 330, 1.0, -12), (596, 300, 0.9, 14), (600, 420, 0.7, -8), (40, 500, 0.8, 10),
             (110, 760, 0.6, 20), (540, 720, 0.75, -18), (330, 90, 0.55, 6)]
    for i, (x, y, sc, rot) in enumerate(spots):
        img = board.block(tones[i % 5], emblems[i % 5])
        img = img.resize((int(59 * sc * cv.ss), int(59 * sc * cv.ss)), Image.LANCZOS)
        img = img.rotate(rot, resample=Image.BICUBIC, expand=True)
        sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
        sh.putalpha(img.getchannel("A").point(lambda v: v * 0.35))
        sh = sh.filter(ImageFilter.GaussianBlur(4 * cv.ss))
        px, py = int(x * cv.ss - img.width / 2), int(y * cv.ss - img.height / 2)
        cv.img.alpha_composite(sh, (px, py + 6 * cv.ss))
        cv.img.alpha_composite(img, (px, py))
    return cv.result()


def backdrop(pal):
    """The bands beside the game on screens of another shape: the evening sky, dimmed so that the
    picture stands out, with a loose lattice of faint tilted blocks. Drawn square and large enough
    to be scaled to cover any frame."""
    w = h = 1024
    cv = Canvas(w, h, ss=2)
    board.sky_background(cv, pal["ui"], seed=23)
    cv.fill(cv.rrect_mask((0, 0, w, h), 0), (14, 4, 36, 150))
    tones = [entry["tones"] for entry in pal["blocks"].values()]
    emblems = [entry["emblem"] for entry in pal["blocks"].values()]
    rnd = random.Random(17)
    pitch = 128
    for row in range(h // pitch + 1):
        for col in range(w // pitch + 1):
            x = col * pitch + (pitch / 2 if row % 2 else 0) + rnd.uniform(-14, 14)
            y = row * pitch + pitch / 2 + rnd.uniform(-14, 14)
            k = (row * 3 + col * 2) % 5
            size = int(59 * rnd.uniform(0.55, 0.8) * cv.ss)
            img = board.block(tones[k], emblems[k]).resize((size, size), Image.LANCZOS)
            img = img.rotate(rnd.uniform(-25, 25), resample=Image.BICUBIC, expand=True)
            img.putalpha(img.getchannel("A").point(lambda v: int(v * 0.22)))
            cv.img.alpha_composite(img, (int(x * cv.ss - img.width / 2), int(y * cv.ss - img.height / 2)))
    for _ in range(70):
        sparkle(cv, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(1.2, 3.2),
                (255, 255, 255, rnd.randint(60, 150)))
    return cv.result()


def logo(pal, txt):
    w, h = 560, 300
    cv = Canvas(w, h, ss=2)
    tones = [entry["tones"] for entry in pal["blocks"].values()]
    emblems = [entry["emblem"] for entry in pal["blocks"].values()]
    # A little stack of blocks behind the title.
    for i, (x, y, rot) in enumerate(((150, 70, -10), (230, 52, 6), (310, 62, -4), (390, 48, 9),
                                     (470, 74, -7))):
        img = board.block(tones[i], emblems[i]).resize((int(70 * cv.ss), int(70 * cv.ss)), Image.LANCZOS)
        img = img.rotate(rot, resample=Image.BICUBIC, expand=True)
        cv.img.alpha_composite(img, (int(x * cv.ss - img.width / 2) - 40 * cv.ss, int(y * cv.ss - img.height / 2)))
    title = txt("title")
    draw_text(cv, title, w / 2, 160, fit_size(title, w - 40, 110, "bold"), face="bold",
              fill=("#fff8c0", "#ffa800"), outline="#7a2a00", outline_w=11)
    plate = (120, 232, w - 120, 284)
    capsule(cv, plate, "#e8342a", outline="#7a1010")
    draw_text(cv, txt("title_sub"), w / 2, 257, 26, face="bold", fill=("#ffffff", "#ffe0e0"),
              outline="#7a1010", outline_w=3)
    for x, y, r in ((40, 140, 12), (520, 110, 10), (480, 210, 8), (70, 230, 7)):
        sparkle(cv, x, y, r)
    return cv.result()


def praise(text, fill, outline, w=460, h=170):
    cv = Canvas(w, h, ss=2)
    s = fit_size(text, w - 50, 104, "bold")
    layer_glow = Canvas(w, h, ss=2)
    draw_text(layer_glow, text, w / 2, h / 2, s, face="bold", fill=("#ffffff", "#ffffff"), outline="#ffffff",
              outline_w=s * 0.2, shadow=False)
    g = layer_glow.img.getchannel("A").filter(ImageFilter.GaussianBlur(10 * cv.ss))
    cv.fill(g, (255, 255, 200, 200))
    draw_text(cv, text, w / 2, h / 2, s, face="bold", fill=fill, outline=outline, outline_w=s * 0.13)
    for x, y, r in ((34, 40, 14), (w - 36, 46, 12), (w - 60, h - 30, 9), (60, h - 36, 8)):
        sparkle(cv, x, y, r)
    return cv.result()


def level_banner(text, colour):
    """The banner of a finished level: a wide ribbon with stars at its ends."""
    w, h = 580, 150
    cv = Canvas(w, h)
    cv.paste(ribbon_canvas(w - 40, 120, text, colour), w / 2, h / 2 + 6)
    for x, y, r in ((26, 36, 16), (w - 26, 34, 16), (52, h - 22, 9), (w - 54, h - 20, 9)):
        sparkle(cv, x, y, r)
    return cv.result()


def note(w, h, text):
    """A line of light text with a dark outline, read over a dimmed screen."""
    cv = Canvas(w, h)
    s = fit_size(text, w - 16, int(h * 0.62), "bold")
    draw_text(cv, text, w / 2, h / 2, s, face="bold", fill=("#ffffff", "#ffe9a0"), outline="#2a1060",
              outline_w=s * 0.14)
    return cv.result()


def star_burst():
    s = 64
    cv = Canvas(s, s)
    m = cv.poly_mask(star_points(s / 2, s / 2 + 1, 29, 13))
    cv.glow(m, 3, (255, 240, 120, 200))
    cv.fill(m, "#8a4a00")
    cv.fill(m.filter(ImageFilter.MinFilter(9)), cv.vgrad([(0, "#fffbd0"), (1, "#ffb400")], 4, 60))
    sparkle(cv, 24, 22, 6)
    return cv.result()


def gem_counter():
    """The shop's gem counter plate; the digits are right-aligned at x = 173 by the game."""
    w, h = 200, 50
    cv = board.inset_capsule(w, h)
    icons.gem(cv, 28, h / 2 + 1, 42)
    return cv.result()


def score_plate(txt):
    """Best and final score wells of the failure dialog, their captions under them; the digits stand
    right-aligned at 255 and 476, 81 above the plate's bottom edge."""
    w, h = 520, 130
    cv = Canvas(w, h)
    glossy_rrect(cv, (2, 2, w - 2, h - 4), 22, "#ffefd6", "#ffd9a8", outline="#d08a4a", outline_w=2.5,
                 gloss=0.0)
    for x0, x1, label, ic in ((40, 268, txt("msg_best"), icons.trophy),
                              (290, 490, txt("msg_score"), icons.star)):
        well = board.inset_capsule(int(x1 - x0), 50)
        cv.paste(well, (x0 + x1) / 2, h - 81)
        ic(cv, x0 + 26, h - 81, 36)
        draw_text(cv, label, (x0 + x1) / 2, h - 30, 26, face="bold", fill=("#ffffff", "#ffe9a0"),
                  outline="#8a3a10", outline_w=3)
    return cv.result()


def card_tray():
    w, h = 564, 420
    cv = Canvas(w, h, ss=2)
    glossy_rrect(cv, (4, 4, w - 4, h - 6), 26, (90, 40, 150, 255), (60, 24, 110, 255), outline="#f7c04a",
                 outline_w=4, gloss=0.15)
    for cx in (76, 214, 352, 490):
        for cy in (h - 110, 110):
            m = cv.rrect_mask((cx - 70, cy - 90, cx + 70, cy + 90), 16)
            cv.fill(m, (0, 0, 0, 60))
    return cv.result()


def backdrop_glow():
    """A soft light ring behind praise and prize art."""
    s = 300
    cv = Canvas(s, s)
    cv.fill(cv.ellipse_mask((0, 0, s, s)), cv.rgrad([(0, (255, 250, 200, 200)), (1, (255, 200, 80, 0))],
                                                     s / 2, s / 2, s / 2))
    return cv.result()


def images(ctx):
    pal, txt = ctx.pal, ctx.txt
    ui = pal["ui"]
    green, orange, blue, red, purple = (ui["button_green"], ui["button_orange"], ui["button_blue"],
                                        ui["button_red"], ui["button_purple"])
    out = {}

    def add_button(name, make):
        # The pressed look is made from the normal image; the pack builder draws both in one worker.
        # The copy kept is the one of the language being drawn, and says whether it has words.
        kept = {}

        def normal():
            if ctx.lang not in kept:
                ctx.worded = False
                kept[ctx.lang] = (make(), ctx.worded)
            img, worded = kept[ctx.lang]
            ctx.worded = ctx.worded or worded
            return img
        out[f"ui/{name}.png"] = normal
        out[f"ui/{name}_on.png"] = lambda: pressed(normal())

    def play_icon(cv, x, y, s):
        m = cv.poly_mask([(x - s * 0.28, y - s * 0.36), (x + s * 0.38, y), (x - s * 0.28, y + s * 0.36)])
        cv.shadow(m, dy=2, blur=2)
        cv.fill(m, "#ffffff")

    def blocks_icon(cv, x, y, s):
        tones = [entry["tones"] for entry in pal["blocks"].values()]
        ems = [entry["emblem"] for entry in pal["blocks"].values()]
        for i, (dx, dy) in enumerate(((-0.26, 0.22), (0.26, 0.22), (0.0, -0.24))):
            img = board.block(tones[i + 2], ems[i + 2]).resize((int(s * 0.5 * cv.ss),) * 2, Image.LANCZOS)
            cv.img.alpha_composite(img, (int((x + dx * s) * cv.ss - img.width / 2),
                                         int((y + dy * s) * cv.ss - img.height / 2)))

    def globe_icon(cv, x, y, s):
        r = s * 0.42
        disc = cv.ellipse_mask((x - r, y - r, x + r, y + r))
        cv.shadow(disc, dy=2, blur=2)
        cv.fill(disc, "#ffffff")
        ink = "#1f5fb0"
        lines = [cv.line_mask([(x - r * 0.95, y), (x + r * 0.95, y)], s * 0.05),
                 cv.line_mask([(x, y - r * 0.95), (x, y + r * 0.95)], s * 0.05)]
        for k in (-0.55, 0.55):
            lines.append(cv.line_mask([(x - r * 0.8, y + k * r), (x + r * 0.8, y + k * r)], s * 0.045))
        lines.append(ImageChops.subtract(cv.ellipse_mask((x - r * 0.5, y - r, x + r * 0.5, y + r)),
                                         cv.ellipse_mask((x - r * 0.5 + s * 0.05, y - r + s * 0.05,
                                                          x + r * 0.5 - s * 0.05, y + r - s * 0.05))))
        rim = ImageChops.subtract(disc, cv.ellipse_mask((x - r + s * 0.05, y - r + s * 0.05,
                                                         x + r - s * 0.05, y + r - s * 0.05)))
        for m in lines + [rim]:
            cv.fill(ImageChops.multiply(m, disc), ink)

    add_button("btn_play", lambda: button(320, 120, green, txt("btn_play"), icon=play_icon))
    add_button("btn_go_on", lambda: button(340, 96, green, txt("btn_go_on"), icon=play_icon,
                                           sub=txt("btn_go_on_sub")))
    # The question before a new game replaces a saved level.
    add_button("btn_new_game", lambda: button(320, 96, orange, txt("btn_new_game")))
    add_button("btn_keep_level", lambda: button(320, 96, green, txt("btn_keep_level")))
    add_button("btn_classic", lambda: button(440, 132, orange, txt("btn_classic"), icon=blocks_icon,
                                             sub=txt("btn_classic_sub")))
    add_button("btn_treasure", lambda: button(440, 132, purple, txt("btn_treasure"),
                                              icon=lambda cv, x, y, s: icons.chest(cv, x, y, s),
                                              sub=txt("btn_treasure_sub")))
    add_button("btn_signin", lambda: tile_button(150, 170, blue, txt("btn_signin"),
                                                 lambda cv, x, y, s: icons.calendar(cv, x, y, s)))
    add_button("btn_shop", lambda: tile_button(150, 170, orange, txt("btn_shop"),
                                               lambda cv, x, y, s: icons.bag(cv, x, y, s)))
    # A pack has one name, the product's: on the button that opens it, its title and the payment prompt.
    def pack_name(code):
        return txt(f"product_{code}").upper()

    add_button("btn_first", lambda: tile_button(128, 148, red, pack_name(0),
                                                lambda cv, x, y, s: icons.gift(cv, x, y, s)))
    add_button("btn_starter", lambda: tile_button(128, 148, green, pack_name(1),
                                                  lambda cv, x, y, s: icons.gift(cv, x, y, s, "#2f8ff0",
                                                                                 "#ffd21f")))
    for key, colour in (("btn_resume", green), ("btn_quit", red), ("btn_ok", green), ("btn_home", blue),
                        ("btn_flip", green), ("btn_claim", green), ("btn_exit", red)):
        add_button(key, lambda k=key, c=colour: button(320, 104, c, txt(k)))
    # The end screens' pair of buttons, side by side on the panel.
    add_button("btn_home_s", lambda: button(236, 96, blue, txt("btn_home")))
    add_button("btn_again", lambda: button(236, 96, green, txt("btn_again")))
    add_button("btn_again_gems", lambda: button(236, 96, green, txt("btn_again"), sub=txt("btn_again_sub")))
    add_button("btn_continue", lambda: button(340, 110, green, txt("btn_continue"),
                                              sub=txt("btn_continue_sub")))
    # The language switch names the language it switches to, in that language.
    add_button("btn_lang", lambda: button(200, 72, blue, txt("btn_lang"), icon=globe_icon))
    # Every paid button, one per product, with the price the stand-in charges.
    paid_looks = {
        "btn_buy": lambda word, price: paid_button(320, 104, orange, word, price),
        "btn_open_all": lambda word, price: paid_button(320, 104, orange, word, price),
        "btn_claim_all": lambda word, price: paid_button(320, 104, orange, word, price),
        "btn_more_time": lambda word, price: paid_button(
            340, 110, green, word, price, icon=lambda cv, x, y, s: icons.clock(cv, x, y, s)),
    }
    for product in ctx.products:
        word, price = product["word"], product["price"]
        if not word:
            make = lambda p=price: button(200, 80, green, p)  # noqa: E731
        elif word in paid_looks:
            make = lambda w=word, p=price: paid_looks[w](txt(w), p)  # noqa: E731
        else:
            raise ValueError(f"product {product['code']}: no paid button is drawn with the word '{word}'")
        add_button(f"pay_{product['code']}", make)
    # What a payment answers: waiting on the pressed button, a failure or a cancel, and what it brought.
    out["ui/pay_waiting.png"] = lambda: pay_badge(230, 60, txt("pay_waiting"))
    out["ui/pay_spinner.png"] = spinner
    out["ui/toast_pay_failed.png"] = lambda: toast(540, 110, txt("pay_failed"), "#ff5a4a")
    out["ui/toast_pay_cancelled.png"] = lambda: toast(540, 110, txt("pay_cancelled"), "#9aa0b8")
    out["ui/reward_panel.png"] = lambda: reward_panel(txt("reward_title"))
    out["ui/reward_seconds.png"] = lambda: icon_image(84, lambda cv, x, y, s: icons.clock(cv, x, y, s))
    out["ui/menu_bg.png"] = lambda: menu_background(pal)
    out["ui/backdrop.png"] = lambda: backdrop(pal)
    out["ui/logo.png"] = lambda: logo(pal, txt)
    out["ui/panel_s.png"] = lambda: panel(560, 460)
    out["ui/panel_m.png"] = lambda: panel(560, 560)
    out["ui/panel_l.png"] = lambda: panel(600, 820)
    out["ui/panel_wide.png"] = lambda: panel(620, 700)
    for key, colour in (("title_pause", "#2f8ff0"), ("title_continue", "#e8342a"),
                        ("title_failed", "#6a4ad0"), ("title_cards", "#ff8a1f"),
                        ("title_times_up", "#e8342a"), ("title_shop", "#3fb04a"),
                        ("title_signin", "#3fb04a")):
        out[f"ui/{key}.png"] = lambda k=key, c=colour: ribbon(440, 100, txt(k), c)
    for key, code, colour in (("title_value", 10, "#e8342a"), ("title_big", 9, "#a24ee6"),
                              ("title_first", 0, "#e8342a"), ("title_limited", 2, "#ff8a1f"),
                              ("title_starter", 1, "#2f9bff")):
        out[f"ui/{key}.png"] = lambda n=code, c=colour: ribbon(440, 100, pack_name(n), c)
    # Two lines fit between the card dialog's title and its tray.
    out["ui/msg_cards.png"] = lambda: message(460, txt("msg_cards"), 24, lines_max=2)
    for key in ("msg_continue", "msg_failed", "msg_times_up", "msg_treasure_failed",
                "msg_first", "msg_limited", "msg_starter", "msg_value", "msg_big"):
        out[f"ui/{key}.png"] = lambda k=key: message(460, txt(k), 28)
    gem_icon = lambda lvl: (lambda cv, x, y, s: icons.gem_pile(cv, x, y, s, lvl))  # noqa: E731
    prop_icons = {
        "bomb": lambda cv, x, y, s: icons.bomb(cv, x, y, s),
        "pick": lambda cv, x, y, s: icons.palette(cv, x, y, s),
        "all": lambda cv, x, y, s: icons.rainbow(cv, x, y, s),
    }
    for n, lvl in ((10, 2), (30, 2), (40, 3), (100, 3), (120, 4), (130, 4), (160, 4), (180, 4)):
        out[f"ui/item_gems_{n}.png"] = lambda n=n, lvl=lvl: item_tile(130, 140, gem_icon(lvl), f"×{n}")
        out[f"ui/offer_gems_{n}.png"] = lambda n=n, lvl=lvl: item_tile(240, 230, gem_icon(lvl),
                                                                           txt("offer_gems").format(n))
    for kind, ic in prop_icons.items():
        for n in (2, 5):
            out[f"ui/item_{kind}_{n}.png"] = lambda ic=ic, n=n: item_tile(130, 140, ic, f"×{n}")
    day_rewards = [(gem_icon(2), "×10"), (prop_icons["bomb"], "×2"), (gem_icon(2), "×20"),
                   (prop_icons["pick"], "×3"), (gem_icon(3), "×50"), (prop_icons["all"], "×4"),
                   (gem_icon(4), "×100")]
    for i, (ic, amount) in enumerate(day_rewards):
        out[f"ui/day_{i + 1}.png"] = lambda i=i, ic=ic, a=amount: day_cell(txt("day_n").format(i + 1), ic, a)
    out["ui/praise_great.png"] = lambda: praise(txt("praise_great"), ("#fff8c0", "#ff9a00"), "#7a1a00")
    out["ui/praise_great_1.png"] = lambda: praise(txt("praise_great_1"), ("#ffe0ff", "#ff4ad0"), "#5a0a60")
    out["ui/praise_cool.png"] = lambda: praise(txt("praise_cool"), ("#e0fbff", "#2fb8ff"), "#0a2a7a")
    out["ui/praise_cool_1.png"] = lambda: praise(txt("praise_cool_1"), ("#eaffd0", "#4cd23a"), "#0a4a10")
    out["pop/images/levelClear.png"] = lambda: level_banner(txt("banner_cleared"), "#3fb04a")
    out["pop/images/levelMissed.png"] = lambda: level_banner(txt("banner_missed"), "#6a4ad0")
    out["ui/banner_won.png"] = lambda: level_banner(txt("banner_won"), "#ff8a1f")
    out["ui/msg_won.png"] = lambda: note(520, 48, txt("msg_won"))
    out["ui/star.png"] = star_burst
    out["ui/glow.png"] = backdrop_glow
    out["ui/gem_counter.png"] = gem_counter
    out["ui/score_plate.png"] = lambda: score_plate(txt)
    out["ui/card_tray.png"] = card_tray
    return out
