/*
 * Checks the 4x4 matrix class on products, rotations, plane systems, inversion, singularity tests,
 * alignment and conversion to plane coordinates. Each test builds its own matrices, so the tests
 * share no state and can run in any order. Several tests walk a table of named cases, with
 * SCOPED_TRACE putting the case name into a failure message. Expected values can be worked out by
 * hand or come from a second route to the same result.
 */
#include "KtGeMatrix3d.h"

#include "KtGeConvert.h"
#include "KtGeMatrix2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Puts the vectors into the first three columns and o into the fourth as they are. Neither unit
// length nor right angles are required, so the tests can build singular and skewed matrices with
// it.
KtGeMatrix3d fromColumns(const KtGeVector3d &x, const KtGeVector3d &y, const KtGeVector3d &z,
                         const KtGePoint3d &o = KtGePoint3d::kOrigin)
{
    KtGeMatrix3d m;
    return m.setCoordSystem(o, x, y, z);
}
} // namespace

TEST(KtGeMatrix3d, IdentityAndProducts)
{
    EXPECT_TRUE(KtGeMatrix3d().isEqualTo(KtGeMatrix3d::kIdentity));
    // entry takes the row first: a translation lies in entry[0..2][3], and row 3 is the projective
    // row.
    EXPECT_EQ(KtGeMatrix3d::kIdentity.entry[3][3], 1.0);
    EXPECT_EQ(KtGeMatrix3d::kIdentity.entry[0][3], 0.0);
    EXPECT_NEAR(KtGeMatrix3d().det(), 1.0, 1e-15);

    // Products apply the right-hand matrix first.
    const KtGeMatrix3d t = KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0));
    const KtGeMatrix3d r = KtGeMatrix3d::rotation(kPi / 2, KtGeVector3d(0, 0, 1));
    // r turns (1, 0, 0) to (0, 1, 0), then t moves that to (1, 1, 0). The other order would move
    // first and end at (0, 2, 0).
    EXPECT_TRUE(((t * r) * KtGePoint3d(1, 0, 0)).isEqualTo(KtGePoint3d(1, 1, 0)));
    // postMultBy and preMultBy change the matrix they are called on, hence the copies of t.
    EXPECT_TRUE(KtGeMatrix3d(t).postMultBy(r).isEqualTo(t * r));
    EXPECT_TRUE(KtGeMatrix3d(t).preMultBy(r).isEqualTo(r * t));
    EXPECT_TRUE((r * t).transpose().transpose().isEqualTo(r * t));
    EXPECT_EQ(t.transpose().entry[3][0], 1.0);
}

TEST(KtGeMatrix3d, Rotation)
{
    struct Case
    {
        const char *name;
        double angle;
        KtGeVector3d axis;
        KtGePoint3d center, in, out;
    };

    const KtGePoint3d o = KtGePoint3d::kOrigin;
    // The turn of 120 degrees about the diagonal cycles the axes, so x goes to y. The half turn
    // about the vertical line through (1, 1) maps x to 2 - x and y to 2 - y and keeps z, so (0, 0,
    // 5) lands on (2, 2, 5). The last two rows pin the angle limits: 5e-11 is too small and 2e10
    // too large to turn anything.
    const Case cases[] = {
            {"quarter turn about z", kPi / 2, {0, 0, 1}, o, {1, 0, 0}, {0, 1, 0}},
            {"about -z", kPi / 2, {0, 0, -1}, o, {1, 0, 0}, {0, -1, 0}},
            {"axis length ignored", kPi / 2, {0, 0, 2}, o, {1, 0, 0}, {0, 1, 0}},
            {"zero axis acts as z", kPi / 2, {0, 0, 0}, o, {1, 0, 0}, {0, 1, 0}},
            {"about x", kPi / 2, {3, 0, 0}, o, {0, 1, 0}, {0, 0, 1}},
            {"about diagonal", 2 * kPi / 3, {1, 1, 1}, o, {1, 0, 0}, {0, 1, 0}},
            {"about an off-origin centre", kPi, {0, 0, 1}, {1, 1, 0}, {0, 0, 5}, {2, 2, 5}},
            {"tiny angle is the identity", 5e-11, {0, 0, 1}, o, {1, 0, 0}, {1, 0, 0}},
            {"huge angle is the identity", 2e10, {0, 0, 1}, o, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeMatrix3d m = KtGeMatrix3d::rotation(c.angle, c.axis, c.center);
        const KtGePoint3d p = m * c.in;
        // kPi is a rounded value, so a quarter turn leaves a cosine near 6e-17 instead of 0 and
        // the points can only agree within a tolerance.
        EXPECT_TRUE(p.isEqualTo(c.out, KtGeTol())) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_TRUE(KtGeMatrix3d::rotation(5e-11, KtGeVector3d(1, 2, 3)).isEqualTo(KtGeMatrix3d()));
}

TEST(KtGeMatrix3d, PlaneToWorld)
{
    struct Case
    {
        const char *name;
        KtGeVector3d normal, x, y;
    };

    // The expected axes form a right-handed system with the normal: for -z, (-1, 0, 0) x (0, 1, 0)
    // = (0, 0, -1). A zero normal gets the same X and Y axes as +z.
    const Case cases[] = {
            {"+z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
            {"-z", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
            {"+x", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            {"zero normal", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeMatrix3d m = KtGeMatrix3d::planeToWorld(c.normal);
        KtGePoint3d o;
        KtGeVector3d x, y, z;
        m.getCoordSystem(o, x, y, z);
        EXPECT_TRUE(x.isEqualTo(c.x));
        EXPECT_TRUE(y.isEqualTo(c.y));
        EXPECT_TRUE(z.isEqualTo(c.normal.normal()));
        // worldToPlane must undo planeToWorld for the same normal, so their product is the
        // identity.
        EXPECT_TRUE((KtGeMatrix3d::worldToPlane(c.normal) * m).isEqualTo(KtGeMatrix3d()));
    }
    // The plane X axis agrees with the perpendicular-vector rule.
    const KtGeVector3d n(0.3, -0.2, 0.9);
    // n has a length of about 0.97, so this also covers a normal that is not unit.
    EXPECT_TRUE((KtGeMatrix3d::planeToWorld(n) * KtGeVector3d::kXAxis).isEqualTo(n.perpVector()));

    // The Z axis itself gives, bit for bit, what any longer Z axis gives once made unit, the
    // signs of the zeros included; a Z axis with a negative zero takes the general way.
    const auto bits = [](const KtGeMatrix3d &m) {
        // std::to_string keeps six decimals, so this text is mainly there for the signs. A plain
        // comparison takes -0.0 and 0.0 as equal, while signbit tells them apart.
        std::string out;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                out += std::to_string(m(i, j)) + (std::signbit(m(i, j)) ? "-" : "+") + " ";
        return out;
    };
    const KtGeMatrix3d unit = KtGeMatrix3d::planeToWorld(KtGeVector3d::kZAxis);
    for (const KtGeVector3d &longer : {KtGeVector3d(0, 0, 2), KtGeVector3d(0, 0, 1e-3)}) {
        const KtGeMatrix3d general = KtGeMatrix3d::planeToWorld(longer);
        EXPECT_EQ(bits(unit), bits(general));
        // Exact comparison of the values, which catches differences below the six decimals of the
        // text.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(unit(i, j), general(i, j));
    }
    // Comparing with == cannot tell (-0.0, 0, 1) from the Z axis. The result must still match that
    // of the same direction at length 4, signs included.
    EXPECT_EQ(bits(KtGeMatrix3d::planeToWorld(KtGeVector3d(-0.0, 0, 1))),
              bits(KtGeMatrix3d::planeToWorld(KtGeVector3d(-0.0, 0, 4))));
}

TEST(KtGeMatrix3d, Inverse)
{
    // The rotation has determinant 1 and the scaling 27, so the product is far from singular. Both
    // have centres off the origin, which brings the translation column into the inverse.
    KtGeMatrix3d m = KtGeMatrix3d::rotation(0.7, KtGeVector3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    m.postMultBy(KtGeMatrix3d::scaling(3.0, KtGePoint3d(1, 0, 0)));
    KtGeMatrix3d inv;
    ASSERT_TRUE(m.inverse(inv, 1e-300));
    EXPECT_TRUE((m * inv).isEqualTo(KtGeMatrix3d(), KtGeTol()));
    EXPECT_TRUE(m.inverse().isEqualTo(inv));

    // A singular block fails and leaves the output alone; invert falls back to the identity.
    KtGeMatrix3d singular = fromColumns({1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 2, 3});
    // Starts as a recognisable translation, so that a write on the failing path would show.
    KtGeMatrix3d out = KtGeMatrix3d::translation(KtGeVector3d(9, 9, 9));
    EXPECT_FALSE(singular.inverse(out, 1e-300));
    EXPECT_TRUE(out.isEqualTo(KtGeMatrix3d::translation(KtGeVector3d(9, 9, 9))));
    EXPECT_TRUE(singular.invert().isEqualTo(KtGeMatrix3d()));

    // The tolerance is compared strictly with |det|.
    const KtGeMatrix3d half = KtGeMatrix3d::scaling(0.5);
    // |det| is 0.5 cubed, 0.125, which a double holds exactly. It lies below 0.2 and is refused,
    // while a tolerance equal to it is still accepted.
    EXPECT_FALSE(half.inverse(out, 0.2));
    EXPECT_TRUE(half.inverse(out, 0.125));

    // The projective row takes no part.
    KtGeMatrix3d projective = KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3));
    // A full 4x4 inversion would let these two entries change the result. The expected inverse is
    // that of the plain translation.
    projective.entry[3][0] = 5.0;
    projective.entry[3][3] = 2.0;
    EXPECT_TRUE(
            projective.inverse().isEqualTo(KtGeMatrix3d::translation(KtGeVector3d(-1, -2, -3))));
}

TEST(KtGeMatrix3d, SingularAndOrtho)
{
    struct Case
    {
        const char *name;
        KtGeMatrix3d m;
        bool singular, scaledOrtho, uniScaledOrtho;
    };

    // isSingular and the determinant can disagree: the coplanar columns have determinant 0 but no
    // zero column and no parallel pair, and the answer is false. A zero column is perpendicular to
    // the others, so that matrix is singular and scaled-orthogonal at once, though not uniform
    // because its lengths are 1, 0 and 1.
    const Case cases[] = {
            {"identity", KtGeMatrix3d(), false, true, true},
            {"uniform scale and rotation",
             KtGeMatrix3d::rotation(1.0, KtGeVector3d(1, 1, 0)) * KtGeMatrix3d::scaling(3.0), false,
             true, true},
            {"non-uniform scale", fromColumns({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), false, true, false},
            {"coplanar columns are not detected", fromColumns({1, 0, 0}, {0, 1, 0}, {1, 1, 0}),
             false, false, false},
            {"parallel columns", fromColumns({1, 0, 0}, {0, 1, 0}, {-3, 0, 0}), true, false, false},
            {"zero column", fromColumns({1, 0, 0}, {0, 0, 0}, {0, 0, 1}), true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.isSingular(), c.singular);
        EXPECT_EQ(c.m.isScaledOrtho(), c.scaledOrtho);
        EXPECT_EQ(c.m.isUniScaledOrtho(), c.uniScaledOrtho);
    }
    // The columns have lengths 1, 5 and 2, and scale gives the largest. norm gives the largest
    // absolute entry, here 4.
    const KtGeMatrix3d m = fromColumns({1, 0, 0}, {0, -3, 4}, {0, 0, 2});
    EXPECT_NEAR(m.scale(), 5.0, 1e-12);
    EXPECT_EQ(m.norm(), 4.0);
}

TEST(KtGeMatrix3d, SimpleConstructions)
{
    // Mirroring in a point c maps p to 2c - p, so the origin goes to (2, 4, 6).
    EXPECT_TRUE((KtGeMatrix3d::mirroring(KtGePoint3d(1, 2, 3)) * KtGePoint3d::kOrigin)
                        .isEqualTo(KtGePoint3d(2, 4, 6)));
    // Only the offset from the centre is scaled: 1 + 2 * (2 - 1) = 3 in each coordinate.
    EXPECT_TRUE((KtGeMatrix3d::scaling(2.0, KtGePoint3d(1, 1, 1)) * KtGePoint3d(2, 2, 2))
                        .isEqualTo(KtGePoint3d(3, 3, 3)));

    KtGeMatrix3d m = KtGeMatrix3d::rotation(0.5, KtGeVector3d(0, 1, 0));
    const KtGeMatrix3d rot = m;
    m.setTranslation(KtGeVector3d(1, 2, 3));
    EXPECT_TRUE(m.translation().isEqualTo(KtGeVector3d(1, 2, 3)));
    // setTranslation replaces the old translation and does not add to it, so a zero vector brings
    // back the pure rotation.
    m.setTranslation(KtGeVector3d(0, 0, 0));
    EXPECT_TRUE(m.isEqualTo(rot));
}

TEST(KtGeMatrix3d, AlignCoordSys)
{
    const KtGePoint3d from(1, 0, 0);
    const KtGePoint3d to(0, 0, 5);
    const KtGeMatrix3d m = KtGeMatrix3d::alignCoordSys(from, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, to,
                                                       {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    EXPECT_TRUE((m * from).isEqualTo(to));
    // The point lies one unit along the source X axis from its origin, so it lands one unit along
    // the target X axis (0, 1, 0) from (0, 0, 5).
    EXPECT_TRUE((m * KtGePoint3d(2, 0, 0)).isEqualTo(KtGePoint3d(0, 1, 5)));

    // A degenerate source system acts as the identity.
    const KtGeMatrix3d d = KtGeMatrix3d::alignCoordSys(from, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, to,
                                                       {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // The source X and Y axes coincide, so that system cannot be inverted. Its origin is dropped
    // together with its axes; had it been kept, the translation would be (-1, 0, 5).
    EXPECT_TRUE(d.isEqualTo(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 5))));
}

TEST(KtGeMatrix3d, ConvertToLocal)
{
    struct Case
    {
        const char *name;
        KtGeMatrix3d m;
        KtGeVector3d normal;
        double elev;
    };

    const Case cases[] = {
            {"move along z", KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3)), {0, 0, 1}, 2.0},
            {"turn about z", KtGeMatrix3d::rotation(0.4, KtGeVector3d(0, 0, 1)), {0, 0, 1}, 1.0},
            {"tilt",
             KtGeMatrix3d::rotation(0.4, KtGeVector3d(1, 0, 0), KtGePoint3d(0, 3, 0)),
             {0, 0, 1},
             1.0},
            {"general",
             KtGeMatrix3d::rotation(1.1, KtGeVector3d(1, 2, 3), KtGePoint3d(4, 5, 6))
                     * KtGeMatrix3d::scaling(2.0),
             {1, -1, 2},
             -3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // convertToLocal overwrites both arguments with the normal and elevation of the
        // transformed plane. The originals stay in c, because the old plane is needed again below.
        KtGeVector3d normal = c.normal;
        double elev = c.elev;
        const KtGeMatrix2d local = c.m.convertToLocal(normal, elev);
        EXPECT_TRUE(normal.isEqualTo((c.m * c.normal).normal(), KtGeTol()));
        // A point given in the old plane system must land where the 3D transform puts it.
        const KtGePoint2d q(0.7, -1.3);
        // In the first case (0.7, -1.3) at elevation 2 is moved by (1, 2, 3) to (1.7, 0.7, 5), so
        // the 2D matrix must give (1.7, 0.7) and the new elevation must be 5.
        const KtGePoint3d world =
                KtGeMatrix3d::planeToWorld(c.normal) * KtGePoint3d(q.x, q.y, c.elev);
        const KtGePoint2d q2 = local * q;
        const KtGePoint3d expected =
                KtGeMatrix3d::planeToWorld(normal) * KtGePoint3d(q2.x, q2.y, elev);
        EXPECT_TRUE((c.m * world).isEqualTo(expected, KtGeTol())) << c.name;
    }
}
