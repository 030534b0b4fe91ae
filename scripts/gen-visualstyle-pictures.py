#!/usr/bin/env python3
# Draws the seven visual-style previews of the custom controls' resource bundle
# (customcontrol/resource/): a box seen from the south-west in each style, with the coordinate mark
# of that style, on a pure magenta (255, 0, 255) background that the combo box masks out. The
# canvas, the figure tests and the bitmap writer are those of gen-customcontrol-pictures.py.
# Python 3 standard library only.
#   scripts/gen-visualstyle-pictures.py [output folder]      (default: customcontrol/resource)
#   scripts/gen-visualstyle-pictures.py --png FOLDER         (PNG copies, to look at them)
import math
import os
import runpy
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))


# The drawing canvas, the palette and the writers of the layer pictures' script.
shared = types.SimpleNamespace(
    **runpy.run_path(os.path.join(HERE, 'gen-customcontrol-pictures.py'), run_name='pictures'))
Canvas, MAGENTA = shared.Canvas, shared.MAGENTA

SIZE = 50
BOX = (1.25, 0.85, 0.9)          # the box's length along x, y and z, in units
UNIT = 17.0                      # pixels per unit
RIGHT, LEFT = math.radians(20), math.radians(40)   # how far x and y fall below the horizontal
CENTRE = (28.0, 22.0)            # where the middle of the box's outline lands
EDGE = (24, 24, 24)
BODY = (96, 148, 214)            # the box's colour before lighting
LIGHT = (0.35, 0.55, 0.76)       # towards the light, in model axes (unit length)


def flat_project(p):
    x, y, z = (v * size for v, size in zip(p, BOX))
    return ((x * math.cos(RIGHT) - y * math.cos(LEFT)) * UNIT,
            (x * math.sin(RIGHT) + y * math.sin(LEFT) - z) * UNIT)


def project(p):
    """A view from the south-west and above: +x runs right and down, +y left and down, +z up.
    The angles differ, so the hidden corner stays clear of the front one."""
    xs, ys = zip(*(flat_project(q) for q in CORNERS))
    sx, sy = flat_project(p)
    return (sx + CENTRE[0] - (min(xs) + max(xs)) / 2, sy + CENTRE[1] - (min(ys) + max(ys)) / 2)


CORNERS = [(x, y, z) for z in (0, 1) for y in (0, 1) for x in (0, 1)]
EDGES = [(a, b) for a in range(8) for b in range(a + 1, 8)
         if sum(u != v for u, v in zip(CORNERS[a], CORNERS[b])) == 1]
# The one corner that faces away from the viewer; its three edges are the hidden ones.
BACK = CORNERS.index((0, 0, 0))
# The three faces turned to the viewer, each with its outward normal and corners in order.
FACES = [
    ((0, 0, 1), [(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]),
    ((1, 0, 0), [(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)]),
    ((0, 1, 0), [(0, 1, 0), (1, 1, 0), (1, 1, 1), (0, 1, 1)]),
]


def lit(colour, factor):
    shade = tuple(max(0, min(254, int(round(v * factor)))) for v in colour)
    assert shade != MAGENTA
    return shade


def lambert(normal):
    """Flat light of a face: an ambient part plus the diffuse part of the light's direction."""
    return 0.45 + 0.75 * max(0.0, sum(n * l for n, l in zip(normal, LIGHT)))


def flat_faces(c):
    for normal, corners in FACES:
        c.polygon([project(p) for p in corners], lit(BODY, lambert(normal)))


def gouraud_faces(c):
    """Each face lit at its corners and blended across it, so the light runs smoothly over it."""
    def vertex_light(p):
        # A corner's normal is the mean of the faces meeting there, pointing out of the box.
        n = [2.0 * v - 1.0 for v in p]
        length = math.sqrt(sum(v * v for v in n))
        return lambert([v / length for v in n])

    for normal, corners in FACES:
        face = [project(p) for p in corners]
        lights = [0.5 * (lambert(normal) + vertex_light(p)) for p in corners]
        (x0, y0), (x1, y1), _, (x3, y3) = face
        # The face is a parallelogram: solve for its two parameters at a pixel centre.
        ux, uy, vx, vy = x1 - x0, y1 - y0, x3 - x0, y3 - y0
        det = ux * vy - uy * vx

        def colour_at(px, py):
            dx, dy = px - x0, py - y0
            u = max(0.0, min(1.0, (dx * vy - dy * vx) / det))
            v = max(0.0, min(1.0, (ux * dy - uy * dx) / det))
            f = (lights[0] * (1 - u) * (1 - v) + lights[1] * u * (1 - v) + lights[2] * u * v
                 + lights[3] * (1 - u) * v)
            return lit(BODY, f)

        for y in range(c.height):
            for x in range(c.width):
                if shared.inside_polygon(x + 0.5, y + 0.5, face):
                    c.put(x, y, colour_at(x + 0.5, y + 0.5))


def edges(c, hidden_too):
    for a, b in EDGES:
        if not hidden_too and BACK in (a, b):
            continue
        (x0, y0), (x1, y1) = project(CORNERS[a]), project(CORNERS[b])
        c.line(x0, y0, x1, y1, 1.3, EDGE)


def plain_mark(c):
    """The flat coordinate mark: two black arms along the sheet's axes, a square at the corner."""
    c.line(4.0, 45.0, 14.0, 45.0, 1.3, EDGE)
    c.line(4.0, 45.0, 4.0, 35.0, 1.3, EDGE)
    c.fill(lambda x, y: 3.0 <= x <= 6.0 and 43.0 <= y <= 46.0, EDGE)


def axes_mark(c):
    """The spatial coordinate mark: red x, green y and blue z arms in the box's own directions."""
    ox, oy = 8.0, 42.0
    c.line(ox, oy, ox + 8.0 * math.cos(RIGHT), oy + 8.0 * math.sin(RIGHT), 1.6, (210, 0, 0))
    c.line(ox, oy, ox - 6.0 * math.cos(LEFT), oy + 6.0 * math.sin(LEFT), 1.6, (0, 160, 0))
    c.line(ox, oy, ox, oy - 9.0, 1.6, (0, 0, 210))


def two_d_wireframe():
    c = Canvas(SIZE, SIZE)
    edges(c, True)
    plain_mark(c)
    return c


def three_d_wireframe():
    c = Canvas(SIZE, SIZE)
    edges(c, True)
    axes_mark(c)
    return c


def hidden():
    c = Canvas(SIZE, SIZE)
    for _, corners in FACES:
        c.polygon([project(p) for p in corners], (255, 255, 255))
    edges(c, False)
    axes_mark(c)
    return c


def shaded(faces, with_edges):
    def draw():
        c = Canvas(SIZE, SIZE)
        faces(c)
        if with_edges:
            edges(c, False)
        axes_mark(c)
        return c
    return draw


PICTURES = {
    '2d_LineFrame.bmp': two_d_wireframe,
    '3d_LineFrame.bmp': three_d_wireframe,
    '3d_Hide.bmp': hidden,
    'Flat.bmp': shaded(flat_faces, False),
    'Grouraud.bmp': shaded(gouraud_faces, False),
    'Flat+Edges.bmp': shaded(flat_faces, True),
    'Gouraud+Edge.bmp': shaded(gouraud_faces, True),
}


def main(argv):
    args = argv[1:]
    png = bool(args) and args[0] == '--png'
    if png:
        args = args[1:]
    folder = args[0] if args else os.path.join(HERE, '..', 'customcontrol', 'resource')
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        c = draw()
        if png:
            name, data = os.path.splitext(name)[0] + '.png', shared.png_bytes(c)
        else:
            data = shared.bmp_bytes(c)
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
