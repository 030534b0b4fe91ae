// Real TrueType text end to end: DejaVu Sans characters drawn by the font into a text output
// record through a world draw, then replayed with native text off through the screen buffer
// renderer, checked pixel by pixel.

#include "KtGeBoundBlock3d.h"
#include "KtTrueTypeFontFT.h"
#include "PvDoRecordTestSupport.h"
#include "PvDoTextOutRecord.h"
#include "PvGiTextWorldDrawFake.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const char *const kTtPixelFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kTtPixelSize = 100;
constexpr std::uint32_t kTtPixelBackground = 0xFF204060u;
constexpr std::uint32_t kTtPixelInk = 0xFFFF0000u;

std::unique_ptr<KtTrueTypeFontFT> ttPixelOpenDejaVu()
{
    auto font = std::make_unique<KtTrueTypeFontFT>();
    if (font->initialize(KtString(kTtPixelFontFile), PvTtfDescriptor()) != Tavo::eOk)
        return nullptr;
    return font;
}

/// World to device of the 100 × 100 pixel scene: x as it is, y upward from the bottom row.
KtGeMatrix3d ttPixelWorldToDevice()
{
    KtGeMatrix3d m;
    m(1, 1) = -1;
    m(1, 3) = kTtPixelSize;
    return m;
}

/// The box of a glyph's contour i in font units.
void ttPixelContourBox(const KtGiPolyPolygon3d &glyph, size_t contour, KtGePoint3d &lo,
                       KtGePoint3d &hi)
{
    size_t first = 0;
    for (size_t i = 0; i < contour; ++i)
        first += static_cast<size_t>(glyph.counts[i]);
    lo = hi = glyph.points[first];
    for (size_t i = first; i < first + static_cast<size_t>(glyph.counts[contour]); ++i) {
        const KtGePoint3d &p = glyph.points[i];
        lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
        hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
    }
}

/// The text "O" of DejaVu Sans with its cap height (the height of H) 40 world units, the pen
/// starting at (20, 30), in a record whose box runs from the baseline to the cap height.
struct TtPixelO
{
    TtPixelO()
    {
        font = ttPixelOpenDejaVu();
        if (!font)
            return;
        KtGeBoundBlock3d box;
        KtGePoint2d advance;
        if (font->getBBox(L'H', box, advance) != Tavo::eOk)
            return;
        KtGePoint3d lo, hi;
        box.getMinMaxPoints(lo, hi);
        capHeight = hi.y - lo.y;
        placement = KtGeMatrix3d::translation(KtGeVector3d(20, 30, 0))
                    * KtGeMatrix3d::scaling(40.0 / capHeight);
        PvFakeTextWorldDraw worldDraw;
        advanceSum = worldDraw.drawText(record, *font, L"O", 1, placement, capHeight);
        glyph = font->findGlyph(L'O');
    }

    /// Where a point of the glyph (font units) lands on the screen.
    KtGePoint3d toDevice(const KtGePoint3d &p) const
    {
        return ttPixelWorldToDevice() * (placement * p);
    }

    std::unique_ptr<KtTrueTypeFontFT> font;
    double capHeight = 0;
    double advanceSum = 0;
    KtGeMatrix3d placement;
    PvDoTextOutRecord record;
    std::shared_ptr<const PvTtfInfo> glyph;
};

/// The record replayed in render mode 0 into a 100 × 100 screen buffer cleared to the
/// background, the pen and brush red; the pixels are kept.
std::vector<std::uint32_t> ttPixelReplay(PvDoTextOutRecord &record)
{
    pvGrEnsureQtApp();
    PvFakeGsDevice device;
    unsigned char palette[256 * 4] = {};
    palette[255 * 4 + 0] = 0x20; // index 256: the clear colour
    palette[255 * 4 + 1] = 0x40;
    palette[255 * 4 + 2] = 0x60;
    device.setLogicalPalette(palette, 256);
    device.setSize(kTtPixelSize, kTtPixelSize);
    auto *buffer = new PvGrQtDoubleBufferImage(nullptr);
    PvGrQtPainterBufferRenderer renderer(buffer);
    device.setRenderer(&renderer);
    renderer.setDevice(&device);
    EXPECT_TRUE(renderer.create(kTtPixelSize, kTtPixelSize, buffer->getHPalette()));
    PvFakeGsView view;
    view.setDevice(&device);
    view.setMode(0);
    view.setViewport(0, 0, kTtPixelSize, kTtPixelSize);
    view.setField(kTtPixelSize, kTtPixelSize);
    view.setWorldToDevice(ttPixelWorldToDevice());
    PvDoDrawInfo &info = *view.drawInfo();
    info.setGsView(&view, KtGeMatrix3d());
    info.renderer = &renderer;
    info.view = &view;
    EXPECT_TRUE(renderer.clear());
    renderer.beginDraw(&view);
    renderer.setPen(0x000000FFu, 1, 0, 0); // red, in the 0x00BBGGRR word
    renderer.setBrush(0x000000FFu, 0);
    EXPECT_TRUE(record.draw(info));
    renderer.endDraw();
    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    return std::vector<std::uint32_t>(bits, bits + kTtPixelSize * kTtPixelSize);
}

std::uint32_t ttPixelAt(const std::vector<std::uint32_t> &pixels, double x, double y)
{
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    EXPECT_TRUE(ix >= 0 && ix < kTtPixelSize && iy >= 0 && iy < kTtPixelSize) << x << ", " << y;
    if (ix < 0 || ix >= kTtPixelSize || iy < 0 || iy >= kTtPixelSize)
        return 0;
    return pixels[static_cast<size_t>(iy) * kTtPixelSize + static_cast<size_t>(ix)];
}

} // namespace

TEST(PvDoTrueTypeTextPixels, DejaVuOFortyPixelsHighInksItsRingAndLeavesItsCounter)
{
    TtPixelO o;
    ASSERT_NE(o.font, nullptr) << kTtPixelFontFile;
    ASSERT_NE(o.glyph, nullptr);
    ASSERT_EQ(o.glyph->counts.size(), 2u); // outer boundary and counter
    PvDoFillPath *path = o.record.getFillPath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getContourPointerArray().length(), 1);
    EXPECT_EQ(path->getContourPointerArray()[0].get(), o.glyph.get()); // shared, not copied

    // The contours' boxes on screen (device y runs down: lo.y is the top).
    KtGePoint3d outerLo, outerHi, innerLo, innerHi;
    ttPixelContourBox(*o.glyph, 0, outerLo, outerHi);
    ttPixelContourBox(*o.glyph, 1, innerLo, innerHi);
    if (innerHi.x - innerLo.x > outerHi.x - outerLo.x) {
        std::swap(outerLo, innerLo);
        std::swap(outerHi, innerHi);
    }
    const KtGePoint3d outerTop = o.toDevice(outerHi), outerBottom = o.toDevice(outerLo);
    const KtGePoint3d innerTop = o.toDevice(innerHi), innerBottom = o.toDevice(innerLo);
    EXPECT_NEAR(outerBottom.y - outerTop.y, 41, 2); // the O overshoots the cap height a little
    const double midY = (innerTop.y + innerBottom.y) / 2;
    const double midX = (innerTop.x + innerBottom.x) / 2;

    const std::vector<std::uint32_t> pixels = ttPixelReplay(o.record);
    EXPECT_EQ(ttPixelAt(pixels, (outerBottom.x + innerBottom.x) / 2, midY), kTtPixelInk); // left
    EXPECT_EQ(ttPixelAt(pixels, (outerTop.x + innerTop.x) / 2, midY), kTtPixelInk);       // right
    EXPECT_EQ(ttPixelAt(pixels, midX, (outerTop.y + innerTop.y) / 2), kTtPixelInk);       // top
    EXPECT_EQ(ttPixelAt(pixels, midX, (outerBottom.y + innerBottom.y) / 2), kTtPixelInk);
    EXPECT_EQ(ttPixelAt(pixels, midX, midY), kTtPixelBackground); // the counter's centre
    // Outside: beside the O, and the corners of its box that the round outline leaves.
    EXPECT_EQ(ttPixelAt(pixels, outerBottom.x - 3, midY), kTtPixelBackground);
    EXPECT_EQ(ttPixelAt(pixels, outerTop.x + 3, midY), kTtPixelBackground);
    EXPECT_EQ(ttPixelAt(pixels, outerBottom.x + 1, outerTop.y + 1), kTtPixelBackground);
    EXPECT_EQ(ttPixelAt(pixels, outerTop.x - 1, outerBottom.y - 1), kTtPixelBackground);
    EXPECT_EQ(ttPixelAt(pixels, 5, 5), kTtPixelBackground);
    const long inked = std::count(pixels.begin(), pixels.end(), kTtPixelInk);
    EXPECT_GT(inked, 300); // a ring about 5 pixels thick round a 40-pixel O
    EXPECT_LT(inked, 1200);
}

TEST(PvDoTrueTypeTextPixels, TheGlyphsOutliveTheFont)
{
    TtPixelO withFont;
    ASSERT_NE(withFont.font, nullptr) << kTtPixelFontFile;
    const std::vector<std::uint32_t> expected = ttPixelReplay(withFont.record);

    TtPixelO deleted;
    ASSERT_NE(deleted.font, nullptr);
    deleted.glyph.reset();
    deleted.font.reset(); // the record keeps the only hold on the glyph
    const std::vector<std::uint32_t> pixels = ttPixelReplay(deleted.record);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), kTtPixelInk), 300);
    EXPECT_EQ(pixels, expected);
}

TEST(PvDoTrueTypeTextPixels, DejaVuOOnePixelHighIsItsBox)
{
    TtPixelO o;
    ASSERT_NE(o.font, nullptr) << kTtPixelFontFile;
    // The box from the baseline at y = 30 to the cap height 40 above it, squeezed to one pixel
    // about the baseline; the width stays.
    KtGeMatrix3d squeeze;
    squeeze(1, 1) = 1.0 / 40;
    squeeze(1, 3) = 30 - 30.0 / 40;
    const KtGePoint3d *corners = o.record.corners();
    ASSERT_NEAR(corners[3].y - corners[0].y, 40, 1e-9);
    o.record.transform(PvGrMatrix3d(squeeze));
    ASSERT_NEAR(corners[3].y - corners[0].y, 1, 1e-12);

    {
        SCOPED_TRACE("recording renderer");
        PvDoRecordScene scene;
        EXPECT_TRUE(o.record.draw(scene.info));
        const std::vector<PvDoRecordingRenderer::Call> outputs = scene.renderer.outputs();
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].op, "polygon");
        ASSERT_EQ(outputs[0].points.size(), 4u);
        EXPECT_EQ(outputs[0].points[0].x, 20);
        EXPECT_EQ(outputs[0].points[0].y, 30);
        EXPECT_EQ(outputs[0].points[1].x, outputs[0].points[2].x);
        EXPECT_GT(outputs[0].points[1].x, 50); // the advance of O, about 43 pixels
        EXPECT_EQ(outputs[0].points[3].y, 31);
        for (const PvDoRecordingRenderer::Call &c : scene.renderer.calls)
            EXPECT_NE(c.op, "beginPath"); // no glyph is drawn
    }
    {
        SCOPED_TRACE("screen buffer");
        const std::vector<std::uint32_t> pixels = ttPixelReplay(o.record);
        // The baseline row (device y 69 to 70) is inked across the pen's whole advance, also
        // over the side bearings where the O has no outline; nothing else is.
        bool rowInked = false;
        for (int y = 68; y <= 71; ++y)
            rowInked = rowInked || ttPixelAt(pixels, 21, y) == kTtPixelInk;
        EXPECT_TRUE(rowInked);
        EXPECT_EQ(ttPixelAt(pixels, 40, 50), kTtPixelBackground);
        EXPECT_EQ(ttPixelAt(pixels, 40, 30), kTtPixelBackground);
        const long inked = std::count(pixels.begin(), pixels.end(), kTtPixelInk);
        EXPECT_GT(inked, 30);
        EXPECT_LT(inked, 150);
    }
}
