/*
 * Checks curves built from knots, control points and weights, or converted from arcs, line
 * segments and polylines, along with copying and in-place editing. Two tests use SISL's evaluator
 * on the same homogeneous data as an independent reference; others compare with closed forms or
 * with the source entity. Probe opens the protected members, because readers may build the curve
 * on demand and so cannot show whether one exists. The stored definition, the fit points and the
 * built SISL curve are separate states, and several tests follow which of them survives a call.
 */
#include "KtGeNurbCurve3dImp.h"

#include "KtGeEllipArc3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "KtGeNurbsUt.h"
#include "KtGePolyline3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sisl.h>
#include <vector>

namespace {

using namespace KtGeNurbTest;

// Opens the stored state so the tests can check what the readers do not show.
class Probe : public KtGeNurbCurve3dImp
{
public:
    using KtGeNurbCurve3dImp::KtGeNurbCurve3dImp;
    using KtGeNurbCurve3dImp::m_defControlPoints;
    using KtGeNurbCurve3dImp::m_defDegree;
    using KtGeNurbCurve3dImp::m_defKnots;
    using KtGeNurbCurve3dImp::m_defPeriodic;
    using KtGeNurbCurve3dImp::m_defWeights;
    using KtGeNurbCurve3dImp::m_dimension;
    using KtGeNurbCurve3dImp::m_fitPoints;
    using KtGeNurbCurve3dImp::m_interval;
    using KtGeNurbCurve3dImp::m_isPeriodic;
    using KtGeNurbCurve3dImp::m_knotParam;
    using KtGeNurbCurve3dImp::m_knots;
    using KtGeNurbCurve3dImp::m_pSislCurve;
};

// Looser than the tolerance used for plain comparisons; the arc test passes it to isOn for sampled
// points.
KtGeTol fitTol()
{
    KtGeTol tol;
    tol.setPointTol(1e-8);
    tol.setVectorTol(1e-8);
    return tol;
}

// A length mismatch ends this helper before it can read past the shorter list, but the calling
// test carries on. The message prints i - 1 because the comparison has already advanced the index.
void expectKnots(const KtGeKnotVector &k, std::initializer_list<double> expected)
{
    ASSERT_EQ(k.length(), static_cast<int>(expected.size()));
    int i = 0;
    for (double v : expected)
        EXPECT_NEAR(k[i++], v, kPvGeTestTol) << "knot " << i - 1;
}

// A rational cubic with an interior double knot, in the usual knot layout.
const std::initializer_list<double> kKnots = {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3};
// Seven points go with the eleven knots above: 7 + 3 + 1. Index 6 is the last valid one, and the
// editing tests use 7 as the first index out of range.
const std::initializer_list<KtGePoint3d> kPoints = {{0, 0, 0}, {1, 2, 0.5}, {3, 3, -1}, {4, 1, 2},
                                                    {6, 0, 1}, {7, 2, 0},   {8, 4, 3}};
// The last weight is 3 and not 1, so an end point that was not divided by its weight would be
// noticed.
const std::initializer_list<double> kWeights = {1, 0.5, 2, 1.5, 0.7, 1, 3};

} // namespace

TEST(KtGeNurbCurve3dImp, DefaultCurveAnswersNeutralValues)
{
    Probe curve;
    EXPECT_EQ(curve.m_dimension, 3);
    EXPECT_EQ(curve.m_pSislCurve, nullptr);
    EXPECT_EQ(curve.numWeights(), 0);
    // A missing weight is reported as -1, both on a curve without weights and for an index past
    // the end.
    EXPECT_EQ(curve.weightAt(0), -1.0);
    EXPECT_EQ(curve.degree(), 0);
    EXPECT_EQ(curve.numControlPoints(), 0);
    expectPointNear(curve.evalPoint(0.5), KtGePoint3d());

    // All outputs start with values that an empty curve cannot have, so the call must overwrite
    // the numbers and flags and empty the three arrays.
    int degree = 7;
    bool rational = true;
    bool periodic = true;
    KtGeKnotVector knots = knotsOf({1, 2});
    KtArray<KtGePoint3d> points = pointsOf({{1, 1, 1}});
    KtArray<double> weights = weightsOf({2});
    curve.getDefinitionData(degree, rational, periodic, knots, points, weights);
    EXPECT_EQ(degree, 0);
    EXPECT_FALSE(rational);
    EXPECT_FALSE(periodic);
    EXPECT_EQ(knots.length(), 0);
    EXPECT_EQ(points.length(), 0);
    EXPECT_EQ(weights.length(), 0);
}

// The evaluator must agree with SISL's own evaluation of the same homogeneous definition.
TEST(KtGeNurbCurve3dImp, EvaluationMatchesSislOverTheRange)
{
    const KtGeKnotVector knots = knotsOf(kKnots);
    const KtArray<KtGePoint3d> points = pointsOf(kPoints);
    const KtArray<double> weights = weightsOf(kWeights);
    KtGeNurbCurve3dImp curve(3, 3, knots, points, weights, false);

    // SISL takes a rational vertex as (x·w, y·w, z·w, w). The second point, (1, 2, 0.5) with
    // weight 0.5, becomes (0.5, 1, 0.25, 0.5).
    std::vector<double> coef;
    for (int i = 0; i < points.length(); ++i) {
        const double w = weights[i];
        coef.insert(coef.end(), {points[i].x * w, points[i].y * w, points[i].z * w, w});
    }
    std::vector<double> et(knots.asArrayPtr(), knots.asArrayPtr() + knots.length());
    // The arguments are order 4, which is degree plus one, kind 2 for a rational B-spline,
    // dimension 3 and a flag that makes SISL copy the arrays. The curve has to be released with
    // freeCurve.
    SISLCurve *oracle = newCurve(points.length(), 4, et.data(), coef.data(), 2, 3, 1);
    ASSERT_NE(oracle, nullptr);

    EXPECT_TRUE(curve.isRational());
    EXPECT_EQ(curve.degree(), 3);
    EXPECT_EQ(curve.numControlPoints(), 7);
    EXPECT_EQ(curve.numWeights(), 7);
    EXPECT_NEAR(curve.weightAt(2), 2.0, kPvGeTestTol);
    EXPECT_EQ(curve.weightAt(7), -1.0);
    EXPECT_DOUBLE_EQ(curve.startParam(), 0.0);
    EXPECT_DOUBLE_EQ(curve.endParam(), 3.0);

    // Steps of 0.05 land on the knots 1, 2 and 3 as well as between them. At the double knot 2 a
    // cubic's second derivative may jump, so both evaluators have to take it from the same side.
    for (int i = 0; i <= 60; ++i) {
        const double u = 3.0 * i / 60;
        SCOPED_TRACE(u);
        // Holds the position and two derivatives with three coordinates each, one after the other.
        // Derivative d + 1 therefore starts at offset 3·(d + 1), while evalPoint returns the
        // position separately and fills derivs with derivatives only.
        double expected[9] = {};
        int left = 0;
        int status = 0;
        s1221(oracle, 2, u, &left, expected, &status);
        ASSERT_GE(status, 0);
        KtArray<KtGeVector3d> derivs;
        const KtGePoint3d p = curve.evalPoint(u, 2, derivs);
        ASSERT_EQ(derivs.length(), 2);
        expectPointNear(p, KtGePoint3d(expected[0], expected[1], expected[2]));
        expectPointNear(curve.evalPoint(u), p);
        for (int d = 0; d < 2; ++d) {
            const double *e = expected + 3 * (d + 1);
            expectPointNear(KtGePoint3d(derivs[d].x, derivs[d].y, derivs[d].z),
                            KtGePoint3d(e[0], e[1], e[2]), 1e-7);
        }
    }
    // Parameters outside an open curve's range are clamped to its ends.
    expectPointNear(curve.evalPoint(9.0), curve.evalPoint(3.0));
    EXPECT_DOUBLE_EQ(curve.putParamInBounds(9.0), 3.0);
    EXPECT_DOUBLE_EQ(curve.putParamInBounds(-2.0), 0.0);
    freeCurve(oracle);
}

// The class's own homogeneous derivatives feed the rational derivative formula.
TEST(KtGeNurbCurve3dImp, HomogeneousDerivativesGiveTheCurveDerivative)
{
    // Without weights the same formula must hold, with a weight of 1 and a weight derivative of 0,
    // so both arrays need two entries in either case.
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        KtGeNurbCurve3dImp curve(3, 3, knotsOf(kKnots), pointsOf(kPoints),
                                 rational ? weightsOf(kWeights) : KtArray<double>(), false);
        for (double u : {0.0, 0.4, 1.5, 2.0, 2.9}) {
            SCOPED_TRACE(u);
            KtArray<KtGeVector3d> aders;
            KtArray<double> wders;
            curve.compute_Aders_wders(u, 1, aders, wders);
            ASSERT_EQ(aders.length(), 2);
            ASSERT_EQ(wders.length(), 2);
            // With A the weighted position and w the weight, the point is C = A / w.
            // Differentiating A = C·w gives C' = (A' - C·w') / w, which is the next line.
            const KtGeVector3d c = aders[0] / wders[0];
            const KtGeVector3d d = (aders[1] - c * wders[1]) / wders[0];
            KtArray<KtGeVector3d> derivs;
            const KtGePoint3d p = curve.evalPoint(u, 1, derivs);
            expectPointNear(KtGePoint3d(c.x, c.y, c.z), p);
            expectPointNear(KtGePoint3d(d.x, d.y, d.z),
                            KtGePoint3d(derivs[0].x, derivs[0].y, derivs[0].z), 1e-7);

            KtArray<double> basis;
            // The basis functions are computed for the span that contains u, so the span has to
            // come from the same knots and degree. The functions that are non-zero there sum to 1
            // at any parameter in the range.
            const int span = KtGeNurbsUt::lookForSpan(u, curve.knots(), 3);
            EXPECT_TRUE(curve.basisFuns(span, u, 3, basis));
            double sum = 0.0;
            for (int j = 0; j < basis.length(); ++j)
                sum += basis[j];
            EXPECT_NEAR(sum, 1.0, 1e-12);
        }
    }
}

TEST(KtGeNurbCurve3dImp, ArrayFormCountsAndStoredDefinition)
{
    const KtArray<KtGePoint3d> four = pointsOf({{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 1}});

    struct Case
    {
        const char *name;
        KtGeKnotVector knots;
        KtArray<double> weights;
        bool periodic;
        bool throws;
    };

    // For four points and degree 3 the accepted counts are eight knots, four knots with one per
    // point, or five when the definition is periodic. Five knots without the flag match no layout,
    // and neither do three. Three weights for four points are refused as well.
    const Case cases[] = {
            {"usual layout", knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), KtArray<double>(), false, false},
            {"one knot per point", knotsOf({0, 1, 2, 3}), KtArray<double>(), false, false},
            {"periodic period", knotsOf({0, 1, 2, 3, 4}), KtArray<double>(), true, false},
            {"period without the flag", knotsOf({0, 1, 2, 3, 4}), KtArray<double>(), false, true},
            {"too few knots", knotsOf({0, 0, 1}), KtArray<double>(), false, true},
            {"weights short", knotsOf({0, 0, 0, 0, 1, 1, 1, 1}), weightsOf({1, 1, 1}), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a valid line, so a refused call can be told apart from one that
        // has already overwritten part of the state.
        Probe curve(3, 1, knotsOf({0, 0, 1, 1}), pointsOf({{5, 5, 5}, {6, 6, 6}}), false);
        try {
            // A refusal throws here and skips the checks below it, which hold for accepted
            // definitions only. The handler then confirms that the case was meant to throw.
            curve.set(3, c.knots, four, c.weights, c.periodic);
            EXPECT_FALSE(c.throws);
            EXPECT_EQ(curve.m_defDegree, 3);
            EXPECT_EQ(curve.m_defControlPoints.length(), 4);
            EXPECT_TRUE(curve.m_defKnots.isEqualTo(c.knots));
            EXPECT_EQ(curve.m_defWeights.length(), c.weights.length());
            EXPECT_EQ(curve.m_defPeriodic, c.periodic);
            EXPECT_EQ(curve.degree(), 3);
        } catch (const wchar_t *msg) {
            EXPECT_TRUE(c.throws);
            EXPECT_EQ(std::wcscmp(msg, L"eDegenerateGeometry"), 0);
            // The refused call leaves the previous line in place.
            EXPECT_EQ(curve.degree(), 1);
            expectPointNear(curve.controlPointAt(1), KtGePoint3d(6, 6, 6));
            EXPECT_EQ(curve.m_defControlPoints.length(), 2);
        }
    }
}

TEST(KtGeNurbCurve3dImp, OneKnotPerPointIsClamped)
{
    // Five knots for five points are too few for a clamped quadratic, which needs 5 + 2 + 1 = 8.
    // The end knots are repeated to fill the gap.
    KtGeNurbCurve3dImp curve(3, 2, knotsOf({0, 1, 2, 3, 4}),
                             pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}),
                             false);
    // U[0] three times, U[2 .. 3], U[4] three times; U[1] is dropped.
    expectKnots(curve.knots(), {0, 0, 0, 2, 3, 4, 4, 4});
    expectPointNear(curve.startPoint(), KtGePoint3d(0, 0, 0));
    expectPointNear(curve.endPoint(), KtGePoint3d(4, 0, 0));
}

// An unclamped knot vector is cut down to its full-support range without changing the shape.
TEST(KtGeNurbCurve3dImp, UnclampedKnotsAreClampedToTheSameShape)
{
    // Eight knots with five points of degree 2 is the usual count, but the ends are not repeated.
    // All three basis functions a quadratic needs are present only from U[2] = 2 to U[5] = 5, and
    // that becomes the curve's range.
    const KtGeKnotVector knots = knotsOf({0, 1, 2, 3, 4, 5, 6, 7});
    const KtArray<KtGePoint3d> points =
            pointsOf({{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 0}, {5, 0, 2}});
    const KtArray<double> weights = weightsOf({1, 2, 0.5, 1.5, 1});

    std::vector<double> coef;
    for (int i = 0; i < points.length(); ++i) {
        const double w = weights[i];
        coef.insert(coef.end(), {points[i].x * w, points[i].y * w, points[i].z * w, w});
    }
    // The reference keeps the unclamped knots, so it shows the shape before the cut.
    std::vector<double> et(knots.asArrayPtr(), knots.asArrayPtr() + knots.length());
    SISLCurve *oracle = newCurve(points.length(), 3, et.data(), coef.data(), 2, 3, 1);
    ASSERT_NE(oracle, nullptr);

    KtGeNurbCurve3dImp curve(3, 2, knots, points, weights, false);
    // The inner knots 3 and 4 stay, and the new end knots are repeated three times. The end
    // control points then lie on the curve, as the checks below require.
    expectKnots(curve.knots(), {2, 2, 2, 3, 4, 5, 5, 5});
    EXPECT_DOUBLE_EQ(curve.startParam(), 2.0);
    EXPECT_DOUBLE_EQ(curve.endParam(), 5.0);
    expectPointNear(curve.controlPointAt(0), curve.startPoint());
    expectPointNear(curve.controlPointAt(curve.numControlPoints() - 1), curve.endPoint());
    for (int i = 0; i <= 30; ++i) {
        // Samples 2 to 5 only; outside that range the unclamped reference is not fully supported
        // and there is nothing to compare.
        const double u = 2.0 + 3.0 * i / 30;
        double expected[3] = {};
        int left = 0;
        int status = 0;
        s1221(oracle, 0, u, &left, expected, &status);
        expectPointNear(curve.evalPoint(u), KtGePoint3d(expected[0], expected[1], expected[2]));
    }
    freeCurve(oracle);

    // Excess end knots leave vertices without influence; they are dropped.
    KtGeNurbCurve3dImp excess(
            3, 3, knotsOf({0, 0, 0, 0, 0, 1, 2, 2, 2, 2}),
            pointsOf({{9, 9, 9}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}), false);
    KtGeNurbCurve3dImp plain(3, 3, knotsOf({0, 0, 0, 0, 1, 2, 2, 2, 2}),
                             pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}),
                             false);
    EXPECT_EQ(excess.numControlPoints(), 5);
    for (double u : {0.0, 0.3, 1.0, 1.7, 2.0})
        expectPointNear(excess.evalPoint(u), plain.evalPoint(u));
}

TEST(KtGeNurbCurve3dImp, KnotsOnlyAndRefusedRawDefinitions)
{
    // Knots without control points are stored but cannot form a curve. Degree and knots are then
    // answered from the stored definition, and the number of control points is zero.
    Probe curve(3, 3, knotsOf({0, 0, 0, 1, 2, 2, 2}), KtArray<KtGePoint3d>(), false);
    EXPECT_EQ(curve.m_pSislCurve, nullptr);
    EXPECT_EQ(curve.degree(), 3);
    EXPECT_EQ(curve.numKnots(), 7);
    expectKnots(curve.knots(), {0, 0, 0, 1, 2, 2, 2});
    EXPECT_NEAR(curve.knotAt(3), 1.0, kPvGeTestTol);
    EXPECT_EQ(curve.numControlPoints(), 0);

    const KtGePoint3d line[2] = {{0, 0, 0}, {2, 0, 0}};
    const double knots[4] = {0, 0, 1, 1};
    // A valid line that must survive the refused calls below: two points of degree 1 with 2 + 1 +
    // 1 = 4 knots.
    curve.set(1, knots, 4, line, 2, nullptr, false, true);
    ASSERT_EQ(curve.degree(), 1);

    const KtGePoint3d other[3] = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}};
    // Five is the right count for three points of degree 1, so only the descending order can be
    // the reason for refusal.
    const double decreasing[5] = {0, 0, 2, 1, 1};
    // For three points of degree 1 neither the usual five knots nor three, one per point, match
    // these six. Two later cases pass only the first few values, with counts of their own.
    const double mismatched[6] = {0, 0, 0, 1, 1, 1};
    // A periodic definition with fewer points than the degree has nothing to repeat in front.
    const double period[3] = {0, 1, 2};

    struct Case
    {
        const char *name;
        int degree;
        const double *knots;
        int numKnots;
        int numPoints;
        bool periodic;
    };

    // The negative degree is paired with two knots because 3 + (-2) + 1 = 2. A check of the count
    // alone would let it through.
    const Case cases[] = {
            {"decreasing knots", 1, decreasing, 5, 3, false},
            {"knot count fits no layout", 1, mismatched, 6, 3, false},
            {"periodic with fewer points than the degree", 3, period, 3, 2, true},
            {"more degree than points", 3, mismatched, 3, 3, false},
            {"negative degree", -2, mismatched, 2, 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This form of set refuses without throwing, unlike the one that takes arrays. The line
        // from above must still answer, with (1, 0, 0) halfway along.
        curve.set(c.degree, c.knots, c.numKnots, other, c.numPoints, nullptr, c.periodic, true);
        EXPECT_EQ(curve.degree(), 1);
        EXPECT_EQ(curve.numControlPoints(), 2);
        expectPointNear(curve.evalPoint(0.5), KtGePoint3d(1, 0, 0));
    }
}

TEST(KtGeNurbCurve3dImp, PeriodicDefinitionIsUnrolledIntoOneClosedPeriod)
{
    const KtArray<KtGePoint3d> square =
            pointsOf({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0.5, -0.5, 1}});
    // Six knots for five points describe one period of length 5. Unrolled, the curve has 5 + 3 = 8
    // control points and 8 + 3 + 1 = 12 knots.
    Probe curve(3, 3, knotsOf({0, 1, 2, 3, 4, 5}), square, true);
    ASSERT_NE(curve.m_pSislCurve, nullptr);
    EXPECT_TRUE(curve.m_isPeriodic);
    // One clamped period: the last three points repeated in front, then cut to [U0, U5].
    expectKnots(curve.knots(), {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5});
    expectPointNear(curve.controlPointAt(0), curve.startPoint());
    EXPECT_NEAR(curve.startParam(), 0.0, kPvGeTestTol);
    EXPECT_NEAR(curve.endParam(), 5.0, kPvGeTestTol);
    KtArray<KtGeVector3d> d0;
    KtArray<KtGeVector3d> d1;
    const KtGePoint3d start = curve.evalPoint(0.0, 2, d0);
    const KtGePoint3d end = curve.evalPoint(5.0, 2, d1);
    // The closed curve joins with matching first and second derivatives.
    expectPointNear(start, end);
    // The derivatives are vectors, so they are added to a default point to go through the same
    // comparison as positions. The joint needs checking because clamping replaces the control
    // points at both ends.
    expectPointNear(KtGePoint3d() + d0[0], KtGePoint3d() + d1[0], 1e-8);
    expectPointNear(KtGePoint3d() + d0[1], KtGePoint3d() + d1[1], 1e-8);
    // A closed curve wraps parameters outside its range by whole periods.
    EXPECT_NEAR(curve.putParamInBounds(6.0), 1.0, kPvGeTestTol);
    EXPECT_NEAR(curve.putParamInBounds(-1.0), 4.0, kPvGeTestTol);
    EXPECT_NEAR(curve.putParamInBounds(12.5), 2.5, kPvGeTestTol);
}

TEST(KtGeNurbCurve3dImp, RawArrayConstructorChecksTheWeightCount)
{
    const KtGePoint3d points[4] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}};
    const double weights[3] = {1, 2, 1};
    const KtGeKnotVector knots = knotsOf({0, 0, 0, 0, 1, 1, 1, 1});
    // A null weight pointer with a count of 0 gives a curve without weights. Three weights for
    // four points must throw, because reading one weight per point would run past the array.
    KtGeNurbCurve3dImp plain(3, 3, knots, points, 4, nullptr, 0, false);
    EXPECT_FALSE(plain.isRational());
    EXPECT_EQ(plain.numControlPoints(), 4);
    EXPECT_THROW(KtGeNurbCurve3dImp(3, 3, knots, points, 4, weights, 3, false), const wchar_t *);
}

TEST(KtGeNurbCurve3dImp, PolylineBecomesFitPointsOnly)
{
    const KtArray<KtGePoint3d> vertices = pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 1, 1}});
    KtGePolyline3dImp polyline(vertices);
    // The result is the same for both degrees: the vertices become fit points, with no definition
    // and no curve. The pointer is read directly, since a reader such as numControlPoints could
    // build the curve first.
    for (int degree : {1, 5}) {
        Probe curve(3, degree, polyline, true);
        ASSERT_EQ(curve.m_fitPoints.length(), 3);
        for (int i = 0; i < 3; ++i)
            expectPointNear(curve.m_fitPoints[i], vertices[i]);
        EXPECT_TRUE(curve.m_isPeriodic);
        EXPECT_EQ(curve.m_pSislCurve, nullptr);
        EXPECT_TRUE(curve.m_defControlPoints.isEmpty());
    }
}

TEST(KtGeNurbCurve3dImp, HermiteConstructorKeepsTheTangents)
{
    const KtArray<KtGePoint3d> points = pointsOf({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}});
    KtArray<KtGeVector3d> tangents;
    tangents.append(KtGeVector3d(1, 0, 0));
    tangents.append(KtGeVector3d(0, 2, 1));
    tangents.append(KtGeVector3d(-1, 0, 3));
    // The chords are 5 and 2 long, which gives the parameters 0, 5 and 7. Each point comes with a
    // tangent, so three points make 2·3 = 6 control points, and the inner knot is double to let
    // the two segments share only position and first derivative.
    KtGeNurbCurve3dImp curve(3, points, tangents, KtGeTol(), false);
    // Chord parameters 0, 5, 7.
    expectKnots(curve.knots(), {0, 0, 0, 0, 5, 5, 7, 7, 7, 7});
    EXPECT_EQ(curve.numControlPoints(), 6);
    const double params[3] = {0, 5, 7};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        KtArray<KtGeVector3d> derivs;
        expectPointNear(curve.evalPoint(params[i], 1, derivs), points[i]);
        expectPointNear(KtGePoint3d() + derivs[0], KtGePoint3d() + tangents[i]);
    }

    // A single point has no chord to span, so nothing is built or stored even though tangents are
    // supplied.
    Probe single(3, pointsOf({{1, 1, 1}}), tangents, KtGeTol(), false);
    EXPECT_EQ(single.m_pSislCurve, nullptr);
    EXPECT_TRUE(single.m_defControlPoints.isEmpty());

    // A tangent list shorter than the points is refused rather than read past its end.
    KtArray<KtGeVector3d> shortList;
    shortList.append(KtGeVector3d(1, 0, 0));
    EXPECT_THROW(KtGeNurbCurve3dImp(3, points, shortList, KtGeTol(), false), const wchar_t *);
}

TEST(KtGeNurbCurve3dImp, QuarterArcDefinition)
{
    KtGeEllipArc3dImp quarter(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 0),
                              1.0, 0.0, M_PI / 2);
    // One quadratic segment: the middle control point is where the end tangents meet, (1, 1, 0),
    // and its weight is the cosine of half the sweep, cos 45° ≈ 0.707.
    KtGeNurbCurve3dImp one(3, quarter, 1);
    int degree = 0;
    bool rational = false;
    bool periodic = true;
    KtGeKnotVector knots;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
    one.getDefinitionData(degree, rational, periodic, knots, points, weights);
    EXPECT_EQ(degree, 2);
    EXPECT_TRUE(rational);
    EXPECT_FALSE(periodic);
    ASSERT_EQ(points.length(), 3);
    expectPointNear(points[0], KtGePoint3d(1, 0, 0));
    expectPointNear(points[1], KtGePoint3d(1, 1, 0));
    expectPointNear(points[2], KtGePoint3d(0, 1, 0));
    ASSERT_EQ(weights.length(), 3);
    EXPECT_NEAR(weights[0], 1.0, kPvGeTestTol);
    EXPECT_NEAR(weights[1], std::cos(M_PI / 4), kPvGeTestTol);
    EXPECT_NEAR(weights[2], 1.0, kPvGeTestTol);
    expectKnots(knots, {0, 0, 0, M_PI / 2, M_PI / 2, M_PI / 2});

    // Two segments share the control point at their joint, which gives five instead of six. The
    // knot π/4 is double, so the curve passes through that point.
    KtGeNurbCurve3dImp two(3, quarter, 2);
    EXPECT_EQ(two.numControlPoints(), 5);
    expectKnots(two.knots(), {0, 0, 0, M_PI / 4, M_PI / 4, M_PI / 2, M_PI / 2, M_PI / 2});
}

// From a sweep of half a turn on, one segment cannot hold the arc: its middle weight turns
// non-positive and its end tangents no longer meet on the right side.
TEST(KtGeNurbCurve3dImp, ArcsStayOnTheCircle)
{
    struct Case
    {
        const char *name;
        double start;
        double end;
        int numSegments;
        int expectedSegments;
    };

    // With 0 the curve chooses the number of segments itself. A sweep of 0.999π still fits in one,
    // with a small middle weight of cos(0.4995π) ≈ 0.0016, whereas π would make it 0. A full
    // circle needs three, since two would be half turns again; a request for 1 is raised to 3 and
    // a request for 8 is kept.
    const Case cases[] = {
            {"quarter", 0.0, M_PI / 2, 0, 1},
            {"just under half", 0.3, 0.3 + M_PI * 0.999, 0, 1},
            {"half", 0.0, M_PI, 0, 2},
            {"three quarters", 1.0, 1.0 + 1.5 * M_PI, 0, 2},
            {"full circle", 0.0, 2 * M_PI, 0, 3},
            {"full circle, caller asks for more", 0.0, 2 * M_PI, 3, 3},
            {"full circle, caller asks for fewer", 0.0, 2 * M_PI, 1, 3},
            {"full circle, caller asks for 8", 0.0, 2 * M_PI, 8, 8},
    };
    const KtGePoint3d center(2, -1, 3);
    const double radius = 2.5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A tilted plane and a centre away from the origin make each coordinate depend on the
        // angle. The reference direction is perpendicular to the normal: 1 - 1 + 0 = 0.
        KtGeEllipArc3dImp arc(center, KtGeVector3d(1, 1, 1), KtGeVector3d(1, -1, 0), radius,
                              c.start, c.end);
        KtGeNurbCurve3dImp curve(3, arc, c.numSegments);
        EXPECT_EQ(curve.numControlPoints(), 2 * c.expectedSegments + 1);
        EXPECT_NEAR(curve.startParam(), c.start, kPvGeTestTol);
        EXPECT_NEAR(curve.endParam(), c.end, kPvGeTestTol);
        for (int i = 0; i <= 200; ++i) {
            const double u = c.start + (c.end - c.start) * i / 200;
            const KtGePoint3d p = curve.evalPoint(u);
            ASSERT_NEAR(p.distanceTo(center), radius, kPvGeTestTol) << "at " << u;
            // The distance alone would accept any point of the sphere around the centre; isOn also
            // ties the point to the arc itself.
            ASSERT_TRUE(arc.isOn(p, fitTol())) << "at " << u;
        }
        // The parameter is the arc's angle at every joint.
        const double step = (c.end - c.start) / c.expectedSegments;
        for (int k = 0; k <= c.expectedSegments; ++k)
            expectPointNear(curve.evalPoint(c.start + k * step), arc.evalPoint(c.start + k * step));
    }
}

TEST(KtGeNurbCurve3dImp, LineSegmentKeepsItsInterval)
{
    KtGeLineSeg3dImp segment(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 6, 3));
    // The expected range and end points are then read back from the segment, so the curve is
    // compared with what the segment itself reports.
    segment.setInterval(KtGeInterval(2.0, 7.0));
    KtGeInterval range;
    KtGePoint3d a;
    KtGePoint3d b;
    segment.getInterval(range, a, b);

    Probe curve(3, segment);
    EXPECT_EQ(curve.degree(), 1);
    EXPECT_FALSE(curve.isRational());
    EXPECT_FALSE(curve.hasFitData());
    // A line segment is turned straight into a curve, without fit data or a stored definition
    // behind it. The readers below answer from that curve alone.
    EXPECT_TRUE(curve.m_defControlPoints.isEmpty());
    expectKnots(curve.knots(),
                {range.lowerBound(), range.lowerBound(), range.upperBound(), range.upperBound()});
    expectPointNear(curve.controlPointAt(0), a);
    expectPointNear(curve.controlPointAt(1), b);
    const double mid = (range.lowerBound() + range.upperBound()) / 2;
    expectPointNear(curve.evalPoint(mid), segment.evalPoint(mid));
}

TEST(KtGeNurbCurve3dImp, TwoDimensionalCurveDropsZ)
{
    const KtArray<KtGePoint3d> points = pointsOf({{0, 0, 5}, {1, 2, 5}, {3, 1, 5}});
    Probe curve(2);
    curve.set(2, knotsOf({0, 0, 0, 1, 1, 1}), points, weightsOf({1, 2, 1}), false);
    // The pointer is used right after set, so the curve has to exist by then. With dimension 2
    // there is no room for z: the 5 in the input is gone and reads back as 0.
    EXPECT_EQ(curve.m_pSislCurve->idim, 2);
    expectPointNear(curve.controlPointAt(1), KtGePoint3d(1, 2, 0));
    const KtGePoint3d mid = curve.evalPoint(0.5);
    EXPECT_EQ(mid.z, 0.0);
    // (0.25·P0 + 2·0.5·P1 + 0.25·P2) / (0.25 + 1 + 0.25)
    expectPointNear(mid, KtGePoint3d((1 + 0.75) / 1.5, (2 + 0.25) / 1.5, 0));
    EXPECT_NEAR(curve.weightAt(1), 2.0, kPvGeTestTol);
}

TEST(KtGeNurbCurve3dImp, CopiesAreDeep)
{
    Probe original(3, 3, knotsOf(kKnots), pointsOf(kPoints), weightsOf(kWeights), false);
    const KtGePoint3d before = original.evalPoint(1.3);

    // The caller owns the object returned by copy. The cast pointer refers to the same object, so
    // only raw is deleted.
    KtGeImpEntity3d *raw = original.copy();
    auto *copy = dynamic_cast<KtGeNurbCurve3dImp *>(raw);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), original.type());
    copy->setControlPointAt(2, KtGePoint3d(50, 50, 50));
    copy->setWeightAt(3, 9.0);
    expectPointNear(original.evalPoint(1.3), before);
    EXPECT_NEAR(original.weightAt(3), 1.5, kPvGeTestTol);
    // If the two objects shared one SISL curve, deleting the copy would free it, and the
    // evaluation below would read released memory.
    delete raw;
    expectPointNear(original.evalPoint(1.3), before);

    KtGeNurbCurve3dImp assigned;
    assigned = original;
    // Now the source is edited and the assigned curve has to keep the old shape, the reverse of
    // the check on copy.
    original.setControlPointAt(1, KtGePoint3d(-5, -5, -5));
    expectPointNear(assigned.evalPoint(1.3), before);

    const KtGeNurbCurve3dImp &self = assigned;
    // Assigns the object to itself through a second name. Freeing the old curve before copying
    // would destroy the source in this case.
    assigned = self;
    expectPointNear(assigned.evalPoint(1.3), before);
}

TEST(KtGeNurbCurve3dImp, CopyFromWithAndWithoutFitData)
{
    Probe source(3, pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), KtGeTol());
    // Puts a definition next to the fit points, which do not describe the same curve, to see which
    // of the two copyFrom lets through.
    source.m_defControlPoints.append(KtGePoint3d(7, 7, 7));
    source.m_defKnots.append(1.0);

    Probe target(3, pointsOf({{5, 5, 5}, {6, 6, 6}}), KtGeTol());
    target.m_interval.set(0.0, 1.0);
    target.m_isPeriodic = true;
    // With false the target keeps its own fit points, interval and periodic flag but takes over
    // the stored definition.
    target.copyFrom(source, false);
    EXPECT_EQ(target.m_fitPoints.length(), 2);
    expectPointNear(target.m_fitPoints[0], KtGePoint3d(5, 5, 5));
    EXPECT_TRUE(target.m_interval.isBounded());
    EXPECT_TRUE(target.m_isPeriodic);
    EXPECT_EQ(target.m_defControlPoints.length(), 1);

    // With true the fit points, interval and periodic flag come from the source as well, so the
    // bounds 0 to 1 set above disappear.
    target.copyFrom(source, true);
    EXPECT_EQ(target.m_fitPoints.length(), 3);
    EXPECT_FALSE(target.m_interval.isBounded());
    EXPECT_FALSE(target.m_isPeriodic);
    // A curve with fit data is rebuilt from it, never from a stale definition.
    EXPECT_TRUE(target.m_defControlPoints.isEmpty());
    EXPECT_TRUE(target.m_defKnots.isEmpty());
}

TEST(KtGeNurbCurve3dImp, PurgeKeepsCustomFitKnotsOnly)
{
    for (KtGe::KnotParameterization kind : {KtGe::kChord, KtGe::kCustomParameterization}) {
        SCOPED_TRACE(kind);
        Probe curve(3, 3, knotsOf(kKnots), pointsOf(kPoints), false);
        // Set by hand, as the curve comes from a plain definition. Custom knots cannot be
        // recomputed from fit points, so the purge has to move them to m_knots; chord knots can be
        // derived again and are dropped.
        curve.m_knotParam = kind;
        curve.purgeNurbsData();
        EXPECT_EQ(curve.m_pSislCurve, nullptr);
        if (kind == KtGe::kCustomParameterization)
            expectKnots(curve.m_knots, kKnots);
        else
            EXPECT_TRUE(curve.m_knots.isEmpty());
        // The stored definition brings the curve back on the next read.
        EXPECT_EQ(curve.numControlPoints(), 7);
    }
}

TEST(KtGeNurbCurve3dImp, WeightEditing)
{
    KtGeNurbCurve3dImp curve(3, 3, knotsOf(kKnots), pointsOf(kPoints), false);
    const KtGePoint3d before = curve.evalPoint(1.7);
    // Index 7 is one past the last control point. The call must not even turn the curve rational
    // as a side effect.
    curve.setWeightAt(7, 3.0);
    EXPECT_FALSE(curve.isRational());

    // Equal weights leave the shape as it was.
    curve.makeRational(2.0);
    EXPECT_TRUE(curve.isRational());
    expectPointNear(curve.evalPoint(1.7), before);
    // Makes the weights unequal, so the second makeRational has to reset weights that already
    // exist and not only add missing ones.
    curve.setWeightAt(2, 5.0);
    curve.makeRational(2.0);
    for (int i = 0; i < curve.numControlPoints(); ++i)
        EXPECT_NEAR(curve.weightAt(i), 2.0, kPvGeTestTol);

    KtGeNurbCurve3dImp plain(3, 3, knotsOf(kKnots), pointsOf(kPoints), false);
    // Setting one weight on a curve without weights makes it rational and gives the others a
    // weight of 1. The control point still reads as (4, 1, 2), although its homogeneous
    // coordinates are now scaled by 4.
    plain.setWeightAt(3, 4.0);
    EXPECT_TRUE(plain.isRational());
    EXPECT_NEAR(plain.weightAt(3), 4.0, kPvGeTestTol);
    EXPECT_NEAR(plain.weightAt(2), 1.0, kPvGeTestTol);
    expectPointNear(plain.controlPointAt(3), KtGePoint3d(4, 1, 2));
    // A heavier weight pulls the curve towards that control point.
    EXPECT_LT(plain.evalPoint(2.0).distanceTo(KtGePoint3d(4, 1, 2)),
              curve.evalPoint(2.0).distanceTo(KtGePoint3d(4, 1, 2)));
}

TEST(KtGeNurbCurve3dImp, InPlaceEditsAndTheirRange)
{
    KtGeNurbCurve3dImp curve(3, 3, knotsOf(kKnots), pointsOf(kPoints), weightsOf(kWeights), false);
    // Both indexes lie outside 0 to 6 and are ignored. Reading index 7 gives the default point
    // instead of failing.
    curve.setControlPointAt(7, KtGePoint3d(100, 0, 0));
    curve.setControlPointAt(-1, KtGePoint3d(100, 0, 0));
    expectPointNear(curve.controlPointAt(6), KtGePoint3d(8, 4, 3));
    expectPointNear(curve.controlPointAt(7), KtGePoint3d());

    // The rational vertex keeps its weight, so the curve still ends on the new point.
    curve.setControlPointAt(6, KtGePoint3d(9, 9, 9));
    EXPECT_NEAR(curve.weightAt(6), 3.0, kPvGeTestTol);
    expectPointNear(curve.endPoint(), KtGePoint3d(9, 9, 9));

    // The new value stays between its neighbours 0 and 2, so the knots remain in ascending order.
    curve.setKnotAt(4, 1.5);
    EXPECT_NEAR(curve.knotAt(4), 1.5, kPvGeTestTol);
    // There are eleven knots, so 10 is the last valid index. Outside the range the answer is 0,
    // which is also a legitimate knot value here, so callers cannot use it to detect a bad index.
    EXPECT_EQ(curve.knotAt(11), 0.0);
    EXPECT_EQ(curve.knotAt(-1), 0.0);
}
