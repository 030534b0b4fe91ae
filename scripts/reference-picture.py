#!/usr/bin/python3
"""Draws a DXF's model space with an independent renderer (ezdxf's drawing add-on on matplotlib,
Debian's python3-ezdxf and python3-matplotlib, which scripts/setup installs), with a given world
window and pixel size on a black background, and optionally compares it with our view's picture:

    /usr/bin/python3 scripts/reference-picture.py DRAWING.dxf OUT.png WIDTH HEIGHT X0 Y0 X1 Y1
        [--compare OURS.png] [--without TYPE,TYPE...]

X0 Y0 X1 Y1 are the world corners of the view's lower left and upper right pixel edges. With
--compare it prints two shares: of our non-background pixels those within 2 pixels of a
reference one, and the other way round, as "ours_near_reference=F reference_near_ours=F".
--without leaves the model space's entities of those DXF types out of the reference: a wipeout,
which the renderer fills with a colour of its own where a viewer masks with its background.
Exits with 2 when ezdxf or matplotlib is missing.
"""

import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import ezdxf
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from PIL import Image, ImageChops, ImageFilter
except ImportError as missing:
    print(f"reference-picture: {missing}", file=sys.stderr)
    sys.exit(2)


def draw(drawing, out, width, height, window, without=()):
    doc = ezdxf.readfile(drawing)
    space = doc.modelspace()
    for entity in [e for e in space if e.dxftype() in without]:
        space.delete_entity(entity)
    dpi = 100
    figure = plt.figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    axes = figure.add_axes([0, 0, 1, 1])
    axes.set_axis_off()
    context = RenderContext(doc)
    context.set_current_layout(doc.modelspace())
    context.current_layout_properties.set_colors("#000000")
    backend = MatplotlibBackend(axes, adjust_figure=False)
    Frontend(context, backend).draw_layout(doc.modelspace(), finalize=True)
    x0, y0, x1, y1 = window
    axes.set_xlim(x0, x1)
    axes.set_ylim(y0, y1)
    axes.set_aspect("auto")
    figure.patch.set_facecolor("black")
    axes.set_facecolor("black")
    figure.savefig(out, dpi=dpi, facecolor="black")
    plt.close(figure)


def drawn_mask(path, size, strip=None):
    """Pixels unlike the most frequent colour (the background), as a 0/255 mask."""
    image = Image.open(path).convert("RGB").resize(size, Image.NEAREST)
    background = max(image.getcolors(1 << 24), key=lambda c: c[0])[1]
    flat = Image.new("RGB", image.size, background)
    mask = ImageChops.difference(image, flat).convert("L").point(lambda v: 255 if v > 24 else 0)
    if strip:
        mask.paste(0, strip)
    return mask


def share_near(mask, other):
    """Share of mask's pixels within 2 pixels of one of other's."""
    near = other.filter(ImageFilter.MaxFilter(5))
    total = sum(1 for v in mask.getdata() if v)
    if total == 0:
        return 0.0
    hit = sum(1 for a, b in zip(mask.getdata(), near.getdata()) if a and b)
    return hit / total


def main(argv):
    without = ()
    if len(argv) >= 2 and argv[-2] == "--without":
        without = tuple(argv[-1].split(","))
        argv = argv[:-2]
    if len(argv) not in (9, 11):
        print(__doc__, file=sys.stderr)
        return 64
    drawing, out = argv[1], argv[2]
    width, height = int(argv[3]), int(argv[4])
    window = [float(v) for v in argv[5:9]]
    draw(drawing, out, width, height, window, without)
    if len(argv) == 11 and argv[9] == "--compare":
        # The coordinate strip in our view's lower right corner is left out of both.
        strip = (width - 240, height - 20, width, height)
        ours = drawn_mask(argv[10], (width, height), strip)
        reference = drawn_mask(out, (width, height), strip)
        print(f"ours_near_reference={share_near(ours, reference):.4f} "
              f"reference_near_ours={share_near(reference, ours):.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
