/*
 * Checks a 3D bounding block that has two forms: an axis-aligned box given by two corners, and a
 * parallelepiped given by a base and three edges. The tests build a block, change it through calls
 * that can be chained, and compare its axis-aligned extent with worked values. Where the form
 * matters they also ask isBox, because two blocks of equal extent can differ in form. Many tests
 * reuse one block, so a check depends on the calls before it.
 */
#include "KtGeBoundBlock3d.h"

#include "KtGeBoundBlock3dImp.h"
#include "KtGeConvert.h"
#include "KtGeMatrix3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kR2 = std::sqrt(2.0);

// Works for both forms, since getMinMaxPoints gives the axis-aligned extent of a parallelepiped
// too. It therefore cannot tell the forms apart or show that a turned block is thinner than its
// extent.
void expectMinMax(const KtGeBoundBlock3d &block, const KtGePoint3d &min, const KtGePoint3d &max)
{
    KtGePoint3d lo, hi;
    block.getMinMaxPoints(lo, hi);
    expectPointNear(lo, min, kPvGeTestTol);
    expectPointNear(hi, max, kPvGeTestTol);
}

TEST(KtGeBoundBlock3d, ExtendGrowsFromTheEmptyBox)
{
    KtGeBoundBlock3d block;
    EXPECT_EQ(block.type(), KtGe::kBoundBlock3d);
    EXPECT_TRUE(block.isBox());
    EXPECT_FALSE(block.contains(KtGePoint3d::kOrigin));
    block.extend(KtGePoint3d(1, 2, 3));
    expectMinMax(block, {1, 2, 3}, {1, 2, 3});
    // The corners are merged per coordinate: (1, 2, 3) with (-1, 5, 0) gives the minimum (-1, 2,
    // 0) and the maximum (1, 5, 3).
    block.extend(KtGePoint3d(-1, 5, 0));
    expectMinMax(block, {-1, 2, 0}, {1, 5, 3});

    // Inverted corners are kept as passed, contain nothing and reset on extend.
    block.set(KtGePoint3d(1, 1, 1), KtGePoint3d(0, 0, 0));
    expectMinMax(block, {1, 1, 1}, {0, 0, 0});
    EXPECT_FALSE(block.contains(KtGePoint3d(0.5, 0.5, 0.5)));
    EXPECT_FALSE(block.contains(KtGePoint3d(1, 1, 1)));
    // The inverted box counts as empty, so the result is the new point alone and not a union with
    // the old corners.
    block.extend(KtGePoint3d(4, 4, 4));
    expectMinMax(block, {4, 4, 4}, {4, 4, 4});

    // Shrinking past the half-size empties a box.
    block.set(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 2)).swell(1);
    expectMinMax(block, {-1, -1, -1}, {3, 3, 3});
    // The box has side 4 and half-size 2. Moving each face in by 2.5 would put the minimum at 1.5
    // and the maximum at 0.5, so not even the centre (1, 1, 1) is left inside.
    block.swell(-2.5);
    EXPECT_FALSE(block.contains(KtGePoint3d(1, 1, 1)));
}

TEST(KtGeBoundBlock3d, ParallelepipedFromBaseAndEdges)
{
    KtGeBoundBlock3d block(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 1, 0), KtGeVector3d(-1, 1, 0),
                           KtGeVector3d(0, 0, 1));
    EXPECT_FALSE(block.isBox());
    KtGePoint3d base;
    KtGeVector3d e1, e2, e3;
    block.get(base, e1, e2, e3);
    expectPointNear(base, {0, 0, 0}, kPvGeTestTol);
    expectPointNear(KtGePoint3d::kOrigin + e1, {1, 1, 0}, kPvGeTestTol);
    expectPointNear(KtGePoint3d::kOrigin + e2, {-1, 1, 0}, kPvGeTestTol);
    expectPointNear(KtGePoint3d::kOrigin + e3, {0, 0, 1}, kPvGeTestTol);
    // In plan the corners are (0, 0), (1, 1), (0, 2) and (-1, 1), which gives x from -1 to 1 and y
    // from 0 to 2.
    expectMinMax(block, {-1, 0, 0}, {1, 2, 1});

    struct Case
    {
        const char *name;
        KtGePoint3d point;
        bool want;
    } const cases[] = {
            {"centre", {0, 1, 0.5}, true},
            {"on a face", {0.5, 0.5, 0.5}, true},
            {"within the tolerance off a face", {0.5 + 5e-11, 0.5 - 5e-11, 0.5}, true},
            {"inside the axis box, outside the block", {0.9, 0.2, 0.5}, false},
            {"above the top", {0, 1, 1.001}, false},
    };

    for (const Case &c : cases) {
        // The point (0.9, 0.2) shows why the extent is not enough: written as a * e1 + b * e2 it
        // needs a = 0.55 and b = -0.35, and the negative b puts it outside the block.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(block.contains(c.point), c.want);
    }

    // All edges zero: a box holding only the base.
    block.set(KtGePoint3d(3, 4, 5), KtGeVector3d(), KtGeVector3d(), KtGeVector3d());
    EXPECT_TRUE(block.isBox());
    expectMinMax(block, {3, 4, 5}, {3, 4, 5});
}

// One edge used to get a guide axis parallel to itself when it lay along a world axis, leaving
// the block with two zero edges that contained every point beside it.
TEST(KtGeBoundBlock3d, SingleEdgeBlockIsThin)
{
    const KtGeVector3d zero;

    struct Case
    {
        const char *name;
        KtGeVector3d e1, e2, e3;
        // The inside point is the middle of the edge. The beside points leave it in two different
        // directions, so a block that is open in just one of them still fails.
        KtGePoint3d inside, beside1, beside2;
    } const cases[] = {
            {"along x", {2, 0, 0}, zero, zero, {1, 0, 0}, {1, 5, 0}, {1, 0, 5}},
            {"along y", zero, {0, 2, 0}, zero, {0, 1, 0}, {5, 1, 0}, {0, 1, 5}},
            {"along z", zero, zero, {0, 0, 2}, {0, 0, 1}, {5, 0, 1}, {0, 5, 1}},
            {"oblique", {1, 2, 3}, zero, zero, {0.5, 1, 1.5}, {0.5, 1, 2.5}, {1.5, 1, 1.5}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeBoundBlock3d block(KtGePoint3d::kOrigin, c.e1, c.e2, c.e3);
        EXPECT_TRUE(block.contains(c.inside));
        EXPECT_FALSE(block.contains(c.beside1));
        EXPECT_FALSE(block.contains(c.beside2));
    }
}

TEST(KtGeBoundBlock3d, ExtendParallelepipedMovesTheNearFace)
{
    KtGeBoundBlock3d block(KtGePoint3d(0, 0, 0), KtGeVector3d(2, 0, 0), KtGeVector3d(0, 2, 0),
                           KtGeVector3d(0, 0, 2));
    // The point lies beyond the x = 2 face only, so that face moves to x = 5 and the other five
    // stay.
    block.extend(KtGePoint3d(5, 1, 1));
    expectMinMax(block, {0, 0, 0}, {5, 2, 2});
    EXPECT_TRUE(block.contains(KtGePoint3d(5, 1, 1)));
    block.extend(KtGePoint3d(-3, 1, 1)).extend(KtGePoint3d(1, 1, 1)); // inside: no change
    expectMinMax(block, {-3, 0, 0}, {5, 2, 2});
    block.swell(1);
    expectMinMax(block, {-4, -1, -1}, {6, 3, 3});
}

TEST(KtGeBoundBlock3d, TransformKeepsBoxesOnlyWhenAxisAligned)
{
    KtGeBoundBlock3d block(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 1, 1));
    // A quarter turn maps (x, y) to (-y, x), so the edges still lie along axes and the box form
    // survives: x from 0 to 2 becomes y from 0 to 2, and y from 0 to 1 becomes x from -1 to 0.
    block.transformBy(KtGeMatrix3d::rotation(kPi / 2, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin));
    EXPECT_TRUE(block.isBox());
    expectMinMax(block, {-1, 0, 0}, {0, 2, 1});

    // A box with no thickness in y and z. After 30 degrees its far end is (2 cos 30, 2 sin 30) =
    // (sqrt(3), 1), and the old end (2, 0, 0) must no longer be inside.
    block.set(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0));
    block.transformBy(KtGeMatrix3d::rotation(kPi / 6, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin));
    EXPECT_FALSE(block.isBox());
    EXPECT_TRUE(block.contains(KtGePoint3d(std::sqrt(3.0), 1, 0)));
    EXPECT_FALSE(block.contains(KtGePoint3d(2, 0, 0)));
    // Going to the box form replaces the turned segment by its axis-aligned extent, so the block
    // now covers the whole rectangle around it.
    block.setToBox(true);
    expectMinMax(block, {0, 0, 0}, {std::sqrt(3.0), 1, 0});

    block.translateBy(KtGeVector3d(1, 1, 1));
    expectMinMax(block, {1, 1, 1}, {std::sqrt(3.0) + 1, 2, 1});
    block.set(KtGePoint3d(1, 1, 1), KtGePoint3d(2, 2, 2)).scaleBy(2, KtGePoint3d::kOrigin);
    expectMinMax(block, {2, 2, 2}, {4, 4, 4});
    // Leaving the box form keeps the extent [2, 4]. Halving about the corner (2, 2, 2) fixes that
    // corner and brings the other to 3.
    block.setToBox(false).scaleBy(0.5, KtGePoint3d(2, 2, 2));
    expectMinMax(block, {2, 2, 2}, {3, 3, 3});

    // rotateBy keeps the parallelepiped form and its half-lengths.
    block.set(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 2));
    // Unlike transformBy above, a quarter turn here ends in the parallelepiped form although the
    // result is axis-aligned.
    block.rotateBy(kPi / 2, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin);
    EXPECT_FALSE(block.isBox());
    expectMinMax(block, {-2, 0, 0}, {0, 2, 2});
}

TEST(KtGeBoundBlock3d, IsDisjoint)
{
    const KtGeBoundBlock3d unit(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1));
    // Two cubes turned about different axes; with gap d they are apart only along y, which is
    // none of their face normals but the cross product of a z edge and an x edge.
    auto turnedAboutZ = [] {
        // The edges have length 2, and the block reaches y = sqrt(2) along the vertical edge at x
        // = 0.
        return KtGeBoundBlock3d(KtGePoint3d(0, -kR2, -1), KtGeVector3d(kR2, kR2, 0),
                                KtGeVector3d(-kR2, kR2, 0), KtGeVector3d(0, 0, 2));
    };
    auto turnedAboutX = [](double d) {
        // The lowest y is 2 * sqrt(2) + d - sqrt(2) = sqrt(2) + d, on an edge parallel to x at z =
        // 0. It crosses over the other cube's vertical edge, so d is exactly the gap between the
        // two.
        return KtGeBoundBlock3d(KtGePoint3d(-1, 2 * kR2 + d, -kR2), KtGeVector3d(2, 0, 0),
                                KtGeVector3d(0, kR2, kR2), KtGeVector3d(0, -kR2, kR2));
    };

    struct Case
    {
        const char *name;
        KtGeBoundBlock3d a, b;
        bool want;
    } const cases[] = {
            {"overlapping boxes", unit, KtGeBoundBlock3d({0.5, 0.5, 0.5}, {2, 2, 2}), false},
            {"boxes apart on z", unit, KtGeBoundBlock3d({0, 0, 1.1}, {1, 1, 2}), true},
            {"touching boxes", unit, KtGeBoundBlock3d({1, 0, 0}, {2, 1, 1}), false},
            {"box and turned block overlapping", turnedAboutZ(), unit, false},
            {"turned block and box apart", turnedAboutZ(), KtGeBoundBlock3d({1.5, 0, 0}, {2, 1, 1}),
             true},
            {"apart only on a cross-product axis", turnedAboutZ(), turnedAboutX(0.1), true},
            {"same pair overlapping", turnedAboutZ(), turnedAboutX(-0.1), false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders are tested because the answer must not depend on which block supplies the
        // axes.
        EXPECT_EQ(c.a.isDisjoint(c.b), c.want);
        EXPECT_EQ(c.b.isDisjoint(c.a), c.want);
    }
}

TEST(KtGeBoundBlock3d, CopyAndEquality)
{
    KtGeBoundBlock3d a(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 1, 0), KtGeVector3d(-1, 1, 0),
                       KtGeVector3d(0, 0, 1));
    KtGeBoundBlock3d b(a);
    EXPECT_TRUE(a == b);
    // Swelling the copy must leave the source alone, otherwise the two would still compare equal.
    b.swell(1);
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(b.isBox());
    b.setToBox(true);
    EXPECT_FALSE(a == b); // same extent, other form
}

} // namespace
