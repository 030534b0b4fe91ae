#!/usr/bin/python3
# Writes the justified-attribute drawings of the attribute placement tests into this folder. Run
# it by hand with Debian's python3-ezdxf (/usr/bin/python3 make_attribute_fixtures.py); the files
# it writes are committed.
#
# Block "TAGS" holds one attribute definition for each justification: the twelve of groups 72
# 0..2 by 74 0..3, then aligned, middle and fitted. Each stands on its alignment point (0, -5 i)
# with its first point 7 right and 3 up of it, where no font puts it; an aligned or fitted one
# runs from (0, -5 i) to (20 + i, -5 i - 2). One reference at (50, 10) carries an attribute for
# each definition, placed the same way from (50, 10). Tags and values differ in length and reach
# below the baseline ("_"), one pair is constant and invisible, and the R2010 one locks the
# position of another.
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
MODES = [(h, v) for h in range(3) for v in range(4)] + [(3, 0), (4, 0), (5, 0)]


def place(entity, i, h, v, origin):
    ox, oy = origin
    a = (ox, oy - 5 * i)
    entity.dxf.halign = h
    entity.dxf.valign = v
    if h in (3, 5):
        entity.dxf.insert = a
        entity.dxf.align_point = (ox + 20 + i, oy - 5 * i - 2)
    else:
        entity.dxf.insert = (a[0] + 7, a[1] + 3)
        entity.dxf.align_point = a


def write(version, name):
    doc = ezdxf.new(version)
    block = doc.blocks.new("TAGS")
    block.add_line((0, 0), (10, 0))
    for i, (h, v) in enumerate(MODES):
        tag = "T%d%d_" % (h, v) + "W" * (i % 4)
        attdef = block.add_attdef(tag, (0, 0), "value_%d" % i, dxfattribs={"height": 2.5})
        place(attdef, i, h, v, (0, 0))
        if i == 5:
            attdef.dxf.flags = 3  # invisible and constant
    ref = doc.modelspace().add_blockref("TAGS", (50, 10))
    for i, (h, v) in enumerate(MODES):
        tag = "T%d%d_" % (h, v) + "W" * (i % 4)
        attrib = ref.add_attrib(tag, "v" * (1 + i % 5) + "_%d" % i, (0, 0),
                                dxfattribs={"height": 2.5})
        place(attrib, i, h, v, (50, 10))
        if i == 5:
            attrib.dxf.flags = 1
        if i == 6 and version != "R12":
            attrib.dxf.lock_position = 1
    # The view shows the definitions and the reference side by side.
    doc.set_modelspace_vport(height=90, center=(45, -30))
    doc.saveas(os.path.join(HERE, name))


write("R2010", "justified_attributes_2010.dxf")
write("R12", "justified_attributes_r12.dxf")
