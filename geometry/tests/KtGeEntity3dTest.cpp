// The facade roots: ownership, copying, assignment, equality and the 2D lifting.
#include "KtGeEntity3d.h"

#include "KtGeEntity2d.h"
#include "KtGeFakeEntityImp.h"
#include "KtGeMatrix2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace KtGe;

namespace {

// The cast is unchecked, so the facade must hold a KtGeFakeEntityImp. An empty facade would
// dereference null here.
const KtGeFakeEntityImp &fakeOf(const KtGeEntity3d &facade)
{
    return static_cast<const KtGeFakeEntityImp &>(*KtGeImpEntity3d::getImpl(&facade));
}

const KtGeFakeEntityImp &fakeOf(const KtGeEntity2d &facade)
{
    // The 2D facade is also reached through KtGeImpEntity3d::getImpl, because both facade roots
    // sit on the same implementation base. The stored point is therefore a 3D one.
    return static_cast<const KtGeFakeEntityImp &>(*KtGeImpEntity3d::getImpl(&facade));
}

} // namespace

TEST(KtGeEntity3d, EqualityOfEmptyAndBoundFacades)
{
    KtGeEntity3d empty1;
    KtGeEntity3d empty2;
    KtGeEntity3d bound(new KtGeFakeEntityImp(KtGePoint3d(1, 2, 3)));
    // The offset of 1e-12 in z makes an exact comparison fail, so operator== passes only if it
    // compares within a tolerance.
    KtGeEntity3d same(new KtGeFakeEntityImp(KtGePoint3d(1, 2, 3 + 1e-12)));
    KtGeEntity3d other(new KtGeFakeEntityImp(KtGePoint3d(1, 2, 4)));

    EXPECT_TRUE(empty1 == empty2);
    EXPECT_FALSE(empty1 != empty2);
    EXPECT_FALSE(empty1 == bound);
    EXPECT_TRUE(empty1 != bound);
    EXPECT_FALSE(bound == empty1);
    EXPECT_TRUE(bound == same);
    EXPECT_TRUE(bound != other);
    EXPECT_TRUE(bound.isEqualTo(other, KtGeTol()) == false);
    KtGeTol loose;
    // The points (1, 2, 3) and (1, 2, 4) lie 1 apart, which a point tolerance of 2 covers and the
    // default one does not.
    loose.setPointTol(2.0);
    EXPECT_TRUE(bound.isEqualTo(other, loose));
}

TEST(KtGeEntity3d, ReferringFacadeLeavesImplementationAlive)
{
    // The unique_ptr stays the only owner. If the facade deleted the implementation at the end of
    // the inner block, the last check would read freed memory and the unique_ptr would delete it
    // again.
    auto imp = std::make_unique<KtGeFakeEntityImp>(KtGePoint3d(5, 0, 0));
    {
        KtGeEntity3d ref(*imp, 0);
        EXPECT_TRUE(ref.isOn(KtGePoint3d(5, 0, 0)));
    }
    EXPECT_TRUE(imp->isOn(KtGePoint3d(5, 0, 0), KtGeContext::gTol));
}

TEST(KtGeEntity3d, CopyOfReferringFacadeOwnsAClone)
{
    KtGeFakeEntityImp imp(KtGePoint3d(1, 0, 0));
    // The null facade sets the type id without binding one, and the cast selects the 3D overload.
    // The id has to be there before copying, since the checks below expect the clones to carry it.
    imp.setApiGeEntityAndTypeId(static_cast<KtGeEntity3d *>(nullptr), kPosition3d);
    KtGeEntity3d ref(imp, 0);

    KtGeEntity3d copy(ref);
    EXPECT_NE(KtGeImpEntity3d::getImpl(&copy), &imp);
    EXPECT_EQ(copy.type(), kPosition3d);
    // Moving only the copy shows that the two points are separate: the original stays at (1, 0, 0)
    // while the clone goes to (1, 1, 0).
    copy.translateBy(KtGeVector3d(0, 1, 0));
    EXPECT_TRUE(imp.m_point.isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_TRUE(fakeOf(copy).m_point.isEqualTo(KtGePoint3d(1, 1, 0)));

    std::unique_ptr<KtGeEntity3d> heapCopy(ref.copy());
    EXPECT_NE(KtGeImpEntity3d::getImpl(heapCopy.get()), &imp);
    EXPECT_EQ(heapCopy->type(), kPosition3d);
    EXPECT_TRUE(*heapCopy == ref);
}

TEST(KtGeEntity3d, AssignmentClonesAndFreesTheOldImplementation)
{
    KtGeEntity3d a(new KtGeFakeEntityImp(KtGePoint3d(1, 0, 0)));
    KtGeEntity3d b(new KtGeFakeEntityImp(KtGePoint3d(2, 0, 0)));
    // Kept to show that self-assignment leaves the very same object in place instead of replacing
    // it with an equal clone.
    const KtGeImpEntity3d *aImp = KtGeImpEntity3d::getImpl(&a);

    a = a; // self
    EXPECT_EQ(KtGeImpEntity3d::getImpl(&a), aImp);

    a = b; // the old implementation is freed (the sanitizer run would see a leak)
    // Each facade owns what it holds, so after the assignment they must not share one pointer, or
    // both would delete it.
    EXPECT_NE(KtGeImpEntity3d::getImpl(&a), KtGeImpEntity3d::getImpl(&b));
    EXPECT_TRUE(fakeOf(a).m_point.isEqualTo(KtGePoint3d(2, 0, 0)));

    // Two facades on one implementation: nothing happens.
    KtGeFakeEntityImp shared(KtGePoint3d(3, 0, 0));
    // Both facades refer to a stack object, so an assignment that deleted the target's
    // implementation would be an error here.
    KtGeEntity3d r1(shared, 0);
    KtGeEntity3d r2(shared, 0);
    r1 = r2;
    EXPECT_EQ(KtGeImpEntity3d::getImpl(&r1), &shared);

    // From a facade without implementation: the target ends without one.
    KtGeEntity3d empty;
    a = empty;
    EXPECT_EQ(KtGeImpEntity3d::getImpl(&a), nullptr);
    KtGeEntity3d emptyCopy(empty);
    EXPECT_EQ(KtGeImpEntity3d::getImpl(&emptyCopy), nullptr);
}

TEST(KtGeEntity3d, AssigningToReferringFacadeDetachesIt)
{
    KtGeFakeEntityImp referred(KtGePoint3d(1, 0, 0));
    KtGeEntity3d ref(referred, 0);
    KtGeEntity3d source(new KtGeFakeEntityImp(KtGePoint3d(9, 0, 0)));
    // The target gets a clone of its own and lets go of the referred object without deleting it,
    // since that one lives on the stack. The move that follows must then reach only the clone.
    ref = source;
    ref.translateBy(KtGeVector3d(1, 0, 0));
    EXPECT_TRUE(referred.m_point.isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_EQ(referred.entity3d(false), nullptr); // no longer bound to ref
}

TEST(KtGeEntity3d, FacadeForwardsKindTestsWithDimensionCheck)
{
    KtGeFakeEntityImp imp;
    KtGeEntity3d facade3d(imp, 0);
    // The type id is stored in the implementation, and the facade's kind tests read it from there.
    // The facade has to exist first because its address is bound here.
    imp.setApiGeEntityAndTypeId(&facade3d, kCircArc3d);
    EXPECT_TRUE(facade3d.isKindOf(kCircArc3d));
    EXPECT_TRUE(facade3d.isKindOf(kEntity3d));
    EXPECT_FALSE(facade3d.isKindOf(kEntity2d));
}

TEST(KtGeEntity2d, BindsAsTwoDimensionalAndCopiesStay2d)
{
    // The facade takes ownership of this object. The raw pointer is kept only to set the id and to
    // look at the dimension, so it must not be deleted here.
    auto *imp = new KtGeFakeEntityImp;
    KtGeEntity2d facade(imp);
    imp->setApiGeEntityAndTypeId(&facade, kCircArc2d);
    EXPECT_FALSE(imp->is3d());

    KtGeEntity2d copy(facade);
    std::unique_ptr<KtGeEntity2d> heapCopy(facade.copy());
    EXPECT_EQ(copy.type(), kCircArc2d);
    EXPECT_TRUE(copy.isKindOf(kEntity2d));
    EXPECT_FALSE(copy.isKindOf(kEntity3d));
    EXPECT_EQ(heapCopy->type(), kCircArc2d);
    EXPECT_FALSE(KtGeImpEntity3d::getImpl(heapCopy.get())->is3d());
}

TEST(KtGeEntity2d, OperationsLiftTo3d)
{
    // A z of 1 is not reachable through 2D calls, but it makes visible what each lifted matrix
    // does to the third coordinate.
    KtGeEntity2d facade(new KtGeFakeEntityImp(KtGePoint3d(1, 0, 1)));

    // A uniform scale by 3 scales z too.
    KtGeMatrix2d scale;
    scale.setToScaling(3.0);
    facade.transformBy(scale);
    EXPECT_TRUE(fakeOf(facade).m_point.isEqualTo(KtGePoint3d(3, 0, 3)));

    // A rotation leaves z alone.
    KtGeMatrix2d rotation;
    rotation.setToRotation(M_PI / 2);
    facade.transformBy(rotation);
    EXPECT_TRUE(fakeOf(facade).m_point.isEqualTo(KtGePoint3d(0, 3, 3)));

    facade.translateBy(KtGeVector2d(1, 1));
    EXPECT_TRUE(fakeOf(facade).m_point.isEqualTo(KtGePoint3d(1, 4, 3)));
    // Half a turn about (1, 0) sends (1, 4) to (1, -4) and keeps z at 3.
    facade.rotateBy(M_PI, KtGePoint2d(1, 0));
    EXPECT_TRUE(fakeOf(facade).m_point.isEqualTo(KtGePoint3d(1, -4, 3)));
    // Relative to the centre (1, 0) the offset (0, -4) doubles to (0, -8), so x stays 1. The
    // centre has z = 0, so z doubles from 3 to 6.
    facade.scaleBy(2.0, KtGePoint2d(1, 0));
    EXPECT_TRUE(fakeOf(facade).m_point.isEqualTo(KtGePoint3d(1, -8, 6)));

    // The point lies at z = 0 so that a 2D query point can coincide with it.
    KtGeEntity2d flat(new KtGeFakeEntityImp(KtGePoint3d(2, 5, 0)));
    EXPECT_TRUE(flat.isOn(KtGePoint2d(2, 5)));
    EXPECT_FALSE(flat.isOn(KtGePoint2d(2, 5.1)));
}
