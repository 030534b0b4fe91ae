/*
 * Drives a TavoTransactionManager built on a PvDbMemoryUndoController and checks its answers
 * against the inner database manager it forwards to. The tests cover nested transactions with a
 * reactor, the graphics flush switch, the lock check that gates queued flushes, and the repair of
 * the active graphics. The fixture gives each test a fresh manager and makes an address of its own
 * the current lock context, so locks taken in a test belong to that context until the fixture puts
 * the former one back.
 */
#include "KtDbLock.h"
#include "KtDbTransactionManagerImp.h"
#include "KtDocLock.h"
#include "KtTransactionManager.h"
#include "PvDbMemoryUndoController.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

namespace {

class TxnReactorCount : public KtTransactionReactor
{
public:
    void transactionStarted(int &, KtDbTransactionManager *) override { ++started; }

    int started = 0;
};

class RepairCounter : public TavoGraphics
{
public:
    // Keeps the pointer as it came, so a call with null still adds an entry and differs from no
    // call at all.
    void repairScreenRect(const KtGsDCRect *rect) override { repairs.push_back(rect); }

    std::vector<const KtGsDCRect *> repairs;
};

// Runs a test as one execution context and puts the former one back afterwards.
class TavoTransactionManagerTest : public ::testing::Test
{
protected:
    // The former context is read in the initializer list because the body then overwrites it.
    TavoTransactionManagerTest() : m_former(KtDbLockImp::curContext())
    {
        KtDbLockImp::setCurContext(&m_context);
    }

    // Runs before the members are destroyed, so the address of m_context is no longer current once
    // the fixture is gone.
    ~TavoTransactionManagerTest() override { KtDbLockImp::setCurContext(m_former); }

    // Declared before the manager that holds its address, so it is built first and destroyed last.
    PvDbMemoryUndoController controller;
    TavoTransactionManager manager{&controller};

private:
    // Only the address matters, as a context distinct from others; the value is not read.
    int m_context = 0;
    void *m_former;
};

} // namespace

TEST_F(TavoTransactionManagerTest, ForwardsToTheDatabaseManager)
{
    KtDbTransactionManagerImp *inner = manager.innerManager();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->undoController(), &controller);
    EXPECT_TRUE(inner->isGraphicsFlushEnabled());

    TxnReactorCount reactor;
    manager.addReactor(&reactor);
    KtTransaction *outer = manager.startTransaction();
    KtTransaction *top = manager.startTransaction();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(reactor.started, 2);
    EXPECT_EQ(manager.numActiveTransactions(), 2);
    EXPECT_EQ(inner->numActiveTransactions(), 2);
    EXPECT_EQ(manager.topTransaction(), top);

    KtArray<void *, KtArrayMemCopyReallocator<void *>> objects;
    EXPECT_EQ(manager.getAllObjects(objects), Tavo::eOk);
    EXPECT_EQ(objects.length(), 0);
    // A transaction is active here, so these two errors come from the null pointer and the null id
    // themselves.
    EXPECT_EQ(manager.addNewlyCreatedDBRObject(nullptr), Tavo::eNullObjectPointer);
    KtDbObject *object = nullptr;
    EXPECT_EQ(manager.getObject(object, KtDbObjectId(), KtDb::kForRead), Tavo::eNullObjectId);

    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    EXPECT_EQ(manager.topTransaction(), outer);
    // Ending and aborting each take one level off: 2 active, then 1 with outer on top, then 0.
    EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
    EXPECT_EQ(manager.numActiveTransactions(), 0);
    EXPECT_EQ(manager.endTransaction(), Tavo::eNoActiveTransactions);
    // The pointer is null as well, yet the missing transaction is what gets reported.
    EXPECT_EQ(manager.markObjectPageable(nullptr), Tavo::eNoActiveTransactions);

    manager.removeReactor(&reactor);
    ASSERT_NE(manager.startTransaction(), nullptr);
    // Still 2 after a third start, which shows that the removed reactor is no longer called.
    EXPECT_EQ(reactor.started, 2);
    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
}

TEST_F(TavoTransactionManagerTest, FlushSwitchChangesOnlyInsideATransaction)
{
    EXPECT_EQ(manager.enableGraphicsFlush(false), Tavo::eNoActiveTransactions);
    EXPECT_TRUE(manager.innerManager()->isGraphicsFlushEnabled());

    ASSERT_NE(manager.startTransaction(), nullptr);
    EXPECT_EQ(manager.enableGraphicsFlush(false), Tavo::eOk);
    EXPECT_FALSE(manager.innerManager()->isGraphicsFlushEnabled());
    EXPECT_EQ(manager.enableGraphicsFlush(true), Tavo::eOk);
    EXPECT_TRUE(manager.innerManager()->isGraphicsFlushEnabled());
    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
}

TEST_F(TavoTransactionManagerTest, FlushesQueueOnlyForTheContextHoldingTheCurrentDocument)
{
    PvTestAppShell shell;
    PvTestDwgDoc *other = shell.addDocument();
    PvTestDwgDoc *current = shell.addDocument();
    // The document added last is the current one; the expected results below depend on it.
    ASSERT_EQ(ktDocManagerPtr()->curDocument(), current->document());

    // Without a lock every flush is queued.
    EXPECT_EQ(manager.checkLockState(), Tavo::eOk);
    EXPECT_EQ(manager.queueForGraphicsFlush(), Tavo::eOk);

    KtDbLock plain;
    KtDocLock otherLock(other->document());
    KtDocLock currentLock(current->document());

    struct Case
    {
        const char *name;
        KtDbLock *lock;
        bool held;
        Tavo::ErrorStatus expected;
    };

    // A lock that is not held gives eLockViolation; a held one passes unless it belongs to a
    // document other than the current one.
    const Case cases[] = {
            {"a database lock not held", &plain, false, Tavo::eLockViolation},
            {"a database lock held", &plain, true, Tavo::eOk},
            {"the current document's lock not held", &currentLock, false, Tavo::eLockViolation},
            {"the current document's lock held", &currentLock, true, Tavo::eOk},
            {"another document's lock held", &otherLock, true, Tavo::eNotFromThisDocument},
    };
    // A lock counts as held by the context it was made in; "not held" is checked from another.
    int elsewhere = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.held)
            ASSERT_EQ(c.lock->beginLocked(KtAp::kLockWrite, L"TEST", true), Tavo::eOk);
        // Saved after the lock is taken, so beginLocked runs in the test's context and only the
        // checks see the other one.
        void *own = KtDbLockImp::curContext();
        if (!c.held)
            KtDbLockImp::setCurContext(&elsewhere);
        manager.setLock(c.lock);
        EXPECT_EQ(manager.innerManager()->lock(), c.lock);
        EXPECT_EQ(manager.checkLockState(), c.expected);
        // Nothing is queued where the check fails; its answer says why.
        EXPECT_EQ(manager.queueForGraphicsFlush(), c.expected);
        // Must come before endLocked and the next case, whose beginLocked would otherwise run in
        // the wrong context.
        KtDbLockImp::setCurContext(own);
        if (c.held)
            ASSERT_EQ(c.lock->endLocked(), Tavo::eOk);
    }
    // The locks are locals and die before the fixture's manager, which must not keep a pointer to
    // one.
    manager.setLock(nullptr);
}

TEST_F(TavoTransactionManagerTest, FlushingRepairsTheWholeScreenOfTheActiveGraphics)
{
    manager.flushGraphics(); // no active graphics: nothing to repair

    PvTestActiveDocument active;
    RepairCounter graphics;
    active.activeGraphics = &graphics;
    manager.flushGraphics();
    ASSERT_EQ(graphics.repairs.size(), 1u);
    // A null rectangle stands for the whole screen.
    EXPECT_EQ(graphics.repairs[0], nullptr);
}
