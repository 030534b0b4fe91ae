// The screen renderer: buffer sizes, clearing, thin lines through the surface and their
// clipping, highlighting and the hand-over to the Qt painter.

#include "PvGrQtPainterBufferRenderer.h"

#include "PvDoDrawInfo.h"
#include "PvGrLineWeightConverter.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtRenderTestSupport.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "CGrDrawSurface.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Pixels read from the buffer are 0xAARRGGBB, while the colours given to setPen keep red in the
// low byte. The pen colour 0x0000FF therefore shows up as 0xFFFF0000, and the two constants must
// not be swapped.
const std::uint32_t kOpaqueRed = 0xFFFF0000u;

// A 640 × 480 screen renderer whose view maps drawing space to device pixels one to one
// (optionally through a rotation), with palette index 1 red.
struct ScreenFixture
{
    // The member order matters here: buffer is declared before renderer, so it already points to
    // the image when the renderer's initialiser reads it.
    explicit ScreenFixture(int width = 640, int height = 480,
                           const KtGeMatrix3d &toDevice = KtGeMatrix3d())
        : buffer(new PvGrQtDoubleBufferImage(nullptr)), renderer(buffer)
    {
        pvGrEnsureQtApp();
        // Four bytes per entry, red first, with palette index i stored at byte (i - 1) * 4. Index
        // 1 therefore starts at byte 0 and index 256 at byte 1020.
        unsigned char palette[256 * 4] = {};
        palette[0] = 255;            // index 1: red
        palette[255 * 4 + 0] = 0x20; // index 256: the gap and clear colour
        palette[255 * 4 + 1] = 0x40;
        palette[255 * 4 + 2] = 0x60;
        device.setLogicalPalette(palette, 256);
        device.setSize(width, height);
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        // The palette handle comes from the buffer image, because create refuses a null one.
        EXPECT_TRUE(renderer.create(width, height, buffer->getHPalette()));
        view.setDevice(&device);
        view.setViewport(0, 0, width, height);
        view.setField(width, height);
        view.setWorldToDevice(toDevice);
        view.drawInfo()->setGsView(&view, KtGeMatrix3d());
        // The whole buffer must hold the clear colour before a test draws, since drawn() tells
        // painted pixels from untouched ones only by comparing with it.
        EXPECT_TRUE(renderer.clear());
        renderer.beginDraw(&view);
        renderer.setPen(0x0000FF, 1, 0, 0);
    }

    // The body runs before the members are destroyed, so drawing ends while the device and the
    // view still exist.
    ~ScreenFixture() { renderer.endDraw(); }

    // The row length is the renderer's rounded width, not the width asked for: in a buffer made
    // for 641 columns, row 1 starts at element 644. The coordinates are not checked, so callers
    // must stay inside the buffer.
    std::uint32_t at(int x, int y) const
    {
        return reinterpret_cast<const std::uint32_t *>(
                renderer.memoryBits())[y * renderer.width() + x];
    }

    // The pixels that differ from the cleared buffer.
    PixelSet drawn() const
    {
        // A set makes the comparison independent of the order in which pixels were painted. A
        // pixel painted in the background colour counts as not drawn.
        PixelSet out;
        for (int y = 0; y < renderer.height(); ++y)
            for (int x = 0; x < renderer.width(); ++x)
                if (at(x, y) != kBackground)
                    out.insert({x, y});
        return out;
    }

    // Entry 256 of the fixture's palette (0x20, 0x40, 0x60) with full alpha. Change both together,
    // or every pixel will count as drawn.
    static constexpr std::uint32_t kBackground = 0xFF204060u;

    PvFakeGsDevice device;
    PvFakeGsView view;
    PvGrQtDoubleBufferImage *buffer;
    PvGrQtPainterBufferRenderer renderer;
};

// Both ends are included, so row(10, 10, 100) holds 91 pixels. With x0 greater than x1 the set is
// empty.
PixelSet row(int y, int x0, int x1)
{
    PixelSet out;
    for (int x = x0; x <= x1; ++x)
        out.insert({x, y});
    return out;
}

} // namespace

TEST(PvGrQtPainterBufferRenderer, BufferSizesAndPixelAccess)
{
    ScreenFixture f(641, 100);
    // Widths go up to a multiple of four: 641 and 642 both become 644, while 700 stays as it is.
    EXPECT_EQ(f.renderer.width(), 644);
    EXPECT_EQ(f.renderer.bytesPerPixel(), 4);
    unsigned char *bits = f.renderer.memoryBits();
    EXPECT_TRUE(f.renderer.resize(642, 100));
    EXPECT_EQ(f.renderer.memoryBits(), bits); // same rounded size: nothing rebuilt
    // The refused calls leave the buffer as it was: pixelBuffer below still reports a stride of
    // 644 * 4 = 2576 bytes and a height of 100.
    EXPECT_FALSE(f.renderer.resize(0, 100));
    EXPECT_FALSE(f.renderer.create(10, 10, nullptr));
    EXPECT_FALSE(f.renderer.create(-1, 10, f.buffer->getHPalette()));
    unsigned char *out = nullptr;
    int stride = 0, width = 0, height = 0;
    EXPECT_TRUE(f.renderer.pixelBuffer(out, stride, width, height));
    EXPECT_EQ(stride, 644 * 4);
    EXPECT_EQ(height, 100);
    EXPECT_TRUE(f.renderer.resize(700, 50));
    EXPECT_EQ(f.renderer.width(), 700);
    EXPECT_EQ(f.renderer.surface()->width(), 700);
    // The right side of the clip box is the last column itself, 700 - 1, so the box has to follow
    // each resize.
    EXPECT_EQ(f.renderer.pixelClipBox().right, 699);
}

TEST(PvGrQtPainterBufferRenderer, ClearFillsTheColourOfIndex256)
{
    // A width of 16 is already a multiple of four, so the 16 * 8 elements filled below are the
    // whole buffer.
    ScreenFixture f(16, 8);
    EXPECT_EQ(f.at(0, 0), ScreenFixture::kBackground);
    EXPECT_EQ(f.at(15, 7), ScreenFixture::kBackground);
    // A part cleared gets the same colour as the whole buffer, limited to the buffer.
    std::fill(reinterpret_cast<std::uint32_t *>(f.renderer.memoryBits()),
              reinterpret_cast<std::uint32_t *>(f.renderer.memoryBits()) + 16 * 8, 0u);
    EXPECT_TRUE(f.renderer.clear(-2, -2, 5, 4)); // moved onto the buffer, then 5 × 4
    // Columns 0 to 4 and rows 0 to 3 are cleared, leaving 128 - 20 = 108 zeroed pixels that differ
    // from the background. Cutting the rectangle at the edge instead of moving it would clear only
    // 3 × 2.
    EXPECT_EQ(f.drawn().size(), 16u * 8u - 5u * 4u);
    EXPECT_EQ(f.at(4, 3), ScreenFixture::kBackground);
    EXPECT_EQ(f.at(5, 0), 0u);
    EXPECT_EQ(f.at(0, 4), 0u);
    EXPECT_TRUE(f.renderer.clear(14, 6, 10, 10));
    EXPECT_EQ(f.at(15, 7), ScreenFixture::kBackground);

    // Without a successful create there is no buffer to fill, so both forms of clear report
    // failure.
    PvGrQtPainterBufferRenderer bare(new PvGrQtDoubleBufferImage(nullptr));
    EXPECT_FALSE(bare.clear());
    EXPECT_FALSE(bare.clear(0, 0, 1, 1));
}

TEST(PvGrQtPainterBufferRenderer, ThinLineSetsExactlyTheSurfaceRun)
{
    // Drawn through the renderer's integer polyline, as a replayed line record would be.
    ScreenFixture f;
    const PvGrPoint2d<int> line[] = {{10, 10}, {100, 10}};
    EXPECT_TRUE(f.renderer.polylineOut(line, 2, false));
    EXPECT_EQ(f.drawn(), row(10, 10, 100));
    EXPECT_EQ(f.at(50, 10), kOpaqueRed);

    ScreenFixture slanted;
    const PvGrPoint2d<double> diagonal[] = {{0.0, 0.0}, {5.0, 2.0}};
    slanted.renderer.polylineOut(diagonal, 2, false);
    // The line rises 2 rows over 5 columns, 0.4 per step: 0, 0.4, 0.8, 1.2, 1.6 and 2 round to
    // rows 0, 0, 1, 1, 2 and 2.
    EXPECT_EQ(slanted.drawn(), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
}

TEST(PvGrQtPainterBufferRenderer, LineweightPensGoThroughTheQtPainter)
{
    // The same line weight is converted twice, with the display of weights on and then off. The
    // array is built again after each change of the settings, before a width is read from it.
    PvGrMSpaceLWConverter converter;
    converter.setLWDISPLAY(true);
    converter.setLWDISPSCALE(0.5);
    converter.initLineWeightArray();
    const int wide = converter.getLineWeight(50);
    converter.setLWDISPLAY(false);
    converter.initLineWeightArray();
    const int thin = converter.getLineWeight(50);

    struct Case
    {
        const char *name;
        int width;
        int rows;
    };

    const Case cases[] = {{"LWDISPLAY on", wide, 5}, {"LWDISPLAY off", thin, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture f;
        f.renderer.setPen(0x0000FF, c.width, 0, 0);
        const PvGrPoint2d<int> line[] = {{10, 10}, {100, 10}};
        f.renderer.polylineOut(line, 2, false);
        // The wide line goes through the Qt painter, so drawing is ended before the pixels are
        // read.
        f.renderer.endDraw();
        int rows = 0;
        for (int y = 0; y < 30; ++y)
            rows += f.at(50, y) == kOpaqueRed ? 1 : 0;
        EXPECT_EQ(rows, c.rows);
        // Drawing is opened again so that the endDraw in the fixture's destructor has a matching
        // beginDraw.
        f.renderer.beginDraw(&f.view);
    }
}

TEST(PvGrQtPainterBufferRenderer, ThinningClosingAndClipping)
{
    ScreenFixture near;
    // All three points have the whole part 20 in both coordinates, so they fall on one pixel.
    // Rounding to nearest would send 20.6 to column 21.
    const PvGrPoint2d<double> cluster[] = {{20.2, 20.2}, {20.6, 20.5}, {20.9, 20.1}};
    near.renderer.polylineOut(cluster, 3, false);
    EXPECT_EQ(near.drawn(), (PixelSet{{20, 20}}));

    ScreenFixture closed;
    const PvGrPoint2d<int> square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    closed.renderer.polylineOut(square, 4, true);
    EXPECT_EQ(closed.at(10, 15), kOpaqueRed); // the closing segment back to the first point
    // Four sides of 10 steps give 40 pixels, each corner counted once. Left open, the line would
    // have 31.
    EXPECT_EQ(closed.drawn().size(), 40u);

    // To beyond 2147483647 in device space: clipped in floating point, drawn to the edge.
    ScreenFixture far;
    const PvGrPoint2d<double> out[] = {{10.0, 30.0}, {3.0e9, 30.0}};
    far.renderer.polylineOut(out, 2, false);
    EXPECT_EQ(far.drawn(), row(30, 10, 639));

    // Beyond one edge at both ends: nothing.
    ScreenFixture beyond;
    // Both x values are negative, so no part of the segment can reach column 0, although its rows
    // lie inside the buffer.
    const PvGrPoint2d<int> left[] = {{-50, 10}, {-10, 40}};
    beyond.renderer.polylineOut(left, 2, false);
    EXPECT_TRUE(beyond.drawn().empty());
}

TEST(PvGrQtPainterBufferRenderer, PointsStopBeforeTheLastColumnOfTheClipBox)
{
    // The clip box ends at column 19. Points treat that column as outside, while the polyline
    // below still paints it.
    ScreenFixture f(20, 10);
    f.renderer.pointOut(tagPOINT{19, 5});
    EXPECT_TRUE(f.drawn().empty());
    f.renderer.pointOut(tagPOINT{18, 5});
    EXPECT_EQ(f.drawn(), (PixelSet{{18, 5}}));
    const tagPOINT through[] = {{15, 2}, {19, 2}};
    f.renderer.polylineOut(through, 2);
    EXPECT_EQ(f.at(19, 2), kOpaqueRed);
}

TEST(PvGrQtPainterBufferRenderer, HighlightDrawsDottedEvenWhenWide)
{
    ScreenFixture f;
    // A width of 3 would otherwise take the way through the Qt painter; highlight mode has to win
    // over it.
    f.renderer.setPen(0x0000FF, 3, 0, 0);
    f.renderer.setDrawMode(PvGrQtPainterRenderer::kHighlight);
    const PvGrPoint2d<int> line[] = {{10, 10}, {21, 10}};
    f.renderer.polylineOut(line, 2, false);
    // The pattern repeats every 6 pixels, three on and three off: 10 to 12 and 16 to 18 are red,
    // 13 to 15 and 19 to 21 stay background.
    for (int x = 10; x <= 21; ++x)
        EXPECT_EQ(f.at(x, 10), (x - 10) % 6 < 3 ? kOpaqueRed : ScreenFixture::kBackground)
                << "x " << x;
    EXPECT_EQ(f.drawn().size(), 6u); // one row: the surface, not a wide Qt pen
}

TEST(PvGrQtPainterBufferRenderer, RotatedViewDrawsInThePenColour)
{
    KtGeMatrix3d rotation;
    rotation.setToRotation(0.5, KtGeVector3d::kZAxis, KtGePoint3d(0, 0, 0));
    KtGeMatrix3d shift;
    shift.setToTranslation(KtGeVector3d(200, 100, 0));
    ScreenFixture f(640, 480, shift * rotation);
    EXPECT_TRUE(f.renderer.rotated());
    const PvGrPoint2d<double> line[] = {{0.0, 0.0}, {100.0, 0.0}};
    f.renderer.polylineOut(line, 2, false);
    const PixelSet drawn = f.drawn();
    // A length of 100 turned by 0.5 radians spans about 100 * cos 0.5 = 88 columns. The bound of
    // 80 leaves room for rounding at the ends, so only the colour is checked exactly.
    EXPECT_GE(drawn.size(), 80u);
    for (const auto &p : drawn)
        EXPECT_EQ(f.at(p.first, p.second), kOpaqueRed);
}
