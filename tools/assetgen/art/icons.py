"""Icons drawn onto a Canvas at a centre point and a size (the icon's nominal width)."""

import math

from PIL import ImageChops, ImageFilter

from .draw import (darken, glossy_rrect, heart_points, lighten, polygon_points, rgba, shift,
                   sparkle, star_points)


def gem(cv, cx, cy, s, colour="#33d2ff"):
    """A faceted brilliant-cut gem, s wide."""
    w, h = s, s * 0.82
    top = cy - h * 0.42
    girdle = cy - h * 0.08
    tip = cy + h * 0.5
    outline = [(cx - w * 0.28, top), (cx + w * 0.28, top), (cx + w * 0.5, girdle), (cx, tip),
               (cx - w * 0.5, girdle)]
    m = cv.poly_mask(outline)
    cv.shadow(m, dy=s * 0.05, blur=s * 0.05, colour=(0, 0, 0, 110))
    cv.fill(m, darken(colour, 0.55))
    inset = [(cx - w * 0.26, top + s * 0.035), (cx + w * 0.26, top + s * 0.035),
             (cx + w * 0.45, girdle), (cx, tip - s * 0.06), (cx - w * 0.45, girdle)]
    body = cv.poly_mask(inset)
    cv.fill(body, cv.vgrad([(0, lighten(colour, 0.55)), (1, darken(colour, 0.2))], top, tip))
    # Facets: crown triangles light, pavilion halves alternating.
    facets = [
        ([(cx - w * 0.26, top + s * 0.035), (cx - w * 0.08, top + s * 0.035), (cx - w * 0.17, girdle)],
         lighten(colour, 0.7)),
        ([(cx + w * 0.08, top + s * 0.035), (cx + w * 0.26, top + s * 0.035), (cx + w * 0.17, girdle)],
         lighten(colour, 0.35)),
        ([(cx - w * 0.45, girdle), (cx - w * 0.17, girdle), (cx, tip - s * 0.06)], lighten(colour, 0.25)),
        ([(cx + w * 0.17, girdle), (cx + w * 0.45, girdle), (cx, tip - s * 0.06)], darken(colour, 0.25)),
        ([(cx - w * 0.08, top + s * 0.035), (cx + w * 0.08, top + s * 0.035), (cx, girdle)],
         lighten(colour, 0.85)),
    ]
    for pts, c in facets:
        cv.fill(ImageChops.multiply(cv.poly_mask(pts), body), c, 0.75)
    sparkle(cv, cx - w * 0.2, top + h * 0.12, s * 0.16)


def gem_pile(cv, cx, cy, s, level):
    """Gem rewards that grow with the amount: 1 gem, a pair, a heap, a chest."""
    if level <= 1:
        gem(cv, cx, cy, s * 0.8)
    elif level == 2:
        gem(cv, cx - s * 0.18, cy + s * 0.06, s * 0.58, "#3fa0ff")
        gem(cv, cx + s * 0.18, cy + s * 0.02, s * 0.62)
    elif level == 3:
        gem(cv, cx - s * 0.26, cy + s * 0.14, s * 0.48, "#3fa0ff")
        gem(cv, cx + s * 0.26, cy + s * 0.14, s * 0.48, "#c66bff")
        gem(cv, cx, cy - s * 0.08, s * 0.56)
    else:
        chest(cv, cx, cy + s * 0.08, s)


def chest(cv, cx, cy, s):
    w, h = s * 0.9, s * 0.52
    x0, y0 = cx - w / 2, cy - h * 0.1
    # Gems spilling over the rim first, the chest front over them.
    gem(cv, cx - s * 0.2, y0 - s * 0.08, s * 0.34, "#3fa0ff")
    gem(cv, cx + s * 0.18, y0 - s * 0.1, s * 0.36, "#c66bff")
    gem(cv, cx, y0 - s * 0.18, s * 0.4)
    glossy_rrect(cv, (x0, y0, x0 + w, y0 + h), s * 0.08, "#c98a4a", "#7a4a1e", outline="#3d2208",
                 gloss=0.3)
    band = cv.rrect_mask((x0 + 2, y0 + h * 0.12, x0 + w - 2, y0 + h * 0.3), 2)
    cv.fill(band, cv.vgrad([(0, "#fff2a0"), (1, "#d99a00")], y0 + h * 0.12, y0 + h * 0.3))
    lock = cv.rrect_mask((cx - s * 0.07, y0 + h * 0.2, cx + s * 0.07, y0 + h * 0.55), s * 0.03)
    cv.fill(lock, cv.vgrad([(0, "#fff2a0"), (1, "#c98200")], y0 + h * 0.2, y0 + h * 0.55))


def bomb(cv, cx, cy, s):
    r = s * 0.36
    by = cy + s * 0.08
    body = cv.ellipse_mask((cx - r, by - r, cx + r, by + r))
    cv.shadow(body, dy=s * 0.04, blur=s * 0.05)
    cv.fill(body, cv.rgrad([(0, "#6a6f86"), (0.6, "#2a2d3e"), (1, "#0d0e16")], cx - r * 0.35,
                           by - r * 0.4, r * 1.5))
    hl = cv.ellipse_mask((cx - r * 0.62, by - r * 0.72, cx - r * 0.05, by - r * 0.28))
    cv.fill(hl.filter(ImageFilter.GaussianBlur(s * 0.02 * cv.ss)), (255, 255, 255, 170))
    cap = cv.rrect_mask((cx + r * 0.2, by - r * 1.18, cx + r * 0.72, by - r * 0.72), s * 0.04)
    cv.fill(cap, cv.vgrad([(0, "#b8bdd0"), (1, "#55596e")], by - r * 1.18, by - r * 0.72))
    fuse = cv.line_mask([(cx + r * 0.5, by - r * 1.1), (cx + r * 0.75, by - r * 1.45),
                         (cx + r * 1.05, by - r * 1.5)], s * 0.05)
    cv.fill(fuse, "#c9a26a")
    fx, fy = cx + r * 1.08, by - r * 1.52
    spark = cv.poly_mask(star_points(fx, fy, s * 0.16, s * 0.06, n=6))
    cv.glow(spark, s * 0.06, (255, 200, 40, 200))
    cv.fill(spark, "#ffdc3a")
    cv.fill(cv.ellipse_mask((fx - s * 0.04, fy - s * 0.04, fx + s * 0.04, fy + s * 0.04)), "#ffffff")


def palette(cv, cx, cy, s):
    """An artist's palette with five colour dabs: the single-block recolour."""
    w, h = s * 0.92, s * 0.74
    box = (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
    m = cv.ellipse_mask(box)
    hole = cv.ellipse_mask((cx + w * 0.12, cy + h * 0.08, cx + w * 0.3, cy + h * 0.3))
    notch = cv.ellipse_mask((cx + w * 0.28, cy + h * 0.12, cx + w * 0.62, cy + h * 0.62))
    m = ImageChops.subtract(ImageChops.subtract(m, hole), notch)
    cv.shadow(m, dy=s * 0.04, blur=s * 0.05)
    cv.fill(m, "#8a5424")
    inner = m.filter(ImageFilter.MinFilter(int(s * 0.05 * cv.ss) | 1))
    cv.fill(inner, cv.vgrad([(0, "#f6cf93"), (1, "#d9954f")], box[1], box[3]))
    dabs = [("#ee3b3b", -0.28, -0.14), ("#ffc21f", -0.05, -0.26), ("#4cc23a", 0.2, -0.2),
            ("#2f8ff0", -0.3, 0.14), ("#a24ee6", -0.08, 0.22)]
    for c, dx, dy in dabs:
        r = s * 0.09
        x, y = cx + dx * w, cy + dy * h
        d = cv.ellipse_mask((x - r, y - r, x + r, y + r))
        cv.fill(d, cv.rgrad([(0, lighten(c, 0.5)), (1, c)], x - r * 0.3, y - r * 0.3, r * 1.3))
    # The brush.
    brush = cv.line_mask([(cx + w * 0.02, cy + h * 0.5), (cx + w * 0.46, cy - h * 0.42)], s * 0.07)
    cv.fill(brush, "#5a3212")
    tip = cv.line_mask([(cx + w * 0.4, cy - h * 0.3), (cx + w * 0.5, cy - h * 0.5)], s * 0.09)
    cv.fill(tip, "#a24ee6")


def rainbow(cv, cx, cy, s):
    """A rainbow arc over two clouds: the whole-board recolour."""
    colours = ["#ee3b3b", "#ff9a1f", "#ffd21f", "#4cc23a", "#2f8ff0", "#a24ee6"]
    r_out = s * 0.46
    band = s * 0.055
    base = cy + s * 0.16
    arcs = cv.mask()
    for i, c in enumerate(colours):
        r = r_out - i * band
        m = cv.ellipse_mask((cx - r, base - r, cx + r, base + r))
        ri = r - band
        m = ImageChops.subtract(m, cv.ellipse_mask((cx - ri, base - ri, cx + ri, base + ri)))
        m = ImageChops.multiply(m, cv.rrect_mask((0, 0, cv.w, base), 0))
        arcs = ImageChops.lighter(arcs, m)
        cv.fill(m, c)
    cv.shadow(arcs, dy=s * 0.03, blur=s * 0.03, colour=(0, 0, 0, 50))
    for dx in (-0.34, 0.34):
        cloud(cv, cx + dx * s, base + s * 0.02, s * 0.34)


def cloud(cv, cx, cy, s):
    m = cv.mask()
    for ox, oy, r in ((-0.3, 0.08, 0.26), (0.0, -0.08, 0.34), (0.3, 0.08, 0.26)):
        e = cv.ellipse_mask((cx + (ox - r) * s, cy + (oy - r) * s, cx + (ox + r) * s, cy + (oy + r) * s))
        m = ImageChops.lighter(m, e)
    m = ImageChops.lighter(m, cv.rrect_mask((cx - 0.55 * s, cy, cx + 0.55 * s, cy + 0.32 * s), 0.16 * s))
    cv.shadow(m, dy=s * 0.06, blur=s * 0.06, colour=(0, 0, 0, 70))
    cv.fill(m, cv.vgrad([(0, "#ffffff"), (1, "#cfe3ff")], cy - 0.4 * s, cy + 0.32 * s))


def tick(cv, cx, cy, s, colour="#3fd14a"):
    pts = [(cx - s * 0.36, cy + s * 0.0), (cx - s * 0.1, cy + s * 0.26), (cx + s * 0.38, cy - s * 0.3)]
    outer = cv.line_mask(pts, s * 0.26)
    cv.shadow(outer, dy=s * 0.04, blur=s * 0.04)
    cv.fill(outer, "#ffffff")
    inner = cv.line_mask(pts, s * 0.16)
    cv.fill(inner, cv.vgrad([(0, lighten(colour, 0.35)), (1, darken(colour, 0.2))], cy - s * 0.3,
                            cy + s * 0.3))


def cross(cv, cx, cy, s, colour="#ffffff", width=0.18):
    for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
        m = cv.line_mask([(cx + a[0] * s * 0.28, cy + a[1] * s * 0.28),
                          (cx + b[0] * s * 0.28, cy + b[1] * s * 0.28)], s * width)
        cv.fill(m, colour)


def plus(cv, cx, cy, s, colour="#ffffff", width=0.2):
    for a, b in (((-1, 0), (1, 0)), ((0, -1), (0, 1))):
        m = cv.line_mask([(cx + a[0] * s * 0.3, cy + a[1] * s * 0.3),
                          (cx + b[0] * s * 0.3, cy + b[1] * s * 0.3)], s * width)
        cv.fill(m, colour)


def pause_bars(cv, cx, cy, s, colour="#ffffff"):
    for dx in (-0.14, 0.14):
        m = cv.rrect_mask((cx + dx * s - s * 0.08, cy - s * 0.26, cx + dx * s + s * 0.08, cy + s * 0.26),
                          s * 0.04)
        cv.fill(m, colour)


def power(cv, cx, cy, s, colour="#ffffff"):
    r = s * 0.28
    ring = ImageChops.subtract(cv.ellipse_mask((cx - r, cy - r, cx + r, cy + r)),
                               cv.ellipse_mask((cx - r + s * 0.09, cy - r + s * 0.09,
                                                cx + r - s * 0.09, cy + r - s * 0.09)))
    gap = cv.poly_mask([(cx, cy), (cx - s * 0.2, cy - s * 0.5), (cx + s * 0.2, cy - s * 0.5)])
    cv.fill(ImageChops.subtract(ring, gap), colour)
    cv.fill(cv.line_mask([(cx, cy - s * 0.36), (cx, cy - s * 0.06)], s * 0.1), colour)


def clock(cv, cx, cy, s):
    r = s * 0.42
    m = cv.ellipse_mask((cx - r, cy - r, cx + r, cy + r))
    cv.shadow(m, dy=s * 0.04, blur=s * 0.04)
    cv.fill(m, "#7a3a00")
    ri = r * 0.8
    cv.fill(cv.ellipse_mask((cx - ri, cy - ri, cx + ri, cy + ri)),
            cv.vgrad([(0, "#ffffff"), (1, "#ffe6a8")], cy - ri, cy + ri))
    cv.fill(cv.line_mask([(cx, cy), (cx, cy - ri * 0.7)], s * 0.09), "#7a3a00")
    cv.fill(cv.line_mask([(cx, cy), (cx + ri * 0.55, cy + ri * 0.1)], s * 0.09), "#ee3b3b")


def calendar(cv, cx, cy, s):
    w, h = s * 0.8, s * 0.74
    x0, y0 = cx - w / 2, cy - h / 2 + s * 0.05
    glossy_rrect(cv, (x0, y0, x0 + w, y0 + h), s * 0.1, "#ffffff", "#ffe8c8", outline="#8a4a1e",
                 gloss=0.0)
    head = cv.rrect_mask((x0 + 2, y0 + 2, x0 + w - 2, y0 + h * 0.3), s * 0.08)
    cv.fill(head, cv.vgrad([(0, "#ff8a6a"), (1, "#e8342a")], y0, y0 + h * 0.3))
    for dx in (-0.2, 0.2):
        ring = cv.rrect_mask((cx + dx * s - s * 0.04, y0 - s * 0.08, cx + dx * s + s * 0.04, y0 + s * 0.1),
                             s * 0.03)
        cv.fill(ring, "#6a6f86")
    tick(cv, cx, y0 + h * 0.64, s * 0.42, "#3fd14a")


def bag(cv, cx, cy, s):
    """A shopping bag with a gem on it."""
    w, h = s * 0.74, s * 0.66
    x0, y0 = cx - w / 2, cy - h / 2 + s * 0.12
    handle = ImageChops.subtract(
        cv.ellipse_mask((cx - s * 0.2, y0 - s * 0.22, cx + s * 0.2, y0 + s * 0.18)),
        cv.ellipse_mask((cx - s * 0.13, y0 - s * 0.15, cx + s * 0.13, y0 + s * 0.12)))
    cv.fill(handle, "#8a3a10")
    glossy_rrect(cv, (x0, y0, x0 + w, y0 + h), s * 0.08, "#ffb060", "#e8601a", outline="#7a2a00",
                 gloss=0.35)
    gem(cv, cx, y0 + h * 0.55, s * 0.36)


def gift(cv, cx, cy, s, box_colour="#ee3b3b", ribbon="#ffd21f"):
    w, h = s * 0.78, s * 0.56
    x0, y0 = cx - w / 2, cy - h / 2 + s * 0.14
    # Bow loops first, behind the lid.
    for sgn in (-1, 1):
        loop = cv.ellipse_mask((cx + sgn * s * 0.02 - (s * 0.22 if sgn < 0 else 0), y0 - s * 0.24,
                                cx + sgn * s * 0.02 + (s * 0.22 if sgn > 0 else 0), y0 + s * 0.02))
        cv.fill(loop, darken(ribbon, 0.35))
        cv.fill(loop.filter(ImageFilter.MinFilter(int(s * 0.04 * cv.ss) | 1)), ribbon)
    glossy_rrect(cv, (x0, y0 + s * 0.1, x0 + w, y0 + h), s * 0.05, lighten(box_colour, 0.2),
                 darken(box_colour, 0.2), gloss=0.3)
    glossy_rrect(cv, (x0 - s * 0.04, y0, x0 + w + s * 0.04, y0 + s * 0.16), s * 0.04,
                 lighten(box_colour, 0.35), box_colour, gloss=0.4, shadow=False)
    rib = cv.rrect_mask((cx - s * 0.07, y0, cx + s * 0.07, y0 + h), 0)
    cv.fill(rib, cv.vgrad([(0, lighten(ribbon, 0.4)), (1, darken(ribbon, 0.15))], y0, y0 + h))
    knot = cv.ellipse_mask((cx - s * 0.07, y0 - s * 0.07, cx + s * 0.07, y0 + s * 0.07))
    cv.fill(knot, darken(ribbon, 0.1))


def arrow_down(cv, cx, cy, w, h, colour="#ffffff"):
    pts = [(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx, cy + h / 2)]
    m = cv.poly_mask(pts)
    cv.shadow(m, dy=2, blur=2)
    cv.fill(m, colour)


def back_arrow(cv, cx, cy, s, colour="#ffffff"):
    pts = [(cx + s * 0.28, cy + s * 0.2), (cx + s * 0.28, cy - s * 0.02), (cx - s * 0.08, cy - s * 0.02)]
    cv.fill(cv.line_mask(pts, s * 0.13), colour)
    head = [(cx - s * 0.34, cy - s * 0.02), (cx - s * 0.06, cy - s * 0.26), (cx - s * 0.06, cy + s * 0.22)]
    cv.fill(cv.poly_mask(head), colour)


def trophy(cv, cx, cy, s):
    cup = cv.mask()
    cup = ImageChops.lighter(cup, cv.rrect_mask((cx - s * 0.3, cy - s * 0.38, cx + s * 0.3, cy - s * 0.1), 0))
    cup = ImageChops.lighter(cup, cv.ellipse_mask((cx - s * 0.3, cy - s * 0.36, cx + s * 0.3, cy + s * 0.16)))
    for sgn in (-1, 1):
        h = ImageChops.subtract(
            cv.ellipse_mask((cx + sgn * s * 0.3 - s * 0.14, cy - s * 0.32, cx + sgn * s * 0.3 + s * 0.14,
                             cy - s * 0.02)),
            cv.ellipse_mask((cx + sgn * s * 0.3 - s * 0.07, cy - s * 0.25, cx + sgn * s * 0.3 + s * 0.07,
                             cy - s * 0.09)))
        cup = ImageChops.lighter(cup, h)
    cup = ImageChops.lighter(cup, cv.rrect_mask((cx - s * 0.06, cy + s * 0.1, cx + s * 0.06, cy + s * 0.3), 0))
    cup = ImageChops.lighter(cup, cv.rrect_mask((cx - s * 0.22, cy + s * 0.28, cx + s * 0.22, cy + s * 0.4),
                                                s * 0.03))
    cv.shadow(cup, dy=s * 0.04, blur=s * 0.04)
    cv.fill(cup, "#8a4a00")
    cv.fill(cup.filter(ImageFilter.MinFilter(int(s * 0.04 * cv.ss) | 1)),
            cv.vgrad([(0, "#fff6b0"), (1, "#ffa800")], cy - s * 0.38, cy + s * 0.4))
    star = cv.poly_mask(star_points(cx, cy - s * 0.12, s * 0.12, s * 0.05))
    cv.fill(star, "#ffffff")


def star(cv, cx, cy, s):
    """A gold star: the score's mark, which no one takes for a gem."""
    m = cv.poly_mask(star_points(cx, cy, s * 0.5, s * 0.22))
    cv.shadow(m, dy=s * 0.04, blur=s * 0.04)
    cv.fill(m, "#8a4a00")
    cv.fill(m.filter(ImageFilter.MinFilter(int(s * 0.05 * cv.ss) | 1)),
            cv.vgrad([(0, "#fff6b0"), (1, "#ffa800")], cy - s * 0.5, cy + s * 0.45))


def emblem(cv, kind, cx, cy, s, colour):
    """The faint embossed sign on a block, so colours also differ by shape."""
    if kind == "heart":
        pts = heart_points(cx, cy, s * 0.5)
    elif kind == "star":
        pts = star_points(cx, cy + s * 0.02, s * 0.5, s * 0.22)
    elif kind == "diamond":
        pts = [(cx, cy - s * 0.5), (cx + s * 0.38, cy), (cx, cy + s * 0.5), (cx - s * 0.38, cy)]
    elif kind == "drop":
        pts = []
        for i in range(48):
            t = 2 * math.pi * i / 48
            r = s * 0.36
            x = cx + r * math.sin(t) * (1 - 0.0 * math.cos(t))
            y = cy + s * 0.1 - r * math.cos(t)
            if math.cos(t) > 0.3:
                # Pull the upper part of the circle in towards the tip.
                k = (math.cos(t) - 0.3) / 0.7
                x = cx + (x - cx) * (1 - k)
                y = y - k * s * 0.25
            pts.append((x, y))
    elif kind == "leaf":
        pts = []
        for i in range(48):
            t = 2 * math.pi * i / 48
            pts.append((cx + s * 0.3 * math.sin(t) * abs(math.sin(t)) ** 0.2,
                        cy - s * 0.46 * math.cos(t)))
        rot = math.radians(35)
        pts = [(cx + (x - cx) * math.cos(rot) - (y - cy) * math.sin(rot),
                cy + (x - cx) * math.sin(rot) + (y - cy) * math.cos(rot)) for x, y in pts]
    else:
        pts = polygon_points(cx, cy, s * 0.45, 6)
    m = cv.poly_mask(pts)
    # Engraved: a dark lower edge and a light body, subtle enough to keep the colour dominant.
    cv.fill(shift(m, 0, int(s * 0.04 * cv.ss)), darken(colour, 0.35), 0.55)
    cv.fill(m, lighten(colour, 0.35), 0.55)


def rgba_alpha(c, a):
    return rgba(c)[:3] + (a,)
