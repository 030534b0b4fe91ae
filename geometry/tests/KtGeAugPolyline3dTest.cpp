/*
 * Exercises a 3D polyline that carries a vector per fit point and an approximation tolerance,
 * through the public class and then its implementation class. The points and vectors are simple
 * functions of their index, so expected values can be read off directly. The tests follow the data
 * through construction, sampling from a curve, setters, transformation, copying and assignment,
 * with equality covering the vectors as well as the points. The last test looks at array capacity,
 * which the public interface tests do not examine.
 */
#include "KtGeAugPolyline3d.h"

#include "KtGeAugPolyline3dImp.h"
#include "KtGeCircArc3d.h"
#include "KtGeKnotVector.h"
#include "KtGeMatrix3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

KtArray<KtGePoint3d> linePoints(int count)
{
    KtArray<KtGePoint3d> result;
    for (int i = 0; i < count; ++i)
        result.append(KtGePoint3d(i, 0.0, 0.0));
    return result;
}

// The array is created with room for count elements and a growth step of 8 but holds none until
// the appends. Its physical length therefore ends equal to count, which the storage test relies
// on. The fixed y of 1 keeps the vector at index 0 from being zero.
KtArray<KtGeVector3d> vectors(int count, double scale = 1.0)
{
    KtArray<KtGeVector3d> result(count, 8);
    for (int i = 0; i < count; ++i)
        result.append(KtGeVector3d(scale * i, 1.0, 0.0));
    return result;
}

} // namespace

TEST(KtGeAugPolyline3d, ConstructionKeepsPointsVectorsAndTolerance)
{
    // An empty knot vector is accepted; three points one unit apart then end at parameter 2. No
    // tolerance is passed, so the global point tolerance applies.
    const KtGeAugPolyline3d poly(KtGeKnotVector(), linePoints(3), vectors(3));
    EXPECT_EQ(poly.type(), KtGe::kAugPolyline3d);
    EXPECT_TRUE(poly.isKindOf(KtGe::kPolyline3d));
    EXPECT_EQ(poly.numFitPoints(), 3);
    EXPECT_TRUE(poly.getPoint(2).isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(poly.getVector(2).isEqualTo(KtGeVector3d(2, 1, 0)));
    EXPECT_DOUBLE_EQ(poly.approxTol(), KtGeContext::gTol.pointTol());
    EXPECT_NEAR(poly.endParam(), 2.0, kPvGeTestTol);

    const KtGeAugPolyline3d empty;
    EXPECT_EQ(empty.type(), KtGe::kAugPolyline3d);
    EXPECT_EQ(empty.numFitPoints(), 0);
    KtArray<KtGeVector3d> got;
    empty.getD1Vectors(got);
    EXPECT_EQ(got.logicalLength(), 0);
}

// Building from a curve stores the tolerance and the sampled points but no vectors, so
// getD1Vectors returns an empty array.
TEST(KtGeAugPolyline3d, FromCurveSamplesWithoutVectors)
{
    const KtGeCircArc3d circle(KtGePoint3d::kOrigin, KtGeVector3d(0, 0, 1), 1.0);
    const double quarter = std::acos(-1.0) / 2.0;
    const KtGeAugPolyline3d poly(circle, 0.0, quarter, 0.01);

    EXPECT_DOUBLE_EQ(poly.approxTol(), 0.01);
    KtArray<KtGeVector3d> got;
    poly.getD1Vectors(got);
    EXPECT_EQ(got.logicalLength(), 0);

    KtArray<KtGePoint3d> expected;
    KtArray<double> params;
    // The reference points come from the circle's own sampler with the same range and tolerance,
    // so the polyline must hold exactly those samples. More than two are required, as otherwise
    // the end points alone would satisfy the test.
    circle.getSamplePoints(0.0, quarter, 0.01, expected, params);
    ASSERT_GT(expected.logicalLength(), 2);
    KtArray<KtGePoint3d> pts;
    poly.getPoints(pts);
    ASSERT_EQ(pts.logicalLength(), expected.logicalLength());
    for (int i = 0; i < pts.logicalLength(); ++i)
        EXPECT_TRUE(pts[i].isEqualTo(expected[i])) << i;
    EXPECT_TRUE(pts.first().isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_TRUE(pts.last().isEqualTo(KtGePoint3d(0, 1, 0)));
    // The interval follows the samples, so evaluation works straight away.
    EXPECT_GT(poly.endParam(), 1.5);
}

TEST(KtGeAugPolyline3d, SettersAndSecondDerivatives)
{
    KtGeAugPolyline3d poly(linePoints(3), vectors(3));
    // The setters return the polyline itself, which allows this chain.
    poly.setVector(1, KtGeVector3d(0, 0, 5)).setPoint(1, KtGePoint3d(1, 2, 3)).setApproxTol(0.5);
    EXPECT_TRUE(poly.getVector(1).isEqualTo(KtGeVector3d(0, 0, 5)));
    EXPECT_TRUE(poly.getPoint(1).isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(poly.approxTol(), 0.5);

    // Second derivatives are not kept: the value set here is ignored, and reading it back gives
    // kIdentity.
    poly.setD2Vector(0, KtGeVector3d(1, 1, 1));
    EXPECT_TRUE(poly.getD2Vector(0).isEqualTo(KtGeVector3d::kIdentity));
    // Filled with recognisable values to show that getD2Vectors leaves the caller's array alone:
    // element 2 is still (7 · 2, 1, 0).
    KtArray<KtGeVector3d> three = vectors(3, 7.0);
    poly.getD2Vectors(three);
    ASSERT_EQ(three.logicalLength(), 3);
    EXPECT_TRUE(three[2].isEqualTo(KtGeVector3d(14, 1, 0)));
}

TEST(KtGeAugPolyline3d, TransformMovesPointsNotVectors)
{
    KtGeAugPolyline3d poly(linePoints(2), vectors(2));
    poly.transformBy(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 4)));
    EXPECT_TRUE(poly.getPoint(1).isEqualTo(KtGePoint3d(1, 0, 4)));
    EXPECT_TRUE(poly.getVector(1).isEqualTo(KtGeVector3d(1, 1, 0)));
}

// A copy owns its vectors, so changing vector 0 in the copy leaves the source at (0, 1, 0) and
// makes the two unequal. The tolerance is copied too.
TEST(KtGeAugPolyline3d, CopiesAreDeepAndCompareVectors)
{
    KtGeAugPolyline3d poly(linePoints(3), vectors(3));
    poly.setApproxTol(0.25);
    KtGeAugPolyline3d copy(poly);
    EXPECT_TRUE(copy.isEqualTo(poly));
    EXPECT_DOUBLE_EQ(copy.approxTol(), 0.25);

    copy.setVector(0, KtGeVector3d(9, 9, 9));
    EXPECT_TRUE(poly.getVector(0).isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_FALSE(copy.isEqualTo(poly));

    // Same points, fewer vectors: not equal.
    const KtGeAugPolyline3d shorter(linePoints(3), vectors(2));
    EXPECT_FALSE(shorter.isEqualTo(poly));

    KtGeAugPolyline3d assigned;
    assigned = poly;
    EXPECT_TRUE(assigned.isEqualTo(poly));
    EXPECT_EQ(assigned.type(), KtGe::kAugPolyline3d);
}

TEST(KtGeAugPolyline3dImp, AssignmentSizesVectorStorage)
{
    // Storage larger than the count shows that growth goes to the count, not the source's storage.
    KtArray<KtGeVector3d> roomyVectors(12, 8);
    for (int i = 0; i < 5; ++i)
        roomyVectors.append(KtGeVector3d(i, 0, 0));
    const KtGeAugPolyline3dImp five(linePoints(5), roomyVectors);
    // The constructor keeps the capacity of the array it is given, 12 for 5 elements. Without that
    // gap the next assignment could not tell growth to the count from growth to the capacity.
    ASSERT_EQ(five.vectors().physicalLength(), 12);

    KtGeAugPolyline3dImp two(linePoints(2), vectors(2));
    ASSERT_EQ(two.vectors().physicalLength(), 2);
    two = five;
    EXPECT_EQ(two.vectors().physicalLength(), 5);
    EXPECT_EQ(two.vectors().logicalLength(), 5);
    EXPECT_TRUE(two.isEqualTo(five));

    // The opposite direction: the copy starts with capacity 12, and assigning a shorter source
    // lowers the logical length to 2 without shrinking the storage.
    KtGeAugPolyline3dImp roomy(five);
    // The scale of 3 makes vector 1 equal to (3, 1, 0), distinct from the (1, 0, 0) held before,
    // so a stale element would show.
    const KtGeAugPolyline3dImp small(linePoints(2), vectors(2, 3.0));
    roomy = small;
    EXPECT_EQ(roomy.vectors().physicalLength(), 12);
    EXPECT_EQ(roomy.vectors().logicalLength(), 2);
    EXPECT_TRUE(roomy.getVector(1).isEqualTo(KtGeVector3d(3, 1, 0)));
    EXPECT_TRUE(roomy.isEqualTo(small));
}
