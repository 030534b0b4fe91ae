/*
 * Exercises splines defined by fit points, one first derivative per point and a knot vector. The
 * tests build a spline from the same small data set, then read the parts back through the
 * accessors, change one part at a time, or reverse and move the whole. What is checked is the
 * stored definition; no test evaluates a point on the curve between the fit points. The last test
 * repeats the basics for the 2D class.
 */
#include "KtGeCubicSplineCurve3d.h"

#include "KtGeCubicSplineCurve2d.h"
#include "KtGeKnotVector.h"
#include "KtGeMatrix3d.h"

#include <gtest/gtest.h>

namespace {

// The three helpers below go together: entry i of the points, the derivatives and the knots
// describes the same fit point, so they must keep equal lengths.
KtArray<KtGePoint3d> fitPoints()
{
    KtArray<KtGePoint3d> pts;
    pts.append(KtGePoint3d(0, 0, 0));
    pts.append(KtGePoint3d(1, 1, 0));
    pts.append(KtGePoint3d(2, 0, 0));
    return pts;
}

KtArray<KtGeVector3d> derivatives()
{
    KtArray<KtGeVector3d> derivs;
    derivs.append(KtGeVector3d(1, 1, 0));
    derivs.append(KtGeVector3d(1, 0, 0));
    derivs.append(KtGeVector3d(1, -1, 0));
    return derivs;
}

KtGeKnotVector fitKnots()
{
    const double values[] = {0.0, 1.5, 3.0};
    return KtGeKnotVector(3, values, 1e-9);
}

} // namespace

// What the geometry filer reads back must come out of the accessors again.
TEST(KtGeCubicSplineCurve3d, KeepsTheDefinitionItIsGiven)
{
    // The last argument marks the spline as periodic. The flag is kept as given, even though the
    // first and last fit points, (0, 0, 0) and (2, 0, 0), differ.
    const KtGeCubicSplineCurve3d spline(fitKnots(), fitPoints(), derivatives(), true);
    EXPECT_EQ(spline.type(), KtGe::kCubicSplineCurve3d);
    ASSERT_EQ(spline.numFitPoints(), 3);
    EXPECT_TRUE(spline.hasFitData());
    EXPECT_EQ(spline.fitPointAt(1), KtGePoint3d(1, 1, 0));
    EXPECT_TRUE(spline.firstDerivAt(2).isEqualTo(KtGeVector3d(1, -1, 0)));
    ASSERT_EQ(spline.numKnots(), 3);
    EXPECT_EQ(spline.knots()[1], 1.5);
    EXPECT_TRUE(spline.isPeriodic());
    EXPECT_EQ(spline.numControlPoints(), 0);
    EXPECT_FALSE(spline.isRational());

    const KtGeCubicSplineCurve3d copy(spline);
    EXPECT_TRUE(copy.isEqualTo(spline));
    EXPECT_EQ(copy.numFitPoints(), 3);
    EXPECT_TRUE(copy.isPeriodic());
}

TEST(KtGeCubicSplineCurve3d, EqualityComparesEveryPart)
{
    const KtGeCubicSplineCurve3d base(fitKnots(), fitPoints(), derivatives(), false);
    EXPECT_TRUE(base.isEqualTo(base));

    // Each variant differs from the base in exactly one part: a point moved by 0.001, one
    // derivative, the periodic flag, or the last knot 4 instead of 3. If the comparison skipped a
    // part, its variant would pass as equal.
    KtGeCubicSplineCurve3d movedPoint(base);
    movedPoint.setFitPointAt(1, KtGePoint3d(1, 1.001, 0));
    KtGeCubicSplineCurve3d otherDeriv(base);
    otherDeriv.setFirstDerivAt(1, KtGeVector3d(2, 0, 0));
    const KtGeCubicSplineCurve3d periodic(fitKnots(), fitPoints(), derivatives(), true);
    KtGeKnotVector shifted = fitKnots();
    shifted[2] = 4.0;
    const KtGeCubicSplineCurve3d otherKnots(shifted, fitPoints(), derivatives(), false);
    const KtGeCubicSplineCurve3d *different[] = {&movedPoint, &otherDeriv, &periodic, &otherKnots};
    for (const KtGeCubicSplineCurve3d *other : different)
        EXPECT_FALSE(base.isEqualTo(*other));
}

TEST(KtGeCubicSplineCurve3d, EndDerivativesAndEditing)
{
    // This constructor gets derivatives for the two ends only, so the middle point starts with a
    // zero vector until one is set.
    KtGeCubicSplineCurve3d spline(fitPoints(), KtGeVector3d(0, 1, 0), KtGeVector3d(0, -1, 0));
    EXPECT_TRUE(spline.firstDerivAt(0).isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(spline.firstDerivAt(1).isZeroLength());
    EXPECT_TRUE(spline.firstDerivAt(2).isEqualTo(KtGeVector3d(0, -1, 0)));

    spline.setFirstDerivAt(1, KtGeVector3d(1, 0, 0));
    EXPECT_TRUE(spline.firstDerivAt(0).isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(spline.firstDerivAt(1).isEqualTo(KtGeVector3d(1, 0, 0)));
    EXPECT_TRUE(spline.firstDerivAt(2).isEqualTo(KtGeVector3d(0, -1, 0)));

    // Indices outside the fit points read neutral values and write nothing.
    spline.setFitPointAt(3, KtGePoint3d(9, 9, 9)).setFitPointAt(-1, KtGePoint3d(9, 9, 9));
    spline.setFirstDerivAt(7, KtGeVector3d(9, 9, 9));
    EXPECT_EQ(spline.numFitPoints(), 3);
    EXPECT_EQ(spline.fitPointAt(3), KtGePoint3d::kOrigin);
    EXPECT_TRUE(spline.firstDerivAt(-1).isZeroLength());
}

TEST(KtGeCubicSplineCurve3d, ReverseAndTransformCarryTheFitData)
{
    KtGeCubicSplineCurve3d spline(fitKnots(), fitPoints(), derivatives(), false);
    spline.reverseParam();
    // Reversing turns the order round and negates derivatives and knots. The old last derivative
    // (1, -1, 0) becomes the first as (-1, 1, 0), and the knots 0, 1.5, 3 become -3, -1.5, 0.
    EXPECT_EQ(spline.fitPointAt(0), KtGePoint3d(2, 0, 0));
    EXPECT_TRUE(spline.firstDerivAt(0).isEqualTo(KtGeVector3d(-1, 1, 0)));
    EXPECT_EQ(spline.knots()[0], -3.0);

    KtGeMatrix3d shift;
    // A translation moves the fit points but must leave the derivatives alone, since they are
    // directions.
    shift.setToTranslation(KtGeVector3d(0, 0, 5));
    spline.transformBy(shift);
    EXPECT_EQ(spline.fitPointAt(0), KtGePoint3d(2, 0, 5));
    EXPECT_TRUE(spline.firstDerivAt(0).isEqualTo(KtGeVector3d(-1, 1, 0)));
}

TEST(KtGeCubicSplineCurve3d, TwoDimensionalFacade)
{
    KtArray<KtGePoint2d> pts;
    pts.append(KtGePoint2d(0, 0));
    pts.append(KtGePoint2d(1, 1));
    KtArray<KtGeVector2d> derivs;
    derivs.append(KtGeVector2d(1, 0));
    derivs.append(KtGeVector2d(0, 1));
    const KtGeCubicSplineCurve2d spline(fitKnots(), pts, derivs, false);
    EXPECT_EQ(spline.type(), KtGe::kCubicSplineCurve2d);
    EXPECT_EQ(spline.fitPointAt(1), KtGePoint2d(1, 1));
    EXPECT_TRUE(spline.firstDerivAt(1).isEqualTo(KtGeVector2d(0, 1)));
    EXPECT_FALSE(spline.isPeriodic());

    // A default spline has no fit points, so everything compared after the assignment must have
    // come from the source.
    KtGeCubicSplineCurve2d assigned;
    EXPECT_EQ(assigned.numFitPoints(), 0);
    assigned = spline;
    EXPECT_TRUE(assigned.isEqualTo(spline));
    EXPECT_EQ(assigned.type(), KtGe::kCubicSplineCurve2d);
}
