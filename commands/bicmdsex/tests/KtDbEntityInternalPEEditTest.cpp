// Length and angle edits of lines, arcs, splines and lightweight polylines through their
// measurement extensions.

#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbEntityInternalPETestSupport.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbSpline.h"
#include "KtGePoint2d.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kEditPi = 3.14159265358979323846;

// The tests here reach the database through the inherited member db. The two helpers below look
// the extension up from the entity on each call, so the entity's class decides which edit code a
// test exercises.
class KtDbEntityInternalPEEditTest : public PvMeasureExtensionsTest<PvEntityDatabaseTest>
{
protected:
    // Returns the edit's status unchecked, so that a test can expect a refusal as easily as a
    // success. The looked-up extension is dereferenced at once: the entity's class must have one
    // attached.
    static Tavo::ErrorStatus setLength(KtDbEntity *entity, double length, const KtGePoint3d &pick)
    {
        return pvMeasureExtensionOf(entity)->setEntityLength(entity, length, pick);
    }

    static Tavo::ErrorStatus setAngle(KtDbEntity *entity, double angle, const KtGePoint3d &pick)
    {
        return pvMeasureExtensionOf(entity)->setEntityAngle(entity, angle, pick);
    }
};

// An open polyline through the given vertices (bulges per vertex, 0 when not given).
std::unique_ptr<KtDbPolyline> editPolyline(const std::vector<KtGePoint2d> &points,
                                           const std::vector<double> &bulges = {})
{
    auto polyline = std::make_unique<KtDbPolyline>();
    // Vertex i is inserted at index i, which is the current vertex count, so the vertices keep the
    // order of the list. A bulge list shorter than the point list is filled up with 0, that is
    // with straight segments. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    for (unsigned int i = 0; i < points.size(); ++i)
        EXPECT_EQ(polyline->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0),
                  Tavo::eOk);
    return polyline;
}

// Reads the vertices back in their order, so that a whole polyline can be compared with a list in
// one step.
std::vector<KtGePoint2d> editVertices(const KtDbPolyline &polyline)
{
    std::vector<KtGePoint2d> points;
    for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
        KtGePoint2d point;
        EXPECT_EQ(polyline.getPointAt(i, point), Tavo::eOk);
        points.push_back(point);
    }
    return points;
}

void expectVertices(const KtDbPolyline &polyline, const std::vector<KtGePoint2d> &expected)
{
    const std::vector<KtGePoint2d> points = editVertices(polyline);
    // The counts must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper; the calling test runs on.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9) << "vertex " << i;
    }
}

// The distance along the curve at its end parameter is its whole length. The curve itself is
// asked, not the extension, so an edit is checked independently of the code that made it. A failed
// query is reported and leaves 0 as the length.
double editLength(const KtDbCurve &curve)
{
    double end = 0.0;
    double length = 0.0;
    EXPECT_EQ(curve.getEndParam(end), Tavo::eOk);
    EXPECT_EQ(curve.getDistAtParam(end, length), Tavo::eOk);
    return length;
}

// A straight cubic spline from (0,0,0) to (9,12,0): length 15.
KtDbSpline *editStraightSpline()
{
    // The four controls are (0,0), (3,4), (6,8) and (9,12), evenly spaced on one line. That makes
    // the distance grow evenly with the parameter: a third of the way is (3,4), at distance 5.
    KtArray<KtGePoint3d> controls;
    for (double x : {0.0, 3.0, 6.0, 9.0})
        controls.append(KtGePoint3d(x, 4.0 * x / 3.0, 0));
    // A cubic with four controls needs 4 + 3 + 1 = 8 knots. Repeating each end knot four times
    // makes the curve begin at the first control and end at the last.
    KtArray<double> knots;
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1})
        knots.append(k);
    // The caller owns the result and must either add it to a database or put it in a smart
    // pointer.
    return new KtDbSpline(3, false, false, false, controls, knots, KtArray<double>());
}

} // namespace

TEST_F(KtDbEntityInternalPEEditTest, LineMovesTheEndNearerThePickAndTheStartOnATie)
{
    struct Case
    {
        KtGePoint3d pick;
        KtGePoint3d start;
        KtGePoint3d end;
    };

    // The line is 10 long and is cut to 4. Picked at x = 9 its end comes back to 4; picked at x =
    // 1 its start moves to 10 - 4 = 6. The pick at 5 is equally far from both ends and gives the
    // same result as the pick at 1.
    const Case cases[] = {
            {KtGePoint3d(9, 0, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)},
            {KtGePoint3d(1, 0, 0), KtGePoint3d(6, 0, 0), KtGePoint3d(10, 0, 0)},
            {KtGePoint3d(5, 0, 0), KtGePoint3d(6, 0, 0), KtGePoint3d(10, 0, 0)},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh line, because the edit changes the one it is given.
        KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        EXPECT_EQ(setLength(&line, 4.0, c.pick), Tavo::eOk);
        EXPECT_TRUE(line.startPoint().isEqualTo(c.start)) << c.pick.x;
        EXPECT_TRUE(line.endPoint().isEqualTo(c.end)) << c.pick.x;
        // A line has no angle to set. This is asked after the length edit, with the same pick, and
        // must give the same answer wherever the pick lies.
        EXPECT_EQ(setAngle(&line, 1.0, c.pick), Tavo::eNotApplicable);
    }

    // A negative length puts the moved end beyond the fixed one.
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    // The start stays at 0 and the direction is still the one towards the old end, +x, so a length
    // of -2 ends at x = -2. The next checks go on with this line.
    EXPECT_EQ(setLength(&line, -2.0, KtGePoint3d(9, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(-2, 0, 0)));

    // A length that is no number leaves the line as it was.
    for (const double length : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // Both infinities and NaN are refused, while the finite negative length above was
        // accepted. The end still at -2 shows that the refusal comes before anything is moved.
        EXPECT_EQ(setLength(&line, length, KtGePoint3d(9, 0, 0)), Tavo::eInvalidInput) << length;
        EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(-2, 0, 0)));
    }

    // A line whose ends coincide gives no direction to move an end along. The status is
    // eNotApplicable rather than eInvalidInput: the length of 4 is in order, the line cannot use
    // it.
    KtDbLine point(KtGePoint3d(3, 3, 0), KtGePoint3d(3, 3, 0));
    EXPECT_EQ(setLength(&point, 4.0, KtGePoint3d(9, 0, 0)), Tavo::eNotApplicable);
    EXPECT_TRUE(point.endPoint().isEqualTo(KtGePoint3d(3, 3, 0)));
}

TEST_F(KtDbEntityInternalPEEditTest, ArcMovesTheNearerEndAngleAndRefusesAFullTurn)
{
    // The quarter arc runs from (1,0) to (0,1). The pick (0,1.1) lies by its end, so the start
    // angle stays 0 and the end angle becomes 0 + pi.
    KtDbArc nearEnd(KtGePoint3d(0, 0, 0), 1.0, 0.0, kEditPi / 2);
    EXPECT_EQ(setAngle(&nearEnd, kEditPi, KtGePoint3d(0, 1.1, 0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(nearEnd.startAngle(), 0.0);
    EXPECT_NEAR(nearEnd.endAngle(), kEditPi, 1e-12);

    // Picked by the start, the end angle stays at pi/2 and the start goes back to pi/2 - pi =
    // -pi/2, which the arc reports as 3 pi/2.
    KtDbArc nearStart(KtGePoint3d(0, 0, 0), 1.0, 0.0, kEditPi / 2);
    EXPECT_EQ(setAngle(&nearStart, kEditPi, KtGePoint3d(1.1, 0, 0)), Tavo::eOk);
    EXPECT_NEAR(nearStart.startAngle(), 3 * kEditPi / 2, 1e-12);
    EXPECT_NEAR(nearStart.endAngle(), kEditPi / 2, 1e-12);

    // The first value is 2 pi: a full turn is itself refused, not just angles above it such as 7.
    for (const double angle : {6.283185307179586, 7.0, std::nan("")}) {
        KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, kEditPi / 2);
        EXPECT_EQ(setAngle(&arc, angle, KtGePoint3d(0, 1, 0)), Tavo::eInvalidInput) << angle;
        EXPECT_NEAR(arc.endAngle(), kEditPi / 2, 1e-12);
    }

    // A length is an angle of length / radius.
    KtDbArc wide(KtGePoint3d(0, 0, 0), 2.0, 0.0, kEditPi);
    // A length of pi on radius 2 is an angle of pi/2. The pick lies by the end point (-2,0), so
    // the end angle drops from pi to pi/2 and the start stays at 0.
    EXPECT_EQ(setLength(&wide, kEditPi, KtGePoint3d(-2, 0.1, 0)), Tavo::eOk);
    EXPECT_NEAR(wide.endAngle(), kEditPi / 2, 1e-12);
    double included = 0.0;
    // Reading the angle back through the extension checks that its query agrees with its edit.
    EXPECT_EQ(pvMeasureExtensionOf(&wide)->entityAngle(&wide, included), Tavo::eOk);
    EXPECT_NEAR(included, kEditPi / 2, 1e-12);
}

TEST_F(KtDbEntityInternalPEEditTest, CirclesAndOtherCurvesAreNotEdited)
{
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2.0);
    // The two refusals differ: a circle answers eNotImplementedYet for a length but eNotApplicable
    // for an angle. Neither may touch the radius.
    EXPECT_EQ(setLength(&circle, 3.0, KtGePoint3d(2, 0, 0)), Tavo::eNotImplementedYet);
    EXPECT_EQ(setAngle(&circle, 1.0, KtGePoint3d(2, 0, 0)), Tavo::eNotApplicable);
    EXPECT_DOUBLE_EQ(circle.radius(), 2.0);

    // Polylines and splines do take a length edit, as the tests below show; only the angle is
    // refused for them.
    std::unique_ptr<KtDbPolyline> polyline = editPolyline({{0, 0}, {10, 0}});
    EXPECT_EQ(setAngle(polyline.get(), 1.0, KtGePoint3d(10, 0, 0)), Tavo::eNotApplicable);
    std::unique_ptr<KtDbSpline> spline(editStraightSpline());
    EXPECT_EQ(setAngle(spline.get(), 1.0, KtGePoint3d(0, 0, 0)), Tavo::eNotApplicable);
}

TEST_F(KtDbEntityInternalPEEditTest, OpenPolylineGrowsAndShrinksAtTheEndOfThePickedHalf)
{
    // Two straight segments, 4 along x and then 6 along y: length 10.
    const std::vector<KtGePoint2d> corner = {{0, 0}, {4, 0}, {4, 6}};

    struct Case
    {
        double length;
        KtGePoint3d pick;
        std::vector<KtGePoint2d> vertices;
    };

    // The pick (4,5) is at distance 9 of 10 and selects the end; (1,0) is at distance 1 and
    // selects the start. Growing to 12 keeps the old vertices and adds one 2 further on, at (4,8)
    // or (-2,0). Cutting to 6 at the end leaves 4 along x and 2 along y. Cutting at the start
    // removes 4, which falls exactly on the corner, so the first vertex goes and no new one
    // appears.
    const Case cases[] = {
            {12.0, KtGePoint3d(4, 5, 0), {{0, 0}, {4, 0}, {4, 6}, {4, 8}}},
            {12.0, KtGePoint3d(1, 0, 0), {{-2, 0}, {0, 0}, {4, 0}, {4, 6}}},
            {6.0, KtGePoint3d(4, 5, 0), {{0, 0}, {4, 0}, {4, 2}}},
            {6.0, KtGePoint3d(1, 0, 0), {{4, 0}, {4, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.length << " picked at " << c.pick.x << "," << c.pick.y);
        std::unique_ptr<KtDbPolyline> polyline = editPolyline(corner);
        EXPECT_EQ(setLength(polyline.get(), c.length, c.pick), Tavo::eOk);
        expectVertices(*polyline, c.vertices);
        EXPECT_NEAR(editLength(*polyline), c.length, 1e-9);
    }

    // Its own length (the cut falls on an end), no length, and a closed polyline are refused.
    for (const double length : {10.0, 0.0, -3.0, HUGE_VAL, std::nan("")}) {
        std::unique_ptr<KtDbPolyline> polyline = editPolyline(corner);
        EXPECT_EQ(setLength(polyline.get(), length, KtGePoint3d(4, 5, 0)), Tavo::eInvalidInput)
                << length;
        // A refused edit must leave all vertices in place, so a check made after the polyline has
        // been partly changed would fail here.
        expectVertices(*polyline, corner);
    }
    std::unique_ptr<KtDbPolyline> closed = editPolyline(corner);
    closed->setClosed(true);
    // The closed outline measures 10 plus the closing side of about 7.21, so 30 would be growth;
    // with no free end to grow from, it is refused like a bad length.
    EXPECT_EQ(setLength(closed.get(), 30.0, KtGePoint3d(4, 5, 0)), Tavo::eInvalidInput);
    expectVertices(*closed, corner);
}

TEST_F(KtDbEntityInternalPEEditTest, PolylineWidthsCarryOverToTheNewVertex)
{
    std::unique_ptr<KtDbPolyline> polyline = editPolyline({{0, 0}, {10, 0}});
    // All four widths differ, so the checks below can tell which one was copied to a new vertex.
    ASSERT_EQ(polyline->setWidthsAt(0, 0.5, 0.25), Tavo::eOk);
    ASSERT_EQ(polyline->setWidthsAt(1, 0.75, 1.5), Tavo::eOk);
    // The edits build on each other: the first takes the length from 10 to 12 at the end, the
    // second from 12 to 14 at the start. Each adds 2, giving the new vertices (12,0) and (-2,0).
    EXPECT_EQ(setLength(polyline.get(), 12.0, KtGePoint3d(10, 0, 0)), Tavo::eOk);
    EXPECT_EQ(setLength(polyline.get(), 14.0, KtGePoint3d(0, 0, 0)), Tavo::eOk);
    expectVertices(*polyline, {{-2, 0}, {0, 0}, {10, 0}, {12, 0}});
    double start = 0.0;
    double end = 0.0;
    // The new first vertex gets the old start width, 0.5, at both ends of its segment. The added
    // piece is therefore of even width and meets the old one without a step.
    ASSERT_EQ(polyline->getWidthsAt(0, start, end), Tavo::eOk);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 0.5);
    // At the other end the new last vertex takes the end width 1.5 of the former last vertex, not
    // its start width 0.75.
    ASSERT_EQ(polyline->getWidthsAt(3, start, end), Tavo::eOk);
    EXPECT_EQ(start, 1.5);
    EXPECT_EQ(end, 1.5);
}

TEST_F(KtDbEntityInternalPEEditTest, PolylineEndingInAnArcGrowsAlongItsCircle)
{
    // 10 along x, then a half circle about (10,5) of radius 5 up to (10,10): length 10 + 5 pi.
    const double length = 10.0 + 5 * kEditPi;
    // The full circle of radius 5 is 10 pi long. Growing by a whole turn plus 1 must end where
    // growing by 1 ends, so both deltas share one set of expected values.
    const double circle = 10 * kEditPi;
    for (const double delta : {1.0, circle + 1.0}) {
        SCOPED_TRACE(delta);
        // A bulge is the tangent of a quarter of the arc's angle: 1 means a half circle, and its
        // positive sign a counterclockwise one.
        std::unique_ptr<KtDbPolyline> polyline = editPolyline({{0, 0}, {10, 0}, {10, 10}}, {0, 1});
        EXPECT_EQ(setLength(polyline.get(), length + delta, KtGePoint3d(10, 9, 0)), Tavo::eOk);
        KtGePoint3d end;
        ASSERT_EQ(polyline->getEndPoint(end), Tavo::eOk);
        // The arc ends at the angle pi/2 seen from its centre. One more unit along radius 5 turns
        // it by 1/5 = 0.2 radians.
        const double angle = kEditPi / 2 + 1.0 / 5.0;
        EXPECT_NEAR(end.x, 10 + 5 * std::cos(angle), 1e-6);
        EXPECT_NEAR(end.y, 5 + 5 * std::sin(angle), 1e-6);
        // The expected length is 1 more, not delta more: the whole turn is dropped instead of
        // being wound over the circle again.
        EXPECT_NEAR(editLength(*polyline), length + 1.0, 1e-6);
    }

    // The same path the other way round, picked near its start: it grows before its start.
    std::unique_ptr<KtDbPolyline> reversed = editPolyline({{10, 10}, {10, 0}, {0, 0}}, {-1, 0});
    // The bulge of -1 runs the same half circle clockwise, from (10,10) down to (10,0). Growing
    // backwards from its start follows the circle counterclockwise, so the new start is the very
    // point reached by the new end above.
    EXPECT_EQ(setLength(reversed.get(), length + 1.0, KtGePoint3d(10, 9, 0)), Tavo::eOk);
    KtGePoint3d start;
    ASSERT_EQ(reversed->getStartPoint(start), Tavo::eOk);
    const double angle = kEditPi / 2 + 1.0 / 5.0;
    EXPECT_NEAR(start.x, 10 + 5 * std::cos(angle), 1e-6);
    EXPECT_NEAR(start.y, 5 + 5 * std::sin(angle), 1e-6);
    EXPECT_NEAR(editLength(*reversed), length + 1.0, 1e-6);
}

TEST_F(KtDbEntityInternalPEEditTest, SplineIsShortenedByItsFirstPieceTakingItsPlace)
{
    // A plain pointer, because the database takes the spline over when it is added; a smart
    // pointer would delete it a second time.
    KtDbSpline *spline = editStraightSpline();
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, spline), Tavo::eOk);

    // Never lengthened, nor cut below its start.
    EXPECT_EQ(setLength(spline, 16.0, KtGePoint3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(setLength(spline, -1.0, KtGePoint3d(0, 0, 0)), Tavo::eInvalidInput);
    // Both refused edits must leave the spline whole; the shortening below starts from this length
    // of 15.
    EXPECT_NEAR(pvMeasureLength(spline).value, 15.0, 1e-6);

    // The pick point does not matter: the start stays. The spline object is gone (deleted by
    // the edit), the piece holds its id and is closed.
    EXPECT_EQ(setLength(spline, 5.0, KtGePoint3d(9, 12, 0)), Tavo::eOk);
    // From here on the variable spline must not be used. The id is the only way left to reach what
    // now stands in its place.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    KtDbSpline *piece = KtDbSpline::cast(object);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(pvMeasureLength(piece).value, 5.0, 1e-4);
    KtGePoint3d start;
    KtGePoint3d end;
    ASSERT_EQ(piece->getStartPoint(start), Tavo::eOk);
    ASSERT_EQ(piece->getEndPoint(end), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(0, 0, 0)));
    // 5 of 15 is a third of the way, and a third of (9,12) is (3,4).
    EXPECT_NEAR(end.x, 3.0, 1e-4);
    EXPECT_NEAR(end.y, 4.0, 1e-4);
    EXPECT_EQ(object->close(), Tavo::eOk);

    // A spline outside any database cannot hand its place over: it stays as it was.
    std::unique_ptr<KtDbSpline> loose(editStraightSpline());
    // Only the refusal is pinned, not its status. The edit must not delete the spline here: the
    // smart pointer still owns it, and the next line measures it.
    EXPECT_NE(setLength(loose.get(), 5.0, KtGePoint3d(0, 0, 0)), Tavo::eOk);
    EXPECT_NEAR(pvMeasureLength(loose.get()).value, 15.0, 1e-6);
}

TEST_F(KtDbEntityInternalPEEditTest, ShortenedPolylineKeepsItsIdAndProperties)
{
    std::unique_ptr<KtDbPolyline> made = editPolyline({{0, 0}, {4, 0}, {4, 6}});
    // An elevation other than 0 shows whether the edit keeps properties beyond the vertices. The
    // pick below is given at the same height, z = 2.
    made->setElevation(2.0);
    KtDbPolyline *polyline = made.release();
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
    EXPECT_EQ(setLength(polyline, 6.0, KtGePoint3d(4, 5, 2)), Tavo::eOk);
    // Unlike the spline, the polyline is edited in place, so the pointer stays valid after the
    // edit and still carries its id.
    EXPECT_EQ(polyline->objectId(), id);
    EXPECT_EQ(polyline->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    // Opening by id must give back the same object, not a copy that has taken over the id.
    ASSERT_EQ(object, polyline);
    expectVertices(*polyline, {{0, 0}, {4, 0}, {4, 2}});
    EXPECT_EQ(polyline->elevation(), 2.0);
    EXPECT_EQ(object->close(), Tavo::eOk);
}
