"""Art of the reward screens: the lucky wheel, the reward cards and the reward icons."""

import math

from PIL import ImageChops, ImageFilter

from . import board, icons
from .draw import Canvas, draw_text, fit_size, glossy_rrect, sparkle
from .ui import button

CELL = 141  # wheel cells are 141 wide, so four of them close the ring (107 + 3 * 141 = 4 * 141 - 34)


def reward_icon(kind, size=84):
    cv = Canvas(size, size)
    c = size / 2
    if kind[0] == "z" and kind[1:].isdigit():
        icons.gem_pile(cv, c, c, size * 0.92, int(kind[1:]))
    elif kind == "zhadan":
        icons.bomb(cv, c, c + 2, size * 0.9)
    elif kind == "tiaosepan":
        icons.palette(cv, c, c, size * 0.9)
    elif kind == "caihong":
        icons.rainbow(cv, c, c, size * 0.95)
    elif kind == "duihao":
        icons.tick(cv, c, c, size * 0.9)
    return cv.result()


def amount(text):
    w, h = 70, 32
    cv = Canvas(w, h)
    s = fit_size(text, w - 4, 26, "bold")
    draw_text(cv, text, w / 2, h / 2, s, face="bold", fill=("#ffffff", "#fff0a0"), outline="#6a1a00",
              outline_w=3.2)
    return cv.result()


def wheel_cell(lit):
    cv = Canvas(CELL, CELL)
    box = (5, 5, CELL - 5, CELL - 5)
    if lit:
        glow = cv.rrect_mask(box, 22)
        cv.glow(glow, 4, (255, 240, 120, 255), 2.0)
        glossy_rrect(cv, box, 22, "#fff6b0", "#ffb400", outline="#ffffff", outline_w=5, gloss=0.4,
                     shadow=False)
        inner = (14, 14, CELL - 14, CELL - 14)
        cv.fill(cv.rrect_mask(inner, 16), cv.vgrad([(0, "#fffef0"), (1, "#ffe27a")], 14, CELL - 14))
        for i in range(12):
            a = i * math.tau / 12
            sparkle(cv, CELL / 2 + 62 * math.cos(a), CELL / 2 + 62 * math.sin(a), 3.5)
    else:
        glossy_rrect(cv, box, 22, "#ffcf6a", "#e8802a", outline="#8a3a10", outline_w=3, gloss=0.35)
        inner = (14, 14, CELL - 14, CELL - 14)
        cv.fill(cv.rrect_mask(inner, 16), cv.vgrad([(0, "#fffaf0"), (1, "#ffe6c2")], 14, CELL - 14))
    return cv.result()


def wheel_board(txt):
    """The wheel's background, 636 x 831: the ring of cells fills it with an even margin."""
    w, h = 636, 831
    cv = Canvas(w, h, ss=2)
    outer = (4, 4, w - 4, h - 6)
    om = cv.rrect_mask(outer, 40)
    cv.shadow(om, dy=8, blur=10, colour=(20, 0, 40, 160))
    cv.fill(om, "#7a2a00")
    cv.fill(cv.rrect_mask((8, 8, w - 8, h - 10), 36), cv.vgrad([(0, "#ffd36a"), (1, "#f08a2a")], 8, h))
    body = (22, 22, w - 22, h - 24)
    bm = cv.rrect_mask(body, 28)
    cv.fill(bm, cv.vgrad([(0, "#7a3fd0"), (1, "#3a1f8a")], 22, h - 24))
    # Bulbs around the rim, like a fairground marquee.
    n_x, n_y = 13, 17
    for i in range(n_x):
        for y in (15, h - 16):
            _bulb(cv, 30 + i * (w - 60) / (n_x - 1), y, i % 2 == 0)
    for j in range(1, n_y - 1):
        for x in (15, w - 15):
            _bulb(cv, x, 15 + j * (h - 31) / (n_y - 1), j % 2 == 0)
    # The prize stage in the middle of the ring.
    cx, cy = 318, h - 385
    stage = cv.ellipse_mask((cx - 130, cy - 130, cx + 130, cy + 130))
    cv.fill(stage, cv.rgrad([(0, (255, 255, 255, 70)), (1, (255, 255, 255, 0))], cx, cy, 130))
    return cv.result()


def _bulb(cv, x, y, warm):
    # Each bulb is drawn on a small canvas of its own: fifty full-size blurs would take seconds.
    local = Canvas(24, 24, ss=cv.ss)
    r = 5.5
    m = local.ellipse_mask((12 - r, 12 - r, 12 + r, 12 + r))
    local.glow(m, 3, (255, 240, 150, 160))
    local.fill(m, "#fffbe0" if warm else "#ffd36a")
    cv.paste(local, x, y)


def spin_button(txt):
    return button(300, 110, "#ffc21f", " ", text_size=10)


def rays():
    s = 280
    cv = Canvas(s, s, ss=2)
    c = s / 2
    m = cv.mask()
    for i in range(16):
        a0 = i * math.tau / 16
        a1 = a0 + math.tau / 40
        pts = [(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))]
        m = ImageChops.lighter(m, cv.poly_mask(pts))
    fade = cv.rgrad([(0, (255, 250, 200, 230)), (0.7, (255, 220, 90, 120)), (1, (255, 200, 60, 0))], c, c, c)
    cv.fill(m.filter(ImageFilter.GaussianBlur(2 * cv.ss)), fade)
    cv.fill(cv.ellipse_mask((c - 60, c - 60, c + 60, c + 60)),
            cv.rgrad([(0, (255, 255, 230, 220)), (1, (255, 230, 120, 0))], c, c, 60))
    return cv.result()


def dim_mask():
    """A tiny, even, translucent black; the wheel scales it up to darken the whole screen."""
    cv = Canvas(4, 4, ss=1)
    cv.fill(cv.rrect_mask((0, 0, 4, 4), 0), (0, 0, 0, 165))
    return cv.result()


def card_front():
    """The face of a reward card, drawn large (200 x 262) because the game shows it at 0.66."""
    w, h = 200, 262
    cv = Canvas(w, h)
    glossy_rrect(cv, (4, 4, w - 4, h - 6), 22, "#ffffff", "#ffe6c2", outline="#c8782a", outline_w=4,
                 gloss=0.0)
    cv.fill(cv.rrect_mask((16, 16, w - 16, h - 18), 14), (255, 214, 140, 60))
    cv.fill(cv.ellipse_mask((40, 40, w - 40, 160)), cv.rgrad([(0, (255, 230, 150, 200)),
                                                             (1, (255, 230, 150, 0))], w / 2, 100, 70))
    for x, y in ((24, 24), (w - 24, 24), (24, h - 26), (w - 24, h - 26)):
        sparkle(cv, x, y, 6, (255, 190, 90, 230))
    return cv.result()


def card_back(txt):
    w, h = 132, 173
    cv = Canvas(w, h)
    glossy_rrect(cv, (3, 3, w - 3, h - 5), 15, "#8a5ae6", "#4a22a0", outline="#f7c04a", outline_w=4,
                 gloss=0.35)
    inner = cv.rrect_mask((12, 12, w - 12, h - 14), 10)
    lattice = cv.mask()
    for i in range(-8, 12):
        lattice = ImageChops.lighter(lattice, cv.line_mask([(i * 16, 0), (i * 16 + h, h)], 1.5))
        lattice = ImageChops.lighter(lattice, cv.line_mask([(i * 16 + h, 0), (i * 16, h)], 1.5))
    cv.fill(ImageChops.multiply(lattice, inner), (255, 255, 255, 50))
    ring = ImageChops.subtract(inner, cv.rrect_mask((15, 15, w - 15, h - 17), 8))
    cv.fill(ring, (247, 192, 74, 200))
    medal = cv.ellipse_mask((w / 2 - 36, h / 2 - 36, w / 2 + 36, h / 2 + 36))
    cv.shadow(medal, dy=2, blur=3)
    cv.fill(medal, cv.vgrad([(0, "#fff6b0"), (1, "#ffa800")], h / 2 - 36, h / 2 + 36))
    draw_text(cv, txt("card_back"), w / 2, h / 2, 50, face="bold", fill=("#ffffff", "#fff0d0"),
              outline="#8a4a00", outline_w=5)
    return cv.result()


def big_title(text, w=420, h=86):
    cv = Canvas(w, h)
    s = fit_size(text, w - 30, 64, "bold")
    draw_text(cv, text, w / 2, h / 2, s, face="bold", fill=("#fff8c0", "#ffb000"), outline="#7a1a00",
              outline_w=s * 0.14)
    return cv.result()


def label(text, w, h, colour):
    cv = Canvas(w, h)
    s = fit_size(text, w - 10, int(h * 0.8), "bold")
    draw_text(cv, text, w / 2, h / 2, s, face="bold", fill=("#ffffff", "#fff3c8"), outline=colour,
              outline_w=s * 0.14)
    return cv.result()


def images(ctx):
    txt = ctx.txt
    out = {}
    for kind in ("z1", "z2", "z3", "z4", "zhadan", "tiaosepan", "caihong", "duihao"):
        out[f"Icon_{kind}.png"] = lambda k=kind: reward_icon(k)
    for name, text in (("1z", "×1"), ("5z", "×5"), ("10z", "×10"), ("20z", "×20"), ("50z", "×50"),
                       ("100z", "×100"), ("1zd", "×1"), ("5zd", "×5"), ("1ch", "×1"), ("5ch", "×5"),
                       ("1tsp", "×1"), ("5tsp", "×5")):
        out[f"{name}.png"] = lambda t=text: amount(t)
    out["K_little2.png"] = lambda: wheel_cell(False)
    out["TX_paomadeng.png"] = lambda: wheel_cell(True)
    out["K_big1.png"] = lambda: wheel_board(txt)
    out["Button_yellow.png"] = lambda: spin_button(txt)
    out["Text_roll.png"] = lambda: big_title(txt("wheel_title"))
    out["Text_kscj.png"] = lambda: label(txt("wheel_start"), 200, 60, "#8a4a00")
    out["Text_lqjl.png"] = lambda: label(txt("wheel_claim"), 200, 60, "#8a4a00")
    out["Button_close.png"] = lambda: board.round_button(
        64, "#ff4a4a", lambda cv, x, y: icons.cross(cv, x, y, 50))
    out["TX_guang.png"] = rays
    out["mengban.png"] = dim_mask
    out["K_little1.png"] = card_front
    out["K_little3.png"] = lambda: card_back(txt)
    out["Text_zsbz.png"] = lambda: label(txt("not_enough_gems"), 380, 56, "#8a0a0a")
    return out


