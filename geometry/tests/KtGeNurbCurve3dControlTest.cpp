/*
 * Checks the control point edits of a 3D NURBS curve: adding, deleting, and moving points to meet
 * a position and tangent, plus setData with fit points. Snapshot reads what the curve reports and
 * ControlProbe opens what it has stored. After an accepted edit the two must agree and the fit
 * data must be gone. After a refused edit the snapshots taken before and after must be equal. Each
 * case starts from a fresh curve, so no edit carries over to the next.
 */
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "KtGeNurbsUt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace KtGeNurbTest;

// Opens the stored definition to the tests.
struct ControlProbe : KtGeNurbCurve3dImp
{
    using KtGeNurbCurve3dImp::KtGeNurbCurve3dImp;
    using KtGeNurbCurve3dImp::m_defControlPoints;
    using KtGeNurbCurve3dImp::m_defKnots;
    using KtGeNurbCurve3dImp::m_defWeights;
};

// Degree, knots, control points and weights as the curve reports them.
struct Snapshot
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;

    // Fills all members through one call, so the object is a copy of the reported state that later
    // edits of the curve do not touch.
    explicit Snapshot(const KtGeNurbCurve3dImp &c)
    {
        c.getDefinitionData(degree, rational, periodic, knots, points, weights);
    }

    bool operator==(const Snapshot &o) const
    {
        // The point counts must be compared before the loop below, which uses the same index for
        // both arrays.
        if (degree != o.degree || rational != o.rational || !knots.isEqualTo(o.knots)
            || points.length() != o.points.length() || !(weights == o.weights))
            return false;
        for (int i = 0; i < points.length(); ++i)
            if (!near(points[i], o.points[i]))
                return false;
        return true;
    }
};

// The stored definition is the one the curve now has, and no fit data is left.
void expectDefinitionDriven(const ControlProbe &c)
{
    // The reported data is compared with the stored members, so an edit that changed only the
    // built curve and not its definition fails here.
    const Snapshot s(c);
    EXPECT_FALSE(c.hasFitData());
    EXPECT_TRUE(c.m_defKnots.isEqualTo(s.knots));
    // ASSERT leaves this helper when the counts differ, which keeps the loop inside both arrays.
    // The calling test goes on.
    ASSERT_EQ(c.m_defControlPoints.length(), s.points.length());
    for (int i = 0; i < s.points.length(); ++i)
        EXPECT_TRUE(near(c.m_defControlPoints[i], s.points[i]));
}

const KtArray<KtGePoint3d> &bezierPoints()
{
    // Built on the first call and then shared by reference, so the test tables can use it freely.
    static const KtArray<KtGePoint3d> p = pointsOf({{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 0}});
    return p;
}

} // namespace

TEST(KtGeNurbCurve3dControl, AddControlPointInsertsBesideTheSpan)
{
    // index is the place of the added point in the new array. Refused cases carry -1, which is not
    // read.
    struct Case
    {
        const char *name;
        double u;
        bool accepted;
        int index;
    };

    // The curve has a single span [0, 1]. Up to and including one third the new point goes in at
    // index 1, and at 0.5 it goes in at index 2. The first and last knots are refused just like a
    // parameter outside the range.
    const Case cases[] = {
            {"first knot", 0.0, false, -1},     {"last knot", 1.0, false, -1},
            {"outside", 1.5, false, -1},        {"near the start", 0.25, true, 1},
            {"at a third", 1.0 / 3.0, true, 1}, {"past a third", 0.5, true, 2},
    };
    const KtGePoint3d added(5, 5, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlProbe curve(3, 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), bezierPoints(), false);
        const Snapshot before(curve);
        ASSERT_EQ(curve.addControlPointAt(c.u, added, 2.0), c.accepted);
        const Snapshot after(curve);
        if (!c.accepted) {
            // A refused call must not leave a knot or a point behind.
            EXPECT_TRUE(after == before);
            continue;
        }
        ASSERT_EQ(after.points.length(), 5);
        EXPECT_TRUE(near(after.points[c.index], added));
        // Five points of degree 3 need 5 + 3 + 1 = 9 knots, one more than before, and the new knot
        // is the parameter itself.
        EXPECT_TRUE(after.knots.isEqualTo(knotsOf({0, 0, 0, 0, c.u, 1, 1, 1, 1})));
        EXPECT_FALSE(after.rational); // the weight of a non-rational curve is ignored
        expectDefinitionDriven(curve);
    }

    // A rational curve takes the weight with the point; the last span favours its end.
    ControlProbe rational(3, 3, knotsOf({0, 0, 0, 0, 1, 2, 2, 2, 2}),
                          pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, 0}}),
                          weightsOf({1, 2, 3, 4, 5}), false);
    // 1.9 lies in the last span [1, 2].
    ASSERT_TRUE(rational.addControlPointAt(1.9, added, 7.0));
    const Snapshot after(rational);
    ASSERT_EQ(after.points.length(), 6);
    EXPECT_TRUE(near(after.points[3], added));
    // The weight 7 sits at index 3 like its point, in front of the old weights 4 and 5. The other
    // weights keep their order.
    EXPECT_TRUE(after.weights == weightsOf({1, 2, 3, 7, 4, 5}));
}

TEST(KtGeNurbCurve3dControl, DeleteControlPointRemovesItsKnot)
{
    // Seven points of degree 3 go with 7 + 3 + 1 = 11 knots, of which 1, 2 and 3 are interior.
    const KtArray<KtGePoint3d> seven =
            pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, 0}, {5, 0, 1}, {6, 0, 0}});

    struct Case
    {
        const char *name;
        int index;
        std::vector<double> knots; // empty: refused
    };

    // One interior knot goes with each deleted point, while the fourfold end knots stay and the
    // range remains [0, 4]. Deleting point 0 or 1 drops knot 1, and deleting point 2 or 6 drops
    // knot 3.
    const Case cases[] = {
            {"first", 0, {0, 0, 0, 0, 2, 3, 4, 4, 4, 4}},
            {"second", 1, {0, 0, 0, 0, 2, 3, 4, 4, 4, 4}},
            {"inner", 2, {0, 0, 0, 0, 1, 2, 4, 4, 4, 4}},
            {"last", 6, {0, 0, 0, 0, 1, 2, 4, 4, 4, 4}},
            {"negative", -1, {}},
            {"past the end", 7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlProbe curve(3, 3, knotsOf({0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}), seven, false);
        const Snapshot before(curve);
        // An empty knot list in the table stands for an expected refusal.
        ASSERT_EQ(curve.deleteControlPointAt(c.index), !c.knots.empty());
        const Snapshot after(curve);
        if (c.knots.empty()) {
            EXPECT_TRUE(after == before);
            continue;
        }
        EXPECT_TRUE(
                after.knots.isEqualTo(KtGeKnotVector(int(c.knots.size()), c.knots.data(), 1e-9)));
        ASSERT_EQ(after.points.length(), 6);
        // i runs over the seven old points and j over the six that are left. j advances only when
        // i is not the deleted index, so the remaining points must keep both position and order.
        for (int i = 0, j = 0; i < 7; ++i) {
            if (i != c.index) {
                EXPECT_TRUE(near(after.points[j++], seven[i]));
            }
        }
        expectDefinitionDriven(curve);
    }
}

TEST(KtGeNurbCurve3dControl, ModifyPositionAndTangentMeetsTheConditions)
{
    const KtArray<KtGePoint3d> cps =
            pointsOf({{0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {4, 3, 0}, {5, 1, 1}, {6, 0, 0}, {7, 1, 0}});
    const KtGeKnotVector U = knotsOf({0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4});
    const KtGePoint3d target(3, 4, 2);
    const KtGeVector3d tangent(1, -1, 0.5);

    // withTangent decides whether a tangent pointer or null is passed. Null asks for the position
    // alone.
    struct Case
    {
        const char *name;
        double u;
        bool withTangent;
    };

    const Case cases[] = {
            {"position", 1.5, false},
            {"position and tangent", 1.5, true},
            {"at a knot", 2.0, true},
            {"at the start", 0.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlProbe curve(3, 3, U, cps, false);
        // Fit data on top of the definition is dropped by the edit.
        curve.setData(3, cps, U, KtArray<double>(), pointsOf({{0, 0, 0}}), KtGeVector3d(),
                      KtGeVector3d(), false, false, false, KtGeTol());
        // Makes sure there is fit data to lose; without it the later check for its absence would
        // prove nothing.
        ASSERT_TRUE(curve.hasFitData());
        // In degree 3 only the points span - 3 to span act at a parameter. For u = 1.5, between
        // knots 4 and 5, the span is 4, so points 1 to 4 may move while 0, 5 and 6 must stay.
        const int span = KtGeNurbsUt::lookForSpan(c.u, U, 3);
        ASSERT_TRUE(
                curve.modifyPositionAndTangent(c.u, target, c.withTangent ? &tangent : nullptr));
        // The conditions come from solving an equation system, so they are checked with 1e-8 and
        // not exactly.
        EXPECT_TRUE(near(curve.evalPoint(c.u), target, 1e-8));
        if (c.withTangent) {
            KtArray<KtGeVector3d> d;
            curve.evalPoint(c.u, 1, d);
            // The array holds the derivatives only, without the point, so d[0] is the first
            // derivative.
            ASSERT_EQ(d.length(), 1);
            EXPECT_TRUE(near(d[0], tangent, 1e-8));
        }
        // Only the control points acting at the parameter move.
        for (int i = 0; i < cps.length(); ++i) {
            if (i < span - 3 || i > span) {
                EXPECT_TRUE(near(curve.controlPointAt(i), cps[i])) << i;
            }
        }
        expectDefinitionDriven(curve);
    }

    // A line: two conditions on two control points, solved exactly.
    ControlProbe line(3, 1, knotsOf({0, 0, 1, 1}), pointsOf({{0, 0, 0}, {2, 0, 0}}), false);
    // With end points a and b the conditions read (a + b) / 2 = (1, 1, 0) and b - a = (0, 4, 0).
    // That gives a = (1, -1, 0) and b = (1, 3, 0), with no freedom left.
    const KtGeVector3d slope(0, 4, 0);
    ASSERT_TRUE(line.modifyPositionAndTangent(0.5, KtGePoint3d(1, 1, 0), &slope));
    EXPECT_TRUE(near(line.controlPointAt(0), KtGePoint3d(1, -1, 0)));
    EXPECT_TRUE(near(line.controlPointAt(1), KtGePoint3d(1, 3, 0)));
}

TEST(KtGeNurbCurve3dControl, ModifyPositionAndTangentLinearisesRationalCurves)
{
    ControlProbe curve(3, 2, knotsOf({0, 0, 0, 1, 1, 1}),
                       pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), weightsOf({1, 2, 1}), false);
    const KtGePoint3d target(1, 0.9, 0.1);
    // The curve passes through (1, 2/3, 0) at 0.5, about 0.25 from the target. The edit must bring
    // this down by a factor of a million.
    const double before = (curve.evalPoint(0.5) - target).length();
    ASSERT_TRUE(curve.modifyPositionAndTangent(0.5, target, nullptr));
    // Weights stay; the conditions hold exactly when only positions move at fixed weights.
    EXPECT_EQ(curve.weightAt(1), 2.0);
    EXPECT_LT((curve.evalPoint(0.5) - target).length(), before * 1e-6);
}

TEST(KtGeNurbCurve3dControl, RefusedEditsLeaveTheCurveUnchanged)
{
    const KtGeVector3d tangent(1, 0, 0);

    // Each case holds a whole curve definition, because the reason for the refusal may lie in the
    // curve and not only in the arguments.
    struct Case
    {
        const char *name;
        int degree;
        KtGeKnotVector knots;
        KtArray<KtGePoint3d> points;
        KtArray<double> weights;
        double u;
        bool withTangent;
    };

    // At 0.5 the quadratic basis is 1/4, 1/2, 1/4, so the weighted sum is 0.25 - 0.5 + 0.25 = 0. A
    // curve of degree 0 is constant on each span, so its derivative is zero and no tangent can be
    // met.
    const Case cases[] = {
            // Weights 1, -1, 1 cancel at the middle: the rational basis has no value there, and
            // the condition system would divide by zero.
            {"cancelling weights", 2, knotsOf({0, 0, 0, 1, 1, 1}),
             pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), weightsOf({1, -1, 1}), 0.5, false},
            {"cancelling weights with tangent", 2, knotsOf({0, 0, 0, 1, 1, 1}),
             pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), weightsOf({1, -1, 1}), 0.5, true},
            {"tangent on degree 0", 0, knotsOf({0, 1, 2}), pointsOf({{0, 0, 0}, {1, 0, 0}}),
             KtArray<double>(), 0.5, true},
            {"outside the range", 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), bezierPoints(),
             KtArray<double>(), 2.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlProbe curve(3, c.degree, c.knots, c.points, c.weights, false);
        const Snapshot before(curve);
        EXPECT_FALSE(curve.modifyPositionAndTangent(c.u, KtGePoint3d(1, 3, 0),
                                                    c.withTangent ? &tangent : nullptr));
        const Snapshot after(curve);
        EXPECT_TRUE(after == before);
        // Looks at the coordinates directly, so that an infinity or NaN from a division by the
        // zero weight sum cannot go unnoticed.
        for (const KtGePoint3d &p : after.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }

    // No curve at all.
    KtGeNurbCurve3dImp empty(3);
    // A curve without knots and points answers each edit with false and does not throw.
    EXPECT_FALSE(empty.modifyPositionAndTangent(0, KtGePoint3d(), nullptr));
    EXPECT_FALSE(empty.addControlPointAt(0.5, KtGePoint3d(), 1));
    EXPECT_FALSE(empty.deleteControlPointAt(0));
}

TEST(KtGeNurbCurve3dControl, SetDataKeepsTheGivenCurveUntilTheFitDataRebuildsIt)
{
    ControlProbe curve(3);
    const KtArray<KtGePoint3d> fit = pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    // The given curve has four points and eight knots and ends at (3, 0, 0), while the fit points
    // end at (3, 1, 0). The end point thus tells which of the two the curve is built from.
    curve.setData(3, bezierPoints(), knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), KtArray<double>(), fit,
                  KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), true, false, false, KtGeTol());
    // With fit points present, the control points and knots passed in become the built curve only.
    // The stored definition stays empty.
    EXPECT_TRUE(curve.m_defControlPoints.isEmpty());
    EXPECT_TRUE(curve.m_defKnots.isEmpty());
    EXPECT_EQ(curve.numFitPoints(), 4);
    // Both flags start as the opposite of what is expected, so an output that is not written fails
    // the test.
    bool sd = false, ed = true;
    KtGeVector3d s, e;
    curve.getFitTangents(s, e, sd, ed);
    EXPECT_TRUE(sd);
    EXPECT_FALSE(ed);
    // The built curve is the control-point one ...
    EXPECT_EQ(curve.numControlPoints(), 4);
    EXPECT_TRUE(near(curve.endPoint(), KtGePoint3d(3, 0, 0)));
    // ... until a purge makes the next read interpolate the fit points.
    curve.purgeNurbsData();
    // Four fit points plus two end conditions give six control points.
    EXPECT_EQ(curve.numControlPoints(), 6);
    EXPECT_TRUE(near(curve.endPoint(), KtGePoint3d(3, 1, 0)));

    // Counts that do not fit throw, and the fit data of the failed call is not taken.
    EXPECT_THROW(curve.setData(3, bezierPoints(), knotsOf({0, 0, 0, 1, 1, 1}), KtArray<double>(),
                               pointsOf({{9, 9, 9}, {8, 8, 8}}), KtGeVector3d(), KtGeVector3d(),
                               false, false, false, KtGeTol()),
                 const wchar_t *);
    // Four control points of degree 3 need eight knots and six were passed. A count of 2 here
    // would mean that the fit points were stored before the check.
    EXPECT_EQ(curve.numFitPoints(), 4);
}
