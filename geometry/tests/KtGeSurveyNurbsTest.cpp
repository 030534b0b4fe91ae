// NURBS queries and intersections, bound blocks and closest points of curves, each run near the
// origin and translated to survey coordinates (1e5 to 1e7), against answers found here by dense
// sampling and refinement.
#include "KtGeBoundBlock2d.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeCircArc3d.h"
#include "KtGeCurveIntData.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePolyline3d.h"
#include "KtGeScaledTol.h"
#include "KtGeSegmentChain2d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace KtGeNurbTest;

// Every figure is moved by this multiple of the offset: all three coordinates grow.
KtGeVector3d surveyShift(double offset)
{
    // An offset of 1e6 moves a figure by (1000000, 800000, 300000); an offset of 0 leaves it where
    // it was written.
    return KtGeVector3d(offset, 0.8 * offset, 0.3 * offset);
}

// Curves, query points and expected answers all go through this one shift, so distances between
// them stay those of the unshifted figures up to rounding. A point left unshifted would be
// compared across the whole offset.
KtGePoint3d shifted(const KtGePoint3d &p, double offset)
{
    return p + surveyShift(offset);
}

// The figures: a non-rational cubic over [0, 10] of size 100, a rational quadratic with
// uneven weights, and a full circle in its exact rational form.
KtGeNurbCurve3d surveyCubic(double offset)
{
    // Six points at degree 3 need 6 + 3 + 1 = 10 knots. The fourfold end knots make the curve
    // start at the first point and end at the last; the inner knots 3 and 7 cut it into spans of
    // uneven length 3, 4 and 3.
    KtArray<KtGePoint3d> points = pointsOf(
            {{0, 0, 0}, {20, 60, 5}, {45, -10, 10}, {60, 70, 0}, {85, 20, 15}, {100, 40, 0}});
    // The control points are moved before the curve is built, so the curve holds the large
    // coordinates itself and each evaluation works with them.
    for (KtGePoint3d &p : points)
        p = shifted(p, offset);
    return KtGeNurbCurve3d(3, knotsOf({0, 0, 0, 0, 3, 7, 10, 10, 10, 10}), points);
}

KtGeNurbCurve3d surveyRational(double offset)
{
    // Five points at degree 2 need 5 + 2 + 1 = 8 knots. The weights need no change under the
    // shift: the rational basis functions sum to one, so moving each control point by one vector
    // moves the whole curve by that vector.
    KtArray<KtGePoint3d> points =
            pointsOf({{0, 0, 0}, {30, 80, 10}, {60, -30, -10}, {90, 60, 20}, {110, 0, 0}});
    for (KtGePoint3d &p : points)
        p = shifted(p, offset);
    return KtGeNurbCurve3d(2, knotsOf({0, 0, 0, 1, 2, 3, 3, 3}), points,
                           weightsOf({1, 0.3, 2, 0.7, 1}));
}

KtGeNurbCurve3d surveyCircle(double offset)
{
    // The normal has unit length (0.36 + 0.64 = 1) and tilts the circle out of the axis planes:
    // around its centre it reaches 45 in x, 45 * 0.8 = 36 in y and 45 * 0.6 = 27 in z. The centre
    // is also one of the query points, where each point of the circle is equally near at 45.
    return KtGeNurbCurve3d(KtGeEllipArc3d(
            KtGeCircArc3d(shifted({50, 20, 0}, offset), KtGeVector3d(0, 0.6, 0.8), 45.0)));
}

// The figure is kept as a function of the offset, so a test builds it afresh at each place instead
// of transforming a finished curve.
struct SurveyCurveCase
{
    const char *name;
    std::function<KtGeNurbCurve3d(double)> make;
};

const SurveyCurveCase kSurveyCurves[] = {
        {"cubic", surveyCubic},
        {"rational", surveyRational},
        {"circle", surveyCircle},
};

// Query points around the figures (before the shift).
const KtGePoint3d kSurveyQueries[] = {
        {95, 30, 10}, {50, 50, 50}, {10, -20, 0}, {120, -5, 3}, {50, 20, 0}, {-30, 90, -40},
};

// The least distance from point to the curve: 20000 even samples, then a golden-section search
// on the two sample steps around the nearest one.
double bruteDistance(const std::function<KtGePoint3d(double)> &eval, double lo, double hi,
                     const KtGePoint3d &point)
{
    // On the cubic's interval [0, 10] one step is 0.0005. The sampling picks which of several
    // local minima is the global one; the search after it only sharpens that choice.
    const int samples = 20000;
    const auto gap = [&](double t) { return eval(t).distanceTo(point); };
    int best = 0;
    double bestGap = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= samples; ++i) {
        const double g = gap(lo + (hi - lo) * i / samples);
        // With a strict comparison the first of several equal samples wins. That is enough for
        // ties, as at the centre of the circle, because only the distance is returned and not the
        // parameter.
        if (g < bestGap) {
            bestGap = g;
            best = i;
        }
    }
    // Clamping the neighbours keeps the bracket inside the interval. If the nearest sample is the
    // first one, the bracket is the single step from lo to lo + step instead of two steps around
    // it.
    double a = lo + (hi - lo) * std::max(best - 1, 0) / samples;
    double b = lo + (hi - lo) * std::min(best + 1, samples) / samples;
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    // Each pass keeps about 0.618 of the bracket, so 200 passes are far more than double precision
    // can resolve. The second condition ends the loop early once both ends meet.
    for (int i = 0; i < 200 && b - a > 0.0; ++i) {
        const double c = b - golden * (b - a);
        const double d = a + golden * (b - a);
        // With one minimum in the bracket, the smaller of the two inner gaps tells which outer
        // piece cannot hold it: everything beyond d is dropped when c is nearer, everything before
        // c otherwise.
        if (gap(c) < gap(d))
            b = d;
        else
            a = c;
    }
    // Taking the smaller value keeps the refinement from ending worse than the best sample. This
    // matters when the nearest point is an end of the curve, which a sample hits but the bracket's
    // midpoint only approaches.
    return std::min(bestGap, gap((a + b) / 2.0));
}

// 1e-9 relative, with the rounding of the coordinates as the floor for points on the curve.
double surveyDistanceTol(double expected, double magnitude)
{
    // For an expected distance of 50 at magnitude 1e7 this gives 5e-8 + 1.8e-8, about 6.8e-8. For
    // an expected distance of 0 the second term alone remains, so the tolerance does not collapse
    // to zero.
    return 1e-9 * expected + 8.0 * DBL_EPSILON * magnitude;
}

} // namespace

// The three ways to ask for the nearest point are held to one brute-force distance. Distances are
// compared rather than positions, since a query may have several nearest points, as the centre of
// the circle has.
TEST(KtGeSurveyNurbs, ClosestPointIsTheGlobalMinimum)
{
    for (const SurveyCurveCase &c : kSurveyCurves) {
        for (double offset : kPvGeSurveyOffsets) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            const KtGeNurbCurve3d curve = c.make(offset);
            KtGeInterval range;
            curve.getInterval(range);
            const auto eval = [&curve](double t) { return curve.evalPoint(t); };
            for (const KtGePoint3d &q : kSurveyQueries) {
                const KtGePoint3d point = shifted(q, offset);
                // The sampling runs on the curve already moved, with the query moved alike, so the
                // expected value carries the rounding of the same large coordinates.
                const double expected =
                        bruteDistance(eval, range.lowerBound(), range.upperBound(), point);
                const double tol = surveyDistanceTol(expected, KtGeScaledTol::magnitude(point));
                EXPECT_NEAR(curve.distanceTo(point), expected, tol) << q.x << ", " << q.y;
                const KtGePoint3d onCurve = curve.closestPointTo(point);
                EXPECT_NEAR(onCurve.distanceTo(point), expected, tol);
                // The answer is a point of the curve, not of a chord.
                EXPECT_TRUE(curve.isOn(onCurve)) << q.x << ", " << q.y;
                KtGePointOnCurve3d pnt;
                curve.getClosestPointTo(point, pnt);
                EXPECT_NEAR(pnt.point().distanceTo(point), expected, tol);
            }
        }
    }
}

// Parameters are judged by the points they evaluate to and not compared with t. On the full circle
// both ends of the interval give one point, so either parameter is a right answer there.
TEST(KtGeSurveyNurbs, ParamOfAndIsOnHoldForTheCurvesOwnPoints)
{
    for (const SurveyCurveCase &c : kSurveyCurves) {
        for (double offset : kPvGeSurveyOffsets) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            const KtGeNurbCurve3d curve = c.make(offset);
            KtGeInterval range;
            curve.getInterval(range);
            // The loop takes 98 points, both ends included. No inner one falls on an inner knot:
            // knot 3 of the cubic's [0, 10] would need i = 29.1, and knot 1 of the rational
            // curve's [0, 3] would need i = 32.33.
            const int count = 97;
            int failures = 0;
            for (int i = 0; i <= count; ++i) {
                const double t = range.lowerBound() + range.length() * i / count;
                const KtGePoint3d p = curve.evalPoint(t);
                // The tolerance follows the magnitude of this very point, so it differs along the
                // curve as well as between offsets.
                const double tol = KtGeScaledTol::equalPoint(KtGeScaledTol::magnitude(p));
                const double param = curve.paramOf(p);
                double onParam = 0.0;
                // The order matters: onParam is evaluated only after the isOn overload that fills
                // it has returned true. Otherwise a failed query would be judged by the initial
                // 0.0.
                const bool ok = curve.evalPoint(param).distanceTo(p) <= tol && curve.isOn(p)
                                && curve.isOn(p, onParam)
                                && curve.evalPoint(onParam).distanceTo(p) <= tol;
                // Each failure is counted, but only the first three of a figure and offset are
                // printed; the count is checked after the loop.
                if (!ok && ++failures <= 3)
                    ADD_FAILURE() << "param " << t << " gave " << param;
            }
            EXPECT_EQ(failures, 0);
        }
    }
}

// The points and parameters come back as parallel arrays. The test relies on params[i] belonging
// to points[i], since it evaluates the curve between neighbouring parameters and measures against
// the chord of the same index.
TEST(KtGeSurveyNurbs, SamplesKeepToTheRequestedDeviation)
{
    const double deviations[] = {0.01, 0.5};
    for (const SurveyCurveCase &c : kSurveyCurves) {
        for (double offset : kPvGeSurveyOffsets) {
            for (double deviation : deviations) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset) + " to "
                             + std::to_string(deviation));
                const KtGeNurbCurve3d curve = c.make(offset);
                KtGeInterval range;
                curve.getInterval(range);
                KtArray<KtGePoint3d> points;
                KtArray<double> params;
                curve.getSamplePoints(range.lowerBound(), range.upperBound(), deviation, points,
                                      params);
                // Both checks stop the test on failure because the code below needs them: the loop
                // indexes params by the length of points, and a chord takes two points.
                ASSERT_EQ(points.length(), params.length());
                ASSERT_GE(points.length(), 2);
                EXPECT_DOUBLE_EQ(params.first(), range.lowerBound());
                EXPECT_DOUBLE_EQ(params.last(), range.upperBound());
                // Each chord against the curve at five places inside it.
                double worst = 0.0;
                for (int i = 1; i < points.length(); ++i) {
                    const KtGeVector3d chord = points[i] - points[i - 1];
                    for (int j = 1; j < 6; ++j) {
                        // The sixths 1/6 to 5/6 leave out the chord's own ends, where the
                        // deviation says nothing about the curve between them.
                        const double t = params[i - 1] + (params[i] - params[i - 1]) * j / 6.0;
                        const KtGeVector3d off = curve.evalPoint(t) - points[i - 1];
                        // This is the foot of the perpendicular as a fraction of the chord. Two
                        // coinciding points would divide by zero, so along is 0 there and the
                        // distance to that point is measured instead.
                        const double along = chord.lengthSqrd() > 0.0
                                                     ? off.dotProduct(chord) / chord.lengthSqrd()
                                                     : 0.0;
                        // Subtracting the part along the chord leaves the perpendicular part, so a
                        // curve point that merely runs ahead along the chord adds nothing to the
                        // deviation.
                        worst = std::max(worst, (off - chord * along).length());
                    }
                }
                EXPECT_LE(worst, deviation + KtGeScaledTol::equalPoint(offset));
                // Not far finer than asked: fewer than a hundred thousand points here.
                EXPECT_LT(points.length(), 100000);
            }
        }
    }
}

TEST(KtGeSurveyNurbs, IntersectionsAreNeitherLostNorDoubled)
{
    // The arch y = 1 - x²/2 (scaled by 10) against a circle, a segment and a second parabola,
    // each crossing it twice at known points.
    const double s = 10.0;
    // In units of s the arch gives x² = 2(1 - y). Put into the circle x² + y² = 2.25 this is y² -
    // 2y - 0.25 = 0, so y = 1 - √5/2 and x² = √5. Scaled by 10, the crossings lie near (±14.95,
    // -1.18).
    const double circleX = s * std::pow(5.0, 0.25);
    const double circleY = s * (1.0 - std::sqrt(5.0) / 2.0);
    // The second parabola is y = x²/4 - 1/2 in units of s. Setting it equal to 1 - x²/2 gives x² =
    // 2 and y = 0, so the crossings are (±14.14, 0) after scaling.
    const double rootTwo = s * std::sqrt(2.0);

    // The factory returns a new object that the caller must delete. The expected points are
    // written unshifted and are moved by the offset only when compared.
    struct Case
    {
        const char *name;
        std::function<KtGeCurve3dImp *(double)> other;
        std::vector<KtGePoint3d> expected;
    };

    const Case cases[] = {
            {"circle",
             [s](double offset) -> KtGeCurve3dImp * {
                 // The radius is 15. The top of the arch, 10 above the centre, lies inside the
                 // circle, while its ends at (±20, -10) are about 22.4 away and lie outside, so
                 // each branch crosses once.
                 return new KtGeEllipArc3dImp(shifted({0, 0, 0}, offset), KtGeVector3d::kZAxis,
                                              KtGeVector3d::kXAxis, 1.5 * s, 0.0, 2 * M_PI);
             },
             {{circleX, circleY, 0}, {-circleX, circleY, 0}}},
            {"nurbs",
             [s](double offset) -> KtGeCurve3dImp * {
                 return new KtGeNurbCurve3dImp(
                         3, 2, knotsOf({0, 0, 0, 1, 1, 1}),
                         arrayOf<KtGePoint3d>({shifted({-2 * s, 0.5 * s, 0}, offset),
                                               shifted({0, -1.5 * s, 0}, offset),
                                               shifted({2 * s, 0.5 * s, 0}, offset)}),
                         false);
             },
             {{rootTwo, 0, 0}, {-rootTwo, 0, 0}}},
    };
    for (const Case &c : cases) {
        for (double offset : kPvGeSurveyOffsets) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            // The control points (-20, -10), (0, 30), (20, -10) give y = 10 - x²/20 at offset 0.
            // The middle point is not on the curve: the arch peaks at half its height above the
            // end points, at y = 10.
            const KtGeNurbCurve3dImp arch(3, 2, knotsOf({0, 0, 0, 1, 1, 1}),
                                          arrayOf<KtGePoint3d>({shifted({-2 * s, -s, 0}, offset),
                                                                shifted({0, 3 * s, 0}, offset),
                                                                shifted({2 * s, -s, 0}, offset)}),
                                          false);
            // Ownership of the factory's object passes to this pointer, which frees it at the end
            // of each pass, also when an ASSERT leaves the test early.
            std::unique_ptr<KtGeCurve3dImp> other(c.other(offset));
            KtArray<KtGePoint3d> points;
            KtArray<KtGeInterval> overlaps;
            EXPECT_TRUE(arch.intersectWith(*other, points, overlaps));
            // The total is checked before the matching: a surplus point far from both expected
            // ones would go unseen in the counts below.
            ASSERT_EQ(points.length(), static_cast<int>(c.expected.size()));
            const double tol = 1e-9 * s + KtGeScaledTol::equalPoint(offset);
            for (const KtGePoint3d &e : c.expected) {
                // Each expected crossing must be matched by exactly one point. A count of 0 means
                // it was lost, and 2 means it was reported twice within the tolerance.
                int found = 0;
                for (const KtGePoint3d &p : points)
                    found += p.distanceTo(shifted(e, offset)) <= tol ? 1 : 0;
                EXPECT_EQ(found, 1) << e.x << ", " << e.y;
            }
        }
    }
}

TEST(KtGeSurveyNurbs, RandomCrossingsAreNeitherLostNorDoubled)
{
    // Random planar cubics against each other, against circles and against segments: as many
    // crossings as dense polylines of the figures have (a curve's points are taken back to the
    // origin first), each on both figures, none twice. Both the SISL point list and the
    // crossing record the facades read are checked.
    std::mt19937 random(20240611);
    // The generator runs on through all offsets and pairs, so the same pair number stands for
    // different figures at different offsets. An added or removed draw changes each figure after
    // it. The distributions may also give other values with another standard library.
    std::uniform_real_distribution<double> coordinate(0.0, 100.0);
    std::uniform_real_distribution<double> weight(0.3, 3.0);
    // Six points at degree 3 go with the ten knots below, in three spans. The weights stay
    // positive, so the denominator cannot vanish and the curve stays within the hull of its
    // control points, inside the 100 by 100 square.
    const auto randomCurve = [&](double offset) {
        KtArray<KtGePoint3d> points;
        KtArray<double> weights;
        for (int i = 0; i < 6; ++i) {
            points.append(shifted({coordinate(random), coordinate(random), 0}, offset));
            weights.append(weight(random));
        }
        return KtGeNurbCurve3dImp(3, 3, knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}), points, weights,
                                  false);
    };
    // A count of 800 gives 801 points. Taking the shift off here lets the crossing test multiply
    // small differences of small numbers; only the rounding from evaluating at the large
    // coordinates remains.
    const auto localPolyline = [](const KtGeCurve3dImp &curve, double offset, int count) {
        KtGeInterval range;
        curve.getInterval(range);
        std::vector<KtGePoint3d> points;
        for (int i = 0; i <= count; ++i) {
            const KtGePoint3d p = curve.evalPoint(range.lowerBound() + range.length() * i / count);
            points.push_back(p - surveyShift(offset));
        }
        return points;
    };
    // Crossings of two XY polylines (each segment half-open, so a vertex counts once).
    const auto polylineCrossings = [](const std::vector<KtGePoint3d> &a,
                                      const std::vector<KtGePoint3d> &b) {
        int count = 0;
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            const double rx = a[i + 1].x - a[i].x;
            const double ry = a[i + 1].y - a[i].y;
            for (size_t j = 0; j + 1 < b.size(); ++j) {
                const double sx = b[j + 1].x - b[j].x;
                const double sy = b[j + 1].y - b[j].y;
                // This cross product is zero for parallel segments and for a segment of zero
                // length. Both are skipped before the divisions, so a collinear overlap adds no
                // crossing.
                const double d = rx * sy - ry * sx;
                if (d == 0.0)
                    continue;
                const double qx = b[j].x - a[i].x;
                const double qy = b[j].y - a[i].y;
                // These solve a + t * r = b + u * s. With a = (0, 0), r = (2, 0), b = (1, -1) and
                // s = (0, 2), d is 4 and both t and u are 0.5: the segments cross at (1, 0).
                const double t = (qx * sy - qy * sx) / d;
                const double u = (qx * ry - qy * rx) / d;
                // A crossing at an inner vertex has t = 1 on one segment and t = 0 on the next,
                // and only the latter counts. On the closed circle the first segment's start
                // likewise stands for the last one's end.
                count += (t >= 0.0 && t < 1.0 && u >= 0.0 && u < 1.0) ? 1 : 0;
            }
        }
        return count;
    };
    // Each reported point must lie on both figures, and any two must be more than 1e-6 apart.
    // Together with the equal count this rules out a doubled crossing that hides a lost one.
    const auto expectOnce = [](const KtGeCurve3dImp &first, const KtGeCurve3dImp &second,
                               const KtArray<KtGePoint3d> &points, double offset) {
        const double tol = KtGeScaledTol::equalPoint(offset) + 1e-7;
        for (int i = 0; i < points.length(); ++i) {
            EXPECT_LE(first.distanceTo(points[i]), tol);
            EXPECT_LE(second.distanceTo(points[i]), tol);
            for (int j = 0; j < i; ++j)
                EXPECT_GT(points[i].distanceTo(points[j]), 1e-6);
        }
    };
    for (double offset : kPvGeSurveyOffsets) {
        for (int pair = 0; pair < 12; ++pair) {
            SCOPED_TRACE(std::to_string(offset) + ", pair " + std::to_string(pair));
            const KtGeNurbCurve3dImp first = randomCurve(offset);
            const KtGeNurbCurve3dImp second = randomCurve(offset);
            // The radius lies between 5 and 55, so the circle may lie within the reach of the
            // curve, cut it or miss it. No crossing at all is a valid outcome too.
            const KtGeEllipArc3dImp circle(
                    shifted({coordinate(random), coordinate(random), 0}, offset),
                    KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, 5.0 + coordinate(random) / 2.0, 0.0,
                    2 * M_PI);
            const KtGeLineSeg3dImp segment(
                    shifted({coordinate(random), coordinate(random), 0}, offset),
                    shifted({coordinate(random), coordinate(random), 0}, offset));
            const std::vector<KtGePoint3d> firstPolyline = localPolyline(first, offset, 800);

            // The curve is held by reference, so the entries must not outlive the figures of this
            // pair. The address comparison further down works for the same reason.
            struct Other
            {
                const char *name;
                const KtGeCurve3dImp &curve;
                int samples;
            };

            // One chord reproduces the segment exactly, whereas the curved figures need many to
            // come near their true shape.
            const Other others[] = {
                    {"nurbs", second, 800}, {"circle", circle, 800}, {"segment", segment, 1}};
            for (const Other &other : others) {
                SCOPED_TRACE(other.name);
                const int expected = polylineCrossings(
                        firstPolyline, localPolyline(other.curve, offset, other.samples));
                // The record is new for each figure, so no points carry over. The call's result is
                // dropped because some pairs do not cross; the count decides instead.
                KtGeCurveIntData data;
                (void)first.intersectWith(other.curve, KtGeVector3d::kIdentity, data);
                EXPECT_EQ(data.m_points.length(), expected);
                expectOnce(first, other.curve, data.m_points, offset);
                if (&other.curve == &segment)
                    continue; // the point list takes curves only
                KtArray<KtGePoint3d> points;
                KtArray<KtGeInterval> overlaps;
                (void)first.intersectWith(other.curve, points, overlaps);
                EXPECT_EQ(points.length(), expected);
                expectOnce(first, other.curve, points, offset);
            }
        }
    }
}

TEST(KtGeSurveyNurbs, BoundBlocksHoldTheCurveTightly)
{
    KtArray<KtGePoint3d> chainVertices = pointsOf({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}});

    // The factory returns an owned object through the entity base class. Corners are written
    // unshifted; a polyline's extremes sit at its vertices, which the even parameter steps need
    // not hit.
    struct Case
    {
        const char *name;
        std::function<KtGeEntity3d *(double)> make;
        std::vector<KtGePoint3d> corners; // points the even samples may step over
    };

    const Case cases[] = {
            {"cubic", [](double o) { return new KtGeNurbCurve3d(surveyCubic(o)); }},
            {"rational", [](double o) { return new KtGeNurbCurve3d(surveyRational(o)); }},
            {"circle", [](double o) { return new KtGeNurbCurve3d(surveyCircle(o)); }},
            {"polyline",
             [](double o) {
                 KtArray<KtGePoint3d> points = pointsOf({{0, 0, 0}, {50, 80, 5}, {90, -20, 30}});
                 for (KtGePoint3d &p : points)
                     p = shifted(p, o);
                 return new KtGePolyline3d(points);
             },
             {{0, 0, 0}, {50, 80, 5}, {90, -20, 30}}},
    };
    for (const Case &c : cases) {
        for (double offset : kPvGeSurveyOffsets) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            std::unique_ptr<KtGeEntity3d> entity(c.make(offset));
            // The cast is unchecked and holds because each case makes a curve. A new case has to
            // do the same.
            const auto &curve = static_cast<const KtGeCurve3d &>(*entity);
            KtGeInterval range;
            curve.getInterval(range);
            // The box starts inside out, so the first probe sets all six limits.
            KtGePoint3d lo(HUGE_VAL, HUGE_VAL, HUGE_VAL);
            KtGePoint3d hi(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
            // Sampling can only fall short of the true extremes, never pass them. A correct block
            // therefore contains the sampled box, and the shortfall is absorbed by the slack on
            // the other side.
            const int samples = 20000;
            std::vector<KtGePoint3d> probes;
            for (const KtGePoint3d &corner : c.corners)
                probes.push_back(shifted(corner, offset));
            for (int i = 0; i <= samples; ++i)
                probes.push_back(
                        curve.evalPoint(range.lowerBound() + range.length() * i / samples));
            for (const KtGePoint3d &p : probes) {
                for (unsigned k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], p[k]);
                    hi[k] = std::max(hi[k], p[k]);
                }
            }
            const KtGeBoundBlock3d block = curve.boundBlock();
            ASSERT_TRUE(block.isBox());
            KtGePoint3d min;
            KtGePoint3d max;
            block.getMinMaxPoints(min, max);
            // A bound may be wider by a few millionths of the size (~100).
            const double slack = 5e-4 + KtGeScaledTol::equalPoint(offset);
            for (unsigned k = 0; k < 3; ++k) {
                // The first two checks demand that the block contains the curve, with rounding as
                // the only allowance. The next two bound how far it may stick out, so a block that
                // is merely huge fails.
                EXPECT_LE(min[k], lo[k] + KtGeScaledTol::equalPoint(offset)) << k;
                EXPECT_GE(max[k], hi[k] - KtGeScaledTol::equalPoint(offset)) << k;
                EXPECT_GE(min[k], lo[k] - slack) << k;
                EXPECT_LE(max[k], hi[k] + slack) << k;
            }
        }
    }

    // A bulge chain: a rectangle whose far side bows out by a half circle of radius 15.
    for (double offset : kPvGeSurveyOffsets) {
        SCOPED_TRACE(std::string("bulge chain at ") + std::to_string(offset));
        // The chain is planar, so the shift has no z part, unlike surveyShift().
        const KtGeVector3d shift(offset, 0.8 * offset, 0.0);
        KtArray<KtGePoint3d> vertices;
        for (const KtGePoint3d &p : chainVertices)
            vertices.append(p + shift);
        KtGeSegmentChain2d chain(vertices);
        // Entry 1 belongs to the side from (40, 0) to (40, 30). A bulge is the tangent of a
        // quarter of the arc's angle, so 1 means a half circle; on a side of 30 its radius is 15
        // around (40, 15).
        chain.bulges() = arrayOf<double>({0.0, 1.0, 0.0, 0.0});
        // The bulges are assigned in place through the returned reference, so the lengths are
        // updated after that and the box is asked for last.
        chain.updateLengths();
        const KtGeBoundBlock2d block = chain.boundBlock();
        ASSERT_TRUE(block.isBox());
        KtGePoint2d min;
        KtGePoint2d max;
        block.getMinMaxPoints(min, max);
        const double slack = 5e-4 + KtGeScaledTol::equalPoint(offset);
        // Without the shift the box runs from (0, 0) to (55, 30). The half circle adds 15 to the
        // right of x = 40 but nothing in y, where it spans exactly 0 to 30.
        EXPECT_NEAR(min.x, offset, slack);
        EXPECT_NEAR(min.y, 0.8 * offset, slack);
        EXPECT_NEAR(max.x, 55.0 + offset, slack);
        EXPECT_NEAR(max.y, 30.0 + 0.8 * offset, slack);
    }
}

// Two more kinds are covered: a polyline, whose distance function has kinks at the vertices, and
// an arc from angle 0.3 to 4.0, which is open, so one of its ends can be the nearest point.
TEST(KtGeSurveyNurbs, ClosestPointsOfOtherCurveKinds)
{
    // Each query's answer must be as near as the brute-force distance over the curve's interval.
    const auto expectClosest = [](const KtGeCurve3d &curve, double offset) {
        KtGeInterval range;
        curve.getInterval(range);
        const auto eval = [&curve](double t) { return curve.evalPoint(t); };
        for (const KtGePoint3d &q : kSurveyQueries) {
            const KtGePoint3d point = shifted(q, offset);
            const double expected =
                    bruteDistance(eval, range.lowerBound(), range.upperBound(), point);
            KtGePointOnCurve3d pnt;
            curve.getClosestPointTo(point, pnt);
            EXPECT_NEAR(pnt.point().distanceTo(point), expected,
                        surveyDistanceTol(expected, KtGeScaledTol::magnitude(point)))
                    << q.x << ", " << q.y;
        }
    };
    for (double offset : kPvGeSurveyOffsets) {
        SCOPED_TRACE(offset);
        KtArray<KtGePoint3d> points = pointsOf({{0, 0, 0}, {50, 80, 5}, {90, -20, 30}});
        for (KtGePoint3d &p : points)
            p = shifted(p, offset);
        // The temporary polyline lives until the call returns, which is as long as the helper's
        // references to it are used.
        expectClosest(KtGePolyline3d(points), offset);

        // An elliptic arc answers through the generic search too.
        expectClosest(KtGeEllipArc3d(shifted({30, 10, 5}, offset), KtGeVector3d(0.6, 0.8, 0),
                                     KtGeVector3d(-0.8, 0.6, 0), 60.0, 25.0, 0.3, 4.0),
                      offset);
    }
}

TEST(KtGeSurveyNurbs, NonFiniteKnotsAreRefused)
{
    // A hostile definition: degree 0, periodic, one point, NaN knots. It once read past the
    // knots while clamping; now the curve is left without a definition and queries answer
    // quietly.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KtGeKnotVector knots(1e-9);
    knots.append(nan);
    knots.append(nan);
    // The calls after this one have their results dropped: they only have to return. What the
    // interval may look like is checked at the end.
    const KtGeNurbCurve3d curve(0, knots, pointsOf({{1, 2, 3}}), true);
    (void)curve.evalPoint(0.5);
    (void)curve.closestPointTo(KtGePoint3d(1, 2, 3));
    (void)curve.paramOf(KtGePoint3d(1, 2, 3));
    (void)curve.boundBlock();
    KtArray<KtGePoint3d> samples;
    curve.getSamplePoints(8, samples);
    KtGeInterval range;
    curve.getInterval(range);
    // This fails only for an interval that calls itself bounded while its lower bound is NaN. An
    // unbounded interval passes, as does any lower bound that is a number.
    EXPECT_FALSE(std::isnan(range.lowerBound()) && range.isBounded());

    // The same in a weight and a control point.
    const KtGeNurbCurve3d badWeight(1, knotsOf({0, 0, 1, 1}), pointsOf({{0, 0, 0}, {1, 1, 1}}),
                                    weightsOf({1.0, nan}));
    // Two control points went in and none is kept, so one bad weight discards the whole definition
    // and not just its own point.
    EXPECT_EQ(badWeight.numControlPoints(), 0);
    // HUGE_VAL is infinity here, so infinite values are covered as well as NaN.
    const KtGeNurbCurve3d badPoint(1, knotsOf({0, 0, 1, 1}),
                                   pointsOf({{0, 0, 0}, {HUGE_VAL, 1, 1}}));
    EXPECT_EQ(badPoint.numControlPoints(), 0);
}
