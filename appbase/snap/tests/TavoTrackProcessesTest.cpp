// Polar, extension, parallel and alignment tracking over the snap harness's identity view:
// screen pixels are drawing units, APERTURE 10 gives a capture width of 5.
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbHeaderVar.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvSnapHarness.h"
#include "TavoActiveDocument.h"
#include "TavoAutoOSnapDrawables.h"
#include "TavoNameToRegVarLink.h"
#include "TavoTrackAngles.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kTrackTestPi = 3.14159265358979323846;

double trackTestRadians(double degrees)
{
    return degrees * kTrackTestPi / 180.0;
}

/// The harness with a shown rubber band at (100, 100) and the tracking settings of the test;
/// every setting it changes is put back.
class TavoTrackProcesses : public PvSnapHarness
{
public:
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        if (HasFatalFailure())
            return;
        TavoUserPreference &preference = tavoGetUserPreference();
        m_polarAng = preference.POLARANG;
        std::wcsncpy(m_polarAddAng, preference.POLARADDANG, 250);
        m_snapType = preference.SNAPTYPE;
        m_autoSnap = preference.AUTOSNAP;
        m_aperture = g_regAPERTURE;
        m_polarDist = g_regPOLARDIST;
        g_regAPERTURE = 10;
        preference.POLARADDANG[0] = 0;
        KtDbHeaderVar *header = tavoGetCurrentHeaderVar();
        ASSERT_NE(header, nullptr);
        m_angBase = header->angbase();
        m_angDir = header->angdir();
        TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
        ASSERT_NE(interaction, nullptr);
        interaction->rubberBand().setBasePoint(KtGePoint3d(100, 100, 0));
        interaction->_setRubberBandShown(true);
    }

    void TearDown() override
    {
        TavoUserPreference &preference = tavoGetUserPreference();
        preference.POLARANG = m_polarAng;
        std::wcsncpy(preference.POLARADDANG, m_polarAddAng, 250);
        preference.SNAPTYPE = m_snapType;
        preference.AUTOSNAP = m_autoSnap;
        g_regAPERTURE = m_aperture;
        g_regPOLARDIST = m_polarDist;
        if (KtDbHeaderVar *header = tavoGetCurrentHeaderVar()) {
            (void)header->setAngbase(m_angBase);
            (void)header->setAngdir(m_angDir);
        }
        if (TavoUserInteraction *interaction = ktedGetActiveUserInteraction())
            interaction->_setRubberBandShown(false);
        PvSnapHarness::TearDown();
    }

    TavoAutoSnapManager &engine() { return graphics.autoSnap; }

    KtGsView *view() { return graphics.activeGsView(); }

    /// One polar pass at cursor with empty slots: the degrees of slot 1's ray, or -1.
    long polarRayAt(const KtGePoint3d &cursor)
    {
        TavoAutoSnapContext &ctx = engine().context();
        ctx.slot1Present = ctx.slot2Present = 0;
        engine().processPolarTrack(view(), cursor, 0);
        if (ctx.slot1Present == 0)
            return -1;
        return std::lround(ctx.slot1.pathAngle * 180.0 / kTrackTestPi) % 360;
    }

    /// The rays a cursor circling the base point at radius 100 meets, in degrees.
    std::set<long> polarRays()
    {
        std::set<long> rays;
        for (int degree = 0; degree < 360; ++degree) {
            const double a = trackTestRadians(degree);
            const long ray =
                    polarRayAt(KtGePoint3d(100 + 100 * std::cos(a), 100 + 100 * std::sin(a), 0));
            if (ray >= 0)
                rays.insert(ray);
        }
        return rays;
    }

    /// A tracking point at world with track type and current mode, made from info.
    PvAutoSnapTrackData *addTrackPoint(const KtGePoint3d &world, int trackType, int mode,
                                       const PvTrackOsnapInfo *info)
    {
        PvAutoSnapTrackData *datum = new PvAutoSnapTrackData;
        datum->setTrackPoint(world);
        datum->setTrackPointUCS(world);
        datum->setTrackType(trackType);
        datum->setCurMode(mode);
        if (info)
            datum->osnapInfoList().append(new PvTrackOsnapInfo(*info));
        if (!engine().context().trackList.AddData(datum)) {
            delete datum;
            return nullptr;
        }
        return datum;
    }

    /// The acquired info of an entity at its point, with its extension data.
    PvTrackOsnapInfo acquiredInfo(const KtDbObjectId &id, const KtGePoint3d &point, int marker = -1)
    {
        PvTrackOsnapInfo info;
        info.setFirstEntId(id);
        PvTrackIdPath path;
        path.push_back(id);
        info.setFirstIdPath(path);
        info.setOsnapPoint(point);
        info.setOsnapPointUCS(point);
        info.setOsnapType(1);
        info.setFirstGsMarker(marker);
        EXPECT_EQ(_fillExtDataFromEnt(&info, id, false, KtGeMatrix3d::kIdentity, &engine()),
                  Tavo::eOk);
        return info;
    }

private:
    double m_polarAng = 0.0;
    wchar_t m_polarAddAng[250] = {};
    short m_snapType = 0;
    short m_autoSnap = 0;
    short m_aperture = 0;
    double m_polarDist = 0.0;
    double m_angBase = 0.0;
    bool m_angDir = false;
};

} // namespace

TEST(TavoTrackAngles, AdditionalAnglesAreReadLastFirst)
{
    KtDbHeaderVar vars;
    const std::wstring tooLong = std::wstring(247, L'x') + L";1;2";

    struct Case
    {
        const char *name;
        const wchar_t *text;
        std::vector<double> angles;
    } const cases[] = {
            {"empty entry skipped", L"0.3;;0.7", {0.7, 0.3}},
            {"two entries", L"0.1;0.5", {0.5, 0.1}},
            {"unit marks win", L"45d;junk;1.5r", {1.5, kTrackTestPi / 4}},
            {"only separators", L";;;", {}},
            {"empty", L"", {}},
            // At most 249 characters are read: the text ends after ";1".
            {"cut at 249", tooLong.c_str(), {1.0}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvVector<double> angles;
        EXPECT_EQ(tavoParsePolarAddAngles(&vars, c.text, angles), !c.angles.empty());
        ASSERT_EQ(angles.length(), int(c.angles.size()));
        for (int i = 0; i < angles.length(); ++i)
            EXPECT_NEAR(angles[i], c.angles[std::size_t(i)], 1e-12);
    }
    PvVector<double> none;
    EXPECT_FALSE(tavoParsePolarAddAngles(&vars, nullptr, none));
    EXPECT_FALSE(tavoParsePolarAddAngles(nullptr, L"0.5", none));
}

TEST(TavoTrackAngles, NormalisationKeepsOneTurn)
{
    EXPECT_NEAR(tavoTrackNormalizeAngle(-kTrackTestPi / 6), 11 * kTrackTestPi / 6, 1e-12);
    EXPECT_NEAR(tavoTrackNormalizeAngle(5 * kTrackTestPi), kTrackTestPi, 1e-9);
    EXPECT_EQ(tavoTrackNormalizeAngle(2 * kTrackTestPi), 0.0);
    EXPECT_EQ(tavoTrackNormalizeAngle(1e300), 0.0);
    EXPECT_EQ(tavoTrackNormalizeAngle(std::nan("")), 0.0);
}

TEST_F(TavoTrackProcesses, PolarRaysFollowTheIncrementAndTheAdditionalAngles)
{
    std::set<long> every25;
    for (long degree = 0; degree < 360; degree += 25)
        every25.insert(degree);

    struct Case
    {
        const char *name;
        double increment;
        const wchar_t *added;
        double angBase;
        bool clockwise;
        std::set<long> rays;
    } const cases[] = {
            {"25 degrees: 15 rays, the last at 350", trackTestRadians(25), L"", 0, false, every25},
            {"zero increment: ANGBASE only", 0.0, L"", trackTestRadians(30), false, {30}},
            // 0.7 radians (40 degrees) is the list's first angle.
            {"zero increment: first additional angle", 0.0, L"0.3;0.7", 0, false, {40}},
            {"clockwise from ANGBASE 10",
             trackTestRadians(90),
             L"",
             trackTestRadians(10),
             true,
             {10, 100, 190, 280}},
            // 30 degrees turned clockwise is 330, then 10 more.
            {"clockwise additional angle",
             0.0,
             L"0.5235987755982988",
             trackTestRadians(10),
             true,
             {340}},
            {"additional angles join the increments",
             trackTestRadians(180),
             L"0.7",
             0,
             false,
             {0, 40, 180}},
    };

    KtDbHeaderVar *header = tavoGetCurrentHeaderVar();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tavoGetUserPreference().POLARANG = c.increment;
        std::wcsncpy(tavoGetUserPreference().POLARADDANG, c.added, 249);
        ASSERT_EQ(header->setAngbase(c.angBase), Tavo::eOk);
        ASSERT_EQ(header->setAngdir(c.clockwise), Tavo::eOk);
        EXPECT_EQ(polarRays(), c.rays);
    }
}

TEST_F(TavoTrackProcesses, PolarRaysNeedTheRubberBandAndLeaveTheBase)
{
    tavoGetUserPreference().POLARANG = trackTestRadians(90);
    EXPECT_EQ(polarRayAt(KtGePoint3d(160, 103, 0)), 0);
    // Exactly over the base point every ray is within reach, but none leaves the base.
    EXPECT_EQ(polarRayAt(KtGePoint3d(100, 100, 0)), -1);
    // Beyond the capture width.
    EXPECT_EQ(polarRayAt(KtGePoint3d(160, 106, 0)), -1);

    // Near the base two rays are in reach and fill both slots.
    TavoAutoSnapContext &ctx = engine().context();
    ctx.slot1Present = ctx.slot2Present = 0;
    engine().processPolarTrack(view(), KtGePoint3d(103, 103, 0), 0);
    EXPECT_EQ(ctx.slot1Present, 1);
    EXPECT_EQ(ctx.slot2Present, 1);
    EXPECT_EQ(ctx.slot1.flags, 1u);
    EXPECT_EQ(ctx.slot1.info.getOsnapType(), 1);

    // A tiny increment is bounded in rays: the pass ends, and the first ray is still found.
    tavoGetUserPreference().POLARANG = 1e-9;
    EXPECT_EQ(polarRayAt(KtGePoint3d(160, 101, 0)), 0);

    ktedGetActiveUserInteraction()->_setRubberBandShown(false);
    EXPECT_EQ(polarRayAt(KtGePoint3d(160, 103, 0)), -1);
}

TEST_F(TavoTrackProcesses, PolarSnapStepsAlongTheRay)
{
    tavoGetUserPreference().POLARANG = trackTestRadians(90);
    tavoGetUserPreference().SNAPTYPE = 1;
    graphics.snapModeOn = 1;
    g_regPOLARDIST = 10.0;

    struct Case
    {
        const char *name;
        double out;
        double tracked; ///< distance of the tracked point from the base; -1 not stored
    } const cases[] = {
            {"14.9 goes down", 14.9, 10},
            {"half a step goes up", 15, 20},
            {"4.9 is the base, not stored", 4.9, -1},
    };

    TavoAutoSnapContext &ctx = engine().context();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ctx.slot1Present = ctx.slot2Present = 0;
        // Off the ray at 0 degrees by 1; the ray at 90 degrees is out of reach.
        engine().processPolarTrack(view(), KtGePoint3d(100 + c.out, 101, 0), 0);
        if (c.tracked < 0) {
            EXPECT_EQ(ctx.slot1Present, 0);
            continue;
        }
        ASSERT_EQ(ctx.slot1Present, 1);
        EXPECT_NEAR(ctx.slot1.trackedPoint.x, 100 + c.tracked, 1e-9);
        EXPECT_NEAR(ctx.slot1.trackedPoint.y, 100, 1e-9);
    }
}

TEST_F(TavoTrackProcesses, OnePathShowsTheSmallMarkAndMeetingPathsTheLargeOne)
{
    tavoGetUserPreference().POLARANG = trackTestRadians(90);
    KtGePoint3d out(-1, -1, -1);
    int flags = -1;

    // One path: the polar ray at 0 degrees.
    ASSERT_TRUE(engine().doCalculateTrackPath(view(), KtGePoint3d(150, 102, 0), true, 1, false,
                                              false, out, flags));
    EXPECT_NEAR(out.x, 150, 1e-9);
    EXPECT_NEAR(out.y, 100, 1e-9);
    EXPECT_EQ(flags, 1);
    const TavoAutoOSnapMarkXDrawable &mark = engine().context().trackedPointMark;
    EXPECT_TRUE(mark.isShown());
    EXPECT_EQ(mark.size(), 5);
    EXPECT_EQ(mark.lineWidth(), 1);

    // A temporary tracking point above (150, 100): its vertical alignment path meets the ray.
    ASSERT_TRUE(engine().addTemporaryTrackPoint(KtGePoint3d(150, 50, 0), KtGePoint3d(150, 50, 0)));
    ASSERT_TRUE(engine().doCalculateTrackPath(view(), KtGePoint3d(151, 101, 0), true, 1, false,
                                              false, out, flags));
    EXPECT_NEAR(out.x, 150, 1e-9);
    EXPECT_NEAR(out.y, 100, 1e-9);
    EXPECT_TRUE(mark.isShown());
    EXPECT_EQ(mark.size(), 6);
    EXPECT_EQ(mark.lineWidth(), 2);
    EXPECT_EQ(engine().context().slot2.flags, 2u);

    // The drawing pass: the plus of the tracking point first, then the x and both traces, and
    // the renderer as it was after each.
    const RecordingScreenRenderer::State before = graphics.renderer.state();
    engine().drawOsnapTrackMarks(view());
    const std::vector<RecordingScreenRenderer::Stroke> strokes = takeStrokes();
    ASSERT_EQ(strokes.size(), 4u);
    EXPECT_EQ(strokes[0].colour, 0x59C6EEu);
    EXPECT_EQ(strokes[0].points[0].x, 150 - 5);
    EXPECT_EQ(strokes[0].points[0].y, 50);
    EXPECT_EQ(strokes[1].colour, 0xFFFFFFu);
    EXPECT_EQ(strokes[1].width, 2);
    EXPECT_EQ(strokes[1].points[0].x, 150 - 6);
    EXPECT_EQ(strokes[1].points[0].y, 100 + 6);
    for (const RecordingScreenRenderer::Stroke &stroke : strokes) {
        EXPECT_EQ(stroke.drawMode, 8u);
        EXPECT_EQ(stroke.lineType, &stroke < &strokes[2] ? 0 : 2);
    }
    EXPECT_TRUE(graphics.renderer.state() == before);
    engine().drawOsnapTrackMarks(nullptr);
    EXPECT_TRUE(takeStrokes().empty());
}

TEST_F(TavoTrackProcesses, ExtensionContinuesTheAcquiredLine)
{
    const KtDbObjectId line = addLine(10, 0, 50, 0);
    const PvTrackOsnapInfo info = acquiredInfo(line, KtGePoint3d(50, 0, 0));
    ASSERT_TRUE(info.getEntInfoFlag());
    ASSERT_NE(addTrackPoint(KtGePoint3d(50, 0, 0), 2, 0x1000, &info), nullptr);
    TavoAutoSnapContext &ctx = engine().context();

    // Without EXT in the running modes no extension is made.
    ctx.slot1Present = ctx.slot2Present = 0;
    engine().processExtend(view(), KtGePoint3d(80, 2, 0), 0x1);
    EXPECT_EQ(ctx.slot1Present, 0);

    // Beyond either end the whole line is the path; the trace is the segment from the point.
    for (const double x : {80.0, -20.0}) {
        SCOPED_TRACE(x);
        ctx.slot1Present = ctx.slot2Present = 0;
        engine().processExtend(view(), KtGePoint3d(x, 2, 0), 0x1020);
        ASSERT_EQ(ctx.slot1Present, 0x1020);
        EXPECT_EQ(ctx.slot1.flags, 4u);
        EXPECT_EQ(ctx.slot1.info.getOsnapType(), 2 + 0x10);
        EXPECT_NEAR(ctx.slot1.trackedPoint.x, x, 1e-9);
        EXPECT_NEAR(ctx.slot1.trackedPoint.y, 0, 1e-9);
        EXPECT_NEAR(ctx.slot1.distance, 2, 1e-9);
        TavoAutoOSnapTraceLinesDrawable trace;
        engine().DrawTrackPath(true, trace, ctx.slot1);
        EXPECT_EQ(trace.style(), TavoAutoOSnapTraceLinesDrawable::kSegment);
        EXPECT_EQ(trace.firstPoint(), KtGePoint3d(50, 0, 0));
    }

    // The same entity already extended in a slot gives no second extension.
    ctx.slot2Present = 0;
    engine().processExtend(view(), KtGePoint3d(60, 1, 0), 0x1000);
    EXPECT_EQ(ctx.slot2Present, 0);
}

TEST_F(TavoTrackProcesses, AnEntityExtendedInEitherSlotIsExtendedOnce)
{
    // Two lines whose extensions both pass near (81, 2): the horizontal one fills slot 1, the
    // vertical one slot 2.
    const KtDbObjectId across = addLine(10, 0, 50, 0);
    const KtDbObjectId down = addLine(80, -50, 80, -10);
    const PvTrackOsnapInfo acrossInfo = acquiredInfo(across, KtGePoint3d(50, 0, 0));
    const PvTrackOsnapInfo downInfo = acquiredInfo(down, KtGePoint3d(80, -10, 0));
    const PvAutoSnapTrackData *first = addTrackPoint(KtGePoint3d(50, 0, 0), 2, 0x1000, &acrossInfo);
    const PvAutoSnapTrackData *second =
            addTrackPoint(KtGePoint3d(80, -10, 0), 2, 0x1000, &downInfo);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TavoAutoSnapContext &ctx = engine().context();
    ctx.slot1Present = ctx.slot2Present = 0;
    engine().processExtend(view(), KtGePoint3d(81, 2, 0), 0x1000);
    ASSERT_NE(ctx.slot1Present, 0);
    ASSERT_NE(ctx.slot2Present, 0);
    EXPECT_EQ(ctx.slot2.basePoint, KtGePoint3d(80, -10, 0));

    EXPECT_TRUE(engine().isHandleObjExtend(first, 4));
    // Slot 1 holds the other line: slot 2 still decides.
    EXPECT_TRUE(engine().isHandleObjExtend(second, 4));
    EXPECT_FALSE(engine().isHandleObjExtend(second, 8));
    EXPECT_FALSE(engine().isHandleObjExtend(nullptr, 4));
}

TEST_F(TavoTrackProcesses, ExtensionOfAnArcFollowsItsCircle)
{
    KtDbArc *arc = new KtDbArc(KtGePoint3d(0, 0, 0), 50, 0, kTrackTestPi / 2);
    const KtDbObjectId id = addEntity(arc);
    const PvTrackOsnapInfo info = acquiredInfo(id, KtGePoint3d(0, 50, 0));
    ASSERT_EQ(info.getEntExtType(), 1);
    ASSERT_NE(addTrackPoint(KtGePoint3d(0, 50, 0), 2, 0x1000, &info), nullptr);
    TavoAutoSnapContext &ctx = engine().context();
    ctx.slot1Present = ctx.slot2Present = 0;
    // Past the arc's end, on its circle at 135 degrees, 2 units outside.
    const double c = std::cos(3 * kTrackTestPi / 4);
    engine().processExtend(view(), KtGePoint3d(52 * c, 52 * -c, 0), 0x1000);
    ASSERT_EQ(ctx.slot1Present, 0x1000);
    EXPECT_NEAR(ctx.slot1.trackedPoint.x, 50 * c, 1e-6);
    EXPECT_NEAR(ctx.slot1.trackedPoint.y, 50 * -c, 1e-6);

    TavoAutoOSnapTraceLinesDrawable trace;
    engine().DrawTrackPath(true, trace, ctx.slot1);
    EXPECT_EQ(trace.style(), TavoAutoOSnapTraceLinesDrawable::kArc);
    // From the acquired end (90 degrees) on to the tracked point (135 degrees), not the long
    // way round over the arc.
    EXPECT_NEAR(trace.endAngle() - trace.startAngle(), kTrackTestPi / 4, 1e-6);
    EXPECT_NEAR(trace.ellipse().evalPoint(trace.startAngle()).distanceTo(KtGePoint3d(0, 50, 0)), 0,
                1e-6);
    EXPECT_NEAR(
            trace.ellipse().evalPoint(trace.endAngle()).distanceTo(KtGePoint3d(50 * c, 50 * -c, 0)),
            0, 1e-6);
}

TEST_F(TavoTrackProcesses, ParallelPathRunsThroughTheRubberBandBase)
{
    const KtDbObjectId line = addLine(0, 0, 30, 30);
    const PvTrackOsnapInfo info = acquiredInfo(line, KtGePoint3d(15, 15, 0));
    ASSERT_NE(addTrackPoint(KtGePoint3d(15, 15, 0), 8, 0x2000, &info), nullptr);
    TavoAutoSnapContext &ctx = engine().context();
    ctx.slot1Present = ctx.slot2Present = 0;
    engine().processParallel(view(), KtGePoint3d(122, 118, 0), 0x2000);
    ASSERT_EQ(ctx.slot1Present, 0x2000);
    EXPECT_EQ(ctx.slot1.flags, 8u);
    EXPECT_NEAR(ctx.slot1.trackedPoint.x, 120, 1e-9);
    EXPECT_NEAR(ctx.slot1.trackedPoint.y, 120, 1e-9);
    EXPECT_EQ(ctx.slot1.displayBase, KtGePoint3d(100, 100, 0));
    EXPECT_EQ(ctx.slot1.markPoint, KtGePoint3d(15, 15, 0));

    // Shown: the plus of the tracking point, then the extension/parallel mark on it, then the
    // x and the trace.
    (void)engine().processIntersectWith();
    ASSERT_TRUE(ctx.exParMarkShown);
    engine().drawOsnapTrackMarks(view());
    const std::vector<RecordingScreenRenderer::Stroke> strokes = takeStrokes();
    ASSERT_GE(strokes.size(), 4u);
    EXPECT_EQ(strokes[0].colour, 0x59C6EEu);
    EXPECT_EQ(strokes.back().lineType, 2);
    const RecordingScreenRenderer::Stroke &x = strokes[strokes.size() - 2];
    EXPECT_EQ(x.points[1].x, 120);
    EXPECT_EQ(x.points[1].y, 120);
    for (std::size_t i = 1; i + 2 < strokes.size(); ++i)
        for (const tagPOINT &p : strokes[i].points)
            EXPECT_LE(std::abs(int(p.x) - 15) + std::abs(int(p.y) - 15), 24);

    ktedGetActiveUserInteraction()->_setRubberBandShown(false);
    ctx.slot1Present = 0;
    engine().processParallel(view(), KtGePoint3d(122, 118, 0), 0x2000);
    EXPECT_EQ(ctx.slot1Present, 0);
}

TEST_F(TavoTrackProcesses, ExtensionDataByEntityKind)
{
    KtDbPolyline *polyline = new KtDbPolyline;
    (void)polyline->addVertexAt(0, KtGePoint2d(0, 0));
    (void)polyline->addVertexAt(1, KtGePoint2d(10, 0), 1.0);
    (void)polyline->addVertexAt(2, KtGePoint2d(20, 0));
    const KtDbObjectId lightweight = addEntity(polyline);
    KtArray<KtGePoint3d> vertices;
    vertices.append(KtGePoint3d(0, 0, 0));
    vertices.append(KtGePoint3d(10, 10, 0));
    vertices.append(KtGePoint3d(20, 0, 0));
    const KtDbObjectId polyline3d =
            addEntity(new KtDb3dPolyline(KtDb::kSimplePoly3d, vertices, false));

    const PvTrackOsnapInfo straight = acquiredInfo(lightweight, KtGePoint3d(0, 0, 0), 1);
    EXPECT_TRUE(straight.getEntInfoFlag());
    EXPECT_EQ(straight.getEntExtType(), 0);
    EXPECT_EQ(straight.getEndPoint(), KtGePoint3d(10, 0, 0));

    const PvTrackOsnapInfo bulged = acquiredInfo(lightweight, KtGePoint3d(10, 0, 0), 2);
    EXPECT_TRUE(bulged.getEntInfoFlag());
    EXPECT_EQ(bulged.getEntExtType(), 1);
    EXPECT_NEAR(bulged.getCenPoint().distanceTo(KtGePoint3d(15, 0, 0)), 0, 1e-9);
    EXPECT_NEAR(bulged.getRadius(), 5, 1e-9);

    const PvTrackOsnapInfo second = acquiredInfo(polyline3d, KtGePoint3d(10, 10, 0), 2);
    EXPECT_TRUE(second.getEntInfoFlag());
    EXPECT_EQ(second.getStartPoint(), KtGePoint3d(10, 10, 0));
    EXPECT_EQ(second.getEndPoint(), KtGePoint3d(20, 0, 0));
    EXPECT_NEAR(second.getStartAngle(), 7 * kTrackTestPi / 4, 1e-12);
    // The marker of the closing segment of an open polyline has no segment.
    EXPECT_FALSE(acquiredInfo(polyline3d, KtGePoint3d(20, 0, 0), 3).getEntInfoFlag());
    // Without a marker a polyline gives nothing.
    EXPECT_FALSE(acquiredInfo(polyline3d, KtGePoint3d(20, 0, 0), 0).getEntInfoFlag());

    // A 2D polyline: its straight first segment and its bulged second one.
    KtArray<KtGePoint3d> points2d;
    points2d.append(KtGePoint3d(0, 0, 0));
    points2d.append(KtGePoint3d(10, 0, 0));
    points2d.append(KtGePoint3d(20, 0, 0));
    KtArray<double> bulges;
    bulges.append(0.0);
    bulges.append(1.0);
    bulges.append(0.0);
    const KtDbObjectId polyline2d = addEntity(
            new KtDb2dPolyline(KtDb::kSimplePoly2d, points2d, 0.0, false, 0.0, 0.0, &bulges));
    const PvTrackOsnapInfo first2d = acquiredInfo(polyline2d, KtGePoint3d(0, 0, 0), 1);
    EXPECT_TRUE(first2d.getEntInfoFlag());
    EXPECT_EQ(first2d.getEntExtType(), 0);
    EXPECT_EQ(first2d.getEndPoint(), KtGePoint3d(10, 0, 0));
    const PvTrackOsnapInfo arc2d = acquiredInfo(polyline2d, KtGePoint3d(20, 0, 0), 2);
    EXPECT_TRUE(arc2d.getEntInfoFlag());
    EXPECT_EQ(arc2d.getEntExtType(), 1);
    EXPECT_NEAR(arc2d.getCenPoint().distanceTo(KtGePoint3d(15, 0, 0)), 0, 1e-9);
    EXPECT_NEAR(arc2d.getRadius(), 5, 1e-9);
    // A bulge within 1e-6 of 0 is taken as straight, not as an arc about the origin.
    bulges[1] = 1e-8;
    const KtDbObjectId flat2d = addEntity(
            new KtDb2dPolyline(KtDb::kSimplePoly2d, points2d, 0.0, false, 0.0, 0.0, &bulges));
    const PvTrackOsnapInfo flat = acquiredInfo(flat2d, KtGePoint3d(20, 0, 0), 2);
    EXPECT_TRUE(flat.getEntInfoFlag());
    EXPECT_EQ(flat.getEntExtType(), 0);

    // A leader: its segment m runs from vertex m - 4 to vertex m - 3; markers below 4 name no
    // segment.
    auto *leader = new KtDbLeader;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(30, 10, 0)})
        (void)leader->appendVertex(p);
    const KtDbObjectId leaderId = addEntity(leader);
    const PvTrackOsnapInfo run = acquiredInfo(leaderId, KtGePoint3d(10, 10, 0), 5);
    EXPECT_TRUE(run.getEntInfoFlag());
    EXPECT_EQ(run.getEntExtType(), 0);
    EXPECT_EQ(run.getStartPoint(), KtGePoint3d(10, 10, 0));
    EXPECT_EQ(run.getEndPoint(), KtGePoint3d(30, 10, 0));
    EXPECT_FALSE(acquiredInfo(leaderId, KtGePoint3d(0, 0, 0), 1).getEntInfoFlag());
    // Past the last vertex a straight leader without text extends nowhere.
    EXPECT_FALSE(acquiredInfo(leaderId, KtGePoint3d(30, 10, 0), 6).getEntInfoFlag());

    // A circle has no extension data; an entity that cannot be opened gives its status.
    EXPECT_FALSE(acquiredInfo(addCircle(0, 0, 5), KtGePoint3d(5, 0, 0)).getEntInfoFlag());
    PvTrackOsnapInfo none;
    EXPECT_NE(_fillExtDataFromEnt(&none, KtDbObjectId::kNull, false, KtGeMatrix3d::kIdentity,
                                  nullptr),
              Tavo::eOk);
    EXPECT_FALSE(none.getEntInfoFlag());
}

TEST_F(TavoTrackProcesses, ArcDataInsideABlockFollowTheBlocksMatrix)
{
    // A quarter arc about the origin from (50, 0) to (0, 50), inside a block inserted scaled
    // or mirrored: the data must still run from the start through the arc to its end.
    const KtDbObjectId id = addEntity(new KtDbArc(KtGePoint3d(0, 0, 0), 50, 0, kTrackTestPi / 2));
    KtGeMatrix3d scaled;
    scaled.setToScaling(2.0, KtGePoint3d(0, 0, 0));
    KtGeMatrix3d mirrored;
    mirrored.setToMirroring(KtGePlane(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis));
    KtGeMatrix3d moved;
    moved.setToTranslation(KtGeVector3d(5, 7, 0));

    struct Case
    {
        const char *name;
        KtGeMatrix3d matrix;
        double radius;
    } const cases[] = {
            {"scaled by 2", scaled, 100},
            {"mirrored", mirrored, 50},
            {"mirrored and moved", moved * mirrored, 50},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvTrackOsnapInfo info;
        info.setFirstEntId(id);
        ASSERT_EQ(_fillExtDataFromEnt(&info, id, true, c.matrix, &engine()), Tavo::eOk);
        ASSERT_EQ(info.getEntExtType(), 1);
        EXPECT_NEAR(info.getRadius(), c.radius, 1e-9);
        EXPECT_NEAR(info.getMinorRadius(), c.radius, 1e-9);
        const KtGePoint3d start = c.matrix * KtGePoint3d(50, 0, 0);
        const KtGePoint3d end = c.matrix * KtGePoint3d(0, 50, 0);
        EXPECT_NEAR(info.getStartPoint().distanceTo(start), 0, 1e-9);
        EXPECT_NEAR(info.getEndPoint().distanceTo(end), 0, 1e-9);
        // A quarter turn from the major axis towards the minor one reaches the arc's end.
        const KtGePoint3d quarter = info.getCenPoint() + info.getMinorAxis().normal() * c.radius;
        EXPECT_NEAR(quarter.distanceTo(end), 0, 1e-9);
        EXPECT_NEAR((info.getCenPoint() + info.getMajorAxis()).distanceTo(start), 0, 1e-9);
    }
}

TEST_F(TavoTrackProcesses, PolylineDataInsideABlockAreMovedWithIt)
{
    // Each polyline has a straight first segment from (0, 0) to (10, 0) and an arc (bulge 1)
    // from (10, 0) to (20, 0) about (15, 0); the block moves them by (100, 50).
    KtDbPolyline *lightweight = new KtDbPolyline;
    (void)lightweight->addVertexAt(0, KtGePoint2d(0, 0));
    (void)lightweight->addVertexAt(1, KtGePoint2d(10, 0), 1.0);
    (void)lightweight->addVertexAt(2, KtGePoint2d(20, 0));
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(10, 0, 0));
    points.append(KtGePoint3d(20, 0, 0));
    KtArray<double> bulges;
    bulges.append(0.0);
    bulges.append(1.0);
    bulges.append(0.0);
    const char *const kinds[] = {"lightweight", "2D", "3D"};
    const KtDbObjectId ids[] = {
            addEntity(lightweight),
            addEntity(
                    new KtDb2dPolyline(KtDb::kSimplePoly2d, points, 0.0, false, 0.0, 0.0, &bulges)),
            addEntity(new KtDb3dPolyline(KtDb::kSimplePoly3d, points, false)),
    };
    KtGeMatrix3d moved;
    moved.setToTranslation(KtGeVector3d(100, 50, 0));

    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kinds[kind]);
        const KtDbObjectId id = ids[kind];
        // The acquired points are where the user sees them: moved.
        PvTrackOsnapInfo straight;
        straight.setOsnapPoint(KtGePoint3d(100, 50, 0));
        straight.setFirstGsMarker(1);
        ASSERT_EQ(_fillExtDataFromEnt(&straight, id, true, moved, &engine()), Tavo::eOk);
        ASSERT_TRUE(straight.getEntInfoFlag());
        EXPECT_EQ(straight.getEntExtType(), 0);
        EXPECT_EQ(straight.getStartPoint(), KtGePoint3d(100, 50, 0));
        EXPECT_EQ(straight.getEndPoint(), KtGePoint3d(110, 50, 0));

        PvTrackOsnapInfo second;
        second.setOsnapPoint(KtGePoint3d(120, 50, 0));
        second.setFirstGsMarker(2);
        ASSERT_EQ(_fillExtDataFromEnt(&second, id, true, moved, &engine()), Tavo::eOk);
        ASSERT_TRUE(second.getEntInfoFlag());
        EXPECT_NEAR(second.getStartPoint().distanceTo(KtGePoint3d(110, 50, 0)), 0, 1e-9);
        EXPECT_NEAR(second.getEndPoint().distanceTo(KtGePoint3d(120, 50, 0)), 0, 1e-9);
        // The 3D polyline has straight segments only.
        EXPECT_EQ(second.getEntExtType(), kind == 2 ? 0 : 1);
        if (second.getEntExtType() == 1) {
            EXPECT_NEAR(second.getCenPoint().distanceTo(KtGePoint3d(115, 50, 0)), 0, 1e-9);
            EXPECT_NEAR(second.getRadius(), 5, 1e-9);
        }
    }
}
