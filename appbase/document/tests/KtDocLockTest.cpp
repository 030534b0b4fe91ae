/*
 * Exercises KtDocLock on in-memory state: which databases it tracks, when a context may take the
 * document over, and when a pending UCS is applied. Each test builds its own lock without an owner
 * document and starts in context A, switching with enterB and enterA to play two contexts on one
 * thread. A beginLocked that succeeds is paired with an endLocked from the same context, since
 * locks are counted per context. The pending UCS travels through the global variables, which the
 * fixture sets up and clears again.
 */
#include "KtDocLock.h"

#include "KtDbObject.h"
#include "PvTestLockDocument.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"

#include <gtest/gtest.h>

namespace {

class KtDocLockTest : public ::testing::Test
{
protected:
    KtDocLockTest() : m_db(pvTestLockDrawing())
    {
        // The pending UCS is kept in the context manager's global variables.
        m_ownsContexts = TavoContextManager::InitTavoCtxMgr() == Tavo::eOk;
    }

    ~KtDocLockTest() override
    {
        // Tests store the address of a local KtDbUCSInfo here, so the pointer is dropped before
        // the next test can see it, and while the global variables still exist.
        tavoGetGlobalVars()->setUcsToApply(nullptr);
        // Only a manager that this fixture's own init call started is shut down; one that was
        // already running stays.
        if (m_ownsContexts)
            TavoContextManager::DestoryTavoCtxMgr();
    }

    bool m_ownsContexts = false;
    // Declared before m_db, so the contexts are in place before the drawing is made and outlive
    // it.
    PvTestLockContexts contexts;
    std::unique_ptr<KtDbDatabase> m_db;
};

TEST_F(KtDocLockTest, AttachesEachDatabaseOnce)
{
    KtDocLock lock(nullptr);
    auto second = pvTestLockDrawing();
    lock.attachDatabase(m_db.get());
    lock.attachDatabase(m_db.get());
    lock.attachDatabase(nullptr);
    lock.attachDatabase(second.get());
    // Four attach calls leave two entries: the repeated m_db and the null add nothing.
    ASSERT_EQ(lock.getConstImp()->attachedDatabases().length(), 2);

    lock.detachDatabase(m_db.get());
    // Detaching a database that is no longer attached must not disturb the remaining entry.
    lock.detachDatabase(m_db.get());
    ASSERT_EQ(lock.getConstImp()->attachedDatabases().length(), 1);
    EXPECT_EQ(lock.getConstImp()->attachedDatabases()[0], second.get());
    EXPECT_EQ(lock.ownerDoc(), nullptr);
}

// The lock was made in context A, which thereby unlocked it last; B takes it over.
TEST_F(KtDocLockTest, NewContextFindsObjectOpenForRead)
{
    KtDocLock lock(nullptr);
    lock.attachDatabase(m_db.get());
    EXPECT_EQ(lock.getConstImp()->innerCheckDbObjectAccessible(), Tavo::eOk);

    KtDbObject *table = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(table, m_db->layerTableId(), KtDb::kForRead), Tavo::eOk);
    // An object open merely for read is enough to fail the check.
    EXPECT_EQ(lock.getConstImp()->innerCheckDbObjectAccessible(), Tavo::eDatabaseObjectsOpen);

    // The context that unlocked last keeps its objects open as it likes.
    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"A", false), Tavo::eOk);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);

    contexts.enterB();
    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"B", false), Tavo::eDatabaseObjectsOpen);
    // A refused request must leave no trace: no lock mode and no entry for B.
    EXPECT_EQ(lock.docLockMode(true), KtAp::kLockNotLocked);
    EXPECT_EQ(lock.getConstImp()->contextCount(), 0);

    // With true as the last argument the same request succeeds, although the table is still open.
    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"B", true), Tavo::eOk);
    EXPECT_EQ(lock.curContextDocLockMode(false), KtAp::kLockWrite);
    // Once B holds a lock, a nested one is not checked again.
    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"B2", false), Tavo::eOk);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_EQ(lock.getConstImp()->lastUnlockContext(), &contexts.b);

    // B unlocked last, so A is now the newcomer and passes the check only because the table is
    // closed first.
    ASSERT_EQ(table->close(), Tavo::eOk);
    contexts.enterA();
    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"A", false), Tavo::eOk);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
}

// The check runs only while nobody else holds the document: B then conflicts or shares.
TEST_F(KtDocLockTest, CheckSkippedWhileAnotherContextHoldsTheDocument)
{
    KtDocLock lock(nullptr);
    lock.attachDatabase(m_db.get());
    KtDbObject *table = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(table, m_db->layerTableId(), KtDb::kForRead), Tavo::eOk);

    EXPECT_EQ(lock.beginLocked(KtAp::kLockRead, L"A", false), Tavo::eOk);
    contexts.enterB();
    EXPECT_EQ(lock.beginLocked(KtAp::kLockRead, L"B", false), Tavo::eOk);
    // The error is a conflict with A's read lock, not eDatabaseObjectsOpen. The refused write adds
    // no lock, so a single endLocked releases B's read.
    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"B", false), Tavo::eLockConflict);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    contexts.enterA();
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
}

TEST_F(KtDocLockTest, LastUnlockAppliesPendingUcsOnce)
{
    PvTestLockActiveDocument active;
    KtDocLock lock(nullptr);
    KtDbUCSInfo ucs;
    ASSERT_EQ(ucs.applyUcs(KtGePoint3d(1, 2, 3), KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis),
              Tavo::eOk);
    tavoGetGlobalVars()->setUcsToApply(&ucs);

    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"OUTER", false), Tavo::eOk);
    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"INNER", false), Tavo::eOk);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_TRUE(active.applied.empty()) << "a lock is still held";
    // The inner unlock leaves the UCS pending for the outer one.
    ASSERT_NE(tavoGetGlobalVars()->ucsToApply(), nullptr);

    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    ASSERT_EQ(active.applied.size(), 1u);
    EXPECT_FALSE(active.appliedAsCurrent[0]);
    EXPECT_TRUE(active.applied[0].m_origin.isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(tavoGetGlobalVars()->ucsToApply(), nullptr);

    EXPECT_EQ(lock.beginLocked(KtAp::kLockWrite, L"AGAIN", false), Tavo::eOk);
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    // The two earlier locks are already balanced, so this extra unlock is an error and must not
    // apply the UCS again.
    EXPECT_EQ(lock.endLocked(), Tavo::eLockViolation);
    EXPECT_EQ(active.applied.size(), 1u);
}

TEST_F(KtDocLockTest, UcsWaitsWhileAnotherContextHoldsTheDocument)
{
    PvTestLockActiveDocument active;
    KtDocLock lock(nullptr);
    KtDbUCSInfo ucs;
    tavoGetGlobalVars()->setUcsToApply(&ucs);

    EXPECT_EQ(lock.beginLocked(KtAp::kLockRead, L"A", false), Tavo::eOk);
    contexts.enterB();
    EXPECT_EQ(lock.beginLocked(KtAp::kLockRead, L"B", false), Tavo::eOk);
    // B's last lock is gone, but A still reads, so the UCS stays pending until A unlocks too.
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_TRUE(active.applied.empty());
    contexts.enterA();
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    EXPECT_EQ(active.applied.size(), 1u);
}

} // namespace
