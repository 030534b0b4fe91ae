// The document lock of a database: which execution contexts may change it.
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLock.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Only the addresses of these two variables matter. Each address stands for one execution context,
// and the values are never read.
int g_impDbLockEditContext = 0;
int g_impDbLockOtherContext = 0;

class KtDbImpDatabaseLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Rx system is shared by the whole process, so it is started only when no earlier
        // fixture in the same test program has done so.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(false, true);
        imp = KtDbSystemInternals::getImpDatabase(db.get());
    }

    void TearDown() override
    {
        // The current context is static state, so a context left set here would carry over into
        // the next test.
        KtDbLockImp::setCurContext(nullptr);
        // Members are destroyed in reverse order, which means lock goes before db. The database
        // has to let go of the lock here, or it would be destroyed while still pointing at a dead
        // one.
        imp->setLock(nullptr);
    }

    // beginLocked takes no context argument, so the context is made current first. It stays
    // current after the return, and the tests rely on that.
    Tavo::ErrorStatus lockIn(void *context, int mode)
    {
        KtDbLockImp::setCurContext(context);
        return lock.beginLocked(mode, L"EDIT", false);
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbImpDatabase *imp = nullptr;
    KtDbLock lock;
};

TEST_F(KtDbImpDatabaseLock, DatabaseWithoutLockRefusesNobody)
{
    EXPECT_FALSE(imp->isLockViolation());
    KtDbObjectId id;
    auto *object = new KtDbObject;
    ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

// Only the context that holds a write-type lock may write; a shared read lock is not one.
TEST_F(KtDbImpDatabaseLock, OnlyTheWritingContextPasses)
{
    KtDbObjectId id;
    auto *object = new KtDbObject;
    ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);

    imp->setLock(&lock);
    ASSERT_EQ(lockIn(&g_impDbLockEditContext, KtAp::kDocLockWrite), Tavo::eOk);
    EXPECT_FALSE(imp->isLockViolation());

    KtDbLockImp::setCurContext(&g_impDbLockOtherContext);
    EXPECT_TRUE(imp->isLockViolation());
    auto *refused = new KtDbObject;
    // The lock is still held by the edit context; only the current context has changed. The
    // database did not take the refused object, so the test still owns it and deletes it.
    EXPECT_EQ(db->addKtDbObject(refused), Tavo::eLockViolation);
    delete refused;
    KtDbObject *opened = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eLockViolation);
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);

    KtDbLockImp::setCurContext(&g_impDbLockEditContext);
    ASSERT_EQ(lock.endLocked(), Tavo::eOk);
    // The other context now holds the lock itself, but only for reading, so a write from it still
    // counts as a violation.
    ASSERT_EQ(lockIn(&g_impDbLockOtherContext, KtAp::kDocLockRead), Tavo::eOk);
    EXPECT_TRUE(imp->isLockViolation());
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
}

// The facade's header setters pass the lock check of the header block on unchanged; a value the
// variable cannot hold is refused before it is cut to one that might pass.
TEST_F(KtDbImpDatabaseLock, FacadeHeaderSettersRefuseOtherContextsAndValuesThatDoNotFit)
{
    ASSERT_EQ(db->setLtscale(0.5), Tavo::eOk);
    EXPECT_DOUBLE_EQ(db->ltscale(), 0.5);

    imp->setLock(&lock);
    ASSERT_EQ(lockIn(&g_impDbLockEditContext, KtAp::kDocLockWrite), Tavo::eOk);
    KtDbLockImp::setCurContext(&g_impDbLockOtherContext);
    EXPECT_EQ(db->setLtscale(2.0), Tavo::eLockViolation);
    EXPECT_DOUBLE_EQ(db->ltscale(), 0.5);
    KtDbLockImp::setCurContext(&g_impDbLockEditContext);
    EXPECT_EQ(db->setLtscale(2.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(db->ltscale(), 2.0);
    ASSERT_EQ(lock.endLocked(), Tavo::eOk);

    const int before = db->dimadec();
    // 0x10000 + 3 is 65539, which cut to 16 bits would be a plausible 3. In the same way, the 256
    // below would become 0 in 8 bits.
    EXPECT_EQ(db->setDimadec(0x10000 + 3), Tavo::eInvalidInput);
    EXPECT_EQ(db->dimadec(), before);
    EXPECT_EQ(db->setDimaltz(256), Tavo::eInvalidInput);
}

} // namespace
