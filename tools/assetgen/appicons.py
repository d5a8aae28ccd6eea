#!/usr/bin/env python3
"""Draws the app icons the web page links (favicon, touch icon, the manifest's icons, the loader's
logo); they are not part of the asset pack.

    appicons.py --src assets --out DIR
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art.appicon import icon  # noqa: E402

# file name -> (size in pixels, maskable)
ICONS = {
    "favicon-32.png": (32, False),
    "apple-touch-icon.png": (180, True),
    "icon-192.png": (192, False),
    "icon-512.png": (512, False),
    "icon-maskable-512.png": (512, True),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", required=True, help="the assets folder (its palette.json)")
    parser.add_argument("--out", required=True, help="where the icons are written")
    args = parser.parse_args()
    with open(os.path.join(args.src, "palette.json"), encoding="utf-8") as f:
        pal = json.load(f)
    os.makedirs(args.out, exist_ok=True)
    for name, (size, maskable) in ICONS.items():
        path = os.path.join(args.out, name)
        icon(pal, size, maskable).save(path + ".tmp", "PNG", optimize=True)
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
