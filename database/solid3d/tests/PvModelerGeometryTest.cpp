// The tolerance tests and small geometric functions of modeler bodies.

#include "KtDbExtents.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvModelerDraw.h"

#include <gtest/gtest.h>

namespace {

// One row of the comparison table: two values, the relative tolerance and the expected answer.
struct ModelerEqualCase
{
    double u;
    double v;
    double tolerance;
    bool equal;
};

} // namespace

TEST(PvModelerGeometry, ValuesAreEqualWithinTheirRelativeTolerance)
{
    // 1.0 and 1.1 lie within 0.2 of each other, 1.0 and 1.3 do not. The pair 1e-10 and -1e-10 is
    // equal despite its signs, while 1e-12 and 2e-12 differ by a factor of two and fail against
    // 1e-9. With tolerance 0 even 5.0 and 5.0 are unequal.
    const ModelerEqualCase cases[] = {
            {1.0, 1.1, 0.2, true},      {1.0, 1.3, 0.2, false},      {0.0, 2e-9, 0.2, false},
            {1e-10, -1e-10, 0.2, true}, {-1.0, -1.1, 0.2, true},     {-1.0, 1.0, 0.2, false},
            {0.0, 0.0, 0.2, true},      {1e-12, 2e-12, 1e-9, false}, {5.0, 5.0, 0.0, false},
    };
    for (const ModelerEqualCase &c : cases)
        EXPECT_EQ(pvSpaIsModelerEqual(c.u, c.v, c.tolerance), c.equal)
                << c.u << " " << c.v << " " << c.tolerance;
}

TEST(PvModelerGeometry, VectorsAndPointsCompareEachCoordinate)
{
    EXPECT_TRUE(pvSpaIsModelerEqual(KtGeVector3d(1, 0, 0), KtGeVector3d(1 + 1e-10, 0, 0)));
    // One differing coordinate is enough to fail, here y and in the next line z, though the other
    // two match exactly.
    EXPECT_FALSE(pvSpaIsModelerEqual(KtGeVector3d(1, 0, 0), KtGeVector3d(1, 2e-9, 0)));
    EXPECT_FALSE(pvSpaIsModelerEqual(KtGeVector3d(1, 0, 0), KtGeVector3d(1, 0, 1e-3)));
    EXPECT_TRUE(pvSpaIsModelerEqual(KtGePoint3d(2, -3, 4), KtGePoint3d(2, -3, 4)));
    // -3 and -3.001 differ by about 0.03 %, so the default tolerance is much tighter than the 0.2
    // used in the table above.
    EXPECT_FALSE(pvSpaIsModelerEqual(KtGePoint3d(2, -3, 4), KtGePoint3d(2, -3.001, 4)));
}

TEST(PvModelerGeometry, ArbitraryAxisFollowsTheObjectCoordinateRule)
{
    KtGeVector3d axis;
    // Near the z axis the rule takes Y x N: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    EXPECT_EQ(getANewAxis(axis, KtGeVector3d(0, 0, 1)), 0);
    EXPECT_TRUE(axis.isEqualTo(KtGeVector3d(1, 0, 0)));
    // Not near the z axis: Z x N.
    EXPECT_EQ(getANewAxis(axis, KtGeVector3d(1, 0, 0)), 0);
    EXPECT_TRUE(axis.isEqualTo(KtGeVector3d(0, 1, 0)));
    // A zero normal has no direction to derive an axis from, so the call fails with -1.
    EXPECT_EQ(getANewAxis(axis, KtGeVector3d(0, 0, 0)), -1);
}

TEST(PvModelerGeometry, LineMeetsPlaneUnlessParallel)
{
    KtGePoint3d at;
    // The plane z = 2.
    EXPECT_EQ(getInterPtByLinAndPlane(at, KtGePoint3d(1, 1, 0), KtGeVector3d(0, 0, 4), 0, 0, 1, -2),
              0);
    // The last four arguments are the plane's a, b, c and d in ax + by + cz + d = 0. The direction
    // need not have unit length: with (0, 0, 4) the plane is met at parameter 0.5.
    EXPECT_TRUE(at.isEqualTo(KtGePoint3d(1, 1, 2)));
    EXPECT_EQ(getInterPtByLinAndPlane(at, KtGePoint3d(1, 5, 0), KtGeVector3d(1, 0, 0), 0, 0, 1, -2),
              -1);
    // A parallel line fails with -1 and yields its own start point, replacing the (1, 1, 2) left
    // from the call above.
    EXPECT_TRUE(at.isEqualTo(KtGePoint3d(1, 5, 0)));
}

TEST(PvModelerGeometry, NullMassPropertiesAreZerosAndTheAxes)
{
    // The numbers, the centroid and the extents start with other values, so the zeros checked
    // below must have been written by the call.
    double volume = 7;
    KtGePoint3d centroid(1, 2, 3);
    double moments[3] = {1, 1, 1};
    double products[3] = {1, 1, 1};
    double principal[3] = {1, 1, 1};
    KtGeVector3d axes[3];
    double radii[3] = {1, 1, 1};
    KtDbExtents extents(KtGePoint3d(-1, -1, -1), KtGePoint3d(1, 1, 1));
    EXPECT_EQ(pvSpaGetNullMassProp(volume, centroid, moments, products, principal, axes, radii,
                                   extents),
              Tavo::eOk);
    EXPECT_EQ(volume, 0.0);
    EXPECT_TRUE(centroid.isEqualTo(KtGePoint3d::kOrigin));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(moments[i], 0.0);
        EXPECT_EQ(products[i], 0.0);
        EXPECT_EQ(principal[i], 0.0);
        EXPECT_EQ(radii[i], 0.0);
    }
    EXPECT_TRUE(axes[0].isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(axes[2].isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(extents.minPoint().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(KtGePoint3d::kOrigin));
}
