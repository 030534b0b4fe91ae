// The dynamic zoom: the box placed inside the overview, the overlays it paints, and a run at the
// scripted command line in which the cursor moves and sizes the box before Enter or Esc.

#include "PvZoomDynamic.h"

#include "ITavoGsView.h"
#include "ITavoScreenRenderer.h"
#include "KtDbHeaderVar.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "PvBiCmdsTestSupport.h"
#include "PvZoomUtil.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoPromptStatus.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr double kDynamicTol = 1e-9;

void expectDynamicRect(const KtGeExtents2d &rect, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(rect.minPoint().x, x1, kDynamicTol);
    EXPECT_NEAR(rect.minPoint().y, y1, kDynamicTol);
    EXPECT_NEAR(rect.maxPoint().x, x2, kDynamicTol);
    EXPECT_NEAR(rect.maxPoint().y, y2, kDynamicTol);
}

} // namespace

TEST(PvZoomDynamic, calcDynamicExtShiftsTheBoxIntoTheArea)
{
    struct Case
    {
        const char *name;
        KtGePoint2d centre;
        double halfHeight;
        double halfWidth;
        double x1, y1, x2, y2;
    };

    // The area runs from (0, 0) to (30, 20).
    const Case cases[] = {
            {"inside", {15, 10}, 2, 3, 12, 8, 18, 12},
            {"out on the left", {1, 10}, 2, 3, 0, 8, 6, 12},
            {"out on the right", {29, 10}, 2, 3, 24, 8, 30, 12},
            {"out below", {15, -5}, 2, 3, 12, 0, 18, 4},
            {"out above", {15, 19.5}, 2, 3, 12, 16, 18, 20},
            {"touching the edges stays", {3, 2}, 2, 3, 0, 0, 6, 4},
            {"larger than the area sticks out on the maximum side", {15, 10}, 15, 20, 0, 0, 40, 30},
            {"larger, centred beyond the maximum, sticks out on the minimum side",
             {50, 50},
             15,
             20,
             -10,
             -10,
             30,
             20},
            {"no size", {15, 10}, 0, 0, 15, 10, 15, 10},
    };
    const KtGeExtents2d area(KtGePoint2d(0, 0), KtGePoint2d(30, 20));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeExtents2d result;
        calcDynamicExt(area, c.centre, c.halfHeight, c.halfWidth, result);
        expectDynamicRect(result, c.x1, c.y1, c.x2, c.y2);
    }

    // The corners are added to what the result holds already.
    KtGeExtents2d grown(KtGePoint2d(-5, -5), KtGePoint2d(-4, -4));
    calcDynamicExt(area, KtGePoint2d(15, 10), 2, 3, grown);
    expectDynamicRect(grown, -5, -5, 18, 12);
}

namespace {

/// Keeps the polylines drawn and the pen set.
class DynamicTestRenderer : public ITavoScreenRenderer
{
public:
    bool polyline(const tagPOINT *points, int count) override
    {
        lines.emplace_back(points, points + count);
        return true;
    }

    bool polygon(const tagPOINT *, int, bool) override { return true; }

    bool point(const tagPOINT &) override { return true; }

    bool shellFaceOut(int, int, const tagPOINT *, const int *, const unsigned int *,
                      const KtGeVector3d *) override
    {
        return true;
    }

    bool polybezier(const tagPOINT *, int) override { return true; }

    bool beginPath() override { return true; }

    bool endPath() override { return true; }

    bool fillPath() override { return true; }

    bool strokePath() override { return true; }

    bool strokeAndFillPath() override { return true; }

    bool rasterImage(int, int, int, int, int, int, int, int, int, int, unsigned int) override
    {
        return true;
    }

    unsigned int setStrockColor(unsigned int c) override
    {
        colours.push_back(c);
        return std::exchange(colour, c);
    }

    unsigned int setFillColor(unsigned int) override { return 0; }

    int setStrockLineWidth(int w) override { return std::exchange(width, w); }

    int setStrockLineType(int t) override
    {
        types.push_back(t);
        return std::exchange(type, t);
    }

    unsigned int setDrawMode(unsigned int) override { return 8; }

    unsigned int drawMode() override { return 8; }

    std::vector<std::vector<tagPOINT>> lines;
    std::vector<unsigned int> colours;
    std::vector<int> types;
    unsigned int colour = 0x123456;
    int width = 3;
    int type = 7;
};

/// A view as the graphics hand it to short-term drawables, over a view of the tests whose
/// viewport turns display coordinates into pixels as they are.
class DynamicTestDrawView : public ITavoGsView
{
public:
    const KtGsView *asViewImpl() const override { return &view; }

    PvBiCmdsTestView view;
};

} // namespace

TEST(PvZoomDynamic, OverlaysDrawTheirOutlineAndMarkerInTheirOwnViewOnly)
{
    DynamicTestDrawView own;
    DynamicTestDrawView other;
    DynamicTestRenderer renderer;

    _ZoomExtentMarkRect mark(KtGeExtents2d(KtGePoint2d(1, 2), KtGePoint2d(11.7, 8)), 1, 0x00FF0000,
                             &own);
    EXPECT_EQ(mark.viewport(), &own);
    EXPECT_EQ(mark.draw(&other, nullptr, &renderer), 0) << "another view";
    EXPECT_EQ(mark.draw(nullptr, nullptr, &renderer), 0) << "no view";
    EXPECT_EQ(mark.draw(&own, nullptr, nullptr), 1) << "no renderer";
    EXPECT_TRUE(renderer.lines.empty());

    ASSERT_EQ(mark.draw(&own, nullptr, &renderer), 2);
    ASSERT_EQ(renderer.lines.size(), 1u);
    const std::vector<std::pair<int, int>> outline = {{1, 2}, {11, 2}, {11, 8}, {1, 8}, {1, 2}};
    ASSERT_EQ(renderer.lines[0].size(), outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(renderer.lines[0][i].x, outline[i].first) << i;
        EXPECT_EQ(renderer.lines[0][i].y, outline[i].second) << i;
    }
    EXPECT_EQ(renderer.colours, std::vector<unsigned int>({0x00FF0000u, 0x123456u}));
    EXPECT_EQ(renderer.types, std::vector<int>({1, 7}));
    EXPECT_EQ(renderer.colour, 0x123456u) << "the pen is given back";
    EXPECT_EQ(renderer.width, 3);
    EXPECT_EQ(renderer.type, 7);

    // The box: an X of 20 pixels at its middle while moving, an arrow of 30 at its right edge
    // while sizing, and no outline while it has no area.
    struct Case
    {
        const char *name;
        KtGeExtents2d rect;
        int mode;
        std::size_t lines;
        tagPOINT firstStart;
        tagPOINT firstEnd;
    };

    const Case cases[] = {
            {"moving", {{100, 100}, {200, 160}}, 0, 3, {140, 120}, {160, 140}},
            {"sizing", {{100, 100}, {200, 160}}, 1, 4, {200, 130}, {170, 130}},
            {"another mode", {{100, 100}, {200, 160}}, 5, 1, {0, 0}, {0, 0}},
            {"no area, moving", {{100, 100}, {100, 100}}, 0, 2, {90, 90}, {110, 110}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DynamicTestRenderer boxRenderer;
        _ZoomDynamicVpRect box(c.rect, 0, 0x00FFFFFF, nullptr);
        box.m_mode = c.mode;
        EXPECT_EQ(box.draw(&other, nullptr, &boxRenderer), 2) << "a box of no view draws anywhere";
        ASSERT_EQ(boxRenderer.lines.size(), c.lines);
        const bool outlined = c.rect.maxPoint().x > c.rect.minPoint().x;
        EXPECT_EQ(boxRenderer.lines[0].size(), outlined ? 5u : 2u);
        const std::vector<tagPOINT> &marker = boxRenderer.lines[outlined ? 1 : 0];
        if (c.lines > 1) {
            EXPECT_EQ(marker[0].x, c.firstStart.x);
            EXPECT_EQ(marker[0].y, c.firstStart.y);
            EXPECT_EQ(marker[1].x, c.firstEnd.x);
            EXPECT_EQ(marker[1].y, c.firstEnd.y);
        }
        EXPECT_EQ(boxRenderer.colour, 0x123456u);
    }
}

namespace {

/// A drawing whose extents run from (0, 0) to (30, 20), shown by the view of the tests (15 × 10
/// drawing units) with its record centred on (8, 6). The overview is then the extents with a
/// tenth more, centred on (15, 10): from (-1.5, -1) to (31.5, 21); the start view from (0.5, 1) to
/// (15.5, 11) lies inside it, so the first box has the start view's size.
class PvZoomDynamicTest : public PvBiCmdsCommandTest
{
protected:
    void SetUp() override
    {
        PvBiCmdsCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(drawing.database()->setExtmin(KtGePoint3d(0, 0, 0)), Tavo::eOk);
        ASSERT_EQ(drawing.database()->setExtmax(KtGePoint3d(30, 20, 0)), Tavo::eOk);
        setRecordView(KtGePoint2d(8, 6), 4.0, 6.0);
    }

    /// Starts the dynamic zoom on the document's fiber; it waits for the first cursor event.
    void startDynamic()
    {
        (void)runCommand([this](ITavoBuildInCommandContext *ctx) {
            // As the command machinery does, the run records into an undo record of its own.
            TavoUndoController *undo = curDocUndoController();
            EXPECT_NE(undo, nullptr);
            if (undo)
                EXPECT_EQ(undo->beginCommand(L"ZOOM", L"ZOOM", false, 3), Tavo::eOk);
            PvZoomUtil zoom(ctx);
            int status = 0;
            try {
                status = zoom.zoomDynamicSelect();
            } catch (const std::runtime_error &) {
                thrown = true;
            }
            if (undo)
                (void)undo->endCommand(false);
            return status;
        });
    }

    void expectRecord(double x, double y, double height, double width)
    {
        const RecordView view = recordView();
        EXPECT_NEAR(view.centre.x, x, kDynamicTol);
        EXPECT_NEAR(view.centre.y, y, kDynamicTol);
        EXPECT_NEAR(view.height, height, kDynamicTol);
        EXPECT_NEAR(view.width, width, kDynamicTol);
    }

    bool thrown = false;
};

} // namespace

TEST_F(PvZoomDynamicTest, EnterAcceptsTheBoxMovedAndSizedWithTheCursor)
{
    startDynamic();
    ASSERT_FALSE(finished());
    // The overview is shown under the three overlays, the box on top.
    expectRecord(15, 10, 22, 33);
    ASSERT_EQ(zoomGraphics.drawables.size(), 3u);
    auto *box = dynamic_cast<_ZoomDynamicVpRect *>(zoomGraphics.drawables[2]);
    ASSERT_NE(box, nullptr);
    auto *extents = dynamic_cast<_ZoomExtentMarkRect *>(zoomGraphics.drawables[0]);
    auto *start = dynamic_cast<_ZoomExtentMarkRect *>(zoomGraphics.drawables[1]);
    ASSERT_TRUE(extents && start);
    expectDynamicRect(extents->m_rect, 0, 0, 30, 20);
    EXPECT_EQ(extents->m_color, 0x00FF0000u);
    expectDynamicRect(start->m_rect, 0.5, 1, 15.5, 11);
    EXPECT_EQ(start->m_color, 0x0000FF00u);
    EXPECT_EQ(box->m_color, 0x00FFFFFFu) << "the model tab";
    // The cursor starts at (0, 0): the box of the start view's size is shifted into the overview.
    expectDynamicRect(box->m_rect, -1.5, -1, 13.5, 9);
    EXPECT_EQ(box->m_mode, 0);

    // The box follows the cursor's movement: 10 right and 3 up.
    move(10, 3);
    expectDynamicRect(box->m_rect, 8.5, 2, 23.5, 12);
    // A pick switches to sizing without moving the box.
    press(10, 3);
    EXPECT_EQ(box->m_mode, 1);
    expectDynamicRect(box->m_rect, 8.5, 2, 23.5, 12);
    // Sizing keeps the left edge: the centre 3 further right gives a half width of 10.5 and a
    // half height of 7 at the view's proportions.
    move(13, 3);
    expectDynamicRect(box->m_rect, 8.5, 0, 29.5, 14);
    // Further right the box stops growing at the overview's right edge, its centre half way.
    move(20, 3);
    const double halfHeight = 11.5 / 1.5;
    expectDynamicRect(box->m_rect, 8.5, 7 - halfHeight, 31.5, 7 + halfHeight);
    press(20, 3);
    EXPECT_EQ(box->m_mode, 0);

    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, Tavo::RTNORMAL);
    expectRecord(20, 7, 2 * halfHeight, 23);
    EXPECT_TRUE(zoomGraphics.drawables.empty());
    EXPECT_EQ(zoomGraphics.invalidations.back(), 2) << "a redraw, no regeneration";
}

TEST_F(PvZoomDynamicTest, EscPutsTheStartViewBack)
{
    startDynamic();
    move(10, 3);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, Tavo::RTCANCELLED);
    expectRecord(8, 6, 4, 6);
    EXPECT_TRUE(zoomGraphics.drawables.empty());
}

TEST_F(PvZoomDynamicTest, ABoxSizedToNothingKeepsTheStartView)
{
    startDynamic();
    move(10, 0);
    press(10, 0);
    // The cursor-driven centre goes back past the fixed left edge: no width and no height.
    move(0, 0);
    ASSERT_EQ(zoomGraphics.drawables.size(), 3u);
    auto *box = dynamic_cast<_ZoomDynamicVpRect *>(zoomGraphics.drawables[2]);
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->m_rect.maxPoint().y - box->m_rect.minPoint().y, 0.0, kDynamicTol);
    enter();
    ASSERT_TRUE(finished());
    expectRecord(8, 6, 4, 6);
    EXPECT_TRUE(zoomGraphics.drawables.empty());
}

TEST_F(PvZoomDynamicTest, InALayoutTheViewportEntityGetsTheBoxsCentreAndHeight)
{
    KtDbObjectId id;
    ASSERT_NO_FATAL_FAILURE(showLayoutViewport(KtGePoint2d(8, 6), 4.0, id));

    startDynamic();
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, Tavo::RTNORMAL);
    KtDbViewport *chosen = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, chosen, KtDb::kForRead), Tavo::eOk);
    EXPECT_NEAR(chosen->viewCenter().x, 6.0, kDynamicTol);
    EXPECT_NEAR(chosen->viewCenter().y, 4.0, kDynamicTol);
    EXPECT_NEAR(chosen->viewHeight(), 10.0, kDynamicTol);
    (void)chosen->close();
    expectRecord(8, 6, 4, 6);
}

namespace {

/// A requester whose point request fails by an exception, as a cancelled fiber does.
class DynamicThrowingInput : public TavoAcquireInput
{
public:
    int getPoint(double *) override { throw std::runtime_error("the input went away"); }

    static TavoAcquireInput *make() { return new DynamicThrowingInput; }
};

} // namespace

TEST_F(PvZoomDynamicTest, AnExceptionTakesTheOverlaysAwayToo)
{
    const TavoAcquireInput::Maker former = TavoAcquireInput::setMaker(&DynamicThrowingInput::make);
    startDynamic();
    (void)TavoAcquireInput::setMaker(former);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(zoomGraphics.drawables.empty());
}

TEST_F(PvZoomDynamicTest, WithoutABoxToShowNothingIsShownOrChanged)
{
    // An empty box: the minimum above the maximum.
    ASSERT_EQ(drawing.database()->setExtmin(KtGePoint3d(1e20, 1e20, 1e20)), Tavo::eOk);
    ASSERT_EQ(drawing.database()->setExtmax(KtGePoint3d(-1e20, -1e20, -1e20)), Tavo::eOk);
    ASSERT_EQ(drawing.database()->setLimmin(KtGePoint2d(5, 5)), Tavo::eOk);
    ASSERT_EQ(drawing.database()->setLimmax(KtGePoint2d(1, 1)), Tavo::eOk);
    startDynamic();
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, Tavo::RTFAILED);
    expectRecord(8, 6, 4, 6);
    EXPECT_TRUE(zoomGraphics.drawables.empty());
    EXPECT_EQ(zoomGraphics.repairs, 0);

    // Extents of a single point would make an overview of no height.
    ASSERT_EQ(drawing.database()->setExtmin(KtGePoint3d(5, 5, 0)), Tavo::eOk);
    ASSERT_EQ(drawing.database()->setExtmax(KtGePoint3d(5, 5, 0)), Tavo::eOk);
    startDynamic();
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, Tavo::RTFAILED);
    expectRecord(8, 6, 4, 6);
    EXPECT_EQ(zoomGraphics.repairs, 0);
}
