/*
 * Exercises document locking through the manager on a test shell: lock and unlock results, the
 * question asked when another context holds the document, reactor events with vetoes, and the undo
 * groups that write locks open. The fixture adds one document and two lock contexts, A and B,
 * which tests switch between to play writer and reader. State is shared through the document's
 * KtDocLock, so tests end the locks they take and detach their databases before these are
 * destroyed.
 */
#include "KtApDocImpManager.h"
#include "KtApDocManagerReactor.h"
#include "KtApImpDocument.h"
#include "KtDbObject.h"
#include "KtDbTransactionManager.h"
#include "KtDocLock.h"
#include "KtRxClass.h"
#include "PvTestDocShell.h"
#include "PvTestLockDocument.h"
#include "TavoRuntimeContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes down the lock events it hears; vetoes the change event when asked.
class PvLockEventReactor : public KtApDocManagerReactor
{
public:
    // Modes are logged as plain numbers, so going from not locked to write for LINE gives "will
    // 2>4 LINE". The name is appended directly, so it must not be null.
    void documentLockModeWillChange(KtApDocument *, KtAp::DocLockMode from, KtAp::DocLockMode to,
                                    KtAp::DocLockMode, const wchar_t *name) override
    {
        heard.push_back(L"will " + std::to_wstring(from) + L">" + std::to_wstring(to) + L" "
                        + name);
    }

    // The event is logged before the veto, so a vetoing reactor's own entry is present too. The
    // status of veto() is kept because the call can be refused, as it is for names that begin with
    // "#".
    void documentLockModeChanged(KtApDocument *, KtAp::DocLockMode from, KtAp::DocLockMode to,
                                 KtAp::DocLockMode, const wchar_t *name) override
    {
        heard.push_back(L"changed " + std::to_wstring(from) + L">" + std::to_wstring(to) + L" "
                        + name);
        if (vetoes)
            vetoStatus.push_back(veto());
    }

    // No expected list in these tests holds a "vetoed" entry, so the exact comparisons of heard
    // also show that this event did not arrive.
    void documentLockModeChangeVetoed(KtApDocument *, const wchar_t *name) override
    {
        heard.push_back(std::wstring(L"vetoed ") + name);
    }

    std::vector<std::wstring> heard;
    // Gets one entry for each call of veto(), so its length tells how often a change event was
    // answered.
    std::vector<Tavo::ErrorStatus> vetoStatus;
    bool vetoes = false;
};

// Each test gets a fresh shell with one document. The shell is declared first, so it is built
// before the lock contexts and the active document and destroyed after them.
class KtApDocImpManagerLockTest : public ::testing::Test
{
protected:
    // The title is set because the busy question prints it; BusyDocumentQuestion compares the
    // whole printed sentence.
    KtApDocImpManagerLockTest()
    {
        doc = shell.addDocument();
        doc->fullTitle = L"/drawings/plan.dwg";
    }

    KtApDocImpManager *manager() { return shell.manager(); }

    KtDocLock *lockOf(PvTestDwgDoc *shellDoc) { return shellDoc->document()->docLock(); }

    PvTestAppShell shell;
    PvTestLockContexts contexts;
    PvTestLockActiveDocument active;
    // Points to what shell.addDocument() returned and is not deleted here.
    PvTestDwgDoc *doc = nullptr;
};

// Besides the ownership link, this pins down the null case: the four calls that take a document
// answer eNoDocument for a null one.
TEST_F(KtApDocImpManagerLockTest, EveryDocumentOwnsADocumentLock)
{
    KtDocLock *lock = lockOf(doc);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->ownerDoc(), doc->document());
    EXPECT_EQ(manager()->lockDocument(nullptr, KtAp::kLockWrite), Tavo::eNoDocument);
    EXPECT_EQ(manager()->unlockDocument(nullptr), Tavo::eNoDocument);
    EXPECT_EQ(manager()->innerEnterApartment(nullptr, KtAp::kLockWrite, false, nullptr),
              Tavo::eNoDocument);
    EXPECT_EQ(manager()->innerLeaveApartment(nullptr), Tavo::eNoDocument);
}

TEST_F(KtApDocImpManagerLockTest, ShellAttachesDatabaseToCurrentDocumentLock)
{
    std::unique_ptr<KtDbDatabase> db = pvTestLockDrawing();
    // Before it is attached the database is known to no lock, and a null database gets the same
    // null answer.
    EXPECT_EQ(getDocLockByDb(db.get()), nullptr);
    EXPECT_EQ(getDocLockByDb(nullptr), nullptr);
    EXPECT_EQ(getCurDocLock(), lockOf(doc));

    doc->attachDatabaseLock(db.get());
    EXPECT_EQ(getDocLockByDb(db.get()), lockOf(doc));
    EXPECT_EQ(manager()->document(db.get()), doc->document());
    // The count is read from the lock itself, so an attachment that only updated the lookup by
    // database would not pass.
    ASSERT_EQ(lockOf(doc)->getConstImp()->attachedDatabases().length(), 1);

    // Detaching must undo both the lookup and the list entry, and must come before db is destroyed
    // at the end of the test.
    doc->detachDatabaseLock(db.get());
    EXPECT_EQ(getDocLockByDb(db.get()), nullptr);
    EXPECT_EQ(lockOf(doc)->getConstImp()->attachedDatabases().length(), 0);
}

TEST_F(KtApDocImpManagerLockTest, CurrentDocumentLocks)
{
    // An automatic write lock is refused when the context holds no lock yet, and the refusal
    // leaves the mode at not locked.
    EXPECT_EQ(manager()->lockCurDocument(L"LINE", KtAp::kLockAutoWrite, true, false),
              Tavo::eLockViolation);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);

    EXPECT_EQ(manager()->lockCurDocument(L"LINE", KtAp::kLockWrite, true, false), Tavo::eOk);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockWrite);
    EXPECT_EQ(manager()->unlockCurDocument(), Tavo::eOk);
    // The one lock was ended by the line above, so a second unlock has nothing to end and reports
    // a violation.
    EXPECT_EQ(manager()->unlockCurDocument(), Tavo::eLockViolation);

    // An automatic lock asked of a document the context writes already adds nothing.
    EXPECT_EQ(manager()->lockDocument(doc->document(), KtAp::kLockWrite), Tavo::eOk);
    EXPECT_EQ(manager()->lockDocument(doc->document(), KtAp::kLockAutoWrite), Tavo::eOk);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockWrite);
    // One unlock is enough after two successful lock calls, because the automatic one was not
    // counted. If it had been, the mode below would still be write.
    EXPECT_EQ(manager()->unlockDocument(doc->document()), Tavo::eOk);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);
}

// The two calls differ without a current document: the lock fails with eNoDocument, while the
// unlock answers eOk. An eOk from unlockCurDocument() therefore doesn't prove that a lock was
// held.
TEST_F(KtApDocImpManagerLockTest, NoCurrentDocument)
{
    ASSERT_TRUE(GetTavoCtxMgr()->noactivateSwitchDocContextTo(nullptr));
    EXPECT_EQ(manager()->lockCurDocument(L"LINE", KtAp::kLockWrite, false, false),
              Tavo::eNoDocument);
    EXPECT_EQ(manager()->unlockCurDocument(), Tavo::eOk);
}

// Context A writes the document; B asks to read it and is asked what to do.
TEST_F(KtApDocImpManagerLockTest, BusyDocumentQuestion)
{
    using Answer = PvTestLockInput::Answer;

    // One round of the question: the scripted answers, whether the writer ends its lock while the
    // question stands, the prompt argument of lockDocument(), and the expected status and number
    // of questions.
    struct Case
    {
        const char *name;
        std::vector<Answer> answers;
        bool releaseWhileAsking;
        bool prompt;
        Tavo::ErrorStatus expected;
        int asked;
    };

    // In the rows where the writer lets go during the question, the document is free afterwards,
    // so a conflict there comes from the answer alone. Lower-case "retry" counts as a cancel, so
    // the keyword is compared with its case. In the last row nobody is asked, so the writer never
    // lets go and the prepared answer stays unused.
    const Case cases[] = {
            {"retry after the writer ended", {{RTNORM, L"Retry"}}, true, true, Tavo::eOk, 1},
            // Not forced: the second attempt meets the same conflict, and nobody asks again.
            {"retry while still written",
             {{RTNORM, L"Retry"}, {RTNORM, L"Retry"}},
             false,
             true,
             Tavo::eLockConflict,
             1},
            {"Enter is Cancel", {{RTNONE, L""}}, true, true, Tavo::eLockConflict, 1},
            {"Cancel", {{RTNORM, L"Cancel"}}, true, true, Tavo::eLockConflict, 1},
            {"other keyword", {{RTNORM, L"retry"}}, true, true, Tavo::eLockConflict, 1},
            {"request cancelled", {{RTCAN, L""}}, true, true, Tavo::eLockConflict, 1},
            {"no prompt", {{RTNORM, L"Retry"}}, true, false, Tavo::eLockConflict, 0},
    };
    KtDocLock *lock = lockOf(doc);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The writer's lock is taken on the lock object directly while A is the current context,
        // so it belongs to A and conflicts with B's request below.
        contexts.enterA();
        ASSERT_EQ(lock->beginLocked(KtAp::kLockWrite, L"WRITER", false), Tavo::eOk);
        PvTestLockInput &input = active.input;
        // The input object is shared by all rows, so what it recorded in the previous round has to
        // be cleared before counts and texts are compared.
        input.answers = c.answers;
        input.asked = 0;
        input.flagChanges.clear();
        input.prompts.clear();
        active.interaction.printed.clear();
        bool released = false;
        // Runs in the middle of the manager's question. The lock belongs to A, so A must be
        // current to end it, and B must be current again before the callback returns, or the retry
        // would be made for the wrong context.
        input.onAsk = [&] {
            if (!c.releaseWhileAsking)
                return;
            contexts.enterA();
            released = lock->endLocked() == Tavo::eOk;
            contexts.enterB();
        };

        contexts.enterB();
        EXPECT_EQ(manager()->lockDocument(doc->document(), KtAp::kLockRead, L"READER", nullptr,
                                          c.prompt),
                  c.expected);
        EXPECT_EQ(input.asked, c.asked);
        // The mode is read while B is current and tells what B holds. A refused reader sees not
        // locked even though A may still be writing.
        EXPECT_EQ(doc->document()->myLockMode(),
                  c.expected == Tavo::eOk ? KtAp::kLockRead : KtAp::kLockNotLocked);
        if (c.asked) {
            EXPECT_EQ(active.interaction.printed,
                      L"Document \"/drawings/plan.dwg\" is executing a command. ");
            EXPECT_EQ(input.keywordsAsked, L"Cancel Retry _Cancel Retry");
            EXPECT_EQ(input.prompts, L"Press Enter to cancel or [Retry]: ");
            // The reset reports its change to the default flags; keywords are added to them.
            EXPECT_EQ(input.flagsAsked, 0x300038u);
            // Every change is reported, the question's from the flags the reset left.
            EXPECT_NE(std::find(input.flagChanges.begin(), input.flagChanges.end(), 0x300028u),
                      input.flagChanges.end());
        }

        if (c.expected == Tavo::eOk)
            EXPECT_EQ(manager()->unlockDocument(doc->document()), Tavo::eOk);
        // The writer is still locked if the row kept it so or if the question was never asked. In
        // the "no prompt" row, for example, onAsk does not run and released stays false.
        if (!released) {
            contexts.enterA();
            EXPECT_EQ(lock->endLocked(), Tavo::eOk);
        }
        // By now both contexts have ended their locks. A lock left over here would change the
        // outcome of the next row.
        EXPECT_EQ(doc->document()->lockMode(true), KtAp::kLockNotLocked);
    }
}

TEST_F(KtApDocImpManagerLockTest, QuestionWithoutInputIsCancel)
{
    // Supplies no input object, so there is nothing to ask with. The question must then come out
    // as false, which is the same as Cancel.
    struct NoInput : PvTestLockActiveDocument
    {
        TavoAcquireInput *acquireInput() override { return nullptr; }
    } bare;

    EXPECT_FALSE(manager()->askUserToHandleLock(nullptr));
}

TEST_F(KtApDocImpManagerLockTest, NewContextWithObjectOpenForRead)
{
    std::unique_ptr<KtDbDatabase> db = pvTestLockDrawing();
    lockOf(doc)->attachDatabase(db.get());
    KtDbObject *table = nullptr;
    // The table is opened before the switch to B, so B's write request meets an object that
    // somebody else has open for reading.
    ASSERT_EQ(ktdbOpenKtDbObject(table, db->layerTableId(), KtDb::kForRead), Tavo::eOk);

    contexts.enterB();
    active.input.answers = {{RTNORM, L"Retry"}};
    // The question is asked once and answered with Retry, but the table is still open, so the
    // second attempt fails for the same reason and that status is returned.
    EXPECT_EQ(manager()->lockCurDocument(L"ERASE", KtAp::kLockWrite, true, false),
              Tavo::eDatabaseObjectsOpen);
    EXPECT_EQ(active.input.asked, 1);
    // With the last two arguments swapped the lock is granted although the table is still open; it
    // is closed only further down, after the unlock.
    EXPECT_EQ(manager()->lockCurDocument(L"ERASE", KtAp::kLockWrite, false, true), Tavo::eOk);
    EXPECT_EQ(manager()->unlockCurDocument(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    lockOf(doc)->detachDatabase(db.get());
}

TEST_F(KtApDocImpManagerLockTest, VetoStopsLaterReactorsButLockStays)
{
    PvLockEventReactor first;
    PvLockEventReactor second;
    first.vetoes = true;
    manager()->addReactor(&first);
    manager()->addReactor(&second);

    // Both reactors hear the "will" event. The veto falls in the "changed" event, after first has
    // logged it, so second gets no "changed" entry, yet the call answers eOk and the write lock is
    // held.
    EXPECT_EQ(manager()->lockCurDocument(L"LINE", KtAp::kLockWrite, false, false), Tavo::eOk);
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockWrite);
    EXPECT_EQ(first.vetoStatus, std::vector<Tavo::ErrorStatus>{Tavo::eOk});
    EXPECT_EQ(first.heard, (std::vector<std::wstring>{L"will 2>4 LINE", L"changed 2>4 LINE"}));
    EXPECT_EQ(second.heard, std::vector<std::wstring>{L"will 2>4 LINE"});

    // The end of the section is named "#LINE", which nobody can veto.
    first.heard.clear();
    // Emptying the lists lets the next comparisons show the events of the unlock alone.
    second.heard.clear();
    first.vetoStatus.clear();
    EXPECT_EQ(manager()->unlockCurDocument(), Tavo::eOk);
    EXPECT_EQ(first.vetoStatus, std::vector<Tavo::ErrorStatus>{Tavo::eNotApplicable});
    EXPECT_EQ(second.heard, (std::vector<std::wstring>{L"will 4>2 #LINE", L"changed 4>2 #LINE"}));
    EXPECT_EQ(doc->document()->myLockMode(), KtAp::kLockNotLocked);

    // Both reactors are locals of this test while the manager lives on in the fixture's shell, so
    // they must be removed before they go out of scope.
    manager()->removeReactor(&first);
    manager()->removeReactor(&second);
}

// The loop body receives only the runtime, so the work for the fiber is handed over through this
// variable.
std::function<void()> g_lockFiberBody;

// The check matters because calling an empty std::function throws.
void runLockFiberBody(TavoWin32RuntimeContext *)
{
    if (g_lockFiberBody)
        g_lockFiberBody();
}

// Runs body once on a document fiber of doc and comes back to the application fiber.
void runOnDocumentFiber(KtApDocument *doc, std::function<void()> body)
{
    // The body has to be in place before the fiber starts, because the fiber's loop reads it as
    // soon as it runs.
    g_lockFiberBody = std::move(body);
    TavoCommandLoopBody former = tavoSetCommandLoopBody(runLockFiberBody);
    {
        // The inner block destroys the runtime while the replacement loop body is still installed;
        // only then is the former one put back.
        TavoWin32RuntimeContext runtime(doc);
        runtime.createDocRuntimeContext();
        runtime.switchBackFromAppContext();
    }
    (void)tavoSetCommandLoopBody(former);
    // Drops the stored callable, whose captured references belong to the calling test.
    g_lockFiberBody = nullptr;
}

// A document changed from outside its own command fiber gets an undo group of its own while it
// is locked for write: from the application fiber any document, from a document fiber the
// others.
TEST_F(KtApDocImpManagerLockTest, DocumentChangedFromOutsideInAnUndoGroup)
{
    ASSERT_TRUE(shell.fibers);
    std::unique_ptr<KtDbDatabase> otherDb = pvTestLockDrawing();
    std::unique_ptr<KtDbDatabase> ownDb = pvTestLockDrawing();
    PvTestDwgDoc *other = shell.addDocument(false);
    other->SetDatabase(otherDb.get());
    doc->SetDatabase(ownDb.get());
    // Adding a document makes it the current one, even when it is not MDI-active, so doc has to be
    // made current again after other was added.
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(doc->document()));
    TavoUndoController *undo = other->document()->undoController();
    TavoUndoController *own = doc->document()->undoController();
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(own, nullptr);

    ASSERT_TRUE(manager()->isApplicationContext());
    // On the application fiber even the current document gets a group. Its record carries the
    // local name "Move", not the global "MOVE", and the unlock takes the depth from 1 back to 0.
    EXPECT_EQ(manager()->lockDocument(doc->document(), KtAp::kLockWrite, L"MOVE", L"Move"),
              Tavo::eOk);
    EXPECT_EQ(own->nestingDepth(), 1);
    ASSERT_NE(own->currentRecord(), nullptr);
    EXPECT_EQ(own->currentRecord()->flags, 3);
    EXPECT_STREQ(own->currentRecord()->localName, L"Move");
    EXPECT_EQ(manager()->unlockDocument(doc->document()), Tavo::eOk);
    EXPECT_EQ(own->nestingDepth(), 0);

    bool ran = false;
    // A failed ASSERT inside the lambda leaves only the lambda, not the test. ran is set first, so
    // it tells that the fiber started, not that it reached the end.
    runOnDocumentFiber(doc->document(), [&] {
        ran = true;
        EXPECT_FALSE(manager()->isApplicationContext());
        EXPECT_EQ(manager()->lockDocument(other->document(), KtAp::kLockWrite, L"MOVE", L"Copy"),
                  Tavo::eOk);
        EXPECT_EQ(undo->nestingDepth(), 1);
        ASSERT_NE(undo->currentRecord(), nullptr);
        EXPECT_STREQ(undo->currentRecord()->localName, L"Copy");
        EXPECT_EQ(manager()->unlockDocument(other->document()), Tavo::eOk);
        EXPECT_EQ(undo->nestingDepth(), 0);

        // The current document keeps its own command's records.
        EXPECT_EQ(manager()->lockDocument(doc->document(), KtAp::kLockWrite, L"MOVE"), Tavo::eOk);
        EXPECT_EQ(own->nestingDepth(), 0);
        EXPECT_EQ(manager()->unlockDocument(doc->document()), Tavo::eOk);

        // Read locks and locks inside a transaction open none.
        EXPECT_EQ(manager()->lockDocument(other->document(), KtAp::kLockRead, L"LIST"), Tavo::eOk);
        EXPECT_EQ(undo->nestingDepth(), 0);
        EXPECT_EQ(manager()->unlockDocument(other->document()), Tavo::eOk);
        KtDbTransactionManager *transactions = other->document()->transactionManager();
        ASSERT_NE(transactions, nullptr);
        // The transaction stays open over both the lock and the unlock, so the depth must remain 0
        // although this is a write lock from outside.
        ASSERT_NE(transactions->startTransaction(), nullptr);
        EXPECT_EQ(manager()->lockDocument(other->document(), KtAp::kLockWrite, L"MOVE"), Tavo::eOk);
        EXPECT_EQ(undo->nestingDepth(), 0);
        EXPECT_EQ(manager()->unlockDocument(other->document()), Tavo::eOk);
        EXPECT_EQ(transactions->endTransaction(), Tavo::eOk);
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(manager()->isApplicationContext());
    // The databases are owned by this test and end before the fixture's documents, so the
    // documents must let go of them first.
    doc->SetDatabase(nullptr);
    other->SetDatabase(nullptr);
}

// A lock taken inside a transaction opens no group; ending it after the transaction closed
// must not make a controller only to close a group nobody opened.
TEST_F(KtApDocImpManagerLockTest, LeavingTheApartmentMakesNoUndoController)
{
    std::unique_ptr<KtDbDatabase> db = pvTestLockDrawing();
    // The drawing's own controller, not the document's.
    TavoUndoController dbUndo(nullptr, db.get());
    doc->SetDatabase(db.get());
    KtApImpDocument *imp = KtApImpDocument::getImpl(doc->document());
    KtDbTransactionManager *transactions = doc->document()->transactionManager();
    ASSERT_NE(transactions, nullptr);
    ASSERT_TRUE(manager()->isApplicationContext());

    ASSERT_NE(transactions->startTransaction(), nullptr);
    EXPECT_EQ(manager()->lockDocument(doc->document(), KtAp::kLockWrite, L"MOVE"), Tavo::eOk);
    // The transaction ends before the unlock on purpose: the unlock then finds no open transaction
    // that would tell it the lock had opened no group.
    EXPECT_EQ(transactions->endTransaction(), Tavo::eOk);
    EXPECT_EQ(imp->existingUndoController(), nullptr);
    EXPECT_EQ(manager()->unlockDocument(doc->document()), Tavo::eOk);
    EXPECT_EQ(imp->existingUndoController(), nullptr);
    doc->SetDatabase(nullptr);
}

} // namespace
