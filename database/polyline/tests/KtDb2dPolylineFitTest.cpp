// Curve fitting and spline fitting of the 2D polyline: the generated vertices, their positions,
// bulges and widths, and the failures.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePoint2d.h"
#include "KtRxModuleGlobal.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Used where the expected value follows directly from the geometry. Checks on circle tangents use
// looser limits such as 1e-6, because those go through single precision.
constexpr double kFitTestTol = 1e-9;
constexpr double kFitTestPi = 3.14159265358979323846;

// A snapshot by value, so a list taken earlier stays valid when a later fit removes or adds
// vertices.
struct FitTestVertex
{
    KtGePoint3d position;
    KtDb::Vertex2dType type;
    double bulge;
    double startWidth;
    double endWidth;
};

class KtDb2dPolylineFitTest : public ::testing::Test
{
protected:
    // The runtime must be started before a test creates its first entity.
    void SetUp() override { pvEntityStartRuntime(); }

    // Builds a simple polyline at elevation 0 that is in no database. Repeated points are passed
    // on as given, which the test of two distinct positions relies on.
    static std::unique_ptr<KtDb2dPolyline> make(const std::vector<KtGePoint3d> &points,
                                                bool closed = false)
    {
        KtArray<KtGePoint3d> array;
        for (const KtGePoint3d &p : points)
            array.append(p);
        return std::make_unique<KtDb2dPolyline>(KtDb::kSimplePoly2d, array, 0.0, closed);
    }

    // Reads the vertices straight from the iterator's entity(), without opening or closing them,
    // which suits polylines outside a database. The database fixture below goes by id instead.
    static std::vector<FitTestVertex> vertices(const KtDb2dPolyline &pline)
    {
        std::vector<FitTestVertex> out;
        std::unique_ptr<KtDbObjectIterator> it(pline.vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            auto *vertex = KtDb2dVertex::cast(it->entity());
            // An entity that is not a 2D vertex is left out, so the list index counts 2D vertices
            // alone.
            if (!vertex)
                continue;
            out.push_back({vertex->position(), vertex->vertexType(), vertex->bulge(),
                           vertex->startWidth(), vertex->endWidth()});
        }
        return out;
    }

    static int countOf(const std::vector<FitTestVertex> &list, KtDb::Vertex2dType type)
    {
        int count = 0;
        for (const FitTestVertex &v : list)
            count += v.type == type ? 1 : 0;
        return count;
    }
};

} // namespace

// The three points lie on one circle, so a correct fit reproduces it. Each of the two segments
// gains one junction, which makes 3 + 2 = 5 vertices.
TEST_F(KtDb2dPolylineFitTest, CurveFitOfAQuarterTurnPutsEveryArcOnTheCircleThroughTheVertices)
{
    auto pline = make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(pline->curveFit(), Tavo::eOk);
    EXPECT_EQ(pline->polyType(), KtDb::kFitCurvePoly2d);
    const std::vector<FitTestVertex> list = vertices(*pline);
    ASSERT_EQ(list.size(), 5u);
    const KtDb::Vertex2dType types[] = {KtDb::kSimpleVertex2d, KtDb::kCurveFitVertex2d,
                                        KtDb::kSimpleVertex2d, KtDb::kCurveFitVertex2d,
                                        KtDb::kSimpleVertex2d};
    // A bulge is the tangent of a quarter of the arc's angle. The chord between two given points
    // spans 90 degrees and the junction halves it, so each arc turns 45 degrees and has the bulge
    // tan(pi/16), about 0.199. The last vertex starts no arc and is not checked for one.
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].type, types[i]);
        // The circle through the three vertices: centre (0.5, 0.5), radius sqrt(0.5).
        const double dx = list[i].position.x - 0.5;
        const double dy = list[i].position.y - 0.5;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), std::sqrt(0.5), 1e-6);
        if (i < 4) { // each arc spans a quarter of the quarter circle, counter-clockwise
            EXPECT_NEAR(list[i].bulge, std::tan(kFitTestPi / 16.0), 1e-6);
        }
    }
    // The junction lies on the circle straight below its centre: y is 0.5 - sqrt(0.5), about
    // -0.2071.
    EXPECT_NEAR(list[1].position.x, 0.5, 1e-4);
    EXPECT_NEAR(list[1].position.y, -0.2071, 1e-4);
}

// Covers fits that succeed without adding a vertex, and the closed case, where the closing segment
// is fitted as well.
TEST_F(KtDb2dPolylineFitTest, CurveFitLeavesStraightWhatItCannotFit)
{
    struct Case
    {
        const char *name;
        std::vector<KtGePoint3d> points;
        bool closed;
        int junctions;
    };

    // In the first case the third point repeats the second, which leaves two distinct positions.
    // In the collinear case the tangents run along the chords, so no arc is needed. The closed
    // triangle has three segments and gets one junction for each.
    const Case cases[] = {
            {"two distinct positions only set the flag",
             {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
             false,
             0},
            {"collinear vertices give tangents along the chords",
             {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
             false,
             0},
            {"a closed triangle fits its closing segment too",
             {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}},
             true,
             3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto pline = make(c.points, c.closed);
        ASSERT_EQ(pline->curveFit(), Tavo::eOk);
        // The polyline counts as curve-fit even when no junction was inserted.
        EXPECT_EQ(pline->polyType(), KtDb::kFitCurvePoly2d);
        const std::vector<FitTestVertex> list = vertices(*pline);
        EXPECT_EQ(countOf(list, KtDb::kCurveFitVertex2d), c.junctions);
        if (c.closed) { // the closing segment's junction follows the last given vertex
            EXPECT_EQ(list.back().type, KtDb::kCurveFitVertex2d);
        }
    }
}

// Gives the first segment a width running from 1 to 3 and checks how the fit shares it between the
// two arcs.
TEST_F(KtDb2dPolylineFitTest, CurveFitSplitsTheWidthsInProportionToArcLength)
{
    auto pline = make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    {
        // The inner block ends the iterator's life before curveFit changes the list of vertices.
        std::unique_ptr<KtDbObjectIterator> it(pline->vertexIterator());
        it->start();
        auto *first = KtDb2dVertex::cast(it->entity());
        ASSERT_EQ(first->setStartWidth(1.0), Tavo::eOk);
        ASSERT_EQ(first->setEndWidth(3.0), Tavo::eOk);
    }
    ASSERT_EQ(pline->curveFit(), Tavo::eOk);
    const std::vector<FitTestVertex> list = vertices(*pline);
    ASSERT_EQ(list.size(), 5u);
    // Both arcs of the first segment are equal, so the junction takes the mean width.
    // The circle tangents go through single precision.
    EXPECT_NEAR(list[0].endWidth, 2.0, 1e-6);
    // The second arc takes over at 1 + (3 - 1) / 2 = 2 and must end at the segment's original 3.
    // That end value is not computed from tangents, so its tolerance is tighter.
    EXPECT_NEAR(list[1].startWidth, 2.0, 1e-6);
    EXPECT_NEAR(list[1].endWidth, 3.0, 1e-12);
}

// The tangents at both ends of the middle segment lie on the same side of its chord, so one
// direction of turning can't join them. The fit has to use two arcs that turn opposite ways.
TEST_F(KtDb2dPolylineFitTest, ASymmetricSCurveMeetsAtTheChordMiddle)
{
    // Point-symmetric about (2, 0): the middle segment's end tangents are both (3, 1), on the
    // same side of its chord at equal angles.
    auto pline = make({{0, 0, 0}, {1, 1, 0}, {3, -1, 0}, {4, 0, 0}});
    ASSERT_EQ(pline->curveFit(), Tavo::eOk);
    const std::vector<FitTestVertex> list = vertices(*pline);
    // Four given vertices and three junctions alternate, so the middle segment runs from index 2
    // through its junction at 3 to index 4.
    ASSERT_EQ(list.size(), 7u);
    ASSERT_EQ(list[3].type, KtDb::kCurveFitVertex2d);
    EXPECT_NEAR(list[3].position.x, 2.0, kFitTestTol);
    EXPECT_NEAR(list[3].position.y, 0.0, kFitTestTol);
    // Each half includes twice the angle between chord and tangent: clockwise, then back.
    const double alpha = std::acos(4.0 / std::sqrt(80.0));
    EXPECT_NEAR(list[2].bulge, -std::tan(alpha / 2.0), kFitTestTol);
    EXPECT_NEAR(list[3].bulge, std::tan(alpha / 2.0), kFitTestTol);
}

// Checks the number of samples and the layout of the list: the first control vertex, then the
// samples, then the remaining control vertices.
TEST_F(KtDb2dPolylineFitTest, SplineFitInsertsTheSamplesAfterTheFirstControlVertex)
{
    struct Case
    {
        const char *name;
        KtDb::Poly2dType type;
        std::vector<KtGePoint3d> points;
        bool closed;
        short segments;
        int samples;
    };

    // An open curve gives spans * segments + 1 samples. Four points make one cubic span, so 8 + 1
    // = 9, or two quadratic spans, so 16 + 1 = 17. A closed curve has one span per point and does
    // not repeat its start: 4 * 8 = 32.
    const std::vector<KtGePoint3d> four = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    const Case cases[] = {
            {"open cubic of four", KtDb::kCubicSplinePoly2d, four, false, 8, 9},
            {"closed cubic of four", KtDb::kCubicSplinePoly2d, four, true, 8, 32},
            {"open quadratic of four", KtDb::kQuadSplinePoly2d, four, false, 8, 17},
            {"three points and a cubic make a Bezier curve",
             KtDb::kCubicSplinePoly2d,
             {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}},
             false,
             8,
             9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto pline = make(c.points, c.closed);
        ASSERT_EQ(pline->splineFit(c.type, c.segments), Tavo::eOk);
        EXPECT_EQ(pline->polyType(), c.type);
        const std::vector<FitTestVertex> list = vertices(*pline);
        // The given points stay in the list as control vertices, so the samples come on top of
        // them.
        ASSERT_EQ(list.size(), c.points.size() + static_cast<size_t>(c.samples));
        EXPECT_EQ(list[0].type, KtDb::kSplineCtlVertex2d);
        for (int i = 1; i <= c.samples; ++i)
            EXPECT_EQ(list[i].type, KtDb::kSplineFitVertex2d) << i;
        for (size_t i = c.samples + 1; i < list.size(); ++i)
            EXPECT_EQ(list[i].type, KtDb::kSplineCtlVertex2d) << i;
        if (!c.closed) {
            // A clamped curve starts and ends on the end control points.
            EXPECT_TRUE(list[1].position.isEqualTo(c.points.front()));
            // The samples start at index 1, so the last of them is at index c.samples.
            EXPECT_TRUE(list[c.samples].position.isEqualTo(c.points.back()));
        }
    }
}

// Two segments give three samples, at 0, 1/2 and 1, and index 2 is the one in the middle. With the
// middle point doubled the weights are 1, 3, 3, 1 over 8, so x is (3 + 3 + 2) / 8 = 1 and y is (6
// + 6) / 8 = 1.5.
TEST_F(KtDb2dPolylineFitTest, TheBezierOfThreePointsDoublesTheMiddleOne)
{
    auto pline = make({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    ASSERT_EQ(pline->splineFit(KtDb::kCubicSplinePoly2d, 2), Tavo::eOk);
    const std::vector<FitTestVertex> list = vertices(*pline);
    ASSERT_EQ(list.size(), 6u);
    // The cubic Bezier (0,0),(1,2),(1,2),(2,0) at 1/2: (1, 1.5).
    EXPECT_NEAR(list[2].position.x, 1.0, kFitTestTol);
    EXPECT_NEAR(list[2].position.y, 1.5, kFitTestTol);
}

// One segment per span puts samples at the span ends alone, where a uniform quadratic B-spline
// touches the middle of each edge of its frame.
TEST_F(KtDb2dPolylineFitTest, ClosedSplineSamplesFollowThePeriodicCurve)
{
    // A square frame: the closed quadratic's samples at the span ends are the edge midpoints.
    auto pline = make({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
    ASSERT_EQ(pline->splineFit(KtDb::kQuadSplinePoly2d, 1), Tavo::eOk);
    const std::vector<FitTestVertex> list = vertices(*pline);
    ASSERT_EQ(list.size(), 8u);
    // The order matters too: the first sample lies on the edge between the first two vertices, and
    // the last on the edge that closes the square.
    const KtGePoint3d expected[] = {{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(list[1 + i].position.isEqualTo(expected[i]))
                << list[1 + i].position.x << "," << list[1 + i].position.y;
    }
}

// The width runs from the first vertex's start width to the last vertex's end width, here from 1
// to 3, and each sample gets its share of it.
TEST_F(KtDb2dPolylineFitTest, SplineFitSpreadsTheWidthsAlongTheSamples)
{
    auto pline = make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    {
        std::unique_ptr<KtDbObjectIterator> it(pline->vertexIterator());
        int i = 0;
        // Sets the other widths to 0, so the expected values can come from the two outer ones
        // alone.
        for (it->start(); !it->done(); it->step(), ++i) {
            auto *vertex = KtDb2dVertex::cast(it->entity());
            ASSERT_EQ(vertex->setStartWidth(i == 0 ? 1.0 : 0.0), Tavo::eOk);
            ASSERT_EQ(vertex->setEndWidth(i == 2 ? 3.0 : 0.0), Tavo::eOk);
        }
    }
    ASSERT_EQ(pline->splineFit(KtDb::kQuadSplinePoly2d, 4), Tavo::eOk);
    const std::vector<FitTestVertex> list = vertices(*pline);
    // Three points make one quadratic span, and four segments give five samples: 5 + 3 = 8
    // vertices.
    ASSERT_EQ(list.size(), 8u);
    // Collinear frame: the samples are evenly spread on x from 0 to 2.
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Four equal steps from 1 to 3 are 0.5 each, so sample 1 starts at 1.5 and ends at 2.0,
        // where sample 2 starts. The last sample has no step after it and keeps 3.0 at both ends.
        EXPECT_NEAR(list[1 + k].startWidth, 1.0 + 0.5 * k, kFitTestTol);
        EXPECT_NEAR(list[1 + k].endWidth, k < 4 ? 1.5 + 0.5 * k : 3.0, kFitTestTol);
    }
}

// The count is taken without its sign, so -4 samples the spline with four segments, and the minus
// sign asks for arcs through those samples.
TEST_F(KtDb2dPolylineFitTest, NegativeSegmentsCurveFitThroughTheSamples)
{
    auto pline = make({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
    ASSERT_EQ(pline->splineFit(KtDb::kCubicSplinePoly2d, -4), Tavo::eOk);
    auto *imp = static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(pline.get()));
    // Bits 2 (curve-fit) and 4 (spline-fit) are both set, and polyType then reports the curve fit.
    EXPECT_EQ(imp->polylineFlags() & 6, 6);
    EXPECT_EQ(pline->polyType(), KtDb::kFitCurvePoly2d);
    // Five samples, four junctions between them, four control vertices. A junction copies its
    // sample's flags, so it still reads as a spline-fit vertex.
    const std::vector<FitTestVertex> list = vertices(*pline);
    EXPECT_EQ(list.size(), 13u);
    EXPECT_EQ(countOf(list, KtDb::kSplineFitVertex2d), 9);
    EXPECT_EQ(countOf(list, KtDb::kSplineCtlVertex2d), 4);
}

// Checks that a refused fit leaves the polyline as it was, in its type as well as its vertices.
TEST_F(KtDb2dPolylineFitTest, SplineFitRefusesWhatItCannotFit)
{
    auto pline = make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // kFitCurvePoly2d is a polyline type but not a spline type, so it is rejected as input.
    EXPECT_EQ(pline->splineFit(KtDb::kFitCurvePoly2d, 8), Tavo::eInvalidInput);
    EXPECT_EQ(pline->polyType(), KtDb::kSimplePoly2d);
    EXPECT_EQ(vertices(*pline).size(), 3u);

    auto two = make({{0, 0, 0}, {1, 0, 0}});
    // Two points are too few even for the doubled middle point that serves three. The vertices
    // must stay simple and not be left as control vertices.
    EXPECT_EQ(two->splineFit(KtDb::kCubicSplinePoly2d, 8), Tavo::eNotApplicable);
    EXPECT_EQ(two->polyType(), KtDb::kSimplePoly2d);
    const std::vector<FitTestVertex> list = vertices(*two);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, KtDb::kSimpleVertex2d);
}

// Fits the same polyline three times in a row. A new fit has to start from the given points, not
// from the samples of the previous one.
TEST_F(KtDb2dPolylineFitTest, RefittingReplacesTheGeneratedVertices)
{
    auto pline = make({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
    ASSERT_EQ(pline->splineFit(KtDb::kCubicSplinePoly2d, 8), Tavo::eOk);
    ASSERT_EQ(pline->splineFit(KtDb::kQuadSplinePoly2d, 4), Tavo::eOk);
    const std::vector<FitTestVertex> list = vertices(*pline);
    // The quadratic through four points has two spans of four segments, so 2 * 4 + 1 = 9 samples.
    // Had the nine of the cubic stayed, there would be 18.
    EXPECT_EQ(countOf(list, KtDb::kSplineFitVertex2d), 9);
    EXPECT_EQ(countOf(list, KtDb::kSplineCtlVertex2d), 4);
    ASSERT_EQ(pline->curveFit(), Tavo::eOk);
    // A curve fit after a spline fit removes the samples as well.
    EXPECT_EQ(countOf(vertices(*pline), KtDb::kSplineFitVertex2d), 0);
}

namespace {

// Works on polylines that are in a database, whose vertices are opened by id rather than taken
// straight from the iterator.
class KtDb2dPolylineFitDbTest : public PvEntityDatabaseTest
{
protected:
    /// A polyline of the points added to the database, open for write.
    KtDb2dPolyline *addResident(const std::vector<KtGePoint3d> &points)
    {
        auto *pline = new KtDb2dPolyline;
        KtDbObjectId id;
        // EXPECT is used because this function returns a value, and an ASSERT would return without
        // one.
        EXPECT_EQ(db->addKtDbObject(id, pline), Tavo::eOk);
        pline->setDatabaseDefaults(db.get());
        for (const KtGePoint3d &p : points) {
            auto *vertex = new KtDb2dVertex(p);
            KtDbObjectId vertexId;
            EXPECT_EQ(pline->appendVertex(vertexId, vertex), Tavo::eOk);
            // The vertices are closed here while the polyline stays open, so the fit can open them
            // by id. The caller has to close the polyline.
            EXPECT_EQ(vertex->close(), Tavo::eOk);
        }
        return pline;
    }

    /// The positions and types of the vertices, each opened by id and closed again.
    static std::vector<std::pair<KtGePoint3d, KtDb::Vertex2dType>>
    residentVertices(KtDb2dPolyline &pline)
    {
        std::vector<std::pair<KtGePoint3d, KtDb::Vertex2dType>> out;
        std::unique_ptr<KtDbObjectIterator> it(pline.vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            KtDb2dVertex *vertex = nullptr;
            // A vertex that can't be opened is left out, which the callers notice by the size of
            // the list.
            if (pline.openVertex(vertex, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            out.emplace_back(vertex->position(), vertex->vertexType());
            EXPECT_EQ(vertex->close(), Tavo::eOk);
        }
        return out;
    }
};

} // namespace

// Repeats the quarter-turn fit on a database polyline and then runs splineFit() without arguments,
// which takes its settings from the database.
TEST_F(KtDb2dPolylineFitDbTest, ResidentPolylinesFitThroughVerticesOpenedById)
{
    KtDb2dPolyline *pline = addResident({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(pline->curveFit(), Tavo::eOk);
    auto list = residentVertices(*pline);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1].second, KtDb::kCurveFitVertex2d);
    EXPECT_NEAR(list[1].first.x, 0.5, 1e-4);
    EXPECT_NEAR(list[1].first.y, -0.2071, 1e-4);

    // SPLINETYPE and SPLINESEGS of the polyline's database; the curve-fit vertices go first.
    ASSERT_EQ(db->setSplinetype(5), Tavo::eOk);
    ASSERT_EQ(db->setSplinesegs(4), Tavo::eOk);
    ASSERT_EQ(pline->splineFit(), Tavo::eOk);
    EXPECT_EQ(pline->polyType(), KtDb::kQuadSplinePoly2d);
    list = residentVertices(*pline);
    // Type 5 selects the quadratic spline. Three points make one span, so four segments give five
    // samples, and the two junctions of the earlier curve fit are gone.
    ASSERT_EQ(list.size(), 3u + 5u);
    EXPECT_EQ(list[0].second, KtDb::kSplineCtlVertex2d);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(list[i].second, KtDb::kSplineFitVertex2d) << i;

    // The database may refuse 7 itself. The fit's own refusal can be tested just when the value
    // was accepted.
    if (db->setSplinetype(7) == Tavo::eOk) {
        EXPECT_EQ(pline->splineFit(), Tavo::eInvalidInput);
    }
    EXPECT_EQ(pline->close(), Tavo::eOk);
}

TEST_F(KtDb2dPolylineFitDbTest, SplineFitWithoutAnyDatabaseHasNoSettings)
{
    // The expected error requires that no working database exists, so the test is skipped if one
    // is set.
    if (s_pServices && s_pServices->workingDatabase())
        GTEST_SKIP() << "a working database is set";
    // This polyline is in no database, although the fixture has one, so splineFit() finds no
    // settings to read.
    KtDb2dPolyline pline;
    EXPECT_EQ(pline.splineFit(), Tavo::eNoDatabase);
}
