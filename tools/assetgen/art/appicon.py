"""The app's own icon, for the page's tab, a phone's home screen and the page's loader: four of the
board's jelly blocks (one of each of four colours) on the evening sky, in a rounded square."""

from . import board
from .draw import Canvas

# The blocks of the icon, as a 2 x 2 grid from the top left.
COLOURS = ("red", "yellow", "blue", "green")


def icon(pal, size, maskable=False):
    """Draws the icon size x size. A maskable icon fills the square (a phone cuts its own shape) and
    keeps the blocks in the middle 80 %, the part every mask leaves."""
    ui = pal["ui"]
    cv = Canvas(size, size)
    if maskable:
        plate = cv.rrect_mask((0, 0, size, size), 0)
        grid = size * 0.56
    else:
        inset = size * 0.04
        plate = cv.rrect_mask((inset, inset, size - inset, size - inset), size * 0.2)
        grid = size * 0.7
    cv.fill(plate, cv.vgrad([(0, ui["sky_top"]), (0.6, ui["sky_mid"]), (1, ui["sky_bottom"])]))
    cv.fill(plate, cv.rgrad([(0, (255, 255, 255, 60)), (1, (255, 255, 255, 0))], size * 0.3, size * 0.25,
                            size * 0.6))
    out = cv.result()
    cell = grid / 2
    side = max(1, int(round(cell * board.BLOCK / (board.BLOCK + 1))))
    origin = (size - grid) / 2 + (cell - side) / 2
    for i, name in enumerate(COLOURS):
        entry = pal["blocks"][name]
        block = board.block(entry["tones"], entry["emblem"], side)
        out.alpha_composite(block, (int(round(origin + cell * (i % 2))), int(round(origin + cell * (i // 2)))))
    return out
