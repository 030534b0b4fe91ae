/*
 * Reads a document's answers back after the test changes the state they rest on: the shell
 * document, its context, the manager's default, the database and the lock's current context. The
 * shell adds the documents and takes the active role over to the newest one, which the later cases
 * follow through the application-wide accessors. Those cases also cover an iterator with nothing
 * to visit, a context that cannot be made, and the freeze on switching. Googletest builds a new
 * fixture for each case, so documents added in one case are not there in the next.
 */
#include "KtApImpDocument.h"

#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KtApImpDocumentTest : public ::testing::Test
{
protected:
    PvTestAppShell shell;
};

} // namespace

TEST_F(KtApImpDocumentTest, SaveFormatFallsBackToTheManagersDefaultAndAnswers63As60)
{
    KtApImpDocument *doc = shell.addDocument()->document();
    EXPECT_EQ(doc->formatForSave(), KtAp::k2010Dwg);
    // The document was made before the default changed, so it has to ask the manager at each call
    // and cannot keep a copy from its creation.
    ASSERT_EQ(shell.manager()->setDefaultFormatForSave(KtAp::k2004Dxf), Tavo::eOk);
    EXPECT_EQ(doc->formatForSave(), KtAp::k2004Dxf);
    // A format set on the document wins over the manager's default, and the variant comes back as
    // the plain 2013 drawing format.
    doc->setFormatForSave(KtAp::k2013DwgVariant);
    EXPECT_EQ(doc->formatForSave(), KtAp::k2013Dwg);
    // Stored unchecked.
    doc->setFormatForSave(static_cast<KtApDocument::SaveFormat>(2));
    EXPECT_EQ(doc->formatForSave(), 2);
    // The unknown format means that the document has no choice of its own, so the answer is again
    // the default set above, k2004Dxf.
    doc->setFormatForSave(KtAp::kUnknownSaveFormat);
    EXPECT_EQ(doc->formatForSave(), KtAp::k2004Dxf);
}

TEST_F(KtApImpDocumentTest, AnswersFromTheShellDocument)
{
    PvTestDwgDoc *shellDoc = shell.addDocument();
    KtApImpDocument *doc = shellDoc->document();
    // These fields are written after the document exists, so the answers below hold only if it
    // reads through to the shell document.
    shellDoc->fullTitle = L"/drawings/a.dwg";
    shellDoc->title = L"a.dwg";
    shellDoc->readOnly = true;
    EXPECT_STREQ(doc->fileName(), L"/drawings/a.dwg");
    EXPECT_STREQ(doc->docTitle(), L"a.dwg");
    EXPECT_TRUE(doc->isReadOnly());
    EXPECT_EQ(doc->cDoc(), shellDoc);
    EXPECT_EQ(doc->contextPtr(), shellDoc->GetTavoDocContext());
    EXPECT_EQ(doc->getDocContext(), shellDoc->GetTavoDocContext());
    EXPECT_EQ(KtApImpDocument::getImpl(static_cast<KtApDocument *>(doc)), doc);
    // No database was set on the shell document, and the accessors answer null or 0 for what is
    // absent instead of failing.
    EXPECT_EQ(doc->database(), nullptr);
    EXPECT_EQ(doc->transactionManager(), nullptr);
    EXPECT_EQ(doc->GetIDispatch(true), nullptr);
    EXPECT_EQ(doc->GetCountOfLispList(), 0);
    EXPECT_EQ(doc->GetItemOfLispList(0), nullptr);
    EXPECT_EQ(doc->drawingStatusBar(), nullptr);
    // The database-modified stack is the document data's.
    EXPECT_EQ(doc->popDbmod(), Tavo::eIllegalReplacement);
    doc->pushDbmod();
    // The depth goes 0, 1, 0: one push allows exactly one pop, and a pop at depth 0 is refused.
    EXPECT_EQ(ktedDocDataByDocContext(shellDoc->GetTavoDocContext())->dbModDepth(), 1);
    EXPECT_EQ(doc->popDbmod(), Tavo::eOk);
    EXPECT_EQ(doc->popDbmod(), Tavo::eIllegalReplacement);

    // At rest until a command runs in its context.
    EXPECT_TRUE(doc->isQuiescent());
    shellDoc->GetTavoDocContext()->setCmdDepth(1);
    EXPECT_FALSE(doc->isQuiescent());
    shellDoc->GetTavoDocContext()->setCmdDepth(0);
    EXPECT_TRUE(doc->isQuiescent());

    // With no shell document behind it there is no context either. It does not count as quiescent
    // although no command runs, and its pop reports eInvalidContext, which tells a missing context
    // from the empty stack above.
    KtApImpDocument orphan(nullptr);
    EXPECT_EQ(orphan.contextPtr(), nullptr);
    EXPECT_FALSE(orphan.isQuiescent());
    EXPECT_FALSE(orphan.isReadOnly());
    EXPECT_EQ(orphan.popDbmod(), Tavo::eInvalidContext);
}

TEST_F(KtApImpDocumentTest, TheUndoControllerIsMadeOnceTheDocumentHasADatabase)
{
    PvTestDwgDoc *shellDoc = shell.addDocument();
    KtApImpDocument *doc = shellDoc->document();
    EXPECT_EQ(doc->undoController(), nullptr);
    // A local database dies at the end of this body, earlier than the fixture's shell, so the
    // documents must be cleared by hand before that.
    KtDbDatabase db(false, true);
    shellDoc->SetDatabase(&db);
    TavoUndoController *controller = doc->undoController();
    ASSERT_NE(controller, nullptr);
    // The null answer above was not remembered, but the controller is: later calls hand out the
    // same object.
    EXPECT_EQ(doc->undoController(), controller);
    EXPECT_EQ(doc->transactionManager(), db.transactionManager());
    // The document goes before its database here.
    shell.docTemplate.docs.clear();
}

TEST_F(KtApImpDocumentTest, MyLockModeLeavesOutOtherContextsAndLockModeShowsThem)
{
    KtApImpDocument *doc = shell.addDocument()->document();
    void *const app = KtDbLockImp::curContext();
    // A lock context is only an address here, so any local variable can stand for a second one.
    int other = 0;
    KtDbLockImp::setCurContext(&other);
    // The lock is taken while the other context is current and therefore belongs to it, even after
    // the application's context is put back.
    ASSERT_EQ(doc->dbLock()->beginLocked(KtAp::kDocLockWrite, L"LINE", false), Tavo::eOk);
    KtDbLockImp::setCurContext(app);

    EXPECT_EQ(doc->myLockMode(), KtAp::kDocLockNotLocked);
    EXPECT_EQ(doc->lockMode(false), KtAp::kDocLockWrite);
    EXPECT_EQ(doc->lockMode(true), KtAp::kDocLockWrite);

    // The lock is given back under the context that took it, so that context has to be current
    // again for the call.
    KtDbLockImp::setCurContext(&other);
    ASSERT_EQ(doc->dbLock()->endLocked(), Tavo::eOk);
    KtDbLockImp::setCurContext(app);
    EXPECT_EQ(doc->lockMode(false), KtAp::kDocLockNotLocked);
}

TEST_F(KtApImpDocumentTest, AnIteratorOverNoDocumentsIsDoneAtOnce)
{
    KtApDocumentIteratorImp it;
    EXPECT_TRUE(it.done());
    EXPECT_EQ(it.document(), nullptr);
    // Stepping past the end is allowed and leaves the iterator done.
    it.step();
    EXPECT_TRUE(it.done());
}

TEST_F(KtApImpDocumentTest, ANewDrawingDocumentBecomesTheActiveOne)
{
    PvTestDwgDoc *first = shell.addDocument();
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());
    PvTestDwgDoc *second = shell.addDocument();
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), second->document());
    EXPECT_EQ(GetTavoCoreUIO(), second->input());
    EXPECT_TRUE(GetTavoCtxMgr()->isActiveDocument(second->document()));
    EXPECT_FALSE(GetTavoCtxMgr()->isActiveDocument(first->document()));
    EXPECT_FALSE(GetTavoCtxMgr()->isActiveDocument(nullptr));
}

TEST_F(KtApImpDocumentTest, ADocumentContextNeedsTheUserInputModule)
{
    shell.withCoreUIO = false;
    // The shared data is dropped first, so that the constructor below has to ask for the
    // user-input module again while the shell withholds it.
    TavoDocContext::UninitialSharedData();
    KtApImpDocument doc(nullptr);
    try {
        TavoDocContext context(&doc);
        FAIL() << "made without the user-input module";
    } catch (const wchar_t *text) {
        // The constructor throws a bare wide string, not an exception class. Wrapping it compares
        // the text and not the pointers.
        EXPECT_EQ(std::wstring(text), L"Fail to initialize core user io object");
    }
}

TEST_F(KtApImpDocumentTest, WhileSwitchingIsFrozenNoSwitchHappensAndAnExtraReleaseIsHarmless)
{
    PvTestDwgDoc *first = shell.addDocument();
    PvTestDwgDoc *second = shell.addDocument();
    TavoContextManager *contexts = GetTavoCtxMgr();
    EXPECT_EQ(contexts->lockDocContext(), 1);
    EXPECT_TRUE(contexts->isDocLocked());
    // The second document was added last and is active. The refused switch has to leave it so, not
    // merely return false.
    EXPECT_FALSE(contexts->switchDocContextTo(first->document()));
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), second->document());
    EXPECT_EQ(contexts->unlockDocContext(), 1);
    // The first release returns 1 and this one 0. It must not leave a debt behind, or the switch
    // below would not go through.
    EXPECT_EQ(contexts->unlockDocContext(), 0);
    EXPECT_FALSE(contexts->isDocLocked());
    EXPECT_TRUE(contexts->switchDocContextTo(first->document()));
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), first->document());
}
