/*
 * Checks 2D vector normalisation, angles, direction predicates and transforms against
 * hand-computed values. Several operations exist in two forms: the short one substitutes a default
 * for a zero vector, while the one taking a tolerance and an ErrorCondition reports the zero. The
 * tests pin both, since they give different answers for the same input.
 */
#include "KtGeVector2d.h"

#include "KtGeConvert.h"
#include "KtGeMatrix2d.h"

#include <gtest/gtest.h>

namespace {

constexpr double kVector2dTol = 1e-12;
} // namespace

TEST(KtGeVector2d, NormalizeFallsBackToXAxis)
{
    const KtGeVector2d n = KtGeVector2d(0, 0).normal();
    EXPECT_EQ(n.x, 1.0);
    EXPECT_EQ(n.y, 0.0);

    KtGeVector2d v(0, 0);
    KtGe::ErrorCondition ec = KtGe::kOk;
    // Unlike normal() above, this form leaves a zero vector untouched and reports it through ec.
    v.normalize(KtGeContext::gTol, ec);
    EXPECT_EQ(ec, KtGe::kThisZero);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 0.0);

    // ec still holds kThisZero here, so the check below also shows that success resets it.
    v.set(3, 4).normalize(KtGeContext::gTol, ec);
    EXPECT_EQ(ec, KtGe::kOk);
    EXPECT_NEAR(v.x, 0.6, kVector2dTol);
    EXPECT_NEAR(v.y, 0.8, kVector2dTol);
    EXPECT_TRUE(v.isUnitLength());
}

// angle() counts counter-clockwise from the X axis up to 2 pi, so (0, -1) gives 3 pi / 2 and not
// -pi / 2; the zero vector gives that value too. angleTo() is unsigned and does not exceed pi:
// from (1, 0) to (0, -2) it is pi / 2.
TEST(KtGeVector2d, Angle)
{
    struct Case
    {
        const char *name;
        KtGeVector2d v;
        double angle;
    };

    const Case cases[] = {
            {"zero vector", {0, 0}, 3 * kPi / 2}, {"x axis", {1, 0}, 0.0},
            {"y axis", {0, 1}, kPi / 2},          {"negative x", {-1, 0}, kPi},
            {"negative y", {0, -1}, 3 * kPi / 2}, {"fourth quadrant", {1, -1}, 7 * kPi / 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.v.angle(), c.angle, kVector2dTol);
    }
    EXPECT_NEAR(KtGeVector2d(1, 0).angleTo(KtGeVector2d(0, -2)), kPi / 2, kVector2dTol);
    EXPECT_NEAR(KtGeVector2d(1, 0).angleTo(KtGeVector2d(-2, 0)), kPi, kVector2dTol);
}

TEST(KtGeVector2d, ParallelAndPerpendicular)
{
    struct Case
    {
        const char *name;
        KtGeVector2d a, b;
        bool parallel, codir, perp; // forms without condition
        bool parallelEc, perpEc;    // forms with condition
        KtGe::ErrorCondition ec;
    };

    // With a condition, a zero vector makes both predicates false. If both vectors are zero, this
    // is the one reported.
    const Case cases[] = {
            {"same direction", {1, 1}, {2, 2}, true, true, false, true, false, KtGe::kOk},
            {"opposite", {1, 1}, {-2, -2}, true, false, false, true, false, KtGe::kOk},
            {"perpendicular", {1, 1}, {-1, 1}, false, false, true, false, true, KtGe::kOk},
            // Without a condition a zero vector normalises to the X axis.
            {"two zeros", {0, 0}, {0, 0}, true, true, true, false, false, KtGe::kThisZero},
            {"zero and x axis", {3, 0}, {0, 0}, true, true, true, false, false, KtGe::kArg1Zero},
            {"zero and y axis", {0, 0}, {0, 3}, false, false, true, false, false, KtGe::kThisZero},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codir);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perp);
        // Seeded with a code no row expects, so a call that failed to set ec would be noticed.
        KtGe::ErrorCondition ec = KtGe::kArgsPerpendicular;
        EXPECT_EQ(c.a.isParallelTo(c.b, KtGeContext::gTol, ec), c.parallelEc);
        EXPECT_EQ(ec, c.ec);
        ec = KtGe::kArgsPerpendicular;
        EXPECT_EQ(c.a.isPerpendicularTo(c.b, KtGeContext::gTol, ec), c.perpEc);
        EXPECT_EQ(ec, c.ec);
    }
}

TEST(KtGeVector2d, RotateMirrorTransform)
{
    KtGeVector2d v(1, 0);
    v.rotateBy(kPi / 2);
    EXPECT_NEAR(v.x, 0.0, kVector2dTol);
    EXPECT_NEAR(v.y, 1.0, kVector2dTol);

    // Reflection across the line y = x.
    v.set(1, 0).mirror(KtGeVector2d(2, 2));
    EXPECT_NEAR(v.x, 0.0, kVector2dTol);
    EXPECT_NEAR(v.y, 1.0, kVector2dTol);

    // Vectors ignore the translation column.
    KtGeMatrix2d m = KtGeMatrix2d::translation(KtGeVector2d(5, 5));
    // Doubles x, so (1, 1) becomes (2, 1); if the translation were applied the result would be (7,
    // 6).
    m.entry[0][0] = 2.0;
    v.set(1, 1).transformBy(m);
    EXPECT_NEAR(v.x, 2.0, kVector2dTol);
    EXPECT_NEAR(v.y, 1.0, kVector2dTol);
    EXPECT_TRUE(KtGeVector2d(1, 0).isEqualTo(KtGeVector2d(1, 1e-12)));
    // A difference of exactly 1e-12 still counts as equal on the line above; twice that does not.
    EXPECT_FALSE(KtGeVector2d(1, 0).isEqualTo(KtGeVector2d(1, 2e-12)));
}
