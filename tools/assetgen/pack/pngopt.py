"""Makes the drawn images smaller where a player cannot tell: 256 colours (pngquant) when that keeps
the picture at pngquant's quality of at least MIN_QUALITY, the drawn file otherwise; then the same
pixels packed tighter (zopflipng, lossless).

The two take most of a pack build's time, so each result is kept in a cache folder under the hash
of the drawn image; the build presets share that folder, and a drawer's change redoes only its own
images.
"""

import hashlib
import io
import os
import shutil
import subprocess
import tempfile

# pngquant's quality (0-100, from the error it leaves): below it an image stays as drawn. Nearly all
# of the pack's images come out at 90 or better; the logo (81) and the colour-wheel button (88) have
# the most colours, and side by side with the drawn ones at three times their size no difference
# shows.
MIN_QUALITY = 80
# pngquant's speed 1-11: 5 costs half of its default's time for files a hundredth larger.
SPEED = 5
# pngquant exits with these when the result would be below MIN_QUALITY or larger than the input.
KEEP_AS_DRAWN = (98, 99)
# zopflipng's passes: 3 find nearly all of what its default 15 find, in a fifth of the time.
ZOPFLI = ["zopflipng", "-y", "--iterations=3", "--filters=0me"]
TOOLS = ("pngquant", "zopflipng")
# Changing the recipe invalidates the cache.
RECIPE = f"pngquant --quality={MIN_QUALITY}-100 --speed={SPEED} --strip | {' '.join(ZOPFLI)}"


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


def _quantise(drawn):
    args = ["pngquant", f"--quality={MIN_QUALITY}-100", f"--speed={SPEED}", "--strip", "-"]
    done = subprocess.run(args, input=drawn, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode in KEEP_AS_DRAWN:
        return drawn
    if done.returncode != 0:
        raise subprocess.CalledProcessError(done.returncode, args, stderr=done.stderr)
    return done.stdout if len(done.stdout) < len(drawn) else drawn


def _repack(png):
    with tempfile.TemporaryDirectory(prefix="tilepop-png-") as tmp:
        src, dst = os.path.join(tmp, "in.png"), os.path.join(tmp, "out.png")
        with open(src, "wb") as f:
            f.write(png)
        subprocess.run(ZOPFLI + [src, dst], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        with open(dst, "rb") as f:
            out = f.read()
    return out if len(out) < len(png) else png


def optimised(drawn, cache_dir):
    """Returns the bytes to ship for the PNG bytes drawn, from the cache when it has them."""
    key = hashlib.sha256(RECIPE.encode() + b"\0" + drawn).hexdigest()
    cached = os.path.join(cache_dir, key[:2], key + ".png") if cache_dir else None
    if cached and os.path.exists(cached):
        with open(cached, "rb") as f:
            return f.read()
    out = _repack(_quantise(drawn))
    if cached:
        os.makedirs(os.path.dirname(cached), exist_ok=True)
        # Another build may fill the same entry at the same time: each writes its own file first.
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(cached), suffix=".tmp")
        with os.fdopen(fd, "wb") as f:
            f.write(out)
        os.replace(tmp, cached)
    return out


def save(img, path, cache_dir, quantise=True):
    """Writes the Pillow image img to path as the smallest PNG that looks the same (as drawn when
    quantise is off)."""
    buf = io.BytesIO()
    img.save(buf, "PNG", compress_level=6)
    data = optimised(buf.getvalue(), cache_dir) if quantise else buf.getvalue()
    with open(path, "wb") as f:
        f.write(data)
