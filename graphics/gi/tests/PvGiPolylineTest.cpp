// Reading lightweight and 2D polylines through one interface.

#include "PvGiPolyline.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace PVGI_PLINE_HELPER;

namespace {

/// One vertex of a test polyline.
struct PlineTestVertex
{
    // The bulge and widths belong to the segment that starts at this vertex. A bulge is the
    // tangent of a quarter of the arc's angle, positive for counterclockwise: 0 is straight, 1 a
    // half circle to the left of travel's reverse turn, -1 the clockwise half circle.
    double x, y;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

/// The runtime with the database and adapter classes, a database for resident polylines, and
/// polylines built from vertex lists.
class PvGiPolylineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime is started once for the whole process, so it is skipped when an earlier test
        // has already started it.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        (void)PvGiPolyline::rxInit();
        (void)PvGiPolylineImpl::rxInit();
        (void)PvGi2dPolylineImpl::rxInit();
        // The hierarchy is built after the adapter classes are registered, so that they are part
        // of it; the test of the factories finds them by name.
        ktrxBuildClassHierarchy();
        db = std::make_unique<KtDbDatabase>(true, true);
    }

    void TearDown() override
    {
        // The vertices were closed as they were appended, so the polylines are what is still open.
        // They are closed before the database that holds them is deleted.
        for (KtDb2dPolyline *polyline : m_resident)
            EXPECT_EQ(polyline->close(), Tavo::eOk);
        db.reset();
    }

    /// A 2D polyline in memory, or added to the database (left open for write; the fixture
    /// closes it) with the vertex ids in ids.
    KtDb2dPolyline *make2d(const std::vector<PlineTestVertex> &vertices, bool closed, bool resident,
                           std::vector<KtDbObjectId> *ids = nullptr)
    {
        auto *polyline = new KtDb2dPolyline;
        // A resident polyline is added to the database before it gets vertices, because the
        // appendVertex used for it hands out vertex ids. The fixture closes such a polyline later
        // but does not delete it; one in memory is owned by the fixture.
        if (resident) {
            KtDbObjectId id;
            EXPECT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
            polyline->setDatabaseDefaults(db.get());
            m_resident.push_back(polyline);
        } else {
            m_memory.emplace_back(polyline);
        }
        for (const PlineTestVertex &v : vertices) {
            auto *vertex =
                    new KtDb2dVertex(KtGePoint3d(v.x, v.y, 0), v.bulge, v.startWidth, v.endWidth);
            if (!resident) {
                EXPECT_EQ(polyline->appendVertex(vertex), Tavo::eOk);
                continue;
            }
            KtDbObjectId vertexId;
            EXPECT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
            // The adapter opens resident vertices itself, and one still open for write would end
            // its walk, so each is closed as soon as it is appended.
            EXPECT_EQ(vertex->close(), Tavo::eOk);
            if (ids)
                ids->push_back(vertexId);
        }
        EXPECT_EQ(closed ? polyline->makeClosed() : polyline->makeOpen(), Tavo::eOk);
        return polyline;
    }

    /// The lightweight polyline of the same vertices.
    KtDbPolyline *makeLw(const std::vector<PlineTestVertex> &vertices, bool closed)
    {
        auto *polyline = new KtDbPolyline;
        // The fixture owns the polyline from here on, so callers can keep the plain pointer until
        // the test ends.
        m_lightweight.emplace_back(polyline);
        unsigned int i = 0;
        for (const PlineTestVertex &v : vertices) {
            EXPECT_EQ(polyline->addVertexAt(i, KtGePoint2d(v.x, v.y), v.bulge, v.startWidth,
                                            v.endWidth),
                      Tavo::eOk);
            ++i;
        }
        polyline->setClosed(closed);
        return polyline;
    }

    std::unique_ptr<KtDbDatabase> db;

private:
    std::vector<KtDb2dPolyline *> m_resident;
    std::vector<std::unique_ptr<KtDb2dPolyline>> m_memory;
    std::vector<std::unique_ptr<KtDbPolyline>> m_lightweight;
};

// Start values for outputs, placed where no test vertex lies. An output that still holds one
// afterwards was not written by the call.
const KtGePoint2d kUntouched2d(-77, -77);
const KtGePoint3d kUntouched3d(-77, -77, -77);

void expectSame(const KtGePoint3d &a, const KtGePoint3d &b)
{
    KtGeTol tol;
    tol.setPointTol(1e-9);
    EXPECT_TRUE(a.isEqualTo(b, tol))
            << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// Everything both adapters can be asked, for every index up to one past the end.
void expectSameAnswers(const PvGiPolyline &lw, const PvGiPolyline &p2d, std::uint32_t count)
{
    ASSERT_EQ(p2d.numVerts(), count);
    EXPECT_EQ(lw.numVerts(), count);
    EXPECT_EQ(p2d.isClosed(), lw.isClosed());
    EXPECT_EQ(p2d.hasWidth(), lw.hasWidth());
    // The loop runs to count itself, so with five vertices index 5 is asked as well and must be
    // answered without failing.
    for (std::uint32_t i = 0; i <= count; ++i) {
        SCOPED_TRACE(testing::Message() << "index " << i);
        EXPECT_EQ(p2d.segType(i), lw.segType(i));
        EXPECT_DOUBLE_EQ(p2d.getBulgeAt(i), lw.getBulgeAt(i));
        double s2 = -1, e2 = -1, sl = -1, el = -1;
        p2d.getWidthsAt(i, s2, e2);
        lw.getWidthsAt(i, sl, el);
        // Past the end the widths are asked for but not compared. The 2D adapter falls back to the
        // polyline's default widths when there is no vertex, as the test of the empty polyline
        // shows.
        if (i < count) {
            EXPECT_DOUBLE_EQ(s2, sl);
            EXPECT_DOUBLE_EQ(e2, el);
        }
        // Both segments start from the same untouched points. Where neither adapter writes, as
        // past the end, they still agree; where just one of them writes, the comparison fails.
        KtGeLineSeg3d line2d(kUntouched3d, kUntouched3d), lineLw(kUntouched3d, kUntouched3d);
        p2d.getLineSegAt(i, line2d);
        lw.getLineSegAt(i, lineLw);
        expectSame(line2d.startPoint(), lineLw.startPoint());
        expectSame(line2d.endPoint(), lineLw.endPoint());
        // An arc is asked for just where there is one. The types were compared above, so asking
        // the lightweight adapter is enough for both.
        if (lw.segType(i) == KtDbPolyline::kArc) {
            KtGeCircArc3d arc2d, arcLw;
            p2d.getArcSegAt(i, arc2d);
            lw.getArcSegAt(i, arcLw);
            expectSame(arc2d.center(), arcLw.center());
            EXPECT_TRUE(arc2d.normal().isEqualTo(arcLw.normal()));
            expectSame(arc2d.startPoint(), arcLw.startPoint());
            expectSame(arc2d.endPoint(), arcLw.endPoint());
            EXPECT_NEAR(arc2d.radius(), arcLw.radius(), 1e-9);
        }
    }
}

} // namespace

// The 2D adapter's walk answers as the lightweight polyline does for the same geometry, in
// memory and in a database, open and closed, in a tilted plane at an elevation, with bulges,
// a coincident pair and indices past the end.
TEST_F(PvGiPolylineTest, TwoDimensionalAdapterAgreesWithTheLightweightPolyline)
{
    // Segment 0 is straight with a tapering width, segment 1 is an arc with bulge 0.5, segment 2
    // joins two equal points despite its bulge, and segment 3 is straight. The last vertex starts
    // a half circle back to the first when the polyline is closed, and no segment when it is open.
    const std::vector<PlineTestVertex> vertices = {
            {0, 0, 0.0, 1, 2}, {10, 0, 0.5, 2, 2}, {10, 10, -0.4}, {10, 10}, {0, 8, 1.0}};
    const KtGeVector3d tilted = KtGeVector3d(1, 2, 3).normal();
    for (bool resident : {false, true}) {
        for (bool closed : {false, true}) {
            for (bool tilt : {false, true}) {
                SCOPED_TRACE(testing::Message() << "resident " << resident << " closed " << closed
                                                << " tilted " << tilt);
                KtDb2dPolyline *p2d = make2d(vertices, closed, resident);
                KtDbPolyline *lw = makeLw(vertices, closed);
                if (tilt) {
                    ASSERT_EQ(p2d->setNormal(tilted), Tavo::eOk);
                    ASSERT_EQ(lw->setNormal(tilted), Tavo::eOk);
                }
                ASSERT_EQ(p2d->setElevation(4), Tavo::eOk);
                lw->setElevation(4);
                const PvGiPolylineImpl lwAdapter(lw);
                const PvGi2dPolylineImpl adapter(p2d);
                expectSameAnswers(lwAdapter, adapter, 5);
                // The end points of a line segment read without a segment object are exactly
                // the segment's (what is drawn must not move by a bit).
                for (const PvGiPolyline *reader : {static_cast<const PvGiPolyline *>(&lwAdapter),
                                                   static_cast<const PvGiPolyline *>(&adapter)})
                    for (std::uint32_t i = 0; i < 5; ++i) {
                        // getLineSegPointsAt is compared for straight segments alone. The
                        // comparison below uses == on each coordinate instead of a tolerance,
                        // since a difference in the last bit already counts.
                        if (reader->segType(i) != KtDbPolyline::kLine)
                            continue;
                        KtGeLineSeg2d line;
                        reader->getLineSegAt(i, line);
                        KtGePoint2d start, end;
                        reader->getLineSegPointsAt(i, start, end);
                        EXPECT_TRUE(start.x == line.startPoint().x && start.y == line.startPoint().y
                                    && end.x == line.endPoint().x && end.y == line.endPoint().y)
                                << "segment " << i;
                    }
                for (std::uint32_t i = 0; i < 5; ++i) {
                    KtGePoint3d a, b;
                    adapter.getPointAt(i, a);
                    lwAdapter.getPointAt(i, b);
                    expectSame(a, b);
                }
                // hasBulges answers with a number: 1.0 when there are bulges, as here, and 0.0 for
                // the empty polyline in the next test.
                EXPECT_EQ(adapter.hasBulges(), 1.0);
                EXPECT_EQ(lwAdapter.hasBulges(), 1.0);
                EXPECT_EQ(adapter.getDbPolyline(), p2d);
                EXPECT_EQ(lwAdapter.getDbPolyline(), lw);
            }
        }
    }

    // The closing segment of a closed ring ends at the first vertex.
    const PvGiPolylineImpl ring(makeLw({{0.1, 0}, {10, 0.3}, {10, 10}, {0, 10.7}}, true));
    // Segment 3 has to take its end from index 0: it runs from (0, 10.7) to (0.1, 0). Coordinates
    // such as 0.1 have no exact binary form, so the exact comparison would show any arithmetic
    // done on them.
    ASSERT_EQ(ring.segType(3), KtDbPolyline::kLine);
    KtGePoint2d start, end;
    ring.getLineSegPointsAt(3, start, end);
    EXPECT_TRUE(start.x == 0.0 && start.y == 10.7 && end.x == 0.1 && end.y == 0.0);
}

TEST_F(PvGiPolylineTest, EmptyAndShortPolylines)
{
    KtDb2dPolyline *empty = make2d({}, false, false);
    ASSERT_EQ(empty->setDefaultStartWidth(1.5), Tavo::eOk);
    ASSERT_EQ(empty->setDefaultEndWidth(2.5), Tavo::eOk);
    const PvGi2dPolylineImpl none(empty);
    EXPECT_EQ(none.numVerts(), 0u);
    // -1.0 means that there is no vertex to take a width from. It differs from 0.0, which stands
    // for zero or varying widths.
    EXPECT_EQ(none.getConstantWidth(), -1.0);
    EXPECT_FALSE(none.hasWidth());
    EXPECT_EQ(none.hasBulges(), 0.0);
    EXPECT_EQ(none.segType(0), KtDbPolyline::kEmpty);
    double start = 0, end = 0;
    // With no vertex at index 0 the default widths of the polyline are given, 1.5 and 2.5, in
    // place of the zeros set before.
    none.getWidthsAt(0, start, end);
    EXPECT_EQ(start, 1.5);
    EXPECT_EQ(end, 2.5);
    KtGePoint3d point = kUntouched3d;
    none.getPointAt(0, point);
    EXPECT_EQ(point, kUntouched3d);

    const PvGi2dPolylineImpl one(make2d({{3, 4}}, false, false));
    // One vertex of an open polyline has no next vertex and reads as a point. When closed, its
    // next vertex is itself, so the segment has equal ends and reads as coincident.
    EXPECT_EQ(one.segType(0), KtDbPolyline::kPoint);
    const PvGi2dPolylineImpl oneClosed(make2d({{3, 4}}, true, false));
    EXPECT_EQ(oneClosed.segType(0), KtDbPolyline::kCoincident);

    // The last vertex of an open polyline starts no segment: the output stays as it was.
    const std::vector<PlineTestVertex> three = {{0, 0}, {4, 0}, {4, 3, 0.5}};
    const PvGi2dPolylineImpl open(make2d(three, false, false));
    EXPECT_EQ(open.segType(2), KtDbPolyline::kPoint);
    KtGeLineSeg2d line(kUntouched2d, kUntouched2d);
    open.getLineSegAt(2, line);
    EXPECT_EQ(line.startPoint(), kUntouched2d);
    KtGeCircArc2d arc(kUntouched2d, 1.0);
    open.getArcSegAt(2, arc);
    EXPECT_EQ(arc.center(), kUntouched2d);

    const PvGi2dPolylineImpl closed(make2d(three, true, false));
    EXPECT_EQ(closed.segType(2), KtDbPolyline::kArc);
    // The segment is an arc, yet getLineSegAt gives its chord, from the last vertex (4,3) round to
    // the first (0,0). It does not check the type, so a caller that needs true lines must ask
    // segType first.
    closed.getLineSegAt(2, line);
    EXPECT_EQ(line.startPoint(), KtGePoint2d(4, 3));
    EXPECT_EQ(line.endPoint(), KtGePoint2d(0, 0));
}

TEST_F(PvGiPolylineTest, ConstantWidth)
{
    struct Case
    {
        const char *name;
        std::vector<PlineTestVertex> vertices;
        // The expected constant width is 0.0 both when the widths vary and when they are all zero;
        // hasWidth tells these two apart.
        double width2d;
        bool hasWidth;
    };

    // The second case has equal widths at both ends and a taper on the middle vertex, so comparing
    // the first and last vertex would not be enough. In the last case the end width is off by
    // 1e-11, which still counts as constant, and the answer is exactly 2.0.
    const Case cases[] = {
            {"varies between vertices",
             {{0, 0, 0, 1, 1}, {1, 0, 0, 1, 1}, {2, 0, 0, 2, 2}},
             0.0,
             true},
            {"tapers on one vertex",
             {{0, 0, 0, 3, 3}, {1, 0, 0, 1, 2}, {2, 0, 0, 3, 3}},
             0.0,
             true},
            {"all the same", {{0, 0, 0, 3, 3}, {1, 0, 0, 3, 3}, {2, 0, 0, 3, 3}}, 3.0, true},
            {"all zero", {{0, 0}, {1, 0}}, 0.0, false},
            {"within the tolerance", {{0, 0, 0, 2, 2 + 1e-11}, {1, 0, 0, 2, 2}}, 2.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PvGi2dPolylineImpl adapter(make2d(c.vertices, false, false));
        EXPECT_EQ(adapter.getConstantWidth(), c.width2d);
        EXPECT_EQ(adapter.hasWidth(), c.hasWidth);
    }

    // The lightweight polyline stores one width or per-vertex widths: the latter read as 0.
    KtDbPolyline *perVertex = makeLw({{0, 0, 0, 1, 2}, {1, 0}}, false);
    EXPECT_EQ(PvGiPolylineImpl(perVertex).getConstantWidth(), 0.0);
    KtDbPolyline *constant = makeLw({{0, 0}, {1, 0}}, false);
    // One width is set for the whole polyline, so it is read back as 3 and not as the 0 that
    // per-vertex widths give.
    ASSERT_EQ(constant->setConstantWidth(3), Tavo::eOk);
    EXPECT_EQ(PvGiPolylineImpl(constant).getConstantWidth(), 3.0);
}

// A vertex that cannot be opened ends the walk: the polyline reads as the vertices before it
// instead of dereferencing the failed open. An erased vertex is passed over.
TEST_F(PvGiPolylineTest, UnreadableVertexEndsTheWalk)
{
    std::vector<KtDbObjectId> ids;
    KtDb2dPolyline *polyline =
            make2d({{0, 0, 0, 1, 1}, {10, 0, 0, 1, 1}, {10, 10, 0, 5, 5}, {0, 10, 0, 1, 1}}, false,
                   true, &ids);
    // One adapter serves the whole test. Its answers change as the vertices change below, so it
    // reads the chain anew and does not keep a count or points from an earlier call.
    const PvGi2dPolylineImpl adapter(polyline);
    ASSERT_EQ(adapter.numVerts(), 4u);
    KtGeLineSeg2d line(kUntouched2d, kUntouched2d);

    KtDb2dVertex *third = nullptr;
    // The third vertex is held open for write, so the adapter cannot open it and its walk stops
    // after two vertices.
    ASSERT_EQ(polyline->openVertex(third, ids[2], KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(adapter.numVerts(), 2u);
    EXPECT_EQ(adapter.segType(1), KtDbPolyline::kPoint);
    EXPECT_EQ(adapter.segType(2), KtDbPolyline::kEmpty);
    // The vertex of width 5 is not reached, so the two before it give a constant width of 1.
    EXPECT_EQ(adapter.getConstantWidth(), 1.0);
    // Vertex 1 is now the last one and the polyline is open, so it starts no segment and the line
    // keeps its untouched points. Segment 0 still has both ends and is read as before.
    adapter.getLineSegAt(1, line);
    EXPECT_EQ(line.startPoint(), kUntouched2d);
    adapter.getLineSegAt(0, line);
    EXPECT_EQ(line.endPoint(), KtGePoint2d(10, 0));

    // Once erased, the vertex is skipped and no longer stops the walk. Three vertices remain, and
    // segment 1 joins (10,0) directly to (0,10). The width 5 is gone with it, so the constant
    // width stays 1.
    ASSERT_EQ(third->erase(), Tavo::eOk);
    EXPECT_EQ(third->close(), Tavo::eOk);
    EXPECT_EQ(adapter.numVerts(), 3u);
    EXPECT_EQ(adapter.segType(1), KtDbPolyline::kLine);
    adapter.getLineSegAt(1, line);
    EXPECT_EQ(line.startPoint(), KtGePoint2d(10, 0));
    EXPECT_EQ(line.endPoint(), KtGePoint2d(0, 10));
    EXPECT_EQ(adapter.getConstantWidth(), 1.0);
}

TEST_F(PvGiPolylineTest, ClockwiseArcTurnsAboutTheNegatedNormal)
{
    // Bulge -1: a clockwise half circle from (0,0) to (2,0) around (1,0).
    const PvGi2dPolylineImpl adapter(make2d({{0, 0, -1.0}, {2, 0}}, false, false));
    KtGeCircArc2d arc2d;
    adapter.getArcSegAt(0, arc2d);
    ASSERT_TRUE(arc2d.isClockWise());
    KtGeCircArc3d arc;
    adapter.getArcSegAt(0, arc);
    // The 3D arc keeps the start and end angles of the 2D arc and shows the clockwise turn through
    // its normal, which points along minus Z. A caller that assumed a normal of plus Z would sweep
    // the other half of the circle.
    EXPECT_TRUE(arc.normal().isEqualTo(-KtGeVector3d::kZAxis));
    EXPECT_DOUBLE_EQ(arc.startAng(), arc2d.startAng());
    EXPECT_DOUBLE_EQ(arc.endAng(), arc2d.endAng());
    expectSame(arc.startPoint(), KtGePoint3d(0, 0, 0));
    expectSame(arc.endPoint(), KtGePoint3d(2, 0, 0));
    expectSame(arc.center(), KtGePoint3d(1, 0, 0));
}

// The free functions read segments straight from vertex pairs.
TEST_F(PvGiPolylineTest, SegmentsFromVertexPairs)
{
    KtDb2dPolyline *polyline = make2d({}, false, false);
    // The elevation of 3 differs on purpose from the z of 9 in the vertices, so the last check can
    // tell which of them reaches the 3D result.
    ASSERT_EQ(polyline->setElevation(3), Tavo::eOk);
    const KtDb2dVertex straight(KtGePoint3d(0, 0, 9));
    const KtDb2dVertex bulged(KtGePoint3d(2, 0, 9), 1.0);
    const KtDb2dVertex end(KtGePoint3d(4, 0, 9));
    // SegType sees one vertex and goes by its bulge. It has no next vertex to compare with, so it
    // cannot report a coincident pair.
    EXPECT_EQ(SegType(&straight), KtDbPolyline::kLine);
    EXPECT_EQ(SegType(&bulged), KtDbPolyline::kArc);

    KtGeLineSeg2d line(kUntouched2d, kUntouched2d);
    // A missing end vertex or a missing polyline leaves the output alone, so the two calls are
    // checked together.
    GetLineSeg(&straight, nullptr, polyline, line);
    GetLineSeg(&straight, &bulged, nullptr, line);
    EXPECT_EQ(line.startPoint(), kUntouched2d);
    GetLineSeg(&straight, &bulged, polyline, line);
    EXPECT_EQ(line.endPoint(), KtGePoint2d(2, 0));

    KtGeCircArc2d arc(kUntouched2d, 1.0);
    GetArcSeg(&straight, &bulged, polyline, arc); // no bulge: no arc
    EXPECT_EQ(arc.center(), kUntouched2d);
    // Bulge 1 from (2,0) to (4,0) is a half circle over a chord of length 2, hence the centre
    // (3,0) and the radius 1.
    GetArcSeg(&bulged, &end, polyline, arc);
    EXPECT_TRUE(arc.center().isEqualTo(KtGePoint2d(3, 0)));
    EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
    GetArcSeg(&bulged, &bulged, polyline, arc); // coincident: zero radius at the start
    EXPECT_TRUE(arc.center().isEqualTo(KtGePoint2d(2, 0)));
    EXPECT_EQ(arc.radius(), 0.0);

    KtGeCircArc3d arc3d(kUntouched3d, KtGeVector3d::kZAxis, 1.0);
    // The first call lacks an end vertex and the second has no bulge, so neither of them writes to
    // the arc.
    GetArcSeg(&bulged, nullptr, polyline, arc3d);
    GetArcSeg(&straight, &end, polyline, arc3d);
    EXPECT_EQ(arc3d.center(), kUntouched3d);
    // The centre is at z 3, which is the elevation of the polyline and not the 9 of its vertices.
    GetArcSeg(&bulged, &end, polyline, arc3d);
    expectSame(arc3d.center(), KtGePoint3d(3, 0, 3));
}

// The window skips spline control vertices and wraps to the first vertex.
// A spline-fit polyline reads as its fit vertices, through the adapter and the vertex window.
TEST_F(PvGiPolylineTest, ControlVerticesAreNoVerticesOfTheCurve)
{
    // The vertices are reached in two ways: by opening their ids in a database, or straight from
    // the iterator in memory. Both have to give the same curve.
    for (bool resident : {false, true}) {
        SCOPED_TRACE(resident ? "in a database" : "in memory");
        KtDb2dPolyline *polyline = make2d({{0, 0}, {1, 1}, {2, 0}, {3, 1}}, false, resident);
        ASSERT_EQ(polyline->splineFit(KtDb::kCubicSplinePoly2d, 2), Tavo::eOk);
        std::vector<KtGePoint2d> fitted;
        int firstType = -1;
        {
            std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
            for (it->start(); !it->done(); it->step()) {
                KtDb2dVertex *v = nullptr;
                if (resident) {
                    ASSERT_EQ(polyline->openVertex(v, it->objectId(), KtDb::kForRead), Tavo::eOk);
                } else {
                    v = KtDb2dVertex::cast(it->entity());
                }
                ASSERT_NE(v, nullptr);
                // The type is taken from the very first vertex alone: firstType is no longer
                // negative after that, even while fitted is still empty because control vertices
                // are being passed.
                if (fitted.empty() && firstType < 0)
                    firstType = v->vertexType();
                if (v->vertexType() != KtDb::kSplineCtlVertex2d)
                    fitted.emplace_back(v->position().x, v->position().y);
                // The vertex is closed before the next step, so the adapter can open it later.
                if (resident) {
                    EXPECT_EQ(v->close(), Tavo::eOk);
                }
            }
        }
        ASSERT_GE(fitted.size(), 3u);
        // The stepping below relies on a control vertex at the head of the chain; without one, its
        // skipping would not be tested.
        ASSERT_EQ(firstType, KtDb::kSplineCtlVertex2d);

        const PvGi2dPolylineImpl adapter(polyline);
        const auto count = static_cast<std::uint32_t>(fitted.size());
        ASSERT_EQ(adapter.numVerts(), count);
        for (std::uint32_t i = 0; i < count; ++i) {
            KtGePoint2d point = kUntouched2d;
            adapter.getPointAt(i, point);
            EXPECT_EQ(point, fitted[i]) << i;
        }
        KtGeLineSeg2d first(kUntouched2d, kUntouched2d);
        adapter.getLineSegAt(0, first);
        EXPECT_EQ(first.startPoint(), fitted[0]);
        EXPECT_EQ(first.endPoint(), fitted[1]);
        EXPECT_EQ(adapter.segType(count - 1), KtDbPolyline::kPoint);
        EXPECT_EQ(adapter.segType(count), KtDbPolyline::kEmpty);

        // The chain opens with a control vertex, which the first step passes.
        std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
        it->start();
        // StepIterator puts the newest vertex in the last slot, which is why that slot is the one
        // read after each step. The iterator, the window and the counter are kept between calls
        // and carry the state of the walk.
        KtDb2dVertex *window[3] = {nullptr, nullptr, nullptr};
        std::uint32_t counter = 0;
        const std::uint32_t limit = 100;
        std::vector<int> results;
        std::vector<KtGePoint2d> seen;
        // Two more steps are taken than there are fit vertices: one to go round to the first
        // vertex and one to show that the walk goes on normally from there.
        while (seen.size() < fitted.size() + 2) {
            results.push_back(StepIterator(it.get(), window, counter, limit));
            ASSERT_NE(window[2], nullptr);
            seen.emplace_back(window[2]->position().x, window[2]->position().y);
        }
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            EXPECT_EQ(seen[i], fitted[i]);
            EXPECT_EQ(results[i], 0);
        }
        // Past the last vertex the iterator wraps, and the control vertex is passed again.
        EXPECT_EQ(seen[fitted.size()], fitted[0]);
        // The result is 1 just for the step that wrapped to the first vertex and 0 for the
        // ordinary steps before and after it.
        EXPECT_EQ(results[fitted.size()], 1);
        EXPECT_EQ(seen[fitted.size() + 1], fitted[1]);
        EXPECT_EQ(results[fitted.size() + 1], 0);
        // In a database the vertices left in the window are still open, so they are closed here.
        // The slots are then cleared, so the next call starts with an empty window.
        for (KtDb2dVertex *&v : window) {
            if (resident && v) {
                EXPECT_EQ(v->close(), Tavo::eOk);
            }
            v = nullptr;
        }
        // The counter bounds the loop.
        counter = limit + 2;
        // With the counter at 102 and the limit at 100 the step gives up with result 2 and puts no
        // vertex in the window. This keeps a chain without usable vertices from being walked for
        // ever.
        EXPECT_EQ(StepIterator(it.get(), window, counter, limit), 2);
        EXPECT_EQ(window[2], nullptr);
    }
}

TEST_F(PvGiPolylineTest, ScaleMatrixKeepsThePoint)
{
    // The given point stays fixed and the distance from it is scaled: (2,2,2) lies 1 from (1,1,1)
    // on each axis, so a factor of 2 takes it to (3,3,3).
    const KtGeMatrix3d m = pvgiScaleMatrix(KtGeVector3d(2, 2, 2), KtGePoint3d(1, 1, 1));
    expectSame(KtGePoint3d(1, 1, 1).transformBy(m), KtGePoint3d(1, 1, 1));
    expectSame(KtGePoint3d(2, 2, 2).transformBy(m), KtGePoint3d(3, 3, 3));
    const KtGeMatrix3d uneven = pvgiScaleMatrix(KtGeVector3d(1, 3, -1), KtGePoint3d(0, 1, 2));
    // Each axis has its own factor: x is 0 + 1*5 = 5, y is 1 + 3*1 = 4 and z is 2 - 1*1 = 1. The
    // negative factor mirrors z about the fixed point.
    expectSame(KtGePoint3d(5, 2, 3).transformBy(uneven), KtGePoint3d(5, 4, 1));
}

// The adapters are runtime classes whose factories make adapters over empty polylines of their
// own; a clone reads the same polyline.
TEST_F(PvGiPolylineTest, RuntimeClassesFactoriesAndClones)
{
    struct Case
    {
        const wchar_t *name;
        KtRxClass *desc;
    };

    for (const Case &c : {Case{L"PvGiPolylineImpl", PvGiPolylineImpl::desc()},
                          Case{L"PvGi2dPolylineImpl", PvGi2dPolylineImpl::desc()}}) {
        KtRxClass *cls = ktrxFindClass(c.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls, c.desc);
        // The caller owns what create returns. It is known only as a runtime object at first, and
        // the cast below checks that it is an adapter.
        std::unique_ptr<KtRxObject> made(cls->create());
        auto *adapter = PvGiPolyline::cast(made.get());
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(adapter->isA(), c.desc);
        EXPECT_EQ(adapter->numVerts(), 0u);
        // A made adapter has no vertices but does have a polyline behind it, so callers get an
        // object and not null.
        EXPECT_NE(adapter->getDbPolyline(), nullptr);
    }
    EXPECT_EQ(PvGiPolyline::desc()->myParent(), KtRxObject::desc());
    EXPECT_EQ(PvGiPolylineImpl::desc()->myParent(), PvGiPolyline::desc());

    KtDb2dPolyline *p2d = make2d({{0, 0}, {1, 0}}, false, false);
    const PvGi2dPolylineImpl adapter(p2d);
    std::unique_ptr<PvGi2dPolylineImpl> copy(adapter.clone());
    // The clone points to the same polyline and not to a copy, so a change to the polyline shows
    // through both adapters.
    EXPECT_EQ(copy->getDbPolyline(), p2d);
    EXPECT_EQ(copy->numVerts(), 2u);
    KtDbPolyline *lw = makeLw({{0, 0}}, false);
    // The adapter that is cloned is a temporary and is gone after this line. The clone still reads
    // the polyline, so it does not depend on the adapter it came from.
    std::unique_ptr<PvGiPolylineImpl> lwCopy(PvGiPolylineImpl(lw).clone());
    EXPECT_EQ(lwCopy->getDbPolyline(), lw);

    // A null polyline reads as an empty one.
    const PvGi2dPolylineImpl nothing(static_cast<KtDb2dPolyline *>(nullptr));
    EXPECT_EQ(nothing.numVerts(), 0u);
    EXPECT_EQ(nothing.segType(0), KtDbPolyline::kEmpty);
}
