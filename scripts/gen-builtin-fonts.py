#!/usr/bin/env python3
"""Writes database/font/src/KtBuiltinFonts.cpp: the stroke fonts compiled into the program.

Each glyph is a list of polylines on a grid (x from 0, baseline y 0, capitals 7 high, descenders
down to -2). One grid step is 3 font units, so capitals reach 21 (above) and descenders 6 (below).
A glyph becomes SHX bytes: an empty name, then for each polyline a pen-up move (code 8) to its
start, pen down and one code-9 run of displacements, and finally a pen-up move to the advance.

Usage: scripts/gen-builtin-fonts.py > database/font/src/KtBuiltinFonts.cpp &&
       scripts/format database/font/src/KtBuiltinFonts.cpp
"""
import struct

UNIT = 3
ABOVE, BELOW, MODES = 21, 6, 2

O_RING = "1,0 0,1 0,6 1,7 3,7 4,6 4,1 3,0 1,0"
P_BOWL = "0,0 0,7 3,7 4,6 4,4 3,3 0,3"
LC_O = "4,4 3,5 1,5 0,4 0,1 1,0 3,0 4,1"

GLYPHS = {
    ' ': ("", 4),
    '!': "0,7 0,2 | 0,1 0,0",
    '"': "0,7 0,5 | 2,7 2,5",
    '#': "1,0 1,7 | 3,0 3,7 | 0,2 4,2 | 0,5 4,5",
    '$': "4,5 3,6 1,6 0,5 1,4 3,3 4,2 3,1 1,1 0,2 | 2,7 2,0",
    '%': "0,0 4,7 | 0,7 0,5 1,5 1,7 0,7 | 3,2 3,0 4,0 4,2 3,2",
    '&': "4,0 1,5 1,6 2,7 3,6 3,5 0,2 0,1 1,0 2,0 4,2",
    "'": "0,7 0,5",
    '(': "2,7 1,6 0,4 0,1 1,-1 2,-2",
    ')': "0,7 1,6 2,4 2,1 1,-1 0,-2",
    '*': "2,6 2,2 | 0,5 4,3 | 0,3 4,5",
    '+': "2,6 2,2 | 0,4 4,4",
    ',': "1,1 1,0 0,-1",
    '-': "0,3 4,3",
    '.': "0,1 0,0",
    '/': "0,0 4,7",
    '0': O_RING + " | 4,6 0,1",
    '1': "1,6 2,7 2,0 | 1,0 3,0",
    '2': "0,6 1,7 3,7 4,6 4,5 0,0 4,0",
    '3': "0,6 1,7 3,7 4,6 4,5 3,4 2,4 | 3,4 4,3 4,1 3,0 1,0 0,1",
    '4': "3,0 3,7 0,2 4,2",
    '5': "4,7 0,7 0,4 3,4 4,3 4,1 3,0 1,0 0,1",
    '6': "4,6 3,7 1,7 0,6 0,1 1,0 3,0 4,1 4,3 3,4 0,4",
    '7': "0,7 4,7 1,0",
    '8': "1,4 0,5 0,6 1,7 3,7 4,6 4,5 3,4 1,4 0,3 0,1 1,0 3,0 4,1 4,3 3,4",
    '9': "0,1 1,0 3,0 4,1 4,6 3,7 1,7 0,6 0,4 1,3 4,3",
    ':': "0,5 0,4 | 0,1 0,0",
    ';': "1,5 1,4 | 1,1 1,0 0,-1",
    '<': "4,6 0,3 4,0",
    '=': "0,2 4,2 | 0,4 4,4",
    '>': "0,6 4,3 0,0",
    '?': "0,6 1,7 3,7 4,6 4,5 2,3 2,2 | 2,1 2,0",
    '@': "3,2 1,2 1,4 3,4 3,2 4,2 4,6 3,7 1,7 0,6 0,1 1,0 4,0",
    'A': "0,0 2,7 4,0 | 1,3 3,3",
    'B': "0,0 0,7 3,7 4,6 4,5 3,4 0,4 | 3,4 4,3 4,1 3,0 0,0",
    'C': "4,6 3,7 1,7 0,6 0,1 1,0 3,0 4,1",
    'D': "0,0 0,7 3,7 4,6 4,1 3,0 0,0",
    'E': "4,7 0,7 0,0 4,0 | 0,4 3,4",
    'F': "4,7 0,7 0,0 | 0,4 3,4",
    'G': "4,6 3,7 1,7 0,6 0,1 1,0 3,0 4,1 4,3 2,3",
    'H': "0,0 0,7 | 4,0 4,7 | 0,4 4,4",
    'I': "0,7 2,7 | 1,7 1,0 | 0,0 2,0",
    'J': "4,7 4,1 3,0 1,0 0,1 0,2",
    'K': "0,0 0,7 | 4,7 0,3 | 1,4 4,0",
    'L': "0,7 0,0 4,0",
    'M': "0,0 0,7 2,3 4,7 4,0",
    'N': "0,0 0,7 4,0 4,7",
    'O': O_RING,
    'P': P_BOWL,
    'Q': O_RING + " | 2,2 4,0",
    'R': P_BOWL + " | 2,3 4,0",
    'S': "4,6 3,7 1,7 0,6 0,5 1,4 3,3 4,2 4,1 3,0 1,0 0,1",
    'T': "0,7 4,7 | 2,7 2,0",
    'U': "0,7 0,1 1,0 3,0 4,1 4,7",
    'V': "0,7 2,0 4,7",
    'W': "0,7 1,0 2,4 3,0 4,7",
    'X': "0,7 4,0 | 0,0 4,7",
    'Y': "0,7 2,4 4,7 | 2,4 2,0",
    'Z': "0,7 4,7 0,0 4,0",
    '[': "2,7 0,7 0,-1 2,-1",
    '\\': "0,7 4,0",
    ']': "0,7 2,7 2,-1 0,-1",
    '^': "0,5 2,7 4,5",
    '_': "0,-2 4,-2",
    '`': "0,7 1,6",
    'a': "0,4 1,5 3,5 4,4 4,0 | 4,3 1,3 0,2 0,1 1,0 3,0 4,1",
    'b': "0,7 0,0 | 0,4 1,5 3,5 4,4 4,1 3,0 1,0 0,1",
    'c': LC_O,
    'd': "4,7 4,0 | " + LC_O,
    'e': "0,3 4,3 " + LC_O,
    'f': "3,7 2,7 1,6 1,0 | 0,5 3,5",
    'g': "4,5 4,-1 3,-2 1,-2 0,-1 | " + LC_O,
    'h': "0,7 0,0 | 0,4 1,5 3,5 4,4 4,0",
    'i': "0,5 0,0 | 0,7 0,6",
    'j': "2,5 2,-1 1,-2 0,-2 | 2,7 2,6",
    'k': "0,7 0,0 | 4,5 0,2 | 1,3 4,0",
    'l': "0,7 0,0",
    'm': "0,5 0,0 | 0,4 1,5 2,4 2,0 | 2,4 3,5 4,4 4,0",
    'n': "0,5 0,0 | 0,4 1,5 3,5 4,4 4,0",
    'o': "1,0 0,1 0,4 1,5 3,5 4,4 4,1 3,0 1,0",
    'p': "0,5 0,-2 | 0,4 1,5 3,5 4,4 4,1 3,0 1,0 0,1",
    'q': "4,5 4,-2 | " + LC_O,
    'r': "0,5 0,0 | 0,3 2,5 4,5",
    's': "4,4 3,5 1,5 0,4 1,3 3,2 4,1 3,0 1,0 0,1",
    't': "1,7 1,1 2,0 3,0 | 0,5 3,5",
    'u': "0,5 0,1 1,0 3,0 4,1 | 4,5 4,0",
    'v': "0,5 2,0 4,5",
    'w': "0,5 1,0 2,3 3,0 4,5",
    'x': "0,5 4,0 | 0,0 4,5",
    'y': "0,5 2,0 | 4,5 1,-2 0,-2",
    'z': "0,5 4,5 0,0 4,0",
    '{': "2,7 1,6 1,4 0,3 1,2 1,0 2,-1",
    '|': "0,7 0,-2",
    '}': "0,7 1,6 1,4 2,3 1,2 1,0 0,-1",
    '~': "0,4 1,5 3,4 4,5",
}

DEGREE = "1,7 2,6 1,5 0,6 1,7"
PLUS_MINUS = "2,6 2,2 | 0,4 4,4 | 0,0 4,0"
DIAMETER = "1,0 0,1 0,4 1,5 3,5 4,4 4,1 3,0 1,0 | 0,-1 4,6"
SPECIALS = {256: DEGREE, 257: PLUS_MINUS, 258: DIAMETER}
# Geometric-tolerance symbols: angularity, perpendicularity, parallelism.
TOLERANCE_EXTRA = {130: "4,5 0,0 4,0", 131: "0,0 4,0 | 2,0 2,6", 132: "0,0 2,6 | 2,0 4,6"}


def parse(strokes):
    lines = []
    for part in strokes.split("|"):
        pts = [tuple(int(v) * UNIT for v in p.split(",")) for p in part.split()]
        if pts:
            lines.append(pts)
    return lines


def sbyte(v):
    assert -127 <= v <= 127, v
    return v & 0xFF


def glyph_bytes(spec):
    strokes, advance = spec if isinstance(spec, tuple) else (spec, None)
    lines = parse(strokes)
    right = max((x for line in lines for x, _ in line), default=0)
    advance = advance * UNIT if advance is not None else right + 2 * UNIT
    out = [0]  # empty name
    pen = (0, 0)
    for line in lines:
        out += [2, 8, sbyte(line[0][0] - pen[0]), sbyte(line[0][1] - pen[1]), 1, 9]
        pen = line[0]
        for p in line[1:]:
            dx, dy = p[0] - pen[0], p[1] - pen[1]
            if dx or dy:
                out += [sbyte(dx), sbyte(dy)]
            pen = p
        out += [0, 0]
    out += [2, 8, sbyte(advance - pen[0]), sbyte(-pen[1]), 0]
    return out


def info_bytes(name):
    return list(name.encode()) + [0, ABOVE, BELOW, MODES, 0]


LINE_FEED = [0, 2, 8, 0, sbyte(-34), 0]


def stream(shapes):
    index, data = [], []
    for code in sorted(shapes):
        index.append(struct.pack("<Hi", code, len(data)))
        data += shapes[code]
    return b"".join(index) + bytes(data), len(shapes), len(data)


def text_shapes(info):
    shapes = {0: info_bytes(info), 10: LINE_FEED}
    for ch, spec in GLYPHS.items():
        shapes[ord(ch)] = glyph_bytes(spec)
    for code, spec in SPECIALS.items():
        shapes[code] = glyph_bytes(spec)
    return shapes


def emit(name, blob, count, length, flags, comment):
    print(f"// {comment}: {count} shapes, {length} shape bytes.")
    print(f"const unsigned char k{name}Bytes[] = {{")
    for i in range(0, len(blob), 16):
        print("    " + ", ".join(f"0x{b:02X}" for b in blob[i:i + 16]) + ",")
    print("};")
    print(f"const KtBuiltinFontData k{name} = {{k{name}Bytes, sizeof k{name}Bytes, {count}, "
          f"{length}, {ABOVE}, {BELOW}, {MODES}, 0x{flags:03X}}};")
    print()


def main():
    text = text_shapes("romansmr font")
    tolerance = text_shapes("tolerance font")
    tolerance.update({code: glyph_bytes(s) for code, s in TOLERANCE_EXTRA.items()})
    tolerance[126] = glyph_bytes(DEGREE)
    tolerance[96] = glyph_bytes(PLUS_MINUS)
    tolerance[110] = glyph_bytes(DIAMETER)
    shape = {32: [0x00, 0x02, 0x08, 0x00, 0xDE, 0x0E, 0x08, 0x1E, 0x22, 0x00]}

    print("// The fonts compiled into the program, made by scripts/gen-builtin-fonts.py (do not edit;")
    print("// change the generator and run it again).")
    print()
    print('#include "KtBuiltinFonts.h"')
    print()
    print("namespace {")
    print()
    emit("BuiltinTextFont", *stream(text), 0x008, "The text font")
    emit("BuiltinToleranceFont", *stream(tolerance), 0x048, "The tolerance font")
    emit("BuiltinShapeFont", *stream(shape), 0x100, "The shape font")
    print("} // namespace")
    print()
    for n in ("Text", "Tolerance", "Shape"):
        print(f"const KtBuiltinFontData &ktBuiltin{n}Font()")
        print("{")
        print(f"    return kBuiltin{n}Font;")
        print("}")
        print()


main()
