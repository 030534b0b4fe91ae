#!/usr/bin/env python3
# Draws the icons of the layer strip and its property panel into the shared resource bundle
# (base/qt/resource/images/): the layers, colour, lineweight and linetype icons and the fold
# button's two arrows. They are drawn with the custom controls' picture helpers on pure magenta
# (255, 0, 255) and written as PNGs in which the magenta pixels are fully transparent, since the
# controls load them as they are. Python 3 standard library only.
#   scripts/gen-property-pictures.py [output folder]      (default: base/qt/resource/images)
#   scripts/gen-property-pictures.py --preview            (prints the pictures as text)
import math
import os
import runpy
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))


# The drawing canvas, the palette and the writers of the layer pictures' script.
pictures = types.SimpleNamespace(
    **runpy.run_path(os.path.join(HERE, 'gen-customcontrol-pictures.py'), run_name='pictures'))
Canvas = pictures.Canvas
PALETTE = pictures.PALETTE


def layers():
    """Three stacked layer sheets."""
    c = Canvas(16, 16)
    pictures.sheet(c, 6, 1, 'c')
    pictures.sheet(c, 6, 6, 'y')
    pictures.sheet(c, 6, 11, 'G')
    return c


def colour_wheel():
    """A round swatch of six hues around a white centre."""
    c = Canvas(16, 16)
    hues = [(224, 0, 0), (255, 224, 0), (0, 176, 0), (0, 192, 224), (64, 96, 224), (192, 0, 192)]
    cx, cy = 8.0, 8.0
    for y in range(16):
        for x in range(16):
            px, py = x + 0.5, y + 0.5
            r = math.hypot(px - cx, py - cy)
            if r > 7.4:
                continue
            if r > 6.6:
                c.put(x, y, PALETTE['K'])
            elif r < 2.2:
                c.put(x, y, PALETTE['w'])
            else:
                angle = (math.atan2(py - cy, px - cx) + math.pi) / (2 * math.pi)
                c.put(x, y, hues[int(angle * len(hues)) % len(hues)])
    return c


def line_weights():
    """Three lines, one, two and four pixels thick."""
    c = Canvas(16, 16)
    for top, height in ((2, 1), (6, 2), (11, 4)):
        c.fill(lambda x, y, t=top, h=height: 1 <= x <= 15 and t <= y <= t + h, PALETTE['k'])
    return c


def line_types():
    """A solid, a dashed and a dash-dot line."""
    c = Canvas(16, 16)
    patterns = ('###############', '####..####..###', '#####.#.#####.#')
    for row, pattern in zip((3, 8, 13), patterns):
        for x, ch in enumerate(pattern):
            if ch == '#':
                c.put(x + 1, row, PALETTE['k'])
                c.put(x + 1, row + 1, PALETTE['k'])
    return c


def chevron(down):
    """The fold button's arrow: down to unfold the panel, up to fold it away."""
    c = Canvas(16, 16)
    tip, base = (11.0, 6.0) if down else (5.0, 10.0)
    for width, colour in ((3.0, PALETTE['K']), (1.4, PALETTE['b'])):
        c.line(3.5, base, 8.0, tip, width, colour)
        c.line(8.0, tip, 12.5, base, width, colour)
    return c


PICTURES = {
    'PVRC_LAYERS.png': layers,
    'PVRC_COLOR.png': colour_wheel,
    'PVRC_LINEWEIGHT.png': line_weights,
    'PVRC_LINETYPE.png': line_types,
    'ribbonMaximize.png': lambda: chevron(True),
    'ribbonMinimize.png': lambda: chevron(False),
}


def preview(name, c):
    codes = {v: k for k, v in PALETTE.items()}
    print('%s (%d x %d)' % (name, c.width, c.height))
    for row in c.pixels:
        print(''.join(codes.get(p, '*') for p in row))
    print()


def main(argv):
    if argv[1:] == ['--preview']:
        for name, draw in PICTURES.items():
            preview(name, draw())
        return 0
    folder = argv[1] if len(argv) > 1 else os.path.join(HERE, '..', 'base', 'qt', 'resource',
                                                        'images')
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(pictures.png_bytes(draw(), transparent=True))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
