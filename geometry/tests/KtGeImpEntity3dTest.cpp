// The implementation root: kind tests, 2D/3D retyping through the id table, facade records.
#include "KtGeImpEntity3d.h"

#include "KtGeEntity2d.h"
#include "KtGeEntity3d.h"
#include "KtGeEntityIdMap.h"
#include "KtGeFakeEntityImp.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace KtGe;

TEST(KtGeImpEntity3d, CounterpartTable)
{
    struct Case
    {
        int id;
        int as2d;
        int as3d;
    };

    // Each row holds an id and its expected 2D and 3D forms. An id that already has the wanted
    // dimension maps to itself: 34 stays 34 in 2D and becomes 40 in 3D, while 40 goes back to 34.
    const Case cases[] = {
            {0, 0, 1},
            {1, 0, 1},
            {10, 10, 11},
            {11, 10, 11},
            {34, 34, 40},
            {40, 34, 40},
            {35, 35, 41},
            {55, 55, 54},
            {54, 55, 54},
            {63, 63, 64},
            {64, 63, 64},
            // Ids without a pair come back unchanged.
            {8, 8, 8},
            {25, 25, 25},
            {29, 29, 29},
            {81, 81, 81},
            {65, 65, 65},
            {200, 200, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AUXI_GE_FUN::AsEntity2d(static_cast<EntityId>(c.id)), c.as2d);
        EXPECT_EQ(AUXI_GE_FUN::AsEntity3d(static_cast<EntityId>(c.id)), c.as3d);
    }
    // The sizes are fixed here, so adding or removing a pair in the table means changing both
    // counts.
    EXPECT_EQ(AUXI_GE_FUN::s_StaticLoad.m_to2d.size(), 44u);
    EXPECT_EQ(AUXI_GE_FUN::s_StaticLoad.m_to3d.size(), 44u);
}

TEST(KtGeImpEntity3d, FreshObjectIsBare3dEntity)
{
    KtGeFakeEntityImp imp;
    EXPECT_EQ(imp.type(), kEntity3d);
    EXPECT_TRUE(imp.is3d());
    // Passing false only asks for the bound facade and creates none, so null means that nothing is
    // bound yet.
    EXPECT_EQ(imp.entity3d(false), nullptr);
}

TEST(KtGeImpEntity3d, RootKindRule)
{
    KtGeFakeEntityImp imp;
    KtGeEntity2d facade2d(imp, 0); // binds as 2D
    // Binding the facade has set the dimension but not the type, so the type is given separately.
    imp.setApiGeEntityAndTypeId(&facade2d, kLine2d);

    struct Case
    {
        const char *name;
        int id;
        bool check;
        bool expected;
    };

    // The flag matters only for the two root ids: kEntity3d is refused for a 2D object when
    // checked and accepted when not. Another id has to equal the object's own type, so kCurve2d
    // fails here even though the object is a 2D line.
    const Case cases[] = {
            {"own type", kLine2d, true, true},
            {"own type unchecked", kLine2d, false, true},
            {"2D root, 2D object", kEntity2d, true, true},
            {"3D root, 2D object", kEntity3d, true, false},
            {"3D root unchecked", kEntity3d, false, true},
            {"2D root unchecked", kEntity2d, false, true},
            {"other id", kLine3d, true, false},
            {"other id unchecked", kCurve2d, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imp.isKindOf(static_cast<EntityId>(c.id), c.check), c.expected);
    }
    // The one-argument form always checks the dimension.
    EXPECT_TRUE(imp.isKindOf(kEntity2d));
    EXPECT_FALSE(imp.isKindOf(kEntity3d));
}

TEST(KtGeImpEntity3d, BindingSetsDimensionButNotType)
{
    KtGeFakeEntityImp imp;
    // The typed null selects the 3D form of the call and sets the type with no facade to refer to.
    imp.setApiGeEntityAndTypeId(static_cast<KtGeEntity3d *>(nullptr), kCircArc3d);
    KtGeEntity2d facade2d(imp, 0);
    EXPECT_FALSE(imp.is3d());
    EXPECT_EQ(imp.type(), kCircArc3d);
    {
        // The inner scope ends the facade before the implementation, which must then forget its
        // pointer or it would return a dangling one.
        KtGeEntity3d facade3d(imp, 0);
        EXPECT_TRUE(imp.is3d());
        EXPECT_EQ(imp.entity3d(false), &facade3d);
    }
    // A destroyed facade is not handed out again.
    EXPECT_EQ(imp.entity3d(false), nullptr);
}

TEST(KtGeImpEntity3d, SetEntityTypeFlattensAndLifts)
{
    KtGeFakeEntityImp imp;
    // The root id names the target dimension and the last argument the type, which is first
    // converted to that dimension. This is why kEntity2d with a 3D segment id below ends as
    // kLineSeg2d.
    KtGeImpEntity3d::setEntityType(imp, kEntity3d, kLineSeg3d);
    EXPECT_EQ(imp.type(), kLineSeg3d);

    KtGeImpEntity3d::setEntityType(imp, kEntity2d, imp.type());
    EXPECT_EQ(imp.type(), kLineSeg2d);
    EXPECT_FALSE(imp.is3d());
    EXPECT_TRUE(imp.isKindOf(kEntity2d));

    KtGeImpEntity3d::setEntityType(imp, kEntity3d, imp.type());
    EXPECT_EQ(imp.type(), kLineSeg3d);
    EXPECT_TRUE(imp.is3d());

    // An id without a counterpart is kept; only the flag moves.
    KtGeImpEntity3d::setEntityType(imp, kEntity2d, kPlane);
    EXPECT_EQ(imp.type(), kPlane);
    EXPECT_FALSE(imp.is3d());
}

TEST(KtGeImpEntity3d, EntityOnDemandIsNonOwningAndFreedWithImp)
{
    // Allocated on the heap so that the test decides when it dies. The facade made on demand
    // belongs to it and must not be deleted or used separately afterwards.
    auto *imp = new KtGeFakeEntityImp(KtGePoint3d(1, 2, 3));
    KtGeEntity3d *made = imp->entity3d(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(imp->entity3d(false), made);
    EXPECT_EQ(imp->entity3d(true), made);
    EXPECT_EQ(KtGeImpEntity3d::getImpl(made), imp);
    EXPECT_TRUE(made->isOn(KtGePoint3d(1, 2, 3)));
    delete imp; // the sanitizer run reports the facade if it leaks
}

TEST(KtGeImpEntity3d, ConversionGivesNonOwningFacade)
{
    KtGeFakeEntityImp imp(KtGePoint3d(1, 0, 0));
    {
        // The facade refers to an object on the stack, so its destructor must leave that object
        // alone.
        KtGeEntity3d facade = imp;
        EXPECT_EQ(KtGeImpEntity3d::getImpl(&facade), &imp);
    }
    EXPECT_TRUE(imp.isOn(KtGePoint3d(1, 0, 0), KtGeContext::gTol)); // still alive
}

TEST(KtGeImpEntity3d, DefaultTransformsGoThroughTransformBy)
{
    KtGeFakeEntityImp imp(KtGePoint3d(1, 0, 0));
    // The fake overrides only transformBy, so these calls reach the point through the base class.
    // The point goes from (1, 0, 0) to (1, 0, 2), a quarter turn about Z gives (0, 1, 2), and
    // scaling about (0, 1, 0) doubles the remaining offset in z to 4.
    imp.translateBy(KtGeVector3d(0, 0, 2));
    EXPECT_TRUE(imp.m_point.isEqualTo(KtGePoint3d(1, 0, 2)));
    imp.rotateBy(M_PI / 2, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin);
    EXPECT_TRUE(imp.m_point.isEqualTo(KtGePoint3d(0, 1, 2)));
    imp.scaleBy(2.0, KtGePoint3d(0, 1, 0));
    EXPECT_TRUE(imp.m_point.isEqualTo(KtGePoint3d(0, 1, 4)));
}

TEST(KtGeImpEntity3d, CopyKeepsKindButNotFacade)
{
    KtGeFakeEntityImp imp;
    KtGeEntity2d facade(imp, 0);
    imp.setApiGeEntityAndTypeId(&facade, kCircArc2d);
    // The copy takes the type and dimension but no facade, since the facade still refers to the
    // source object.
    std::unique_ptr<KtGeImpEntity3d> clone(imp.copy());
    EXPECT_EQ(clone->type(), kCircArc2d);
    EXPECT_FALSE(clone->is3d());
    EXPECT_EQ(clone->entity3d(false), nullptr);

    // Assignment copies the kind and keeps the target's facade.
    KtGeFakeEntityImp target;
    // Bound as 3D before the assignment, so the test can tell the copied type from the facade that
    // has to stay.
    KtGeEntity3d targetFacade(target, 0);
    target = imp;
    EXPECT_EQ(target.type(), kCircArc2d);
    EXPECT_EQ(target.entity3d(false), &targetFacade);
}
