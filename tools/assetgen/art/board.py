"""Images of the board scene: blocks, particles, background, HUD pieces, digits and the prop bar."""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from . import icons
from .draw import (SS, Canvas, capsule, darken, draw_text, fit_size, glossy_rrect, lighten, shift,
                   sparkle, star_points)

BLOCK = 59  # block images are 59 x 59: ten columns at a pitch of 60 fill the 640-unit width


def block(tones, emblem, size=BLOCK):
    """A block drawn for a BLOCK-pixel cell; size asks for the same drawing at another pixel size."""
    light, mid, dark = tones
    cv = Canvas(BLOCK, BLOCK, ss=max(SS, math.ceil(SS * size / BLOCK)))
    box = (0.6, 0.6, BLOCK - 0.6, BLOCK - 0.6)
    outer = cv.rrect_mask(box, 12)
    cv.fill(outer, darken(dark, 0.25))
    body_box = (2.2, 2.0, BLOCK - 2.2, BLOCK - 3.2)
    body = cv.rrect_mask(body_box, 10.5)
    cv.fill(body, cv.vgrad([(0, light), (0.45, mid), (1, darken(mid, 0.18))], body_box[1], body_box[3]))
    # A soft radial light from the upper left makes the block read as a rounded jelly.
    cv.fill(body, cv.rgrad([(0, (255, 255, 255, 90)), (0.7, (255, 255, 255, 0))], 18, 16, 40))
    # Bottom bevel.
    bevel = ImageChops.subtract(body, shift(body, 0, -3 * cv.ss))
    cv.fill(bevel, darken(mid, 0.35), 0.7)
    icons.emblem(cv, emblem, BLOCK / 2, BLOCK / 2 + 2, 26, mid)
    gloss = ImageChops.multiply(cv.rrect_mask((6, 4.5, BLOCK - 6, 27), 9), body)
    cv.fill(gloss, cv.vgrad([(0, (255, 255, 255, 190)), (1, (255, 255, 255, 25))], 4.5, 27))
    sparkle(cv, 13.5, 11.5, 4.2)
    return cv.result() if size == BLOCK else cv.img.resize((size, size), Image.LANCZOS)


def block_highlight():
    """The selection overlay drawn over a block: a thick white rim between two dark lines, a light
    veil and twinkles. The dark lines keep the rim readable on the pale blocks (yellow, green) as
    the white does on the deep ones (blue, purple)."""
    cv = Canvas(BLOCK, BLOCK)
    edge = cv.rrect_mask((0.3, 0.3, BLOCK - 0.3, BLOCK - 0.3), 12.5)
    rim_out = cv.rrect_mask((2.0, 2.0, BLOCK - 2.0, BLOCK - 2.0), 11)
    rim_in = cv.rrect_mask((7.0, 7.0, BLOCK - 7.0, BLOCK - 7.0), 7)
    line_in = cv.rrect_mask((8.6, 8.6, BLOCK - 8.6, BLOCK - 8.6), 6)
    cv.fill(line_in, cv.vgrad([(0, (255, 255, 255, 95)), (0.5, (255, 255, 255, 35)), (1, (255, 255, 255, 80))],
                              8, BLOCK - 8))
    cv.fill(ImageChops.subtract(edge, rim_out), "#1a0a40")
    cv.fill(ImageChops.subtract(rim_in, line_in), (26, 10, 64, 210))
    ring = ImageChops.subtract(rim_out, rim_in)
    cv.fill(ring, cv.vgrad([(0, "#ffffff"), (1, "#fff6c8")], 0, BLOCK))
    for x, y, r in ((12, 12, 6), (47, 46, 5), (46, 13, 3.2)):
        sparkle(cv, x, y, r)
    return cv.result()


def particle(tones):
    light, mid, dark = tones
    cv = Canvas(26, 26)
    pts = star_points(13, 13.5, 12, 5.6)
    m = cv.poly_mask(pts)
    cv.fill(m, darken(dark, 0.1))
    inner = m.filter(ImageFilter.MinFilter(7))
    cv.fill(inner, cv.vgrad([(0, lighten(light, 0.3)), (1, mid)], 2, 24))
    sparkle(cv, 10, 9.5, 4)
    return cv.result()


def background(pal):
    """The board background: evening sky, bokeh, a board well with cell slots, a prop shelf."""
    ui = pal["ui"]
    w, h = 640, 1136
    cv = Canvas(w, h, ss=2)
    sky_background(cv, ui, seed=7)
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(150, h - 200)
        sparkle(cv, x, y, rnd.uniform(1.5, 4.0), (255, 255, 255, rnd.randint(90, 200)))
    # Board well: centres of row r / column c sit at (60c - 10, 1136 - (206 + 60r)) in image space.
    well = (10, 290, 630, 910)
    wm = cv.rrect_mask(well, 22)
    cv.shadow(wm, dy=6, blur=10, colour=(20, 0, 40, 150))
    cv.fill(wm, (255, 255, 255, 150))
    inner_box = (15, 295, 625, 905)
    im = cv.rrect_mask(inner_box, 18)
    cv.fill(im, cv.vgrad([(0, (28, 16, 70, 225)), (1, (50, 24, 96, 225))], 295, 905))
    rim = ImageChops.subtract(im, shift(im, 0, 4 * cv.ss))
    cv.fill(rim.filter(ImageFilter.GaussianBlur(2 * cv.ss)), (0, 0, 0, 120))
    boxes = []
    for r in range(1, 11):
        for c in range(1, 11):
            x, y = 60 * c - 10, h - (206 + 60 * r)
            boxes.append((x - 27.5, y - 27.5, x + 27.5, y + 27.5))
    cv.fill(cv.rrects_mask(boxes, 9), (255, 255, 255, 20))
    # Prop shelf at the bottom.
    shelf = (0, h - 122, w, h)
    sm = cv.rrect_mask(shelf, 0)
    cv.fill(sm, cv.vgrad([(0, "#ffd9a0"), (0.08, "#f3a95c"), (1, "#b4602a")], shelf[1], h))
    cv.fill(cv.rrect_mask((0, shelf[1], w, shelf[1] + 5), 0), (255, 255, 255, 120))
    cv.fill(cv.rrect_mask((0, shelf[1] - 4, w, shelf[1]), 0), (60, 20, 40, 90))
    for i in range(9):
        x = 30 + i * 75
        cv.fill(cv.ellipse_mask((x - 20, h - 18, x + 20, h - 6)), (120, 50, 20, 60))
    return cv.result()


def sky_background(cv, ui, seed):
    """Fills a canvas with the evening-sky gradient and soft out-of-focus light dots."""
    cv.fill(cv.rrect_mask((0, 0, cv.w, cv.h), 0),
            cv.vgrad([(0, ui["sky_top"]), (0.55, ui["sky_mid"]), (1, ui["sky_bottom"])]))
    # Bokeh is drawn small, blurred and scaled up: cheap, and soft enough that nobody can tell.
    k = 4
    low = Image.new("RGBA", (cv.w // k, cv.h // k), (0, 0, 0, 0))
    d = ImageDraw.Draw(low)
    rnd = random.Random(seed)
    for _ in range(30):
        x, y, r = rnd.uniform(0, cv.w) / k, rnd.uniform(60, cv.h - 40) / k, rnd.uniform(12, 50) / k
        d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 255, rnd.randint(20, 50)))
    low = low.filter(ImageFilter.GaussianBlur(2.5))
    cv.img.alpha_composite(low.resize(cv.img.size, Image.BILINEAR))


def top_bar(pal):
    w, h = 640, 176
    cv = Canvas(w, h, ss=2)
    body = cv.rrect_mask((-30, -40, w + 30, h - 4), 34)
    cv.shadow(body, dy=4, blur=6, colour=(10, 0, 30, 150))
    cv.fill(body, "#f7c04a")
    inner = cv.rrect_mask((-30, -40, w + 30, h - 10), 30)
    cv.fill(inner, cv.vgrad([(0, "#5a3fd0"), (0.6, "#3a2590"), (1, "#2a1a6e")], 0, h - 10))
    gloss = ImageChops.multiply(cv.rrect_mask((10, 4, w - 10, 60), 26), inner)
    cv.fill(gloss, cv.vgrad([(0, (255, 255, 255, 60)), (1, (255, 255, 255, 0))], 4, 60))
    rnd = random.Random(3)
    for _ in range(14):
        sparkle(cv, rnd.uniform(20, w - 20), rnd.uniform(8, h - 30), rnd.uniform(1.2, 2.6),
                (255, 255, 255, 120))
    return cv.result()


def _caption(w, h, text, fill=("#ffffff", "#ffe27a"), outline="#3a1a70", face="cond", size=None, text_w=None):
    cv = Canvas(w, h)
    tw = text_w or w
    s = size or fit_size(text, tw - 4, int(h * 0.78), face)
    draw_text(cv, text, tw / 2, h / 2, s, face=face, fill=fill, outline=outline, outline_w=s * 0.16)
    return cv.result()


def digit(d, w, h, fill, outline, face="bold"):
    cv = Canvas(w, h)
    s = int(h * 0.98)
    while s > 8 and (fit_size(str(d), w + 2, s, face) < s):
        s -= 1
    draw_text(cv, str(d), w / 2, h / 2, s, face=face, fill=fill, outline=outline, outline_w=s * 0.13)
    return cv.result()


def inset_capsule(w, h, alpha=200):
    cv = Canvas(w, h)
    box = (1, 1, w - 1, h - 1)
    m = cv.rrect_mask(box, (h - 2) / 2)
    cv.fill(m, (255, 255, 255, 90))
    inner = cv.rrect_mask((2.5, 2.5, w - 2.5, h - 2.5), (h - 5) / 2)
    cv.fill(inner, cv.vgrad([(0, (12, 4, 40, alpha)), (1, (40, 20, 90, alpha))], 2.5, h - 2.5))
    shade = ImageChops.subtract(inner, shift(inner, 0, 2 * cv.ss))
    cv.fill(shade.filter(ImageFilter.GaussianBlur(1.5 * cv.ss)), (0, 0, 0, 120))
    return cv


def score_plate(txt):
    w, h = 320, 40
    cv = inset_capsule(w, h)
    draw_text(cv, txt("hud_score"), 40, h / 2, 13, face="cond", fill=("#ffffff", "#ffd36a"),
              outline="#2a1060", outline_w=2)
    return cv.result()


def gem_capsule():
    w, h = 166, 44
    cv = inset_capsule(w, h)
    icons.gem(cv, 24, h / 2 + 1, 40)
    return cv.result()


def round_button(s, colour, icon=None, pressed=False):
    cv = Canvas(s, s)
    inset = 2 if pressed else 0
    box = (1 + inset, 1 + inset, s - 1 - inset, s - 2.5 - inset)
    top, bottom = lighten(colour, 0.35), darken(colour, 0.2)
    if pressed:
        top, bottom = darken(top, 0.12), darken(bottom, 0.12)
    glossy_rrect(cv, box, (box[3] - box[1]) / 2, top, bottom, outline_w=2.4, gloss=0.5)
    if icon:
        icon(cv, s / 2, s / 2 - 0.5 + inset * 0.5)
    return cv.result()


def plus_button():
    return round_button(34, "#3fc24a", lambda cv, x, y: icons.plus(cv, x, y, 30, width=0.2))


def pause_button():
    return round_button(52, "#ff9a1f", lambda cv, x, y: icons.pause_bars(cv, x, y, 44))


def close_button(pressed):
    return round_button(56, "#ff4a4a", lambda cv, x, y: icons.power(cv, x, y, 48), pressed)


def level_badge(txt):
    w, h = 220, 124
    cv = Canvas(w, h)
    glossy_rrect(cv, (4, 4, w - 4, h - 6), 26, "#ffb057", "#e8571f", outline="#7a2300", outline_w=3,
                 gloss=0.45)
    well = cv.rrect_mask((26, 46, w - 26, h - 18), 18)
    cv.fill(well, (60, 10, 0, 110))
    draw_text(cv, txt("banner_level"), w / 2, 27, 26, face="bold", fill=("#ffffff", "#fff0b0"),
              outline="#7a2300", outline_w=3.5)
    for x in (18, w - 18):
        sparkle(cv, x, 22, 6)
    return cv.result()


def styled_capsule(w, h, text, colour, text_w=None, text_x=None, size=None, icon=None,
                   text_fill=("#ffffff", "#fff3c0"), alpha=255):
    cv = Canvas(w, h)
    capsule(cv, (2, 2, w - 2, h - 4), colour, alpha=alpha, outline=darken(colour, 0.55))
    tw = text_w or (w - 20)
    s = size or fit_size(text, tw, int(h * 0.5), "bold")
    tx = text_x if text_x is not None else w / 2
    if icon:
        icon(cv, h * 0.55, h / 2 - 1)
    draw_text(cv, text, tx, h / 2 - 1, s, face="bold", fill=text_fill, outline=darken(colour, 0.6),
              outline_w=s * 0.14)
    return cv.result()


def group_caption(txt):
    """The selected group's pill: its size in the left well, "BLOCKS +", then the score it is worth.

    The board centres the size's digits 62 and the score's 356 units from the pill's left edge
    (GroupScore.cpp): up to three digits of 31 fit the well, up to five the space after the "+"."""
    w, h = 456, 54
    cv = inset_capsule(w, h, alpha=225)
    well = cv.rrect_mask((8, 6, 116, h - 6), (h - 12) / 2)
    cv.fill(well, (120, 60, 200, 150))
    draw_text(cv, txt("group_blocks"), 172, h / 2, 22, face="cond", fill=("#ffffff", "#bff3ff"),
              outline="#1a0a40", outline_w=3)
    draw_text(cv, "+", 248, h / 2, 26, face="bold", fill=("#fff6b0", "#ffb400"), outline="#5a2a00",
              outline_w=3)
    return cv.result()


def hint(text, icon):
    w, h = 440, 56
    cv = Canvas(w, h)
    capsule(cv, (2, 2, w - 2, h - 4), "#3a2590", alpha=235, outline="#f7c04a", outline_w=2.5)
    icon(cv, 34, h / 2 - 1)
    s = fit_size(text, w - 90, 24, "bold")
    draw_text(cv, text, w / 2 + 24, h / 2 - 1, s, face="bold", fill=("#ffffff", "#ffe9a0"),
              outline="#1a0a40", outline_w=3)
    return cv.result()


def prop_plate():
    w, h = 116, 100
    cv = Canvas(w, h)
    m = cv.ellipse_mask((6, 40, w - 6, h - 4))
    cv.shadow(m, dy=3, blur=4, colour=(80, 30, 0, 120))
    cv.fill(m, "#8a4a1e")
    top = cv.ellipse_mask((8, 38, w - 8, h - 10))
    cv.fill(top, cv.vgrad([(0, "#ffe8c0"), (1, "#e9a766")], 38, h - 10))
    ring = ImageChops.subtract(top, cv.ellipse_mask((20, 46, w - 20, h - 20)))
    cv.fill(ring, (255, 255, 255, 90))
    return cv.result()


def counter_badge():
    w, h = 56, 40
    cv = Canvas(w, h)
    glossy_rrect(cv, (2, 3, w - 2, h - 4), 16, "#fffaf0", "#ffd89a", outline="#8a4a1e", outline_w=2.2,
                 gloss=0.6)
    return cv.result()


def picker_panel():
    w, h = 600, 90
    cv = Canvas(w, h)
    glossy_rrect(cv, (3, 3, w - 3, h - 6), 28, (74, 50, 180, 245), (42, 26, 110, 245),
                 outline="#f7c04a", outline_w=3, gloss=0.25)
    return cv.result()


def picker_arrow():
    w, h = 40, 30
    cv = Canvas(w, h)
    pts = [(3, 3), (w - 3, 3), (w / 2, h - 2)]
    m = cv.poly_mask(pts)
    cv.shadow(m, dy=2, blur=2)
    cv.fill(m, "#f7c04a")
    cv.fill(cv.poly_mask([(9, 6), (w - 9, 6), (w / 2, h - 10)]), "#4a32b4")
    return cv.result()


def images(ctx):
    pal, txt = ctx.pal, ctx.txt
    out = {}
    for name, entry in pal["blocks"].items():
        out[entry["image"]] = (lambda s=entry: block(s["tones"], s["emblem"]))
        out[entry["particle"]] = (lambda s=entry: particle(s["tones"]))
    out["pop/images/popY.png"] = block_highlight
    out["pop/images/bg.png"] = lambda: background(pal)
    out["pop/images/bb1.png"] = lambda: top_bar(pal)
    for d in range(10):
        out[f"pop/images/b{d}.png"] = (lambda d=d: digit(d, 22, 32, ("#ffffff", "#bfe8ff"), "#1a0a50"))
        out[f"pop/images/c{d}.png"] = (lambda d=d: digit(d, 30, 42, ("#fff8c8", "#ffb000"), "#6a2a00"))
        out[f"pop/images/{d}.png"] = (lambda d=d: digit(d, 30, 42, ("#ffffff", "#ffd0ec"), "#4a1070"))
    out["pop/images/t1.png"] = lambda: _caption(58, 30, txt("hud_level"))
    out["pop/images/time_text.png"] = lambda: _time_caption(txt)
    out["pop/images/t4.png"] = lambda: _caption(100, 30, txt("hud_target"), text_w=82)
    out["pop/images/defen.png"] = lambda: score_plate(txt)
    out["pop/images/m.png"] = gem_capsule
    out["pop/images/j.png"] = plus_button
    out["pop/images/t.png"] = pause_button
    out["CloseNormal.png"] = lambda: close_button(False)
    out["CloseSelected.png"] = lambda: close_button(True)
    out["pop/images/t2.png"] = lambda: level_badge(txt)
    out["pop/images/t5.png"] = lambda: styled_capsule(170, 50, txt("banner_target"), "#a24ee6")
    out["pop/images/t3.png"] = lambda: group_caption(txt)
    out["pop/images/tagYes.png"] = lambda: styled_capsule(
        240, 44, txt("target_reached"), "#3fc24a", text_w=180, text_x=136,
        icon=lambda cv, x, y: icons.tick(cv, x + 2, y, 30, "#ffd21f"))
    out["pop/images/last.png"] = lambda: styled_capsule(200, 50, txt("left_caption"), "#2f8ff0")
    out["pop/images/award.png"] = lambda: styled_capsule(200, 50, txt("award_caption"), "#ff9a1f")
    out["pop/images/DJ_back.png"] = prop_plate
    out["pop/images/DJ_back1.png"] = counter_badge
    out["pop/images/daoju/beng33button.png"] = lambda: round_button(
        76, "#ff7a3d", lambda cv, x, y: icons.bomb(cv, x - 2, y, 54))
    out["pop/images/daoju/changColorButton.png"] = lambda: round_button(
        76, "#2f9bff", lambda cv, x, y: icons.palette(cv, x, y, 56))
    out["pop/images/daoju/updataAllColor.png"] = lambda: round_button(
        76, "#a25cff", lambda cv, x, y: icons.rainbow(cv, x, y, 58))
    out["pop/images/daoju/beng33.png"] = lambda: hint(txt("hint_bomb"),
                                                      lambda cv, x, y: icons.bomb(cv, x, y, 40))
    out["pop/images/daoju/changeColorClick.png"] = lambda: hint(
        txt("hint_pick"), lambda cv, x, y: icons.palette(cv, x, y, 42))
    out["pop/images/daoju/changeColorText.png"] = lambda: hint(
        txt("hint_all"), lambda cv, x, y: icons.rainbow(cv, x, y, 44))
    out["pop/images/daoju/jiantou.png"] = picker_arrow
    out["pop/images/daoju/changeColor.png"] = picker_panel
    out["pop/images/daoju/changeBack.png"] = lambda: round_button(
        56, "#ff4a4a", lambda cv, x, y: icons.cross(cv, x, y, 44))
    return out


def _time_caption(txt):
    w, h = 86, 30
    cv = Canvas(w, h)
    icons.clock(cv, 14, h / 2, 26)
    s = fit_size(txt("hud_time"), w - 30, int(h * 0.78), "cond")
    draw_text(cv, txt("hud_time"), 30 + (w - 30) / 2, h / 2, s, face="cond", fill=("#ffffff", "#ffe27a"),
              outline="#3a1a70", outline_w=s * 0.16)
    return cv.result()


