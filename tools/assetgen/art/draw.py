"""Drawing primitives for the asset pack.

Everything is drawn on a canvas that is SS times larger than the final image and scaled down at the
end, which gives smooth, anti-aliased edges without any per-shape anti-aliasing code. Coordinates
passed to these helpers are in final pixels with y growing downwards (image space), floats allowed.
"""

import math
import re
import unicodedata

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FONTS = {
    "bold": FONT_DIR + "DejaVuSans-Bold.ttf",
    "cond": FONT_DIR + "DejaVuSansCondensed-Bold.ttf",
    "regular": FONT_DIR + "DejaVuSans.ttf",
    "serif": FONT_DIR + "DejaVuSerif-Bold.ttf",
    # Chinese characters come from WenQuanYi Micro Hei whatever the face; it has one weight, so the
    # bold faces thicken its strokes (BOLDEN).
    "cjk": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
}
BOLD_FACES = ("bold", "cond", "serif")
BOLDEN = 0.035  # of the size: the stroke that makes the CJK face read as bold
CJK_SCALE = 0.82  # a CJK character at this size stands as tall as capitals at the full size

# The smallest text the pack draws, in final pixels, and how far a text may be shrunk to fit its box.
MIN_READABLE = 12
MIN_SHRINK = 0.5

# The language being drawn (set by the pack builder): a Chinese image carries no Latin word.
LANG = "en"
# Texts that are meant to be in the other script (the language switch names the other language).
OTHER_SCRIPT_OK = set()
LATIN_WORD = re.compile(r"[A-Za-z]")


class FitError(ValueError):
    """A text does not fit its box at a readable size."""


_font_cache = {}


def font(name, size):
    key = (name, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONTS[name], max(1, int(round(size))))
    return _font_cache[key]


def is_wide(ch):
    """Tells whether a character is an East Asian wide one (drawn with the CJK face)."""
    return ord(ch) > 0x2000 and unicodedata.east_asian_width(ch) in "WF"


def face_of(ch, face):
    return "cjk" if is_wide(ch) else face


def text_width(text, size, face="bold", tracking=0.0):
    """Returns the advance of text in pixels at size, each character in the face that draws it."""
    return sum(font(face_of(c, face), size).getlength(c) for c in text) + tracking * max(0, len(text) - 1)


# Marks that never begin a line of Chinese.
NO_LINE_START = set("，。！？：；、）》」』”’%")


def wrap(text, max_w, size, face="bold"):
    """Breaks text into lines no wider than max_w: Latin at spaces, Chinese between characters
    (never before a closing mark). A word wider than max_w gets a line of its own."""
    tokens = re.findall(r"[^\s\u2e80-\uffef]+|[\u2e80-\uffef]|\s+", text)
    lines, line = [], ""
    for tok in tokens:
        if tok.isspace():
            if line:
                line += " "
            continue
        trial = line + tok
        if not line or text_width(trial.rstrip(), size, face) <= max_w or tok in NO_LINE_START:
            line = trial
        else:
            lines.append(line.rstrip())
            line = tok
    if line.strip():
        lines.append(line.rstrip())
    return lines


def check_script(text):
    if LANG != "en" and text not in OTHER_SCRIPT_OK and LATIN_WORD.search(text):
        raise FitError(f'"{text}" is drawn in Latin letters into a {LANG} image')


def rgba(c, a=None):
    """Returns an RGBA tuple from '#rrggbb', '#rrggbbaa' or a tuple."""
    if isinstance(c, str):
        c = c.lstrip("#")
        vals = tuple(int(c[i:i + 2], 16) for i in range(0, len(c), 2))
        if len(vals) == 3:
            vals = vals + (255,)
    else:
        vals = tuple(c) + ((255,) if len(c) == 3 else ())
    if a is not None:
        vals = vals[:3] + (a,)
    return vals


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


class Canvas:
    """A hi-res RGBA canvas addressed in final pixels."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))

    # --- masks -----------------------------------------------------------------------------------
    def mask(self):
        return Image.new("L", self.img.size, 0)

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [x0 * self.ss, y0 * self.ss, x1 * self.ss - 1, y1 * self.ss - 1]

    def rrect_mask(self, box, r):
        return self.rrects_mask([box], r)

    def rrects_mask(self, boxes, r):
        m = self.mask()
        d = ImageDraw.Draw(m)
        for box in boxes:
            d.rounded_rectangle(self._box(box), radius=max(0, r * self.ss), fill=255)
        return m

    def ellipse_mask(self, box):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self._box(box), fill=255)
        return m

    def poly_mask(self, pts):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(x * self.ss, y * self.ss) for x, y in pts], fill=255)
        return m

    def line_mask(self, pts, width, joint="curve"):
        m = self.mask()
        d = ImageDraw.Draw(m)
        sp = [(x * self.ss, y * self.ss) for x, y in pts]
        d.line(sp, fill=255, width=int(width * self.ss), joint=joint)
        rad = width * self.ss / 2
        for x, y in (sp[0], sp[-1]):
            d.ellipse([x - rad, y - rad, x + rad, y + rad], fill=255)
        return m

    # --- fills -----------------------------------------------------------------------------------
    def fill(self, mask, paint, opacity=1.0):
        """Composites paint (a colour or an RGBA image of canvas size) through mask."""
        if not isinstance(paint, Image.Image):
            paint = Image.new("RGBA", self.img.size, rgba(paint))
        layer = paint.copy()
        a = ImageChops.multiply(layer.getchannel("A"), mask)
        if opacity < 1.0:
            a = a.point(lambda v: int(v * opacity))
        layer.putalpha(a)
        self.img.alpha_composite(layer)

    def vgrad(self, stops, y0=0, y1=None):
        """Returns a canvas-size vertical gradient through [(t, colour), ...] between y0 and y1."""
        return _grad(self.img.size, stops, y0 * self.ss, (self.h if y1 is None else y1) * self.ss, vertical=True)

    def hgrad(self, stops, x0=0, x1=None):
        return _grad(self.img.size, stops, x0 * self.ss, (self.w if x1 is None else x1) * self.ss, vertical=False)

    def rgrad(self, stops, cx, cy, radius):
        return _rgrad(self.img.size, stops, cx * self.ss, cy * self.ss, radius * self.ss)

    def shadow(self, mask, dx=0, dy=3, blur=4, colour=(0, 0, 0, 110)):
        m = shift(mask, int(dx * self.ss), int(dy * self.ss))
        if blur > 0:
            m = m.filter(ImageFilter.GaussianBlur(blur * self.ss))
        self.fill(m, colour)

    def glow(self, mask, blur, colour, strength=1.0):
        m = mask.filter(ImageFilter.GaussianBlur(blur * self.ss))
        if strength != 1.0:
            m = m.point(lambda v: min(255, int(v * strength)))
        self.fill(m, colour)

    def paste(self, other, cx, cy):
        """Composites another Canvas centred at (cx, cy)."""
        src = other.img
        if other.ss != self.ss:
            src = src.resize((other.w * self.ss, other.h * self.ss), Image.LANCZOS)
        x = int(round(cx * self.ss - src.width / 2))
        y = int(round(cy * self.ss - src.height / 2))
        if x >= self.img.width or y >= self.img.height:
            return
        self.img.alpha_composite(src, (max(0, x), max(0, y)), (max(0, -x), max(0, -y)))

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def shift(mask, dx, dy):
    """Moves a mask by whole pixels without wrapping around the edges (ImageChops.offset wraps)."""
    out = Image.new(mask.mode, mask.size, 0)
    out.paste(mask, (int(dx), int(dy)))
    return out


def _ramp(stops, n=256):
    stops = [(s, rgba(c)) for s, c in stops]
    return [_stop_colour(stops, i / (n - 1)) for i in range(n)]


def _apply_ramp(lum, ramp):
    bands = [lum.point([ramp[v][i] for v in range(256)]) for i in range(4)]
    return Image.merge("RGBA", bands)


def _grad(size, stops, p0, p1, vertical):
    length = size[1] if vertical else size[0]
    span = max(1.0, p1 - p0)
    line = Image.new("L", (1, length) if vertical else (length, 1))
    line.putdata([int(255 * min(1.0, max(0.0, (i - p0) / span))) for i in range(length)])
    return _apply_ramp(line, _ramp(stops)).resize(size, Image.NEAREST)


def _rgrad(size, stops, cx, cy, radius):
    r = max(1, int(radius))
    lum = Image.new("L", size, 255)
    # The stock gradient reaches 181 at its edge (radius 128); stretch it so the edge reads 255.
    disc = Image.radial_gradient("L").point(lambda v: min(255, v * 255 // 181))
    disc = disc.resize((2 * r, 2 * r), Image.BILINEAR)
    lum.paste(disc, (int(cx - r), int(cy - r)))
    return _apply_ramp(lum, _ramp(stops))


def _stop_colour(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (s0, c0), (s1, c1) in zip(stops, stops[1:]):
        if t <= s1:
            u = 0.0 if s1 == s0 else (t - s0) / (s1 - s0)
            return tuple(int(round(c0[i] + (c1[i] - c0[i]) * u)) for i in range(4))
    return stops[-1][1]


# --- composite shapes ----------------------------------------------------------------------------

def glossy_rrect(cv, box, r, top, bottom, outline=None, outline_w=2.0, gloss=0.55, shadow=True,
                 inner_shade=True):
    """A glossy rounded body: soft shadow, dark rim, gradient body, top highlight, bottom shade."""
    x0, y0, x1, y1 = box
    h = y1 - y0
    if outline is None:
        outline = darken(bottom, 0.45)
    outer = cv.rrect_mask(box, r)
    if shadow:
        cv.shadow(outer, dy=min(3.0, max(1.5, h * 0.05)), blur=min(2.5, max(1.0, h * 0.04)),
                  colour=(0, 0, 0, 110))
    cv.fill(outer, outline)
    inner_box = (x0 + outline_w, y0 + outline_w, x1 - outline_w, y1 - outline_w)
    inner = cv.rrect_mask(inner_box, max(0, r - outline_w))
    cv.fill(inner, cv.vgrad([(0, top), (1, bottom)], inner_box[1], inner_box[3]))
    if inner_shade:
        rim = ImageChops.subtract(inner, cv.rrect_mask(
            (inner_box[0] + 1.5, inner_box[1] + 1, inner_box[2] - 1.5, inner_box[3] - 2.5),
            max(0, r - outline_w - 1.5)))
        cv.fill(rim.filter(ImageFilter.GaussianBlur(cv.ss)), darken(bottom, 0.25), 0.6)
    if gloss > 0:
        gx0, gx1 = inner_box[0] + (x1 - x0) * 0.06, inner_box[2] - (x1 - x0) * 0.06
        gy0, gy1 = inner_box[1] + h * 0.04, y0 + h * 0.52
        gm = cv.rrect_mask((gx0, gy0, gx1, gy1), max(1, min(r * 0.85, (gy1 - gy0) / 2)))
        gm = ImageChops.multiply(gm, inner)
        cv.fill(gm, cv.vgrad([(0, (255, 255, 255, int(255 * gloss))), (1, (255, 255, 255, 20))],
                             gy0, gy1))
    return inner


def capsule(cv, box, colour, outline=None, alpha=255, gloss=0.35, outline_w=2.0, shadow=True):
    x0, y0, x1, y1 = box
    r = (y1 - y0) / 2
    top = lighten(colour, 0.18)
    top = top[:3] + (alpha,)
    bottom = darken(colour, 0.15)[:3] + (alpha,)
    return glossy_rrect(cv, box, r, top, bottom, outline=outline, outline_w=outline_w, gloss=gloss,
                        shadow=shadow, inner_shade=False)


def text_layer(text, size, face="bold", fill=("#ffffff", "#ffe58a"), outline="#5a2a00",
               outline_w=None, shadow=True, tracking=0.0):
    """Renders styled text into its own Canvas (gradient fill, outline, drop shadow)."""
    check_script(text)
    faces = [face_of(c, face) for c in text]
    fonts = {fc: font(fc, size * SS) for fc in set(faces)}
    bold = int(round(size * SS * BOLDEN)) if face in BOLD_FACES else 0
    ow = size * 0.12 if outline_w is None else outline_w
    sw = int(round(ow * SS))
    widths = [fonts[fc].getlength(ch) for ch, fc in zip(text, faces)]
    total = sum(widths) + tracking * SS * max(0, len(text) - 1)
    asc = max(f.getmetrics()[0] for f in fonts.values()) if fonts else 1
    desc = max(f.getmetrics()[1] for f in fonts.values()) if fonts else 1
    pad = int(sw + bold + SS * (size * 0.12 + 2))
    w = int(total + 2 * pad)
    h = int(asc + desc + 2 * pad)
    cw, ch = max(1, (w + SS - 1) // SS), max(1, (h + SS - 1) // SS)
    cv = Canvas(cw, ch)
    glyph = cv.mask()
    stroke = cv.mask()
    dg, ds = ImageDraw.Draw(glyph), ImageDraw.Draw(stroke)
    x = pad
    base = pad + asc
    for ch_, wd, fc in zip(text, widths, faces):
        b = bold if fc == "cjk" else 0
        dg.text((x, base), ch_, font=fonts[fc], fill=255, anchor="ls", stroke_width=b, stroke_fill=255)
        if sw > 0:
            ds.text((x, base), ch_, font=fonts[fc], fill=255, anchor="ls", stroke_width=sw + b, stroke_fill=255)
        x += wd + tracking * SS
    if sw <= 0:
        stroke = glyph
    cv.ink = stroke.getbbox()  # where the text and its outline are, for the fit check
    if shadow:
        cv.shadow(stroke, dy=max(1.0, size * 0.07), blur=max(0.8, size * 0.05),
                  colour=(0, 0, 0, 140))
    if outline:
        cv.fill(stroke, outline)
    bbox = glyph.getbbox() or (0, 0, 1, 1)
    if isinstance(fill, (tuple, list)) and len(fill) == 2 and not isinstance(fill[0], int):
        paint = cv.vgrad([(0, fill[0]), (1, fill[1])], bbox[1] / SS, bbox[3] / SS)
    else:
        paint = fill
    cv.fill(glyph, paint)
    # A thin light line along the top of the glyphs gives them a rounded, embossed look.
    hl = ImageChops.subtract(glyph, shift(glyph, 0, int(size * 0.06 * SS)))
    cv.fill(hl, (255, 255, 255, 120))
    return cv


def draw_text(cv, text, cx, cy, size, max_w=None, **kw):
    """Draws styled text centred at (cx, cy) on a canvas; returns the text width in pixels. Fails
    (FitError) when the glyphs would leave the canvas or be wider than max_w."""
    if size < MIN_READABLE and text.strip():
        raise FitError(f'"{text}" is drawn at {size} px, below the readable {MIN_READABLE}')
    layer = text_layer(text, size, **kw)
    # Centre on the glyphs' visual box, not the font's line box.
    bb = layer.img.getchannel("A").getbbox() or (0, 0, layer.img.width, layer.img.height)
    ox = (bb[0] + bb[2]) / 2 / SS - layer.w / 2
    oy = (bb[1] + bb[3]) / 2 / SS - layer.h / 2
    width = (bb[2] - bb[0]) / SS
    if text.strip():
        glyphs = layer.ink
        if glyphs:
            gx0 = cx - layer.w / 2 + glyphs[0] / SS - ox
            gx1 = cx - layer.w / 2 + glyphs[2] / SS - ox
            gy0 = cy - layer.h / 2 + glyphs[1] / SS - oy
            gy1 = cy - layer.h / 2 + glyphs[3] / SS - oy
            if gx0 < -1 or gy0 < -1 or gx1 > cv.w + 1 or gy1 > cv.h + 1:
                raise FitError(f'"{text}" at {size} px runs out of its {cv.w} x {cv.h} image')
        if max_w is not None and text_width(text, size, kw.get("face", "bold")) > max_w + 0.5:
            raise FitError(f'"{text}" at {size} px is wider than its {max_w:.0f} px box')
    cv.paste(layer, cx - ox, cy - oy)
    return width


def fit_size(text, max_w, size, face="bold", tracking=0.0):
    """Returns the largest font size not above size at which text fits into max_w pixels; fails
    (FitError) when that would be below MIN_SHRINK of size or below MIN_READABLE."""
    if any(is_wide(c) for c in text):
        # Sizes are chosen for capitals; a Chinese character fills the whole em, so it is drawn smaller.
        size = int(round(size * CJK_SCALE))
    floor = max(MIN_READABLE, int(math.ceil(size * MIN_SHRINK)))
    s = size
    while s >= floor:
        if text_width(text, s, face, tracking) + s * 0.3 <= max_w:
            return s
        s -= 1
    raise FitError(f'"{text}" does not fit {max_w:.0f} px: at the smallest size allowed, {floor} px '
                   f'(of {size}), it is {text_width(text, floor, face, tracking):.0f} px wide')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, s, steps=60):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 17, cy - y * s / 17 - s * 0.08))
    return pts


def polygon_points(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
             cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]


def sparkle(cv, cx, cy, r, colour=(255, 255, 255, 230)):
    """A four-pointed twinkle."""
    # Drawn on a small canvas of its own so that many twinkles stay cheap on a large image.
    side = int(r * 3) + 4
    local = Canvas(side, side, ss=cv.ss)
    c = side / 2
    m = local.poly_mask(star_points(c, c, r, r * 0.22, n=4, rot=-90))
    local.glow(m, r * 0.35, (255, 255, 255, 120))
    local.fill(m, colour)
    cv.paste(local, cx, cy)
