// The generic operations of the curve implementation base, run on small test curve kinds.
#include "KtGeCurve3dImp.h"

#include "KtGeBoundBlock3dImp.h"
#include "KtGeCurveIntData.h"
#include "KtGeEntity3d.h"
#include "KtGeImpInterval.h"
#include "KtGeInterval.h"
#include "KtGeLine3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGePolyline3dImp.h"
#include "KtGePosition3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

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

    // Compares the kind and the placed points at 0, 0.5 and 1. The interval is not compared, so
    // two arcs of the same circle with different ranges count as equal.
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

    // The new matrix goes on the left, so it acts after the placements already applied. The
    // formulas stay in local coordinates and the matrix is applied at evaluation.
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

    // Even a circle over a full turn answers no, so the tests for closed curves rest on the end
    // points meeting rather than on a period.
    bool isPeriodic(double &) const override { return false; }

    // Overriding one overload hides the others of that name for calls on a TestCurve, so the form
    // that returns a type is declared again and passed to the base.
    bool isDegenerate(KtGe::EntityId &type, const KtGeTol &tol = KtGeContext::gTol) const override
    {
        return KtGeCurve3dImp::isDegenerate(type, tol);
    }

    bool isDegenerate(KtGeImpEntity3d *&entity, const KtGeTol &) const override
    {
        if (!m_degenerate)
            return false;
        // The entity is new and belongs to the caller, who must delete it.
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

    KtGePoint3d evalPoint(double param, int numDeriv, KtArray<KtGeVector3d> &derivs) const override
    {
        // Falls back to the generic form of the base, for the test of a kind that evaluates points
        // only.
        if (!m_withDerivs)
            return KtGeCurve3dImp::evalPoint(param, numDeriv, derivs);
        // Old entries are dropped first. At most two derivatives are supplied, so a request for
        // more still returns two.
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
        // Notes whether this curve was typed as 2D when it was intersected, which shows that the
        // driver went through its planar step.
        s_seenFlat = !is3d();
        // The two parameters differ on purpose, so that swapped sides show up in the results. The
        // 0.25 is a fixed value and is not measured on the other curve.
        data.addIntPoint(raw(0.5), 0.5, 0.25, KtGe::kXConfigUndetermined,
                         KtGe::kXConfigUndetermined, tol.pointTol());
        return true;
    }

    // The image is this kind moved by the projection, so the driver's planar step still runs
    // on it; it keeps the same parameters.
    KtGeEntity3d *project(const KtGePlaneImp &plane, const KtGeVector3d &dir,
                          const KtGeTol &) const override
    {
        KtGeMatrix3d flatten;
        flatten.setToProjection(KtGePlane(plane.pointOnPlane(), plane.normal()), dir);
        // The copy takes over the interval and the recording flag, so the flattened image also
        // reports its point at 0.5, now in the projected place. The caller owns the entity
        // returned.
        KtGeImpEntity3d *image = copy();
        image->transformBy(flatten);
        return new KtGeEntity3d(image);
    }

    bool m_degenerate = false;
    bool m_recordsHalf = false;
    // Set by the intersection, which runs on the driver's copy of the curve.
    static bool s_seenFlat;

private:
    void setEntityTypeTo3dCurve()
    {
        KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kCurve3d);
    }

    // The placed point behind all evaluation. The line moves sqrt 5 per unit of parameter, and the
    // circle has unit speed, so its arc lengths equal parameter differences. The helix climbs 0.2
    // per radian and is at height 0.1 at parameter 0.5, a value later tests rely on.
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

// Sets the point and the vector tolerance to the same value, for results that went through several
// matrices and carry rounding errors.
KtGeTol scaledTol(double value = 1.e-9)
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
    // The dimension changes to 2D while the kind stays kCurve3d. The answers that take the
    // dimension into account must then swap over.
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

    // With a single bounded side, both output points receive that side's point: bounded below at
    // 1, start and end are both (1, 2, 0). hasStartPoint and hasEndPoint tell which side really
    // exists.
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
    // The circle is closed because its two end points coincide.
    TestCurve circle(Shape::Circle, KtGeInterval(0.0, 2.0 * M_PI));
    EXPECT_TRUE(circle.isClosed());
}

// A parameter outside the interval counts only if its point falls on an end of the curve. -2 pi
// evaluates to (1, 0, 0), the seam, and passes. -0.5 also gives a point of the circle but not an
// end, and pi / 2 + 0.001 misses the end of the open arc by about 0.001.
TEST(KtGeCurve3dImp, IsOnParamBeyondAnEndCountsOnlyWhereTheCurveReturns)
{
    TestCurve closed(Shape::Circle, KtGeInterval(0.0, 2.0 * M_PI));
    EXPECT_TRUE(closed.isOn(1.0));
    EXPECT_TRUE(closed.isOn(-2.0 * M_PI)); // back at the seam point
    EXPECT_FALSE(closed.isOn(-0.5));

    TestCurve open(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    EXPECT_FALSE(open.isOn(kHalfPi + 1.e-3));
}

TEST(KtGeCurve3dImp, IsOnPointFindsItsParameter)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    double param = -1.0;
    // The point (sqrt 0.5, sqrt 0.5) lies at 45 degrees, so the parameter is pi / 4. The looser
    // tolerance allows for a parameter found by a numeric search.
    EXPECT_TRUE(arc.isOn(KtGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0.0), param));
    EXPECT_NEAR(param, M_PI / 4.0, 1.e-7);
    EXPECT_TRUE(arc.isOn(KtGePoint3d(1.0, 0.0, 0.0))); // an end point
    EXPECT_FALSE(arc.isOn(KtGePoint3d(0.5, 0.5, 0.0)));
    EXPECT_FALSE(arc.isOn(KtGePoint3d(-1.0, 0.0, 0.0))); // on the circle, off the arc
}

// A split inside the interval gives two pieces that meet at the parameter, for 0.25 the ranges 0
// to 0.25 and 0.25 to 1. At a bound one piece would have no length and comes back null, and
// outside the interval both do.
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
        // Both pointers start non-null, so a null answer must have been written by the call.
        KtGeCurve3dImp *piece1 = reinterpret_cast<KtGeCurve3dImp *>(&curve);
        KtGeCurve3dImp *piece2 = piece1;
        curve.getSplitCurves(c.param, piece1, piece2);
        EXPECT_EQ(piece1 != nullptr, c.first);
        EXPECT_EQ(piece2 != nullptr, c.second);
        KtGeInterval range;
        if (piece1) {
            piece1->getInterval(range);
            EXPECT_NEAR(range.upperBound(), c.param, kPvGeTestTol);
            EXPECT_NEAR(range.lowerBound(), 0.0, kPvGeTestTol);
        }
        if (piece2) {
            piece2->getInterval(range);
            EXPECT_NEAR(range.lowerBound(), c.param, kPvGeTestTol);
            EXPECT_NEAR(range.upperBound(), 1.0, kPvGeTestTol);
        }
        // The caller owns the pieces. Deleting a null piece does nothing, so no check is needed.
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
    // The flag 0 marks the entry as not newly made: it is the curve itself, here on the stack, and
    // must not be deleted by whoever reads the array.
    EXPECT_EQ(fresh[0], 0);
}

TEST(KtGeCurve3dImp, DegenerateCurveReportsTypeAndBoxOfItsEnds)
{
    TestCurve curve(Shape::Line, KtGeInterval(0.0, 1.0));
    KtGe::EntityId type = KtGe::kEntity3d;
    EXPECT_FALSE(curve.isDegenerate(type));
    curve.m_degenerate = true;
    EXPECT_TRUE(curve.isDegenerate(type)); // the entity made for the answer is freed
    EXPECT_EQ(type, KtGe::kPosition3d);

    // For a degenerate curve the box spans just its end points, (0, 0, 0) and (1, 2, 0). The block
    // is new and is freed by the caller.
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
    // The box corner (1, 1, 0) is not on the arc: its x comes from one end, (1, 0, 0), and its y
    // from the other, (0, 1, 0).
    EXPECT_TRUE(block->maxPoint().isEqualTo(KtGePoint3d(1, 1, 0), KtGeTol()));
    delete block;

    // Without bounds there is nothing to sample, and the box stays empty, which shows as a minimum
    // greater than the maximum.
    TestCurve unbounded(Shape::Line, KtGeInterval());
    block = unbounded.orthoBoundBlock();
    EXPECT_GT(block->minPoint().x, block->maxPoint().x); // empty
    delete block;
}

TEST(KtGeCurve3dImp, EvalPointWithoutOwnDerivativesDoesNotRecurse)
{
    // The kind evaluates points only: the generic form must come back, not loop.
    TestCurve curve(Shape::Circle, KtGeInterval(0.0, 1.0), false);
    KtArray<KtGeVector3d> derivs;
    const KtGePoint3d point = curve.evalPoint(0.0, 2, derivs);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, 0, 0)));
    // The number of derivatives asked for is still delivered; their values are not checked here.
    EXPECT_EQ(derivs.length(), 2);
}

// Sampling must hit both ends exactly, keep the parameters strictly rising and split spans until
// the chord is close enough to the curve. A straight curve is flat from the start and needs its
// two ends only.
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
        points.append(KtGePoint3d(9, 9, 9)); // emptied first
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
        // A zero eps is checked as 1e-10. The quarter arc would need about 55,500 spans for that,
        // far past the point limit, which is why the flatness check is tied to the number of
        // points.
        const double eps = c.eps > 0.0 ? c.eps : 1.e-10;
        for (int i = 1; i < params.length(); ++i) {
            ASSERT_LT(params[i - 1], params[i]);
            // The chord midpoint stays within eps of the curve when the limits did not cut in.
            if (points.length() < 10000) {
                const KtGePoint3d mid = curve.evalPoint((params[i - 1] + params[i]) / 2.0);
                const KtGePoint3d chordMid((points[i - 1].x + points[i].x) / 2.0,
                                           (points[i - 1].y + points[i].y) / 2.0, 0.0);
                // On the unit circle a span of angle a leaves a gap of 1 - cos(a / 2). With eps
                // 0.01 a span of pi / 8 is too coarse at 0.0192, while pi / 16 passes at 0.0048.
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
    // One sample means the start of the interval, two mean both ends, and more are spread evenly:
    // five over 1 to 3 step by 2 / 4 = 0.5. The arrays are reused, so the exact lengths also show
    // that each call empties them first.
    curve.getSamplePoints(1, points, params);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(1, 2, 0)));
    curve.getSamplePoints(2, points, params);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(3, 6, 0)));
    curve.getSamplePoints(5, points, params);
    ASSERT_EQ(params.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(params[i], 1.0 + 0.5 * i, kPvGeTestTol);
    curve.getSamplePoints(0, points);
    EXPECT_EQ(points.length(), 0);

    // An interval open on one side cannot be divided evenly, so both forms leave the array empty,
    // including the one that is passed null pointers.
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
    // Travelling 0.5 along the unit circle is the same as moving the parameter by 0.5; with false
    // the walk goes backwards from the given parameter.
    EXPECT_NEAR(arc.paramAtLength(0.0, 0.5, true, 1.e-8), 0.5, 1.e-6);
    EXPECT_NEAR(arc.paramAtLength(kHalfPi, 0.5, false, 1.e-8), kHalfPi - 0.5, 1.e-6);

    TestCurve unit(Shape::Line, KtGeInterval(0.0, 1.0));
    // A length beyond the curve stops at the end in the direction of travel, 1 going forward and 0
    // going back.
    EXPECT_NEAR(unit.paramAtLength(0.0, 1.e9, true, 1.e-10), 1.0, kPvGeTestTol);
    EXPECT_NEAR(unit.paramAtLength(1.0, 1.e9, false, 1.e-10), 0.0, kPvGeTestTol);
    // The line covers sqrt 5 per unit of parameter, so a quarter of that length is a parameter
    // step of 0.25, not 0.25 * sqrt 5.
    const double speed = std::sqrt(5.0);
    EXPECT_NEAR(unit.paramAtLength(0.0, 0.25 * speed, true, 1.e-10), 0.25, kPvGeTestTol);
    EXPECT_NEAR(unit.paramAtLength(1.0, 0.25 * speed, false, 1.e-10), 0.75, kPvGeTestTol);
}

TEST(KtGeCurve3dImp, ClosestPointLiesOnTheSampledPolyline)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    // The point (2, 2) lies at 45 degrees and sqrt 8 from the centre, so the nearest point is at
    // pi / 4 and the distance is sqrt 8 - 1 = 1.828. The result depends on sampling, hence 1e-6.
    const KtGePoint3d closest = arc.closestPointTo(KtGePoint3d(2, 2, 0), KtGeTol());
    EXPECT_NEAR(closest.x, std::sqrt(0.5), 1.e-6);
    EXPECT_NEAR(closest.y, std::sqrt(0.5), 1.e-6);
    EXPECT_NEAR(arc.distanceTo(KtGePoint3d(2, 2, 0)), std::sqrt(8.0) - 1.0, 1.e-6);

    // An unbounded curve yields the origin as a fixed answer, so callers who need a real closest
    // point must set bounds first.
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

    // Directions need no unit length, as (0, 0, 3) shows. For the last case the point (-3, 5) is
    // seen from the centre at about 2.11 radians, past the arc's end at pi / 2, so the end itself
    // is nearest.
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
        // The result must refer to the caller's curve itself, not to a copy made during the
        // search.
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
    EXPECT_NEAR(plane.signedDistanceTo(KtGePoint3d(0, 0, 4)), 0.0, kPvGeTestTol);

    TestCurve tilted(Shape::Circle, KtGeInterval(0.0, M_PI));
    KtGeMatrix3d turn;
    turn.setToRotation(M_PI / 4.0, KtGeVector3d::kXAxis, KtGePoint3d::kOrigin);
    tilted.transformBy(turn);
    ASSERT_TRUE(tilted.isPlanar(plane, KtGeTol()));
    // Turning Z by 45 degrees about X gives (0, -1, 1) up to length. The test asks for parallel
    // vectors, so a normal of the opposite sign is accepted too.
    EXPECT_TRUE(plane.normal().isParallelTo(KtGeVector3d(0, -1, 1), scaledTol(1.e-8)));

    TestCurve helix(Shape::Helix, KtGeInterval(0.0, 2.0 * M_PI));
    EXPECT_FALSE(helix.isPlanar(plane));

    KtGePlaneImp common;
    // The two arcs share a plane but no stretch of the circle, which is enough to be coplanar. The
    // tilted arc's plane crosses theirs along the X axis and must be refused.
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
    // Rotation first, then the shift, so the origin ends at (1, -2, 3) and Z turns into the
    // plane's normal. The plane below is built from exactly these two images and holds both
    // curves.
    place = shift * place;
    TestCurve curve1(Shape::Circle, KtGeInterval(0.0, M_PI));
    TestCurve curve2(Shape::Circle, KtGeInterval(0.0, M_PI));
    curve1.transformBy(place);
    curve2.transformBy(place);
    // Just one curve records, so exactly one point can appear whichever order the driver uses
    // internally.
    curve1.m_recordsHalf = true;
    const KtGePoint3d before = curve1.evalPoint(0.5);
    // The flag is static and shared by all test curves, so it must be cleared before the call to
    // say anything about this run.
    TestCurve::s_seenFlat = false;

    KtGeVector3d normal = KtGeVector3d::kZAxis;
    normal.transformBy(place);
    const KtGePlaneImp plane(KtGePoint3d(1, -2, 3), normal);
    KtGeCurveIntData data;
    ASSERT_TRUE(KtGeCurve3dImp::CoPlaneCrv3dintersectWithCrv3d(curve1, curve2, plane, data));
    EXPECT_TRUE(TestCurve::s_seenFlat); // intersected as 2D
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(before, scaledTol()));
    double param1 = 0.0;
    double param2 = 0.0;
    // Flattening and carrying back change the place of a point but not its parameters, so the
    // recorded 0.5 and 0.25 must arrive unchanged.
    data.getIntParams(0, param1, param2);
    EXPECT_NEAR(param1, 0.5, kPvGeTestTol);
    EXPECT_NEAR(param2, 0.25, kPvGeTestTol);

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
    // The zero vector stands for no viewing direction, so a true intersection is sought and the
    // driver has to find the common plane itself. A point left at the flattened height would miss
    // the expected z of 5.
    ASSERT_TRUE(KtGeCurve3dImp::Crv3dintersectWithCrv3d(curve1, curve2, KtGeVector3d(), data,
                                                        coplanar));
    EXPECT_TRUE(coplanar);
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(curve1.evalPoint(0.5), scaledTol()));
}

TEST(KtGeCurve3dImp, OverlapOfEqualBoundedCurves)
{
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    TestCurve same(Shape::Circle, KtGeInterval(0.0, kHalfPi));
    KtGeCurveIntData data;
    // Equal curves overlap along their whole length. The two ranges belong to the two curves, and
    // direction 1 says that both run the same way.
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
    // The data still holds the earlier overlap, so the zero count below shows that a failed call
    // clears it.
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
    // Points are ordered by their angle at the pivot (1, -1): (2, 0) at 45 degrees, (1, 1) at 90
    // and (0, 0) at 135. The largest angle, 3 pi / 4, is returned. (1, 0) lies in the same
    // direction as (1, 1) but nearer, so it drops out.
    const double largest = KtGeCurve3dImp::MakeConvexHull(points);
    EXPECT_NEAR(largest, 3.0 * M_PI / 4.0, 1.e-9);
    const KtGePoint2d expected[] = {{1, -1}, {2, 0}, {1, 1}, {0, 0}};
    ASSERT_EQ(points.length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(points[i].isEqualTo(expected[i])) << i;

    // With a single point there is no angle to measure, so -DBL_MAX comes back and the array keeps
    // its point.
    KtArray<KtGePoint2d> single;
    single.append(KtGePoint2d(3, 4));
    EXPECT_EQ(KtGeCurve3dImp::MakeConvexHull(single), -DBL_MAX);
    EXPECT_EQ(single.length(), 1);
}

namespace {

// The fake curved kinds record their own point at parameter 0.5 when they intersect; these are
// the points the driver must carry back. helixAt(0.5) is the helix's point there.
KtGePoint3d helixAt(double t)
{
    return KtGePoint3d(std::cos(t), std::sin(t), 0.2 * t);
}

KtGeMatrix3d rotation(double angle, const KtGeVector3d &axis, const KtGePoint3d &center)
{
    KtGeMatrix3d m;
    m.setToRotation(angle, axis, center);
    return m;
}

KtGeMatrix3d translation(const KtGeVector3d &v)
{
    KtGeMatrix3d m;
    m.setToTranslation(v);
    return m;
}

void expectOnePoint(const KtGeCurveIntData &data, const KtGePoint3d &point, double param1,
                    double param2)
{
    // This fatal check protects the access to the first point below. It leaves the helper only,
    // and the calling test goes on.
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(point, scaledTol(1.e-7)))
            << data.m_points[0].x << " " << data.m_points[0].y << " " << data.m_points[0].z;
    double p1 = -1.0;
    double p2 = -1.0;
    data.getIntParams(0, p1, p2);
    EXPECT_NEAR(p1, param1, kPvGeTestTol);
    EXPECT_NEAR(p2, param2, kPvGeTestTol);
    KtGe::KtGeXConfig c1 = static_cast<KtGe::KtGeXConfig>(0);
    KtGe::KtGeXConfig c2 = static_cast<KtGe::KtGeXConfig>(0);
    data.getIntConfigs(0, c1, c2);
    EXPECT_EQ(c1, KtGe::kXConfigUndetermined);
    EXPECT_EQ(c2, KtGe::kXConfigUndetermined);
}

} // namespace

TEST(KtGeCurve3dImp, ApparentIntersectionTracesBackOntoTheFirstCurve)
{
    // Skew segments seen from above cross over (1, 1): the first one is there at height 1.
    KtGeLineSeg3dImp rising(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 2));
    KtGeLineSeg3dImp high(KtGePoint3d(0, 2, 5), KtGePoint3d(2, 0, 5));
    KtGeCurveIntData data;
    // Starts as true so that the false expected below must have been written by the call.
    bool coplanar = true;
    ASSERT_TRUE(KtGeCurve3dImp::Crv3dintersectWithCrv3d(rising, high, KtGeVector3d(0, 0, 2), data,
                                                        coplanar));
    EXPECT_FALSE(coplanar);
    // The point lies on the first curve, not halfway between the two heights 1 and 5. Both
    // parameters are recorded as 0 in the apparent case, even though the rising segment passes (1,
    // 1, 1) at its middle.
    expectOnePoint(data, KtGePoint3d(1, 1, 1), 0.0, 0.0);

    // A segment's own plane is upright here (its normal is horizontal), so the sight line
    // along Z runs in it and the point is carried across onto the segment instead.
    KtGeLineSeg3dImp flat(KtGePoint3d(0, 0, 1), KtGePoint3d(2, 2, 1));
    KtGeCurveIntData edgeOn;
    ASSERT_TRUE(KtGeCurve3dImp::TracePointBackToSimpleCrv(KtGePoint3d(1, 1, 7),
                                                          KtGeVector3d(0, 0, 1), flat, edgeOn));
    ASSERT_EQ(edgeOn.m_points.length(), 1);
    EXPECT_TRUE(flat.isOn(edgeOn.m_points[0], scaledTol(1.e-7)));

    // Curved kinds: a tilted arc (planar) and a helix (not planar), seen along Z and along a
    // slanted direction; the crossing is the image of the first curve's point at 0.5.
    struct Case
    {
        const char *name;
        Shape shape;
        KtGeMatrix3d place;
        KtGeVector3d dir;
    };

    const Case cases[] = {
            {"tilted arc, along z",
             Shape::Circle,
             rotation(M_PI / 4.0, KtGeVector3d::kXAxis, KtGePoint3d::kOrigin),
             {0, 0, 1}},
            {"tilted arc, slanted",
             Shape::Circle,
             rotation(M_PI / 4.0, KtGeVector3d::kXAxis, KtGePoint3d::kOrigin),
             {1, 0.5, 2}},
            {"helix, along z", Shape::Helix, KtGeMatrix3d(), {0, 0, 1}},
            {"helix, along x", Shape::Helix, KtGeMatrix3d(), {1, 0, 0}},
            {"helix, slanted", Shape::Helix, translation({0.5, -1, 2}), {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve first(c.shape, KtGeInterval(0.0, M_PI));
        first.transformBy(c.place);
        first.m_recordsHalf = true;
        TestCurve second(Shape::Line, KtGeInterval(-1.0, 1.0));
        KtGeCurveIntData result;
        ASSERT_TRUE(
                KtGeCurve3dImp::Crv3dintersectWithCrv3d(first, second, c.dir, result, coplanar));
        // The first curve's flattened copy records its image at 0.5, and the line of sight must
        // lead from there back to the real point. The parameters read 0 here as well, not the
        // recorded 0.5 and 0.25.
        expectOnePoint(result, first.evalPoint(0.5), 0.0, 0.0);
    }
}

TEST(KtGeCurve3dImp, SpatialCurvesMeetWhereBothPassTheVertical)
{
    // Two helices: the second turned about the vertical through the first's point at 0.5
    // shares that point; lifted by 1 it passes above it.
    struct Case
    {
        const char *name;
        KtGeMatrix3d place;
        bool meets;
    };

    // A turn about the vertical through helixAt(0.5) leaves that point in place, so both helices
    // pass through it. Lifted by 1, the second is at height 1.1 there while the first is at 0.1.
    const Case cases[] = {
            {"turned", rotation(kHalfPi, KtGeVector3d::kZAxis, helixAt(0.5)), true},
            {"lifted", translation({0, 0, 1}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve first(Shape::Helix, KtGeInterval(0.0, M_PI));
        TestCurve second(Shape::Helix, KtGeInterval(0.0, M_PI));
        first.m_recordsHalf = true;
        second.transformBy(c.place);
        KtGePlaneImp plane;
        // If the placed helix were taken as planar, the driver could follow another branch and
        // this test would no longer cover two spatial curves.
        ASSERT_FALSE(second.isPlanar(plane));
        KtGeCurveIntData data;
        bool coplanar = true;
        EXPECT_EQ(KtGeCurve3dImp::Crv3dintersectWithCrv3d(first, second, KtGeVector3d(), data,
                                                          coplanar),
                  c.meets);
        EXPECT_FALSE(coplanar);
        if (c.meets) {
            // Checked against the second curve at the widened tolerance, which it records.
            expectOnePoint(data, helixAt(0.5), 0.5, 0.0);
            EXPECT_NEAR(data.m_tolerances[0], 1000.0 * KtGeContext::gTol.pointTol(), 1.e-15);
        } else {
            EXPECT_EQ(data.m_points.length(), 0);
        }
    }
}

TEST(KtGeCurve3dImp, PlanarCurveMeetsASpatialOneInItsPlane)
{
    // An arc at the helix's height at 0.5 holds the helix's point there. The planar curve's
    // parameter is kept, whichever side it is on.
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, M_PI));
    // The helix is at height 0.2 * 0.5 = 0.1 at parameter 0.5, so this arc's own point at 0.5
    // coincides with it.
    arc.transformBy(translation({0, 0, 0.1}));
    TestCurve helix(Shape::Helix, KtGeInterval(0.0, M_PI));
    arc.m_recordsHalf = true;
    helix.m_recordsHalf = true;

    KtGeCurveIntData data;
    bool coplanar = true;
    ASSERT_TRUE(
            KtGeCurve3dImp::Crv3dintersectWithCrv3d(arc, helix, KtGeVector3d(), data, coplanar));
    EXPECT_FALSE(coplanar);
    expectOnePoint(data, helixAt(0.5), 0.5, 0.0);

    KtGeCurveIntData reversed;
    ASSERT_TRUE(KtGeCurve3dImp::Crv3dintersectWithCrv3d(helix, arc, KtGeVector3d(), reversed,
                                                        coplanar));
    // Whichever curve is asked records 0.5 for the first side and 0.25 for the second. The planar
    // arc is now second, so its slot keeps 0.25 and the helix's slot is set to 0.
    expectOnePoint(reversed, helixAt(0.5), 0.0, 0.25);

    // Lifted away from the helix's point, nothing survives the check on the helix.
    arc.transformBy(translation({0, 0, 0.5}));
    KtGeCurveIntData none;
    EXPECT_FALSE(
            KtGeCurve3dImp::Crv3dintersectWithCrv3d(arc, helix, KtGeVector3d(), none, coplanar));
    EXPECT_EQ(none.m_points.length(), 0);
}

TEST(KtGeCurve3dImp, CurvesInCrossingPlanesMeetOnTheCommonLine)
{
    // A flat arc and the same arc stood up about the diameter through its point at 0.5.
    const KtGePoint3d half(std::cos(0.5), std::sin(0.5), 0.0);
    TestCurve flat(Shape::Circle, KtGeInterval(0.0, M_PI));
    TestCurve upright(Shape::Circle, KtGeInterval(0.0, M_PI));
    // Turning about the line through the origin and that point leaves the point in place, so both
    // arcs contain it and their planes cross along this line.
    upright.transformBy(rotation(kHalfPi, half.asVector(), KtGePoint3d::kOrigin));
    flat.m_recordsHalf = true;
    KtGeCurveIntData data;
    bool coplanar = true;
    ASSERT_TRUE(
            KtGeCurve3dImp::Crv3dintersectWithCrv3d(flat, upright, KtGeVector3d(), data, coplanar));
    EXPECT_FALSE(coplanar);
    expectOnePoint(data, half, 0.5, 0.0);

    // A planar polyline pierced by a segment: the segment meets the plane on an edge, or
    // inside the outline where the polyline is not.
    KtArray<KtGePoint3d> vertices;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), KtGePoint3d(2, 2, 0)})
        vertices.append(p);
    const KtGePolyline3dImp corner(vertices);

    struct Case
    {
        const char *name;
        KtGePoint3d from, to;
        bool meets;
        KtGePoint3d at;
    };

    // The outline is an open corner with edges from (0, 0) to (2, 0) and on to (2, 2). (1.5, 0.5)
    // lies half a unit from both edges, so the segment pierces the plane there without touching
    // the polyline. The slanted segment has its midpoint exactly at the vertex (2, 0, 0).
    const Case cases[] = {
            {"on an edge", {1, 0, -1}, {1, 0, 1}, true, {1, 0, 0}},
            {"slanted onto a vertex", {1, 1, -1}, {3, -1, 1}, true, {2, 0, 0}},
            {"inside the outline", {1.5, 0.5, -1}, {1.5, 0.5, 1}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeLineSeg3dImp pin(c.from, c.to);
        // Both orders run, because the answer must not depend on which curve comes first.
        for (bool pinFirst : {false, true}) {
            KtGeCurveIntData result;
            // The two classes differ, so one operand is cast to the common base; the conditional
            // expression would not compile otherwise.
            const KtGeCurve3dImp &first =
                    pinFirst ? static_cast<const KtGeCurve3dImp &>(pin) : corner;
            const KtGeCurve3dImp &second =
                    pinFirst ? static_cast<const KtGeCurve3dImp &>(corner) : pin;
            EXPECT_EQ(KtGeCurve3dImp::Crv3dintersectWithCrv3d(first, second, KtGeVector3d(), result,
                                                              coplanar),
                      c.meets);
            if (c.meets)
                expectOnePoint(result, c.at, 0.0, 0.0);
        }
    }
}

TEST(KtGeCurve3dImp, ReverseProjectFindsTheCurveBehindAPoint)
{
    const KtGeLineSeg3dImp seg(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
    const KtGePlaneImp screen(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis);

    struct Case
    {
        const char *name;
        KtGePoint3d seen;
        double param;
    };

    // Looking down from (1, 0, 9) the line of sight meets the segment of length 4 at x = 1,
    // parameter 1 / 4. From (1, 3, 9) it passes 3 beside the segment, so no point is found.
    const Case cases[] = {
            {"behind", {1, 0, 9}, 0.25},
            // Nothing behind the point: the element of the interval, here its upper bound.
            {"missed", {1, 3, 9}, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second curve only carries the seen point, at its parameter 0; its direction has no
        // meaning here.
        const KtGeLineSeg3dImp other(c.seen, c.seen + KtGeVector3d(1, 0, 0));
        const KtGePointOnCurve3dImp onOther(other, 0.0);
        KtGePointOnCurve3dImp result;
        seg.reverseProject(onOther, screen, KtGeVector3d(0, 0, -1), result);
        EXPECT_EQ(result.curve(), &seg);
        EXPECT_NEAR(result.parameter(), c.param, kPvGeTestTol);
    }
}

namespace {

// The shipped linear kinds inherit the do-nothing two-curve closest point and project to
// unbounded lines; this segment projects to a segment and finds where two carriers cross.
class CrossingSeg : public KtGeLineSeg3dImp
{
public:
    CrossingSeg(const KtGePoint3d &from, const KtGePoint3d &to) : KtGeLineSeg3dImp(from, to) {}

    // Without this override a copy would be a plain KtGeLineSeg3dImp and lose the projection and
    // closest-point behaviour below.
    KtGeImpEntity3d *copy() const override { return new CrossingSeg(*this); }

    KtGeEntity3d *project(const KtGePlaneImp &plane, const KtGeVector3d &dir,
                          const KtGeTol &tol) const override
    {
        KtGePoint3d from;
        KtGePoint3d to;
        // Both ends must project along the direction. If either fails, no entity is made and null
        // is returned.
        if (!plane.project(startPoint(), dir, from, tol)
            || !plane.project(endPoint(), dir, to, tol))
            return nullptr;
        return new KtGeEntity3d(new CrossingSeg(from, to));
    }

    void getClosestPointTo(const KtGeCurve3dImp &curve, KtGePointOnCurve3dImp &onThis,
                           KtGePointOnCurve3dImp &onOther, const KtGeTol &tol) const override
    {
        // The cast is unchecked, so the other curve must be a linear one. That holds here, since
        // the test uses segments of this class alone.
        const auto &other = static_cast<const KtGeLinearEnt3dImp &>(curve);
        KtGePoint3d meet;
        // The qualified call runs the linear base's version directly. When it finds no meeting
        // point, both results are left untouched.
        if (!KtGeLinearEnt3dImp::intersectWith(other, meet, tol))
            return;
        onThis.setCurve(*this);
        onThis.setParameter(paramOf(meet, tol));
        onOther.setCurve(curve);
        onOther.setParameter(other.paramOf(meet, tol));
    }

    using KtGeLineSeg3dImp::getClosestPointTo;
};

} // namespace

TEST(KtGeCurve3dImp, ProjectedClosestPointsOfTwoCurves)
{
    // Seen from above the segments cross at (0.5, 0); the answers lie behind the crossing.
    struct Case
    {
        const char *name;
        KtGeVector3d dir;
        KtGePoint3d onLow, onHigh;
        double paramLow, paramHigh;
    };

    // On the low segment of length 2 a point's parameter is x / 2, so 0.5 gives 0.25 and 1.5 gives
    // 0.75. The high segment is met at its middle, y = 0, in both cases.
    const Case cases[] = {
            {"along z", {0, 0, 3}, {0.5, 0, 0}, {0.5, 0, 5}, 0.25, 0.5},
            // Slanted: five up is one back in x, so the low segment's point lies one further on.
            {"slanted", {-1, 0, 5}, {1.5, 0, 0}, {0.5, 0, 5}, 0.75, 0.5},
    };
    const CrossingSeg low(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0));
    const CrossingSeg high(KtGePoint3d(0.5, -1, 5), KtGePoint3d(0.5, 1, 5));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGePointOnCurve3dImp onLow;
        KtGePointOnCurve3dImp onHigh;
        low.getProjClosestPointTo(high, c.dir, onLow, onHigh);
        // The projected images are temporary, so the results must refer to the curves passed in.
        EXPECT_EQ(onLow.curve(), &low);
        EXPECT_EQ(onHigh.curve(), &high);
        EXPECT_NEAR(onLow.parameter(), c.paramLow, kPvGeTestTol);
        EXPECT_NEAR(onHigh.parameter(), c.paramHigh, kPvGeTestTol);
        KtGePoint3d other;
        // The returned point lies on the curve the method is called on, and the one on the other
        // curve comes back through the last argument.
        EXPECT_TRUE(low.projClosestPointTo(high, c.dir, other).isEqualTo(c.onLow));
        EXPECT_TRUE(other.isEqualTo(c.onHigh));
    }
}

TEST(KtGeCurve3dImp, AreaOfThePolylineApproximation)
{
    // Whole turns enclose pi; from 0 to pi/2 the loop closes along the chord: pi/4 - 1/2.
    struct Case
    {
        const char *name;
        KtGeMatrix3d place;
        double from, to;
        double area;
    };

    // Equal bounds mean the whole curve rather than nothing. For the quarter, the sector pi / 4
    // loses the triangle of area 1 / 2 under the chord, leaving 0.285, and tilting the circle must
    // not change that.
    const Case cases[] = {
            {"full circle, equal bounds", KtGeMatrix3d(), 0.0, 0.0, M_PI},
            {"full circle, whole range", KtGeMatrix3d(), 0.0, 2.0 * M_PI, M_PI},
            {"quarter", KtGeMatrix3d(), 0.0, kHalfPi, M_PI / 4.0 - 0.5},
            {"tilted quarter", rotation(1.0, KtGeVector3d(1, 2, 3), KtGePoint3d(1, 1, 1)), 0.0,
             kHalfPi, M_PI / 4.0 - 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestCurve circle(Shape::Circle, KtGeInterval(0.0, 2.0 * M_PI));
        circle.transformBy(c.place);
        double value = -1.0;
        ASSERT_TRUE(circle.area(c.from, c.to, value, scaledTol(1.e-7)));
        // The sign of the area is left open, so the magnitude alone is compared. The tolerance of
        // 1e-5 covers the replacement of the arc by a polyline.
        EXPECT_NEAR(std::fabs(value), c.area, 1.e-5);
    }
    // A helix does not lie in a plane, so it encloses no planar area and the call fails.
    TestCurve helix(Shape::Helix, KtGeInterval(0.0, 2.0 * M_PI));
    double value = -1.0;
    EXPECT_FALSE(helix.area(0.0, 1.0, value, scaledTol(1.e-7)));
}

TEST(KtGeCurve3dImp, IsLinearFollowsThePolylineApproximation)
{
    TestCurve line(Shape::Line, KtGeInterval(0.0, 3.0));
    line.transformBy(translation({0, 0, 4}));
    KtGeLinearEnt3dImp carrier;
    ASSERT_TRUE(line.isLinear(carrier));
    EXPECT_TRUE(carrier.direction().isParallelTo(KtGeVector3d(1, 2, 0)));
    // (10, 20, 4) belongs to parameter 10, well past the curve's end at 3, so the carrier must be
    // the endless line and not the piece between the ends.
    EXPECT_TRUE(carrier.isOn(KtGePoint3d(10, 20, 4)));

    // Over 0.1 radian the arc strays just 1 - cos 0.05 = 0.00125 from its chord, which must still
    // be seen as curved.
    TestCurve arc(Shape::Circle, KtGeInterval(0.0, 0.1));
    EXPECT_FALSE(arc.isLinear(carrier));
    // The shape is straight, but without bounds there is no polyline to judge, so the answer is
    // no.
    TestCurve unbounded(Shape::Line, KtGeInterval());
    EXPECT_FALSE(unbounded.isLinear(carrier));
}
