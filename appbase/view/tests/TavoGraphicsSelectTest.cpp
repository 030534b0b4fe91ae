// Picking, window selection and grip snapping of the graphics object, against a recording view.
#include "KtGeMatrix3d.h"
#include "PvDoSelectorLink.h"
#include "PvFakeGripManager.h"
#include "PvGsGrip.h"
#include "PvGsGripManager.h"
#include "PvGsTestFakes.h"
#include "PvSelectHarness.h"
#include "TavoAlphaWindow.h"
#include "TavoCycleSelectSet.h"
#include "TavoEntSelectParameter.h"
#include "TavoGraphics.h"
#include "TavoGraphicsProcInter.h"
#include "TavoNameToRegVarLink.h"
#include "TavoPickfirstProc.h"
#include "TavoSelectSet.h"
#include "TavoSelectedEntInfo.h"
#include "TavoTickCount.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

KtDbObjectId graphicsSelectId(std::uintptr_t value)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(value));
}

/// A view that records the selection requests and answers the hits the test gives it.
class GraphicsSelectView : public PvFakeGsView
{
public:
    bool windowSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2, bool inside,
                      PvVector<PvDoFullSubentPathGsMarker> &paths,
                      ITavoProcInterrupter *interrupter) override
    {
        ++windowCalls;
        low = corner1;
        high = corner2;
        lastInside = inside;
        lastInterrupter = interrupter;
        paths.setLogicalLength(0);
        for (const KtDbObjectId &id : hits) {
            PvDoFullSubentPathGsMarker hit;
            hit.path.push_back(space);
            hit.path.push_back(id);
            paths.push_back(hit);
        }
        return answer;
    }

    bool selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet &, bool,
                           ITavoProcInterrupter *interrupter) override
    {
        lastMode = parameter.selectionMode;
        lastInterrupter = interrupter;
        return answer;
    }

    bool targetBoxPickSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                             KtDbObjectId &id, ITavoProcInterrupter *) override
    {
        low = corner1;
        high = corner2;
        if (hits.empty())
            return false;
        id = hits.front();
        return true;
    }

    bool targetBoxHoverSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                              KtArray<KtDbObjectId> &ids,
                              ITavoProcInterrupter *interrupter) override
    {
        low = corner1;
        high = corner2;
        lastInterrupter = interrupter;
        ids.setLogicalLength(0);
        for (const KtDbObjectId &id : hits)
            ids.append(id);
        return answer;
    }

    bool selectByPickParam(const TavoEntSelectParameter &parameter, const KtGePoint3d &,
                           KtDbObjectId entityId, TavoSelectSet &selectSet,
                           ITavoProcInterrupter *) override
    {
        lastMode = parameter.selectionMode;
        lastType = parameter.selectionType;
        lastVertices = parameter.points.length();
        selectSet.append(entityId);
        return answer;
    }

    void drawEntity(const PvVector<KtDbObjectId> &path, unsigned int flags, const KtGeMatrix3d *,
                    const PvVector<int> *, const ITavoProcInterrupter *) override
    {
        drawnPaths.push_back(std::vector<KtDbObjectId>(path.begin(), path.end()));
        drawFlags = flags;
    }

    void drawUcsIcon(unsigned int drawMode) override { ucsIconModes.push_back(drawMode); }

    KtGeMatrix3d worldToDeviceMatrix() const override { return worldToDevice; }

    KtGeMatrix3d screenMatrix() const override { return KtGeMatrix3d::kIdentity; }

    KtDbObjectId getDbViewportObjectId() const override { return graphicsSelectId(0x77); }

    void getViewport(KtGsDCRectDouble &rect) const override
    {
        rect.m_min.x = 0.0;
        rect.m_min.y = 0.0;
        rect.m_max.x = width;
        rect.m_max.y = height;
    }

    PvGsDeviceImpl *getDevice() const override { return topDevice; }

    std::vector<KtDbObjectId> hits;
    KtDbObjectId space = graphicsSelectId(0x10);
    bool answer = true;
    int windowCalls = 0;
    KtGePoint3d low, high;
    bool lastInside = false;
    ITavoProcInterrupter *lastInterrupter = nullptr;
    int lastMode = -1;
    int lastType = -1;
    std::vector<std::vector<KtDbObjectId>> drawnPaths;
    unsigned drawFlags = 0;
    int lastVertices = 0;
    std::vector<unsigned> ucsIconModes;
    KtGeMatrix3d worldToDevice;
    double width = 100.0;
    double height = 100.0;
    PvGsDeviceImpl *topDevice = nullptr;
};

/// A device whose topmost view at every point is the one the test gives, and which keeps the
/// point it was asked for.
class GraphicsSelectDevice : public PvFakeGsDevice
{
public:
    KtGsView *getTopGsViewOnDevicePoint(const KtGePoint2d &point) const override
    {
        asked = point;
        return top;
    }

    void drawGripNodeInAllVps(const KtGsDCRect &rect) override { gripRects.push_back(rect); }

    KtGsView *top = nullptr;
    mutable KtGePoint2d asked;
    std::vector<KtGsDCRect> gripRects;
};

/// A grip manager that keeps what it was told about the grip under the cursor.
class GraphicsSelectGripManager : public PvFakeGripManager
{
public:
    bool setMagneticGrip(KtGsView *view, ITavoGrip *grip) override
    {
        magnetViews.push_back(view);
        magnetGrips.push_back(grip);
        return grip == nullptr && !magnetGrips.empty();
    }

    std::vector<KtGsView *> magnetViews;
    std::vector<ITavoGrip *> magnetGrips;
};

/// A viewport whose regular plane is its UCS shifted by offset, and whose world is that plane
/// shifted once more.
class GraphicsSelectViewport : public TavoViewport
{
public:
    ITavoGsView *gsView() override { return view; }

    const ITavoGsView *gsView() const override { return view; }

    KtGePoint3d ucs2rpp(const KtGePoint3d &p) const override { return p + offset; }

    bool rpp2wcs(const KtGePoint3d *points, int count, KtGePoint3d *out) const override
    {
        for (int i = 0; i < count; ++i)
            out[i] = points[i] + offset;
        return true;
    }

    KtGePoint3d ucs2wcs(const KtGePoint3d &p) const override { return p; }

    PvGsViewImpl *view = nullptr;
    KtGeVector3d offset{10.0, 0.0, 0.0};
};

class GraphicsSelectGraphics : public TavoGraphics
{
public:
    TavoViewport *activeTavoViewport() const override { return viewport; }

    ITavoGripManager *gsGripManager() const override { return grips; }

    TavoCycleSelectSet *cycleSelectSet() override { return &cycle; }

    TavoAlphaWindow *alphaWindow() const override { return area; }

    bool isCursorDrawn() const override { return cursorDrawn; }

    void paintCursor(int x, int y, bool erase) override
    {
        cursorDrawn = !erase;
        paints.push_back({x, y, erase});
    }

    void repairScreenRect(const KtGsDCRect *) override { ++repairs; }

    TavoCursor &screenCursor() { return cursor; }

    const PvVector<KtDbObjectId> &hovered() const { return hoverPath; }

    struct Paint
    {
        int x, y;
        bool erase;
    };

    TavoViewport *viewport = nullptr;
    TavoAlphaWindow *area = nullptr;
    bool cursorDrawn = false;
    std::vector<Paint> paints;
    int repairs = 0;
    ITavoGripManager *grips = nullptr;
    TavoCycleSelectSet cycle;
};

/// Two lines of the harness drawing that the recording view answers as its hits.
class GraphicsSelectTest : public PvSelectHarness
{
protected:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        first = addLine(0, 0, 1, 1);
        second = addLine(2, 2, 3, 3);
        viewport.view = &view;
        selecting.viewport = &viewport;
    }

    KtDbObjectId first, second;

    GraphicsSelectView view;
    GraphicsSelectViewport viewport;
    GraphicsSelectGraphics selecting;
};

} // namespace

TEST_F(GraphicsSelectTest, WindowDirectionDecidesCrossingAndEveryHitKeepsBothWorldCorners)
{
    struct Case
    {
        double fromX, toX;
        bool inside;
        int flag;
    };

    for (const Case c : {Case{0.0, 5.0, true, 0}, Case{5.0, 0.0, false, 1}}) {
        SCOPED_TRACE(c.fromX);
        view.hits = {first, second};
        TavoSelectSet set;
        ASSERT_TRUE(selecting.windowSelect(KtGePoint3d(c.fromX, 4.0, 0.0),
                                           KtGePoint3d(c.toX, 1.0, 0.0), &set, false));
        EXPECT_EQ(view.lastInside, c.inside);
        EXPECT_EQ(view.lastInterrupter, nullptr);
        // The box is the extents of the corners in the regular plane.
        EXPECT_DOUBLE_EQ(view.low.x, 10.0);
        EXPECT_DOUBLE_EQ(view.low.y, 1.0);
        EXPECT_DOUBLE_EQ(view.high.x, 15.0);
        EXPECT_DOUBLE_EQ(view.high.y, 4.0);
        ASSERT_EQ(set.length(), 2);
        for (int i = 0; i < 2; ++i) {
            const selected_entity *entry = set.getAt(i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->mainId, view.hits[i]);
            const TavoSelectedEntInfo *info = entry->info;
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->selType, 2);
            EXPECT_EQ(info->selMode, c.flag);
            EXPECT_EQ(info->value, -1);
            ASSERT_EQ(info->points.length(), 2);
            EXPECT_DOUBLE_EQ(info->points[0].x, c.fromX + 20.0);
            EXPECT_DOUBLE_EQ(info->points[1].x, c.toX + 20.0);
        }
    }
}

TEST_F(GraphicsSelectTest, WindowWithoutViewOrConvertibleCornerAsksNothing)
{
    TavoSelectSet set;
    viewport.offset = KtGeVector3d(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
    EXPECT_FALSE(selecting.windowSelect(KtGePoint3d(), KtGePoint3d(1, 1, 0), &set, true));
    EXPECT_EQ(view.windowCalls, 0);

    viewport.offset = KtGeVector3d();
    view.answer = false;
    view.hits = {first};
    EXPECT_FALSE(selecting.windowSelect(KtGePoint3d(), KtGePoint3d(1, 1, 0), &set, true));
    EXPECT_NE(view.lastInterrupter, nullptr);
    EXPECT_EQ(set.length(), 0);

    viewport.view = nullptr;
    EXPECT_FALSE(selecting.windowSelect(KtGePoint3d(), KtGePoint3d(1, 1, 0), &set, true));
    EXPECT_EQ(view.windowCalls, 1);
}

TEST_F(GraphicsSelectTest, BoxParameterDecidesItsModeByTheVertexDirection)
{
    TavoSelectSet set;
    TavoEntSelectParameter parameter;
    parameter.selectionMode = TavoEntSelectParameter::kModeBox;
    parameter.points.push_back(KtGePoint3d(0, 0, 0));
    parameter.points.push_back(KtGePoint3d(3, 3, 0));
    EXPECT_TRUE(selecting.selectByParameter(parameter, &set, false));
    EXPECT_EQ(view.lastMode, TavoEntSelectParameter::kModeWindow);
    parameter.points[1].x = -3.0;
    EXPECT_TRUE(selecting.selectByParameter(parameter, &set, false));
    EXPECT_EQ(view.lastMode, TavoEntSelectParameter::kModeCrossing);
    parameter.selectionMode = TavoEntSelectParameter::kModePick;
    EXPECT_TRUE(selecting.selectByParameter(parameter, &set, false));
    EXPECT_EQ(view.lastMode, TavoEntSelectParameter::kModePick);

    // A given view decides the same way and hears the caller's interrupter.
    TavoWindowSelectProcInter interrupter(nullptr);
    parameter.selectionMode = TavoEntSelectParameter::kModeBox;
    parameter.points[1].x = 3.0;
    EXPECT_TRUE(selecting.selectInViewByParameter(&view, parameter, &set, true, &interrupter));
    EXPECT_EQ(view.lastMode, TavoEntSelectParameter::kModeWindow);
    EXPECT_EQ(view.lastInterrupter, &interrupter);
    EXPECT_FALSE(selecting.selectInViewByParameter(nullptr, parameter, &set, true, nullptr));

    viewport.view = nullptr;
    EXPECT_FALSE(selecting.selectByParameter(parameter, &set, false));
}

TEST_F(GraphicsSelectTest, PickInViewportUsesFivePixelsForPickboxZeroAndAnswersTrueOverNothing)
{
    GraphicsSelectDevice device;
    device.top = &view;
    view.topDevice = &device;
    view.width = 200.0;
    view.height = 100.0;
    const short formerPickBox = g_regPICKBOX;
    g_regPICKBOX = 0;
    view.worldToDevice = KtGeMatrix3d::translation(KtGeVector3d(50.0, 20.0, 0.0));

    TavoSelectSet set;
    KtDbObjectId viewportId;
    view.hits = {second};
    EXPECT_TRUE(selecting.pickEntityInViewPort(&view, KtGePoint3d(1.7, 2.2, 0.0), &set, viewportId,
                                               nullptr));
    EXPECT_EQ(viewportId, graphicsSelectId(0x77));
    // Truncated device point, and half sizes of 2 x 5 pixels over the view's size.
    EXPECT_DOUBLE_EQ(device.asked.x, 51.0);
    EXPECT_DOUBLE_EQ(device.asked.y, 22.0);
    EXPECT_NEAR(view.high.x - view.low.x, 2.0 * 10.0 / 200.0, 1e-9);
    EXPECT_NEAR(view.high.y - view.low.y, 2.0 * 10.0 / 100.0, 1e-9);
    ASSERT_EQ(set.length(), 1);
    const TavoSelectedEntInfo *info = set.getAt(0)->info;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->selType, 0);
    ASSERT_EQ(info->points.length(), 1);
    EXPECT_DOUBLE_EQ(info->points[0].y, 2.2);

    view.hits.clear();
    TavoSelectSet empty;
    EXPECT_TRUE(selecting.pickEntityInViewPort(&view, KtGePoint3d(), &empty, viewportId, nullptr));
    EXPECT_EQ(empty.length(), 0);

    device.top = nullptr;
    EXPECT_FALSE(selecting.pickEntityInViewPort(&view, KtGePoint3d(), &empty, viewportId, nullptr));
    EXPECT_FALSE(
            selecting.pickEntityInViewPort(nullptr, KtGePoint3d(), &empty, viewportId, nullptr));
    g_regPICKBOX = formerPickBox;
    view.topDevice = nullptr;
}

TEST_F(GraphicsSelectTest, FarPickPointSaturatesTheDevicePoint)
{
    GraphicsSelectDevice device;
    view.topDevice = &device;
    view.worldToDevice = KtGeMatrix3d::scaling(1.0e12);
    KtDbObjectId viewportId;
    TavoSelectSet set;
    EXPECT_FALSE(selecting.pickEntityInViewPort(&view, KtGePoint3d(5.0, -5.0, 0.0), &set,
                                                viewportId, nullptr));
    EXPECT_DOUBLE_EQ(device.asked.x, double(std::numeric_limits<std::int32_t>::max()));
    EXPECT_DOUBLE_EQ(device.asked.y, double(std::numeric_limits<std::int32_t>::min()));
    view.topDevice = nullptr;
}

TEST(TavoDeviceCoordToInt, TruncatesWithinRangeAndSaturatesOutside)
{
    const double inf = std::numeric_limits<double>::infinity();
    const int top = std::numeric_limits<std::int32_t>::max();
    const int bottom = std::numeric_limits<std::int32_t>::min();

    struct Case
    {
        double value;
        int expected;
    };

    for (const Case c :
         {Case{12.9, 12}, Case{-12.9, -12}, Case{3.0e9, top}, Case{-3.0e9, bottom}, Case{inf, top},
          Case{-inf, bottom}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(tavoDeviceCoordToInt(c.value), c.expected);
    }
}

namespace {

DWORD g_graphicsSelectNow = 0;

DWORD graphicsSelectClock()
{
    return g_graphicsSelectNow;
}

} // namespace

TEST(TavoHoverHighlightingProcInter, AsksForInputAtMostEveryFiftyMilliseconds)
{
    const TavoTickCountProc former = tavoSetTickCountProc(&graphicsSelectClock);
    TavoHoverHighlightingProcInter interrupter(nullptr);
    // Without a document there is never pending input.
    g_graphicsSelectNow = 49;
    EXPECT_EQ(interrupter.procControllerCall(), 0);
    g_graphicsSelectNow = 1000;
    EXPECT_EQ(interrupter.procControllerCall(), 0);
    EXPECT_FALSE(interrupter.isInterrupted());
    interrupter.reset();
    EXPECT_EQ(interrupter.procControllerCall(), 0);
    (void)tavoSetTickCountProc(former);

    TavoOSnapProcInter snap(nullptr);
    TavoWindowSelectProcInter window(nullptr);
    TavoNonRectSelectProcInter polygon(nullptr);
    EXPECT_EQ(snap.procControllerCall() + window.procControllerCall()
                      + polygon.procControllerCall(),
              0);
}

TEST_F(GraphicsSelectTest, PickBoxIsTheCursorBoxAroundThePointAndAPickRecordsThePoint)
{
    // The entity-selection cursor picks with its pick box, every other with its cross-hair's
    // box; a box narrower than 2 pixels still reaches 1 pixel each side.
    struct Case
    {
        TavoCursor::eCursorType type;
        int pickHalf, crossHalf;
        double half;
    };

    for (const Case c :
         {Case{TavoCursor::kEntSelect, 3, 7, 3.0}, Case{TavoCursor::kCrossHair, 3, 7, 7.0},
          Case{TavoCursor::kEntSelect, 0, 7, 1.0}}) {
        SCOPED_TRACE(c.half);
        selecting.screenCursor().setCursorType(c.type);
        selecting.screenCursor().pickBox().setHalfSize(c.pickHalf);
        selecting.screenCursor().crossHair().setHalfSize(c.crossHalf);
        view.hits = {second};
        TavoSelectSet set;
        ASSERT_TRUE(selecting.pickEntity(KtGePoint3d(40.0, 30.0, 0.0), &set));
        EXPECT_DOUBLE_EQ(view.low.x, 40.0 - c.half);
        EXPECT_DOUBLE_EQ(view.high.y, 30.0 + c.half);
        ASSERT_EQ(set.length(), 1);
        EXPECT_EQ(set.getAt(0)->mainId, second);
        const TavoSelectedEntInfo *info = set.getAt(0)->info;
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->selType, 0);
        EXPECT_EQ(info->selMode, 0);
        ASSERT_EQ(info->points.length(), 1);
        EXPECT_DOUBLE_EQ(info->points[0].x, 40.0);
    }

    view.hits.clear();
    TavoSelectSet none;
    EXPECT_FALSE(selecting.pickEntity(KtGePoint3d(), &none));
    viewport.view = nullptr;
    EXPECT_FALSE(selecting.pickEntity(KtGePoint3d(), &none));
}

TEST_F(GraphicsSelectTest, PickAfterCyclingAnswersTheCycledCandidateWithoutSearching)
{
    view.hits = {first, second};
    KtArray<KtDbObjectId> ids;
    ASSERT_TRUE(selecting._hoverHLSel(12, 34, ids));
    EXPECT_NE(view.lastInterrupter, nullptr);
    EXPECT_EQ(selecting.cycle.x(), 12);
    EXPECT_EQ(selecting.cycle.candidates().length(), 2);
    ASSERT_TRUE(selecting.cycle.cycleNext());

    view.hits.clear();
    TavoSelectSet set;
    ASSERT_TRUE(selecting.pickEntity(KtGePoint3d(), &set));
    ASSERT_EQ(set.length(), 1);
    EXPECT_EQ(set.getAt(0)->mainId, second);

    // A search that finds nothing still moves the cycling point and empties the candidates.
    EXPECT_FALSE(selecting._hoverHLSel(5, 6, ids));
    EXPECT_EQ(selecting.cycle.y(), 6);
    EXPECT_TRUE(selecting.cycle.candidates().isEmpty());
}

TEST_F(GraphicsSelectTest, PickThroughAParameterTestsTheFoundEntityAsACrossingBox)
{
    view.hits = {first};
    TavoEntSelectParameter parameter;
    TavoSelectSet set;
    EXPECT_TRUE(selecting.selectByPick(parameter, KtGePoint3d(7, 8, 0), &set, false));
    EXPECT_EQ(view.lastType, 2);
    EXPECT_EQ(view.lastMode, TavoEntSelectParameter::kModeCrossing);
    EXPECT_EQ(view.lastVertices, 2);
    ASSERT_EQ(set.length(), 1);

    view.hits.clear();
    view.lastType = -1;
    EXPECT_FALSE(selecting.selectByPick(parameter, KtGePoint3d(7, 8, 0), &set, false));
    EXPECT_EQ(view.lastType, -1);
}

TEST_F(GraphicsSelectTest, GripMagnetMovesThePointOntoTheGripOnlyWhenOneIsHit)
{
    KtGePoint2d point(3.0, 4.0);
    KtGePoint3d world;
    // Without a grip manager, and with one that holds no grips, the point stays.
    EXPECT_FALSE(selecting.gripMagnetic(point, &world));
    PvFakeGripManager grips;
    selecting.grips = &grips;
    EXPECT_FALSE(selecting.gripMagnetic(point, &world));
    EXPECT_DOUBLE_EQ(point.x, 3.0);
    EXPECT_DOUBLE_EQ(point.y, 4.0);

    // A grip at world (5, 5) shows at device (15, 25); the hit test runs on device points.
    view.worldToDevice = KtGeMatrix3d::translation(KtGeVector3d(10.0, 20.0, 0.0));
    grips.grips.push_back(std::make_unique<PvFakeGrip>(nullptr, 0, KtGePoint3d(5.0, 5.0, 0.0)));
    KtGePoint2d far(20.0, 20.0);
    EXPECT_FALSE(selecting.gripMagnetic(far, &world));
    EXPECT_DOUBLE_EQ(far.x, 20.0);
    KtGePoint2d near(9.0, 1.0);
    ASSERT_TRUE(selecting.gripMagnetic(near, &world));
    EXPECT_DOUBLE_EQ(near.x, 15.0);
    EXPECT_DOUBLE_EQ(near.y, 25.0);
    EXPECT_DOUBLE_EQ(world.x, 5.0);

    // The grip hit is the one the manager hears about; after a miss there is none.
    GraphicsSelectGripManager told;
    selecting.grips = &told;
    told.grips.push_back(std::make_unique<PvFakeGrip>(nullptr, 0, KtGePoint3d(5.0, 5.0, 0.0)));
    KtGePoint2d onGrip(6.0, 6.0);
    ASSERT_TRUE(selecting.gripMagnetic(onGrip, &world));
    (void)selecting.notifyGripMagnet(true);
    KtGePoint2d offGrip(50.0, 50.0);
    EXPECT_FALSE(selecting.gripMagnetic(offGrip, &world));
    (void)selecting.notifyGripMagnet(true);
    ASSERT_EQ(told.magnetGrips.size(), 2u);
    EXPECT_EQ(told.magnetGrips[0], told.grips.front().get());
    EXPECT_EQ(told.magnetGrips[1], nullptr);
    EXPECT_EQ(told.magnetViews[0], &view);
    // The hit test of a view counts the grips within the aperture.
    EXPECT_EQ(selecting.hitTestGrips(&view, 7.0, 7.0, 2), 1);
    EXPECT_EQ(selecting.hitTestGrips(&view, 9.0, 9.0, 2), 0);
    EXPECT_EQ(selecting.hitTestGrips(nullptr, 5.0, 5.0, 2), 0);
    selecting.grips = &grips;

    // The grip nodes are drawn by the active view's device.
    GraphicsSelectDevice device;
    view.topDevice = &device;
    KtGsDCRect rect;
    rect.m_min.x = 4;
    selecting.drawGripNodeInAllVps(rect);
    ASSERT_EQ(device.gripRects.size(), 1u);
    EXPECT_EQ(device.gripRects[0].m_min.x, 4);
    view.topDevice = nullptr;

    grips.grips.front()->type = KtDbGripOperations::kHotGrip;
    selecting.resetGrips();
    EXPECT_EQ(grips.grips.front()->type, KtDbGripOperations::kWarmGrip);
    selecting.clearGrips();
    EXPECT_EQ(grips.numbGrips(), 0);
}

TEST_F(GraphicsSelectTest, HoverDrawsTheEntityUnderTheCursorOnceWhileItStaysThere)
{
    const short formerPreview = g_regSELECTIONPREVIEW;
    g_regSELECTIONPREVIEW = 3;
    view.hits = {first};
    selecting.hoverHLProc(10, 10, false, true);
    ASSERT_EQ(view.drawnPaths.size(), 1u);
    EXPECT_EQ(view.drawnPaths[0].size(), 2u);
    EXPECT_EQ(view.drawnPaths[0][1], first);
    EXPECT_EQ(view.drawFlags, 9u);
    // The UCS icon is drawn again over the highlight.
    EXPECT_EQ(view.ucsIconModes, std::vector<unsigned>{8u});

    // The same point searches nothing; another point over the same entity draws nothing.
    selecting.hoverHLProc(10, 10, false, true);
    selecting.hoverHLProc(11, 10, false, true);
    EXPECT_EQ(view.drawnPaths.size(), 1u);

    // Without a highlight to take off, the cursor is left alone.
    EXPECT_TRUE(selecting.paints.empty());

    // Another entity under the cursor is drawn instead, once the first one's highlight is
    // repaired away; the cursor is then drawn at the new point.
    view.hits = {second};
    selecting.hoverHLProc(12, 10, false, true);
    ASSERT_EQ(view.drawnPaths.size(), 2u);
    EXPECT_EQ(view.drawnPaths[1][1], second);
    ASSERT_EQ(selecting.hovered().length(), 2);
    EXPECT_EQ(selecting.hovered()[1], second);
    EXPECT_GE(selecting.repairs, 1);
    ASSERT_FALSE(selecting.paints.empty());
    EXPECT_EQ(selecting.paints.back().x, 12);
    EXPECT_EQ(selecting.paints.back().y, 10);
    EXPECT_FALSE(selecting.paints.back().erase);
    EXPECT_EQ(selecting.cursorX(), 12);

    // Disabled, during a graphic edit, or with the preview bit clear, nothing is drawn.
    view.hits = {first};
    selecting.hoverHLProc(20, 20, false, false);
    selecting.setGraphicEditing(true);
    selecting.hoverHLProc(22, 20, false, true);
    selecting.setGraphicEditing(false);
    g_regSELECTIONPREVIEW = 2;
    selecting.hoverHLProc(21, 20, false, true);
    EXPECT_EQ(view.drawnPaths.size(), 2u);
    // The pointer moved on: the candidates of the last point are forgotten all the same.
    EXPECT_TRUE(selecting.cycle.candidates().isEmpty());

    // With the active view gone, a move takes the highlight left behind off.
    ASSERT_EQ(selecting.hovered().length(), 2);
    g_regSELECTIONPREVIEW = 1;
    viewport.view = nullptr;
    selecting.hoverHLProc(25, 20, false, true);
    EXPECT_TRUE(selecting.hovered().isEmpty());
    EXPECT_EQ(view.drawnPaths.size(), 2u);
    g_regSELECTIONPREVIEW = formerPreview;
}

TEST_F(GraphicsSelectTest, HoverCyclingDrawsTheNextCandidateAtTheSamePoint)
{
    const short formerPreview = g_regSELECTIONPREVIEW;
    g_regSELECTIONPREVIEW = 1;
    view.hits = {first, second};
    selecting.hoverHLProc(30, 30, false, true);
    ASSERT_EQ(view.drawnPaths.size(), 1u);
    EXPECT_EQ(view.drawnPaths[0][1], first);
    selecting.hoverHLProc(30, 30, true, true);
    ASSERT_EQ(view.drawnPaths.size(), 2u);
    EXPECT_EQ(view.drawnPaths[1][1], second);
    g_regSELECTIONPREVIEW = formerPreview;
}

TEST_F(GraphicsSelectTest, HoverDrawsNothingForAnEntityOfThePickfirstSet)
{
    TavoPickfirstProc *pickfirst = tavoGetPickfirstProc();
    if (!pickfirst || !pickfirst->getPickfirst())
        GTEST_SKIP() << "the harness document has no pickfirst processor";
    pickfirst->getPickfirst()->append(first);
    const short formerPreview = g_regSELECTIONPREVIEW;
    g_regSELECTIONPREVIEW = 1;
    view.hits = {first};
    selecting.hoverHLProc(40, 40, false, true);
    EXPECT_TRUE(view.drawnPaths.empty());
    g_regSELECTIONPREVIEW = formerPreview;
    pickfirst->getPickfirst()->clear();
}

TEST_F(GraphicsSelectTest, PendingInputStopsTheHoverPassAndTheInterrupterStaysStopped)
{
    TavoCoreUIO::InputEvent key;
    key.kind = TavoCoreUIO::kTypedKey;
    key.value = L'L';
    ASSERT_TRUE(input->postInputRecord(&key));

    const TavoTickCountProc former = tavoSetTickCountProc(&graphicsSelectClock);
    g_graphicsSelectNow = 5000;
    TavoHoverHighlightingProcInter interrupter(nullptr);
    EXPECT_EQ(interrupter.procControllerCall(), 1);
    // Within 50 ms nothing is asked again, yet the interrupter keeps answering 1.
    g_graphicsSelectNow = 5010;
    EXPECT_EQ(interrupter.procControllerCall(), 1);
    EXPECT_TRUE(interrupter.isInterrupted());
    interrupter.reset();
    EXPECT_FALSE(interrupter.isInterrupted());

    // With input pending, the first of two candidates is drawn and the pass stops there,
    // forgetting the candidates.
    g_graphicsSelectNow = 9000;
    const short formerPreview = g_regSELECTIONPREVIEW;
    g_regSELECTIONPREVIEW = 1;
    view.hits = {first, second};
    selecting.hoverHLProc(50, 50, false, true);
    EXPECT_EQ(view.drawnPaths.size(), 1u);
    EXPECT_TRUE(selecting.cycle.candidates().isEmpty());
    g_regSELECTIONPREVIEW = formerPreview;
    (void)tavoSetTickCountProc(former);
}

TEST_F(GraphicsSelectTest, SelectionWindowErasesTheCursorAndEndsInItsInitialShape)
{
    TavoAlphaWindow area(nullptr, &selecting);
    selecting.area = &area;
    selecting.cursorDrawn = true;
    ASSERT_TRUE(selecting.beginWindowAlpha(KtGePoint3d(1.0, 2.0, 0.0)));
    ASSERT_EQ(selecting.paints.size(), 1u);
    EXPECT_TRUE(selecting.paints[0].erase);
    EXPECT_TRUE(selecting.isAlphaDrawing());
    EXPECT_EQ(selecting.getAlphaPolygonVertexesCount(), 1);
    // While drawing, a second start adds nothing.
    EXPECT_FALSE(selecting.beginWindowAlpha(KtGePoint3d(5.0, 5.0, 0.0)));
    EXPECT_EQ(selecting.getAlphaPolygonVertexesCount(), 1);

    area.setLastShape(5);
    selecting.endWindowAlpha();
    EXPECT_FALSE(selecting.isAlphaDrawing());
    EXPECT_EQ(area.lastShape(), TavoAlphaWindow::kInitialShape);
    EXPECT_EQ(selecting.getAlphaPolygonVertexesCount(), 0);
    EXPECT_EQ(selecting.repairs, 1);

    // An idle window neither moves its corner nor ends again.
    selecting.updateAlphaWndOppositeCornerPoint(30, 40);
    EXPECT_EQ(area.cursor().x, 0);
    selecting.endWindowAlpha();
    EXPECT_EQ(selecting.repairs, 1);
    selecting.area = nullptr;
}
