/*
 * Checks points that are tied to a curve or surface by a parameter instead of holding coordinates.
 * A fake straight curve stands behind them, so expected positions follow from origin plus
 * parameter times direction. Evaluating at a given parameter also stores it, and later calls
 * without a parameter use the stored one, so the order of calls within a test matters.
 */
#include "KtGePointOnCurve3d.h"

#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeFakeCurveImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePointOnCurve2d.h"
#include "KtGePointOnSurface.h"

#include <gtest/gtest.h>

namespace {

KtGeCurve3d makeLine()
{
    // The curve is (1,0,0) + t * (2,3,0), which gives (2,1.5,0) at t = 0.5 and (5,6,0) at t = 2.
    return KtGeCurve3d(new KtGeFakeCurveImp(KtGePoint3d(1, 0, 0), KtGeVector3d(2, 3, 0)));
}

} // namespace

TEST(KtGePointOnCurve3d, WithoutACurveAnswersTheOrigin)
{
    KtGePointOnCurve3d poc;
    EXPECT_TRUE(poc.point().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(poc.deriv(1).isEqualTo(KtGeVector3d::kIdentity));
    EXPECT_EQ(poc.type(), KtGe::kPointOnCurve3d);
    KtGePointOnSurface pos;
    EXPECT_TRUE(pos.point().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_EQ(pos.type(), KtGe::kPointOnSurface);
    // Even without a surface the call stores the parameter it was given, which the next check
    // reads back.
    EXPECT_TRUE(pos.normal(KtGePoint2d(1, 2)).isEqualTo(KtGeVector3d::kIdentity));
    EXPECT_TRUE(pos.parameter().isEqualTo(KtGePoint2d(1, 2)));
}

TEST(KtGePointOnCurve3d, EvaluatesTheSharedCurveAndKeepsTheParameter)
{
    const KtGeCurve3d line = makeLine();
    KtGePointOnCurve3d poc(line);
    EXPECT_EQ(poc.curve(), nullptr);

    EXPECT_TRUE(poc.point(0.5).isEqualTo(KtGePoint3d(2, 1.5, 0)));
    EXPECT_DOUBLE_EQ(poc.parameter(), 0.5);
    // The second argument moves the stored parameter from 0.5 to 2, and the checks further down
    // still depend on that value.
    EXPECT_TRUE(poc.deriv(1, 2.0).isEqualTo(KtGeVector3d(2, 3, 0)));
    EXPECT_DOUBLE_EQ(poc.parameter(), 2.0);
    // Order 0 does not answer the position; it gives the identity vector.
    EXPECT_TRUE(poc.deriv(0).isEqualTo(KtGeVector3d::kIdentity));

    // The point follows the curve, not a transform of its own.
    poc.transformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0)));
    // The stored parameter is still 2, so the point stays at (5,6,0) and does not move to
    // (15,6,0).
    EXPECT_TRUE(poc.point().isEqualTo(KtGePoint3d(5, 6, 0)));

    // The value 7 is a marker: a failed call must leave the caller's variable unchanged.
    double curvature = 7.0;
    EXPECT_FALSE(poc.curvature(curvature));
    EXPECT_DOUBLE_EQ(curvature, 7.0);
    EXPECT_FALSE(poc.isSingular());

    // Copies share the curve and carry the parameter.
    const KtGePointOnCurve3d copy(poc);
    EXPECT_TRUE(copy.point().isEqualTo(KtGePoint3d(5, 6, 0)));
}

TEST(KtGePointOnCurve3d, EqualityAllowsExactlyThePointToleranceInTheParameter)
{
    const KtGeCurve3d line = makeLine();
    const KtGeTol tol;
    // From parameter 0 the difference is exactly the tolerance, free of rounding.
    const KtGePointOnCurve3d a(line, 0.0);
    const KtGePointOnCurve3d onEdge(line, tol.pointTol());
    const KtGePointOnCurve3d beyond(line, 1.5 * tol.pointTol());
    // The parameters are compared, not the positions. The direction has length sqrt(13), so these
    // two points lie about 3.6 tolerances apart and still count as equal.
    EXPECT_TRUE(a.isEqualTo(onEdge, tol));
    EXPECT_TRUE(onEdge.isEqualTo(a, tol));
    EXPECT_FALSE(a.isEqualTo(beyond, tol));

    const KtGeCurve3d other(new KtGeFakeCurveImp(KtGePoint3d(0, 0, 5), KtGeVector3d(1, 0, 0)));
    // The parameters match here, so only the different curve can make the points unequal.
    EXPECT_FALSE(a.isEqualTo(KtGePointOnCurve3d(other, 0.0), tol));
}

TEST(KtGePointOnCurve2d, DropsZ)
{
    const KtGeCurve2d line(new KtGeFakeCurveImp(KtGePoint3d(1, 1, 0), KtGeVector3d(1, 2, 0)));
    KtGePointOnCurve2d poc(line, 1.0);
    EXPECT_EQ(poc.type(), KtGe::kPointOnCurve2d);
    EXPECT_TRUE(poc.point().isEqualTo(KtGePoint2d(2, 3)));
    EXPECT_TRUE(poc.deriv(1).isEqualTo(KtGeVector2d(1, 2)));
}
