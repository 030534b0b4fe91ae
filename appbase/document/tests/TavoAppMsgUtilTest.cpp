/*
 * Checks how the message utility of a document's data tells applications that a drawing was
 * loaded, which is message code 3. The first delivery is one broadcast with an empty application
 * name; later ones go by name to the applications listed since. A delivery needs the document to
 * be writable, so the utility takes a write lock when there is none and gives back only that one,
 * with the user-break state at 0 in between. The earlier tests count locks and messages with
 * fakes, while the shell tests at the end repeat the locking against the real manager and document
 * lock.
 */
#include "TavoAppMsgUtil.h"

#include "KtApImpDocument.h"
#include "KtDocLock.h"
#include "PvDataTestFakes.h"
#include "PvTestDocShell.h"
#include "PvTestLockDocument.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"

#include <gtest/gtest.h>

namespace {

// The utility of a document's data, with a manager that locks the document and a linker that
// records the messages.
struct PvAppMsgFixture
{
    // Members are initialised in declaration order: the document comes before the manager and
    // context that take it, and the two references come last because they point into the context's
    // data.
    PvAppMsgFixture()
        : manager(document), context(&document), data(*context.docData()), util(*data.appMsgUtil())
    {}

    PvDataTestDocument document;
    PvDataTestLockingManager manager;
    PvDataTestLinkerScope linkerScope;
    TavoDocDataContext context;
    TavoDocData &data;
    TavoAppMsgUtil &util;

    // Returned by reference so that a test can clear it between deliveries and index the next
    // batch from 0.
    std::vector<PvDataTestMessageLinker::Message> &sent() { return linkerScope.linker->sent; }
};

} // namespace

TEST(TavoAppMsgUtil, ListIgnoresEmptyAndRepeatedNames)
{
    // Keeping the list needs neither constructor argument, so both may be null here.
    TavoAppMsgUtil util(nullptr, nullptr);
    util.addAppToList(L"");
    util.addAppToList(KtString());
    util.addAppToList(static_cast<const wchar_t *>(nullptr));
    util.addAppToList(L"alpha.krx");
    util.addAppToList(L"beta.krx");
    util.addAppToList(L"alpha.krx");
    // The comparison is exact: another case is another name.
    util.addAppToList(L"ALPHA.krx");
    // Seven calls leave three names, in the order first added: the three empty or null ones and
    // the second alpha.krx are dropped.
    ASSERT_EQ(util.appList().length(), 3);
    EXPECT_STREQ(util.appList()[0].kwszPtr(), L"alpha.krx");
    EXPECT_STREQ(util.appList()[1].kwszPtr(), L"beta.krx");
    EXPECT_STREQ(util.appList()[2].kwszPtr(), L"ALPHA.krx");
}

TEST(TavoAppMsgUtil, AfterOneBroadcastOnlyNamesAddedSinceHearMessage3Once)
{
    PvAppMsgFixture f;
    f.util.addAppToList(L"early.krx");
    f.util.sendLoadDwgMsgToApps();
    // The broadcast stands for early.krx as well: it gets no message of its own, yet its name
    // leaves the list.
    ASSERT_EQ(f.sent().size(), 1u);
    EXPECT_EQ(f.sent()[0].app, L"");
    EXPECT_EQ(f.sent()[0].code, 3);
    EXPECT_EQ(f.sent()[0].data, nullptr);
    EXPECT_FALSE(f.util.isSendMsgToAllApps());
    EXPECT_TRUE(f.util.appList().isEmpty());

    f.sent().clear();
    f.util.addAppToList(L"one.krx");
    f.util.addAppToList(L"two.krx");
    f.util.addAppToList(L"one.krx");
    f.util.sendLoadDwgMsgToApps();
    ASSERT_EQ(f.sent().size(), 2u);
    EXPECT_EQ(f.sent()[0].app, L"one.krx");
    EXPECT_EQ(f.sent()[1].app, L"two.krx");
    EXPECT_EQ(f.sent()[0].code, 3);
    EXPECT_EQ(f.sent()[1].code, 3);

    // Each delivery empties the list: a third one sends nothing.
    f.sent().clear();
    f.util.sendLoadDwgMsgToApps();
    EXPECT_TRUE(f.sent().empty());

    // With the listed flag off, names are kept out of the delivery but the list still empties.
    f.util.setIsSendMsgToListedApps(false);
    f.util.addAppToList(L"three.krx");
    f.util.sendLoadDwgMsgToApps();
    EXPECT_TRUE(f.sent().empty());
    EXPECT_TRUE(f.util.appList().isEmpty());
}

TEST(TavoAppMsgUtil, ListedNamesWaitForTheBroadcast)
{
    PvAppMsgFixture f;
    f.util.addAppToList(L"early.krx");
    f.util.sendLoadDwgMsgToAppsInList();
    // The name is neither sent nor lost while the broadcast is outstanding; it goes out further
    // down.
    EXPECT_TRUE(f.sent().empty());
    f.util.sendLoadDwgMsgToAllApps();
    // The second call adds no message, because the first one used up the broadcast.
    f.util.sendLoadDwgMsgToAllApps();
    EXPECT_EQ(f.sent().size(), 1u);
    f.util.sendLoadDwgMsgToAppsInList();
    ASSERT_EQ(f.sent().size(), 2u);
    // The broadcast on its own leaves the list alone, so early.krx now hears the message a second
    // time, by name.
    EXPECT_EQ(f.sent()[1].app, L"early.krx");
}

TEST(TavoAppMsgUtil, LocksOnlyWhenTheDocumentIsNotWritable)
{
    struct Case
    {
        const char *name;
        KtAp::DocLockMode mode;
        bool grant;
        int locks;   // write locks asked for
        int unlocks; // locks given back
        bool sent;
    };

    // A lock is asked for in every known mode that does not already allow writing. Plain auto
    // write counts as not writable (1 lock, 1 unlock), protected auto write as writable (0 and 0).
    // An unknown mode asks for no lock and sends nothing.
    const Case cases[] = {
            {"not locked", KtAp::kDocLockNotLocked, true, 1, 1, true},
            {"none", KtAp::kDocLockNone, true, 1, 1, true},
            {"auto write", KtAp::kDocLockAuto, true, 1, 1, true},
            {"read", KtAp::kDocLockRead, true, 1, 1, true},
            {"write", KtAp::kDocLockWrite, true, 0, 0, true},
            {"protected auto write", KtAp::kDocLockProtectedAuto, true, 0, 0, true},
            {"exclusive write", KtAp::kDocLockExclusive, true, 0, 0, true},
            {"refused", KtAp::kDocLockNotLocked, false, 1, 0, false},
            {"unknown mode", static_cast<KtAp::DocLockMode>(3), true, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row, since the broadcast flag, the list and the lock counters
        // carry over between deliveries.
        PvAppMsgFixture f;
        f.document.mode = c.mode;
        f.manager.grant = c.grant;
        // Neither 0 nor 1, so the check below tells a restored value from one merely switched back
        // on.
        f.data._userBreakState = 7;
        f.util.addAppToList(L"kept.krx");
        f.util.sendLoadDwgMsgToApps();
        EXPECT_EQ(f.manager.locks, c.locks);
        EXPECT_EQ(f.manager.unlocks, c.unlocks);
        if (c.locks > 0) {
            EXPECT_EQ(f.manager.lastMode, KtAp::kDocLockWrite);
            EXPECT_FALSE(f.manager.lastPrompt);
        }
        EXPECT_EQ(f.sent().empty(), !c.sent);
        EXPECT_EQ(f.util.isSendMsgToAllApps(), !c.sent);
        // A refused lock keeps the list for a later delivery.
        EXPECT_EQ(f.util.appList().isEmpty(), c.sent);
        EXPECT_EQ(f.data._userBreakState, 7);
        EXPECT_EQ(f.document.mode, c.mode);
    }
}

TEST(TavoAppMsgUtil, UserBreakIsOffWhileAMessageIsDelivered)
{
    PvAppMsgFixture f;
    f.data._userBreakState = 1;
    ASSERT_TRUE(f.util.beginSendAppMsg());
    EXPECT_EQ(f.data._userBreakState, 0);
    EXPECT_EQ(f.document.mode, KtAp::kDocLockWrite);
    EXPECT_TRUE(f.util.endSendAppMsg());
    EXPECT_EQ(f.data._userBreakState, 1);
    EXPECT_EQ(f.document.mode, KtAp::kDocLockNotLocked);
    EXPECT_EQ(f.manager.unlocks, 1);
    // Only a lock taken here is given back.
    EXPECT_TRUE(f.util.unlockDocument());
    // With no lock of its own left, the call succeeds without reaching the manager.
    EXPECT_EQ(f.manager.unlocks, 1);

    f.manager.grant = false;
    EXPECT_FALSE(f.util.beginSendAppMsg());
    // A refused begin puts the break state back itself; no matching end call follows.
    EXPECT_EQ(f.data._userBreakState, 1);
}

TEST(TavoAppMsgUtil, WithoutADocumentNothingIsDelivered)
{
    PvAppMsgFixture f;
    // Data without a document still has a utility; the fixture only supplies the linker and
    // manager that must stay untouched.
    TavoDocData loose;
    TavoAppMsgUtil *held = loose.appMsgUtil();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->lockDocumentForWrite());
    held->addAppToList(L"kept.krx");
    held->sendLoadDwgMsgToApps();
    EXPECT_TRUE(f.sent().empty());
    EXPECT_TRUE(held->isSendMsgToAllApps());
    EXPECT_EQ(held->appList().length(), 1);
    EXPECT_EQ(f.manager.locks, 0);
}

namespace {

// A drawing document of the test shell, with the real manager and document lock.
class TavoAppMsgUtilShell : public ::testing::Test
{
protected:
    PvTestAppShell shell;
};

} // namespace

TEST_F(TavoAppMsgUtilShell, TheDocumentIsWritableWhileItsMessageIsDelivered)
{
    KtApImpDocument *doc = shell.addDocument()->document();
    TavoDocDataContext context(doc);
    TavoAppMsgUtil &util = *context.docData()->appMsgUtil();
    PvDataTestLinkerScope linkers;
    // The linker notes this document's lock mode at each message, which is the only view of the
    // lock in mid-delivery: it is gone once the call returns.
    linkers.linker->watched = doc;
    ASSERT_EQ(doc->myLockMode(), KtAp::kDocLockNotLocked);

    util.sendLoadDwgMsgToApps();
    ASSERT_EQ(linkers.linker->sent.size(), 1u);
    EXPECT_EQ(linkers.linker->sent[0].watchedMode, int(KtAp::kDocLockWrite));
    EXPECT_EQ(doc->myLockMode(), KtAp::kDocLockNotLocked);

    // A document locked for writing already stays locked afterwards.
    ASSERT_EQ(shell.manager()->lockDocument(doc, KtAp::kDocLockWrite, nullptr, nullptr, false),
              Tavo::eOk);
    util.addAppToList(L"late.krx");
    util.sendLoadDwgMsgToApps();
    ASSERT_EQ(linkers.linker->sent.size(), 2u);
    EXPECT_EQ(linkers.linker->sent[1].app, L"late.krx");
    EXPECT_EQ(doc->myLockMode(), KtAp::kDocLockWrite);
    // Gives back the lock the test took itself; the delivery took none.
    EXPECT_EQ(shell.manager()->unlockDocument(doc), Tavo::eOk);
    EXPECT_EQ(doc->myLockMode(), KtAp::kDocLockNotLocked);
}

TEST_F(TavoAppMsgUtilShell, AnotherContextsExclusiveLockHoldsTheMessageBack)
{
    // Declared first and so destroyed last, which puts the former lock context back before the
    // shell is taken down.
    PvTestLockContexts contexts;
    KtApImpDocument *doc = shell.addDocument()->document();
    TavoDocDataContext context(doc);
    TavoAppMsgUtil &util = *context.docData()->appMsgUtil();
    PvDataTestLinkerScope linkers;
    contexts.enterA();
    ASSERT_EQ(doc->docLock()->beginLocked(KtAp::kLockExclusiveWrite, L"WRITER", false), Tavo::eOk);

    contexts.enterB();
    util.addAppToList(L"waiting.krx");
    util.sendLoadDwgMsgToApps();
    EXPECT_TRUE(linkers.linker->sent.empty());
    EXPECT_TRUE(util.isSendMsgToAllApps());
    EXPECT_EQ(util.appList().length(), 1);
    EXPECT_EQ(context.docData()->_userBreakState, 1);
    // The mode is that of the current context: A's exclusive lock does not show as B's.
    EXPECT_EQ(doc->myLockMode(), KtAp::kLockNotLocked);

    // The lock has to be ended in the context that began it.
    contexts.enterA();
    ASSERT_EQ(doc->docLock()->endLocked(), Tavo::eOk);
    // Once the writer is done the delivery goes through.
    contexts.enterB();
    util.sendLoadDwgMsgToApps();
    // One message although waiting.krx is listed: the held-back broadcast covers it and empties
    // the list.
    EXPECT_EQ(linkers.linker->sent.size(), 1u);
    EXPECT_TRUE(util.appList().isEmpty());
}
