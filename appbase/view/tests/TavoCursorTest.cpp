// The drawing cursor in the active view of a document: which shapes each type paints, the pick
// and aperture boxes, the colours of the cross-hair, and exclusive-or drawing that a second draw
// undoes pixel for pixel.

#include "TavoCursor.h"

#include "PvGrQtPainterRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGrScreenRenderer.h"
#include "PvGsTestFakes.h"
#include "PvQtPainterWrapper.h"
#include "PvSnapHarness.h"
#include "PvSnapRealView.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "PvUser32.h"
#include "TavoNameToRegVarLink.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "CGrDrawSurface.h"

namespace {

// The snap harness's graphics with what the cursor asks of its view: a device rectangle of the
// view's size, a field as high as the view (one drawing unit per pixel), the viewport test, the
// graphic-edit flag and the two colours.
class CursorTestGraphics : public FakeSnapGraphics
{
public:
    // Answers for the active view alone. For null or another view it returns false and leaves rect
    // untouched.
    bool viewDeviceRect(const KtGsView *which, KtGsDCRect &rect) const override
    {
        if (!which || which != activeGsView())
            return false;
        rect.m_min.x = 0;
        rect.m_min.y = 0;
        rect.m_max.x = width;
        rect.m_max.y = height;
        return true;
    }

    double viewFieldHeight(const KtGsView *) const override { return double(height); }

    // Both arguments are ignored: a test flips inViewport to act as if the cursor had left the
    // viewport, without having to move the point.
    bool pointInViewport(const KtGsView *, const KtGePoint2d &) const override
    {
        return inViewport;
    }

    std::uint32_t getBKGColor(bool) const override { return background; }

    std::uint32_t getUseCrossColor(bool) const override { return cross; }

    // With these defaults the plain hair mask comes to 0xFFFFFF, so a test that leaves the colours
    // alone gets white strokes.
    bool inViewport = true;
    std::uint32_t background = 0x000000;
    std::uint32_t cross = 0xFFFFFF;
};

class TavoCursorTest : public PvSnapHarness
{
public:
    // A fatal assertion in the base SetUp ends just that function, so the failure flag has to be
    // looked at here before doc and its view are used. The view then points at a member of this
    // fixture, which outlives the base TearDown.
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        if (HasFatalFailure())
            return;
        cursorGraphics.database = db();
        cursorGraphics.width = 400;
        cursorGraphics.height = 300;
        doc->view->graphics = &cursorGraphics;
    }

    void TearDown() override
    {
        // Goes backwards because a variable may have been set several times. The aperture test
        // sets APBOX to 1, 0, 1, 1, so the later entries hold values the test itself wrote; the
        // first entry holds the value from before the test and must be written last. This comes
        // before the base TearDown.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            (void)tavoSetSysvarValue(tavoFindSysvar(it->first.c_str()), &it->second);
        PvSnapHarness::TearDown();
    }

    // Sets the 16-bit variable name, to be put back at the end of the test.
    void setShort(const wchar_t *name, short value)
    {
        // The assertions end just this helper, not the calling test, which goes on after a failure
        // here.
        const PvSysvarLink *row = tavoFindSysvar(name);
        ASSERT_NE(row, nullptr) << name;
        resbuf old{};
        ASSERT_TRUE(tavoGetSysvarValue(row, &old)) << name;
        // Saved before the new value is written, so a set that fails is still followed by a
        // restore.
        m_saved.emplace_back(name, old);
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(tavoSetSysvarValue(row, &rb), RTNORM) << name;
    }

    // Hands over the strokes recorded since the last call and empties the recorder by the swap.
    // Tests also call it for that effect alone, to drop strokes that the next count must not
    // include.
    std::vector<RecordingScreenRenderer::Stroke> strokes()
    {
        std::vector<RecordingScreenRenderer::Stroke> taken;
        taken.swap(cursorGraphics.renderer.strokes);
        return taken;
    }

    CursorTestGraphics cursorGraphics;
    TavoCursor cursor;

private:
    // Name and former value for each successful read in setShort, in the order of the calls;
    // TearDown depends on that order.
    std::vector<std::pair<std::wstring, resbuf>> m_saved;
};

// The half size of a five-point box stroke around (x, y), or -1 when the stroke is not one.
int cursorBoxHalfSize(const RecordingScreenRenderer::Stroke &stroke, int x, int y)
{
    // The half size is taken from the first point's x and the other coordinates must agree with
    // it, in this order of corners. Around (100, 80) with half size 12 the points are (88, 68),
    // (88, 92), (112, 92), (112, 68) and (88, 68) again. The same square begun at another corner
    // or run the other way round gives -1.
    if (stroke.points.size() != 5)
        return -1;
    const int h = x - stroke.points[0].x;
    const bool square = stroke.points[0].y == y - h && stroke.points[1].x == x - h
                        && stroke.points[1].y == y + h && stroke.points[2].x == x + h
                        && stroke.points[2].y == y + h && stroke.points[3].x == x + h
                        && stroke.points[3].y == y - h && stroke.points[4].x == x - h
                        && stroke.points[4].y == y - h;
    return square ? h : -1;
}

} // namespace

TEST_F(TavoCursorTest, PickBoxIsAtLeastTwoPixelsEachSide)
{
    cursor.setCursorType(TavoCursor::kEntSelect);
    // PICKBOX value, then the half size expected: 0 and 1 are raised to 2, while from 2 upwards
    // the value is used as it is, as 3 and 12 show.
    const std::pair<short, int> cases[] = {{0, 2}, {1, 2}, {3, 3}, {12, 12}};
    for (const auto &c : cases) {
        setShort(L"PICKBOX", c.first);
        cursor.draw(100, 80, false);
        const auto drawn = strokes();
        ASSERT_EQ(drawn.size(), 1u) << c.first;
        EXPECT_EQ(cursorBoxHalfSize(drawn[0], 100, 80), c.second) << c.first;
        EXPECT_TRUE(drawn[0].drawMode & 2u) << "drawn by exclusive-or";
        cursor.erase(100, 80);
        (void)strokes();
    }
}

TEST_F(TavoCursorTest, DrawAndEraseRepeatTheSameStrokesAndLeaveTheRendererAsItWas)
{
    // Values unlike those the cursor paints with (width 1, line type 0), so that a setting it
    // failed to put back would show in the comparison with before.
    cursorGraphics.renderer.colour = 0x123456;
    cursorGraphics.renderer.width = 3;
    cursorGraphics.renderer.lineType = 2;
    cursorGraphics.renderer.mode = 0x10;
    const RecordingScreenRenderer::State before = cursorGraphics.renderer.state();

    cursor.draw(200, 150, false);
    EXPECT_TRUE(cursor.isDrawn());
    const auto drawn = strokes();
    ASSERT_EQ(drawn.size(), 3u) << "two hairs and the pick box";
    for (const auto &stroke : drawn) {
        // The exclusive-or bit 2 is added to the mode already set: 0x10 | 2 = 0x12. The other bits
        // of the mode have to survive the draw.
        EXPECT_EQ(stroke.drawMode, 0x12u);
        EXPECT_EQ(stroke.width, 1);
        EXPECT_EQ(stroke.lineType, 0);
    }
    EXPECT_TRUE(cursorGraphics.renderer.state() == before);

    cursor.erase(200, 150);
    EXPECT_FALSE(cursor.isDrawn());
    const auto erased = strokes();
    // Must be fatal, since the loop below uses one index for both lists.
    ASSERT_EQ(erased.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(erased[i].points.size(), drawn[i].points.size());
        EXPECT_TRUE(std::equal(
                erased[i].points.begin(), erased[i].points.end(), drawn[i].points.begin(),
                [](const tagPOINT &a, const tagPOINT &b) { return a.x == b.x && a.y == b.y; }));
        EXPECT_EQ(erased[i].colour, drawn[i].colour);
    }
    // Erasing what is not on the screen paints nothing.
    cursor.erase(200, 150);
    EXPECT_TRUE(strokes().empty());
}

TEST_F(TavoCursorTest, TypesWithoutShapeAndHiddenTypesPaintNothing)
{
    for (int type : {0, 2, 3, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 1000}) {
        // Read before the type is changed: for 0 and for 20 and above, the draw must leave the
        // reported system cursor as it was in the round before.
        const TavoCursor::eCursorType shown = cursor.sysCursorType();
        cursor.setCursorType(TavoCursor::eCursorType(type));
        cursor.draw(50, 50, false);
        EXPECT_TRUE(strokes().empty()) << type;
        if (type == 0 || type >= 20) {
            EXPECT_FALSE(cursor.isDrawn()) << type;
            EXPECT_EQ(cursor.sysCursorType(), shown) << type;
        }
        // Makes the next draw start afresh without an erase. Otherwise strokes that take away the
        // old cursor could mix with those of the new one, and the loops here count the strokes of
        // a single draw.
        cursor.setGraphicsUpdate();
    }
}

TEST_F(TavoCursorTest, OutsideTheViewOrItsViewportTheSystemCursorShows)
{
    // x = 500 lies beyond the 400 pixel width that SetUp gives the view, so this point fails the
    // device rectangle, whereas the later half of the test fails the viewport check instead.
    cursor.draw(500, 50, false);
    EXPECT_EQ(cursor.sysCursorType(), TavoCursor::kArrow);
    EXPECT_FALSE(cursor.isDrawn());

    cursor.draw(50, 50, false);
    EXPECT_EQ(cursor.sysCursorType(), TavoCursor::kCrossHair);
    (void)strokes();
    cursorGraphics.inViewport = false;
    // The erase is refused because the viewport test now fails. It paints nothing and must not
    // clear the drawn flag, or the strokes left at (50, 50) would be forgotten.
    cursor.erase(60, 60);
    EXPECT_EQ(cursor.sysCursorType(), TavoCursor::kArrow);
    EXPECT_TRUE(cursor.isDrawn()) << "the cursor is still where it was drawn";
    EXPECT_TRUE(strokes().empty());
}

TEST_F(TavoCursorTest, DuringAGraphicEditNothingIsPainted)
{
    cursorGraphics.setGraphicEditing(true);
    cursor.setCursorType(TavoCursor::kEntSelect);
    cursor.draw(50, 50, false);
    // The type is still taken over and reported during the edit; just the painting and the drawn
    // flag are held back.
    EXPECT_EQ(cursor.sysCursorType(), TavoCursor::kEntSelect);
    EXPECT_FALSE(cursor.isDrawn());
    EXPECT_TRUE(strokes().empty());
}

TEST_F(TavoCursorTest, TheApertureBoxShowsOnlyWithApboxAndRunningSnaps)
{
    struct Case
    {
        short apbox;
        short osmode;
        bool box;
    };

    // The box needs APBOX on and a snap set in OSMODE. The value 0x4000 is not zero, yet by itself
    // it does not bring up the box, so a plain test for a non-zero OSMODE would be wrong.
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {1, 0x4000, false}};
    setShort(L"APERTURE", 7);
    cursor.setCursorType(TavoCursor::kCrossHairWithRect);
    for (const Case &c : cases) {
        setShort(L"APBOX", c.apbox);
        setShort(L"OSMODE", c.osmode);
        cursor.draw(100, 100, false);
        const auto drawn = strokes();
        // The box is painted after the two hairs, so it is the third stroke, and index 2 exists
        // just when the box is expected.
        ASSERT_EQ(drawn.size(), c.box ? 3u : 2u) << c.apbox << " " << c.osmode;
        if (c.box)
            EXPECT_EQ(cursorBoxHalfSize(drawn[2], 100, 100), 7);
        cursor.setGraphicsUpdate();
    }
}

TEST_F(TavoCursorTest, PlainHairsTakeTheMaskOrInvertWhenTheColoursAgree)
{
    struct Case
    {
        std::uint32_t background;
        std::uint32_t cross;
        std::uint32_t plain;
    };

    // Where the colours differ, the mask is their exclusive-or without the top byte: 0x202020 ^
    // 0xFFFFFF = 0xDFDFDF, and painting that over the background gives the cross colour. Equal
    // colours would give 0, a mask that changes nothing, so white is used instead. The last case
    // shows the top byte of 0xFF000000 being dropped.
    const Case cases[] = {{0x000000, 0x000000, 0xFFFFFF},
                          {0x336699, 0x336699, 0xFFFFFF},
                          {0x000000, 0xFFFFFF, 0xFFFFFF},
                          {0x202020, 0xFFFFFF, 0xDFDFDF},
                          {0xFF000000, 0x0000FF, 0x0000FF}};
    for (const Case &c : cases) {
        cursorGraphics.background = c.background;
        cursorGraphics.cross = c.cross;
        // Comes after the colours are changed and before the draw, so that the hairs are worked
        // out anew from them.
        cursor.invalidateCursor();
        cursor.draw(100, 100, false);
        EXPECT_EQ(cursor.crossHair().plainColor(), c.plain) << std::hex << c.background;
        const auto drawn = strokes();
        ASSERT_EQ(drawn.size(), 3u);
        for (const auto &stroke : drawn)
            EXPECT_EQ(stroke.colour, c.plain);
        cursor.setGraphicsUpdate();
    }
}

TEST_F(TavoCursorTest, HairLengthFollowsCursorsizeOfTheDisplay)
{
    // The application must exist before the display is measured. A size of 0 would make both
    // expected lengths 0 and the test meaningless, hence the assertion after it.
    pvGrEnsureQtApp();
    const int display = std::max(GetSystemMetrics(16), GetSystemMetrics(17));
    ASSERT_GT(display, 0);

    struct Case
    {
        short size;
        int half;
    };

    // CURSORSIZE per cent of the display in all; 100 reaches past every edge.
    const Case cases[] = {{5, int(display * 0.05 * 0.5)}, {100, display * 3}};
    for (const Case &c : cases) {
        setShort(L"CURSORSIZE", c.size);
        cursor.invalidateCursor();
        cursor.draw(100, 100, false);
        (void)strokes();
        // The end points are offsets from the cursor position, not device coordinates: index 0 is
        // the positive end and index 1 the negative, so the draw position 100 does not appear in
        // the expected values.
        const tagPOINT *x = cursor.crossHair().line(0);
        const tagPOINT *y = cursor.crossHair().line(1);
        EXPECT_EQ(x[0].x, c.half) << c.size;
        EXPECT_EQ(x[1].x, -c.half) << c.size;
        EXPECT_EQ(x[0].y, 0);
        EXPECT_EQ(y[0].y, c.half) << c.size;
        EXPECT_EQ(y[1].y, -c.half) << c.size;
        cursor.setGraphicsUpdate();
    }
}

TEST_F(TavoCursorTest, TheTintOptionGivesEachHairItsOwnColour)
{
    // The option is a global that outlives the test. It is put back straight after the draw,
    // before the first assertion that could leave the function early.
    const short saved = g_reg_PV_USECROSSTAIN;
    g_reg_PV_USECROSSTAIN = 1;
    cursorGraphics.background = 0x102030;
    cursor.invalidateCursor();
    cursor.draw(100, 100, false);
    g_reg_PV_USECROSSTAIN = saved;
    EXPECT_TRUE(cursor.crossHair().tinted());
    const auto drawn = strokes();
    ASSERT_EQ(drawn.size(), 4u) << "three hairs and the pick box";
    // On the background the hairs show red, green and blue; the box keeps the plain colour.
    EXPECT_EQ(drawn[0].colour ^ 0x102030u, 0x0000FFu);
    EXPECT_EQ(drawn[1].colour ^ 0x102030u, 0x00FF00u);
    EXPECT_EQ(drawn[2].colour ^ 0x102030u, 0xFF0000u);
    EXPECT_EQ(drawn[3].colour, 0x102030u ^ 0xFFFFFFu);
}

// The cross-hair painted by the graphics system's Qt renderer into an image with a pattern of
// colours, all opaque: one draw keeps every pixel opaque, a second restores the image.
TEST_F(TavoCursorTest, DrawingTwiceRestoresEveryPixel)
{
    pvGrEnsureQtApp();
    const int w = 120;
    const int h = 90;
    cursorGraphics.width = w;
    cursorGraphics.height = h;
    // At 100 the hairs reach three times the display size to each side, so they cross the whole
    // small image wherever the cursor stands.
    setShort(L"CURSORSIZE", 100);

    class ImageRenderer : public PvGrQtPainterRenderer
    {
    public:
        explicit ImageRenderer(QImage *target) : PvGrQtPainterRenderer(nullptr)
        {
            wrapper.setWrappedDevice(target);
        }

        // Painting has to end here, while wrapper still exists: members are destroyed before the
        // base class destructor runs, and by then getPainter no longer reaches this override.
        ~ImageRenderer() override { endDraw(); }

        PvQtPainterWrapper *getPainter() override { return &wrapper; }

        PvQtPainterWrapper wrapper;
    };

    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        QImage image(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y,
                               0xFF000000u | std::uint32_t((x * 37 + y * 11) & 0xFF) << 16
                                       | std::uint32_t((x * 5) & 0xFF) << 8
                                       | std::uint32_t((y * 3) & 0xFF));
        const QImage original = image.copy();

        PvFakeGsDevice device;
        PvFakeGsView view;
        view.setDevice(&device);
        view.setViewport(0, 0, w, h);
        // The field equals the viewport in size, which gives one drawing unit per pixel.
        view.setField(w, h);
        TavoCursorCrossHair &hair = cursor.crossHair();
        hair.setRegenPending(true);
        hair.setDrawBox(true);
        hair.setHalfSize(4);
        // Placed once for both passes, as the second must hit exactly the same pixels. With half
        // size 4 the box spans x from 46 to 54, so the pixel (10, 40) checked below lies on the
        // horizontal hair alone, clear of the box and of the vertical hair at x = 50.
        hair.place(cursorGraphics.activeGsView(), &view, 50, 40);

        // Runs one complete pass with a renderer of its own. The screen renderer is begun inside
        // the Qt renderer and ended before it, and both are finished before the caller reads the
        // image.
        auto paint = [&]() {
            ImageRenderer renderer(&image);
            renderer.setDevice(&device);
            renderer.beginDraw(&view);
            PvGrScreenRenderer screen(&renderer);
            (void)screen.beginDraw(&view);
            const int result = hair.draw(&view, &cursorGraphics.viewport, &screen);
            (void)screen.endDraw();
            renderer.endDraw();
            return result;
        };

        ASSERT_EQ(paint(), 2);
        EXPECT_NE(image, original) << "the cross-hair changed the image";
        int changed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 0xFF) << x << "," << y;
                changed += image.pixel(x, y) != original.pixel(x, y);
            }
        // For this image the bound is 120 + 90 - 10 = 200 pixels. A single hair with the box could
        // not reach it; the 10 leaves room for the crossing points.
        EXPECT_GE(changed, w + h - 10) << "both hairs across the view";
        // On the hair the colour channels are inverted (white by exclusive-or).
        EXPECT_EQ(image.pixel(10, 40) & 0xFFFFFFu, ~original.pixel(10, 40) & 0xFFFFFFu);

        ASSERT_EQ(paint(), 2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(image.pixel(x, y), original.pixel(x, y)) << x << "," << y;
    }
}

// The software surface's exclusive-or mode with the cursor's strokes: the alpha byte stays
// opaque and a second pass restores the buffer.
TEST_F(TavoCursorTest, SoftwareSurfaceXorKeepsAlphaAndUndoesItself)
{
    cursor.draw(60, 50, false);
    const auto drawn = strokes();
    ASSERT_EQ(drawn.size(), 3u);

    const int w = 120;
    const int h = 100;
    std::vector<unsigned char> buffer(std::size_t(w * h * 4));
    // The fourth byte of each pixel is the opaque alpha; the rest follow a pattern that wraps at
    // 256, for example i = 40 gives 280 - 256 = 24.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = (i % 4 == 3) ? 0xFF : static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> original = buffer;

    // The surface paints straight into buffer, which must therefore stay alive and must not be
    // resized while the surface is in use.
    CGrDrawSurfaceFor4ByteDepth surface(buffer.data(), w, h);
    surface.setDrawMode(CGrDrawSurface::kXorMode);
    for (const auto &stroke : drawn)
        surface.Polyline(stroke.points.data(), int(stroke.points.size()), stroke.colour);
    EXPECT_NE(buffer, original);
    for (std::size_t i = 3; i < buffer.size(); i += 4)
        ASSERT_EQ(buffer[i], 0xFF) << i;
    for (const auto &stroke : drawn)
        surface.Polyline(stroke.points.data(), int(stroke.points.size()), stroke.colour);
    EXPECT_EQ(buffer, original);
}

// Run under Xvfb with a 1920 x 1080 screen (registered as a test of its own, filtered to the
// tests named Display): the cursor size is a share of the real display. Elsewhere it is skipped.
TEST_F(TavoCursorTest, DisplayCursorsizeFiveOnA1920PixelScreenIs48PixelsEachSide)
{
    // Qt keeps references to argc and argv for as long as the application lives, so they are
    // static. The application is not deleted and stays for the tests that follow.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "PvAppBaseViewTests";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || GetSystemMetrics(16) != 1920 || GetSystemMetrics(17) != 1080) {
        // Where the test is registered to run on such a screen, not having one is a failure.
        if (std::getenv("PV_CURSOR_DISPLAY_REQUIRED"))
            FAIL() << "no 1920 x 1080 screen: " << GetSystemMetrics(16) << " x "
                   << GetSystemMetrics(17) << " on "
                   << QGuiApplication::platformName().toStdString();
        GTEST_SKIP() << "needs a 1920 x 1080 screen";
    }
    // 5 per cent of 1920 is 96 pixels, half of it to each side: 48.
    setShort(L"CURSORSIZE", 5);
    cursor.invalidateCursor();
    cursor.draw(200, 150, false);
    const auto drawn = strokes();
    ASSERT_EQ(drawn.size(), 3u);
    // In a plan view at one drawing unit per pixel: 96 pixels in all.
    EXPECT_EQ(drawn[0].points[0].x, 200 + 48);
    EXPECT_EQ(drawn[0].points[1].x, 200 - 48);
    EXPECT_EQ(drawn[1].points[0].y, 150 + 48);
    EXPECT_EQ(drawn[1].points[1].y, 150 - 48);
}

namespace {

// The real view's graphics with the field height and viewport test of the real view.
class CursorRealGraphics : public PvSnapRealGraphics
{
public:
    // These overrides look the view up by realView and answer 0 or false when it gives null, so
    // the cursor can ask about a view that has no real counterpart.
    double viewFieldHeight(const KtGsView *which) const override
    {
        const PvGsViewImpl *view = realView(which);
        return view ? view->fieldHeight() : 0.0;
    }

    bool pointInViewport(const KtGsView *which, const KtGePoint2d &point) const override
    {
        const PvGsViewImpl *view = realView(which);
        return view && view->pointInViewport(point);
    }

    int snapStyle(const KtGsView *which) const override
    {
        const PvGsViewImpl *view = realView(which);
        return view ? view->snapStyle() : 0;
    }

    int snapIsoPair(const KtGsView *which) const override
    {
        const PvGsViewImpl *view = realView(which);
        return view ? view->snapPair() : 0;
    }
};

class TavoCursorRealViewTest : public PvSnapRealView
{
public:
    // Loads the drawing, then copies the scene, database and size from real and makes the
    // document's view use graphics3, whose overrides the cursor needs. On false nothing has been
    // switched over, and the callers skip their test.
    bool show(const std::string &name)
    {
        if (!load(name))
            return false;
        graphics3.scene = real.scene;
        graphics3.database = real.database;
        graphics3.width = real.width;
        graphics3.height = real.height;
        doc->view->graphics = &graphics3;
        return true;
    }

    // Moves the camera to 100 units from the unchanged target and keeps the field size, so the
    // scale stays the same. The direction runs from the target to the camera: (1, 0, 0) looks back
    // along negative X.
    void lookFrom(const KtGeVector3d &direction, const KtGeVector3d &up)
    {
        PvGsViewImpl *view = scene->view.get();
        const KtGePoint3d target = view->target();
        view->setView(target + direction * 100.0, target, up, view->fieldWidth(),
                      view->fieldHeight());
    }

    // One self-contained draw: the hairs are worked out anew, the strokes taken out of the
    // recorder, and the cursor reset so that the next call does not begin by erasing this one.
    std::vector<RecordingScreenRenderer::Stroke> paint(int x, int y)
    {
        cursor.invalidateCursor();
        cursor.draw(x, y, false);
        std::vector<RecordingScreenRenderer::Stroke> taken;
        taken.swap(graphics3.renderer.strokes);
        cursor.setGraphicsUpdate();
        return taken;
    }

    CursorRealGraphics graphics3;
    TavoCursor cursor;
};

constexpr const char *kCursorRealDrawing = "dxf/ezdxf/examples__edgeminer__3_us_main.dxf";

} // namespace

TEST_F(TavoCursorRealViewTest, PlanViewHairsArePlainAndAShareOfTheDisplay)
{
    if (!show(kCursorRealDrawing))
        GTEST_SKIP() << "corpus drawing missing";
    const auto drawn = paint(640, 512);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_FALSE(cursor.crossHair().show3d());
    const int display = std::max(GetSystemMetrics(16), GetSystemMetrics(17));
    resbuf size{};
    ASSERT_TRUE(tavoGetSysvarValue(tavoFindSysvar(L"CURSORSIZE"), &size));
    // The formula below holds under 100 only; at 100 the hairs take a fixed multiple of the
    // display size instead.
    ASSERT_LT(size.resval.rint, 100);
    const double half = display * size.resval.rint / 200.0;
    const tagPOINT *x = cursor.crossHair().line(0);
    const tagPOINT *y = cursor.crossHair().line(1);
    // The 2 pixels allow for both end points being whole numbers.
    EXPECT_NEAR(std::abs(x[0].x - x[1].x), 2 * half, 2.0);
    EXPECT_NEAR(std::abs(y[0].y - y[1].y), 2 * half, 2.0);
    EXPECT_EQ(x[0].y, x[1].y);
    EXPECT_EQ(y[0].x, y[1].x);
    EXPECT_EQ(drawn[0].colour, cursor.crossHair().plainColor());
}

TEST_F(TavoCursorRealViewTest, LookingAlongXDrawsTheYAndZHairs)
{
    if (!show(kCursorRealDrawing))
        GTEST_SKIP() << "corpus drawing missing";
    lookFrom(KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0, 1));
    const auto drawn = paint(640, 512);
    // The X axis points at the viewer and leaves no stroke, so the list is the Y hair, the Z hair
    // and the pick box.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_FALSE(cursor.crossHair().show3d());
    // The Y hair lies across the screen, the Z hair up it.
    EXPECT_EQ(drawn[0].points[0].y, drawn[0].points[1].y);
    EXPECT_NE(drawn[0].points[0].x, drawn[0].points[1].x);
    EXPECT_EQ(drawn[1].points[0].x, drawn[1].points[1].x);
    EXPECT_NE(drawn[1].points[0].y, drawn[1].points[1].y);
}

TEST_F(TavoCursorRealViewTest, ASouthEastViewShowsThreeTintedHairsLongerOnThePositiveSide)
{
    if (!show(kCursorRealDrawing))
        GTEST_SKIP() << "corpus drawing missing";
    // The up vector is square to the direction: 1 * -1 + -1 * 1 + 1 * 2 = 0.
    lookFrom(KtGeVector3d(1, -1, 1).normal(), KtGeVector3d(-1, 1, 2).normal());
    const auto drawn = paint(640, 512);
    ASSERT_EQ(drawn.size(), 4u) << "three hairs and the pick box";
    EXPECT_TRUE(cursor.crossHair().show3d());
    const std::uint32_t bk = graphics3.getBKGColor(true) & 0xFFFFFFu;
    EXPECT_EQ(drawn[0].colour ^ bk, 0x0000FFu);
    EXPECT_EQ(drawn[1].colour ^ bk, 0x00FF00u);
    EXPECT_EQ(drawn[2].colour ^ bk, 0xFF0000u);
    // The X and Y hairs; the Z hair's growth is truncated to whole drawing units, which a
    // drawing of small units does not reach.
    for (int i = 0; i < 2; ++i) {
        const tagPOINT *hair = cursor.crossHair().line(i);
        const double positive = std::hypot(double(hair[0].x), double(hair[0].y));
        const double negative = std::hypot(double(hair[1].x), double(hair[1].y));
        EXPECT_GT(positive, negative) << "hair " << i;
    }
    // Every hair passes through the cursor position.
    for (int i = 0; i < 3; ++i) {
        const tagPOINT *hair = cursor.crossHair().line(i);
        // The ends are offsets from the cursor, so a dot product of zero or less means they do not
        // lie on the same side of it. For (30, -10) and (-24, 8) it is -720 - 80 = -800. Zero
        // covers an end that falls on the cursor itself.
        EXPECT_LE(double(hair[0].x) * hair[1].x + double(hair[0].y) * hair[1].y, 0.0) << i;
    }
}

TEST_F(TavoCursorRealViewTest, IsometricPlanesTurnTheHairs)
{
    if (!show(kCursorRealDrawing))
        GTEST_SKIP() << "corpus drawing missing";
    // SNAPSTYL and SNAPISOPAIR are the active view's.
    PvGsViewImpl *view = scene->view.get();

    struct Case
    {
        short pair;
        double xAngle;
        double yAngle;
    };

    // Left, top and right planes: the two hairs' directions in degrees, up the screen positive.
    const Case cases[] = {{0, 150, 90}, {1, 150, 30}, {2, 30, 90}};
    view->setSnapStyle(1);
    for (const Case &c : cases) {
        view->setSnapPair(c.pair);
        const auto drawn = paint(640, 512);
        // Still four strokes, although the Z hair has shrunk to a point.
        ASSERT_EQ(drawn.size(), 4u) << c.pair;
        // Screen y grows downwards, hence the minus sign. Adding 360 and folding at 180 makes the
        // result independent of which end comes first: -30 becomes 330 and then 150, the same as
        // for the hair reversed.
        auto angle = [](const tagPOINT *hair) {
            const double degrees =
                    std::atan2(-double(hair[0].y - hair[1].y), double(hair[0].x - hair[1].x))
                    * 180.0 / 3.14159265358979323846;
            return std::fmod(degrees + 360.0, 180.0);
        };
        EXPECT_NEAR(angle(cursor.crossHair().line(0)), c.xAngle, 1.5) << c.pair;
        EXPECT_NEAR(angle(cursor.crossHair().line(1)), c.yAngle, 1.5) << c.pair;
        const tagPOINT *z = cursor.crossHair().line(2);
        EXPECT_TRUE(z[0].x == z[1].x && z[0].y == z[1].y) << "no Z hair";
        const std::uint32_t bk = graphics3.getBKGColor(true) & 0xFFFFFFu;
        // The isometric hairs carry the tints even though this test does not turn the tint option
        // on.
        EXPECT_EQ(drawn[0].colour ^ bk, 0x0000FFu);
    }
}
