/*
 * Checks how cubic curves are interpolated through fit points, how edits to those points take
 * effect, and how fit points are derived back from an existing NURBS curve. Setting or editing fit
 * data frees the built SISL curve, and the next read of knots, control points or points builds it
 * again. The order of checks therefore matters: a test that wants to see the freed state looks at
 * m_pSislCurve before it calls a reader. FitProbe exposes that pointer, the stored definition and
 * the pieces, while the helpers supply the shared sample data. Expected parameters are computed
 * independently from chord lengths, point indexes or custom knots.
 */
#include "KtGeContext.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KtGeNurbTest;

// Opens the stored definition, the pieces and the interpolation state to the tests.
struct FitProbe : KtGeNurbCurve3dImp
{
    using KtGeNurbCurve3dImp::KtGeNurbCurve3dImp;
    using KtGeNurbCurve3dImp::m_defControlPoints;
    using KtGeNurbCurve3dImp::m_defKnots;
    using KtGeNurbCurve3dImp::m_defWeights;
    using KtGeNurbCurve3dImp::m_fitSegments;
    using KtGeNurbCurve3dImp::m_isPeriodic;
    using KtGeNurbCurve3dImp::m_knotParam;
    using KtGeNurbCurve3dImp::m_pSislCurve;

    // One array left behind is enough to make this true, so a false result proves that control
    // points, knots and weights have all been dropped.
    bool hasStoredDefinition() const
    {
        return !m_defControlPoints.isEmpty() || !m_defKnots.isEmpty() || !m_defWeights.isEmpty();
    }
};

// The order counts from 1, because evalPoint puts the first derivative at index 0 of the array;
// order 0 would read d[-1]. If fewer derivatives come back than requested, the result is NaN,
// which equals no expected value, instead of a zero that could pass for a free end.
KtGeVector3d derivative(const KtGeNurbCurve3dImp &c, double u, int order)
{
    KtArray<KtGeVector3d> d;
    c.evalPoint(u, order, d);
    return d.length() >= order ? d[order - 1] : KtGeVector3d(NAN, NAN, NAN);
}

// Five points that do not lie in one plane, built on the first call and shared by reference. Their
// chords are √5, √6, √6 and 3, so chord parameters are about 0, 2.236, 4.686, 7.135 and 10.135.
const KtArray<KtGePoint3d> &spacePoints()
{
    static const KtArray<KtGePoint3d> f =
            pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}});
    return f;
}

// A clamped cubic with six control points and knots 0, 0, 0, 0, 1, 2, 3, 3, 3, 3.
FitProbe *plainCubic()
{
    // Ten knots are six control points plus the degree plus one. The caller owns the returned
    // object; both tests that use it hold it in a unique_ptr.
    return new FitProbe(
            3, 3, knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}),
            pointsOf({{0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {4, 3, 0}, {5, 1, 1}, {6, 0, 0}}), false);
}

} // namespace

TEST(KtGeNurbCurve3dFit, InterpolatesEveryFitPointForEachParameterisation)
{
    const KtArray<KtGePoint3d> &F = spacePoints();
    const int c = F.length();
    const KtGeVector3d S(1, 1, 0), E(0, -1, 1);
    // Five fit points need 5 + 6 = 11 knots. Point i has its parameter at custom[i + 3], which
    // gives 0, 1, 1.5, 3 and 4.
    const KtGeKnotVector custom = knotsOf({0, 0, 0, 0, 1, 1.5, 3, 4, 4, 4, 4});

    // Works out the parameter expected for each fit point without asking the curve, so a wrong
    // knot vector cannot confirm itself.
    auto params = [&](KtGe::KnotParameterization kind) {
        std::vector<double> t(c, 0.0);
        for (int i = 1; i < c; ++i) {
            const double chord = (F[i] - F[i - 1]).length();
            // For the first chord, √5 long, t[1] becomes 2.236 for chord, 1.495 for square-root
            // chord, 1 for uniform and custom[4] = 1 for custom knots.
            t[i] = kind == KtGe::kChord       ? t[i - 1] + chord
                   : kind == KtGe::kSqrtChord ? t[i - 1] + std::sqrt(chord)
                   : kind == KtGe::kUniform   ? double(i)
                                              : custom[i + 3];
        }
        return t;
    };

    struct Case
    {
        KtGe::KnotParameterization kind;
        bool startDefined;
        bool endDefined;
    };

    const KtGe::KnotParameterization kinds[] = {KtGe::kChord, KtGe::kSqrtChord, KtGe::kUniform,
                                                KtGe::kCustomParameterization};
    std::vector<Case> cases;
    // The counter stands for no tangent, the start tangent only, or both. Four kinds with three
    // tangent settings give twelve cases.
    for (KtGe::KnotParameterization kind : kinds)
        for (int tangents = 0; tangents < 3; ++tangents)
            cases.push_back({kind, tangents >= 1, tangents == 2});

    for (const Case &cs : cases) {
        SCOPED_TRACE("kind " + std::to_string(int(cs.kind)) + " start tangent "
                     + std::to_string(cs.startDefined) + " end tangent "
                     + std::to_string(cs.endDefined));
        KtGeNurbCurve3dImp curve(3);
        // Custom knots have their own overload with the knots in front; the other kinds are passed
        // as an enum value and leave the knots to the curve.
        if (cs.kind == KtGe::kCustomParameterization)
            curve.setFitData(custom, F, S, E, KtGeTol(), false);
        else
            curve.setFitData(F, S, E, cs.kind, KtGeTol());
        // Neither call above says which tangents apply, so the flags are set here. It has to come
        // after setFitData, since tangents are refused while there is no fit data.
        ASSERT_TRUE(curve.setFitTangents(S, E, cs.startDefined, cs.endDefined));

        ASSERT_EQ(curve.degree(), 3);
        // Five positions and two end conditions determine seven control points, and a cubic with
        // seven has 7 + 3 + 1 = 11 knots.
        ASSERT_EQ(curve.numControlPoints(), c + 2);
        ASSERT_EQ(curve.numKnots(), c + 6);
        const std::vector<double> t = params(cs.kind);
        for (int i = 0; i < c; ++i) {
            SCOPED_TRACE(i);
            // The start knot is repeated four times, at indexes 0 to 3, so fit point i belongs to
            // knot i + 3.
            EXPECT_NEAR(curve.knotAt(i + 3), t[i], kPvGeTestTol);
            EXPECT_TRUE(near(curve.evalPoint(t[i]), F[i]));
        }
        // A given tangent is the end derivative; a free end has no curvature.
        const double a = curve.startParam(), b = curve.endParam();
        if (cs.startDefined)
            EXPECT_TRUE(near(derivative(curve, a, 1), S, 1e-8));
        else
            EXPECT_TRUE(near(derivative(curve, a, 2), KtGeVector3d(0, 0, 0), 1e-8));
        if (cs.endDefined)
            EXPECT_TRUE(near(derivative(curve, b, 1), E, 1e-8));
        else
            EXPECT_TRUE(near(derivative(curve, b, 2), KtGeVector3d(0, 0, 0), 1e-8));
        // Starts from a value that none of the cases uses, so a reader that reports success
        // without writing the result is caught.
        KtGe::KnotParameterization reported = KtGe::kNotDefinedKnotParam;
        EXPECT_TRUE(curve.getFitKnotParameterization(reported));
        EXPECT_EQ(reported, cs.kind);
    }
}

TEST(KtGeNurbCurve3dFit, TwoPointsAndSmallFitsFollowTheClosedForms)
{
    // Two points without tangents: the inner control points divide the chord in thirds.
    KtGeNurbCurve3dImp two(3, pointsOf({{0, 0, 0}, {3, 6, 9}}), KtGeTol());
    ASSERT_EQ(two.numControlPoints(), 4);
    EXPECT_TRUE(near(two.controlPointAt(1), KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(near(two.controlPointAt(2), KtGePoint3d(2, 4, 6)));

    // Both chords are √2 long, so the middle point gets parameter √2 and the end 2√2. Three fit
    // points give five control points and nine knots.
    const double r2 = std::sqrt(2.0);
    KtGeNurbCurve3dImp three(3, pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), KtGeTol());
    const KtGeKnotVector expected = knotsOf({0, 0, 0, 0, r2, 2 * r2, 2 * r2, 2 * r2, 2 * r2});
    EXPECT_TRUE(three.knots().isEqualTo(expected));
    ASSERT_EQ(three.numControlPoints(), 5);
    EXPECT_TRUE(near(three.controlPointAt(0), KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(near(three.controlPointAt(4), KtGePoint3d(2, 0, 0)));

    // Uniform parameters are the point indexes 0 to 4, so the inner knots are 1, 2, 3 and the end
    // knot is 4.
    KtGeNurbCurve3dImp uniform(3);
    uniform.setFitData(pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}}),
                       KtGeVector3d(), KtGeVector3d(), KtGe::kUniform, KtGeTol());
    EXPECT_TRUE(uniform.knots().isEqualTo(knotsOf({0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4})));
}

TEST(KtGeNurbCurve3dFit, UndefinedParameterisationBuildsNothing)
{
    // Without a parameterisation no knots can be derived, but the points are still stored. The
    // later reads try to build the curve and fall back to no control points and to the origin.
    KtGeNurbCurve3dImp curve(3);
    curve.setFitData(spacePoints(), KtGeVector3d(), KtGeVector3d(), KtGe::kNotDefinedKnotParam,
                     KtGeTol());
    EXPECT_EQ(curve.numFitPoints(), 5);
    EXPECT_EQ(curve.numControlPoints(), 0);
    EXPECT_TRUE(near(curve.evalPoint(0.5), KtGePoint3d(0, 0, 0)));
}

TEST(KtGeNurbCurve3dFit, FitToleranceRelaxesInnerPointsTowardsTheBezier)
{
    // With equal end tangents along x the Bezier through the ends is the segment to (2, 0, 0),
    // and the middle fit point sits at its midpoint parameter, so the Bezier point is (1, 0, 0).
    struct Case
    {
        const char *name;
        double offset;
        KtGePoint3d passesThrough;
    };

    // Let T be the parameter range. The Bezier's inner control points are at x = T/3 and 2 - T/3,
    // so at mid-parameter x is (3·T/3 + 3·(2 - T/3) + 2) / 8 = 1 whatever T is. An offset of 0.05
    // lies within the tolerance of 0.1 and drops to y = 0; an offset of 1 moves by only 0.1, to y
    // = 0.9.
    const Case cases[] = {
            {"within the tolerance: onto the Bezier", 0.05, {1, 0, 0}},
            {"beyond it: moved by the tolerance", 1.0, {1, 0.9, 0}},
    };
    KtGeTol loose;
    loose.setPointTol(0.1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeNurbCurve3dImp curve(3, pointsOf({{0, 0, 0}, {1, c.offset, 0}, {2, 0, 0}}),
                                 KtGeVector3d(1, 0, 0), KtGeVector3d(1, 0, 0), true, true, loose);
        ASSERT_EQ(curve.numControlPoints(), 5);
        // Knot 4 is the parameter of the middle fit point, the only inner knot when there are
        // three. The two ends are checked next because relaxation may move inner points only.
        EXPECT_TRUE(near(curve.evalPoint(curve.knotAt(4)), c.passesThrough));
        EXPECT_TRUE(near(curve.startPoint(), KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(near(curve.endPoint(), KtGePoint3d(2, 0, 0)));
        // The fit data itself is not moved.
        KtGePoint3d stored;
        ASSERT_TRUE(curve.getFitPointAt(1, stored));
        EXPECT_TRUE(near(stored, KtGePoint3d(1, c.offset, 0)));
    }

    // Custom knots survive the relaxation: the curve is still built on them.
    KtGeNurbCurve3dImp custom(3);
    // Nine knots for three fit points. The middle parameter 1 is not the midpoint of 0 to 3, so
    // knots recomputed from the equal chords would show up in the comparison.
    custom.setFitData(knotsOf({0, 0, 0, 0, 1, 3, 3, 3, 3}),
                      pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), KtGeVector3d(1, 0, 0),
                      KtGeVector3d(1, 0, 0), loose, false);
    ASSERT_EQ(custom.numControlPoints(), 5);
    EXPECT_TRUE(custom.knots().isEqualTo(knotsOf({0, 0, 0, 0, 1, 3, 3, 3, 3})));
}

TEST(KtGeNurbCurve3dFit, FitPointEditsDropTheDefinitionAndRebuild)
{
    // Starts from a plain definition without fit points, so the test can see setFitData replace
    // it. If it stayed, a rebuild could choose between two different shapes.
    FitProbe curve(3, 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}),
                   pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}), false);
    ASSERT_TRUE(curve.hasStoredDefinition());

    curve.setFitData(spacePoints(), KtGeVector3d(1, 0, 0), KtGeVector3d(1, 0, 0), KtGeTol());
    EXPECT_EQ(curve.numFitPoints(), 5);
    bool startDefined = false, endDefined = false;
    KtGeVector3d s, e;
    EXPECT_TRUE(curve.getFitTangents(s, e, startDefined, endDefined));
    // This setFitData overload takes no flags; tangents handed to it count as defined at both
    // ends.
    EXPECT_TRUE(startDefined && endDefined);
    EXPECT_FALSE(curve.hasStoredDefinition());
    // Holds only while each fit point has one knot of its own, at index i + 3. Its reads also
    // trigger the rebuild after an edit, and the count of fit points plus two shows that no old
    // control points remain.
    auto passesThroughFitPoints = [&curve]() {
        for (int i = 0; i < curve.numFitPoints(); ++i) {
            KtGePoint3d f;
            curve.getFitPointAt(i, f);
            if (!near(curve.evalPoint(curve.knotAt(i + 3)), f))
                return false;
        }
        return curve.numControlPoints() == curve.numFitPoints() + 2;
    };
    EXPECT_TRUE(passesThroughFitPoints());

    // Each successful edit frees the curve; the next read follows the new fit points.
    ASSERT_TRUE(curve.setFitPointAt(2, KtGePoint3d(3, 5, -1)));
    // Has to be checked before any reader runs, because knotAt or evalPoint would build the curve
    // again and set the pointer.
    EXPECT_EQ(curve.m_pSislCurve, nullptr);
    EXPECT_TRUE(passesThroughFitPoints());
    EXPECT_TRUE(near(curve.evalPoint(curve.knotAt(5)), KtGePoint3d(3, 5, -1)));

    // Inserts in front of index 1, so the new point becomes the second of six. Once the old first
    // point is deleted below, it is the start of the curve.
    ASSERT_TRUE(curve.addFitPointAt(1, KtGePoint3d(0.5, 1, 0)));
    EXPECT_EQ(curve.numFitPoints(), 6);
    EXPECT_TRUE(passesThroughFitPoints());

    ASSERT_TRUE(curve.deleteFitPointAt(0));
    EXPECT_EQ(curve.numFitPoints(), 5);
    EXPECT_TRUE(near(curve.startPoint(), KtGePoint3d(0.5, 1, 0)));
    EXPECT_TRUE(passesThroughFitPoints());

    // A point equal to its neighbour within the fit tolerance counts as added.
    ASSERT_TRUE(curve.addFitPointAt(5, KtGePoint3d(6, 0, 5e-11)));
    ASSERT_TRUE(curve.addFitPointAt(0, KtGePoint3d(0.5, 1, 0)));
    EXPECT_EQ(curve.numFitPoints(), 5);

    // Bad indexes change nothing.
    const KtGePoint3d before = curve.evalPoint(1.0);
    // With five points, replacing, deleting and reading accept indexes 0 to 4, while adding also
    // accepts 5. A refused read must leave its output alone, which the point (7, 7, 7) shows.
    EXPECT_FALSE(curve.setFitPointAt(5, KtGePoint3d(9, 9, 9)));
    EXPECT_FALSE(curve.setFitPointAt(-1, KtGePoint3d(9, 9, 9)));
    EXPECT_FALSE(curve.addFitPointAt(7, KtGePoint3d(9, 9, 9)));
    EXPECT_FALSE(curve.addFitPointAt(-1, KtGePoint3d(9, 9, 9)));
    EXPECT_FALSE(curve.deleteFitPointAt(5));
    KtGePoint3d out(7, 7, 7);
    EXPECT_FALSE(curve.getFitPointAt(5, out));
    EXPECT_TRUE(near(out, KtGePoint3d(7, 7, 7)));
    EXPECT_EQ(curve.numFitPoints(), 5);
    EXPECT_TRUE(near(curve.evalPoint(1.0), before));

    // The first point added to an empty curve needs no neighbour test.
    KtGeNurbCurve3dImp empty(3);
    EXPECT_TRUE(empty.addFitPointAt(0, KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(empty.numFitPoints(), 1);
}

TEST(KtGeNurbCurve3dFit, SettersRefuseInconsistentFitData)
{
    FitProbe curve(3);
    // No fit data: the tolerance cannot be set, tangents are refused, readers report absence.
    EXPECT_THROW(
            {
                try {
                    // The status is thrown as a pointer to wide characters, so its text is
                    // compared through std::wstring and not by address. The inner handler throws
                    // it again because EXPECT_THROW still has to see the exception.
                    curve.setFitTolerance(KtGeTol());
                } catch (const wchar_t *status) {
                    EXPECT_EQ(std::wstring(status), L"eDegenerateGeometry");
                    throw;
                }
            },
            const wchar_t *);
    EXPECT_FALSE(curve.setFitTangents(KtGeVector3d(1, 0, 0), KtGeVector3d(1, 0, 0)));

    // The outputs start with recognisable values, because the two getFitData overloads differ when
    // there is no fit data. The one with the parameterisation argument leaves points, tolerance
    // and kind as they were; the shorter one empties the points and clears the tangent flag.
    KtArray<KtGePoint3d> pts = pointsOf({{5, 5, 5}});
    KtGeTol tol;
    tol.setPointTol(0.5);
    bool tangents = true;
    KtGeVector3d s(9, 9, 9), e(9, 9, 9);
    KtGe::KnotParameterization kind = KtGe::kNotDefinedKnotParam;
    EXPECT_FALSE(curve.getFitData(pts, tol, tangents, s, e, kind));
    EXPECT_EQ(pts.length(), 1);
    EXPECT_EQ(tol.pointTol(), 0.5);
    EXPECT_EQ(kind, KtGe::kNotDefinedKnotParam);
    EXPECT_FALSE(curve.getFitData(pts, tol, tangents, s, e));
    EXPECT_TRUE(pts.isEmpty());
    EXPECT_FALSE(tangents);

    // Custom knots must have six more values than there are fit points.
    const KtArray<KtGePoint3d> four = pointsOf({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    // Four fit points need ten knots and this vector has nine. The count is checked before
    // anything is stored, so the curve still has no fit points after the throw.
    EXPECT_THROW(curve.setFitData(knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3}), four, KtGeVector3d(),
                                  KtGeVector3d(), KtGeTol(), false),
                 const wchar_t *);
    EXPECT_EQ(curve.numFitPoints(), 0);
    curve.setFitData(knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}), four, KtGeVector3d(1, 1, 0),
                     KtGeVector3d(1, -1, 0), KtGeTol(), false);
    EXPECT_TRUE(curve.getFitKnotParameterization(kind));
    EXPECT_EQ(kind, KtGe::kCustomParameterization);
    EXPECT_TRUE(curve.knots().isEqualTo(knotsOf({0, 0, 0, 0, 1, 2, 3, 3, 3, 3})));

    // The degree form keeps the tangents and the parameterisation and still builds a cubic.
    curve.setFitData(7, pointsOf({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}}), KtGeTol());
    EXPECT_EQ(curve.degree(), 3);
    EXPECT_TRUE(curve.getFitTangents(s, e));
    EXPECT_TRUE(near(s, KtGeVector3d(1, 1, 0)));
    EXPECT_TRUE(near(curve.evalPoint(2), KtGePoint3d(2, 0, 0)));
}

TEST(KtGeNurbCurve3dFit, PurgeFitDataKeepsTheShape)
{
    FitProbe curve(3, spacePoints(), KtGeVector3d(0, 1, 0), KtGeVector3d(1, 0, 0), true, true,
                   KtGeTol());
    // The constructor only stores the fit data. purgeFitData therefore has to build the curve
    // before it discards the points, or there would be nothing left to keep the shape.
    EXPECT_EQ(curve.m_pSislCurve, nullptr);
    const double u = 2.5;
    ASSERT_TRUE(curve.purgeFitData());
    EXPECT_EQ(curve.numFitPoints(), 0);
    KtGeVector3d s(9, 9, 9), e(9, 9, 9);
    EXPECT_FALSE(curve.getFitTangents(s, e));
    EXPECT_TRUE(near(s, KtGeVector3d(0, 0, 0)));

    // The comparison uses a second curve, because evaluating the first one before the purge would
    // have built it and hidden the case under test. The parameter 2.5 lies between the second and
    // third fit points, where interpolation alone does not fix the position.
    KtGeNurbCurve3dImp reference(3, spacePoints(), KtGeVector3d(0, 1, 0), KtGeVector3d(1, 0, 0),
                                 true, true, KtGeTol());
    EXPECT_TRUE(near(curve.evalPoint(u), reference.evalPoint(u)));
    // A second purge finds no fit data and reports that by returning false.
    EXPECT_FALSE(curve.purgeFitData());
}

TEST(KtGeNurbCurve3dFit, BuildFitDataTakesPointsAtKnotsAndEndDerivatives)
{
    std::unique_ptr<FitProbe> curve(plainCubic());
    // Sampled before buildFitData so that the expected values come from the original curve. The
    // end derivatives of this clamped cubic are 3·(P1 - P0) = (3, 6, 0) and 3·(P5 - P4) = (3, -3,
    // -3), as both end spans have length 1.
    const KtGePoint3d at1 = curve->evalPoint(1), at2 = curve->evalPoint(2);
    const KtGeVector3d d0 = derivative(*curve, 0, 1), d3 = derivative(*curve, 3, 1);

    // The distinct knots 0, 1, 2 and 3 give four fit points. No inner knot is triple, so no pieces
    // are stored.
    ASSERT_TRUE(curve->buildFitData(KtGe::kSqrtChord));
    ASSERT_EQ(curve->numFitPoints(), 4);
    const KtGePoint3d expected[] = {{0, 0, 0}, at1, at2, {6, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        KtGePoint3d f;
        ASSERT_TRUE(curve->getFitPointAt(i, f));
        EXPECT_TRUE(near(f, expected[i]));
    }
    KtGeVector3d s, e;
    bool sd = false, ed = false;
    EXPECT_TRUE(curve->getFitTangents(s, e, sd, ed));
    EXPECT_TRUE(sd && ed);
    EXPECT_TRUE(near(s, d0, 1e-8));
    EXPECT_TRUE(near(e, d3, 1e-8));
    KtGe::KnotParameterization kind;
    curve->getFitKnotParameterization(kind);
    EXPECT_EQ(kind, KtGe::kSqrtChord);
    EXPECT_TRUE(curve->m_fitSegments.isEmpty());
    EXPECT_FALSE(curve->hasStoredDefinition());
    // The shape is unchanged until something purges the curve.
    EXPECT_TRUE(near(curve->evalPoint(1), at1));

    // A curve without any definition has nothing to sample, so the call fails.
    KtGeNurbCurve3dImp none(3);
    EXPECT_FALSE(none.buildFitData(KtGe::kChord));
}

TEST(KtGeNurbCurve3dFit, BuildFitDataRoundTripsAnInterpolatedCurve)
{
    const KtGeVector3d S(2, 1, 0), E(0, -1, 3);
    KtGeNurbCurve3dImp original(3, spacePoints(), S, E, true, true, KtGeTol());
    int degree;
    bool rational, periodic;
    KtGeKnotVector U;
    KtArray<KtGePoint3d> Q;
    KtArray<double> W;
    original.getDefinitionData(degree, rational, periodic, U, Q, W);

    // Built from the NURBS arrays alone, so the fit points and tangents found later can only come
    // from the shape.
    FitProbe copy(3, degree, U, Q, false);
    // Chord is the kind that the original's knots follow. The points recovered at those knots
    // therefore yield the same parameters again, which the rebuild below depends on.
    ASSERT_TRUE(copy.buildFitData(KtGe::kChord));
    ASSERT_EQ(copy.numFitPoints(), spacePoints().length());
    for (int i = 0; i < copy.numFitPoints(); ++i) {
        KtGePoint3d f;
        copy.getFitPointAt(i, f);
        EXPECT_TRUE(near(f, spacePoints()[i]));
    }
    KtGeVector3d s, e;
    copy.getFitTangents(s, e);
    EXPECT_TRUE(near(s, S, 1e-8));
    EXPECT_TRUE(near(e, E, 1e-8));

    // Rebuilt from the derived fit data, the curve is the original one again.
    ASSERT_TRUE(copy.setFitTolerance(KtGeTol()));
    EXPECT_EQ(copy.m_pSislCurve, nullptr);
    ASSERT_EQ(copy.numControlPoints(), Q.length());
    for (int i = 0; i < Q.length(); ++i)
        EXPECT_TRUE(near(copy.controlPointAt(i), Q[i], 1e-8));
}

TEST(KtGeNurbCurve3dFit, BuildFitDataRaisesLowDegreesToCubic)
{
    // Four control points and degree 2 make seven knots. The distinct knots 0, 1 and 2 give three
    // fit points, and 1.3 lies off the knots, so it tests the shape that degree raising has to
    // preserve.
    KtGeNurbCurve3dImp quadratic(3, 2, knotsOf({0, 0, 0, 1, 2, 2, 2}),
                                 pointsOf({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}), false);
    const KtGePoint3d mid = quadratic.evalPoint(1.3);
    ASSERT_TRUE(quadratic.buildFitData(KtGe::kChord));
    EXPECT_EQ(quadratic.degree(), 3);
    EXPECT_TRUE(near(quadratic.evalPoint(1.3), mid));
    EXPECT_EQ(quadratic.numFitPoints(), 3);
}

TEST(KtGeNurbCurve3dFit, BuildFitDataCutsAtTripleKnotsAndRebuildsFromThePieces)
{
    // A cubic passes through a control point at a triple knot, here (3, 0, 0) at parameter 1. It
    // can turn sharply there, so one smooth interpolation could not reproduce it.
    FitProbe curve(
            3, 3, knotsOf({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}),
            pointsOf(
                    {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 0}, {4, -1, 0}, {5, 1, 2}, {6, 0, 0}}),
            false);
    std::vector<KtGePoint3d> before;
    for (int i = 0; i < 7; ++i)
        before.push_back(curve.controlPointAt(i));

    ASSERT_TRUE(curve.buildFitData(KtGe::kChord));
    EXPECT_EQ(curve.numFitPoints(), 3);
    // Each piece spans one Bezier segment with two fit points and 2 + 6 = 8 knots. The cut point
    // belongs to both: it ends piece 0 and starts piece 1.
    ASSERT_EQ(curve.m_fitSegments.length(), 2);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const GeFitData &piece = curve.m_fitSegments[s];
        ASSERT_EQ(piece.fitPoints.length(), 2);
        EXPECT_EQ(piece.fitKnots.length(), 8);
        EXPECT_TRUE(near(piece.fitPoints[s == 0 ? 1 : 0], KtGePoint3d(3, 0, 0)));
    }

    // With custom knots the pieces rebuild the curve with its triple knot.
    curve.m_knotParam = KtGe::kCustomParameterization;
    curve.purgeNurbsData();
    ASSERT_EQ(curve.numControlPoints(), 7);
    EXPECT_TRUE(curve.knots().isEqualTo(knotsOf({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2})));
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(near(curve.controlPointAt(i), before[size_t(i)], 1e-8));
}

TEST(KtGeNurbCurve3dFit, MakeClosedFitInterpolatesAPeriodicCurve)
{
    FitProbe curve(3, pointsOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 0}}), KtGeTol());
    // Closing appends the first point as a fifth one, so that the closing chord gets a parameter
    // span too.
    curve.makeClosedFit();
    ASSERT_EQ(curve.numFitPoints(), 5);
    EXPECT_TRUE(curve.m_isPeriodic);
    EXPECT_TRUE(near(curve.startPoint(), curve.endPoint()));
    // Closed smoothly: the same derivative at both ends.
    EXPECT_TRUE(near(derivative(curve, curve.startParam(), 1),
                     derivative(curve, curve.endParam(), 1), 1e-8));
    double t = 0.0;
    // Adds up the chords 2, √5, √5 and 2, which puts the points at 0, 2, 4.236, 6.472 and 8.472.
    // The first pass has no previous point, and the i > 0 test keeps it from being requested.
    for (int i = 0; i < 5; ++i) {
        KtGePoint3d f, previous;
        curve.getFitPointAt(i, f);
        if (i > 0 && curve.getFitPointAt(i - 1, previous))
            t += (f - previous).length();
        EXPECT_TRUE(near(curve.evalPoint(t), f, 1e-8));
    }
    KtGeTol tol;
    curve.getFitTolerance(tol);
    // Closing also sets the fit tolerance to zero, which leaves no room for relaxing the points.
    EXPECT_EQ(tol.pointTol(), 0.0);
}

TEST(KtGeNurbCurve3dFit, MakeClosed2013ClosesOnlyOpenCurves)
{
    // The first and last control points coincide, so the polyline is closed already and must come
    // back unchanged. The cubic below runs from (0, 0, 0) to (6, 0, 0) and does have to be closed.
    KtGeNurbCurve3dImp closed(3, 1, knotsOf({0, 0, 1, 2, 3, 3}),
                              pointsOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}), false);
    closed.makeClosed2013();
    EXPECT_EQ(closed.numControlPoints(), 4);
    EXPECT_TRUE(closed.knots().isEqualTo(knotsOf({0, 0, 1, 2, 3, 3})));

    std::unique_ptr<FitProbe> open(plainCubic());
    open->makeClosed2013();
    EXPECT_TRUE(open->isClosed());
}

TEST(KtGeNurbCurve3dFit, CoincidentFitPointsGiveNoCurveRatherThanNonFiniteOnes)
{
    // A repeated point gives a zero-length parameter step, so neither the open nor the closed
    // system has a solution: the curve stays unbuilt instead of taking non-finite or 1e300
    // control points, and the fit data is kept.
    const KtArray<KtGePoint3d> f =
            pointsOf({{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    // The constructor stores the doubled point as it is; a single addFitPointAt would have skipped
    // it. The build is attempted when the control points are counted.
    KtGeNurbCurve3dImp open(3, f, KtGeTol());
    EXPECT_EQ(open.numControlPoints(), 0);
    EXPECT_EQ(open.numFitPoints(), 5);

    KtGeNurbCurve3dImp closing(3, f, KtGeTol());
    // Closing adds the start point even though the system cannot be solved, hence six fit points
    // and still no curve.
    closing.makeClosedFit();
    EXPECT_EQ(closing.numControlPoints(), 0);
    EXPECT_EQ(closing.numFitPoints(), 6);
}
