#!/usr/bin/env python3
# Draws the small pictures of the custom controls' resource bundle (customcontrol/resource/):
# the layer state bitmaps, the current-layer mark, the layer tool bar strip, the search field's
# buttons and the warning sign. Every picture has a pure magenta (255, 0, 255) background that the
# controls mask out; no figure pixel is magenta. Python 3 standard library only.
#   scripts/gen-customcontrol-pictures.py [output folder]      (default: customcontrol/resource)
#   scripts/gen-customcontrol-pictures.py --preview            (prints the pictures as text)
import math
import os
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)

PALETTE = {
    '.': MAGENTA,
    'k': (0, 0, 0),
    'K': (64, 64, 64),
    'g': (128, 128, 128),
    'l': (192, 192, 192),
    'w': (255, 255, 255),
    'y': (255, 224, 0),
    'Y': (255, 255, 170),
    'o': (224, 144, 0),
    'b': (64, 96, 224),
    'B': (0, 32, 128),
    'c': (176, 208, 255),
    'r': (224, 0, 0),
    'G': (0, 176, 0),
    'h': (0, 96, 0),
    'n': (128, 80, 32),
}


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[MAGENTA] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def art(self, rows, left=0, top=0):
        """Copies a text picture; '.' keeps what lies below."""
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch != '.':
                    self.put(left + x, top + y, PALETTE[ch])

    def fill(self, inside, colour):
        """Sets every pixel whose centre satisfies inside(x, y)."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        self.fill(lambda x, y: segment_distance(x, y, x0, y0, x1, y1) <= width / 2.0, colour)

    def polygon(self, points, colour):
        self.fill(lambda x, y: inside_polygon(x, y, points), colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                if other.pixels[y][x] != MAGENTA:
                    self.put(left + x, top + y, other.pixels[y][x])


def segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def inside_polygon(px, py, points):
    inside = False
    for i in range(len(points)):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


# 14 x 14 layer state bitmaps --------------------------------------------------------------------

BULB = [
    '..............',
    '.....kkkk.....',
    '....kLLGGk....',
    '...kLLGGGGk...',
    '...kLGGGGGk...',
    '...kGGGGGGk...',
    '...kGGGGGGk...',
    '....kGGGGk....',
    '.....kGGk.....',
    '.....kllk.....',
    '.....kggk.....',
    '.....kllk.....',
    '......kk......',
    '..............',
]


def bulb(glass, light, rays):
    c = Canvas(14, 14)
    c.art([row.replace('G', glass).replace('L', light) for row in BULB])
    if rays:
        for x, y in [(1, 1), (2, 2), (12, 1), (11, 2), (0, 5), (1, 5), (12, 5), (13, 5)]:
            c.put(x, y, PALETTE['o'])
    return c


def layer_on():
    return bulb('y', 'Y', True)


def layer_off():
    c = bulb('b', 'c', False)
    # A darker glass: the lower part of the bulb in deep blue.
    for y in range(5, 9):
        for x in range(14):
            if c.pixels[y][x] == PALETTE['b']:
                c.put(x, y, PALETTE['B'])
    return c


SUN_14 = [
    '......oo......',
    '......oo......',
    '..o...oo...o..',
    '...o.oooo.o...',
    '....oyyyyo....',
    '...oyyYYyyo...',
    'ooooyYYyyyoooo',
    'ooooyyyyyyoooo',
    '...oyyyyyyo...',
    '....oyyyyo....',
    '...o.oooo.o...',
    '..o...oo...o..',
    '......oo......',
    '......oo......',
]
SUN_9 = [
    '....o....',
    '.o..o..o.',
    '..ooooo..',
    '..oyyyo..',
    'oooyYyooo',
    '..oyyyo..',
    '..ooooo..',
    '.o..o..o.',
    '....o....',
]
SNOWFLAKE_14 = [
    '......B.......',
    '....B.B.B.....',
    '.....BBB......',
    '...B..B..B....',
    '.B..B.B.B..B..',
    '..B..BBB..B...',
    'BBBBBBbBBBBBB.',
    '..B..BBB..B...',
    '.B..B.B.B..B..',
    '...B..B..B....',
    '.....BBB......',
    '....B.B.B.....',
    '......B.......',
    '..............',
]
SNOWFLAKE_9 = [
    '....B....',
    '.B.BBB.B.',
    '..B.B.B..',
    '.B.BBB.B.',
    'BBBBbBBBB',
    '.B.BBB.B.',
    '..B.B.B..',
    '.B.BBB.B.',
    '....B....',
]


def figure(rows):
    c = Canvas(len(rows[0]), len(rows))
    c.art(rows)
    return c


def padlock(open_):
    c = Canvas(14, 14)
    shackle = [
        '.....KKKK.....',
        '....KggggK....',
        '...KgK..KgK...',
        '...KgK..KgK...',
        '...KgK..KgK...',
        '...KgK..KgK...',
    ]
    if open_:
        # The left leg is drawn out of the body: it stops two rows short.
        shackle = shackle[:4] + ['........KgK...', '........KgK...']
    c.art(shackle)
    c.art([
        '..kkkkkkkkkk..',
        '..kyyyyyyyyk..',
        '..kyyykkyyyk..',
        '..kyyykkyyyk..',
        '..kyyyykyyyk..',
        '..kooooooook..',
        '..kkkkkkkkkk..',
    ], 0, 6)
    return c


def printer(struck):
    c = Canvas(14, 14)
    c.art([
        '..............',
        '....kkkkkk....',
        '....kwwwwk....',
        '....kwwwwk....',
        '..kkkkkkkkkk..',
        '.kllllllllllk.',
        '.kllllllllGlk.',
        '.kggggggggggk.',
        '.kgkkkkkkkkgk.',
        '.kkkwwwwwwkkk.',
        '...kwwwwwwk...',
        '...kwggggwk...',
        '...kwwwwwwk...',
        '...kkkkkkkk...',
    ])
    if struck:
        c.line(1.0, 13.0, 13.0, 1.0, 2.0, PALETTE['r'])
    return c


def over_frame(figure):
    """A small figure in front of a viewport frame in the lower right corner."""
    c = Canvas(14, 14)
    c.fill(lambda x, y: 4 <= x <= 14 and 5 <= y <= 14, PALETTE['K'])
    c.fill(lambda x, y: 5 <= x <= 13 and 6 <= y <= 8, PALETTE['b'])
    c.fill(lambda x, y: 5 <= x <= 13 and 8 <= y <= 13, PALETTE['w'])
    c.paste(figure, 0, 0)
    return c


def current_mark():
    c = Canvas(14, 14)
    c.line(2.5, 7.5, 5.5, 10.5, 3.0, PALETTE['h'])
    c.line(5.5, 10.5, 11.5, 3.0, 3.0, PALETTE['h'])
    c.line(2.5, 7.5, 5.5, 10.5, 1.6, PALETTE['G'])
    c.line(5.5, 10.5, 11.5, 3.0, 1.6, PALETTE['G'])
    return c


# 16 x 16 tool bar pictures ----------------------------------------------------------------------

def sheet(c, left, top, face):
    """One layer sheet: a parallelogram five rows high whose lower rows lean to the left."""
    for i in range(5):
        first, last = left - i, left + 9 - i
        for x in range(first, last + 1):
            edge = i in (0, 4) or x in (first, last)
            c.put(x, top + i, PALETTE['k'] if edge else PALETTE[face])


def layer_with(badge):
    c = Canvas(16, 16)
    sheet(c, 6, 6, 'c')
    sheet(c, 5, 10, 'y')
    c.art(badge, 10, 0)
    return c


def new_layer():
    return layer_with(['..GG..', '..GG..', 'GGGGGG', 'GGGGGG', '..GG..', '..GG..'])


def delete_layer():
    return layer_with(['rr..rr', '.rrrr.', '..rr..', '..rr..', '.rrrr.', 'rr..rr'])


def make_current():
    return layer_with(['.....G', '....GG', 'G..GG.', 'GGGG..', '.GG...'])


def refresh():
    return figure([
        '................',
        '......GGGG......',
        '....GGGGGGGG.G..',
        '...GGG....GGGG..',
        '..GGG......GGG..',
        '..GG.....GGGGG..',
        '.GGG............',
        '.GG.............',
        '.............GG.',
        '............GGG.',
        '..GGGGG.....GG..',
        '..GGG......GGG..',
        '..GGGG....GGG...',
        '..G.GGGGGGGG....',
        '......GGGG......',
        '................',
    ])


def toolbar():
    c = Canvas(69, 16)
    for i, picture in enumerate((new_layer(), delete_layer(), make_current(), refresh())):
        c.paste(picture, i * 17 + 1, 0)
    return c


def magnifier():
    c = Canvas(16, 16)
    cx, cy = 6.5, 6.5
    c.line(10.0, 10.0, 14.5, 14.5, 3.0, PALETTE['n'])
    c.fill(lambda x, y: math.hypot(x - cx, y - cy) <= 5.6, PALETTE['K'])
    c.fill(lambda x, y: math.hypot(x - cx, y - cy) <= 4.2, PALETTE['c'])
    c.fill(lambda x, y: math.hypot(x - cx + 1.6, y - cy + 1.6) <= 1.2, PALETTE['w'])
    return c


def clear_cross():
    c = Canvas(16, 16)
    c.fill(lambda x, y: math.hypot(x - 8.0, y - 8.0) <= 7.0, PALETTE['g'])
    c.line(5.0, 5.0, 11.0, 11.0, 2.0, PALETTE['w'])
    c.line(11.0, 5.0, 5.0, 11.0, 2.0, PALETTE['w'])
    return c


# 32 x 32 warning sign ---------------------------------------------------------------------------

def warning():
    c = Canvas(32, 32)
    outer = [(16.0, 0.8), (31.4, 29.6), (0.6, 29.6)]
    inner = [(16.0, 4.4), (28.2, 27.6), (3.8, 27.6)]
    c.polygon(outer, PALETTE['k'])
    c.polygon(inner, PALETTE['y'])
    c.polygon([(14.2, 10.0), (17.8, 10.0), (17.0, 20.5), (15.0, 20.5)], PALETTE['k'])
    c.fill(lambda x, y: 14.5 <= x <= 17.5 and 22.5 <= y <= 25.5, PALETTE['k'])
    return c


PICTURES = {
    'core_ccvon.bmp': layer_on,
    'core_ccvoff.bmp': layer_off,
    'core_ccthw.bmp': lambda: figure(SUN_14),
    'core_ccfrz.bmp': lambda: figure(SNOWFLAKE_14),
    'core_cculk.bmp': lambda: padlock(True),
    'core_cclk.bmp': lambda: padlock(False),
    'core_ccpldi.bmp': lambda: printer(False),
    'core_ccnpl.bmp': lambda: printer(True),
    'core_ccvfrz.bmp': lambda: over_frame(figure(SNOWFLAKE_9)),
    'core_ccvthw.bmp': lambda: over_frame(figure(SUN_9)),
    'IDB_LSTATE_CURRENT.png': current_mark,
    'layertoolbar.bmp': toolbar,
    'IDB_LAYER_SEARCH.bmp': magnifier,
    'PvLayer_SearchClose.bmp': clear_cross,
    'HqInterfaceRes_warning.bmp': warning,
}


# Writers ----------------------------------------------------------------------------------------

def bmp_bytes(c):
    stride = (c.width * 3 + 3) & ~3
    data = bytearray()
    for y in range(c.height - 1, -1, -1):       # bottom-up rows, blue-green-red
        row = bytearray()
        for r, g, b in c.pixels[y]:
            row += bytes((b, g, r))
        data += row + bytes(stride - len(row))
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, c.width, c.height, 1, 24, 0, len(data), 2835, 2835,
                       0, 0)
    return header + info + bytes(data)


def png_bytes(c, transparent=False):
    """A PNG of the canvas; with transparent, an RGBA one whose magenta pixels have alpha 0."""
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + \
            struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = bytearray()
    for row in c.pixels:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
            if transparent:
                raw.append(0 if pixel == MAGENTA else 255)
    ihdr = struct.pack('>IIBBBBB', c.width, c.height, 8, 6 if transparent else 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + \
        chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')


def preview(name, c):
    codes = {v: k for k, v in PALETTE.items()}
    print('%s (%d x %d)' % (name, c.width, c.height))
    for row in c.pixels:
        print(''.join(codes[p] for p in row))
    print()


def main(argv):
    if argv[1:] == ['--preview']:
        for name, draw in PICTURES.items():
            preview(name, draw())
        return 0
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, '..', 'customcontrol', 'resource')
    for name, draw in PICTURES.items():
        c = draw()
        for row in c.pixels:
            for pixel in row:
                assert pixel in PALETTE.values(), (name, pixel)
        data = png_bytes(c) if name.endswith('.png') else bmp_bytes(c)
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
