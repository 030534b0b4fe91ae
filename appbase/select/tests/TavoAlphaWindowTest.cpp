// The translucent selection area: its style, vertices and the rectangle painted on the view.

#include "TavoAlphaWindow.h"

#include "PvGrQtDoubleBufferImage.h"
#include "PvQtPainterWrapper.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "CTavoDwgDoc.h"

namespace {

// A viewport whose screen is the UCS scaled by zoom (y kept upwards: the tests need no flip).
class AlphaWindowTestViewport : public TavoViewport
{
public:
    // Multiplies x and y by zoom and drops z: at zoom 0.5 the UCS point (150, 80) becomes the
    // screen point (75, 40).
    KtGePoint3d ucs2scs(const KtGePoint3d &point) const override
    {
        return KtGePoint3d(point.x * zoom, point.y * zoom, 0.0);
    }

    // Inverse of ucs2scs for x and y, so zoom must never be zero. At zoom 1 pixels and UCS units
    // have the same numbers, which lets most tests mix the two freely.
    KtGePoint3d scs2ucs(const KtGePoint3d &point) const override
    {
        return KtGePoint3d(point.x / zoom, point.y / zoom, 0.0);
    }

    double zoom = 1.0;
};

// A view of width × height pixels painting into a double buffer; the memory image is black.
class AlphaWindowTestView : public CTavoDwgView
{
public:
    AlphaWindowTestView(int width, int height) : m_buffer(nullptr), m_width(width), m_height(height)
    {
        EXPECT_TRUE(m_buffer.createImages(width, height, 4));
        // The fill must be opaque black: a blended channel then equals colour * alpha / 255, and
        // the tests can compute the expected pixels by hand.
        m_buffer.memImage()->fill(QColor(0, 0, 0));
    }

    PvGrQtDoubleBufferImage *GetSafeHwnd() const override
    {
        // The view keeps ownership of the buffer; the cast is needed because the method is const
        // but has to hand out a pointer that can be painted through.
        return const_cast<PvGrQtDoubleBufferImage *>(&m_buffer);
    }

    // Right and bottom lie one past the last pixel: a 200 × 100 view has its last pixel at (199,
    // 99).
    void GetClientRect(CRect &rect) const override { rect = CRect{0, 0, m_width, m_height}; }

    void update() override { ++updates; }

    // Reads the front image, not the memory image that the constructor filled, so the tests check
    // what was really brought to the front. The coordinates must lie inside the image.
    QRgb pixel(int x, int y) const { return m_buffer.frontImage()->pixel(x, y); }

    int updates = 0;

private:
    PvGrQtDoubleBufferImage m_buffer;
    int m_width;
    int m_height;
};

// Graphics that own one area and count full repairs; the base class drives the area.
class AlphaWindowTestGraphics : public TavoGraphics
{
public:
    explicit AlphaWindowTestGraphics(CTavoDwgView *view) : area(view, this) {}

    TavoAlphaWindow *alphaWindow() const override { return const_cast<TavoAlphaWindow *>(&area); }

    TavoViewport *activeTavoViewport() const override
    {
        return const_cast<AlphaWindowTestViewport *>(&viewport);
    }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        // A null rectangle stands for the whole screen; repairs of a part are deliberately left
        // out of the count.
        if (!rect)
            ++repairs;
    }

    void drawCursor() override { ++cursorDraws; }

    AlphaWindowTestViewport viewport;
    // Declared after viewport, so it is built later and destroyed earlier. It receives the view
    // and this object in the constructor, before repairs and cursorDraws have their initial
    // values.
    TavoAlphaWindow area;
    int repairs = 0;
    int cursorDraws = 0;
};

// Graphics that have no area.
class AlphaWindowNoAreaGraphics : public TavoGraphics
{
public:
    TavoAlphaWindow *alphaWindow() const override { return nullptr; }
};

struct AlphaWindowFixture
{
    // Must stay ahead of graphics: graphics takes the address of view when it is built, and the
    // reverse order of destruction keeps view alive longer.
    AlphaWindowTestView view{200, 100};
    AlphaWindowTestGraphics graphics{&view};

    // A window from (50, 40) dragged to cursor.
    void drag(int x, int y)
    {
        // The first corner is a UCS point while the opposite corner is given in pixels. The begin
        // call does nothing if a window is already active, so a second drag on the same fixture
        // would keep the old corner.
        graphics.beginWindowAlpha(KtGePoint3d(50.0, 40.0, 0.0));
        graphics.updateAlphaWndOppositeCornerPoint(x, y);
    }
};

bool isWhite(QRgb rgb)
{
    return qRed(rgb) == 255 && qGreen(rgb) == 255 && qBlue(rgb) == 255;
}

// White pixels along the top edge from x0 to x1 at y.
int whiteRun(const AlphaWindowTestView &view, int x0, int x1, int y)
{
    // Both ends count: x0 = 55 and x1 = 145 give at most 91, which means an unbroken line.
    int white = 0;
    for (int x = x0; x <= x1; ++x)
        white += isWhite(view.pixel(x, y)) ? 1 : 0;
    return white;
}

} // namespace

TEST(AlphaWinStyle, DefaultsAndAlphaOfTheOpacity)
{
    const AlphaWinStyle style;
    EXPECT_TRUE(style.isOn());
    // The colours hold blue in the high byte and red in the low one, so 0x960000 is blue 0x96 =
    // 150.
    EXPECT_EQ(style.windowColor(), 0x960000u);
    EXPECT_EQ(style.crossingColor(), 0x00FF00u);
    EXPECT_EQ(style.opacity(), 27u);
    EXPECT_TRUE(style.isWindowOutlineSolid());
    EXPECT_FALSE(style.isCrossingOutlineSolid());

    const struct
    {
        // The alpha is opacity * 255 / 100, truncated: 27 gives 68.85 and so 68, 99 gives 252.45
        // and so 252. Anything above 100 ends at 255; the value 4000000000 would overflow 32 bits
        // if it were multiplied before being limited.
        std::uint32_t opacity;
        int alpha;
    } cases[] = {{27, 68}, {100, 255}, {0, 0}, {1, 2}, {99, 252}, {4000000000u, 255}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.opacity);
        AlphaWinStyle copy(style);
        EXPECT_TRUE(copy.setAlphaWinStyle(false, 1, 2, c.opacity, false, true));
        EXPECT_EQ(copy.alpha(), c.alpha);
        // The setter and the constructor must leave equal styles for the same arguments, also when
        // the opacity is out of range.
        EXPECT_EQ(copy, AlphaWinStyle(false, 1, 2, c.opacity, false, true));
    }
}

TEST(TavoAlphaWindow, DraggingRightFillsTheWindowColourWithASolidOutline)
{
    AlphaWindowFixture f;
    f.drag(150, 80);
    ASSERT_TRUE(f.graphics.isAlphaDrawing());
    EXPECT_EQ(f.graphics.area.currentColor(), 0x960000u);
    // Blue 150 at alpha 68 over black.
    const QRgb inside = f.view.pixel(100, 60);
    EXPECT_EQ(qRed(inside), 0);
    EXPECT_EQ(qGreen(inside), 0);
    // The expected blue is 150 * 68 / 255 = 40; the tolerance of 1 leaves room for rounding in the
    // blending.
    EXPECT_NEAR(qBlue(inside), 150 * 68 / 255, 1);
    EXPECT_EQ(whiteRun(f.view, 55, 145, 40), 91);
    EXPECT_EQ(qBlue(f.view.pixel(160, 60)), 0); // outside stays black
    EXPECT_EQ(f.graphics.area.cursor().x, 150);
    EXPECT_DOUBLE_EQ(f.graphics.area.ucsCursor().y, 80.0);
    // The begin call and the move together cause one update of the view.
    EXPECT_EQ(f.view.updates, 1);
}

TEST(TavoAlphaWindow, DraggingLeftFillsTheCrossingColourWithADottedOutline)
{
    AlphaWindowFixture f;
    f.drag(10, 80);
    EXPECT_EQ(f.graphics.area.currentColor(), 0x00FF00u);
    const QRgb inside = f.view.pixel(30, 60);
    EXPECT_EQ(qRed(inside), 0);
    // 255 * 68 / 255 = 68, again with 1 for rounding.
    EXPECT_NEAR(qGreen(inside), 255 * 68 / 255, 1);
    // The run from 15 to 45 has 31 pixels. Some but not all of them must be white, which proves
    // gaps without fixing the dot pattern.
    const int white = whiteRun(f.view, 15, 45, 40);
    EXPECT_GT(white, 3);
    EXPECT_LT(white, 31);

    // A second move wipes the first rectangle: the area left of the corner is black again.
    f.graphics.updateAlphaWndOppositeCornerPoint(150, 80);
    EXPECT_EQ(qGreen(f.view.pixel(30, 60)), 0);
    EXPECT_EQ(f.graphics.area.currentColor(), 0x960000u);
}

TEST(TavoAlphaWindow, EqualXTakesTheCrossingColourAndTheWindowOutline)
{
    // With equal x the two choices differ: the fill needs a cursor strictly to the right to take
    // the window colour, while the outline already counts equality as a window. The crossing
    // outline is dotted by default, so 51 white pixels from y = 40 to 90 can only come from the
    // window outline.
    AlphaWindowFixture f;
    f.drag(50, 90);
    EXPECT_EQ(f.graphics.area.currentColor(), 0x00FF00u);
    // The outline is a solid vertical line.
    int white = 0;
    for (int y = 40; y <= 90; ++y)
        white += isWhite(f.view.pixel(50, y)) ? 1 : 0;
    EXPECT_EQ(white, 51);
}

TEST(TavoAlphaWindow, OpacityZeroStillDrawsTheOutlineAndOffStillPaints)
{
    AlphaWindowFixture f;
    // The style is set before the drag because the rectangle is painted during the move. Opacity 0
    // gives alpha 0, so the fill leaves the black pixel unchanged, and the on flag, here false,
    // does not stop the painting.
    f.graphics.setAlphaWindowStyle(AlphaWinStyle(false, 0x960000, 0x00FF00, 0, true, false));
    f.drag(150, 80);
    EXPECT_EQ(qBlue(f.view.pixel(100, 60)), 0);
    EXPECT_EQ(whiteRun(f.view, 55, 145, 40), 91);
}

TEST(TavoAlphaWindow, NothingIsPaintedWhenHiddenInactiveOrWithoutView)
{
    AlphaWindowFixture f;
    f.graphics.updateAlphaWndOppositeCornerPoint(150, 80); // not begun
    f.graphics.beginWindowAlpha(KtGePoint3d(50.0, 40.0, 0.0));
    // Hidden after the begin call, so the window is active and has its corner; visibility alone
    // must stop the second move.
    f.graphics.area.showAlphaWindow(false);
    f.graphics.updateAlphaWndOppositeCornerPoint(150, 80);
    EXPECT_EQ(f.view.updates, 0);
    EXPECT_EQ(qBlue(f.view.pixel(100, 60)), 0);

    TavoAlphaWindow viewless(nullptr, &f.graphics);
    // The vertex and the active state are set by hand so that the missing view is the one reason
    // not to paint. A colour still at 0 shows that the draw returned before choosing one.
    viewless.addUCSVertex(KtGePoint3d(1.0, 1.0, 0.0));
    viewless.setActive(true);
    viewless.drawAlphaRect(CPoint{5, 5});
    EXPECT_EQ(viewless.currentColor(), 0u);
}

TEST(TavoAlphaWindow, RectangleIsClippedToTheClientArea)
{
    const struct
    {
        const char *name;
        CPoint a, b;
        CRect expected;
    } cases[] = {
            {"inside", {10, 20}, {30, 5}, {10, 5, 30, 20}},
            {"beyond right and bottom", {150, 50}, {900, 700}, {150, 50, 200, 100}},
            {"beyond left and top", {-40, -7}, {20, 30}, {0, 0, 20, 30}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CRect out{};
        // The corners may come in either order: (10, 20) and (30, 5) give left 10, top 5, right
        // 30, bottom 20. Sorting and clipping need no view, so the function is called directly.
        TavoAlphaWindow::getRect(c.a, c.b, CRect{0, 0, 200, 100}, out);
        EXPECT_EQ(out.left, c.expected.left);
        EXPECT_EQ(out.top, c.expected.top);
        EXPECT_EQ(out.right, c.expected.right);
        EXPECT_EQ(out.bottom, c.expected.bottom);
    }

    AlphaWindowFixture f;
    f.drag(500, 500);
    // The rectangle is cut at x = 200, so the top edge is white up to the last column: 55 to 199
    // are 145 pixels.
    EXPECT_EQ(whiteRun(f.view, 55, 199, 40), 145);
}

TEST(TavoAlphaWindow, VerticesKeepOneCopyAndFallBackOutOfRange)
{
    AlphaWindowFixture f;
    TavoAlphaWindow &area = f.graphics.area;
    // With no vertices there is no last one to fall back on, so the default point is returned.
    EXPECT_EQ(area.getUCSVertexByIndex(0), KtGePoint3d());
    area.removeLastVertex(); // empty: nothing
    EXPECT_EQ(f.graphics.repairs, 0);

    area.addUCSVertex(KtGePoint3d(1.0, 2.0, 0.0));
    area.addUCSVertex(KtGePoint3d(3.0, 4.0, 0.0));
    area.addUCSVertex(KtGePoint3d(1.0 + 1e-12, 2.0, 0.0)); // equal within tolerance
    // The third point repeats the first, not the one just before it, so a new vertex is compared
    // with earlier ones too.
    ASSERT_EQ(area.getNumOfVertexes(), 2);
    EXPECT_EQ(f.graphics.getAlphaPolygonVertexesCount(), 2);
    // With two vertices, index 2 and index -1 both fall back to the last one.
    EXPECT_EQ(area.getUCSVertexByIndex(2), KtGePoint3d(3.0, 4.0, 0.0));
    EXPECT_EQ(area.getUCSVertexByIndex(-1), KtGePoint3d(3.0, 4.0, 0.0));
    EXPECT_EQ(f.graphics.getAlphaPolygonUCSVertexAt(0), KtGePoint3d(1.0, 2.0, 0.0));
    EXPECT_EQ(area.getScreenVertexByIndex(1).x, 3);

    f.graphics.removeAlphaPolygonLastVertex(); // the second of two: the screen is repaired
    EXPECT_EQ(f.graphics.repairs, 1);
    EXPECT_EQ(area.getNumOfVertexes(), 1);
    f.graphics.removeAlphaPolygonLastVertex();
    // Going from one vertex to none repairs nothing; the count stays at the 1 from the step from
    // two to one.
    EXPECT_EQ(f.graphics.repairs, 1);
    EXPECT_EQ(area.getNumOfVertexes(), 0);
}

TEST(TavoAlphaWindow, FarVerticesSaturateInsteadOfOverflowing)
{
    const struct
    {
        // Converting a double outside the int range is undefined in C++, so the limits must be
        // checked before the cast. Values in range are cut towards zero, -7.9 to -7, and NaN,
        // which fails every comparison, needs its own answer, 0.
        double value;
        std::int32_t expected;
    } cases[] = {{1e12, INT_MAX},
                 {-1e12, INT_MIN},
                 {2147483647.5, INT_MAX},
                 {-2147483648.0, INT_MIN},
                 {-7.9, -7},
                 {7.9, 7},
                 {std::numeric_limits<double>::infinity(), INT_MAX},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TavoAlphaWindow::toScreenInt(c.value), c.expected);
    }

    AlphaWindowFixture f;
    // 5000 * 1e9 = 5e12 is far beyond INT_MAX, so adding a vertex must go through the same
    // saturation.
    f.graphics.viewport.zoom = 1e9;
    f.graphics.area.addUCSVertex(KtGePoint3d(5000.0, -5000.0, 0.0));
    EXPECT_EQ(f.graphics.area.getScreenVertexByIndex(0).x, INT_MAX);
    EXPECT_EQ(f.graphics.area.getScreenVertexByIndex(0).y, INT_MIN);
}

TEST(TavoAlphaWindow, AfterAZoomTheFirstCornerStaysOnItsDrawingPoint)
{
    AlphaWindowFixture f;
    f.drag(150, 80);
    f.graphics.viewport.zoom = 0.5;
    // Changing zoom does not move the stored screen points; this call derives them again from the
    // UCS points. The corner (50, 40) goes to (25, 20) and the cursor x from 150 to 75, while the
    // UCS vertex keeps its value.
    f.graphics.updateAlphaWindowVertexes();
    EXPECT_EQ(f.graphics.area.getScreenVertexByIndex(0).x, 25);
    EXPECT_EQ(f.graphics.area.getScreenVertexByIndex(0).y, 20);
    EXPECT_EQ(f.graphics.area.cursor().x, 75);
    EXPECT_EQ(f.graphics.area.getUCSVertexByIndex(0), KtGePoint3d(50.0, 40.0, 0.0));
}

TEST(TavoAlphaWindow, EndingTheWindowEmptiesItRepairsAndRedrawsTheCursor)
{
    AlphaWindowFixture f;
    f.drag(150, 80);
    EXPECT_FALSE(f.graphics.beginWindowAlpha(KtGePoint3d(9.0, 9.0, 0.0))); // active: nothing
    // The refused begin must not add (9, 9): the corner of the drag is still the single vertex.
    EXPECT_EQ(f.graphics.getAlphaPolygonVertexesCount(), 1);
    f.graphics.endWindowAlpha();
    EXPECT_FALSE(f.graphics.isAlphaDrawing());
    EXPECT_EQ(f.graphics.getAlphaPolygonVertexesCount(), 0);
    // The count includes the drag, so moving and ending together cost one full repair.
    EXPECT_EQ(f.graphics.repairs, 1);
    EXPECT_EQ(f.graphics.cursorDraws, 1);
    // An idle window is not ended twice: no second repair.
    f.graphics.endWindowAlpha();
    EXPECT_EQ(f.graphics.repairs, 1);
    EXPECT_EQ(f.graphics.cursorDraws, 1);

    // Graphics without an area answer neutrally.
    AlphaWindowNoAreaGraphics none;
    // Each forwarding method has to test the area pointer for null before using it; the answers
    // are false, null and 0.
    EXPECT_FALSE(none.beginWindowAlpha(KtGePoint3d()));
    EXPECT_FALSE(none.isAlphaDrawing());
    EXPECT_EQ(none.alphaWindowStyle(), nullptr);
    EXPECT_EQ(none.getAlphaPolygonVertexesCount(), 0);
}
