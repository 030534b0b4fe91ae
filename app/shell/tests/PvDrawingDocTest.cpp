// The drawing document over the framework's test shell: titles, names, initialisation, the save
// question of a closing drawing and the lock its close takes.
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtDbDatabase.h"
#include "PvCloseDocument.h"
#include "PvTestDocShell.h"
#include "PvWhenModal.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

#include "CKtUiPathname.h"
#include "DrawingDoc.h"

using PVUI::DrawingDoc;

namespace {

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// Each test gets its own fixture, and with it a fresh shell, built before SetUp and gone only
// after the body ends. Tests that exercise closing put their documents on the heap and end them
// with OnCloseDocument, never with delete; the others keep a document on the stack.
class PvDrawingDocTest : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body.
    void SetUp() override { ASSERT_TRUE(pvuiSetCurrentDirPrefix()); }

    /// A new document with an empty database, the active one.
    DrawingDoc *newDrawing()
    {
        // The caller closes the document with OnCloseDocument. Creating a second one makes that
        // second one current, which the lock test relies on.
        auto *doc = new DrawingDoc;
        doc->SetDatabase(new KtDbDatabase(true, true));
        return doc;
    }

    static TavoDocData *dataOf(DrawingDoc *doc)
    {
        return ktedDocDataByDocContext(doc->GetTavoDocContext());
    }

    /// Answers the next modal box with button.
    static void answerWith(QMessageBox::StandardButton button)
    {
        // Call this before the code that opens the box, since that call does not return until the
        // box is answered. The asserts leave only this lambda, so the test body still runs on
        // after a failure here.
        pvWhenModal([button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            QAbstractButton *answer = box->button(button);
            ASSERT_NE(answer, nullptr);
            answer->click();
        });
    }

    PvTestAppShell shell;
};

TEST_F(PvDrawingDocTest, ANewDocumentBecomesTheActiveContext)
{
    auto *doc = new DrawingDoc;
    ASSERT_NE(doc->GetTavoDocContext(), nullptr);
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), doc->GetKtApDocument());
    EXPECT_EQ(doc->GetKtApDocument()->cDoc(), doc);
    EXPECT_EQ(doc->GetDocumentFileType(), 1);
    EXPECT_FALSE(doc->isInitialized());
    doc->OnCloseDocument();
    // After the close the pointer is only handed to the static isLive and is not dereferenced
    // again.
    EXPECT_FALSE(DrawingDoc::isLive(doc));
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), nullptr);
}

TEST_F(PvDrawingDocTest, UninitializeAnswersNotInitialisedUntilInitialised)
{
    DrawingDoc doc;
    EXPECT_EQ(doc.uninitializeDocumentStatus(), Tavo::eNotInitializedYet);
    EXPECT_EQ(doc.initializeDocument(L"plan.dwg"), Tavo::eOk);
    EXPECT_TRUE(doc.isInitialized());
    // Ending the document a second and third time still answers eOk, and the document goes on
    // counting as initialised: the flag records that initialisation once happened, not that it
    // still holds.
    doc.uninitializeDocument();
    EXPECT_EQ(doc.uninitializeDocumentStatus(), Tavo::eOk);
    EXPECT_EQ(doc.uninitializeDocumentStatus(), Tavo::eOk);
    EXPECT_TRUE(doc.isInitialized());
}

TEST_F(PvDrawingDocTest, TheCaptionNeedsTheMainFrameAndNamesAnUntitledDrawing)
{
    DrawingDoc doc;
    // Without a main frame the update leaves the title empty. The flag has to be set again before
    // the cases below, which expect titles.
    shell.withMainFrame = false;
    doc.UpdateDrawingCaption(L"");
    EXPECT_EQ(std::wstring(doc.GetTitle()), L"");
    shell.withMainFrame = true;

    // An empty caption and a null one both give the untitled name, while a real path is taken
    // whole, folder included.
    const struct
    {
        const wchar_t *caption;
        const wchar_t *title;
    } cases[] = {
            {L"", L"Drawing.dwg"}, {nullptr, L"Drawing.dwg"}, {L"/d/plan.dxf", L"/d/plan.dxf"}};

    for (const auto &c : cases) {
        doc.UpdateDrawingCaption(c.caption);
        EXPECT_EQ(std::wstring(doc.GetTitle()), c.title);
        EXPECT_EQ(std::wstring(doc.GetFullTitle().kwszPtr()), c.title);
    }
    // A null title clears both forms. GetTitle must still return a valid empty string, because a
    // std::wstring cannot be built from a null pointer.
    doc.setTitle(nullptr);
    EXPECT_EQ(std::wstring(doc.GetTitle()), L"");
    EXPECT_TRUE(doc.GetFullTitle().isEmpty());
}

TEST_F(PvDrawingDocTest, NamesOfPatternsAreNotDocumentNames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.path() + QStringLiteral("/plan.dwg");
    {
        // Opening for writing creates the empty file, and the inner scope closes it before its
        // name is used.
        QFile touch(file);
        ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    }
    DrawingDoc doc;
    // Untitled: the working program folder.
    EXPECT_EQ(doc.GetDocumentName(), nullptr);
    EXPECT_EQ(std::wstring(doc.GetDocFilePathStr().kwszPtr()),
              std::wstring(shell.GetWorkingProgramDirectory().kwszPtr()));

    // One document goes through the rows in order, so the star row starts with the folder's name
    // still set. It expects a null name afterwards: a pattern clears the former name instead of
    // leaving it in place.
    const struct
    {
        const char *name;
        std::wstring path;
        bool named;
        std::wstring folder;
    } cases[] = {
            {"existing file", wide(file), true, wide(folder.path())},
            {"new file", wide(folder.path() + QStringLiteral("/new.dwg")), true,
             wide(folder.path())},
            {"folder", wide(folder.path()), true, wide(folder.path())},
            {"star", wide(folder.path() + QStringLiteral("/*.dwg")), false, L""},
            {"question mark", wide(folder.path() + QStringLiteral("/pla?.dwg")), false, L""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetDocumentName(c.path.c_str());
        doc.SetAutoSaveFileName(KtString(c.path.c_str()));
        EXPECT_EQ(doc.GetDocumentName() != nullptr, c.named);
        EXPECT_EQ(std::wstring(doc.GetDocumentNameStr().kwszPtr()), c.named ? c.path : L"");
        if (c.named) {
            std::wstring got = doc.GetDocFilePathStr().kwszPtr();
            // The folder may come back with a trailing slash, so "/tmp/x/" is compared as
            // "/tmp/x". The size check keeps a lone "/" from becoming empty.
            while (got.size() > 1 && got.back() == L'/')
                got.pop_back();
            EXPECT_EQ(got, c.folder);
        }
    }
    // An autosave name is a file, never a folder.
    doc.SetAutoSaveFileName(KtString(wide(folder.path()).c_str()));
    EXPECT_EQ(doc.autoSaveFileName(), nullptr);
    doc.SetAutoSaveFileName(KtString(wide(file).c_str()));
    ASSERT_NE(doc.autoSaveFileName(), nullptr);
}

TEST_F(PvDrawingDocTest, AModifiedDrawingClosedWithCancelStaysOpen)
{
    DrawingDoc *doc = newDrawing();
    // A nonzero _dbmod is what makes SaveModified ask; the test of an unmodified drawing leaves it
    // alone and gets no box.
    dataOf(doc)->_dbmod = 1;

    answerWith(QMessageBox::Cancel);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(doc->saveAnswerCode(), DrawingDoc::kSaveAnswerCancelled);
    // The close that follows the cancelled question closes nothing.
    doc->OnCloseDocument();
    ASSERT_TRUE(DrawingDoc::isLive(doc));
    EXPECT_NE(doc->GetDatabase(), nullptr);

    // The same document is asked anew, so the earlier cancel does not stick. No lets the close go
    // on, and SaveModified answers true.
    answerWith(QMessageBox::No);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(doc->saveAnswerCode(), DrawingDoc::kSaveAnswerNo);
    doc->OnCloseDocument();
    EXPECT_FALSE(DrawingDoc::isLive(doc));
}

// recordSave is a free function without an object of its own, so its count and its answer live
// here and the test sets both before use.
int g_saves = 0;
bool g_saveWorks = false;

bool recordSave(bool)
{
    ++g_saves;
    return g_saveWorks;
}

TEST_F(PvDrawingDocTest, AnsweringYesSavesAndAFailedSaveKeepsTheDrawing)
{
    // The setter returns the runner it replaces, which is put back at the end of the test.
    const PvCloseSaveRunner former = pvSetCloseSaveRunner(&recordSave);
    DrawingDoc *doc = newDrawing();
    dataOf(doc)->_dbmod = 1;
    g_saves = 0;

    g_saveWorks = false;
    answerWith(QMessageBox::Yes);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(g_saves, 1);
    // A failed save counts as a cancel although the user answered Yes, so the close that follows
    // leaves the drawing open.
    EXPECT_EQ(doc->saveAnswerCode(), DrawingDoc::kSaveAnswerCancelled);
    doc->OnCloseDocument(); // clears the mark the cancelled close left
    ASSERT_TRUE(DrawingDoc::isLive(doc));

    g_saveWorks = true;
    answerWith(QMessageBox::Yes);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(g_saves, 2);
    // The save held the document's lock only while it ran.
    EXPECT_EQ(doc->GetKtApDocument()->myLockMode(), KtAp::kDocLockNotLocked);
    doc->OnCloseDocument();
    EXPECT_FALSE(DrawingDoc::isLive(doc));
    (void)pvSetCloseSaveRunner(former);
}

TEST_F(PvDrawingDocTest, AnUnmodifiedDrawingClosesWithoutAQuestion)
{
    DrawingDoc *doc = newDrawing();
    bool asked = false;
    QTimer guard;
    guard.setSingleShot(true);
    // An unexpected box would block SaveModified for good. Its own event loop lets this timer fire
    // after a second, note the box and close it. Without a box no event loop runs here, and the
    // timer is destroyed unfired.
    QObject::connect(&guard, &QTimer::timeout, [&asked] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    guard.start(1000);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_FALSE(asked);
    // The No code also covers the case where nothing was asked.
    EXPECT_EQ(doc->saveAnswerCode(), DrawingDoc::kSaveAnswerNo);
    doc->OnCloseDocument();
    EXPECT_FALSE(DrawingDoc::isLive(doc));
}

TEST_F(PvDrawingDocTest, ClosingLocksOnlyItselfAndLeavesNoLock)
{
    DrawingDoc *closing = newDrawing();
    DrawingDoc *other = newDrawing();
    // The other drawing is the current one while the first closes.
    ASSERT_EQ(GetTavoAppCtxActiveKtApDocument(), other->GetKtApDocument());
    // The mode is taken before the close, so a lock put on the current drawing instead of the
    // closing one would show as a difference.
    const KtAp::DocLockMode before = other->GetKtApDocument()->myLockMode();
    closing->OnCloseDocument();
    EXPECT_FALSE(DrawingDoc::isLive(closing));
    EXPECT_EQ(other->GetKtApDocument()->myLockMode(), before);
    // The current drawing can still be locked for write and released by its own command.
    KtApDocImpManager *manager = getKtApDocImpManager();
    ASSERT_NE(manager, nullptr);
    // The lock call names no document and works on the current one, here the other drawing. The
    // unlock balances it before that drawing is closed.
    EXPECT_EQ(manager->lockCurDocument(L"TEST", KtAp::kDocLockWrite, false), Tavo::eOk);
    EXPECT_EQ(manager->unlockCurDocument(), Tavo::eOk);
    other->OnCloseDocument();
    EXPECT_FALSE(DrawingDoc::isLive(other));
}

} // namespace
