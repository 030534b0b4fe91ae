// NURBS curve facades (3D and 2D) and the direct NURBS data export.
#include "KtGeNurbCurve3d.h"

#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeIndirectExportInterface.h"
#include "KtGeKnotVector.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbTestUtil.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

using namespace KtGeNurbTest;

const KtGeNurbCurve3dImp &nurbImp(const KtGeEntity3d &curve)
{
    // Reaches the implementation behind a facade. The cast is unchecked, so the entity passed in
    // must be a NURBS curve.
    return *static_cast<const KtGeNurbCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

// The 2D facade is backed by the same 3D implementation class, which lets tests read the z values
// that the 2D interface hides.
const KtGeNurbCurve3dImp &nurbImp(const KtGeEntity2d &curve)
{
    return *static_cast<const KtGeNurbCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

// A clamped planar cubic with one interior knot.
KtGeNurbCurve3d sampleCubic()
{
    // The facade constructor takes the degree first and no dimension, unlike the implementation's.
    // Five points of degree 3 need the 9 knots given here.
    return KtGeNurbCurve3d(
            3, knotsOf({0, 0, 0, 0, 1, 2, 2, 2, 2}),
            arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 1, 0}, {5, 0, 2}}));
}

// Sets the point and the vector tolerance together, so a comparison can't fall back on the default
// for one of them.
KtGeTol tolOf(double value)
{
    KtGeTol tol;
    tol.setPointTol(value);
    tol.setVectorTol(value);
    return tol;
}

} // namespace

// # NURBS curve facades, intersection and direct export

TEST(KtGeNurbCurve3d, CopiesAndAssignmentsOwnTheirOwnCurve)
{
    KtGeNurbCurve3d original = sampleCubic();
    // Taken before any edit, as the reference for proving that changes to the copies don't reach
    // the original.
    const KtGePoint3d before = original.evalPoint(1.5);

    KtGeNurbCurve3d copy(original);
    KtGeNurbCurve3d assigned;
    assigned = original;
    EXPECT_EQ(copy.type(), KtGe::kNurbCurve3d);
    // Different addresses show that copying and assigning create separate implementations instead
    // of sharing one.
    EXPECT_NE(&nurbImp(copy), &nurbImp(original));
    EXPECT_NE(&nurbImp(assigned), &nurbImp(original));

    // Control point 2 influences the whole open range from 0 to 2, so moving it must shift the
    // point at 1.5 that is compared below.
    copy.setControlPointAt(2, KtGePoint3d(10, 10, 10));
    // The weight can only be set once the curve is rational. The value 5 differs from the uniform
    // 2, so reading it back proves that this one weight was changed.
    assigned.makeRational(2.0).setWeightAt(2, 5.0);

    EXPECT_TRUE(original.evalPoint(1.5).isEqualTo(before));
    EXPECT_FALSE(original.isRational());
    EXPECT_FALSE(copy.evalPoint(1.5).isEqualTo(before));
    EXPECT_TRUE(assigned.isRational());
    EXPECT_DOUBLE_EQ(assigned.weightAt(2), 5.0);
}

TEST(KtGeNurbCurve3d, BadCountsReachTheCallerAsDegenerateGeometry)
{
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots, but only 7 are given.
    EXPECT_TRUE(throwsDegenerate([] {
        KtGeNurbCurve3d curve(3, knotsOf({0, 0, 0, 0, 1, 1, 1}),
                              arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    }));
    // The knots fit this time, but there are three weights for four control points.
    EXPECT_TRUE(throwsDegenerate([] {
        KtGeNurbCurve3d curve(3, knotsOf({0, 0, 0, 0, 1, 1, 1, 1}),
                              arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}),
                              arrayOf<double>({1, 1, 1}));
    }));
    EXPECT_TRUE(throwsDegenerate([] {
        KtGeNurbCurve3d curve = sampleCubic();
        curve.setFitTolerance(KtGeTol()); // no fit data to set it on
    }));
}

TEST(KtGeNurbCurve3d, ConversionsKeepTheShape)
{
    struct Case
    {
        const char *name;
        double sweep;
    };

    // The sweeps run from a quarter to a full turn, so the conversion is tried on open arcs of
    // different lengths and on one that closes on itself.
    const Case cases[] = {{"quarter", M_PI / 2},
                          {"half", M_PI},
                          {"three quarters", 1.5 * M_PI},
                          {"full", 2 * M_PI}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeCircArc3d arc(KtGePoint3d(1, 2, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                3.0, 0.0, c.sweep);
        // The circular arc is first turned into an elliptical one, the form the curve is built
        // from. The braces matter: with parentheses this line would declare a function.
        const KtGeNurbCurve3d curve{KtGeEllipArc3d(arc)};
        // Stops here if the conversion gave an empty curve, since the range and the points below
        // would then mean nothing.
        ASSERT_GT(curve.numControlPoints(), 0);
        const double t0 = curve.startParam();
        const double t1 = curve.endParam();
        for (int i = 0; i <= 64; ++i) {
            const KtGePoint3d p = curve.evalPoint(t0 + (t1 - t0) * i / 64.0);
            // Sampling between the ends matters because a wrong weight or control point could keep
            // the ends right and still make the curve leave the circle.
            EXPECT_NEAR(p.distanceTo(KtGePoint3d(1, 2, 0)), 3.0, kPvGeTestTol) << "sample " << i;
        }
        // The radius alone would accept an arc that stops early or turns the wrong way. For the
        // quarter the end must be (1, 5, 0).
        EXPECT_TRUE(curve.endPoint().isEqualTo(arc.evalPoint(c.sweep), tolOf(1e-9)));
    }

    const KtGeNurbCurve3d segment{KtGeLineSeg3d(KtGePoint3d(1, 1, 1), KtGePoint3d(4, 5, 1))};
    // A segment becomes a straight curve of degree 1, defined by control points and not by
    // interpolation.
    EXPECT_EQ(segment.degree(), 1);
    EXPECT_FALSE(segment.hasFitData());
    EXPECT_TRUE(segment.startPoint().isEqualTo(KtGePoint3d(1, 1, 1)));
    EXPECT_TRUE(segment.endPoint().isEqualTo(KtGePoint3d(4, 5, 1)));
}

TEST(KtGeNurbCurve3d, FitDataPassesThroughTheFacade)
{
    const KtArray<KtGePoint3d> fit =
            arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}});
    KtGeNurbCurve3d curve(fit, KtGeVector3d(1, 0, 0), KtGeVector3d(1, 0, 0));
    EXPECT_EQ(curve.numFitPoints(), 4);

    KtGePoint3d untouched(7, 7, 7);
    // Four fit points have indices 0 to 3, so 4 is just past the end. The 3D form reports failure
    // and leaves the output as it was.
    EXPECT_FALSE(curve.getFitPointAt(4, untouched));
    EXPECT_TRUE(untouched.isEqualTo(KtGePoint3d(7, 7, 7)));

    KtGeVector3d start;
    KtGeVector3d end;
    bool startDefined = false;
    bool endDefined = false;
    // The tangents must come back with their given length, (0, 2, 0) and not a unit vector, and
    // each end carries its own flag for whether its tangent is in force.
    EXPECT_TRUE(curve.setFitTangents(KtGeVector3d(0, 2, 0), KtGeVector3d(0, 0, 3), true, false));
    EXPECT_TRUE(curve.getFitTangents(start, end, startDefined, endDefined));
    EXPECT_TRUE(start.isEqualTo(KtGeVector3d(0, 2, 0)));
    EXPECT_TRUE(startDefined);
    EXPECT_FALSE(endDefined);

    // Changing the tangents reshapes the curve, but it must still interpolate the fit points.
    for (const KtGePoint3d &p : fit)
        EXPECT_TRUE(curve.isOn(p, tolOf(1e-8)));

    // Holds one entry beforehand to show that a search without a result neither clears nor extends
    // the array.
    KtArray<double> params = arrayOf<double>({42.0});
    EXPECT_FALSE(curve.getParamsOfC1Discontinuity(params));
    EXPECT_FALSE(curve.getParamsOfG1Discontinuity(params));
    EXPECT_EQ(params.length(), 1);
}

TEST(KtGeNurbCurve2d, EvaluatesAsThe3dCurveWithZeroZ)
{
    const KtArray<KtGePoint2d> fit = arrayOf<KtGePoint2d>({{0, 0}, {1, 2}, {3, 1}, {4, 3}});
    const KtGeNurbCurve2d flat(fit);
    const KtGeNurbCurve3d lifted(
            arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 3, 0}}));

    EXPECT_EQ(flat.type(), KtGe::kNurbCurve2d);
    ASSERT_GT(flat.numControlPoints(), 0);
    for (int i = 0; i < nurbImp(flat).numControlPoints(); ++i)
        EXPECT_EQ(nurbImp(flat).controlPointAt(i).z, 0.0) << "control point " << i;
    for (int i = 0; i <= 10; ++i) {
        // Both curves are evaluated at the same parameter, so they must agree in parametrization
        // as well as in shape.
        const double t = flat.startParam() + (flat.endParam() - flat.startParam()) * i / 10.0;
        const KtGePoint2d p = flat.evalPoint(t);
        const KtGePoint3d q = lifted.evalPoint(t);
        EXPECT_NEAR(p.x, q.x, kPvGeTestTol);
        EXPECT_NEAR(p.y, q.y, kPvGeTestTol);
    }

    KtGeNurbCurve2d copy(flat);
    // Edits only the copy. The original must still return its own fit point (1, 2) afterwards.
    copy.setFitPointAt(1, KtGePoint2d(1, -5));
    KtGePoint2d kept;
    EXPECT_TRUE(flat.getFitPointAt(1, kept));
    EXPECT_TRUE(kept.isEqualTo(KtGePoint2d(1, 2)));
}

TEST(KtGeNurbCurve2d, OutputsAppendOrResetAsThe2dFormsDo)
{
    KtGeNurbCurve2d curve(arrayOf<KtGePoint2d>({{0, 0}, {1, 1}, {2, 0}}));

    // Two entries are already present, so the three fit points are appended as indices 2 to 4 and
    // index 3 holds the middle one, (1, 1).
    KtArray<KtGePoint2d> points = arrayOf<KtGePoint2d>({{9, 9}, {8, 8}});
    KtGeTol tol;
    // The flag and both vectors start with values that differ from the expected ones. The call
    // must reset them, since this curve has no tangents.
    bool tangents = true;
    KtGeVector2d start(5, 5);
    KtGeVector2d end(5, 5);
    EXPECT_TRUE(curve.getFitData(points, tol, tangents, start, end));
    ASSERT_EQ(points.length(), 5);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint2d(9, 9)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint2d(8, 8)));
    EXPECT_TRUE(points[3].isEqualTo(KtGePoint2d(1, 1)));
    EXPECT_FALSE(tangents);
    EXPECT_TRUE(start.isEqualTo(KtGeVector2d(0, 0)));

    KtGePoint2d out(3, 3);
    // Unlike the 3D form, a bad index here resets the output point to the origin.
    EXPECT_FALSE(curve.getFitPointAt(-1, out));
    EXPECT_TRUE(out.isEqualTo(KtGePoint2d(0, 0)));

    const KtGeNurbCurve2d defined(1, knotsOf({0, 0, 1, 2, 2}),
                                  arrayOf<KtGePoint2d>({{0, 0}, {1, 0}, {1, 1}}));
    int degree = 0;
    bool rational = true;
    bool periodic = true;
    KtGeKnotVector knots;
    KtArray<KtGePoint2d> controls = arrayOf<KtGePoint2d>({{9, 9}});
    // Arrays are treated differently within one call: control points are appended after the
    // existing one, 1 + 3 = 4, while the weights are emptied because the curve isn't rational.
    KtArray<double> weights = arrayOf<double>({4.0});
    defined.getDefinitionData(degree, rational, periodic, knots, controls, weights);
    EXPECT_EQ(degree, 1);
    EXPECT_FALSE(rational);
    EXPECT_EQ(knots.length(), 5);
    EXPECT_TRUE(weights.isEmpty());
    ASSERT_EQ(controls.length(), 4);
    EXPECT_TRUE(controls[0].isEqualTo(KtGePoint2d(9, 9)));
    EXPECT_TRUE(controls[3].isEqualTo(KtGePoint2d(1, 1)));
}

TEST(KtGeNurbCurve2d, LineIntersectionIsNotOffered)
{
    // The curve runs from (-1, 0) to (1, 0) and the line is x = 0, so they do cross, at the
    // origin. The call still returns false and leaves both arrays at their single entry.
    const KtGeNurbCurve2d curve(1, knotsOf({0, 0, 1, 1}), arrayOf<KtGePoint2d>({{-1, 0}, {1, 0}}));
    KtArray<KtGePoint2d> points = arrayOf<KtGePoint2d>({{5, 5}});
    KtArray<double> params = arrayOf<double>({0.5});
    EXPECT_FALSE(curve.intersectWith(KtGeLine2d(KtGePoint2d(0, -1), KtGePoint2d(0, 1)), points,
                                     KtGeContext::gTol, &params));
    EXPECT_EQ(points.length(), 1);
    EXPECT_EQ(params.length(), 1);
}

TEST(KtGeNurbCurve2d, SegmentConversionLiesInThePlane)
{
    const KtGeNurbCurve2d curve{KtGeLineSeg2d(KtGePoint2d(1, 2), KtGePoint2d(5, -2))};
    EXPECT_EQ(curve.degree(), 1);
    // The middle of the parameter range is used because the range is the conversion's choice. For
    // a straight segment it gives the midpoint, ((1 + 5) / 2, (2 - 2) / 2) = (3, 0).
    EXPECT_TRUE(curve.evalPoint((curve.startParam() + curve.endParam()) / 2)
                        .isEqualTo(KtGePoint2d(3, 0)));
    EXPECT_EQ(nurbImp(curve).endPoint().z, 0.0);
}

TEST(KtGeIndirectExportInterface, WritesADefinitionThatReadsBackEqual)
{
    KtGeNurbCurve3d curve;
    const KtGeKnotVector knots = knotsOf({0, 0, 0, 1, 1, 1});
    const KtArray<KtGePoint3d> controls = arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    const KtArray<double> weights = arrayOf<double>({1.0, 0.5, 1.0});
    // The middle fit point is not on the defined curve, whose point at t = 0.5 is (1, 1/3) with
    // these weights. Reading both sets back unchanged shows that the data is stored as given and
    // the curve is not fitted anew.
    const KtArray<KtGePoint3d> fit = arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 0.4, 0}, {2, 0, 0}});
    const KtGeTol fitTol = tolOf(1e-6);
    KtGeIndirectExportInterface::setData(&curve, 2, controls, knots, weights, fit,
                                         KtGeVector3d(1, 1, 0), KtGeVector3d(1, -1, 0), true, false,
                                         false, fitTol);

    int degree = 0;
    // These flags, like the ones for the tangents further down, start opposite to the expected
    // answer, so a call that doesn't write them fails the test.
    bool rational = false;
    bool periodic = true;
    KtGeKnotVector readKnots;
    KtArray<KtGePoint3d> readControls;
    KtArray<double> readWeights;
    curve.getDefinitionData(degree, rational, periodic, readKnots, readControls, readWeights);
    EXPECT_EQ(degree, 2);
    EXPECT_TRUE(rational);
    EXPECT_FALSE(periodic);
    ASSERT_EQ(readKnots.length(), knots.length());
    for (int i = 0; i < knots.length(); ++i)
        EXPECT_DOUBLE_EQ(readKnots[i], knots[i]);
    ASSERT_EQ(readControls.length(), 3);
    ASSERT_EQ(readWeights.length(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(readControls[i].isEqualTo(controls[i]));
        EXPECT_DOUBLE_EQ(readWeights[i], weights[i]);
    }

    KtArray<KtGePoint3d> readFit;
    KtGeTol readTol;
    KtGeVector3d start;
    KtGeVector3d end;
    bool startDefined = false;
    bool endDefined = true;
    bool tangents = false;
    EXPECT_TRUE(curve.getFitData(readFit, readTol, tangents, start, end));
    ASSERT_EQ(readFit.length(), 3);
    EXPECT_TRUE(readFit[1].isEqualTo(fit[1]));
    EXPECT_DOUBLE_EQ(readTol.pointTol(), 1e-6);
    EXPECT_TRUE(curve.getFitTangents(start, end, startDefined, endDefined));
    EXPECT_TRUE(startDefined);
    EXPECT_FALSE(endDefined);
    // The end tangent is kept and returned even though its flag says it is not defined.
    EXPECT_TRUE(end.isEqualTo(KtGeVector3d(1, -1, 0)));
}

TEST(KtGeIndirectExportInterface, WidensThe2dDataAndIgnoresANullCurve)
{
    KtGeNurbCurve2d curve;
    const KtArray<KtGePoint2d> none;
    // Two points of degree 1 need 4 knots. The weights and fit points are empty, which gives a
    // plain, non-rational curve without fit data.
    KtGeIndirectExportInterface::setData(&curve, 1, arrayOf<KtGePoint2d>({{1, 2}, {3, 4}}),
                                         knotsOf({0, 0, 1, 1}), KtArray<double>(), none,
                                         KtGeVector2d(), KtGeVector2d(), false, false, false,
                                         KtGeTol());
    const KtGeNurbCurve3dImp &imp = nurbImp(curve);
    ASSERT_EQ(imp.numControlPoints(), 2);
    // Reads the implementation directly, because the added z = 0 can't be seen through the 2D
    // facade.
    EXPECT_TRUE(imp.controlPointAt(0).isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(imp.controlPointAt(1).isEqualTo(KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(curve.evalPoint(0.5).isEqualTo(KtGePoint2d(2, 3)));

    // No expectation follows these calls: the test passes if both overloads return normally on a
    // null curve.
    KtGeIndirectExportInterface::setData(static_cast<KtGeNurbCurve2d *>(nullptr), 1, none,
                                         KtGeKnotVector(), KtArray<double>(), none, KtGeVector2d(),
                                         KtGeVector2d(), false, false, false, KtGeTol());
    KtGeIndirectExportInterface::setData(static_cast<KtGeNurbCurve3d *>(nullptr), 1,
                                         KtArray<KtGePoint3d>(), KtGeKnotVector(),
                                         KtArray<double>(), KtArray<KtGePoint3d>(), KtGeVector3d(),
                                         KtGeVector3d(), false, false, false, KtGeTol());
}

TEST(KtGeIndirectExportInterface, BadCountsThrowAndLeaveTheFitDataUnset)
{
    EXPECT_TRUE(throwsDegenerate([] {
        KtGeNurbCurve3d curve;
        // The curve exists only inside this lambda, so its state has to be checked here, before
        // the exception leaves. Two control points of degree 2 need 5 knots and 6 are given, which
        // triggers the throw.
        try {
            KtGeIndirectExportInterface::setData(
                    &curve, 2, arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 0, 0}}),
                    knotsOf({0, 0, 0, 1, 1, 1}), KtArray<double>(),
                    arrayOf<KtGePoint3d>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), KtGeVector3d(),
                    KtGeVector3d(), false, false, false, KtGeTol());
        } catch (const wchar_t *) {
            // The fit points passed in are valid by themselves. A count of zero means the
            // definition was rejected before any of them were stored.
            EXPECT_EQ(curve.numFitPoints(), 0);
            // Passes the same exception on, because throwsDegenerate has to see it to report the
            // failure.
            throw;
        }
    }));
}
