// Transactions over a database with a small undo controller: handing out objects, nesting,
// ending, and aborting level by level.

#include "KtDbDatabase.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbLock.h"
#include "KtDbStub.h"
#include "KtDbTransactionManagerImp.h"
#include "KtGePoint3d.h"
#include "PvDbNoUndoController.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the transactions ask of the undo side; object records go to one buffer.
class TxnTestController : public PvDbNoUndoController
{
public:
    KtDbMemoryBlockBuffer *beginDbUndoCommit(const KtDbDwgUndoFiler *) override
    {
        // Counts how often an object's changes are filed. The tests compare it with a value read
        // just before the step they check, since setting up lines may have moved it too.
        ++commits;
        return &buffer;
    }

    KtDbDwgUndoFiler *createDbUndoFiler(KtDbStub *stub, unsigned short opCode) override
    {
        // The new filer is handed to the caller; the controller keeps no pointer to it.
        return new KtDbDwgUndoFiler(stub, opCode);
    }

    // Forcing is a counter, not a flag: each call has to be matched by decForceEnableUndo(). The
    // tests expect 1 while transactions are nested and 0 once the outermost one is over.
    void forceEnableUndo() override { ++forced; }

    void decForceEnableUndo() override { --forced; }

    void clearForceEnableUndo() override { forced = 0; }

    int getCurOffset() override { return static_cast<int>(buffer.position()); }

    Tavo::ErrorStatus rollbackToOffset(int offset) override
    {
        // The offset is just noted and the buffer stays as it is. Object states come back through
        // TxnLine::subCancel(), so the tests can check the stream rollback and the object rollback
        // separately.
        rolledBackTo.push_back(offset);
        return Tavo::eOk;
    }

    KtDbTransactionManager *transactionManager() override { return &manager; }

    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return &buffer; }

    KtDbMemoryBlockBuffer buffer;
    KtDbTransactionManagerImp manager{this};
    std::vector<int> rolledBackTo;
    int forced = 0;
    int commits = 0;
};

// A line whose cancel replays its undo data back to the top transaction level, as the undo
// controller's replay does: the full state recorded where the level began is read back.
class TxnLine : public KtDbLine
{
public:
    // Reads the line back from its own undo filer: finds where the top level's data begins, checks
    // that a full state stands there, and loads it. Without a filer, outside a transaction or with
    // no offset recorded, it does nothing but the base class cancel.
    Tavo::ErrorStatus subCancel() override
    {
        auto *recorder = static_cast<KtDbDwgUndoFiler *>(undoFiler());
        if (recorder && isTransactionResident() && recorder->getNumOfTransactionOffsets() > 0) {
            // With stop at 0 the level's data is read from 0; with stop at 100 it is read from
            // 104.
            const int stop = recorder->getTopTransactionOffset();
            // Past position 0 the level begins with the trailer of the sub-record before it.
            const int start = stop == 0 ? 0 : stop + 4;
            // The end is remembered because the replay moves the filer's position. It is restored
            // below so that later records are appended after the existing data, not written over
            // it.
            const int end = static_cast<int>(recorder->tell());
            unsigned short code = 0;
            if (recorder->seek(start, 0) == Tavo::eOk && recorder->readSubOpCode(&code) == Tavo::eOk
                && code == TavoUndo::kFullState) {
                // Reading the fields changes the line. With recording left on, that change would
                // go as new undo data into the very filer being read.
                disableUndoRecording(true);
                replayed = dwgInFields(recorder);
                disableUndoRecording(false);
            }
            (void)recorder->seek(end, 0);
            // Lets a test choose whether the cancel removes the level's offset itself or leaves
            // that to the transaction manager.
            if (popsOffset)
                recorder->popTransactionOffset();
        }
        return KtDbLine::subCancel();
    }

    bool popsOffset = false;
    // eNotApplicable means that no replay took place. A test sets it back between two aborts, so
    // that a result left from the first can't pass for the second.
    Tavo::ErrorStatus replayed = Tavo::eNotApplicable;
};

struct TxnEvent
{
    std::string name;
    int count;

    bool operator==(const TxnEvent &other) const
    {
        return name == other.name && count == other.count;
    }
};

// Lets GoogleTest print the events in readable form when two event lists differ.
std::ostream &operator<<(std::ostream &out, const TxnEvent &event)
{
    return out << event.name << "(" << event.count << ")";
}

// Writes down each notification with the value the count has at that moment, in the order of
// arrival. The counts come by reference but are not changed.
class TxnTestReactor : public KtTransactionReactor
{
public:
    void transactionAboutToStart(int &count, KtDbTransactionManager *) override
    {
        heard.push_back({"aboutToStart", count});
    }

    void transactionStarted(int &count, KtDbTransactionManager *) override
    {
        heard.push_back({"started", count});
    }

    void transactionAboutToEnd(int &count, KtDbTransactionManager *) override
    {
        heard.push_back({"aboutToEnd", count});
    }

    void transactionEnded(int &count, KtDbTransactionManager *) override
    {
        heard.push_back({"ended", count});
    }

    void transactionAboutToAbort(int &count, KtDbTransactionManager *) override
    {
        heard.push_back({"aboutToAbort", count});
    }

    void transactionAborted(int &count, KtDbTransactionManager *) override
    {
        heard.push_back({"aborted", count});
    }

    void endCalledOnOutermostTransaction(int &count, KtDbTransactionManager *) override
    {
        heard.push_back({"outermost", count});
    }

    std::vector<TxnEvent> heard;
};

class KtDbTransactionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        db = std::make_unique<KtDbDatabase>(false, false);
        // The controller must be in place before a line is added, so that the undo data of the
        // lines goes to it. The check below confirms that the database now answers with the
        // controller's own transaction manager.
        KtDbImpDatabase::of(db.get())->setUndoController(&controller);
        ASSERT_EQ(db->transactionManager(), &manager);
    }

    // A closed line from (x, 0, 0) to (10, 10, 0).
    KtDbObjectId addLine(double x, TxnLine **out = nullptr)
    {
        auto *line = new TxnLine;
        (void)line->setStartPoint(KtGePoint3d(x, 0, 0));
        (void)line->setEndPoint(KtGePoint3d(10, 10, 0));
        KtDbObjectId id;
        // The database owns the line from here on. The raw pointer given back through out stays
        // usable after close(), since the line remains in the database.
        EXPECT_EQ(db->addKtDbObject(id, line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        if (out)
            *out = line;
        return id;
    }

    TxnLine *take(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(manager.getObject(object, id, mode), Tavo::eOk);
        // The cast holds because the tests in this fixture put nothing but TxnLine objects into
        // the database.
        return static_cast<TxnLine *>(object);
    }

    static double startX(KtDbObjectId id)
    {
        // Goes through the stub to the object without opening it. That works for a closed line and
        // leaves the reader counts alone, which some tests check.
        return static_cast<TxnLine *>(static_cast<KtDbStub *>(id)->object())->startPoint().x;
    }

    static int offsets(KtDbObject *object)
    {
        auto *recorder = static_cast<KtDbDwgUndoFiler *>(object->undoFiler());
        // -1 stands for no undo filer at all, 0 for a filer without transaction offsets. The two
        // must stay apart: a line opened for write before the transaction ends with 0.
        return recorder ? recorder->getNumOfTransactionOffsets() : -1;
    }

    TxnTestController controller;
    KtDbTransactionManagerImp &manager = controller.manager;
    // Declared after the controller, so it is destroyed first: the database holds a pointer to the
    // controller, which has to outlive it.
    std::unique_ptr<KtDbDatabase> db;
};

} // namespace

TEST_F(KtDbTransactionManagerTest, NothingActiveAnswersNoActiveTransactions)
{
    const KtDbObjectId id = addLine(1);
    KtDbObject *object = nullptr;
    KtArray<void *, KtArrayMemCopyReallocator<void *>> all;
    EXPECT_EQ(manager.endTransaction(), Tavo::eNoActiveTransactions);
    EXPECT_EQ(manager.abortTransaction(), Tavo::eNoActiveTransactions);
    EXPECT_EQ(manager.getObject(object, id, KtDb::kForRead), Tavo::eNoActiveTransactions);
    EXPECT_EQ(manager.getAllObjects(all), Tavo::eNoActiveTransactions);
    // The missing transaction is reported even though the pointer is null, so that check comes
    // before the one on the argument.
    EXPECT_EQ(manager.markObjectPageable(nullptr), Tavo::eNoActiveTransactions);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(manager.topTransaction(), nullptr);
    // A refused end or abort must not lower the counter, or it would drop below zero.
    EXPECT_EQ(controller.forced, 0);
}

TEST_F(KtDbTransactionManagerTest, OnlyTheTopTransactionHandsOutObjects)
{
    const KtDbObjectId id = addLine(1);
    KtTransaction *outer = manager.startTransaction();
    KtTransaction *inner = manager.startTransaction();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(controller.forced, 1) << "undo is forced on once, by the outermost transaction";

    KtDbObject *object = nullptr;
    // A transaction that is not the innermost refuses the request and leaves the output pointer as
    // it was.
    EXPECT_EQ(outer->getObject(object, id, KtDb::kForRead), Tavo::eNotTopTransaction);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(inner->getObject(object, KtDbObjectId(), KtDb::kForRead), Tavo::eNullObjectId);
    EXPECT_EQ(inner->getObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(object->isTransactionResident());

    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    // The object was first handed out for read by the inner transaction. After that one ended, the
    // outer one can still raise it to write.
    EXPECT_EQ(outer->getObject(object, id, KtDb::kForWrite), Tavo::eOk)
            << "the outer one is the top again";
    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    EXPECT_EQ(controller.forced, 0);
    EXPECT_FALSE(object->isReadEnabled()) << "closed again, as before the transactions";
}

// An object opened for write at once by the outer transaction and changed at both levels: each
// abort gives back the state its own level began with. The undo controller's replay may or may
// not take the level's offset off itself; either way exactly one comes off per level.
TEST_F(KtDbTransactionManagerTest, AbortsRestoreLevelByLevel)
{
    // The start point goes from 1 to 2 in the outer level and to 3 in the inner one. The inner
    // abort must bring back 2 and the outer abort 1, for both kinds of cancel. Each round uses a
    // new line.
    for (bool cancelPops : {false, true}) {
        SCOPED_TRACE(cancelPops ? "the cancel takes the offset off" : "the cancel leaves it");
        TxnLine *line = nullptr;
        const KtDbObjectId id = addLine(1, &line);
        line->popsOffset = cancelPops;

        ASSERT_NE(manager.startTransaction(), nullptr);
        ASSERT_EQ(take(id, KtDb::kForWrite), line);
        ASSERT_EQ(line->setStartPoint(KtGePoint3d(2, 0, 0)), Tavo::eOk);
        EXPECT_EQ(offsets(line), 1);

        ASSERT_NE(manager.startTransaction(), nullptr);
        // The line is already open for write, but it has to be requested again in the inner level.
        // This request records the second offset, without which the inner abort would have no
        // starting point of its own.
        ASSERT_EQ(take(id, KtDb::kForWrite), line);
        ASSERT_EQ(line->setStartPoint(KtGePoint3d(3, 0, 0)), Tavo::eOk);
        EXPECT_EQ(offsets(line), 2) << "the inner level records where its changes begin";

        EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
        EXPECT_EQ(line->replayed, Tavo::eOk);
        EXPECT_DOUBLE_EQ(startX(id), 2.0) << "the inner abort gives back the outer level's state";
        EXPECT_TRUE(line->isWriteEnabled());
        // Exactly one offset may come off. If the cancel and the manager both removed one, the
        // outer abort would find none and could not restore 1.
        EXPECT_EQ(offsets(line), 1) << "the outer level keeps its offset";

        line->replayed = Tavo::eNotApplicable;
        EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
        EXPECT_EQ(line->replayed, Tavo::eOk);
        EXPECT_DOUBLE_EQ(startX(id), 1.0);
        EXPECT_FALSE(line->isReadEnabled()) << "a line the transaction opened is closed again";
        EXPECT_FALSE(line->isTransactionResident());
        EXPECT_EQ(line->undoFiler(), nullptr) << "the dropped changes are not filed";
        EXPECT_EQ(controller.forced, 0);
    }
    // Two rounds with two aborts each make four rollbacks.
    EXPECT_EQ(controller.rolledBackTo.size(), 4u) << "each abort rolls the undo stream back";
}

// Ending an inner level hands its changes to the level below, which an abort then rolls back.
TEST_F(KtDbTransactionManagerTest, InnerEndLeavesTheChangesToTheOuterAbort)
{
    TxnLine *line = nullptr;
    const KtDbObjectId id = addLine(1, &line);
    const KtDbObjectId other = addLine(7);
    ASSERT_NE(manager.startTransaction(), nullptr);
    ASSERT_EQ(take(id, KtDb::kForWrite), line);
    ASSERT_EQ(line->setStartPoint(KtGePoint3d(2, 0, 0)), Tavo::eOk);
    ASSERT_NE(manager.startTransaction(), nullptr);
    ASSERT_EQ(take(id, KtDb::kForWrite), line);
    ASSERT_EQ(line->setStartPoint(KtGePoint3d(3, 0, 0)), Tavo::eOk);
    // This line is first opened in the inner level, so the outer transaction doesn't know it until
    // the inner one ends.
    TxnLine *second = take(other, KtDb::kForWrite);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->setStartPoint(KtGePoint3d(8, 0, 0)), Tavo::eOk);

    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    // The first line had an offset for each level, and the inner one is dropped, so an abort goes
    // back to the start of the outer level. The second line keeps its single offset, which now
    // counts for the outer level.
    EXPECT_EQ(offsets(line), 1);
    EXPECT_EQ(offsets(second), 1);
    KtArray<void *, KtArrayMemCopyReallocator<void *>> all;
    ASSERT_EQ(manager.topTransaction()->getAllObjects(all), Tavo::eOk);
    ASSERT_EQ(all.length(), 2) << "the inner level's object follows the outer one's own";
    EXPECT_EQ(all[0], line);
    EXPECT_EQ(all[1], second);

    EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
    // Both lines return to the values from before the outer transaction: the first from 3 to 1,
    // passing over the 2 of the outer level, the second from 8 to 7.
    EXPECT_DOUBLE_EQ(startX(id), 1.0);
    EXPECT_DOUBLE_EQ(startX(other), 7.0);
    EXPECT_FALSE(second->isReadEnabled());
}

TEST_F(KtDbTransactionManagerTest, NewObjectIsNotRolledBack)
{
    ASSERT_NE(manager.startTransaction(), nullptr);
    // Taken after the transaction starts and before the line is added, so it is the offset the
    // abort has to roll back to.
    const int start = controller.getCurOffset();
    auto *line = new TxnLine;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, line), Tavo::eOk);
    EXPECT_EQ(manager.addNewlyCreatedDBRObject(nullptr), Tavo::eNullObjectPointer);
    // The line is still open for write from being added to the database. The transaction takes it
    // over in that state and closes it when it is over.
    ASSERT_EQ(manager.addNewlyCreatedDBRObject(line), Tavo::eOk);
    EXPECT_TRUE(line->isWriteEnabled());
    EXPECT_TRUE(line->isTransactionResident());
    ASSERT_EQ(line->setStartPoint(KtGePoint3d(5, 0, 0)), Tavo::eOk);

    EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
    EXPECT_EQ(line->replayed, Tavo::eNotApplicable) << "no cancel replayed the new line";
    // The line keeps its last value and is not erased, because this controller just notes the
    // rollback offset and does not undo the creation.
    EXPECT_DOUBLE_EQ(startX(id), 5.0);
    EXPECT_FALSE(line->isErased());
    EXPECT_FALSE(line->isReadEnabled());
    ASSERT_EQ(controller.rolledBackTo.size(), 1u);
    EXPECT_EQ(controller.rolledBackTo[0], start)
            << "its creation goes with the undo stream's rollback";

    const KtDbObjectId old = addLine(1);
    ASSERT_NE(manager.startTransaction(), nullptr);
    KtDbObject *opened = take(old, KtDb::kForWrite);
    // An object that was already in the database and came through getObject() does not count as
    // new, even though it is open for write.
    EXPECT_EQ(manager.addNewlyCreatedDBRObject(opened), Tavo::eNotNewlyCreated);
    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
}

// The outermost end gives each object the open state it had before, and files its changes.
TEST_F(KtDbTransactionManagerTest, OutermostEndRestoresOpenStates)
{
    const KtDbObjectId closedId = addLine(1);
    const KtDbObjectId readId = addLine(2);
    KtDbObject *reader = nullptr;
    // This reader is opened outside the transaction and has to survive it: the end must take back
    // the write access but leave this one read open.
    ASSERT_EQ(ktdbOpenKtDbObject(reader, readId, KtDb::kForRead), Tavo::eOk);

    ASSERT_NE(manager.startTransaction(), nullptr);
    TxnLine *closed = take(closedId, KtDb::kForRead);
    // The same pointer comes back with more access. The end then has to undo both opens, since the
    // line was closed before the transaction.
    ASSERT_EQ(take(closedId, KtDb::kForWrite), closed) << "read, then write, in one transaction";
    ASSERT_EQ(closed->setStartPoint(KtGePoint3d(4, 0, 0)), Tavo::eOk);
    TxnLine *read = take(readId, KtDb::kForWrite);
    ASSERT_EQ(read, reader);
    ASSERT_EQ(read->setStartPoint(KtGePoint3d(5, 0, 0)), Tavo::eOk);
    const int commitsBefore = controller.commits;

    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    EXPECT_FALSE(closed->isReadEnabled());
    EXPECT_DOUBLE_EQ(startX(closedId), 4.0);
    EXPECT_TRUE(read->isReadEnabled());
    EXPECT_FALSE(read->isWriteEnabled());
    EXPECT_EQ(static_cast<KtDbStub *>(readId)->readCount(), 1) << "one reader, as before";
    EXPECT_FALSE(read->isTransactionResident());
    EXPECT_EQ(controller.commits, commitsBefore + 2) << "both changes reach the undo controller";
    // The test closes the reader it opened itself, and with that the line is fully closed.
    EXPECT_EQ(read->close(), Tavo::eOk);
    EXPECT_FALSE(read->isReadEnabled());
}

// Read, then write through the same transaction: the abort gives back the state from the start
// of the transaction and closes the object.
TEST_F(KtDbTransactionManagerTest, ReadThenWriteIsRolledBackAndClosed)
{
    const KtDbObjectId id = addLine(1);
    ASSERT_NE(manager.startTransaction(), nullptr);
    TxnLine *line = take(id, KtDb::kForRead);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(take(id, KtDb::kForWrite), line);
    ASSERT_EQ(line->setStartPoint(KtGePoint3d(6, 0, 0)), Tavo::eOk);
    EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
    EXPECT_DOUBLE_EQ(startX(id), 1.0);
    EXPECT_FALSE(line->isReadEnabled());
    // The reader count has to drop to 0. Left at 1, the first request for read would keep the line
    // open after the abort.
    EXPECT_EQ(static_cast<KtDbStub *>(id)->readCount(), 0);
}

TEST_F(KtDbTransactionManagerTest, ReactorsHearEachEventOnceWithItsCount)
{
    TxnTestReactor reactor;
    TxnTestReactor removed;
    manager.addReactor(&reactor);
    // Adding a reactor a second time has no effect; otherwise each event would arrive twice. The
    // reactor taken out again must hear nothing.
    manager.addReactor(&reactor);
    manager.addReactor(&removed);
    manager.removeReactor(&removed);
    ASSERT_EQ(manager.reactors().size(), 1u);

    ASSERT_NE(manager.startTransaction(), nullptr);
    ASSERT_NE(manager.startTransaction(), nullptr);
    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
    ASSERT_NE(manager.startTransaction(), nullptr);
    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    manager.removeReactor(&reactor);

    // The count before a start leaves out the new transaction, and the count after it includes it.
    // Both end events still include the one that ends (2 and 2), while the count after an abort no
    // longer does (1, then 0). The outermost event comes between the two end events and not on an
    // abort.
    const std::vector<TxnEvent> expected = {
            {"aboutToStart", 0}, {"started", 1}, {"aboutToStart", 1}, {"started", 2},
            {"aboutToEnd", 2},   {"ended", 2},   {"aboutToAbort", 1}, {"aborted", 0},
            {"aboutToStart", 0}, {"started", 1}, {"aboutToEnd", 1},   {"outermost", 1},
            {"ended", 1}};
    EXPECT_EQ(reactor.heard, expected);
    EXPECT_TRUE(removed.heard.empty());
}

// An object open for write before the transaction keeps its earlier changes and stays open.
TEST_F(KtDbTransactionManagerTest, ObjectOpenForWriteBeforeKeepsItsEarlierChanges)
{
    const KtDbObjectId id = addLine(1);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    auto *line = static_cast<TxnLine *>(opened);
    // This change is made before the transaction, so 2 and not 1 is the state the abort has to
    // bring back.
    ASSERT_EQ(line->setStartPoint(KtGePoint3d(2, 0, 0)), Tavo::eOk);

    ASSERT_NE(manager.startTransaction(), nullptr);
    ASSERT_EQ(take(id, KtDb::kForWrite), line);
    ASSERT_EQ(line->setStartPoint(KtGePoint3d(3, 0, 0)), Tavo::eOk);
    EXPECT_EQ(manager.abortTransaction(), Tavo::eOk);
    EXPECT_DOUBLE_EQ(startX(id), 2.0);
    EXPECT_TRUE(line->isWriteEnabled());
    EXPECT_FALSE(line->isTransactionResident());
    // The transaction's offset is gone but the filer is still there, which is why 0 and not -1 is
    // expected. Closing the line then files the earlier change as one commit.
    EXPECT_EQ(offsets(line), 0) << "the undo data from before the transaction stays";
    const int commitsBefore = controller.commits;
    EXPECT_EQ(line->close(), Tavo::eOk);
    EXPECT_EQ(controller.commits, commitsBefore + 1);
}

// The checks before an object is handed out: the document lock comes before the rest.
TEST_F(KtDbTransactionManagerTest, DocumentLockIsTestedBeforeAnObjectIsHandedOut)
{
    const KtDbObjectId id = addLine(1);
    KtDbLock lock;
    // A context other than the one the lock was made in holds nothing yet.
    static int txnEditContext = 0;
    // The address of the static variable serves as the identity of the context; its value is not
    // used. The context is set for the whole process, so it is reset at the end of the test.
    KtDbLockImp::setCurContext(&txnEditContext);
    manager.setLock(&lock);
    ASSERT_NE(manager.startTransaction(), nullptr);
    KtDbObject *object = nullptr;
    // The manager has a lock and the database has none yet, so the object counts as belonging to
    // another document. Giving both the same lock removes this refusal.
    EXPECT_EQ(manager.getObject(object, id, KtDb::kForRead), Tavo::eNotFromThisDocument);
    KtDbImpDatabase::of(db.get())->setLock(&lock);
    EXPECT_EQ(manager.getObject(object, id, KtDb::kForWrite), Tavo::eLockViolation)
            << "nothing holds the document for write";
    TxnLine loose;
    // The lock is tested for new objects as well. The line is on the stack and in no database, and
    // the answer is still the lock violation.
    EXPECT_EQ(manager.addNewlyCreatedDBRObject(&loose), Tavo::eLockViolation);
    // Reading needs no lock held in this context; the request for write succeeds once
    // beginLocked() has taken the write lock.
    EXPECT_EQ(manager.getObject(object, id, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(lock.beginLocked(KtAp::kDocLockWrite, L"TEST", false), Tavo::eOk);
    EXPECT_EQ(manager.getObject(object, id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(manager.topTransaction()->markObjectPageable(object), Tavo::eOk);
    EXPECT_EQ(manager.endTransaction(), Tavo::eOk);
    // The lock is given up after the transaction has ended, so that the line is closed while the
    // document is still held for write.
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    // The lock is a local variable, while the database and the manager live on until the fixture
    // is destroyed. Both pointers are cleared so that neither refers to it after the test body
    // returns.
    KtDbImpDatabase::of(db.get())->setLock(nullptr);
    manager.setLock(nullptr);
    KtDbLockImp::setCurContext(nullptr);
}
