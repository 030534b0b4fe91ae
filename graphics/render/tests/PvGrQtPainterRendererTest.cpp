// Deferred pen and brush, polygons, images, clipping and native text of the Qt renderer.

#include "PvGrQtPainterRenderer.h"

#include "PvDoTextOutRecordInfo.h"
#include "PvGrQtRenderTestSupport.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Joins a 40 × 30 image renderer to a fake device and an 800 × 600 view and opens drawing on it.
// Tests can start with setters at once and read the result from renderer.image.
struct QtRendererFixture
{
    QtRendererFixture() : renderer(40, 30)
    {
        pvGrEnsureQtApp();
        renderer.setDevice(&device);
        view.setDevice(&device);
        view.setViewport(0, 0, 800, 600);
        view.setField(800, 600);
        renderer.beginDraw(&view);
    }

    PvFakeGsDevice device;
    PvFakeGsView view;
    // Declared last and so destroyed first: its destructor calls endDraw while the device and the
    // view are still alive.
    PvGrImageQtRenderer renderer;
};

} // namespace

TEST(PvGrQtPainterRenderer, PenAndBrushAreAppliedOnlyWhenChanged)
{
    QtRendererFixture f;
    PvGrQtPainterRenderer &r = f.renderer;
    EXPECT_EQ(r.penWidth(), 0); // as the wrapper's pen after beginDraw
    r.setPen(0x0000FF, 1, 0, 0);
    // setPen only stores the values and marks them as changed; checkDeferred hands them to the
    // painter and takes the mark away. Setting equal values again leaves the mark off, which saves
    // a needless change of the painter's pen.
    EXPECT_TRUE(r.penChanged());
    r.checkDeferred();
    EXPECT_FALSE(r.penChanged());
    r.setPen(0x0000FF, 1, 0, 0);
    EXPECT_FALSE(r.penChanged());
    EXPECT_EQ(f.renderer.wrapper.getPen().color(), QColor(255, 0, 0));

    // A user-defined style (low four bits 7) never reaches the painter.
    r.setPen(0xFF0000, 3, 0x107, 0);
    // 0x107 & 0xF is 7, so the blue pen of width 3 is held back. The point is still accepted, and
    // the painter keeps the red pen of width 1.
    EXPECT_TRUE(r.pointOut(tagPOINT{1, 1}));
    EXPECT_EQ(f.renderer.wrapper.getPen().color(), QColor(255, 0, 0));
    EXPECT_EQ(f.renderer.wrapper.getPen().width(), 1);

    // The no-brush colour clears the brush, whatever the style.
    r.setBrush(PvGrQtPainterRenderer::kNoBrush, 3);
    r.checkDeferred();
    EXPECT_EQ(f.renderer.wrapper.getBrush().style(), Qt::NoBrush);

    // endDraw marks everything for applying again; setters report the previous values.
    r.endDraw();
    EXPECT_TRUE(r.penChanged());
    EXPECT_TRUE(r.brushChanged());
    EXPECT_TRUE(r.modeChanged());
    // The 3 and the 0xFF0000 come from the pen that never reached the painter: the setters report
    // what was stored, not what was applied.
    EXPECT_EQ(r.setPenWidth(5), 3);
    EXPECT_EQ(r.setPenColor(0x00FF00), 0xFF0000u);
}

TEST(PvGrQtPainterRenderer, XorModeChangesOnlyWithItsBit)
{
    QtRendererFixture f;
    PvGrQtPainterRenderer &r = f.renderer;
    r.checkDeferred();
    // Mode 1 replaces mode 0, but neither has the XOR bit, so nothing is marked for the painter.
    EXPECT_EQ(r.setDrawMode(1), 0u);
    EXPECT_FALSE(r.modeChanged());
    r.setDrawMode(1 | PvGrQtPainterRenderer::kXor);
    EXPECT_TRUE(r.modeChanged());
    r.checkDeferred();
    EXPECT_EQ(f.renderer.wrapper.getROP2(), 26);
}

TEST(PvGrQtPainterRenderer, PolygonsFillWithAnOutlineOfTheirColour)
{
    QtRendererFixture f;
    PvGrQtPainterRenderer &r = f.renderer;
    r.setBrush(0x00FF00, 0);
    r.setPen(0x0000FF, 1, 0, 0);
    const tagPOINT square[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    // The last argument leaves out the edge when true. With false the outline is drawn too, in the
    // green of the brush and not the red of the pen.
    EXPECT_TRUE(r.polygonOut(square, 4, false));
    EXPECT_EQ(f.renderer.image.pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(f.renderer.image.pixel(15, 10), 0xFF00FF00u); // the outline, in the brush colour
    EXPECT_EQ(f.renderer.image.pixel(16, 10), 0xFF000000u);
    // The painter's pen is the stored one again afterwards.
    EXPECT_EQ(f.renderer.wrapper.getPen().color(), QColor(255, 0, 0));

    // Without edge the outline column stays empty; pen style 8 draws no outline.
    const tagPOINT other[] = {{20, 5}, {30, 5}, {30, 15}, {20, 15}};
    EXPECT_TRUE(r.polygonOut(other, 4, true));
    EXPECT_EQ(f.renderer.image.pixel(25, 10), 0xFF00FF00u);
    // The fill stops before the right side at x = 30, so that column can only be painted by an
    // outline.
    EXPECT_EQ(f.renderer.image.pixel(30, 14), 0xFF000000u);
}

TEST(PvGrQtPainterRenderer, ImageoutFillsTheInclusiveRectangle)
{
    QtRendererFixture f;
    QImage white(10, 5, QImage::Format_ARGB32_Premultiplied);
    white.fill(0xFFFFFFFFu);
    // A missing image is refused before anything is painted.
    EXPECT_FALSE(f.renderer.imageout(nullptr, 3, 4, 10, 5, 0, 0, 10, 5, 1, 0));
    EXPECT_TRUE(f.renderer.imageout(&white, 3, 4, 10, 5, 0, 0, 10, 5, 1, 0xCC0020));
    EXPECT_EQ(f.renderer.image.pixel(3, 4), 0xFFFFFFFFu);
    // Ten columns from 3 and five rows from 4 end at column 12 and row 8; the neighbours at 13 and
    // 9 must stay black.
    EXPECT_EQ(f.renderer.image.pixel(12, 8), 0xFFFFFFFFu);
    EXPECT_EQ(f.renderer.image.pixel(13, 8), 0xFF000000u);
    EXPECT_EQ(f.renderer.image.pixel(12, 9), 0xFF000000u);
    EXPECT_EQ(f.renderer.image.pixel(2, 4), 0xFF000000u);
}

TEST(PvGrQtPainterRenderer, ClipRegionIsKeptAndApplied)
{
    QtRendererFixture f;
    PvGrQtPainterRenderer &r = f.renderer;
    CGrPolygonRegion clip(kPolygonRegion);
    clip.createFromRect(0, 0, 10, 10, kPolygonRegion);
    r.setClipRgn(&clip);
    CGrPolygonRegion copy(kPolygonRegion);
    // The region is copied into the caller's object, and the answer 1 says that there was one to
    // copy.
    EXPECT_EQ(r.getClipRgn(&copy), 1);
    CGrDCRect box;
    copy.getRegionBox(box);
    EXPECT_EQ(box.right, 10);
    r.setBrush(0x00FF00, 0);
    // The polygon spans the whole 40 × 30 image, so a black pixel at (20, 20) can only be due to
    // the clip region.
    const tagPOINT all[] = {{0, 0}, {39, 0}, {39, 29}, {0, 29}};
    r.polygonOut(all, 4, true);
    EXPECT_EQ(f.renderer.image.pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(f.renderer.image.pixel(20, 20), 0xFF000000u);
    // The cast picks the region overload for a plain null, which removes the clipping.
    r.setClipRgn(static_cast<CGrPolygonRegion *>(nullptr));
    EXPECT_TRUE(r.clipRegion().isNull());
}

TEST(PvGrQtPainterRenderer, TextEscapementAndChunks)
{
    // The angle goes from radians to whole degrees, rounded to nearest: 0.5 is 28.65 degrees and
    // gives 29, with the same size for the negative angle.
    EXPECT_EQ(PvGrQtPainterRenderer::textEscapement(-0.5), -29);
    EXPECT_EQ(PvGrQtPainterRenderer::textEscapement(0.5), 29);
    EXPECT_EQ(PvGrQtPainterRenderer::textEscapement(0.0), 0);
    // The results in this block fit the first argument divided by the third, kept between 2 and
    // 32: 600 / 10 = 60 is cut to 32, 600 / 100 gives 6, and 600 / 1000 is raised to 2. A fourth
    // argument of 222 returns all 70 characters as one piece.
    EXPECT_EQ(PvGrQtPainterRenderer::textChunkLength(600, 1, 10, 0, 70), 32);
    EXPECT_EQ(PvGrQtPainterRenderer::textChunkLength(600, 1, 100, 0, 70), 6);
    EXPECT_EQ(PvGrQtPainterRenderer::textChunkLength(600, 1, 1000, 0, 70), 2);
    EXPECT_EQ(PvGrQtPainterRenderer::textChunkLength(600, 0, 10, 0, 70), 32);
    EXPECT_EQ(PvGrQtPainterRenderer::textChunkLength(600, 1, 10, 222, 70), 70);
}

TEST(PvGrQtPainterRenderer, TextOutDrawsInChunksAndLeavesTheRecordAlone)
{
    QtRendererFixture f;
    std::wstring text(70, L'a');
    // Index 40 falls in the second chunk, characters 32 to 63, so a later chunk meets the line
    // break as well.
    text[40] = L'\n';
    PvDoTextOutRecordInfo info;
    info.setText(text.c_str(), 70);
    info.height = 10;
    info.width = 8;
    // One advance for each of the 70 characters, matching the count given to setText.
    info.advances = new double[70];
    for (int i = 0; i < 70; ++i)
        info.advances[i] = 0.5;
    info.font = new tagLOGFONTW();
    info.font->lfHeight = 77;
    std::wcscpy(info.font->lfFaceName, L"DejaVu Sans");

    // The cast chooses the overload that takes a view; without a view the call fails and draws
    // nothing.
    EXPECT_FALSE(f.renderer.textOut(&info, static_cast<PvGsViewImpl *>(nullptr)));
    EXPECT_TRUE(f.renderer.textOut(&info, &f.view));
    EXPECT_EQ(f.renderer.textCalls, (std::vector<int>{32, 32, 6}));
    // The record's text and font are drawn from copies: the next redraw sees them unchanged.
    EXPECT_EQ(info.text[40], L'\n');
    EXPECT_EQ(info.font->lfHeight, 77);
    EXPECT_EQ(info.font->lfEscapement, 0);

    // The recorded counts pile up over calls, so they are emptied before the second run.
    f.renderer.textCalls.clear();
    info.font->lfCharSet = 178;
    EXPECT_TRUE(f.renderer.textOut(&info, &f.view));
    EXPECT_EQ(f.renderer.textCalls, (std::vector<int>{70}));

    // A record without text or font is refused, even with a valid view.
    PvDoTextOutRecordInfo empty;
    EXPECT_FALSE(f.renderer.textOut(&empty, &f.view));
}
