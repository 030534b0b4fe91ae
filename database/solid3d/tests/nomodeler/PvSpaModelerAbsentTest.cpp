// The modeler manager and its functions without the modeler module.

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvSolidModelerVersion.h"
#include "PvSpaModelerMgr.h"

#include <gtest/gtest.h>

TEST(PvSpaModelerAbsent, ManagerAnswersWithoutCallingAModule)
{
    EXPECT_EQ(ktdbModelerStart(), 0);
    EXPECT_FALSE(ktdbIsModelerStarted());
    EXPECT_FALSE(pvHasSpaModeler());
    // An end without a successful start answers 0 as well and does not go negative.
    EXPECT_EQ(ktdbModelerEnd(), 0);
    EXPECT_EQ(getSpaModelerMgr()->getTavoSpaModeler(), nullptr);

    // The setting is not remembered without a modeler: it is set to true, and the getter still
    // answers false.
    ktdbAcisSetDeleteBulletins(true);
    EXPECT_FALSE(ktdbAcisGetDeleteBulletins());
    ktdbAcisDeleteModelerBulletins();
    EXPECT_FALSE(spaAcisTestAcisVer(70));
    EXPECT_FALSE(ktdbSetAcisDwgVer(70));
    EXPECT_EQ(spaAcisTransformBy(nullptr, KtGeMatrix3d(), 0), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(spaAcisGetDistCriterion(), 0.0);
    EXPECT_EQ(pvSpaAcisComputeHiddenLine(TavoSpaEntityList(), TavoSpaEntityList(), {},
                                         KtGePoint3d(), KtGePoint3d(0, 0, 1), 1.0, nullptr, false),
              Tavo::eGeneralModelingFailure);

    // The variable is given its own address, a non-null value that is no entity, so the null check
    // afterwards proves that the failed call cleared it.
    TavoSpaEntity *entity = reinterpret_cast<TavoSpaEntity *>(&entity);
    EXPECT_EQ(ktdbAcisRestoreEntityFromDwgFiler(entity, nullptr), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(entity, nullptr);
    // The first call has set the pointer to null, so it needs a non-null value again before the
    // DXF variant is tried.
    entity = reinterpret_cast<TavoSpaEntity *>(&entity);
    EXPECT_EQ(ktdbAcisRestoreEntityFromDxfFiler(entity, nullptr), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(ktdbAcisSaveEntityToDwgFiler(nullptr, nullptr), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(ktdbAcisSaveEntityToDxfFiler(nullptr, nullptr), Tavo::eGeneralModelingFailure);

    EXPECT_EQ(spaAcisGetSubEntIdFromEntity(nullptr, nullptr).type(), 0u);

    startSpaModeler();
    // A start that loads nothing must not count, and the end after it must not take the count
    // below 0.
    EXPECT_EQ(getSpaModelerMgr()->count(), 0);
    endSpaModeler();
    EXPECT_EQ(getSpaModelerMgr()->count(), 0);
}

TEST(PvSpaModelerAbsent, TheFirstFailedLoadTurnsTheFlagFalse)
{
    // The flag is shared by the whole program and earlier tests may have turned it false, so it is
    // set to true again to make the change visible.
    pvSetHasSpaModeler(true);
    // A manager of its own is used because the shared one may have had its failed load already.
    // Building it leaves the flag alone; the first addSpaModelerCount turns it false.
    TavoSpaModelerMgr manager;
    EXPECT_TRUE(pvHasSpaModeler());
    EXPECT_EQ(manager.addSpaModelerCount(), 0);
    EXPECT_FALSE(pvHasSpaModeler());
    EXPECT_FALSE(manager.isLoaded());
}
