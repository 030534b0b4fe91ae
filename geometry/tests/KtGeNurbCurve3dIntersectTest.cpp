// NURBS curve intersection: the SISL path with point and overlap outputs, the generic 3D path
// and the hull-subdivision path of curves behind 2D facades.
#include "KtGeCircArc2d.h"
#include "KtGeCurveIntData.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeKnotVector.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "KtGeRay2d.h"
#include "KtHULLBOX.h"
#include "KtHULLBOX3d.h"
#include "KtHullIntersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

using namespace KtGeNurbTest;

// Absolute tolerance for coordinates and distances. It must stay above the rounding left by an
// iterative intersection, yet far below the gap between neighbouring expected points, which is
// more than 2 units here.
constexpr double kOnTol = 1e-6;

// Reaches the implementation object behind a 2D facade, which is handled through the 3D curve
// interface. The cast is unchecked and the pointer is dereferenced at once, so pass only entities
// that are curves.
const KtGeCurve3dImp &curveImp(const KtGeEntity2d &curve)
{
    return *static_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

// The quadratic through (-2, -1), (0, 1), (2, -1) whose x runs linearly: y = 1 - x²/2.
const KtGeKnotVector kBezier2 = knotsOf({0, 0, 0, 1, 1, 1});

// Height of the arch at a given x. With poles at x = -2, 0, 2 the parameter is t = (x + 2) / 4, so
// x = 0 is t = 0.5 and gives y = 1, while x = ±2 gives y = -1.
double archY(double x)
{
    return 1.0 - x * x / 2.0;
}

// The middle pole (0, 3) is not on the curve. At t = 0.5 the height is (-1 + 2·3 - 1) / 4 = 1.
// These poles must stay in step with arch2d and archY, because the expected points are computed
// from archY's formula.
KtGeNurbCurve3dImp arch3d()
{
    return KtGeNurbCurve3dImp(3, 2, kBezier2,
                              arrayOf<KtGePoint3d>({{-2, -1, 0}, {0, 3, 0}, {2, -1, 0}}), false);
}

KtGeNurbCurve2d arch2d()
{
    return KtGeNurbCurve2d(2, kBezier2, arrayOf<KtGePoint2d>({{-2, -1}, {0, 3}, {2, -1}}));
}

bool onArch(const KtGePoint3d &p)
{
    // The bound on x keeps the check to the finite arc. Without it (3, -3.5) would pass, since it
    // satisfies the parabola's equation beyond the curve's end.
    return std::fabs(p.x) <= 2.0 + kOnTol && std::fabs(p.y - archY(p.x)) <= kOnTol
           && std::fabs(p.z) <= kOnTol;
}

// Every point lies on the arch and on the other curve, and the points are the expected ones
// in some order.
void expectPoints(const KtArray<KtGePoint3d> &points,
                  const std::function<bool(const KtGePoint3d &)> &onOther,
                  std::initializer_list<KtGePoint3d> expected, double tol = kOnTol)
{
    // A fatal assertion leaves only this helper, so the calling test goes on with its next case.
    // The exact count also rejects duplicate hits.
    ASSERT_EQ(points.length(), static_cast<int>(expected.size()));
    for (const KtGePoint3d &p : points) {
        EXPECT_TRUE(onArch(p)) << p.x << ", " << p.y;
        EXPECT_TRUE(onOther(p)) << p.x << ", " << p.y;
    }
    // Searches in both directions are not needed. With equal counts and expected points well
    // apart, finding each expected point leaves no room for an extra one, and two copies of one
    // root fail because the other root is missing.
    for (const KtGePoint3d &e : expected) {
        bool found = false;
        for (const KtGePoint3d &p : points)
            found = found || p.distanceTo(e) <= tol;
        EXPECT_TRUE(found) << "missing " << e.x << ", " << e.y;
    }
}

// The hull path, from the arch's side.
bool hullIntersect(const KtGeEntity2d &first, const KtGeEntity2d &second, KtGeCurveIntData &data)
{
    // The first curve is the one whose intersectWith runs, so swapping the arguments exercises a
    // different entry point. The z axis is passed as the plane normal because the test curves lie
    // in z = 0.
    return curveImp(first).intersectWith(curveImp(second), KtGeVector3d::kZAxis, data);
}

// Where the arch crosses y = 0: 1 - x²/2 = 0 gives x = ±√2.
const double kRootTwo = std::sqrt(2.0);
// Putting y = 1 - x²/2 into x² + y² = 2.25 cancels the x² terms and leaves 1 + x⁴/4 = 2.25, so x⁴
// = 5 and x is about 1.495, still inside the arch's range of ±2.
const double kCircleX = std::pow(5.0, 0.25); // arch meets the circle of radius 1.5 there

} // namespace

// # NURBS curve facades, intersection and direct export

TEST(KtGeNurbCurve3dIntersect, SislPathGivesPointsOnThisCurve)
{
    const KtGeNurbCurve3dImp arch = arch3d();
    const KtGeEllipArc3dImp circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                   1.5, 0.0, 2 * M_PI);
    // Reaches past the arch on both sides, so both roots lie inside the segment.
    const KtGeLineSeg3dImp segment(KtGePoint3d(-3, 0, 0), KtGePoint3d(3, 0, 0));
    // An upward parabola y = x²/4 - 0.5 over the same x range. Equating it with the arch gives
    // 0.75x² = 1.5, so the curves cross at x = ±√2, y = 0, the same points as for the segment.
    const KtGeNurbCurve3dImp wave(
            3, 2, kBezier2, arrayOf<KtGePoint3d>({{-2, 0.5, 0}, {0, -1.5, 0}, {2, 0.5, 0}}), false);
    // Equals 1 - √5/2, about -0.118, so the circle meets the arch just below the x axis.
    const double circleY = archY(kCircleX);

    // Holds the other curve by reference and the expected points as an initializer_list, which
    // does not own its elements. The points live as long as the braced table that is initialized
    // with them, so a Case should not be copied out to outlive it.
    struct Case
    {
        const char *name;
        const KtGeCurve3dImp &other;
        std::function<bool(const KtGePoint3d &)> onOther;
        std::initializer_list<KtGePoint3d> expected;
    };

    const Case cases[] = {
            {"circle",
             circle,
             [](const KtGePoint3d &p) {
                 return std::fabs(p.distanceTo(KtGePoint3d::kOrigin) - 1.5) <= kOnTol;
             },
             {{kCircleX, circleY, 0}, {-kCircleX, circleY, 0}}},
            {"segment",
             segment,
             [](const KtGePoint3d &p) { return std::fabs(p.y) <= kOnTol; },
             {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}}},
            {"nurbs",
             wave,
             [](const KtGePoint3d &p) { return std::fabs(p.y - (p.x * p.x / 4 - 0.5)) <= kOnTol; },
             {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a stray point to show that the call replaces the output instead of
        // appending. If (9, 9, 9) survived, the count would be 3 instead of 2.
        KtArray<KtGePoint3d> points = arrayOf<KtGePoint3d>({{9, 9, 9}});
        KtArray<KtGeInterval> overlaps;
        EXPECT_TRUE(arch.intersectWith(c.other, points, overlaps));
        EXPECT_TRUE(overlaps.isEmpty());
        expectPoints(points, c.onOther, c.expected);
    }
}

TEST(KtGeNurbCurve3dIntersect, SislPathReportsOverlapsAsIntervals)
{
    // Both curves are straight lines with a linear parameter, and they share the stretch x = 2 to
    // 4. On this curve that is t = 2/4 = 0.5 to 1, on the other it is 0 to 0.5, so the expected
    // bounds also pin down whose parameters are reported.
    const KtGeNurbCurve3dImp first(3, 1, knotsOf({0, 0, 1, 1}),
                                   arrayOf<KtGePoint3d>({{0, 0, 0}, {4, 0, 0}}), false);
    const KtGeNurbCurve3dImp second(3, 1, knotsOf({0, 0, 1, 1}),
                                    arrayOf<KtGePoint3d>({{2, 0, 0}, {6, 0, 0}}), false);
    KtArray<KtGePoint3d> points;
    KtArray<KtGeInterval> overlaps;
    EXPECT_TRUE(first.intersectWith(second, points, overlaps));
    EXPECT_TRUE(points.isEmpty());
    // Fatal, because the next lines index the first interval.
    ASSERT_EQ(overlaps.length(), 1);
    EXPECT_NEAR(overlaps[0].lowerBound(), 0.5, 1e-9);
    EXPECT_NEAR(overlaps[0].upperBound(), 1.0, 1e-9);
}

TEST(KtGeNurbCurve3dIntersect, SislPathRefusesWhatItCannotConvert)
{
    const KtGeNurbCurve3dImp arch = arch3d();
    const KtGeLine3dImp line(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis);
    // Both outputs are filled beforehand, so the checks after the refusal prove that a failing
    // call empties them too and a caller never reads stale results.
    KtArray<KtGePoint3d> points = arrayOf<KtGePoint3d>({{9, 9, 9}});
    KtArray<KtGeInterval> overlaps;
    overlaps.append(KtGeInterval(0.0, 1.0));
    EXPECT_FALSE(arch.intersectWith(line, points, overlaps));
    EXPECT_TRUE(points.isEmpty());
    EXPECT_TRUE(overlaps.isEmpty());

    // A curve built without knots or poles has nothing to convert, so the call must return false
    // even though the other curve is valid.
    const KtGeNurbCurve3dImp empty(3);
    EXPECT_FALSE(empty.intersectWith(arch, points, overlaps));
}

TEST(KtGeNurbCurve3dIntersect, CurveBehindA3dFacadeUsesTheGenericPath)
{
    const KtGeNurbCurve3d arch(2, kBezier2,
                               arrayOf<KtGePoint3d>({{-2, -1, 0}, {0, 3, 0}, {2, -1, 0}}));
    const KtGeLine3d line(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis);
    const auto &imp = static_cast<const KtGeCurve3dImp &>(*KtGeImpEntity3d::getImpl(&arch));
    const auto &lineImp = static_cast<const KtGeCurve3dImp &>(*KtGeImpEntity3d::getImpl(&line));
    KtGeCurveIntData data;
    // This overload takes a plane normal and a data object, and it accepts the unbounded line that
    // the overload with point and interval arrays refuses.
    EXPECT_TRUE(imp.intersectWith(lineImp, KtGeVector3d::kZAxis, data));
    expectPoints(data.m_points, [](const KtGePoint3d &p) { return std::fabs(p.y) <= kOnTol; },
                 {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}});
}

TEST(KtGeNurbCurve3dIntersect, HullPathFindsCrossingsWithEveryKnownKind)
{
    const KtGeNurbCurve2d arch = arch2d();
    const KtGeNurbCurve2d wave(2, kBezier2, arrayOf<KtGePoint2d>({{-2, 0.5}, {0, -1.5}, {2, 0.5}}));
    const KtGeLine2d axis(KtGePoint2d(0, 0), KtGeVector2d(1, 0));
    // The box test must compare lengths: a long direction vector must not hide the crossing.
    const KtGeLine2d longAxis(KtGePoint2d(-50, 0), KtGeVector2d(100, 0));
    // Ends at the origin, so only the negative root lies on it. A result that ignored the
    // segment's ends would give two points.
    const KtGeLineSeg2d segment(KtGePoint2d(-3, 0), KtGePoint2d(0, 0));
    const KtGeCircArc2d circle(KtGePoint2d(0, 0), 1.5);
    const double circleY = archY(kCircleX);
    const auto onAxis = [](const KtGePoint3d &p) { return std::fabs(p.y) <= kOnTol; };

    struct Case
    {
        const char *name;
        const KtGeEntity2d &other;
        std::function<bool(const KtGePoint3d &)> onOther;
        std::initializer_list<KtGePoint3d> expected;
    };

    const Case cases[] = {
            {"nurbs",
             wave,
             [](const KtGePoint3d &p) { return std::fabs(p.y - (p.x * p.x / 4 - 0.5)) <= kOnTol; },
             {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}}},
            {"line", axis, onAxis, {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}}},
            {"line with a long vector", longAxis, onAxis, {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}}},
            {"segment", segment, onAxis, {{-kRootTwo, 0, 0}}},
            {"circle",
             circle,
             [](const KtGePoint3d &p) {
                 return std::fabs(p.distanceTo(KtGePoint3d::kOrigin) - 1.5) <= kOnTol;
             },
             {{kCircleX, circleY, 0}, {-kCircleX, circleY, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCurveIntData data;
        EXPECT_TRUE(hullIntersect(arch, c.other, data));
        expectPoints(data.m_points, c.onOther, c.expected);
    }
    // The pools the run opened are closed again.
    EXPECT_FALSE(KtHULLBOX::IsUsingPool());
}

TEST(KtGeNurbCurve3dIntersect, HullPathAnswersFromTheOtherSideToo)
{
    // A 2D line given the curve hands the work back to it.
    const KtGeNurbCurve2d arch = arch2d();
    const KtGeLine2d axis(KtGePoint2d(0, 0), KtGeVector2d(1, 0));
    KtGeCurveIntData data;
    EXPECT_TRUE(hullIntersect(axis, arch, data));
    expectPoints(data.m_points, [](const KtGePoint3d &p) { return std::fabs(p.y) <= kOnTol; },
                 {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}});
}

TEST(KtGeNurbCurve3dIntersect, HullPathMissesLinesFarAway)
{
    const KtGeNurbCurve2d arch = arch2d();
    // The arch tops out at y = 1, 9 below the line. The short vector guards the scaling from the
    // other side: a cross product not divided by the vector's length would shrink that 9 to 0.09
    // and make the line look close.
    for (const KtGeVector2d &vector : {KtGeVector2d(1, 0), KtGeVector2d(0.01, 0)}) {
        const KtGeLine2d far(KtGePoint2d(0, 10), vector);
        KtGeCurveIntData data;
        EXPECT_FALSE(hullIntersect(arch, far, data));
        EXPECT_TRUE(data.m_points.isEmpty());
    }
}

TEST(KtGeNurbCurve3dIntersect, HullPathBoundsRaysOnTheirOpenSideOnly)
{
    const KtGeNurbCurve2d arch = arch2d();
    // The arch ends at x = 2, behind the ray's start. The full line through the ray would cross
    // the arch at ±√2, so any hit here means the start was not respected.
    const KtGeRay2d away(KtGePoint2d(5, 0), KtGeVector2d(1, 0));
    KtGeCurveIntData none;
    EXPECT_FALSE(hullIntersect(arch, away, none));
    EXPECT_TRUE(none.m_points.isEmpty());

    // The hits lie 5 - √2 ≈ 3.59 and 5 + √2 ≈ 6.41 along the ray, both beyond the tip of its unit
    // vector, so the ray must not be cut off there.
    const KtGeRay2d towards(KtGePoint2d(5, 0), KtGeVector2d(-1, 0));
    KtGeCurveIntData data;
    EXPECT_TRUE(hullIntersect(arch, towards, data));
    expectPoints(data.m_points, [](const KtGePoint3d &p) { return std::fabs(p.y) <= kOnTol; },
                 {{kRootTwo, 0, 0}, {-kRootTwo, 0, 0}});
}

TEST(KtGeNurbCurve3dIntersect, HullPathTouchesATangentLineOnce)
{
    const KtGeNurbCurve2d arch = arch2d();
    const KtGeLine2d top(KtGePoint2d(0, 1), KtGeVector2d(1, 0));
    KtGeCurveIntData data;
    EXPECT_TRUE(hullIntersect(arch, top, data));
    ASSERT_FALSE(data.m_points.isEmpty());
    // The tolerance is looser because a tangent contact is poorly defined along x. A point 1e-3
    // from the apex is only x²/2 = 5e-7 below the line, within kOnTol. Several close hits are
    // accepted as long as each is near (0, 1).
    for (const KtGePoint3d &p : data.m_points)
        EXPECT_LE(p.distanceTo(KtGePoint3d(0, 1, 0)), 1e-3) << p.x << ", " << p.y;
}

TEST(KtGeNurbCurve3dIntersect, DegenerateCurveMeetsAsAPoint)
{
    // Three coincident poles shrink the curve to the point (1, 0). The first line runs through it
    // and the second passes 1 above it.
    const KtGeNurbCurve2d dot(2, kBezier2, arrayOf<KtGePoint2d>({{1, 0}, {1, 0}, {1, 0}}));
    const KtGeLine2d through(KtGePoint2d(0, 0), KtGeVector2d(1, 0));
    const KtGeLine2d past(KtGePoint2d(0, 1), KtGeVector2d(1, 0));

    KtGeCurveIntData data;
    EXPECT_TRUE(hullIntersect(dot, through, data));
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(KtGePoint3d(1, 0, 0)));

    KtGeCurveIntData none;
    EXPECT_FALSE(hullIntersect(dot, past, none));
    EXPECT_TRUE(none.m_points.isEmpty());

    // The other curve shrinks: this curve tests the point.
    const KtGeNurbCurve2d arch = arch2d();
    // Both poles sit on the arch's apex, so the arch must recognise a point of its own. The name
    // hides the onArch helper within this test.
    const KtGeNurbCurve2d onArch(1, knotsOf({0, 0, 1, 1}), arrayOf<KtGePoint2d>({{0, 1}, {0, 1}}));
    KtGeCurveIntData met;
    EXPECT_TRUE(hullIntersect(arch, onArch, met));
    ASSERT_EQ(met.m_points.length(), 1);
    EXPECT_TRUE(met.m_points[0].isEqualTo(KtGePoint3d(0, 1, 0)));
}

TEST(KtGeNurbCurve3dIntersect, HullGroupsFollowTheBezierPieces)
{
    // Two spans, so two pieces in either group.
    const KtGeNurbCurve3dImp curve(
            3, 2, knotsOf({0, 0, 0, 1, 2, 2, 2}),
            arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}}), false);
    // The element type of the vector selects the overload: KtHULLBOX yields 2D control points,
    // KtHULLBOX3d the spatial ones further down.
    std::vector<KtHULLBOX> planar;
    curve.SetupHullGroup(planar, kSmartHull, 1e-10);
    EXPECT_EQ(planar.size(), 2u);
    ASSERT_FALSE(planar.empty());
    ASSERT_NE(planar[0].m_pCtrlPoints, nullptr);
    // The outer ends of the first and last piece are the curve's own end poles. The pieces join at
    // (1.5, 1), the midpoint of the two inner poles.
    EXPECT_TRUE(planar[0].m_pCtrlPoints->first().isEqualTo(KtGePoint2d(0, 0)));
    EXPECT_TRUE(planar[1].m_pCtrlPoints->last().isEqualTo(KtGePoint2d(3, 2)));

    KtHULLBOX left;
    KtHULLBOX right;
    // Splits the first piece, with control points (0, 0), (1, 2), (1.5, 1), in two. Its midpoint
    // is ((0 + 2 + 1.5) / 4, (0 + 4 + 1) / 4) = (0.875, 1.25), which both halves must share.
    EXPECT_TRUE(curve.UnitPlt(planar[0], left, right, kSmartHull));
    ASSERT_NE(left.m_pCtrlPoints, nullptr);
    ASSERT_NE(right.m_pCtrlPoints, nullptr);
    // The halves meet at the piece's midpoint, the curve point at parameter 0.5.
    const KtGePoint3d mid = curve.evalPoint(0.5);
    EXPECT_TRUE(left.m_pCtrlPoints->last().isEqualTo(KtGePoint2d(mid.x, mid.y)));
    EXPECT_TRUE(right.m_pCtrlPoints->first().isEqualTo(KtGePoint2d(mid.x, mid.y)));
    // ClearHullGroup works on a vector, so the two halves are gathered into one before they are
    // cleared.
    std::vector<KtHULLBOX> halves{left, right};
    ClearHullGroup(halves);
    ClearHullGroup(planar);

    std::vector<KtHULLBOX3d> spatial;
    curve.SetupHullGroup(spatial, kSmartHull, 1e-10);
    EXPECT_EQ(spatial.size(), 2u);
    // The spatial hulls are released by hand, points and weights alike. Deleting a null pointer
    // does nothing, so no check is needed for a hull without weights.
    for (KtHULLBOX3d &hull : spatial) {
        delete hull.m_pCtrlPoints;
        delete hull.m_pWeights;
    }
}

TEST(KtGeNurbCurve3dIntersect, HullPathMeetsAConvertedCircle)
{
    // A full circle converted to NURBS is rational with three pieces: its hull groups carry the
    // weights of the inserted points, so the crossings of a line through it are found.
    const KtGeNurbCurve2d circle(KtGeEllipArc2d(KtGeCircArc2d(KtGePoint2d(0, 0), 1.0)));
    const KtGeLine2d axis(KtGePoint2d(0, 0), KtGeVector2d(1, 0));
    // Crosses at about ±(0.7071, 0.7071), away from the axis crossings at (±1, 0), so the two
    // lines test different places on the pieces.
    const KtGeLine2d diagonal(KtGePoint2d(0, 0), KtGeVector2d(1, 1));
    for (const KtGeLine2d *line : {&axis, &diagonal}) {
        KtGeCurveIntData data;
        EXPECT_TRUE(curveImp(circle).intersectWith(curveImp(*line), KtGeVector3d::kZAxis, data));
        // Exactly two, so a crossing reported by two neighbouring pieces would fail.
        ASSERT_EQ(data.m_points.length(), 2);
        for (const KtGePoint3d &p : data.m_points) {
            EXPECT_NEAR(p.distanceTo(KtGePoint3d::kOrigin), 1.0, kOnTol);
            EXPECT_NEAR(line->distanceTo(KtGePoint2d(p.x, p.y)), 0.0, kOnTol);
        }
    }
}
