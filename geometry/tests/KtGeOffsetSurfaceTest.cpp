// Offset surfaces: evaluation along the base normal, ownership of the base, neutral defaults.
#include "KtGeOffsetSurface.h"

#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGeOffsetSurfaceImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A unit cylinder about the z axis: (u, v) -> (cos v, sin v, u), outward normal. Stands in for
// a curved base, where the offset point is not the base point plus a constant vector.
class UnitCylinder : public KtGeSurfaceImp
{
public:
    KtGeImpEntity3d *copy() const override { return new UnitCylinder(*this); }

    bool isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const override
    {
        return KtGeSurfaceImp::isEqualTo(other, tol);
    }

    // The cylinder is unlimited along its axis u, while v covers one full turn.
    void getEnvelope(KtGeInterval &u, KtGeInterval &v) const override
    {
        u.set();
        v.set(0.0, 2.0 * M_PI);
    }

    bool isClosedInV(const KtGeTol &) const override { return true; }

    // The distance from the axis is ignored, so points on one ray from the axis share a parameter.
    // This lets a point on the offset, at radius 1.5, be traced back to the base.
    KtGePoint2d paramOf(const KtGePoint3d &p, const KtGeTol &) const override
    {
        return KtGePoint2d(p.z, std::atan2(p.y, p.x));
    }

    KtGePoint3d evalPoint(const KtGePoint2d &param) const override
    {
        return KtGePoint3d(std::cos(param.y), std::sin(param.y), param.x);
    }

    using KtGeSurfaceImp::evalPoint;

    // The requested order is ignored. The appended vector is a marker that is no real derivative,
    // so it is easy to recognise if it leaks through the offset.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int, KtArray<KtGeVector3d> &derivatives,
                          KtGeVector3d &normal) const override
    {
        derivatives.append(KtGeVector3d(9.0, 9.0, 9.0)); // must not reach the offset's caller
        normal = KtGeVector3d(std::cos(param.y), std::sin(param.y), 0.0);
        // A reversed base has to hand out the flipped normal, since the offset is displaced along
        // whatever normal it receives here.
        if (isNormalReversed())
            normal.negate();
        return evalPoint(param);
    }
};

// Reaches the implementation for calls that the tests make below the facade. The surface keeps
// ownership, and the pointer is valid while that surface holds the same implementation.
KtGeOffsetSurfaceImp *imp(KtGeOffsetSurface &surface)
{
    return static_cast<KtGeOffsetSurfaceImp *>(KtGeImpEntity3d::getImpl(&surface));
}

} // namespace

TEST(KtGeOffsetSurface, EvaluatesAtTheDistanceAlongTheBaseNormal)
{
    KtGePlane plane;
    // The last argument selects ownership: false keeps the caller's pointer, so plane must outlive
    // the surface, and true makes the surface copy the base.
    KtGeOffsetSurface borrowing(&plane, 2.0, false);
    KtGeOffsetSurface owning(&plane, 2.0, true);
    EXPECT_EQ(borrowing.evalPoint(KtGePoint2d(1.0, 1.0)), KtGePoint3d(1.0, 1.0, 2.0));
    EXPECT_EQ(borrowing.type(), KtGe::kOffsetSurface);
    // The offset of a plane is flat, yet it does not present itself as a plane.
    EXPECT_FALSE(borrowing.isPlane());

    // The borrowed base is the caller's plane itself; the owned one is a copy taken before.
    plane.reverseNormal();
    // The reversal is seen through the borrowed pointer and turns z = 2 into z = -2. The owning
    // surface took its copy earlier and stays at 2.
    EXPECT_EQ(borrowing.evalPoint(KtGePoint2d(1.0, 1.0)), KtGePoint3d(1.0, 1.0, -2.0));
    EXPECT_EQ(owning.evalPoint(KtGePoint2d(1.0, 1.0)), KtGePoint3d(1.0, 1.0, 2.0));

    KtArray<KtGeVector3d> derivs;
    KtGeVector3d normal;
    EXPECT_EQ(borrowing.evalPoint(KtGePoint2d(0.0, 0.0), 1, derivs, normal),
              KtGePoint3d(0.0, 0.0, -2.0));
    // The normal handed out is that of the reversed base.
    EXPECT_EQ(normal, KtGeVector3d(0.0, 0.0, -1.0));
}

TEST(KtGeOffsetSurface, CurvedBaseAnswersPointQueriesFromItsNormal)
{
    UnitCylinder cylinder;
    KtGeOffsetSurfaceImp offset(&cylinder, 0.5, false);
    const KtGePoint2d param(2.0, M_PI / 2.0);
    // At u = 2, v = pi / 2 the base point is (0, 1, 2) with normal (0, 1, 0); half a unit along it
    // gives (0, 1.5, 2).
    EXPECT_TRUE(offset.evalPoint(param).isEqualTo(KtGePoint3d(0.0, 1.5, 2.0)));

    KtArray<KtGeVector3d> derivs;
    KtGeVector3d normal;
    offset.evalPoint(param, 1, derivs, normal);
    EXPECT_EQ(derivs.length(), 0) << "the base's derivatives are not the offset's";
    EXPECT_TRUE(normal.isEqualTo(KtGeVector3d(0.0, 1.0, 0.0)));

    // A point three units from the axis is 1.5 from the offset, at the same parameter.
    const KtGePoint3d far(0.0, 3.0, 2.0);
    // The far point maps to parameter (2, pi / 2) on the base and is evaluated there on the
    // offset. The remaining distance is 3 - 1.5 = 1.5.
    EXPECT_TRUE(offset.closestPointTo(far).isEqualTo(KtGePoint3d(0.0, 1.5, 2.0)));
    EXPECT_NEAR(offset.distanceTo(far), 1.5, 1e-12);
    // A recognisable start value shows that a failed isOn leaves the parameter argument unchanged.
    KtGePoint2d found(7.0, 7.0);
    EXPECT_FALSE(offset.isOn(far, found));
    EXPECT_EQ(found, KtGePoint2d(7.0, 7.0));
    // The radius 1.5 equals 1 + 0.5, so the point is on the offset. Its parameters are the height
    // 4 and atan2(0, -1.5) = pi.
    EXPECT_TRUE(offset.isOn(KtGePoint3d(-1.5, 0.0, 4.0), found));
    EXPECT_TRUE(found.isEqualTo(KtGePoint2d(4.0, M_PI)));

    // Closure and envelope are those of the base, as moving along the normal does not alter the
    // parameter domain.
    EXPECT_TRUE(offset.isClosedInV());
    EXPECT_FALSE(offset.isClosedInU());
    KtGeInterval u, v;
    offset.getEnvelope(u, v);
    EXPECT_TRUE(v.isBounded());
}

TEST(KtGeOffsetSurface, WithoutBaseAnswersNeutralValues)
{
    KtGeOffsetSurface offset;
    const KtGePoint3d q(3.0, 4.0, 0.0);
    // With no base, points fall back to the origin whatever the parameter is.
    EXPECT_EQ(offset.evalPoint(KtGePoint2d(1.0, 1.0)), KtGePoint3d::kOrigin);
    EXPECT_FALSE(offset.isOn(q));
    EXPECT_EQ(offset.closestPointTo(q), KtGePoint3d::kOrigin);
    EXPECT_FALSE(offset.isClosedInU());
    EXPECT_FALSE(offset.isClosedInV());
    // Distinct bounds are loaded beforehand, because without a base the envelope query must leave
    // its arguments untouched.
    KtGeInterval u(1.0, 2.0), v(3.0, 4.0);
    offset.getEnvelope(u, v);
    EXPECT_DOUBLE_EQ(u.lowerBound(), 1.0);
    EXPECT_DOUBLE_EQ(v.lowerBound(), 3.0);
    EXPECT_DOUBLE_EQ(offset.offsetDist(), 0.0);

    KtGeSurface *surface = &offset; // must be overwritten
    offset.getSurface(surface);
    EXPECT_EQ(surface, nullptr);
    surface = &offset;
    offset.getConstructionSurface(surface);
    EXPECT_EQ(surface, nullptr);

    KtGeMatrix3d scaling;
    scaling.setToScaling(3.0);
    // Transforming must cope with a missing base, and a distance of 0 remains 0, so the result
    // still equals a default surface.
    offset.transformBy(scaling);
    EXPECT_TRUE(offset.isEqualTo(KtGeOffsetSurface()));
    KtGePlane plane;
    // Both distances are 0; having a base on one side alone is enough to make the surfaces
    // unequal.
    EXPECT_FALSE(offset.isEqualTo(KtGeOffsetSurface(&plane, 0.0, false)));
}

TEST(KtGeOffsetSurface, ConstructionSurfaceIsTheCallersFacadeOnlyWhenBorrowed)
{
    KtGePlane plane;
    KtGeSurface *base = nullptr;
    // The surface is a temporary, but the returned pointer stays usable because it refers to the
    // caller's plane.
    KtGeOffsetSurface(&plane, 1.0, false).getConstructionSurface(base);
    EXPECT_EQ(base, &plane);
    // Reset to a non-null value so that the next check proves the pointer was cleared.
    base = &plane;
    KtGeOffsetSurface(&plane, 1.0, true).getConstructionSurface(base);
    EXPECT_EQ(base, nullptr);
}

TEST(KtGeOffsetSurface, GetSurfaceHandsTheCallerAnIndependentCopy)
{
    KtGePlane plane(KtGePoint3d(0.0, 0.0, 5.0), KtGeVector3d::kZAxis);
    KtGeOffsetSurface offset(&plane, 1.0, false);
    KtGeSurface *copy = nullptr;
    offset.getSurface(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), KtGe::kPlane);
    plane.reverseNormal();
    EXPECT_FALSE(copy->isNormalReversed());
    // The result is the undisplaced base at z = 5, not the offset at z = 6, and the later reversal
    // of plane does not reach it.
    EXPECT_EQ(copy->evalPoint(KtGePoint2d(0.0, 0.0)), KtGePoint3d(0.0, 0.0, 5.0));
    // getSurface passes ownership of the new facade to the caller.
    delete copy;
}

TEST(KtGeOffsetSurface, ScalingScalesTheDistanceAndTheBase)
{
    KtGePlane plane(KtGePoint3d(0.0, 0.0, 1.0), KtGeVector3d::kZAxis);
    KtGeOffsetSurface offset(&plane, 2.0, false);
    KtGeMatrix3d scaling;
    scaling.setToScaling(3.0);
    offset.transformBy(scaling);
    EXPECT_DOUBLE_EQ(offset.offsetDist(), 6.0);
    // Borrowing does not shield the caller's object: the plane itself is scaled from z = 1 to z =
    // 3. Together with the distance 2 * 3 = 6 the offset lies at z = 9.
    EXPECT_EQ(plane.pointOnPlane(), KtGePoint3d(0.0, 0.0, 3.0));
    EXPECT_TRUE(offset.evalPoint(KtGePoint2d(0.0, 0.0)).isEqualTo(KtGePoint3d(0.0, 0.0, 9.0)));
}

TEST(KtGeOffsetSurface, EqualityNeedsEqualBasesDistancesAndOwnership)
{
    KtGePlane plane;
    KtGePlane other(KtGePoint3d(0.0, 0.0, 1.0), KtGeVector3d::kZAxis);
    const KtGeOffsetSurface borrowing(&plane, 2.0, false);

    struct Case
    {
        const char *name;
        KtGeOffsetSurface surface;
        bool equal;
    };

    // A difference of 1e-11 falls within the default tolerance and 0.1 does not. The last row
    // differs from the first in ownership alone, which is enough for inequality.
    const Case cases[] = {
            {"same base and distance", KtGeOffsetSurface(&plane, 2.0, false), true},
            {"distance within tolerance", KtGeOffsetSurface(&plane, 2.0 + 1e-11, false), true},
            {"other distance", KtGeOffsetSurface(&plane, 2.1, false), false},
            {"other base", KtGeOffsetSurface(&other, 2.0, false), false},
            {"owning an equal base", KtGeOffsetSurface(&plane, 2.0, true), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(borrowing.isEqualTo(c.surface), c.equal);
    }
    EXPECT_FALSE(borrowing.isEqualTo(plane));
}

TEST(KtGeOffsetSurface, CopiesOfAnOwningSurfaceHaveTheirOwnBases)
{
    KtGePlane plane;
    // Allocated on the heap so that it can be destroyed before the copy is evaluated; a shared
    // base would then be gone.
    auto *first = new KtGeOffsetSurface(&plane, 2.0, true);
    KtGeOffsetSurface second(*first);
    KtGeSurfaceImp *firstBase = nullptr;
    KtGeSurfaceImp *secondBase = nullptr;
    imp(*first)->getConstructionSurface(firstBase);
    imp(second)->getConstructionSurface(secondBase);
    EXPECT_NE(firstBase, secondBase);
    EXPECT_TRUE(imp(second)->isOwnerOfSurface());
    delete first;
    EXPECT_EQ(second.evalPoint(KtGePoint2d(1.0, 2.0)), KtGePoint3d(1.0, 2.0, 2.0));

    // A copy of a borrowing surface borrows the same base.
    KtGeOffsetSurface borrowing(&plane, 1.0, false);
    KtGeOffsetSurface borrowCopy(borrowing);
    KtGeSurface *base = nullptr;
    borrowCopy.getConstructionSurface(base);
    EXPECT_EQ(base, &plane);

    // Facade assignment clones like the copy; assigning implementations always ends owning a
    // copy of the source's base.
    KtGeOffsetSurface target;
    target = borrowing;
    target.getConstructionSurface(base);
    EXPECT_EQ(base, &plane);
    // Starts at z = 9 with distance 5, so leftovers of the old state would show. After the
    // assignment the point is 0 + 1 = 1.
    KtGePlaneImp other(KtGePoint3d(0.0, 0.0, 9.0), KtGeVector3d::kZAxis);
    KtGeOffsetSurfaceImp assigned(&other, 5.0, true);
    assigned = *imp(borrowing);
    EXPECT_TRUE(assigned.isOwnerOfSurface());
    KtGeSurfaceImp *assignedBase = nullptr;
    assigned.getConstructionSurface(assignedBase);
    EXPECT_NE(assignedBase, KtGeImpEntity3d::getImpl(&plane));
    EXPECT_EQ(assigned.evalPoint(KtGePoint2d(0.0, 0.0)), KtGePoint3d(0.0, 0.0, 1.0));
}

TEST(KtGeOffsetSurface, SetReleasesAnOwnedBaseButNeverOneStillInUse)
{
    KtGePlane plane;
    KtGePlane lifted(KtGePoint3d(0.0, 0.0, 4.0), KtGeVector3d::kZAxis);
    KtGeOffsetSurface offset(&plane, 1.0, true);
    offset.set(&lifted, 1.0, true); // the first copy is deleted (a leak would be reported)
    // The new base at z = 4 plus the distance 1 gives 5.
    EXPECT_EQ(offset.evalPoint(KtGePoint2d(0.0, 0.0)), KtGePoint3d(0.0, 0.0, 5.0));

    // Handed back its own base to borrow, the surface keeps it instead of dropping it.
    KtGeSurfaceImp *own = nullptr;
    imp(offset)->getConstructionSurface(own);
    // Borrowing an object that the surface already owns must neither delete it nor give up
    // ownership, otherwise the base would dangle or leak. The new distance still applies: 4 + 3 =
    // 7.
    imp(offset)->set(own, 3.0, false);
    EXPECT_TRUE(imp(offset)->isOwnerOfSurface());
    EXPECT_EQ(offset.evalPoint(KtGePoint2d(0.0, 0.0)), KtGePoint3d(0.0, 0.0, 7.0));
    // ... and copying it from itself replaces it by the copy.
    imp(offset)->set(own, 2.0, true);
    // The copy has to be made before the old base is released, since the old base is its source.
    // From here on own points to a replaced object and must not be used. The height is 4 + 2 = 6.
    EXPECT_EQ(offset.evalPoint(KtGePoint2d(0.0, 0.0)), KtGePoint3d(0.0, 0.0, 6.0));

    offset.set(nullptr, 1.0, true);
    EXPECT_EQ(offset.evalPoint(KtGePoint2d(1.0, 1.0)), KtGePoint3d::kOrigin);
}
