// The 3D polyline's pieces: split curves, reversal, the orthogonal projection and the spline.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbObjectIterator.h"
#include "KtDbSpline.h"
#include "KtGePlane.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Keeps the order of the list, so the array index is the vertex index that the split parameters
// below refer to.
KtArray<KtGePoint3d> poly3dSplitPoints(std::initializer_list<KtGePoint3d> points)
{
    KtArray<KtGePoint3d> array;
    for (const KtGePoint3d &p : points)
        array.append(p);
    return array;
}

/// Each piece's vertex positions; the pieces are deleted.
std::vector<std::vector<KtGePoint3d>> poly3dSplitTake(KtArray<void *> &curves,
                                                      std::vector<bool> *closed = nullptr)
{
    std::vector<std::vector<KtGePoint3d>> pieces;
    for (int i = 0; i < curves.length(); ++i) {
        // The array holds untyped pointers that are read back as entities before the cast to a
        // polyline. The unique_ptr deletes the piece at the end of each pass, which is why the
        // positions are copied out first.
        std::unique_ptr<KtDb3dPolyline> piece(
                KtDb3dPolyline::cast(static_cast<KtDbEntity *>(curves[i])));
        std::vector<KtGePoint3d> points;
        std::unique_ptr<KtDbObjectIterator> it(piece->vertexIterator());
        for (it->start(); !it->done(); it->step())
            points.push_back(KtDb3dPolylineVertex::cast(it->entity())->position());
        pieces.push_back(points);
        if (closed)
            closed->push_back(piece->isClosed());
    }
    // The pointers in the array are dangling by now. Emptying it lets the same array serve the
    // next split call and keeps a second pass from deleting a piece twice.
    curves.setLogicalLength(0);
    return pieces;
}

// Compares by position within the geometry library's tolerance, in order, so a piece running
// backward does not match its forward list.
void poly3dSplitExpect(const std::vector<KtGePoint3d> &actual,
                       std::initializer_list<KtGePoint3d> expected)
{
    // The size check guards the indexing below. A failing ASSERT returns from this helper alone,
    // and the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    std::size_t i = 0;
    for (const KtGePoint3d &p : expected) {
        EXPECT_TRUE(actual[i].isEqualTo(p))
                << i << ": " << actual[i].x << " " << actual[i].y << " " << actual[i].z;
        ++i;
    }
}

// The open corner has parameters 0 to 2 and the closed one 0 to 3, with the diagonal from (10, 10,
// 0) to (0, 0, 0) as segment 2.
const KtArray<KtGePoint3d> kPoly3dSplitCorner =
        poly3dSplitPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 10, 0)});

// Passes the values on unsorted and with repeats, because the split depends on their order.
KtArray<double> poly3dSplitParams(std::initializer_list<double> values)
{
    KtArray<double> array;
    for (double v : values)
        array.append(v);
    return array;
}

} // namespace

// These tests need no database: polylines are built on the stack, and the curves that the calls
// return are owned by the test, through poly3dSplitTake or a unique_ptr.
class KtDb3dPolylineSplitTest : public PvPolylineRxTest
{};

TEST_F(KtDb3dPolylineSplitTest, OpenPolylineSplitsInTheOrderOfItsParameters)
{
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d, kPoly3dSplitCorner, false);
    KtArray<void *> curves;
    // One cut at 0.5 gives 0 to 0.5 and 0.5 to 2; the cut point (5, 0, 0) becomes a vertex of both
    // pieces.
    ASSERT_EQ(polyline.getSplitCurves(poly3dSplitParams({0.5}), curves), Tavo::eOk);
    auto pieces = poly3dSplitTake(curves);
    ASSERT_EQ(pieces.size(), 2u);
    poly3dSplitExpect(pieces[0], {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0)});
    poly3dSplitExpect(pieces[1],
                      {KtGePoint3d(5, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 10, 0)});

    // A repeated parameter makes no empty piece; a decreasing one a backward piece.
    ASSERT_EQ(polyline.getSplitCurves(poly3dSplitParams({1.5, 1.5, 0.5}), curves), Tavo::eOk);
    pieces = poly3dSplitTake(curves);
    // The runs are 0 to 1.5, 1.5 back to 0.5, and 0.5 to 2. The empty run from 1.5 to 1.5 is left
    // out, so three parameters give three pieces and not four.
    ASSERT_EQ(pieces.size(), 3u);
    poly3dSplitExpect(pieces[1],
                      {KtGePoint3d(10, 5, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(5, 0, 0)});

    // No parameters, one past the end of 2 and a NaN are all refused.
    EXPECT_EQ(polyline.getSplitCurves(KtArray<double>(), curves), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getSplitCurves(poly3dSplitParams({2.5}), curves), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getSplitCurves(poly3dSplitParams({std::numeric_limits<double>::quiet_NaN()}),
                                      curves),
              Tavo::eInvalidInput);
    (void)poly3dSplitTake(curves);
    // The overload taking points needs each point on the curve: (5, 1, 0) is one unit off the
    // first segment, while (10, 5, 0) is parameter 1.5.
    KtArray<KtGePoint3d> offCurve;
    offCurve.append(KtGePoint3d(5, 1, 0));
    EXPECT_EQ(polyline.getSplitCurves(offCurve, curves), Tavo::eInvalidInput);
    KtArray<KtGePoint3d> onCurve;
    onCurve.append(KtGePoint3d(10, 5, 0));
    ASSERT_EQ(polyline.getSplitCurves(onCurve, curves), Tavo::eOk);
    EXPECT_EQ(poly3dSplitTake(curves).size(), 2u);
}

TEST_F(KtDb3dPolylineSplitTest, ClosedPolylineRunsOnThroughItsClosingSegment)
{
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d, kPoly3dSplitCorner, true);
    KtArray<void *> curves;
    // A closed polyline has no end to cut off, so two cuts give two pieces: 0.5 to 2.5, and 2.5
    // through the start vertex round to 0.5.
    ASSERT_EQ(polyline.getSplitCurves(poly3dSplitParams({0.5, 2.5}), curves), Tavo::eOk);
    std::vector<bool> closed;
    auto pieces = poly3dSplitTake(curves, &closed);
    ASSERT_EQ(pieces.size(), 2u);
    poly3dSplitExpect(pieces[0], {KtGePoint3d(5, 0, 0), KtGePoint3d(10, 0, 0),
                                  KtGePoint3d(10, 10, 0), KtGePoint3d(5, 5, 0)});
    poly3dSplitExpect(pieces[1],
                      {KtGePoint3d(5, 5, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0)});
    EXPECT_FALSE(closed[0]);

    // Cut once at a vertex: the one piece ends where it starts and is closed.
    closed.clear();
    // poly3dSplitTake appends to the flags, so they are cleared before this call. The piece runs
    // from vertex 1 round to vertex 1 and lists that point at both ends, four vertices for three
    // segments, in addition to being flagged closed.
    ASSERT_EQ(polyline.getSplitCurves(poly3dSplitParams({1.0}), curves), Tavo::eOk);
    pieces = poly3dSplitTake(curves, &closed);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(closed[0]);
    poly3dSplitExpect(pieces[0], {KtGePoint3d(10, 0, 0), KtGePoint3d(10, 10, 0),
                                  KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)});
}

TEST_F(KtDb3dPolylineSplitTest, ProjectionAndSpline)
{
    // The three heights differ, 3, 5 and 7, so the result can be flat at 1 only if the projection
    // replaces each z.
    KtDb3dPolyline polyline(
            KtDb::kSimplePoly3d,
            poly3dSplitPoints({KtGePoint3d(0, 0, 3), KtGePoint3d(4, 0, 5), KtGePoint3d(4, 4, 7)}),
            true);
    KtDbCurve *projected = nullptr;
    ASSERT_EQ(polyline.getOrthoProjectedCurve(KtGePlane(KtGePoint3d(0, 0, 1), KtGeVector3d::kZAxis),
                                              projected),
              Tavo::eOk);
    // The caller owns the projected curve; the cast below is another view of the same object and
    // must not be deleted separately.
    std::unique_ptr<KtDbCurve> owned(projected);
    auto *flat = KtDb2dPolyline::cast(projected);
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->isClosed());
    // The plane z = 1 becomes the elevation, and vertex 1, (4, 0, 5), lands on (4, 0, 1).
    EXPECT_EQ(flat->elevation(), 1.0);
    KtGePoint3d point;
    ASSERT_EQ(flat->getPointAtParam(1.0, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(4, 0, 1)));

    // The spline goes through the control frame of a fitted polyline, not its fit vertices.
    const KtArray<KtGePoint3d> frame =
            poly3dSplitPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 3, 0), KtGePoint3d(5, 3, 1),
                               KtGePoint3d(7, 0, 1), KtGePoint3d(9, 2, 2)});
    KtDb3dPolyline fitted(KtDb::kCubicSplinePoly3d, frame, false);
    KtDbSpline *spline = nullptr;
    ASSERT_EQ(fitted.getSpline(spline), Tavo::eOk);
    std::unique_ptr<KtDbSpline> ownedSpline(spline);
    // A cubic fit gives degree 3, and the five control vertices become five control points; the
    // open fit has (5 - 3) x 8 + 1 = 17 fit vertices, which would give a different count.
    EXPECT_EQ(spline->degree(), 3);
    EXPECT_EQ(spline->numControlPoints(), 5);
    KtDb3dPolyline empty;
    EXPECT_EQ(empty.getSpline(spline), Tavo::eInvalidInput);
}

TEST_F(KtDb3dPolylineSplitTest, ProjectionLiesInPlanesOfAnyNormal)
{
    const KtArray<KtGePoint3d> source =
            poly3dSplitPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 4, 0), KtGePoint3d(7, 4, 3),
                               KtGePoint3d(1, -2, 6)});
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d, source, false);
    // The normals are made unit length because the height compared below is a plain dot product.
    // The planes give about 2, 0.707 and -0.655, so a negative elevation is covered too.
    const KtGePlane planes[] = {
            KtGePlane(KtGePoint3d(2, 0, 0), KtGeVector3d::kXAxis),
            KtGePlane(KtGePoint3d(0, 1, 0), KtGeVector3d(0, 1, 1).normal()),
            KtGePlane(KtGePoint3d(1, 2, 3), KtGeVector3d(1, -2, 0.5).normal()),
    };
    for (const KtGePlane &plane : planes) {
        SCOPED_TRACE(plane.normal().x * 100 + plane.normal().y * 10 + plane.normal().z);
        KtDbCurve *projected = nullptr;
        ASSERT_EQ(polyline.getOrthoProjectedCurve(plane, projected), Tavo::eOk);
        std::unique_ptr<KtDbCurve> owned(projected);
        auto *flat = KtDb2dPolyline::cast(projected);
        ASSERT_NE(flat, nullptr);
        EXPECT_FALSE(flat->isClosed());
        EXPECT_TRUE(flat->normal().isEqualTo(plane.normal()));
        // The elevation is the plane's height along its normal.
        EXPECT_NEAR(flat->elevation(), plane.pointOnPlane().asVector().dotProduct(plane.normal()),
                    1e-9);
        // Projection keeps the vertex count and order, so parameter i of the result must be source
        // vertex i dropped onto the plane, expressed in world coordinates.
        for (int i = 0; i < source.length(); ++i) {
            KtGePoint3d point;
            ASSERT_EQ(flat->getPointAtParam(i, point), Tavo::eOk);
            const KtGePoint3d expected = source[i].orthoProject(plane);
            EXPECT_TRUE(point.isEqualTo(expected))
                    << i << ": " << point.x << " " << point.y << " " << point.z;
        }
    }
}

TEST_F(KtDb3dPolylineSplitTest, ExtendMovesAnEndVertexThroughTheCurveExtension)
{
    const KtArray<KtGePoint3d> line =
            poly3dSplitPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)});

    struct Case
    {
        KtGePoint3d point;
        Tavo::ErrorStatus status;
        KtGePoint3d first;
    };

    // The first point lies on the line beyond the start, so the start vertex moves there. (5, 0,
    // 0) is already inside the segment and (-5, 1, 0) is off its line; both are refused and the
    // start stays at the origin.
    const Case cases[] = {
            {KtGePoint3d(-5, 0, 0), Tavo::eOk, KtGePoint3d(-5, 0, 0)},
            {KtGePoint3d(5, 0, 0), Tavo::eInvalidInput, KtGePoint3d(0, 0, 0)},
            {KtGePoint3d(-5, 1, 0), Tavo::eInvalidInput, KtGePoint3d(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point.x * 10 + c.point.y);
        // A fresh polyline per case, since a successful extend changes its vertex.
        KtDb3dPolyline polyline(KtDb::kSimplePoly3d, line, false);
        // The flag true picks the start, so the end vertex must stay at (10, 0, 0) in each case.
        EXPECT_EQ(polyline.extend(true, c.point), c.status);
        KtGePoint3d point;
        ASSERT_EQ(polyline.getStartPoint(point), Tavo::eOk);
        EXPECT_TRUE(point.isEqualTo(c.first));
        ASSERT_EQ(polyline.getEndPoint(point), Tavo::eOk);
        EXPECT_TRUE(point.isEqualTo(KtGePoint3d(10, 0, 0)));
    }
}

TEST_F(KtDb3dPolylineSplitTest, SplineDegreeAndFrameFollowTheFitType)
{
    const KtArray<KtGePoint3d> frame =
            poly3dSplitPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 3, 0), KtGePoint3d(5, 3, 1),
                               KtGePoint3d(7, 0, 1), KtGePoint3d(9, 2, 2)});

    struct Case
    {
        KtDb::Poly3dType type;
        bool closed;
        int degree;
        int controlPoints;
    };

    // A closed frame repeats c0, then the spline wraps degree - 1 more points round.
    const Case cases[] = {
            {KtDb::kQuadSplinePoly3d, false, 2, 5},
            {KtDb::kCubicSplinePoly3d, true, 3, 8},
            {KtDb::kSimplePoly3d, false, 3, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.closed);
        KtDb3dPolyline polyline(c.type, frame, c.closed);
        KtDbSpline *spline = nullptr;
        ASSERT_EQ(polyline.getSpline(spline), Tavo::eOk);
        std::unique_ptr<KtDbSpline> owned(spline);
        EXPECT_EQ(spline->degree(), c.degree);
        // Asserted, not just expected, because the loop below uses this count to index the control
        // points.
        ASSERT_EQ(spline->numControlPoints(), c.controlPoints);
        EXPECT_EQ(spline->isClosed(), c.closed);
        // A closed spline keeps its frame in its own periodic form; an open one holds it as is.
        for (int i = 0; i < c.controlPoints && !c.closed; ++i) {
            KtGePoint3d point;
            ASSERT_EQ(spline->getControlPointAt(i, point), Tavo::eOk);
            EXPECT_TRUE(point.isEqualTo(frame[i % 5]))
                    << i << ": " << point.x << " " << point.y << " " << point.z;
        }
    }
}

TEST_F(KtDb3dPolylineSplitTest, SubPolylineRefusesParametersOffThePolyline)
{
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d, kPoly3dSplitCorner, false);
    // The function takes the vertices as a list beside the polyline, so the chain is collected
    // here in order, as pointers to the polyline's own vertices.
    KtArray<KtDb3dPolylineVertex *> drawn;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        drawn.append(KtDb3dPolylineVertex::cast(it->entity()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The range is 0 to 2. Each row spoils one of the two parameters, either by leaving the range
    // or with a NaN, so both are seen to be checked.
    const double refused[][2] = {{-1.0, 1.0}, {0.5, 2.5}, {nan, 1.0}, {1.0, nan}};
    for (const auto &pair : refused) {
        SCOPED_TRACE(pair[0] * 10 + pair[1]);
        KtDb3dPolyline *piece = nullptr;
        EXPECT_FALSE(getSub3dPolyline(&polyline, drawn, pair[0], pair[1], piece));
        // A refusal must leave the output null, so that the caller has nothing to delete.
        EXPECT_EQ(piece, nullptr);
    }
    KtDb3dPolyline *piece = nullptr;
    // A start that misses 0 by 1e-11 is accepted as rounding noise and lands on the first vertex,
    // unlike the -1.0 refused above.
    ASSERT_TRUE(getSub3dPolyline(&polyline, drawn, -1e-11, 1.5, piece));
    KtArray<void *> curves;
    // Handing the piece to poly3dSplitTake reads its vertices and deletes it.
    curves.append(piece);
    const auto pieces = poly3dSplitTake(curves);
    poly3dSplitExpect(pieces[0],
                      {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 5, 0)});
}
