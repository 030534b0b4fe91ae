/*
 * Checks 3D vector length, normalisation, direction predicates, angles, projection and rotation
 * against known results. Zero vectors get the most attention: short forms fall back to a default
 * such as the Z axis, while forms with an ErrorCondition say which operand was at fault. Most
 * comparisons allow 1e-12, and exact ones are used where the result must not be rounded at all.
 */
#include "KtGeVector3d.h"

#include "KtGeConvert.h"
#include "KtGeMatrix3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kVector3dTol = 1e-12;

} // namespace

TEST(KtGeVector3d, Constants)
{
    expectVectorNear(KtGeVector3d::kIdentity, {0, 0, 0}, kVector3dTol);
    expectVectorNear(KtGeVector3d::kXAxis, {1, 0, 0}, kVector3dTol);
    expectVectorNear(KtGeVector3d::kYAxis, {0, 1, 0}, kVector3dTol);
    expectVectorNear(KtGeVector3d::kZAxis, {0, 0, 1}, kVector3dTol);
}

TEST(KtGeVector3d, LengthIsScaled)
{
    // Squaring 1e200 would overflow to infinity and squaring 1e-200 would underflow to 0, so these
    // lengths come out right only if the coordinates are scaled first.
    EXPECT_NEAR(KtGeVector3d(1e200, 1e200, 0).length() / 1e200, std::sqrt(2.0), 1e-15);
    EXPECT_EQ(KtGeVector3d(1e-200, 0, 0).length(), 1e-200);
    EXPECT_EQ(KtGeVector3d(0, 0, 0).length(), 0.0);
    EXPECT_NEAR(KtGeVector3d(1, 2, 2).length(), 3.0, kVector3dTol);

    // Along an axis the length is the coordinate's size exactly, whatever the signs of the
    // zeros; a coordinate that is not finite gives NaN there as anywhere.
    const double huge = 1.7976931348623157e308, tiny = 4.9406564584124654e-324;
    for (const KtGeVector3d &v : {KtGeVector3d(-3.5, 0, -0.0), KtGeVector3d(0, huge, 0),
                                  KtGeVector3d(-0.0, 0, -tiny), KtGeVector3d(0, 0, 1)}) {
        // One coordinate at most is nonzero in these vectors, so the sum of absolute values is the
        // exact length and can be compared without a tolerance.
        const double size = std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
        EXPECT_EQ(v.length(), size) << v.x << " " << v.y << " " << v.z;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(KtGeVector3d(inf, 0, 0).length()));
    EXPECT_TRUE(std::isnan(KtGeVector3d(0, -inf, 0).length()));
}

TEST(KtGeVector3d, Normalize)
{
    KtGeVector3d zero(0, 0, 0);
    // The 3D fallback direction is Z, whereas the 2D vector falls back to X.
    expectVectorNear(zero.normal(), {0, 0, 1}, kVector3dTol);
    // Works on a copy because normalize() changes the vector it is called on.
    expectVectorNear(KtGeVector3d(zero).normalize(), {0, 0, 1}, kVector3dTol);

    KtGe::ErrorCondition ec = KtGe::kOk;
    KtGeVector3d v(0, 0, 0);
    // The form with a condition reports the zero vector and does not replace it by the Z axis.
    v.normalize(KtGeContext::gTol, ec);
    EXPECT_EQ(ec, KtGe::kThisZero);
    expectVectorNear(v, {0, 0, 0}, kVector3dTol);

    // The zero test is inclusive: exactly the vector tolerance is still zero.
    EXPECT_TRUE(KtGeVector3d(1e-12, 0, 0).isZeroLength());
    expectVectorNear(KtGeVector3d(1e-12, 0, 0).normal(), {0, 0, 1}, kVector3dTol);
    // Just above the tolerance the vector counts as nonzero and its own direction is kept, as the
    // next line shows.
    EXPECT_FALSE(KtGeVector3d(2e-12, 0, 0).isZeroLength());
    expectVectorNear(KtGeVector3d(2e-12, 0, 0).normal(), {1, 0, 0}, kVector3dTol);

    v.set(3, 0, 4);
    // ec enters as kThisZero from the call above and must be set back to kOk.
    v.normalize(KtGeContext::gTol, ec);
    EXPECT_EQ(ec, KtGe::kOk);
    expectVectorNear(v, {0.6, 0, 0.8}, kVector3dTol);
    EXPECT_TRUE(v.isUnitLength());
    EXPECT_FALSE(KtGeVector3d(0, 0, 0).isUnitLength());
}

// One set of expected answers serves both forms, because in 3D they agree even for zero vectors:
// not parallel, not codirectional, but perpendicular. The condition form adds which operand was
// zero.
TEST(KtGeVector3d, ParallelCodirectionalPerpendicular)
{
    struct Case
    {
        const char *name;
        KtGeVector3d a, b;
        bool parallel, codir, perp;
        KtGe::ErrorCondition ec;
    };

    const Case cases[] = {
            {"same direction", {1, 0, 0}, {5, 0, 0}, true, true, false, KtGe::kOk},
            {"opposite", {1, 0, 0}, {-1, 0, 0}, true, false, false, KtGe::kOk},
            {"perpendicular", {1, 0, 0}, {0, 2, 0}, false, false, true, KtGe::kOk},
            {"oblique", {1, 1, 0}, {1, 0, 0}, false, false, false, KtGe::kOk},
            {"this zero", {0, 0, 0}, {1, 0, 0}, false, false, true, KtGe::kThisZero},
            {"argument zero", {1, 0, 0}, {0, 0, 0}, false, false, true, KtGe::kArg1Zero},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeTol &tol = KtGeContext::gTol;
        EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codir);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perp);
        // Seeded before each call with a code that no row expects, so a stale value cannot pass
        // for a result.
        KtGe::ErrorCondition ec = KtGe::kLinearlyDependentArg1Arg2Arg3;
        EXPECT_EQ(c.a.isParallelTo(c.b, tol, ec), c.parallel);
        EXPECT_EQ(ec, c.ec);
        ec = KtGe::kLinearlyDependentArg1Arg2Arg3;
        EXPECT_EQ(c.a.isCodirectionalTo(c.b, tol, ec), c.codir);
        EXPECT_EQ(ec, c.ec);
        ec = KtGe::kLinearlyDependentArg1Arg2Arg3;
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, tol, ec), c.perp);
        EXPECT_EQ(ec, c.ec);
    }
}

TEST(KtGeVector3d, EqualityIsComponentWise)
{
    // Each component on its own; the diagonal of the box is not measured.
    EXPECT_TRUE(KtGeVector3d(0, 0, 0).isEqualTo(KtGeVector3d(1e-12, -1e-12, 1e-12)));
    // A single component 1.1e-12 apart is enough to fail, while the line above passes with a
    // diagonal of about 1.73e-12.
    EXPECT_FALSE(KtGeVector3d(0, 0, 0).isEqualTo(KtGeVector3d(0, 0, 1.1e-12)));
    EXPECT_TRUE(KtGeVector3d(1, 2, 3) == KtGeVector3d(1, 2, 3));
    EXPECT_TRUE(KtGeVector3d(1, 2, 3) != KtGeVector3d(1, 2, 4));
}

TEST(KtGeVector3d, Angles)
{
    const KtGeVector3d x(1, 0, 0), y(0, 1, 0);
    EXPECT_NEAR(x.angleTo(y), kPi / 2, kVector3dTol);
    EXPECT_NEAR(x.angleTo(-x), kPi, kVector3dTol);
    // A zero vector has no direction; the angle is defined as exactly 0.
    EXPECT_EQ(x.angleTo(KtGeVector3d(0, 0, 0)), 0.0);
    // With a reference vector the angle is measured counter-clockwise about it and can exceed pi.
    // Seen along -Z, the turn from x to y takes the long way round, 3 pi / 2.
    EXPECT_NEAR(x.angleTo(y, KtGeVector3d(0, 0, -1)), 3 * kPi / 2, kVector3dTol);
    EXPECT_NEAR(x.angleTo(y, KtGeVector3d(0, 0, 1)), kPi / 2, kVector3dTol);
}

TEST(KtGeVector3d, PerpVectorAndLargestElement)
{
    expectVectorNear(KtGeVector3d(0, 0, 0).perpVector(), {0, 0, 0}, kVector3dTol);
    // Length 1e-13 is below the zero tolerance, so the result is the zero vector and not a unit
    // perpendicular. Callers must allow for that before using it as an axis.
    expectVectorNear(KtGeVector3d(1e-13, 0, 0).perpVector(), {0, 0, 0}, kVector3dTol);
    expectVectorNear(KtGeVector3d(2, 0, 0).perpVector(), {0, 1, 0}, kVector3dTol);

    // Returns the index of the component with the largest absolute value. On a tie the later index
    // wins: (1, 1, 1) gives 2 and (2, 2, 1) gives 1.
    EXPECT_EQ(KtGeVector3d(1, 1, 1).largestElement(), 2u);
    EXPECT_EQ(KtGeVector3d(2, 2, 1).largestElement(), 1u);
    EXPECT_EQ(KtGeVector3d(-3, 2, 1).largestElement(), 0u);
    EXPECT_EQ(KtGeVector3d(0, -3, 1).largestElement(), 1u);
}

TEST(KtGeVector3d, MirrorAndProject)
{
    KtGeVector3d v(1, 2, 3);
    // The component along the normal changes sign; the length 5 of the normal has no influence.
    expectVectorNear(v.mirror(KtGeVector3d(0, 0, 5)), {1, 2, -3}, kVector3dTol);
    // A zero normal falls back to the Z axis.
    expectVectorNear(KtGeVector3d(1, 2, 3).mirror(KtGeVector3d(0, 0, 0)), {1, 2, -3}, kVector3dTol);

    // A const vector, which shows that project and orthoProject return a new vector and leave
    // their operand as it was.
    const KtGeVector3d w(1, 2, 3);
    expectVectorNear(w.orthoProject(KtGeVector3d(0, 0, 2)), {1, 2, 0}, kVector3dTol);
    // Moves w along the direction until it lies in the plane: the step is 3 / 1 = 3, so (1, 2, 3)
    // - 3 * (1, 0, 1) = (-2, 2, 0).
    expectVectorNear(w.project(KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 1)), {-2, 2, 0},
                     kVector3dTol);

    struct Case
    {
        const char *name;
        KtGeVector3d normal, dir;
        KtGe::ErrorCondition ec;
        KtGeVector3d expected;
    };

    // In the failing rows the result is w unchanged, so ec is needed to tell failure from a vector
    // already in the plane. A direction inside the plane is refused because the projection would
    // divide by its zero dot product with the normal.
    const Case cases[] = {
            {"oblique", {0, 0, 1}, {1, 0, 1}, KtGe::kOk, {-2, 2, 0}},
            {"zero normal", {0, 0, 0}, {1, 0, 1}, KtGe::kArg1Zero, w},
            {"zero direction", {0, 0, 1}, {0, 0, 0}, KtGe::kArg2Zero, w},
            {"direction in the plane", {0, 0, 1}, {1, 1, 0}, KtGe::kArgsPerpendicular, w},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects kThisZero, so the check proves that project() set the code, kOk included.
        KtGe::ErrorCondition ec = KtGe::kThisZero;
        const KtGeVector3d r = w.project(c.normal, c.dir, KtGeContext::gTol, ec);
        EXPECT_EQ(ec, c.ec);
        expectVectorNear(r, {c.expected.x, c.expected.y, c.expected.z}, kVector3dTol);
    }

    KtGe::ErrorCondition ec = KtGe::kOk;
    // A zero normal returns the vector unchanged and is reported as kThisZero here, while
    // project() above reports kArg1Zero for it.
    expectVectorNear(w.orthoProject(KtGeVector3d(0, 0, 0), KtGeContext::gTol, ec), {1, 2, 3},
                     kVector3dTol);
    EXPECT_EQ(ec, KtGe::kThisZero);
    expectVectorNear(w.orthoProject(KtGeVector3d(0, 3, 0), KtGeContext::gTol, ec), {1, 0, 3},
                     kVector3dTol);
    EXPECT_EQ(ec, KtGe::kOk);
}

TEST(KtGeVector3d, MatrixOperations)
{
    // Vectors ignore translation and the projective row.
    KtGeMatrix3d m = KtGeMatrix3d::translation(KtGeVector3d(5, 6, 7));
    // Dividing by this entry would halve the vector and adding the translation would give (6, 8,
    // 10); the expected (1, 2, 3) excludes both.
    m.entry[3][3] = 2.0;
    expectVectorNear(KtGeVector3d(1, 2, 3).transformBy(m), {1, 2, 3}, kVector3dTol);

    expectVectorNear(KtGeVector3d(1, 0, 0).rotateBy(kPi / 2, KtGeVector3d(0, 0, 1)), {0, 1, 0},
                     kVector3dTol);
    // A true rotation by 5e-11 would give y = 5e-11, far outside the 1e-12 allowed here. The
    // expected result means such a tiny angle is treated as no rotation.
    expectVectorNear(KtGeVector3d(1, 0, 0).rotateBy(5e-11, KtGeVector3d(0, 0, 1)), {1, 0, 0},
                     kVector3dTol);

    // Relies on the implicit conversion of a vector to a matrix, which yields a translation.
    const KtGeMatrix3d t = KtGeVector3d(1, 2, 3);
    EXPECT_TRUE(t.isEqualTo(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3))));
}

// The rotation axis normally follows from the two vectors; the reference matters when they are
// opposite, since any perpendicular axis would then do. A reference that is not perpendicular is
// replaced, here by (0, 1, 0), the same vector perpVector() gives for the X direction.
TEST(KtGeVector3d, RotateTo)
{
    struct Case
    {
        const char *name;
        KtGeVector3d from, to, reference;
        KtGeMatrix3d expected;
    };

    const KtGeVector3d x(1, 0, 0);
    // In the quarter turn the reference is left at its default because x cross (0, 3, 0) already
    // fixes the axis as +Z. The length 3 plays no part: the result is a pure rotation.
    const Case cases[] = {
            {"codirectional", x, {2, 0, 0}, {0, 0, 1}, KtGeMatrix3d()},
            {"opposite, reference usable",
             x,
             -x,
             {0, 0, 1},
             KtGeMatrix3d::rotation(kPi, KtGeVector3d(0, 0, 1))},
            {"opposite, reference not perpendicular",
             x,
             -x,
             {1, 0, 0},
             KtGeMatrix3d::rotation(kPi, KtGeVector3d(0, 1, 0))},
            {"quarter turn",
             x,
             {0, 3, 0},
             {},
             KtGeMatrix3d::rotation(kPi / 2, KtGeVector3d(0, 0, 1))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeMatrix3d m = c.from.rotateTo(c.to, c.reference);
        EXPECT_TRUE(m.isEqualTo(c.expected, KtGeTol()));
        // Checks the purpose as well as the entries: the rotated vector must point the same way as
        // the target, not merely be parallel to it.
        EXPECT_TRUE((m * c.from).isCodirectionalTo(c.to));
    }
}
