#!/usr/bin/env python3
# Draws the pictures of the view and viewport galleries into the shared resource bundle
# (base/qt/resource/gallery/): a cube with the viewed face marked for each of the six
# orthographic views, an isometric cube with the eye's corner marked for the four isometric
# views, and the tiling of the drawing area for each of the twelve viewport layouts. The galleries
# use the pictures as they are, so their magenta background is marked transparent in the files.
# The drawing helpers are those of gen-customcontrol-pictures.py. Python 3 standard library only.
#   scripts/gen-gallery-pictures.py [output folder]      (default: base/qt/resource/gallery)
#   scripts/gen-gallery-pictures.py --preview            (prints the pictures as text)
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


# 16 x 16 orthographic views ---------------------------------------------------------------------

# A cube in oblique projection, seen from the front, above and right: the back square lies four
# pixels up and right of the front one. Corners are pixel centres.
FRONT = [(1.5, 5.5), (11.5, 5.5), (11.5, 15.5), (1.5, 15.5)]
BACK = [(5.5, 1.5), (15.5, 1.5), (15.5, 11.5), (5.5, 11.5)]
FACES = {
    'top': [FRONT[0], BACK[0], BACK[1], FRONT[1]],
    'bottom': [FRONT[3], BACK[3], BACK[2], FRONT[2]],
    'left': [FRONT[0], BACK[0], BACK[3], FRONT[3]],
    'right': [FRONT[1], BACK[1], BACK[2], FRONT[2]],
    'front': FRONT,
    'back': BACK,
}
HIDDEN_FACES = ('bottom', 'left', 'back')


def grown(points, by=0.5):
    """The polygon pushed out from its centre, so that a fill reaches the edge pixels."""
    cx = sum(x for x, _ in points) / len(points)
    cy = sum(y for _, y in points) / len(points)
    return [(x + by * (1 if x > cx else -1 if x < cx else 0),
             y + by * (1 if y > cy else -1 if y < cy else 0)) for x, y in points]


def edges(c, points, colour):
    for i in range(len(points)):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
        c.line(x0, y0, x1, y1, 1.0, colour)


def orthographic(face):
    c = Canvas(16, 16)
    hidden = face in HIDDEN_FACES
    if hidden:
        c.polygon(grown(FACES[face]), PALETTE['c'])
    # The hidden edges meet in the back corner at the lower left; a visible face covers them.
    corner = BACK[3]
    for end in (BACK[0], BACK[2], FRONT[3]):
        c.line(corner[0], corner[1], end[0], end[1], 1.0, PALETTE['g'])
    if not hidden:
        c.polygon(grown(FACES[face]), PALETTE['b'])
    edges(c, FRONT, PALETTE['k'])
    edges(c, FACES['top'], PALETTE['k'])
    edges(c, FACES['right'], PALETTE['k'])
    return c


# 16 x 16 isometric views ------------------------------------------------------------------------

def isometric(corner):
    """An isometric cube with a red mark in the corner of the picture the eye looks from."""
    c = Canvas(16, 16)
    top, ur, lr, bottom, ll, ul = (8.0, 0.8), (14.6, 4.4), (14.6, 11.6), (8.0, 15.2), \
        (1.4, 11.6), (1.4, 4.4)
    centre = (8.0, 8.0)
    c.polygon([top, ur, centre, ul], PALETTE['c'])
    c.polygon([ul, centre, bottom, ll], PALETTE['b'])
    c.polygon([centre, ur, lr, bottom], PALETTE['B'])
    edges(c, [top, ur, lr, bottom, ll, ul], PALETTE['k'])
    for end in (ur, bottom, ul):
        c.line(centre[0], centre[1], end[0], end[1], 1.0, PALETTE['k'])
    left = 0 if corner[1] == 'w' else 12
    top_row = 0 if corner[0] == 'n' else 12
    c.fill(lambda x, y: left <= x < left + 4 and top_row <= y < top_row + 4, PALETTE['r'])
    return c


# 32 x 32 viewport layouts -----------------------------------------------------------------------

# Panes as fractions of the drawing area (left, top, right, bottom); the first pane of a layout
# whose panes differ in size is its large one and is tinted. The galleries scale the pictures to
# 16 x 16 by dropping every other pixel, so every line is two pixels wide.
HALF, THIRD, TWO_THIRDS = 1 / 2, 1 / 3, 2 / 3
LAYOUTS = {
    'PVRC_VPONE.png': (True, [(0, 0, 1, 1)]),
    'PVRC_VPDOUBLEV.png': (False, [(0, 0, HALF, 1), (HALF, 0, 1, 1)]),
    'PVRC_VPDOUBLEH.png': (False, [(0, 0, 1, HALF), (0, HALF, 1, 1)]),
    'PVRC_VPTHREER.png': (True, [(HALF, 0, 1, 1), (0, 0, HALF, HALF), (0, HALF, HALF, 1)]),
    'PVRC_VPTHREEL.png': (True, [(0, 0, HALF, 1), (HALF, 0, 1, HALF), (HALF, HALF, 1, 1)]),
    'PVRC_VPTHREET.png': (True, [(0, 0, 1, HALF), (0, HALF, HALF, 1), (HALF, HALF, 1, 1)]),
    'PVRC_VPTHREEB.png': (True, [(0, HALF, 1, 1), (0, 0, HALF, HALF), (HALF, 0, 1, HALF)]),
    'PVRC_VPTHREEV.png': (False, [(0, 0, THIRD, 1), (THIRD, 0, TWO_THIRDS, 1),
                                  (TWO_THIRDS, 0, 1, 1)]),
    'PVRC_VPTHREEH.png': (False, [(0, 0, 1, THIRD), (0, THIRD, 1, TWO_THIRDS),
                                  (0, TWO_THIRDS, 1, 1)]),
    'PVRC_VPFOUREQ.png': (False, [(0, 0, HALF, HALF), (HALF, 0, 1, HALF), (0, HALF, HALF, 1),
                                  (HALF, HALF, 1, 1)]),
    'PVRC_VPFOURR.png': (True, [(HALF, 0, 1, 1), (0, 0, HALF, THIRD), (0, THIRD, HALF, TWO_THIRDS),
                                (0, TWO_THIRDS, HALF, 1)]),
    'PVRC_VPFOURL.png': (True, [(0, 0, HALF, 1), (HALF, 0, 1, THIRD), (HALF, THIRD, 1, TWO_THIRDS),
                                (HALF, TWO_THIRDS, 1, 1)]),
}


def viewport_layout(tinted, panes):
    c = Canvas(32, 32)

    def at(f):
        # The area spans pixels 2 to 29; a line at a pane edge covers that pixel and the next.
        return 2 + int(round(f * 26))
    for i, (l, t, r, b) in enumerate(panes):
        x0, y0, x1, y1 = at(l), at(t), at(r), at(b)
        face = PALETTE['c' if tinted and i == 0 else 'w']
        c.fill(lambda x, y: x0 <= x < x1 + 2 and y0 <= y < y1 + 2, face)
    for l, t, r, b in panes:
        x0, y0, x1, y1 = at(l), at(t), at(r), at(b)
        c.fill(lambda x, y: (x0 <= x < x0 + 2 or x1 <= x < x1 + 2) and y0 <= y < y1 + 2,
               PALETTE['K'])
        c.fill(lambda x, y: (y0 <= y < y0 + 2 or y1 <= y < y1 + 2) and x0 <= x < x1 + 2,
               PALETTE['K'])
    return c


PICTURES = {
    'PVRC_VIETOP.png': lambda: orthographic('top'),
    'PVRC_VIEBOT.png': lambda: orthographic('bottom'),
    'PVRC_VIELEF.png': lambda: orthographic('left'),
    'PVRC_VIERIG.png': lambda: orthographic('right'),
    'PVRC_VIEFRO.png': lambda: orthographic('front'),
    'PVRC_VIEBAC.png': lambda: orthographic('back'),
    'PVRC_VIESWI.png': lambda: isometric('sw'),
    'PVRC_VIESEI.png': lambda: isometric('se'),
    'PVRC_VIENEI.png': lambda: isometric('ne'),
    'PVRC_VIENWI.png': lambda: isometric('nw'),
}
for _name, (_tinted, _panes) in LAYOUTS.items():
    PICTURES[_name] = (lambda tinted, panes: lambda: viewport_layout(tinted, panes))(_tinted,
                                                                                     _panes)


def main(argv):
    if argv[1:] == ['--preview']:
        for name, draw in PICTURES.items():
            pictures.preview(name, draw())
        return 0
    folder = argv[1] if len(argv) > 1 else os.path.join(HERE, '..', 'base', 'qt', 'resource',
                                                        'gallery')
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        c = draw()
        for row in c.pixels:
            for pixel in row:
                assert pixel in PALETTE.values(), (name, pixel)
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(pictures.png_bytes(c, transparent=True))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
