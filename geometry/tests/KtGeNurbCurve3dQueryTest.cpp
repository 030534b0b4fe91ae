/*
 * Checks the read-only queries of the NURBS curve implementation: extents, sampling, closedness,
 * shape tests, closest parameter, length, equality and projection. The builders in the unnamed
 * namespace supply small curves with known shapes, and most expected values come either from
 * arithmetic on their control points or from dense evaluation with evalPoint. The tests share no
 * mutable state, so they can run in any order. Several also put the same query to a
 * default-constructed curve, which pins down the answer for a curve without control points.
 */
#include "KtGeBoundBlock3dImp.h"
#include "KtGeEntityId.h"
#include "KtGeLine3dImp.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "KtGePlaneImp.h"
#include "KtGePosition3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

using namespace KtGeNurbTest;

// A twisted cubic over [0, 2] with one interior knot.
KtGeNurbCurve3dImp queriedCubic()
{
    // The first argument is the dimension and the second the degree. The counts must satisfy knots
    // = points + degree + 1, here 9 = 5 + 3 + 1. The fourfold end knots make the curve start at
    // the first control point and end at the last.
    return KtGeNurbCurve3dImp(3, 3, knotsOf({0, 0, 0, 0, 1, 2, 2, 2, 2}),
                              pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}}),
                              false);
}

// A planar cubic in the plane z = 2.
KtGeNurbCurve3dImp planarCubic()
{
    return KtGeNurbCurve3dImp(3, 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}),
                              pointsOf({{0, 0, 2}, {1, 3, 2}, {4, 3, 2}, {5, 0, 2}}), false);
}

// A closed cubic over [0, 1]: first and last control points coincide.
KtGeNurbCurve3dImp closedCubic()
{
    return KtGeNurbCurve3dImp(3, 3, knotsOf({0, 0, 0, 0, 0.5, 1, 1, 1, 1}),
                              pointsOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}),
                              false);
}

KtGeNurbCurve3dImp straightCubic(const KtGePoint3d &a, const KtGePoint3d &b)
{
    // Inner control points at exact thirds make the cubic reduce to a + t * d, so the parameter
    // runs evenly along the segment. With a equal to b all four points coincide and the result is
    // a curve collapsed to one point.
    const KtGeVector3d d = b - a;
    return KtGeNurbCurve3dImp(3, 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}),
                              pointsOf({a, a + d / 3.0, a + d * (2.0 / 3.0), b}), false);
}

} // namespace

TEST(KtGeNurbCurve3dQuery, ControlPolygonExtents)
{
    const KtGeNurbCurve3dImp curve = queriedCubic();
    // The size is the longest side of the control point box: the sides are 6, 3 and 2.
    EXPECT_DOUBLE_EQ(curve.getExtentsSize(), 6.0);
    KtGePoint3d lo;
    KtGePoint3d hi;
    curve.getCtrlPntsExtents(lo, hi);
    expectPointNear(lo, {0, 0, 0});
    expectPointNear(hi, {6, 3, 2});

    // An empty curve gives an inverted box, with lo at plus infinity and hi at minus infinity, so
    // merging it into another box by min and max changes nothing.
    const KtGeNurbCurve3dImp empty;
    empty.getCtrlPntsExtents(lo, hi);
    EXPECT_TRUE(std::isinf(lo.x) && lo.x > 0);
    EXPECT_TRUE(std::isinf(hi.z) && hi.z < 0);
}

TEST(KtGeNurbCurve3dQuery, OrthoBoundBlockHoldsTheCurveTightly)
{
    const KtGeNurbCurve3dImp curve = queriedCubic();
    // The caller owns the returned block, hence the unique_ptr.
    std::unique_ptr<KtGeBoundBlock3dImp> block(curve.orthoBoundBlock());
    ASSERT_TRUE(block);
    KtGePoint3d lo;
    KtGePoint3d hi;
    block->getMinMaxPoints(lo, hi);
    // Starts inverted, so the first sample replaces both corners.
    KtGePoint3d sampleLo(1e9, 1e9, 1e9);
    KtGePoint3d sampleHi(-1e9, -1e9, -1e9);
    for (int i = 0; i <= 400; ++i) {
        const KtGePoint3d p = curve.evalPoint(2.0 * i / 400);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(p[k], lo[k] - 1e-6);
            EXPECT_LE(p[k], hi[k] + 1e-6);
            sampleLo[k] = std::min(sampleLo[k], p[k]);
            sampleHi[k] = std::max(sampleHi[k], p[k]);
        }
    }
    // Tight: the box is the sampled curve's, not the control polygon's (y reaches 3 there).
    for (int k = 0; k < 3; ++k) {
        // The samples lie 0.005 apart in parameter and can miss a true extreme slightly. That
        // error falls with the square of the step, so 1e-3 leaves ample room while still rejecting
        // the polygon's box.
        EXPECT_NEAR(lo[k], sampleLo[k], 1e-3);
        EXPECT_NEAR(hi[k], sampleHi[k], 1e-3);
    }
    EXPECT_EQ(KtGeNurbCurve3dImp().orthoBoundBlock(), nullptr);
}

TEST(KtGeNurbCurve3dQuery, SamplingToleranceFollowsThePolygonSize)
{
    // Spans 1000 units: approxEps 0 samples as the span sampler does with tolerance 1.
    KtGeNurbCurve3dImp big(3, 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}),
                           pointsOf({{0, 0, 0}, {300, 500, 0}, {700, -500, 0}, {1000, 0, 0}}),
                           false);

    struct Case
    {
        const char *name;
        double approxEps;
        double effective;
    };

    // The polygon measures 1000 in x and, from -500 to 500, also in y. Zero therefore becomes 1000
    // / 1000 = 1, a negative value loses its sign and skips the scaling, and 1e-9 is lifted to the
    // floor 1000 * 1e-8 = 1e-5.
    const Case cases[] = {{"zero: size / 1000", 0.0, 1.0},
                          {"negative: taken as is", -0.01, 0.01},
                          {"below size * 1e-8: raised", 1e-9, 1e-5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtGePoint3d> points;
        KtArray<double> params;
        big.appendSamplePoints(0.0, 1.0, c.approxEps, points, &params);
        KtArray<KtGePoint3d> expected;
        // The span sampler, given the effective tolerance directly, serves as the reference. Equal
        // counts and points show that both calls ended up with the same tolerance.
        ASSERT_TRUE(big.appendSpanSamples(0.0, 1.0, c.effective, expected, nullptr));
        ASSERT_EQ(points.logicalLength(), expected.logicalLength());
        EXPECT_EQ(params.logicalLength(), points.logicalLength());
        for (int i = 0; i < points.logicalLength(); ++i)
            expectPointNear(points[i], expected[i]);
    }
}

TEST(KtGeNurbCurve3dQuery, SamplingOfAPointCurveAndAcrossTheSeam)
{
    const KtGePoint3d p(2, 3, 4);
    KtGeNurbCurve3dImp dot = straightCubic(p, p);
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    dot.appendSamplePoints(0.0, 1.0, 0.0, points, &params);
    // The polygon size is zero here, so a tolerance scaled from it is zero as well. Sampling must
    // still finish and deliver exactly the two ends of the range.
    ASSERT_EQ(points.logicalLength(), 2);
    expectPointNear(points[0], p);
    expectPointNear(points[1], p);
    EXPECT_EQ(params[0], 0.0);
    EXPECT_EQ(params[1], 1.0);

    // A closed curve sampled from 0.75 to 0.25 runs on through the seam to 1.25.
    const KtGeNurbCurve3dImp loop = closedCubic();
    // Both arrays still hold the samples of the collapsed curve. Without clearing them, params[0]
    // would be 0.0 from that run instead of the 0.75 expected below.
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    loop.appendSamplePoints(0.75, 0.25, 0.01, points, &params);
    ASSERT_GT(params.logicalLength(), 2);
    EXPECT_DOUBLE_EQ(params[0], 0.75);
    // The end lies before the start, so one period is added: 0.25 + 1 = 1.25. Parameters keep
    // increasing across the seam, while the last point is the one at 0.25.
    EXPECT_DOUBLE_EQ(params.last(), 1.25);
    expectPointNear(points.last(), loop.evalPoint(0.25));

    // An open curve is not wrapped.
    const KtGeNurbCurve3dImp open = queriedCubic();
    params.setLogicalLength(0);
    points.setLogicalLength(0);
    open.appendSamplePoints(1.5, 0.5, 0.01, points, &params);
    // Wrapping by the range length of 2 would have ended at 2.5 instead.
    EXPECT_DOUBLE_EQ(params.last(), 0.5);
}

TEST(KtGeNurbCurve3dQuery, ClosednessPeriodicityAndParameterTests)
{
    const KtGeNurbCurve3dImp open = queriedCubic();
    const KtGeNurbCurve3dImp closed = closedCubic();
    EXPECT_FALSE(open.isClosed());
    EXPECT_TRUE(closed.isClosed());
    EXPECT_FALSE(open.isClosedInGeneral(KtGeContext::gTol));
    EXPECT_TRUE(closed.isClosedInGeneral(KtGeContext::gTol));

    // Seeded with a value no period can have, to show that a negative answer also writes the
    // output, setting it to 0.
    double period = -1.0;
    EXPECT_FALSE(open.isPeriodic(period));
    EXPECT_EQ(period, 0.0);

    // A periodic definition (n points, n + 1 knots) reports its period.
    KtGeNurbCurve3dImp periodic(3, 3, knotsOf({0, 1, 2, 3, 4}),
                                pointsOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), true);
    EXPECT_TRUE(periodic.isPeriodic(period));
    // The period is the last knot minus the first, 4 - 0.
    EXPECT_NEAR(period, 4.0, kPvGeTestTol);
    EXPECT_TRUE(periodic.isClosedInGeneral(KtGeContext::gTol));

    // Only the inside of the range counts as on the curve.
    EXPECT_FALSE(open.isOn(0.0));
    EXPECT_FALSE(open.isOn(2.0));
    EXPECT_FALSE(open.isOn(2.5));
    // The ends are excluded by plain comparison without a tolerance: 0.0 fails, yet 1e-9 already
    // counts as inside.
    EXPECT_TRUE(open.isOn(1e-9));
    EXPECT_TRUE(open.isOn(1.0));

    const KtGeNurbCurve3dImp empty;
    EXPECT_FALSE(empty.isClosed());
}

TEST(KtGeNurbCurve3dQuery, LinearityAndPlanarity)
{
    const KtGeNurbCurve3dImp straight = straightCubic({1, 1, 1}, {4, 5, 1});
    KtGeLine3dImp line;
    ASSERT_TRUE(straight.isLinear(line));
    // The point is (1, 1, 1) + 2 * (3, 4, 0), past the end of the segment, so the result must be
    // the unbounded line and not just the piece the curve covers.
    EXPECT_TRUE(line.isOn(KtGePoint3d(7, 9, 1)));
    KtGePlaneImp plane;
    EXPECT_FALSE(straight.isPlanar(plane)); // a line spans no plane of its own

    // Straight but folded back onto itself: closed, hence not linear.
    KtGeNurbCurve3dImp folded(3, 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}),
                              pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}), false);
    EXPECT_FALSE(folded.isLinear(line));

    const KtGeNurbCurve3dImp flat = planarCubic();
    EXPECT_FALSE(flat.isLinear(line));
    // Must stop on failure, because the loop below tests points against the plane filled in here.
    ASSERT_TRUE(flat.isPlanar(plane));
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(plane.isOn(flat.evalPoint(i / 10.0), KtGeContext::gTol));
    // Either orientation of the normal is acceptable, so only the magnitude of z is checked.
    EXPECT_NEAR(std::fabs(plane.normal().z), 1.0, kPvGeTestTol);

    EXPECT_FALSE(queriedCubic().isPlanar(plane));

    // A 2D curve is planar without touching the plane.
    KtGeNurbCurve3dImp flat2d(2);
    flat2d.set(3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}),
               pointsOf({{0, 0, 0}, {1, 3, 0}, {4, 3, 0}, {5, 0, 0}}), KtArray<double>(), false);
    // The plane x = 1 differs clearly from the curve's own z = 0, so any write to it would show in
    // the point checked below.
    KtGePlaneImp untouched(KtGePoint3d(1, 2, 3), KtGeVector3d(1, 0, 0));
    EXPECT_TRUE(flat2d.isPlanar(untouched));
    expectPointNear(untouched.pointOnPlane(), {1, 2, 3});
}

// Regression: the id form answered true for every curve and never set the id.
TEST(KtGeNurbCurve3dQuery, DegeneracyNamesThePointItCollapsesTo)
{
    const KtGePoint3d p(1, -2, 3);
    // The ends differ by 1e-12, so collapse has to be judged by tolerance and not by exact
    // equality of the control points.
    const KtGeNurbCurve3dImp dot = straightCubic(p, p + KtGeVector3d(1e-12, 0, 0));
    const KtGeNurbCurve3dImp real = queriedCubic();

    // Starts as a value that differs from the expected answer, which tells "left alone" for the
    // real curve from "set" for the collapsed one.
    KtGe::EntityId id = KtGe::kEntity3d;
    EXPECT_FALSE(real.isDegenerate(id));
    EXPECT_EQ(id, KtGe::kEntity3d);
    EXPECT_TRUE(dot.isDegenerate(id));
    EXPECT_EQ(id, KtGe::kPosition3d);

    // A null placeholder still gets the point (the facade passes one).
    KtGeImpEntity3d *entity = nullptr;
    ASSERT_TRUE(dot.isDegenerate(entity));
    // The new entity belongs to the caller. It is wrapped before the next assertion so that an
    // early return can't leak it.
    std::unique_ptr<KtGeImpEntity3d> owned(entity);
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->type(), KtGe::kPosition3d);
    expectPointNear(static_cast<KtGePosition3dImp *>(entity)->point3d(), p);

    KtGeImpEntity3d *none = nullptr;
    EXPECT_FALSE(real.isDegenerate(none));
    EXPECT_EQ(none, nullptr);
}

TEST(KtGeNurbCurve3dQuery, ParamOfFindsTheClosestPoint)
{
    const KtGeNurbCurve3dImp curve = queriedCubic();
    // Covers both ends of the range, the interior knot at 1 and ordinary values on either side of
    // it.
    for (double t : {0.0, 0.3, 1.0, 1.37, 2.0}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(curve.paramOf(curve.evalPoint(t)), t, 1e-7);
    }

    // Far from the curve: the parameter of the closest point, checked by dense sampling.
    const KtGePoint3d far(3, 10, -5);
    double best = 0.0;
    double bestDist = 1e300;
    for (int i = 0; i <= 20000; ++i) {
        const double t = 2.0 * i / 20000;
        const double d = curve.evalPoint(t).distanceTo(far);
        // The strict comparison keeps the first of equally near samples.
        if (d < bestDist) {
            bestDist = d;
            best = t;
        }
    }
    const double found = curve.paramOf(far);
    // Samples are 1e-4 apart, so the best one may be off by about half that in parameter. Distance
    // is flat around its minimum and barely feels this, which is why it gets the tighter limit.
    EXPECT_NEAR(curve.evalPoint(found).distanceTo(far), bestDist, 1e-6);
    EXPECT_NEAR(found, best, 1e-3);

    EXPECT_EQ(KtGeNurbCurve3dImp().paramOf(far), 0.0);
}

TEST(KtGeNurbCurve3dQuery, LengthMatchesANumericIntegral)
{
    // The chord (0.6, 0.8) has length 1. A requested tolerance of zero must still end with a
    // usable result.
    EXPECT_NEAR(straightCubic({0, 0, 0}, {0.6, 0.8, 0}).length(0.0, 1.0, 0.0), 1.0, 1e-6);

    const KtGeNurbCurve3dImp curve = queriedCubic();
    // Chord sum of a fine polygon; its error falls with the square of the step.
    auto polygonLength = [&](double from, double to) {
        const int steps = 20000;
        double sum = 0.0;
        KtGePoint3d prev = curve.evalPoint(from);
        for (int i = 1; i <= steps; ++i) {
            const KtGePoint3d next = curve.evalPoint(from + (to - from) * i / steps);
            sum += prev.distanceTo(next);
            prev = next;
        }
        return sum;
    };
    EXPECT_NEAR(curve.length(0.0, 2.0, 1e-8), polygonLength(0.0, 2.0), 1e-5);
    // This part starts and ends inside spans and crosses the knot at 1, so partial spans on both
    // sides have to be added up.
    EXPECT_NEAR(curve.length(0.4, 1.3, 1e-8), polygonLength(0.4, 1.3), 1e-5);
    EXPECT_NEAR(curve.length(1.0, 1.0, 1e-8), 0.0, 1e-12);

    // A limit outside [0, 2] throws instead of being clamped to the range.
    EXPECT_TRUE(throwsDegenerate([&] { (void)curve.length(-0.5, 1.0); }));
    EXPECT_TRUE(throwsDegenerate([&] { (void)curve.length(0.0, 2.5); }));
    // An empty curve has no range to violate, so it answers 0 and doesn't throw.
    EXPECT_EQ(KtGeNurbCurve3dImp().length(0.0, 1.0), 0.0);
}

// Lengths that once hung or crashed in the subdivision: a curve shrunk to a point, the same
// cubic moved to survey coordinates, and weights that change sign.
TEST(KtGeNurbCurve3dQuery, LengthOfDegenerateAndFarCurvesIsBounded)
{
    const KtGeNurbCurve3dImp point(3, 1, knotsOf({0, 0, 1, 2, 2}),
                                   pointsOf({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}), false);
    EXPECT_EQ(point.length(0.0, 2.0), 0.0);

    const double off = 1e7;
    const KtGeNurbCurve3dImp far(3, 3, knotsOf({0, 0, 0, 0, 1, 2, 2, 2, 2}),
                                 pointsOf({{off, off, off},
                                           {off + 1, off + 2, off},
                                           {off + 3, off + 3, off + 1},
                                           {off + 4, off + 1, off + 2},
                                           {off + 6, off, off}}),
                                 false);
    // Moving a curve keeps its length. Doubles near 1e7 are about 2e-9 apart, close to the
    // requested 1e-8, so the subdivision works near rounding noise and the comparison allows 1e-5.
    EXPECT_NEAR(far.length(0.0, 2.0, 1e-8), queriedCubic().length(0.0, 2.0, 1e-8), 1e-5);

    // On the first span the denominator is 1 - 2t, which vanishes at t = 0.5, and by symmetry
    // again at 1.5. The curve runs to infinity there, so no exact length exists and only a finite,
    // non-negative result is required.
    const KtGeNurbCurve3dImp pole(3, 1, knotsOf({0, 0, 1, 2, 2}),
                                  pointsOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}),
                                  weightsOf({1, -1, 1}), false);
    const double length = pole.length(0.0, 2.0);
    EXPECT_TRUE(std::isfinite(length));
    EXPECT_GE(length, 0.0);
}

TEST(KtGeNurbCurve3dQuery, EqualityComparesTheDefinition)
{
    auto rational = [](double secondWeight, double interiorKnot) {
        return KtGeNurbCurve3dImp(3, 2, knotsOf({0, 0, 0, interiorKnot, 2, 2, 2}),
                                  pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}),
                                  weightsOf({1, secondWeight, 1, 1}), false);
    };
    const KtGeNurbCurve3dImp base = rational(0.5, 1.0);
    KtGeTol loose;
    loose.setPointTol(1e-6);
    EXPECT_TRUE(base.isEqualTo(rational(0.5, 1.0)));
    // Weights are compared exactly: a change of 1e-15 counts even under the loose tolerance. Knots
    // do get the tolerance, so a shift of 1e-8 passes with 1e-6 and fails with the default.
    EXPECT_FALSE(base.isEqualTo(rational(0.5 + 1e-15, 1.0), loose));
    EXPECT_TRUE(base.isEqualTo(rational(0.5, 1.0 + 1e-8), loose));
    EXPECT_FALSE(base.isEqualTo(rational(0.5, 1.0 + 1e-8)));
    EXPECT_FALSE(base.isEqualTo(queriedCubic()));
    EXPECT_FALSE(base.isEqualTo(KtGeLine3dImp()));

    KtArray<KtGePoint3d> fit = pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}});
    const KtGeNurbCurve3dImp fitA(3, fit, KtGeContext::gTol);
    const KtGeNurbCurve3dImp fitB(3, fit, KtGeContext::gTol);
    EXPECT_TRUE(fitA.isEqualTo(fitB));
    // Alters the array after fitA was built from it. fitA must keep its own values, or the
    // comparison below would find both curves equal.
    fit[1].y += 1e-6;
    EXPECT_FALSE(fitA.isEqualTo(KtGeNurbCurve3dImp(3, fit, KtGeContext::gTol)));
}

TEST(KtGeNurbCurve3dQuery, ProjectionAlongADirection)
{
    const KtGeNurbCurve3dImp curve = queriedCubic();
    const KtGePlaneImp ground(KtGePoint3d(0, 0, -1), KtGeVector3d(0, 0, 1));
    // The direction is not perpendicular to the plane, which tells a projection along it from a
    // plain drop onto the plane.
    const KtGeVector3d slant(1, 0, -1);
    std::unique_ptr<KtGeEntity3d> image(curve.project(ground, slant));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->type(), KtGe::kNurbCurve3d);
    const auto *projected = static_cast<const KtGeNurbCurve3d *>(image.get());
    // A parallel projection is affine, so the image of every point is the projected point.
    for (int i = 0; i <= 20; ++i) {
        const double t = 0.1 * i;
        const KtGePoint3d p = curve.evalPoint(t);
        // Each unit along the slant lowers z by 1 and raises x by 1, so reaching z = -1 takes z +
        // 1 units. The end point (6, 0, 0) needs 1 and lands on (7, 0, -1).
        const double s = (p.z + 1.0);
        expectPointNear(projected->evalPoint(t), {p.x + s, p.y, -1.0});
    }

    // This direction lies in the plane, so points off it would never reach it and no image exists.
    EXPECT_EQ(curve.project(ground, KtGeVector3d(1, 1, 0)), nullptr);
}
