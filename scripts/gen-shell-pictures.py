#!/usr/bin/env python3
# Draws the shell's pictures into app/shell/resources/: the splash shown while the program
# starts (a drawing sheet with a grid, a few figures and the letters "MV"), the banner at the
# top of the About box, the menu button of the drawings' tab bar, the ribbon's button icons and
# the 16 x 16 icons of the status-bar buttons (grid, object snap, lineweight). The drawing helpers
# are those of gen-customcontrol-pictures.py. Python 3 standard library only.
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
# Pictures drawn over what lies below them (the see-through ground).
CLEAR_PICTURES = {'MutiDocTabButton.png': tab_button}

# The status-bar icons.
STATUS_INK = (40, 60, 96)
STATUS_MARK = (0, 120, 215)


def status_grid():
    c = Canvas(16, 16)
    for y in (2, 6, 10, 14):
        for x in (2, 6, 10, 14):
            for dx, dy in ((0, 0), (-1, 0), (0, -1), (-1, -1)):
                c.put(x + dx, y + dy, STATUS_INK)
    return c


def status_osnap():
    c = Canvas(16, 16)
    c.line(1, 8, 15, 8, 1, STATUS_INK)
    c.line(8, 1, 8, 15, 1, STATUS_INK)
    for i in range(4, 12):
        for x, y in ((i, 4), (i, 11), (4, i), (11, i)):
            c.put(x, y, STATUS_MARK)
    return c


def status_lineweight():
    c = Canvas(16, 16)
    top = 2
    for width in (1, 2, 3, 4):
        for y in range(top, top + width):
            for x in range(1, 15):
                c.put(x, y, STATUS_INK)
        top += width + 1
    return c


STATUS_ICONS = {'PVSTATUS_16_GRID.png': status_grid, 'PVSTATUS_16_OSNAP.png': status_osnap,
                'PVSTATUS_16_LWEIGHT.png': status_lineweight}
CLEAR_PICTURES.update(STATUS_ICONS)


# 32 x 32 ribbon buttons, on a transparent background ------------------------------------------

RB_INK = (40, 56, 96)
RB_GLASS = (176, 208, 255)
RB_HANDLE = (128, 80, 32)
RB_GREEN = (0, 150, 60)
RB_GREY = (112, 112, 120)
RB_ACCENT = (224, 144, 0)


def ribbon_canvas():
    return pictures.Canvas(32, 32)


def ring(c, cx, cy, outer, inner, colour):
    c.fill(lambda x, y: inner <= math.hypot(x - cx, y - cy) <= outer, colour)


def disc(c, cx, cy, r, colour):
    c.fill(lambda x, y: math.hypot(x - cx, y - cy) <= r, colour)


def arrow_head(c, tip, back, half, colour):
    """A filled triangle from tip back along the direction to back, half as wide each side."""
    dx, dy = tip[0] - back[0], tip[1] - back[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * half, dx / length * half
    c.polygon([tip, (back[0] + nx, back[1] + ny), (back[0] - nx, back[1] - ny)], colour)


def magnifier(c, cx, cy, r):
    c.line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.9, cy + r * 1.9, r * 0.55, RB_HANDLE)
    disc(c, cx, cy, r, RB_INK)
    disc(c, cx, cy, r * 0.72, RB_GLASS)
    disc(c, cx - r * 0.3, cy - r * 0.3, r * 0.2, (255, 255, 255))


def ribbon_zoom():
    c = ribbon_canvas()
    magnifier(c, 13, 13, 9)
    c.line(9, 13, 17, 13, 2, RB_INK)
    c.line(13, 9, 13, 17, 2, RB_INK)
    return c


def ribbon_zoom_extents():
    c = ribbon_canvas()
    for x, y, sx, sy in ((2, 2, 1, 1), (30, 2, -1, 1), (2, 30, 1, -1), (30, 30, -1, -1)):
        c.line(x, y, x + 7 * sx, y, 2, RB_ACCENT)
        c.line(x, y, x, y + 7 * sy, 2, RB_ACCENT)
    magnifier(c, 14, 14, 6.5)
    return c


def ribbon_zoom_window():
    c = ribbon_canvas()
    for i in range(0, 28, 4):      # a dashed window
        c.line(2 + i, 3, min(2 + i + 2, 28), 3, 1.5, RB_GREY)
        c.line(2 + i, 23, min(2 + i + 2, 28), 23, 1.5, RB_GREY)
    for i in range(0, 20, 4):
        c.line(2, 3 + i, 2, min(3 + i + 2, 23), 1.5, RB_GREY)
        c.line(28, 3 + i, 28, min(3 + i + 2, 23), 1.5, RB_GREY)
    magnifier(c, 17, 17, 6)
    return c


def ribbon_pan():
    c = ribbon_canvas()
    c.line(16, 6, 16, 26, 3, RB_INK)
    c.line(6, 16, 26, 16, 3, RB_INK)
    for tip, back in (((16, 1), (16, 8)), ((16, 31), (16, 24)), ((1, 16), (8, 16)),
                      ((31, 16), (24, 16))):
        arrow_head(c, tip, back, 5, RB_INK)
    disc(c, 16, 16, 3.5, RB_ACCENT)
    return c


def ribbon_orbit():
    c = ribbon_canvas()
    disc(c, 16, 16, 7, RB_GLASS)
    ring(c, 16, 16, 7, 5.8, RB_INK)

    def on_ellipse(x, y):
        return abs(math.hypot((x - 16) / 14.0, (y - 16) / 6.0) - 1.0) <= 0.09
    c.fill(on_ellipse, RB_GREEN)
    arrow_head(c, (30.5, 19), (28, 12.5), 3.5, RB_GREEN)
    arrow_head(c, (1.5, 13), (4, 19.5), 3.5, RB_GREEN)
    return c


def ribbon_regen():
    c = ribbon_canvas()

    def on_arc(x, y, start, end):
        angle = math.degrees(math.atan2(16 - y, x - 16)) % 360
        return 9 <= math.hypot(x - 16, y - 16) <= 12 and start <= angle <= end
    c.fill(lambda x, y: on_arc(x, y, 20, 160), RB_GREEN)
    c.fill(lambda x, y: on_arc(x, y, 200, 340), RB_GREEN)
    arrow_head(c, (27, 24), (30, 15), 5, RB_GREEN)
    arrow_head(c, (5, 8), (2, 17), 5, RB_GREEN)
    return c


def ribbon_options():
    c = ribbon_canvas()

    def gear(x, y):
        r = math.hypot(x - 16, y - 16)
        angle = math.atan2(y - 16, x - 16)
        tooth = math.cos(8 * angle) > 0.2
        return 5 <= r <= (14 if tooth else 10.5)
    c.fill(gear, RB_GREY)
    ring(c, 16, 16, 10.5, 9, RB_INK)
    ring(c, 16, 16, 5.5, 4, RB_INK)
    return c


RIBBON_PICTURES = {
    'PVRB_ZOOM.png': ribbon_zoom,
    'PVRB_ZOOMEXTENTS.png': ribbon_zoom_extents,
    'PVRB_ZOOMWINDOW.png': ribbon_zoom_window,
    'PVRB_PAN.png': ribbon_pan,
    'PVRB_3DORBIT.png': ribbon_orbit,
    'PVRB_REGEN.png': ribbon_regen,
    'PVRB_OPTIONS.png': ribbon_options,
}

CLEAR_PICTURES.update(RIBBON_PICTURES)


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
