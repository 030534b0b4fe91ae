#!/usr/bin/env python3
# Draws the shell's pictures into app/shell/resources/: the splash shown while the program
# starts (a drawing sheet with a grid, a few figures and the letters "MV"), the banner at the
# top of the About box and the menu button of the drawings' tab bar. The drawing helpers are
# those of gen-customcontrol-pictures.py. Python 3 standard library only.
#   scripts/gen-shell-pictures.py [output folder]      (default: app/shell/resources)
import math
import os
import runpy
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))

pictures = types.SimpleNamespace(
    **runpy.run_path(os.path.join(HERE, 'gen-customcontrol-pictures.py'), run_name='pictures'))
Canvas = pictures.Canvas

SHEET = (20, 38, 74)
GRID = (38, 62, 110)
INK = (176, 208, 255)
ACCENT = (255, 224, 0)
WHITE = (255, 255, 255)

# Letters as strokes on a 4 x 6 cell, top left at (0, 0).
LETTERS = {
    'M': [(0, 6, 0, 0), (0, 0, 2, 3), (2, 3, 4, 0), (4, 0, 4, 6)],
    'V': [(0, 0, 2, 6), (2, 6, 4, 0)],
}


def sheet(width, height, step):
    c = Canvas(width, height)
    for y in range(height):
        for x in range(width):
            c.put(x, y, GRID if x % step == 0 or y % step == 0 else SHEET)
    return c


def strokes(c, segments, colour, width):
    """Draws each segment inside its bounding box only: a fill over the whole canvas per stroke
    would take minutes for the splash."""
    for x0, y0, x1, y1 in segments:
        pad = width
        left, right = int(min(x0, x1) - pad), int(max(x0, x1) + pad) + 1
        top, bottom = int(min(y0, y1) - pad), int(max(y0, y1) + pad) + 1
        for y in range(max(top, 0), min(bottom, c.height)):
            for x in range(max(left, 0), min(right, c.width)):
                if pictures.segment_distance(x + 0.5, y + 0.5, x0, y0, x1, y1) <= width / 2.0:
                    c.put(x, y, colour)


def text(c, word, left, top, scale, colour, width):
    segments = []
    for i, ch in enumerate(word):
        ox = left + i * 6 * scale
        segments += [(ox + a * scale, top + b * scale, ox + p * scale, top + q * scale)
                     for a, b, p, q in LETTERS[ch]]
    strokes(c, segments, colour, width)


def arc(cx, cy, r, start, end, parts=48):
    points = [(cx + r * math.cos(math.radians(start + (end - start) * i / parts)),
               cy - r * math.sin(math.radians(start + (end - start) * i / parts)))
              for i in range(parts + 1)]
    return [(a[0], a[1], b[0], b[1]) for a, b in zip(points, points[1:])]


def splash():
    c = sheet(480, 300, 20)
    strokes(c, arc(350, 150, 80, 0, 360, 96), INK, 2)
    strokes(c, arc(350, 150, 50, 30, 240), ACCENT, 2)
    strokes(c, [(260, 150, 440, 150), (350, 60, 350, 240)], INK, 1)
    strokes(c, [(40, 250, 440, 250), (40, 250, 40, 40)], INK, 2)
    text(c, 'MV', 60, 90, 16, WHITE, 8)
    return c


def banner():
    c = sheet(400, 80, 10)
    strokes(c, arc(350, 40, 28, 0, 360, 64), INK, 2)
    strokes(c, arc(350, 40, 16, 30, 240), ACCENT, 2)
    text(c, 'MV', 20, 16, 8, WHITE, 4)
    return c


def tab_button():
    """The menu button of the drawings' tab bar: two stacked sheets over a small down arrow, on a
    see-through ground."""
    c = Canvas(16, 16)
    for left, top in ((5, 1), (2, 4)):
        c.fill(lambda x, y, l=left, t=top: l <= x <= l + 9 and t <= y <= t + 7, WHITE)
        for x in range(left, left + 10):
            c.put(x, top, SHEET)
            c.put(x, top + 7, SHEET)
        for y in range(top, top + 8):
            c.put(left, y, SHEET)
            c.put(left + 9, y, SHEET)
    c.polygon([(4, 13), (12, 13), (8, 16)], SHEET)
    return c


PICTURES = {'morvasplash.png': splash, 'AboutBanner.png': banner}
# Pictures drawn over what lies below them.
CLEAR_PICTURES = {'MutiDocTabButton.png': tab_button}


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join(HERE, '..', 'app', 'shell', 'resources')
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(pictures.png_bytes(draw()))
    for name, draw in CLEAR_PICTURES.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(pictures.png_bytes(draw(), transparent=True))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
