/*
 * Checks position entities, which wrap a single 3D or 2D point behind the common geometry entity
 * interface. The tests go through the public wrappers and, where type rules matter, fetch the
 * implementation object behind them. A 2D position keeps its point as a 3D one with z = 0, so
 * equality and kind tests must also look at the entity type. A small point entity defined here
 * shows what the base class does on its own.
 */
#include "KtGePosition3d.h"

#include "KtGeMatrix3d.h"
#include "KtGePosition2d.h"
#include "KtGePosition3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPosition3dTol = 1e-12;

// A point entity that keeps the base's transformBy, as points on curves do until they override.
class FixedPointEnt : public KtGePointEnt3dImp
{
public:
    explicit FixedPointEnt(const KtGePoint3d &p) : m_p(p) {}

    // The caller receives a new object and has to delete it.
    KtGeImpEntity3d *copy() const override { return new FixedPointEnt(*this); }

    // Never equal to anything, so a comparison with this entity only tells something when the
    // other object is asked.
    bool isEqualTo(const KtGeImpEntity3d &, const KtGeTol &) const override { return false; }

    KtGePoint3d point3d() const override { return m_p; }

private:
    KtGePoint3d m_p;
};

TEST(KtGePosition3d, HoldsAndReplacesItsPoint)
{
    KtGePosition3d pos;
    EXPECT_EQ(pos.type(), KtGe::kPosition3d);
    expectPointNear(pos.point3d(), {0, 0, 0}, kPosition3dTol);
    pos.set(1, 2, 3);
    // The position is passed directly here, relying on its conversion to a point.
    expectPointNear(pos, {1, 2, 3}, kPosition3dTol);
    pos.set(KtGePoint3d(4, 5, 6));
    expectPointNear(pos.point3d(), {4, 5, 6}, kPosition3dTol);

    KtGePosition3d copy(pos);
    copy.set(7, 8, 9);
    expectPointNear(pos.point3d(), {4, 5, 6}, kPosition3dTol); // the copy owns a clone

    KtGePosition2d pos2d(4, 5);
    EXPECT_EQ(pos2d.type(), KtGe::kPosition2d);
    // The wrapper offers only 2D access, so the implementation is fetched to see the stored z.
    const auto *imp = static_cast<const KtGePointEnt3dImp *>(KtGeImpEntity3d::getImpl(&pos2d));
    expectPointNear(imp->point3d(), {4, 5, 0}, kPosition3dTol);
    pos2d.set(KtGePoint2d(-1, 2));
    EXPECT_NEAR(pos2d.point2d().x, -1, kPosition3dTol);
    EXPECT_NEAR(KtGePoint2d(pos2d).y, 2, kPosition3dTol);
}

TEST(KtGePosition3d, IsOnUsesThePointToleranceInclusively)
{
    KtGePosition3d pos(1, 2, 3);
    KtGeTol tol;
    tol.setPointTol(0.5);

    struct Case
    {
        const char *name;
        KtGePoint3d point;
        bool want;
    } const cases[] = {
            {"own point", {1, 2, 3}, true},
            {"within the default tolerance", {1, 2, 3 + 1e-11}, true},
            {"exactly the tolerance away", {1.5, 2, 3}, true},
            {"slightly beyond", {1.5000001, 2, 3}, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second case must pass with the default tolerance, so points this close are tested
        // without tol; with 0.5 they would prove little. The cases about 0.5 away use tol.
        const bool withDefault = c.point.distanceTo(KtGePoint3d(1, 2, 3)) < 1e-9;
        EXPECT_EQ(withDefault ? pos.isOn(c.point) : pos.isOn(c.point, tol), c.want);
    }
}

TEST(KtGePosition3d, EqualityNeedsSameTypeAndPoint)
{
    KtGePosition3d a(1, 2, 3), b(1, 2, 3 + 1e-11), c(1, 2, 4);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);

    KtGePosition2d flat(1, 2);
    KtGePosition3d raised(1, 2, 0);
    const KtGeImpEntity3d *flatImp = KtGeImpEntity3d::getImpl(&flat);
    // Both hold (1,2,0), so only the entity type can make them unequal.
    EXPECT_FALSE(KtGeImpEntity3d::getImpl(&raised)->isEqualTo(*flatImp)); // types 5 and 4

    FixedPointEnt other(KtGePoint3d(1, 2, 3));
    // No wrapper exists for this entity, so the pointer is null; the cast gives it a definite type
    // for the call. The coordinates equal those of a, leaving the type id as the only difference.
    other.setApiGeEntityAndTypeId(static_cast<KtGeEntity3d *>(nullptr), KtGe::kPointOnCurve3d);
    EXPECT_FALSE(KtGeImpEntity3d::getImpl(&a)->isEqualTo(other));
}

TEST(KtGePosition3d, KindFollowsTheFacadeDimension)
{
    KtGePosition3d pos3d;
    KtGePosition2d pos2d;

    struct Case
    {
        KtGe::EntityId id;
        bool want3d, want2d;
    } const cases[] = {
            {KtGe::kPosition3d, true, false},      {KtGe::kPointEnt3d, true, false},
            {KtGe::kEntity3d, true, false},        {KtGe::kPosition2d, false, true},
            {KtGe::kPointEnt2d, false, true},      {KtGe::kEntity2d, false, true},
            {KtGe::kPointOnCurve3d, false, false},
    };

    // A position matches its own type and the base types of its dimension, not those of the other
    // dimension, even though both store a 3D point.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(pos3d.isKindOf(c.id), c.want3d);
        EXPECT_EQ(pos2d.isKindOf(c.id), c.want2d);
    }
}

// Transforming a position used to leave its point where it was.
TEST(KtGePosition3d, TransformsMoveThePoint)
{
    KtGePosition3d pos(1, 0, 0);
    pos.translateBy(KtGeVector3d(1, 2, 3));
    expectPointNear(pos.point3d(), {2, 2, 3}, kPosition3dTol);
    pos.set(1, 0, 0);
    pos.rotateBy(3.141592653589793 / 2, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin);
    expectPointNear(pos.point3d(), {0, 1, 0}, kPosition3dTol);
    // The offset from the centre is (0,1,-1). Doubled and added back to (0,0,1) it gives (0,2,-1).
    pos.scaleBy(2, KtGePoint3d(0, 0, 1));
    expectPointNear(pos.point3d(), {0, 2, -1}, kPosition3dTol);

    KtGePosition2d pos2d(1, 1);
    pos2d.translateBy(KtGeVector2d(2, 3));
    EXPECT_NEAR(pos2d.point2d().x, 3, kPosition3dTol);
    EXPECT_NEAR(pos2d.point2d().y, 4, kPosition3dTol);

    // The base leaves a point entity that does not override transformBy where it is.
    FixedPointEnt fixed(KtGePoint3d(1, 2, 3));
    // The call is accepted without an error, so a type whose point should move has to override
    // transformBy.
    fixed.translateBy(KtGeVector3d(5, 5, 5));
    expectPointNear(fixed, {1, 2, 3}, kPosition3dTol);
    // FixedPointEnt supplies its location only through point3d, so the inherited isOn and the
    // conversion to a point must both go through that method.
    EXPECT_TRUE(fixed.isOn(KtGePoint3d(1, 2, 3)));
}

} // namespace
