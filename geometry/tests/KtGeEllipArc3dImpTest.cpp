// Elliptical arc implementation: angle rules, construction, evaluation, measures and sampling.
#include "KtGeEllipArc3dImp.h"

#include "KtGeConvert.h"
#include "KtGeInterval.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePointOnCurve3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Both radii are equal and the axes are X and Y, so parameter t falls at (radius·cos t, radius·sin
// t, 0). The tests below rely on this to write expected points by hand.
KtGeEllipArc3dImp circle(double radius, double start = 0.0, double end = 2 * kPi)
{
    return KtGeEllipArc3dImp(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0),
                             radius, radius, start, end);
}

} // namespace

TEST(KtGeEllipArc3dImp, AngleRules)
{
    struct Case
    {
        double start, end, included;
    };

    const Case cases[] = {
            {0.0, 1e-7, 1e-7},           // setAngles keeps a tiny sweep
            {1e-7, 0.0, 2 * kPi - 1e-7}, // an end below the start goes round
            {0.0, 4 * kPi, 2 * kPi},     // whole turns reduce to one
            {0.0, 2 * kPi + 0.5, 0.5},   // more than a turn loses the turn
            {1.0, -5.0, 2 * kPi - 6.0},  // several turns below
    };
    for (const Case &c : cases) {
        // A fresh arc for each case keeps the angles of one case from affecting the next.
        KtGeEllipArc3dImp arc;
        arc.setAngles(c.start, c.end);
        // The sweep is compared, not the end angle, because the end may be moved by whole turns
        // while the start stays as given. For 1.0 and -5.0 the difference is -6, and adding 2π
        // gives about 0.283, so the end lands near 1.283.
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.included, 1e-12) << c.start << " " << c.end;
        EXPECT_DOUBLE_EQ(arc.startAng(), c.start);
    }
    // The seven-value constructor snaps a sweep below 1e-6 to an empty arc.
    KtGeEllipArc3dImp empty(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 1,
                            1, 0.0, 1e-7);
    // The comparison is exact: the end must fall onto the start, not stay at 1e-7. The same sweep
    // survives setAngles in the first case above, so the two entry points differ on purpose here.
    EXPECT_EQ(empty.endAng(), 0.0);
    KtGe::EntityId kind;
    // An arc with no sweep covers a single point, and this overload reports that as an entity kind
    // without building an entity.
    EXPECT_TRUE(empty.isDegenerate(kind));
    EXPECT_EQ(kind, KtGe::kPointOnCurve3d);
}

TEST(KtGeEllipArc3dImp, DefaultsAndEvaluation)
{
    KtGeEllipArc3dImp unit;
    EXPECT_EQ(unit.type(), KtGe::kEllipArc3d);
    EXPECT_TRUE(unit.isClosed());
    EXPECT_TRUE(unit.isCircular());

    // The axis vectors have lengths 2 and 5 but the radii are 3 and 1. The expected points use the
    // radii, so the vectors count for direction alone: at π/2 the point is (1, 2 + 1, 3).
    KtGeEllipArc3dImp ellipse(KtGePoint3d(1, 2, 3), KtGeVector3d(2, 0, 0), KtGeVector3d(0, 5, 0), 3,
                              1);
    expectPointNear(ellipse.evalPoint(kPi / 2), {1, 3, 3});
    KtArray<KtGeVector3d> derivs;
    // The point is C + A·cos t + B·sin t with A = (3, 0, 0) and B = (0, 1, 0), so t = 0 gives (4,
    // 2, 3). Element k of the array holds derivative k + 1, and the derivatives would repeat after
    // four.
    KtGePoint3d p = ellipse.evalPoint(0.0, 4, derivs);
    expectPointNear(p, {4, 2, 3});
    // This has to stop the test on failure, since the lines below index the array.
    ASSERT_EQ(derivs.length(), 4);
    EXPECT_TRUE(derivs[0].isEqualTo(KtGeVector3d(0, 1, 0)));  // B
    EXPECT_TRUE(derivs[1].isEqualTo(KtGeVector3d(-3, 0, 0))); // -A
    EXPECT_TRUE(derivs[2].isEqualTo(KtGeVector3d(0, -1, 0))); // -B
    EXPECT_TRUE(derivs[3].isEqualTo(KtGeVector3d(3, 0, 0)));  // A
    EXPECT_FALSE(ellipse.isCircular());
}

TEST(KtGeEllipArc3dImp, CentreNormalRadiusMakesAFullCircle)
{
    // This constructor used to leave both axes zero and the angles unset.
    KtGeVector3d n = KtGeVector3d(1, 1, 1).normal();
    KtGeEllipArc3dImp arc(KtGePoint3d(1, 2, 3), n, 2.0);
    // The caller gives no reference direction, so the test checks the length of the derived axes
    // and the normal they span but does not pin where on the circle parameter 0 lies.
    EXPECT_NEAR(arc.majorAxis().length(), 1.0, 1e-12);
    EXPECT_NEAR(arc.minorAxis().length(), 1.0, 1e-12);
    EXPECT_TRUE(arc.normal().isParallelTo(n));
    EXPECT_EQ(arc.startAng(), 0.0);
    EXPECT_NEAR(arc.endAng(), 2 * kPi, 1e-15);
    for (double t : {0.0, 1.0, 2.5}) {
        KtGePoint3d p = arc.evalPoint(t);
        // Distance 2 from the centre puts the point on a sphere; the zero component along n then
        // puts it on the plane. Both are needed to prove it is on the circle.
        EXPECT_NEAR(p.distanceTo(KtGePoint3d(1, 2, 3)), 2.0, 1e-12);
        EXPECT_NEAR((p - KtGePoint3d(1, 2, 3)).dotProduct(n), 0.0, 1e-12);
    }
}

TEST(KtGeEllipArc3dImp, ThreePoints)
{
    KtGe::ErrorCondition err;
    KtGeEllipArc3dImp arc;
    // The arguments are start, a point passed through, and end. These three give centre (0, 0, 5)
    // and radius 1, and the height of 5 shows that the centre is found in the points' own plane.
    arc.set(KtGePoint3d(1, 0, 5), KtGePoint3d(0, 1, 5), KtGePoint3d(-1, 0, 5), err);
    EXPECT_EQ(err, KtGe::kOk);
    expectPointNear(arc.center(), {0, 0, 5});
    EXPECT_NEAR(arc.majorRadius(), 1.0, 1e-12);
    expectPointNear(arc.startPoint(), {1, 0, 5});
    expectPointNear(arc.endPoint(), {-1, 0, 5});
    // The second point lies halfway along this arc, so it can be compared with the point at the
    // middle parameter.
    expectPointNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), {0, 1, 5});

    // Clockwise through (0, -1): the middle of the arc is below.
    arc.set(KtGePoint3d(1, 0, 0), KtGePoint3d(0, -1, 0), KtGePoint3d(-1, 0, 0), err);
    EXPECT_TRUE(arc.isClockWise());
    expectPointNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), {0, -1, 0});

    // A tilted plane.
    KtGePoint3d a(1, 0, 0), b(0, 1, 0), c(0, 0, 1);
    // The three points form an equilateral triangle, so the circle's centre is their average,
    // (1/3, 1/3, 1/3).
    arc.set(a, b, c, err);
    EXPECT_EQ(err, KtGe::kOk);
    expectPointNear(arc.center(), {1.0 / 3, 1.0 / 3, 1.0 / 3});
    expectPointNear(arc.startPoint(), {1, 0, 0});
    expectPointNear(arc.endPoint(), {0, 0, 1});
    EXPECT_TRUE(arc.isOn(b, KtGeTol()));

    struct Bad
    {
        KtGePoint3d p1, p2, p3;
        int error;
    };

    // Each row is a different failure: p1 equals p2 (5), p1 equals p3 (6), p2 equals p3 (7), and
    // three distinct points on one line (8).
    const Bad bad[] = {
            {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, 5},
            {{0, 0, 0}, {1, 1, 0}, {0, 0, 0}, 6},
            {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, 7},
            {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 8},
    };
    // A failed set must leave the arc untouched, so the last good arc is kept to compare with
    // after every bad input.
    KtGeEllipArc3dImp before = arc;
    for (const Bad &t : bad) {
        arc.set(t.p1, t.p2, t.p3, err);
        EXPECT_EQ(err, t.error);
        EXPECT_TRUE(arc.isEqualTo(before));
    }
}

TEST(KtGeEllipArc3dImp, Bulge)
{
    KtGeEllipArc3dImp arc;
    // With the last argument false, the number is a bulge. A bulge of 1 gives a sweep of 4·atan(1)
    // = π, here a half circle of radius 1 running counter-clockwise from (1, 0) through (0, 1).
    arc.set(KtGePoint3d(1, 0, 0), KtGePoint3d(-1, 0, 0), 1.0, false);
    expectPointNear(arc.center(), {0, 0, 0});
    expectPointNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), {0, 1, 0});
    // The sign picks the side of the chord: the ends stay the same and the middle moves to (0,
    // -1).
    arc.set(KtGePoint3d(1, 0, 0), KtGePoint3d(-1, 0, 0), -1.0, false);
    expectPointNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), {0, -1, 0});
    // A height of 1 over a chord of 2 is the same half circle.
    arc.set(KtGePoint3d(1, 0, 0), KtGePoint3d(-1, 0, 0), 1.0, true);
    expectPointNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), {0, 1, 0});

    KtGeEllipArc3dImp before = arc;
    // The points differ in z alone, so their chord in the XY plane has zero length and no arc can
    // be built on it.
    EXPECT_THROW(arc.set(KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 7), 1.0, false), const wchar_t *);
    // A zero bulge describes a straight segment, which has no finite radius. The thrown type is a
    // wide string pointer, so a handler for std::exception would not catch it.
    EXPECT_THROW(arc.set(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), 0.0, false), const wchar_t *);
    EXPECT_TRUE(arc.isEqualTo(before));
}

TEST(KtGeEllipArc3dImp, ParamOfAndIsOn)
{
    KtGeEllipArc3dImp half = circle(1.0, 0.0, kPi);
    EXPECT_NEAR(half.paramOf(KtGePoint3d(-1, 0, 0)), kPi, 1e-12);
    // This point is on the circle but outside the arc's 0 to π range. paramOf neither clamps to
    // the range nor adds a turn, so callers must test the range themselves or use isOn.
    EXPECT_NEAR(half.paramOf(KtGePoint3d(0, -1, 0)), -kPi / 2, 1e-12);
    EXPECT_TRUE(half.isOn(KtGePoint3d(0, 1, 0)));
    // The first rejected point has the right radius but lies outside the sweep; the next has an
    // angle within the sweep but radius 0.5.
    EXPECT_FALSE(half.isOn(KtGePoint3d(0, -1, 0)));
    EXPECT_FALSE(half.isOn(KtGePoint3d(0, 0.5, 0)));

    // Eccentric angle, not the polar angle.
    KtGeEllipArc3dImp ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 2,
                              1);
    // At parameter 1.0 the point is about (1.081, 0.841), whose polar angle is about 0.66. Getting
    // 1.0 back requires dividing each coordinate by its radius first.
    EXPECT_NEAR(ellipse.paramOf(ellipse.evalPoint(1.0)), 1.0, 1e-12);

    // Inside means inside the whole ellipse and on its plane.
    EXPECT_TRUE(ellipse.isInside(KtGePoint3d(1.9, 0, 0)));
    EXPECT_FALSE(ellipse.isInside(KtGePoint3d(0, 1.1, 0)));
    EXPECT_FALSE(ellipse.isInside(KtGePoint3d(0.5, 0, 0.5)));
    // The centre has no direction from itself, so it is worth its own check.
    EXPECT_TRUE(ellipse.isInside(KtGePoint3d(0, 0, 0)));
}

TEST(KtGeEllipArc3dImp, TransformReverseAndMirror)
{
    KtGeEllipArc3dImp arc(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 1, 2,
                          0.2, 1.5);
    // These points are taken before the transform, because they supply the expected positions for
    // all the checks on this arc.
    KtGePoint3d s = arc.startPoint(), e = arc.endPoint(), m = arc.evalPoint(0.8);
    // The transform keeps the longer semi-axis as the major one and the same points.
    KtGeMatrix3d scale;
    scale.setToScaling(2.0, KtGePoint3d(0, 0, 0));
    arc.transformBy(scale);
    // The radii 1 and 2 scale to 2 and 4, and the longer becomes the major one. Exchanging the
    // axes also means shifting the angles, which the two end point checks below verify.
    EXPECT_NEAR(arc.majorRadius(), 4.0, 1e-12);
    EXPECT_NEAR(arc.minorRadius(), 2.0, 1e-12);
    expectPointNear(arc.startPoint(), {2 * s.x, 2 * s.y, 0});
    expectPointNear(arc.endPoint(), {2 * e.x, 2 * e.y, 0});

    arc.reverseParam();
    expectPointNear(arc.startPoint(), {2 * e.x, 2 * e.y, 0});
    expectPointNear(arc.endPoint(), {2 * s.x, 2 * s.y, 0});
    // Swapped ends alone would also fit the other part of the ellipse, so an interior point
    // confirms that the same stretch is covered.
    EXPECT_TRUE(arc.isOn(KtGePoint3d(2 * m.x, 2 * m.y, 0)));

    KtGeEllipArc3dImp c = circle(1.0);
    KtGeMatrix3d mirror;
    mirror.setToMirroring(KtGePlane(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0)));
    c.transformBy(mirror);
    // Mirroring in the YZ plane reverses the handedness of the axes and sends (cos t, sin t) to
    // (-cos t, sin t). The circle maps onto itself, so the test asks whether points are on it, not
    // which parameter they have.
    for (double t : {0.0, 1.0, 3.0})
        EXPECT_TRUE(c.isOn(KtGePoint3d(std::cos(t), std::sin(t), 0)));
}

TEST(KtGeEllipArc3dImp, DegenerateAxisGivesSegment)
{
    // Major radius zero: the points lie on the minor axis between -1 and 1 (π/2 inside the range).
    KtGeEllipArc3dImp flat(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 0, 1,
                           0.0, 2.0);
    KtGeImpEntity3d *entity = nullptr;
    // This overload creates an entity that the caller owns, hence the delete further down.
    ASSERT_TRUE(flat.isDegenerate(entity));
    auto *seg = dynamic_cast<KtGeLinearEnt3dImp *>(entity);
    ASSERT_NE(seg, nullptr);
    KtGeInterval range;
    KtGePoint3d from, to;
    seg->getInterval(range, from, to);
    expectPointNear(from, {0, 0, 0});
    // The points are (0, sin t, 0), rising from 0 to 1 at π/2 and falling back to about 0.909 at t
    // = 2. Taking the two arc ends would therefore lose the top of the segment.
    expectPointNear(to, {0, 1, 0});
    delete entity;

    EXPECT_FALSE(circle(1.0).isDegenerate(entity));
    // The pointer still held the deleted entity's address before the call, so null here shows that
    // the call resets it when the arc is not degenerate.
    EXPECT_EQ(entity, nullptr);
}

TEST(KtGeEllipArc3dImp, OrthogonolizeAndNormalize)
{
    // A sheared (conjugate) pair of semi-diameters becomes the principal axes.
    KtGeVector3d A(1, 0, 0), B(0.5, 1, 0);
    // A and B have a dot product of 0.5, so they are not perpendicular. Passing their own lengths
    // as radii keeps them unchanged as semi-diameters.
    KtGeEllipArc3dImp arc(KtGePoint3d(0, 0, 0), A, B, A.length(), B.length(), 0.3, 2.0);
    KtGePoint3d s = arc.startPoint(), e = arc.endPoint(), m = arc.evalPoint(1.1);
    // Starting from an error value shows that the call itself writes kOk.
    KtGe::ErrorCondition err = KtGe::kArg1Zero;
    arc.orthogonolizeAxes(KtGeContext::gTol, err);
    EXPECT_EQ(err, KtGe::kOk);
    EXPECT_NEAR(arc.majorAxis().dotProduct(arc.minorAxis()), 0.0, 1e-9);
    EXPECT_GE(arc.majorRadius(), arc.minorRadius());
    // The new axes need new angles, but the curve must not move: both ends and the point at 1.1,
    // inside the sweep, have to stay on it.
    expectPointNear(arc.startPoint(), {s.x, s.y, s.z});
    expectPointNear(arc.endPoint(), {e.x, e.y, e.z});
    EXPECT_TRUE(arc.isOn(m, KtGeTol()));

    KtGeEllipArc3dImp wrapped = circle(1.0, 7.0, 8.0);
    KtGePoint3d end = wrapped.endPoint();
    // The start of 7.0 becomes 7 - 2π, about 0.717. The end must move by the same turn, which the
    // unchanged end point checks.
    wrapped.normalizeAngles();
    EXPECT_GE(wrapped.startAng(), 0.0);
    EXPECT_LT(wrapped.startAng(), 2 * kPi);
    expectPointNear(wrapped.endPoint(), {end.x, end.y, end.z});
}

// Measures, sampling and tangents ------------------------------------------------------------

TEST(KtGeEllipArc3dImp, CircularLengthAndArea)
{
    KtGeEllipArc3dImp c = circle(2.0);
    EXPECT_NEAR(c.length(0.0, 2 * kPi), 4 * kPi, 1e-12);
    EXPECT_NEAR(c.length(0.0, 0.1), 0.2, 1e-12);
    // The end is below the start, so the length goes round: the sweep is 2π - 0.5, about 5.783,
    // and radius 2 makes it about 11.57.
    EXPECT_NEAR(c.length(1.0, 0.5), 2 * (2 * kPi - 0.5), 1e-12);

    KtGeEllipArc3dImp unit = circle(1.0);
    double area = 0.0;
    EXPECT_TRUE(unit.area(0.0, kPi, area));
    // At a sweep of π the sector and the segment cut off by the chord are both the half disc, so
    // this value does not tell which of them area computes.
    EXPECT_NEAR(area, kPi / 2, 1e-12);
    // A range of 3π covers more than one turn and is refused.
    EXPECT_FALSE(unit.area(0.0, 3 * kPi, area));

    // An ellipse's length comes from its samples; the quarter of a 2-by-1 ellipse is ~2.4221.
    KtGeEllipArc3dImp ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 2,
                              1);
    // (chord sums fall slightly short of the true length).
    double quarterLength = ellipse.length(0.0, kPi / 2, 1e-8);
    EXPECT_NEAR(quarterLength, 2.42211205514, 1e-5);
    EXPECT_LT(quarterLength, 2.42211205514);
}

TEST(KtGeEllipArc3dImp, SamplingSteps)
{
    // A chord over step a departs from a unit circle by 1 - cos(a/2), hence 2·acos(1 - deviation)
    // in the 0.01 case. The limits override it: 1e-7 would give about 0.0009 but is held at
    // 2π/1000, and 0.5 would give 2π/3 but is held at π/4. For 3.0 the acos has no value.
    EXPECT_DOUBLE_EQ(maxArcStepAngle(0.0), kPi / 16);
    EXPECT_DOUBLE_EQ(maxArcStepAngle(1e-7), 2 * kPi / 1000);
    EXPECT_DOUBLE_EQ(maxArcStepAngle(3.0), kPi / 2);
    EXPECT_DOUBLE_EQ(maxArcStepAngle(0.5), kPi / 4);
    EXPECT_NEAR(maxArcStepAngle(0.01), 2 * std::acos(0.99), 1e-15);
    // A zero deviation uses the step π/16, so a full turn takes 2π / (π/16) = 32 segments. A zero
    // last argument gives none.
    EXPECT_EQ(getArcSegs(2 * kPi, 0.0, 1.0), 32u);
    EXPECT_EQ(getArcSegs(2 * kPi, 0.1, 0.0), 0u);

    KtGeEllipArc3dImp unit = circle(1.0);
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    unit.getSamplePoints(0.0, 2 * kPi, 0.0, points, &params);
    // 32 segments need 33 points, as the closing point repeats the start.
    ASSERT_EQ(points.length(), 33);
    ASSERT_EQ(params.length(), 33);
    for (int k = 0; k <= 32; ++k) {
        double t = k * kPi / 16;
        EXPECT_NEAR(params[k], t, 1e-12);
        expectPointNear(points[k], {std::cos(t), std::sin(t), 0});
    }
    // appendSamplePoints adds to what is there, so the 33 earlier points must go first. The finest
    // step, 2π/1000, then gives 1000 segments and 1001 points.
    points.setLogicalLength(0);
    unit.appendSamplePoints(0.0, 2 * kPi, 1e-7, points, nullptr);
    EXPECT_EQ(points.length(), 1001);
}

// Samples by count: the ends are exactly the start and end points, every inner sample and its
// parameter are those of the point evaluated at the stepped parameter, however many there are.
TEST(KtGeEllipArc3dImp, SamplesByCountFollowTheEvaluatedPoints)
{
    struct Case
    {
        const char *name;
        KtGeEllipArc3dImp arc;
        int count;
    };

    const Case cases[] = {
            {"full circle, many", circle(250.0), 2000},
            {"far small arc",
             KtGeEllipArc3dImp(KtGePoint3d(1e6, -3e5, 40), KtGeVector3d(0, 1, 0),
                               KtGeVector3d(-1, 0, 0), 0.5, 0.5, 1.0, 2.5),
             97},
            {"tilted ellipse, backwards start",
             KtGeEllipArc3dImp(KtGePoint3d(3, 4, 5), KtGeVector3d(0.6, 0, 0.8),
                               KtGeVector3d(0, 1, 0), 7.0, 2.0, -2.0, 3.0),
             333},
            {"two samples", circle(1.0, 0.5, 2.0), 2},
            {"three samples", circle(1.0, 0.5, 2.0), 3},
            {"one sample", circle(1.0, 0.5, 2.0), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtGePoint3d> points;
        KtArray<double> params;
        // The placeholder entries show that the call appends instead of replacing. They also shift
        // the samples, so sample k is at index k below.
        points.append(KtGePoint3d(9, 9, 9));
        params.append(-9.0);
        c.arc.appendSamplePoints(c.count, points, &params);
        ASSERT_EQ(points.length(), c.count + 1);
        ASSERT_EQ(params.length(), c.count + 1);
        EXPECT_EQ(params[0], -9.0); // what was there is kept
        KtGeInterval range(kRangeTol);
        c.arc.getInterval(range);
        const double lower = range.lowerBound();
        // The samples enclose count - 1 steps. A single sample has none, and the guard avoids
        // dividing by zero.
        const double step = c.count > 1 ? range.length() / (c.count - 1) : 0.0;
        auto expectSame = [](const KtGePoint3d &got, const KtGePoint3d &want) {
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.z, want.z);
        };
        expectSame(points[1], c.arc.evalPoint(lower));
        EXPECT_EQ(params[1], lower);
        // With one sample, index count is the start point, so the end check would compare the
        // wrong point.
        if (c.count > 1) {
            expectSame(points[c.count], c.arc.evalPoint(range.upperBound()));
            EXPECT_EQ(params[c.count], range.upperBound());
        }
        double param = lower;
        double worst = 0.0;
        for (int k = 2; k < c.count; ++k) {
            // The parameter is accumulated because it is compared exactly. Computing lower + (k -
            // 1)·step would round differently and fail for long runs.
            param += step;
            EXPECT_EQ(params[k], param);
            const KtGePoint3d expected = c.arc.evalPoint(param);
            const double size = std::max(
                    {std::fabs(expected.x), std::fabs(expected.y), std::fabs(expected.z), 1.0});
            // The error is taken relative to the largest coordinate, since rounding grows with it:
            // near x = 1e6 the 1e-13 limit allows about 1e-7. The floor of 1.0 keeps points near
            // the origin from inflating the ratio.
            worst = std::max(worst, points[k].distanceTo(expected) / size);
        }
        EXPECT_LE(worst, 1e-13);
    }
    KtArray<KtGePoint3d> none;
    // A count of zero adds nothing, and a null parameter array is accepted.
    circle(1.0).appendSamplePoints(0, none, nullptr);
    EXPECT_TRUE(none.isEmpty());
}

TEST(KtGeEllipArc3dImp, ClosestPointOfCircularArc)
{
    KtGeEllipArc3dImp quarter = circle(1.0, 0.0, kPi / 2);
    expectPointNear(quarter.closestPointTo(KtGePoint3d(2, 2, 0)),
                    {std::sqrt(0.5), std::sqrt(0.5), 0});
    // Outside the arc, the side of the direction opposite its middle decides the end.
    expectPointNear(quarter.closestPointTo(KtGePoint3d(-1, -1, 0)), {0, 1, 0});
    expectPointNear(quarter.closestPointTo(KtGePoint3d(1, -3, 0)), {1, 0, 0});
    expectPointNear(quarter.closestPointTo(KtGePoint3d(-3, 1, 0)), {0, 1, 0});

    // A tilted arc: the quarter of the unit circle in the XZ plane. Computing in XY got this
    // wrong; the arc's own frame gets the nearest point on the arc.
    KtGeEllipArc3dImp tilted(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0, 1), 1,
                             1, 0.0, kPi / 2);
    // The 5 along Y is perpendicular to the arc's plane and drops out, leaving (2, 2) in the arc's
    // frame, which is the 45° point.
    expectPointNear(tilted.closestPointTo(KtGePoint3d(2, 5, 2)),
                    {std::sqrt(0.5), 0, std::sqrt(0.5)});
    expectPointNear(tilted.closestPointTo(KtGePoint3d(1, 0, -3)), {1, 0, 0});
}

TEST(KtGeEllipArc3dImp, TangentLines)
{
    KtGeEllipArc3dImp unit = circle(1.0);
    KtGeLinearEnt3dImp line;
    KtGe::ErrorCondition err;
    // Success comes with code 10, so err cannot be tested against kOk as after set. A point inside
    // gives 11 and one outside gives 9, even though tangents from an outside point exist.
    ASSERT_TRUE(unit.tangent(KtGePoint3d(1, 0, 0), line, KtGeTol(), err));
    EXPECT_EQ(static_cast<int>(err), 10);
    EXPECT_TRUE(line.direction().isParallelTo(KtGeVector3d(0, 1, 0)));
    EXPECT_FALSE(unit.tangent(KtGePoint3d(0.5, 0, 0), line, KtGeTol(), err));
    EXPECT_EQ(static_cast<int>(err), 11);
    EXPECT_FALSE(unit.tangent(KtGePoint3d(2, 0, 0), line, KtGeTol(), err));
    EXPECT_EQ(static_cast<int>(err), 9);

    // A circle in the XZ plane: the tangent at (0, 0, 1) runs along X, not along Y.
    KtGeEllipArc3dImp tilted(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0, 1), 1,
                             1);
    ASSERT_TRUE(tilted.tangent(KtGePoint3d(0, 0, 1), line));
    EXPECT_TRUE(line.direction().isParallelTo(KtGeVector3d(1, 0, 0)));
    EXPECT_TRUE(line.isOn(KtGePoint3d(3, 0, 1)));
    EXPECT_FALSE(tilted.tangent(KtGePoint3d(0, 1, 0), line)); // off the circle's plane

    // isEqualTo also fixes the sense and the unit length: the direction is (-sin t, cos t), that
    // is (-1, 0, 0) at π/2.
    EXPECT_TRUE(unit.tangentAt(kPi / 2).isEqualTo(KtGeVector3d(-1, 0, 0)));
}

TEST(KtGeEllipArc3dImp, TrimmedOffset)
{
    KtGeEllipArc3dImp arc = circle(2.0, 0.0, kPi);
    KtArray<void *> curves;
    arc.getTrimmedOffset(1.0, KtGeVector3d(0, 0, -1), curves);
    ASSERT_EQ(curves.length(), 1);
    // The array holds untyped pointers that the caller owns. They must be cast back before delete,
    // as deleting through void * would not run the destructor.
    auto *offset = static_cast<KtGeEllipArc3dImp *>(curves[0]);
    EXPECT_NEAR(offset->majorRadius(), 3.0, 1e-12);
    EXPECT_NEAR(offset->endAng(), kPi, 1e-12);
    delete offset;

    // Codirectional normal on an open arc turns the offset inwards; to zero adds nothing.
    curves.setLogicalLength(0);
    arc.getTrimmedOffset(1.0, KtGeVector3d(0, 0, 1), curves);
    ASSERT_EQ(curves.length(), 1);
    EXPECT_NEAR(static_cast<KtGeEllipArc3dImp *>(curves[0])->majorRadius(), 1.0, 1e-12);
    delete static_cast<KtGeEllipArc3dImp *>(curves[0]);
    // Clearing the array drops the pointers without freeing the curves, so the delete has to come
    // first.
    curves.setLogicalLength(0);
    arc.getTrimmedOffset(2.0, KtGeVector3d(0, 0, 1), curves);
    EXPECT_EQ(curves.length(), 0);
}

TEST(KtGeEllipArc3dImp, AnglesFromXAxis)
{
    KtGeEllipArc3dImp arc(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0), 1, 1,
                          0.5, 1.0);
    // The major axis points along Y, so its own π/2 from the X axis is added to each arc angle.
    EXPECT_NEAR(arc.startAngFromXAxis(), kPi / 2 + 0.5, 1e-12);
    EXPECT_NEAR(arc.endAngFromXAxis(), kPi / 2 + 1.0, 1e-12);
    KtGeEllipArc3dImp full = circle(1.0);
    // A full circle must report 2π here, not 0, or its sweep would look empty.
    EXPECT_NEAR(full.endAngFromXAxis(), 2 * kPi, 1e-12);
    EXPECT_TRUE(arc.refVec().isEqualTo(KtGeVector2d(0, 1)));
}
