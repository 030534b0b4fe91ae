// The generic operations of the curve implementation base, run on small test curve kinds.
#include "../src/KtGeCurve3dImp.h"

#include "../src/KtGeBoundBlock3dImp.h"
#include "../src/KtGeCurveIntData.h"
#include "../src/KtGeImpInterval.h"
#include "../src/KtGePlaneImp.h"
#include "../src/KtGePointOnCurve3dImp.h"
#include "../src/KtGePosition3dImp.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

constexpr double kEps = 1.e-9;

enum class Shape { Line, Circle, Helix };

// A curve kind that knows only its interval and how to evaluate itself (optionally with
// derivatives); everything else comes from the base. A matrix lets it be moved.
class TestCurve : public KtGeCurve3dImp
{
public:
    TestCurve(Shape shape, const KtGeInterval &range, bool withDerivs = true)
        : m_shape(shape), m_range(range), m_withDerivs(withDerivs)
    {
        setEntityTypeTo3dCurve();
    }

    KtGeImpEntity3d *copy() const override { return new TestCurve(*this); }

    bool isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const override
    {
        const auto *curve = dynamic_cast<const TestCurve *>(&other);
        if (!curve || curve->m_shape != m_shape)
            return false;
        for (double t : {0.0, 0.5, 1.0})
            if (!curve->raw(t).isEqualTo(raw(t), tol))
                return false;
        return true;
    }

    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override
    {
        m_xform = xform * m_xform;
        return *this;
    }

    KtGeCurve3dImp &reverseParam() override { return *this; }
    KtGeCurve3dImp &setInterval() override { return *this; }
    bool setInterval(const KtGeInterval &range) override
    {
        m_range = range;
        return true;
    }
    bool isPeriodic(double &) const override { return false; }
    bool isDegenerate(KtGe::EntityId &type, const KtGeTol &tol = KtGeContext::gTol) const override
    {
        return KtGeCurve3dImp::isDegenerate(type, tol);
    }
    bool isDegenerate(KtGeImpEntity3d *&entity, const KtGeTol &) const override
    {
        if (!m_degenerate)
            return false;
        entity = new KtGePosition3dImp(0.0, 0.0, 0.0);
        KtGeImpEntity3d::setEntityType(*entity, KtGe::kEntity3d, KtGe::kPosition3d);
        return true;
    }

    void getInterval(KtGeInterval &range) const override { range = m_range; }
    using KtGeCurve3dImp::getInterval;

    // The plain closest point, through the generic projected search with no direction.
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                           const KtGeTol &tol) const override
    {
        getProjClosestPointTo(point, KtGeVector3d::kIdentity, pntOnCrv, tol);
    }
    using KtGeCurve3dImp::getClosestPointTo;

    KtGePoint3d evalPoint(double param) const override { return raw(param); }
    KtGePoint3d evalPoint(double param, int numDeriv,
                          KtArray<KtGeVector3d> &derivs) const override
    {
        if (!m_withDerivs)
            return KtGeCurve3dImp::evalPoint(param, numDeriv, derivs);
        derivs.setLogicalLength(0);
        KtGeVector3d d1;
        KtGeVector3d d2;
        switch (m_shape) {
        case Shape::Line:
            d1.set(1.0, 2.0, 0.0);
            break;
        case Shape::Circle:
            d1.set(-std::sin(param), std::cos(param), 0.0);
            d2.set(-std::cos(param), -std::sin(param), 0.0);
            break;
        case Shape::Helix:
            d1.set(-std::sin(param), std::cos(param), 0.2);
            d2.set(-std::cos(param), -std::sin(param), 0.0);
            break;
        }
        d1.transformBy(m_xform);
        d2.transformBy(m_xform);
        if (numDeriv >= 1)
            derivs.append(d1);
        if (numDeriv >= 2)
            derivs.append(d2);
        return raw(param);
    }

    // Records the point at parameter 0.5 of this curve, in its current placement.
    bool intersectWith(const KtGeCurve3dImp &, const KtGeVector3d &, KtGeCurveIntData &data,
                       const KtGeTol &tol) const override
    {
        if (!m_recordsHalf)
            return false;
        s_seenFlat = !is3d();
        data.addIntPoint(raw(0.5), 0.5, 0.25, KtGe::kXConfigUndetermined,
                         KtGe::kXConfigUndetermined, tol.pointTol());
        return true;
    }

    bool m_degenerate = false;
    bool m_recordsHalf = false;
    // Set by the intersection, which runs on the driver's copy of the curve.
    static bool s_seenFlat;

private:
    void setEntityTypeTo3dCurve() { KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kCurve3d); }

    KtGePoint3d raw(double t) const
    {
        KtGePoint3d p;
        switch (m_shape) {
        case Shape::Line:
            p.set(t, 2.0 * t, 0.0);
            break;
        case Shape::Circle:
            p.set(std::cos(t), std::sin(t), 0.0);
            break;
        case Shape::Helix:
            p.set(std::cos(t), std::sin(t), 0.2 * t);
            break;
        }
        return p.transformBy(m_xform);
    }

    Shape m_shape;
    KtGeInterval m_range;
    bool m_withDerivs;
    KtGeMatrix3d m_xform;
};

bool TestCurve::s_seenFlat = false;

const double kHalfPi = M_PI / 2.0;

KtGeTol looseTol(double value = 1.e-9)
{
    KtGeTol tol;
    tol.setPointTol(value);
    tol.setVectorTol(value);
    return tol;
}

} // namespace

TEST(KtGeCurve3dImp, IsKindOfFollowsTheDimensionFlag)
{
    TestCurve curve(Shape::Line, KtGeInterval(0.0, 1.0));
    EXPECT_TRUE(curve.isKindOf(KtGe::kCurve3d, true));
    EXPECT_FALSE(curve.isKindOf(KtGe::kCurve2d, true));
    EXPECT_TRUE(curve.isKindOf(KtGe::kCurve2d, false));
    EXPECT_TRUE(curve.isKindOf(KtGe::kEntity3d, true));
    EXPECT_FALSE(curve.isKindOf(KtGe::kLine3d, false));
    KtGeImpEntity3d::setEntityType(curve, KtGe::kEntity2d, KtGe::kCurve3d);
    EXPECT_TRUE(curve.isKindOf(KtGe::kCurve2d, true));
    EXPECT_FALSE(curve.isKindOf(KtGe::kCurve3d, true));
}

TEST(KtGeCurve3dImp, EndPointsFollowTheBoundedSides)
{
    struct Case
    {
        const char *name;
        KtGeInterval range;
        bool hasStart, hasEnd;
        KtGePoint3d start, end;
    };
    const Case cases[] = {
        {"bounded", KtGeInterval(0.0, 1.0), true, true, {0, 0, 0}, {1, 2, 0}},
        {"below only", KtGeInterval(true, 1.0), true, false, {1, 2, 0}, {1, 2, 0}},
        {"above only", KtGeInterval(false, 2.0), false, true, {2, 4, 0}, {2, 4, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(Shape::Line, c.range);
        KtGeInterval range;
        KtGePoint3d start;
        KtGePoint3d end;
        curve.getInterval(range, start, end);
        EXPECT_TRUE(start.isEqualTo(c.start));
        EXPECT_TRUE(end.isEqualTo(c.end));
        KtGePoint3d point;
        EXPECT_EQ(curve.hasStartPoint(point), c.hasStart);
        EXPECT_EQ(curve.hasEndPoint(point), c.hasEnd);
        EXPECT_FALSE(curve.isClosed());
    }
    TestCurve circle(Shape::Circle, KtGeInterval(0.0, 2.0 * M_PI));
    EXPECT_TRUE(circle.isClosed());
}

TEST(KtGeCurve3dImp, IsOnParamBeyondAnEndCountsOnlyWhereTheCurveReturns)
{
    TestCurve closed(Shape::Circle, KtGeInterval(0.0, 2.0 * M_PI));
    EXPECT_TRUE(closed.isOn(1.0));
    EXPECT_TRUE(closed.isOn(-2.0 * M_PI));  // back at the seam point
    EXPECT_FALSE(closed.isOn(-0.5));

    TestCurve open(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    EXPECT_FALSE(open.isOn(kHalfPi + 1.e-3));
}

TEST(KtGeCurve3dImp, IsOnPointFindsItsParameter)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    double param = -1.0;
    EXPECT_TRUE(arc.isOn(KtGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0.0), param));
    EXPECT_NEAR(param, M_PI / 4.0, 1.e-7);
    EXPECT_TRUE(arc.isOn(KtGePoint3d(1.0, 0.0, 0.0)));  // an end point
    EXPECT_FALSE(arc.isOn(KtGePoint3d(0.5, 0.5, 0.0)));
    EXPECT_FALSE(arc.isOn(KtGePoint3d(-1.0, 0.0, 0.0)));  // on the circle, off the arc
}

TEST(KtGeCurve3dImp, SplitCurvesAtBoundsAndOutside)
{
    TestCurve curve(Shape::Line, KtGeInterval(0.0, 1.0));
    struct Case
    {
        const char *name;
        double param;
        bool first, second;
    };
    const Case cases[] = {
        {"middle", 0.25, true, true},
        {"lower bound", 0.0, false, true},
        {"upper bound", 1.0, true, false},
        {"outside", 1.5, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCurve3dImp *piece1 = reinterpret_cast<KtGeCurve3dImp *>(&curve);
        KtGeCurve3dImp *piece2 = piece1;
        curve.getSplitCurves(c.param, piece1, piece2);
        EXPECT_EQ(piece1 != nullptr, c.first);
        EXPECT_EQ(piece2 != nullptr, c.second);
        KtGeInterval range;
        if (piece1) {
            piece1->getInterval(range);
            EXPECT_NEAR(range.upperBound(), c.param, kEps);
            EXPECT_NEAR(range.lowerBound(), 0.0, kEps);
        }
        if (piece2) {
            piece2->getInterval(range);
            EXPECT_NEAR(range.lowerBound(), c.param, kEps);
            EXPECT_NEAR(range.upperBound(), 1.0, kEps);
        }
        delete piece1;
        delete piece2;
    }
}

TEST(KtGeCurve3dImp, ExplodeHandsBackTheCurveItself)
{
    TestCurve curve(Shape::Line, KtGeInterval(0.0, 1.0));
    KtArray<void *> curves;
    KtArray<int> fresh;
    EXPECT_TRUE(curve.explode(curves, fresh));
    ASSERT_EQ(curves.length(), 1);
    EXPECT_EQ(curves[0], static_cast<void *>(&curve));
    EXPECT_EQ(fresh[0], 0);
}

TEST(KtGeCurve3dImp, DegenerateCurveReportsTypeAndBoxOfItsEnds)
{
    TestCurve curve(Shape::Line, KtGeInterval(0.0, 1.0));
    KtGe::EntityId type = KtGe::kEntity3d;
    EXPECT_FALSE(curve.isDegenerate(type));
    curve.m_degenerate = true;
    EXPECT_TRUE(curve.isDegenerate(type));  // the entity made for the answer is freed
    EXPECT_EQ(type, KtGe::kPosition3d);

    KtGeBoundBlock3dImp *block = curve.boundBlock();
    EXPECT_TRUE(block->minPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(block->maxPoint().isEqualTo(KtGePoint3d(1, 2, 0)));
    delete block;
}

TEST(KtGeCurve3dImp, OrthoBoundBlockBoxesTheSamples)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    KtGeBoundBlock3dImp *block = arc.orthoBoundBlock();
    EXPECT_TRUE(block->minPoint().isEqualTo(KtGePoint3d(0, 0, 0), KtGeTol()));
    EXPECT_TRUE(block->maxPoint().isEqualTo(KtGePoint3d(1, 1, 0), KtGeTol()));
    delete block;

    TestCurve unbounded(Shape::Line, KtGeInterval());
    block = unbounded.orthoBoundBlock();
    EXPECT_GT(block->minPoint().x, block->maxPoint().x);  // empty
    delete block;
}

TEST(KtGeCurve3dImp, EvalPointWithoutOwnDerivativesDoesNotRecurse)
{
    // The kind evaluates points only: the generic form must come back, not loop.
    TestCurve curve(Shape::Circle, KtGeInterval(0.0, 1.0), false);
    KtArray<KtGeVector3d> derivs;
    const KtGePoint3d point = curve.evalPoint(0.0, 2, derivs);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_EQ(derivs.length(), 2);
}

TEST(KtGeCurve3dImp, SampleEndsAreExactAndSpansFlat)
{
    struct Case
    {
        const char *name;
        Shape shape;
        double upper;
        double eps;
    };
    const Case cases[] = {
        {"straight, coarse", Shape::Line, 1.0, 0.01},
        {"straight, zero eps", Shape::Line, 1.0, 0.0},
        {"arc, coarse", Shape::Circle, kHalfPi, 0.01},
        {"arc, zero eps", Shape::Circle, kHalfPi, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve curve(c.shape, KtGeInterval(0.0, c.upper));
        KtArray<KtGePoint3d> points;
        KtArray<double> params;
        points.append(KtGePoint3d(9, 9, 9));  // emptied first
        curve.getSamplePoints(0.0, c.upper, c.eps, points, params, false);
        ASSERT_EQ(points.length(), params.length());
        ASSERT_GE(points.length(), 2);
        EXPECT_TRUE(points.first().isEqualTo(curve.evalPoint(0.0), KtGeTol()));
        EXPECT_TRUE(points.last().isEqualTo(curve.evalPoint(c.upper), KtGeTol()));
        if (c.shape == Shape::Line)
            EXPECT_EQ(points.length(), 2);
        else
            // The point limit stops new spans; spans under way still add their midpoints.
            EXPECT_LE(points.length(), 10002 + 21);
        const double eps = c.eps > 0.0 ? c.eps : 1.e-10;
        for (int i = 1; i < params.length(); ++i) {
            ASSERT_LT(params[i - 1], params[i]);
            // The chord midpoint stays within eps of the curve when the limits did not cut in.
            if (points.length() < 10000) {
                const KtGePoint3d mid = curve.evalPoint((params[i - 1] + params[i]) / 2.0);
                const KtGePoint3d chordMid((points[i - 1].x + points[i].x) / 2.0,
                                           (points[i - 1].y + points[i].y) / 2.0, 0.0);
                EXPECT_LE(mid.distanceTo(chordMid), eps);
            }
        }
    }
}

TEST(KtGeCurve3dImp, SamplesByCount)
{
    TestCurve curve(Shape::Line, KtGeInterval(1.0, 3.0));
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    curve.getSamplePoints(1, points, params);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(1, 2, 0)));
    curve.getSamplePoints(2, points, params);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(3, 6, 0)));
    curve.getSamplePoints(5, points, params);
    ASSERT_EQ(params.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(params[i], 1.0 + 0.5 * i, kEps);
    curve.getSamplePoints(0, points);
    EXPECT_EQ(points.length(), 0);

    TestCurve unbounded(Shape::Line, KtGeInterval(true, 0.0));
    unbounded.getSamplePoints(3, points);
    EXPECT_EQ(points.length(), 0);
    unbounded.getSamplePoints(nullptr, 0.1, points, nullptr);
    EXPECT_EQ(points.length(), 0);
}

TEST(KtGeCurve3dImp, LengthAndParamAtLength)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    EXPECT_NEAR(arc.length(1.e-8), kHalfPi, 1.e-6);
    EXPECT_NEAR(arc.length(0.0, M_PI / 4.0, 1.e-8), M_PI / 4.0, 1.e-6);
    EXPECT_NEAR(arc.paramAtLength(0.0, 0.5, true, 1.e-8), 0.5, 1.e-6);
    EXPECT_NEAR(arc.paramAtLength(kHalfPi, 0.5, false, 1.e-8), kHalfPi - 0.5, 1.e-6);

    TestCurve unit(Shape::Line, KtGeInterval(0.0, 1.0));
    EXPECT_NEAR(unit.paramAtLength(0.0, 1.e9, true, 1.e-10), 1.0, kEps);
    EXPECT_NEAR(unit.paramAtLength(1.0, 1.e9, false, 1.e-10), 0.0, kEps);
    const double speed = std::sqrt(5.0);
    EXPECT_NEAR(unit.paramAtLength(0.0, 0.25 * speed, true, 1.e-10), 0.25, kEps);
    EXPECT_NEAR(unit.paramAtLength(1.0, 0.25 * speed, false, 1.e-10), 0.75, kEps);
}

TEST(KtGeCurve3dImp, ClosestPointLiesOnTheSampledPolyline)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    const KtGePoint3d closest = arc.closestPointTo(KtGePoint3d(2, 2, 0), KtGeTol());
    EXPECT_NEAR(closest.x, std::sqrt(0.5), 1.e-6);
    EXPECT_NEAR(closest.y, std::sqrt(0.5), 1.e-6);
    EXPECT_NEAR(arc.distanceTo(KtGePoint3d(2, 2, 0)), std::sqrt(8.0) - 1.0, 1.e-6);

    TestCurve unbounded(Shape::Line, KtGeInterval());
    EXPECT_TRUE(unbounded.closestPointTo(KtGePoint3d(3, 1, 0)).isEqualTo(KtGePoint3d::kOrigin));
}

TEST(KtGeCurve3dImp, ProjectedClosestPointAlongADirection)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    struct Case
    {
        const char *name;
        KtGePoint3d point;
        KtGeVector3d dir;
        double param;
    };
    const Case cases[] = {
        // With no direction it is the plain closest point.
        {"plain", {2, 2, 0}, {0, 0, 0}, M_PI / 4.0},
        // Seen along Z a lifted point is the same.
        {"along z", {2, 2, 7}, {0, 0, 3}, M_PI / 4.0},
        // Seen along Y only x counts: x = cos t = 0.5.
        {"along y", {0.5, 5, 0}, {0, 1, 0}, M_PI / 3.0},
        // The distance only falls towards the upper end.
        {"end wins", {-3, 5, 0}, {0, 0, 0}, kHalfPi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGePointOnCurve3dImp onCurve;
        arc.getProjClosestPointTo(c.point, c.dir, onCurve, KtGeTol());
        EXPECT_EQ(onCurve.curve(), &arc);
        EXPECT_NEAR(onCurve.parameter(), c.param, 1.e-6);
    }
}

TEST(KtGeCurve3dImp, PlanarityOfStraightCurvedAndSpatialCurves)
{
    // A straight curve is planar in the plane with normal Z through its first sample.
    TestCurve line(Shape::Line, KtGeInterval(0.0, 1.0));
    KtGeMatrix3d lift;
    lift.setToTranslation(KtGeVector3d(0, 0, 4));
    line.transformBy(lift);
    KtGePlaneImp plane;
    ASSERT_TRUE(line.isPlanar(plane));
    EXPECT_TRUE(plane.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_NEAR(plane.signedDistanceTo(KtGePoint3d(0, 0, 4)), 0.0, kEps);

    TestCurve tilted(Shape::Circle, KtGeInterval(0.0, M_PI));
    KtGeMatrix3d turn;
    turn.setToRotation(M_PI / 4.0, KtGeVector3d::kXAxis, KtGePoint3d::kOrigin);
    tilted.transformBy(turn);
    ASSERT_TRUE(tilted.isPlanar(plane, KtGeTol()));
    EXPECT_TRUE(plane.normal().isParallelTo(KtGeVector3d(0, -1, 1), looseTol(1.e-8)));

    TestCurve helix(Shape::Helix, KtGeInterval(0.0, 2.0 * M_PI));
    EXPECT_FALSE(helix.isPlanar(plane));

    KtGePlaneImp common;
    TestCurve flat(Shape::Circle, KtGeInterval(0.0, 1.0));
    TestCurve other(Shape::Circle, KtGeInterval(2.0, 3.0));
    EXPECT_TRUE(flat.isCoplanarWith(other, common));
    EXPECT_FALSE(flat.isCoplanarWith(tilted, common));
}

TEST(KtGeCurve3dImp, CoplanarIntersectionLeavesTheCallersCurvesAlone)
{
    // Two curves in a tilted, lifted plane; the kind records its own point at parameter 0.5,
    // so the driver must carry that point from the flattened copy back into the world.
    KtGeMatrix3d place;
    place.setToRotation(M_PI / 3.0, KtGeVector3d(1, 1, 0), KtGePoint3d::kOrigin);
    KtGeMatrix3d shift;
    shift.setToTranslation(KtGeVector3d(1, -2, 3));
    place = shift * place;
    TestCurve curve1(Shape::Circle, KtGeInterval(0.0, M_PI));
    TestCurve curve2(Shape::Circle, KtGeInterval(0.0, M_PI));
    curve1.transformBy(place);
    curve2.transformBy(place);
    curve1.m_recordsHalf = true;
    const KtGePoint3d before = curve1.evalPoint(0.5);
    TestCurve::s_seenFlat = false;

    KtGeVector3d normal = KtGeVector3d::kZAxis;
    normal.transformBy(place);
    const KtGePlaneImp plane(KtGePoint3d(1, -2, 3), normal);
    KtGeCurveIntData data;
    ASSERT_TRUE(KtGeCurve3dImp::CoPlaneCrv3dintersectWithCrv3d(curve1, curve2, plane, data));
    EXPECT_TRUE(TestCurve::s_seenFlat);  // intersected as 2D
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(before, looseTol()));
    double param1 = 0.0;
    double param2 = 0.0;
    data.getIntParams(0, param1, param2);
    EXPECT_NEAR(param1, 0.5, kEps);
    EXPECT_NEAR(param2, 0.25, kEps);

    // The callers' curves keep their place and their 3D kind.
    EXPECT_TRUE(curve1.evalPoint(0.5).isEqualTo(before));
    EXPECT_TRUE(curve1.is3d());
    EXPECT_TRUE(curve2.is3d());
}

TEST(KtGeCurve3dImp, ParallelPlaneIntersectionKeepsItsHeight)
{
    KtGeMatrix3d lift;
    lift.setToTranslation(KtGeVector3d(0, 0, 5));
    TestCurve curve1(Shape::Circle, KtGeInterval(0.0, M_PI));
    TestCurve curve2(Shape::Line, KtGeInterval(-1.0, 1.0));
    curve1.transformBy(lift);
    curve2.transformBy(lift);
    curve1.m_recordsHalf = true;
    KtGeCurveIntData data;
    bool coplanar = false;
    ASSERT_TRUE(KtGeCurve3dImp::Crv3dintersectWithCrv3d(curve1, curve2, KtGeVector3d(), data,
                                                        coplanar));
    EXPECT_TRUE(coplanar);
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(curve1.evalPoint(0.5), looseTol()));
}

TEST(KtGeCurve3dImp, OverlapOfEqualBoundedCurves)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    TestCurve same(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    KtGeCurveIntData data;
    ASSERT_TRUE(arc.overlap(same, data));
    ASSERT_EQ(data.numOverlap(), 1);
    // Both ranges are whole; the record keeps the stretch's end points among its points.
    ASSERT_EQ(data.m_overlapRanges.length(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(data.m_overlapRanges[i]->lowerBound(), 0.0, 1.e-7);
        EXPECT_NEAR(data.m_overlapRanges[i]->upperBound(), kHalfPi, 1.e-7);
    }
    EXPECT_EQ(data.m_overlapDirections[0], 1);
    ASSERT_EQ(data.m_points.length(), 2);
    EXPECT_TRUE(data.m_points[0].isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_TRUE(data.m_points[1].isEqualTo(KtGePoint3d(0, 1, 0)));

    TestCurve line(Shape::Line, KtGeInterval(0.0, 1.0));
    EXPECT_FALSE(arc.overlap(line, data));
    EXPECT_EQ(data.numOverlap(), 0);
}

TEST(KtGeCurve3dImp, ConvexHullOfPoints)
{
    // The lowest point is the pivot; (1, 0) lies inside and (1, 1) comes twice.
    KtArray<KtGePoint2d> points;
    for (const KtGePoint2d &p : {KtGePoint2d(1, 1), KtGePoint2d(2, 0), KtGePoint2d(1, 0),
                                 KtGePoint2d(1, -1), KtGePoint2d(1, 1), KtGePoint2d(0, 0)})
        points.append(p);
    const double largest = KtGeCurve3dImp::MakeConvexHull(points);
    EXPECT_NEAR(largest, 3.0 * M_PI / 4.0, 1.e-9);
    const KtGePoint2d expected[] = {{1, -1}, {2, 0}, {1, 1}, {0, 0}};
    ASSERT_EQ(points.length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(points[i].isEqualTo(expected[i])) << i;

    KtArray<KtGePoint2d> single;
    single.append(KtGePoint2d(3, 4));
    EXPECT_EQ(KtGeCurve3dImp::MakeConvexHull(single), -DBL_MAX);
    EXPECT_EQ(single.length(), 1);
}
