"""Copies the label fonts into the pack: Latin, monospace (the prop counters) and CJK (Chinese labels)."""

import os
import shutil

FONTS = {
    "fonts/DejaVuSans.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "fonts/DejaVuSansMono.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "fonts/wqy-microhei.ttc": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
}


def copy(out):
    for name, path in FONTS.items():
        if not os.path.exists(path):
            raise OSError(f"font {path} is missing (scripts/setup installs it)")
        dst = os.path.join(out, name)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(path):
            shutil.copyfile(path, dst)
