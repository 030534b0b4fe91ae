#!/usr/bin/python3
# Writes the small fonts of the TrueType font tests into this folder. Run it by hand with Debian's
# python3-fonttools (/usr/bin/python3 make_test_fonts.py); the fonts it writes are committed.
#
# Every font has 1024 units per em, so that its units are the glyph units the font objects work
# in. Glyphs of the five-glyph fonts, in font units:
#   A  one triangle (0,0) (600,0) (300,700): capital height 700
#   x  one rectangle 0..500 by 0..450: average width 500
#   O  an outer loop of four control points only (the implied on-curve points are the middles of
#      the square 50..550 by 0..700's sides) around a straight rectangular hole 200..400 by
#      200..500; the cubic twin draws the outer loop as four cubic arcs through the same points
#   B  a rectangle 0..500 by 0..700 with two rectangular holes
#   i  a stem 50..150 by 0..450 and a dot 50..150 by 550..650
#   space, advance 300; tab and no-break space are not mapped.
# The A-Z font maps exactly the codes 65 to 90, each to a rectangle, and has a long family name.
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = os.path.dirname(os.path.abspath(__file__))
ADVANCES = {".notdef": 500, "space": 300, "A": 600, "x": 500, "O": 600, "B": 600, "i": 250}
LEFT_BEARINGS = {".notdef": 50, "space": 0, "A": 0, "x": 0, "O": 50, "B": 0, "i": 50}
CMAP = {32: "space", 65: "A", 120: "x", 79: "O", 66: "B", 105: "i"}


def rect(pen, x0, y0, x1, y1, clockwise=True):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    if not clockwise:
        pts.reverse()
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def draw(name, pen, cubic):
    # TrueType outer loops run clockwise, PostScript ones counter-clockwise.
    outer = not cubic
    if name == ".notdef":
        rect(pen, 50, 0, 450, 700, outer)
        rect(pen, 100, 50, 400, 650, not outer)
    elif name == "A":
        pts = [(0, 0), (300, 700), (600, 0)]
        if cubic:
            pts.reverse()
        pen.moveTo(pts[0])
        for p in pts[1:]:
            pen.lineTo(p)
        pen.closePath()
    elif name == "x":
        rect(pen, 0, 0, 500, 450, outer)
    elif name == "O":
        if cubic:
            # Counter-clockwise from the bottom middle; each arc ends at a side's middle.
            pen.moveTo((300, 0))
            pen.curveTo((400, 0), (550, 200), (550, 350))
            pen.curveTo((550, 500), (400, 700), (300, 700))
            pen.curveTo((200, 700), (50, 500), (50, 350))
            pen.curveTo((50, 200), (200, 0), (300, 0))
            pen.closePath()
        else:
            # Four control points and no on-curve point at all.
            pen.qCurveTo((50, 0), (50, 700), (550, 700), (550, 0), None)
            pen.closePath()
        rect(pen, 200, 200, 400, 500, not outer)
    elif name == "B":
        rect(pen, 0, 0, 500, 700, outer)
        rect(pen, 100, 100, 400, 300, not outer)
        rect(pen, 100, 400, 400, 600, not outer)
    elif name == "i":
        rect(pen, 50, 0, 150, 450, outer)
        rect(pen, 50, 550, 150, 650, outer)


def build(path, cubic, names, cmap, advances, family):
    fb = FontBuilder(1024, isTTF=not cubic)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    if cubic:
        charstrings = {}
        for name in names:
            pen = T2CharStringPen(advances[name], None)
            draw(name, pen, True)
            charstrings[name] = pen.getCharString()
        fb.setupCFF(family, {"FullName": family}, charstrings, {})
    else:
        glyphs = {}
        for name in names:
            pen = TTGlyphPen(None)
            draw(name, pen, False)
            glyphs[name] = pen.glyph()
        fb.setupGlyf(glyphs)
    # The left side bearing must be the glyph's minimum x, or FreeType moves the outline.
    metrics = {}
    for name in names:
        metrics[name] = (advances[name], LEFT_BEARINGS[name])
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-224)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-224, usWinAscent=800, usWinDescent=224)
    fb.setupPost()
    fb.save(path)


def main():
    names = [".notdef", "space", "A", "x", "O", "B", "i"]
    build(os.path.join(HERE, "PvTestFive.ttf"), False, names, CMAP, ADVANCES, "PvTestFive")
    build(os.path.join(HERE, "PvTestFiveCubic.otf"), True, names, CMAP, ADVANCES,
          "PvTestFiveCubic")

    # A to Z, each a rectangle as wide as its advance less a margin.
    az = [".notdef"] + [chr(c) for c in range(65, 91)]
    azAdvances = {name: 600 for name in az}
    azCmap = {c: chr(c) for c in range(65, 91)}

    fb = FontBuilder(1024, isTTF=True)
    fb.setupGlyphOrder(az)
    fb.setupCharacterMap(azCmap)
    glyphs = {}
    for name in az:
        pen = TTGlyphPen(None)
        rect(pen, 50, 0, 550, 700)
        glyphs[name] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (600, 50) for name in az})
    fb.setupHorizontalHeader(ascent=800, descent=-224)
    # A family name longer than the 31 characters of a logical font.
    fb.setupNameTable({"familyName": "PvTestCapitals with a family name of many words",
                       "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-224, usWinAscent=800, usWinDescent=224)
    fb.setupPost()
    fb.save(os.path.join(HERE, "PvTestCapitals.ttf"))

    # A bitmap font with one 8-pixel strike: FreeType opens it but cannot size it at 1024
    # pixels per em.
    with open(os.path.join(HERE, "PvTestBitmap.bdf"), "w") as out:
        out.write("STARTFONT 2.1\nFONT -pv-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                  "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\n"
                  "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
                  "SWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
                  + "18\n24\n42\n42\n7E\n42\n42\n00\n" + "ENDCHAR\nENDFONT\n")


if __name__ == "__main__":
    main()
