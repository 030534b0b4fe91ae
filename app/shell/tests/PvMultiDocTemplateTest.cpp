// The document template and its open strategies over the framework's test shell: real opens of
// a drawing the engine writes and of a corpus drawing, the queue of waiting drawings, refused and
// re-entered opens, and the split of "|"-separated names.
#include "KtApDocument.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtEditorImp.h"
#include "PvApplicationHooks.h"
#include "PvDbSpaceContents.h"
#include "PvFileDialogAnswer.h"
#include "PvFileTestHost.h"
#include "PvSysvarAccess.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoDocContext.h"
#include "TavoDocTemplateHelper.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"
#include "TavoOpenDocFile.h"
#include "TavoRuntimeContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKtUiPathname.h"
#include "DrawingDoc.h"
#include "DrawingViewPrivate.h"
#include "DrawingWindow.h"
#include "MultiDocTemplate.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

using PVUI::DrawingDoc;
using PVUI::DrawingWindow;
using PVUI::MultiDocTemplate;
using PVUI::Workbench;

namespace {

// Looks at neither the text nor the buttons: a message box raised during an open is answered with
// IDOK at once, so no test stops to wait for a user.
int answerEveryBox(LPCWSTR, UINT)
{
    return IDOK;
}

// The open dialog that a failed named open brings up is cancelled.
std::wstring cancelDialog(bool, const std::wstring &)
{
    return std::wstring();
}

// The document fiber only hands control back.
void idleLoop(TavoWin32RuntimeContext *fiber)
{
    // The body never returns. Each time the fiber is resumed it comes back from the switch, goes
    // round and switches away again, so the tests keep control and no command runs.
    for (;;)
        fiber->switchToAppContext();
}

// Each byte becomes one wchar_t without any decoding, so the text has to be ASCII: a letter that
// takes two bytes in UTF-8 would come out as two characters.
std::wstring wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// Builds a working program around each test: runtime, system variables, workbench, graphics module
// and a small drawing on disk. Much of that state is global to the process, so SetUp keeps the
// former hooks and host in the m_saved members and TearDown puts them back. The tests then drive
// docTemplate and judge the outcome by the workbench's windows, the recorded documents and the
// queue.
class PvMultiDocTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.fibers);
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(pvuiSetCurrentDirPrefix());
        pvFileTestStartRuntime();
        ASSERT_TRUE(InitializeTavoSysVars());
        // Read before the next call replaces it; TearDown needs the former host because the
        // fixture's own host is a member and dies with the test.
        m_savedHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        // Setting a hook returns the one it replaces, so installing and saving are one step. The
        // hooks go in before the workbench is made, so they already stand for whatever it asks.
        m_savedBox = PvSetMessageBoxAnswerHook(&answerEveryBox);
        m_savedDialog = tavoSetDocFileDialogAnswerHook(&cancelDialog);
        m_savedBody = tavoSetCommandLoopBody(&idleLoop);
        // With the flag down a test's open goes by name. A test that wants the route of the
        // program's first open raises it itself, and TearDown leaves it raised.
        g_bFirstOpenDoc = false;
        workbench = std::make_unique<Workbench>(QString{});
        docTemplate = workbench->GetTavoDocTemplate();
        ASSERT_NE(docTemplate, nullptr);
        // Each document's window paints through the graphics module, as in the program.
        ASSERT_TRUE(InitTavoModuleManagementSystem());
        ASSERT_TRUE(TavoGraphicSystem::initialize(L"PvGraphics.dll"));
        // The documents made, so that one a window leaves is closed at the end. Each comes with
        // a window of its own, and a new window is told from those seen by a guarded pointer:
        // the heap may hand a new document (or window) the address of one that went.
        QObject::connect(workbench.get(), &Workbench::layoutItemsChanged, [this] {
            for (DrawingWindow *window : workbench->drawingWindows()) {
                if (m_seenWindows.contains(window))
                    continue;
                // The window counts as seen even when no document is found in it below, so its
                // view must hold the document by the first signal that lists the window.
                m_seenWindows.append(window);
                auto *doc = dynamic_cast<DrawingDoc *>(window->view() ? window->view()->dwgDoc()
                                                                      : nullptr);
                if (doc)
                    documents.push_back(doc);
            }
        });
        fixture = writeFixture();
        ASSERT_FALSE(fixture.empty());
    }

    // The order matters: drawings and workbench go first, while the hooks still answer for them,
    // then the graphics module the windows paint through, and the saved hooks, host and system
    // variables last.
    void TearDown() override
    {
        // Each drawing closes with its window; a document left without one is closed after.
        const QList<DrawingWindow *> windows = workbench->drawingWindows();
        // The loop walks a copy of the list, because closing a window changes the workbench's own
        // list.
        for (DrawingWindow *window : windows)
            (void)window->closeAllDocument(DrawingWindow::CloseAtOnce);
        workbench->removeAllWindow();
        // A recorded pointer may belong to a document that is already gone, so its address is put
        // to isLive before it is used. Documents that closed with their windows are skipped here.
        for (CTavoDwgDoc *doc : documents)
            if (DrawingDoc::isLive(doc))
                doc->OnCloseDocument();
        workbench.reset();
        TavoGraphicSystem::uninitialize();
        ShutdownTavoModuleManagementSystem();
        g_bFirstOpenDoc = true;
        // The databases went with their documents, so neither the application nor the host may go
        // on pointing at one when the next test starts.
        tavoSetCurrentDatabase(nullptr);
        host.setWorkingDatabase(nullptr);
        tavoSetCommandLoopBody(m_savedBody);
        (void)tavoSetDocFileDialogAnswerHook(m_savedDialog);
        (void)PvSetMessageBoxAnswerHook(m_savedBox);
        (void)ktdbSetHostApplicationServices(m_savedHost);
        UninitializeTavoSysVars();
    }

    // Three lines and a circle in model space, written by the engine.
    std::wstring writeFixture()
    {
        // An empty result stands for any failure on the way, and SetUp stops the test on it. The
        // database lives only in this function; the tests get nothing but the path of the file.
        const std::string path = folder.path().toStdString() + "/fixture.dxf";
        KtDbDatabase db(true, true);
        KtDbBlockTable *table = nullptr;
        if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return {};
        KtDbBlockTableRecord *model = nullptr;
        // The status is kept rather than tested at once, so that the table is closed whether or
        // not model space was found.
        const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForWrite);
        (void)table->close();
        if (es != Tavo::eOk)
            return {};
        for (int i = 0; i < 3; ++i) {
            // The lines run from x = 0 to x = 50 at y = 0, 10 and 20 for i = 0, 1 and 2.
            auto *line = new KtDbLine(KtGePoint3d(0, 10.0 * i, 0), KtGePoint3d(50, 10.0 * i, 0));
            // An entity that was not appended still belongs to this function and is deleted. One
            // that was appended belongs to the database and may only be closed; deleting it would
            // leave the database with a dangling object.
            if (model->appendKtDbEntity(line) != Tavo::eOk)
                delete line;
            else
                (void)line->close();
        }
        // The centre (25, 10) is the middle of the second line. With radius 5 the circle spans y =
        // 5 to 15 and so stays clear of the other two lines.
        auto *circle = new KtDbCircle(KtGePoint3d(25, 10, 0), KtGeVector3d::kZAxis, 5);
        if (model->appendKtDbEntity(circle) != Tavo::eOk)
            delete circle;
        else
            (void)circle->close();
        (void)model->close();
        // Written only after the entities and the model space record are closed, since they were
        // open for writing until then.
        if (db.dxfOut(wide(path).c_str(), 16) != Tavo::eOk)
            return {};
        return wide(path);
    }

    // Gives null at whichever step fails: no document, a document without a context, or a context
    // whose input object is not the test's recording class. Callers need a single check.
    static PvTestCoreUserIO *inputOf(CTavoDwgDoc *doc)
    {
        TavoDocContext *context = doc ? doc->GetTavoDocContext() : nullptr;
        return context ? dynamic_cast<PvTestCoreUserIO *>(context->coreUserIO()) : nullptr;
    }

    /// Whether the document's input object received the end-of-open record.
    static bool gotEndOfOpen(CTavoDwgDoc *doc)
    {
        // All three values must stand in the same record. A document without the recording input
        // object counts as not having heard, so the expectation fails instead of crashing.
        PvTestCoreUserIO *input = inputOf(doc);
        if (!input)
            return false;
        for (const TavoCoreUIO::InputEvent &record : input->records)
            if (record.kind == 0x8000 && record.x == 2 && record.value == 0)
                return true;
        return false;
    }

    // Copies the names out, so that a state of the queue taken in the middle of an open can still
    // be compared after the queue has moved on.
    std::vector<std::wstring> queued() const
    {
        std::vector<std::wstring> names;
        for (std::int64_t i = 0; i < docTemplate->queue().GetSize(); ++i)
            names.emplace_back(docTemplate->queue()[i].c_str());
        return names;
    }

    // Members are destroyed in reverse order, so the shell, declared first, outlives everything
    // below it.
    PvTestAppShell shell;
    PvFileRecordingHost host;
    // The open dialog that a failed named open brings up is cancelled.
    PvFileDialogAnswer dialog;
    // Removes itself and the files in it when the fixture is destroyed, so the drawings written by
    // one test never meet another.
    QTemporaryDir folder;
    std::unique_ptr<Workbench> workbench;
    // Borrowed from the workbench and not deleted here; it must not be used once TearDown has
    // reset the workbench.
    MultiDocTemplate *docTemplate = nullptr;
    // Every document the opens created, in order.
    std::vector<CTavoDwgDoc *> documents;
    std::wstring fixture;

private:
    // An entry turns null when its window is destroyed, so a later window at the same address does
    // not match it and is recorded as new.
    QList<QPointer<DrawingWindow>> m_seenWindows;
    KtDbHostApplicationServices *m_savedHost = nullptr;
    PvMessageBoxAnswerHook m_savedBox = nullptr;
    TavoDocFileDialogAnswerHook m_savedDialog = nullptr;
    TavoCommandLoopBody m_savedBody = nullptr;
};

// Empty pieces between bars are dropped and blanks are kept. "a||b|" gives a as the first name and
// b as the only other; "|a" gives a, because the leading bar opens no name. Text without any name,
// null included, returns false with both outputs emptied.
TEST(PvSeparateCmdLineFileNamesTest, SplitsAtBarsAndKeepsTheRestWhole)
{
    const struct Case
    {
        const char *name;
        const wchar_t *text;
        bool found;
        const wchar_t *first;
        std::vector<std::wstring> others;
    } cases[] = {
            {"two names, a double and a final bar", L"a||b|", true, L"a", {L"b"}},
            {"a lone bar", L"|", false, L"", {}},
            {"bars only", L"|||", false, L"", {}},
            {"null", nullptr, false, L"", {}},
            {"empty", L"", false, L"", {}},
            {"one name with blanks", L" plan 1.dwg ", true, L" plan 1.dwg ", {}},
            {"a leading bar", L"|a", true, L"a", {}},
            {"three names", L"a|b|c", true, L"a", {L"b", L"c"}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with old content, so a call that returns false without clearing them
        // is caught.
        CStdStr<wchar_t> first = L"stale";
        CStringArray others;
        (void)others.Add(L"stale");
        EXPECT_EQ(separateCmdLineFileNames(c.text, first, others), c.found);
        EXPECT_EQ(std::wstring(first.c_str()), c.first);
        std::vector<std::wstring> got;
        for (std::int64_t i = 0; i < others.GetSize(); ++i)
            got.emplace_back(others[i].c_str());
        EXPECT_EQ(got, c.others);
    }
}

TEST_F(PvMultiDocTemplateTest, OpeningByNameLoadsTheDrawingIntoANewDocument)
{
    CTavoDwgDoc *doc = docTemplate->OpenDocumentFile(fixture.c_str(), true);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetDatabase(), nullptr);
    const std::map<std::wstring, int> expected{{L"CIRCLE", 1}, {L"LINE", 3}};
    // The counts are those of writeFixture: three lines and one circle, and no entity of another
    // type.
    EXPECT_EQ(pvSpaceCounts(*doc->GetDatabase()), expected);
    EXPECT_TRUE(doc->isInitialized());
    EXPECT_EQ(workbench->drawingWindows().size(), 1);
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), doc->GetKtApDocument());
    // The document's fiber hears that the open has ended, and the next open may run.
    EXPECT_TRUE(gotEndOfOpen(doc));
    // Three separate marks of a running open must be down: the template's own, the flag shared by
    // the helpers, and the application's document lock.
    EXPECT_FALSE(docTemplate->isBusy());
    EXPECT_FALSE(TavoDocTemplateHelperBase::m_sbBusy);
    EXPECT_TRUE(GetTavoAppCtxManager() && !GetTavoAppCtxManager()->isDocLocked());
}

// The engine reads the same file directly first, and its counts and layout names are the measure.
// The test therefore holds no numbers of its own that would have to follow the corpus file.
TEST_F(PvMultiDocTemplateTest, OpeningTheCorpusDrawingByNameHoldsWhatItsFileHolds)
{
    const std::string corpus = pvCorpusPath("dxf/libredwg/test__test-data__sample_2013.dxf");
    KtDbDatabase direct(false, true);
    ASSERT_EQ(direct.dxfIn(wide(corpus).c_str()), Tavo::eOk);
    const std::map<std::wstring, int> expected = pvSpaceCounts(direct);
    // Two empty maps would compare equal and prove nothing, so the direct read must have found
    // entities.
    ASSERT_FALSE(expected.empty());

    CTavoDwgDoc *doc = docTemplate->OpenDocumentFile(wide(corpus).c_str(), true);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetDatabase(), nullptr);
    EXPECT_EQ(pvSpaceCounts(*doc->GetDatabase()), expected);
    EXPECT_EQ(pvLayoutNames(*doc->GetDatabase()), pvLayoutNames(direct));
    EXPECT_TRUE(gotEndOfOpen(doc));
}

TEST_F(PvMultiDocTemplateTest, TheFirstOpenTakesOnlyTheFirstOfTwoNamesThenOpensByName)
{
    const std::string corpus = pvCorpusPath("dxf/libredwg/test__test-data__sample_2013.dxf");
    g_bFirstOpenDoc = true;
    // The two drawings differ in content, so the counts below tell which one was taken: one circle
    // and three lines mean the name before the bar. The single window shows that the second name
    // was not opened as well.
    const std::wstring names = fixture + L"|" + wide(corpus);
    CTavoDwgDoc *doc = docTemplate->OpenDocumentFile(names.c_str(), true);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetDatabase(), nullptr);
    const std::map<std::wstring, int> expected{{L"CIRCLE", 1}, {L"LINE", 3}};
    EXPECT_EQ(pvSpaceCounts(*doc->GetDatabase()), expected);
    EXPECT_FALSE(g_bFirstOpenDoc);
    EXPECT_EQ(workbench->drawingWindows().size(), 1);

    // After the first open a name is opened by name, into a document of its own.
    CTavoDwgDoc *second = docTemplate->OpenDocumentFile(fixture.c_str(), true);
    ASSERT_NE(second, nullptr);
    // The same file is asked for twice, and the second open must not hand back the document
    // already showing it.
    EXPECT_NE(second, doc);
    EXPECT_EQ(pvSpaceCounts(*second->GetDatabase()), expected);
    EXPECT_EQ(workbench->drawingWindows().size(), 2);
}

TEST_F(PvMultiDocTemplateTest, AnOpenAskedForDuringAnOpenIsRefusedAndLeavesTheQueue)
{
    // These paths need not exist: the nested request is refused before a name is taken from the
    // queue, which is why both must still be there afterwards.
    docTemplate->AppendDropOpenFile(L"/queued/one.dwg");
    docTemplate->AppendDropOpenFile(L"/queued/two.dxf");

    // The results are gathered inside the signal handler and judged after the outer open has
    // returned.
    struct Inner
    {
        bool ran = false;
        CTavoDwgDoc *byName = nullptr, *queued = nullptr, *byTemplate = nullptr;
        std::vector<std::wstring> queue;
        int windows = 0;
    } inner;

    // The layout tabs refresh while the drawing opens: a request made there is nested.
    QMetaObject::Connection nested =
            QObject::connect(workbench.get(), &Workbench::layoutItemsChanged, [&] {
                // The signal also comes outside an open, where a request would be granted, and may
                // come several times during one. Only the first one inside the open counts.
                if (!docTemplate->isBusy() || inner.ran)
                    return;
                // Set before the nested calls, so that a further signal raised by one of them
                // cannot enter this block again.
                inner.ran = true;
                inner.byName = docTemplate->OpenDocumentFile(fixture.c_str(), true);
                inner.queued = docTemplate->OpenExistMultiDocument();
                inner.byTemplate = docTemplate->NewDocumentByTemplate(nullptr, nullptr, true);
                inner.queue = queued();
                inner.windows = workbench->drawingWindows().size();
            });

    CTavoDwgDoc *doc = docTemplate->OpenDocumentFile(fixture.c_str(), true);
    QObject::disconnect(nested);
    // Without this check the null results below would pass even if the handler had never been
    // reached.
    ASSERT_TRUE(inner.ran);
    EXPECT_EQ(inner.byName, nullptr);
    EXPECT_EQ(inner.queued, nullptr);
    EXPECT_EQ(inner.byTemplate, nullptr);
    const std::vector<std::wstring> both{L"/queued/one.dwg", L"/queued/two.dxf"};
    EXPECT_EQ(inner.queue, both);
    EXPECT_EQ(inner.windows, 1);
    // The open that was running is not disturbed.
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc->GetDatabase(), nullptr);
    EXPECT_EQ(queued(), both);
}

TEST_F(PvMultiDocTemplateTest, ClosesAskedSeveralTimesDuringAnOpenAreRetriedOnceEach)
{
    QObject drawing, other;
    int drawingRetries = 0, otherRetries = 0;
    std::vector<bool> waited;
    QMetaObject::Connection nested =
            QObject::connect(workbench.get(), &Workbench::layoutItemsChanged, [&] {
                if (!docTemplate->isBusy() || !waited.empty())
                    return;
                // Three asks for one object and one for the other make four answers, all of them
                // "wait". Afterwards each object's callback has run once, so three asks for the
                // same object fold into one retry.
                for (int ask = 0; ask < 3; ++ask)
                    waited.push_back(
                            workbench->closeWaitsForOpen(&drawing, [&] { ++drawingRetries; }));
                waited.push_back(workbench->closeWaitsForOpen(&other, [&] { ++otherRetries; }));
            });
    ASSERT_NE(docTemplate->OpenDocumentFile(fixture.c_str(), true), nullptr);
    QObject::disconnect(nested);
    EXPECT_EQ(waited, std::vector<bool>(4, true));

    QElapsedTimer clock;
    clock.start();
    // The retries come from the event loop. It runs for the full 600 ms instead of stopping at the
    // first retry, so that a surplus one would be counted too.
    while (clock.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(drawingRetries, 1);
    EXPECT_EQ(otherRetries, 1);
    // With no open running a close goes at once.
    EXPECT_FALSE(workbench->closeWaitsForOpen(&drawing, [&] { ++drawingRetries; }));
}

TEST_F(PvMultiDocTemplateTest, TheQueueDropsItsFirstNameEvenWhenTheOpenFails)
{
    const std::wstring missing = wide(folder.path().toStdString()) + L"/missing.dwg";
    docTemplate->AppendDropOpenFile(missing.c_str());
    docTemplate->AppendDropOpenFile(fixture.c_str());
    docTemplate->AppendDropOpenFile(nullptr);
    // Three appends leave two names: the null one adds nothing.
    ASSERT_EQ(queued().size(), 2u);

    EXPECT_EQ(docTemplate->OpenExistMultiDocument(), nullptr);
    EXPECT_EQ(queued(), std::vector<std::wstring>{fixture});
    // What the failed open created went with it: no window without a drawing is left.
    EXPECT_TRUE(workbench->drawingWindows().isEmpty());
    // The failed open did make a document, and it was recorded. Its pointer is only asked about
    // here, never followed.
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_FALSE(DrawingDoc::isLive(documents.back()));

    // The idle tick opens the next one.
    PVUI::pvTemplateOpenQueued(docTemplate);
    ASSERT_EQ(workbench->drawingWindows().size(), 1);
    EXPECT_NE(GetTavoAppCtxActiveKtApDocument(), nullptr);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(workbench->drawingWindows().size(), 1);
    // With the queue empty the call returns null and makes no window, so an idle tick with nothing
    // waiting changes nothing.
    EXPECT_EQ(docTemplate->OpenExistMultiDocument(), nullptr);
    EXPECT_EQ(workbench->drawingWindows().size(), 1);
}

TEST_F(PvMultiDocTemplateTest, ARefusedOpenClosesTheDocumentAndWindowItCreated)
{
    // Another open holds the bracket.
    TavoDocTemplateHelperBase::m_sbBusy = true;
    // The refused open is also the first one. The check further down that this flag has dropped
    // shows that a refused attempt uses up the first open.
    g_bFirstOpenDoc = true;
    EXPECT_EQ(docTemplate->OpenDocumentFile(fixture.c_str(), true), nullptr);
    // The flag is static and outlives the test, so it is lowered before any check can end the test
    // early.
    TavoDocTemplateHelperBase::m_sbBusy = false;
    EXPECT_TRUE(workbench->drawingWindows().isEmpty());
    ASSERT_FALSE(documents.empty());
    EXPECT_FALSE(DrawingDoc::isLive(documents.back()));
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), nullptr);
    EXPECT_FALSE(g_bFirstOpenDoc);
    EXPECT_FALSE(docTemplate->isBusy());

    // A document the user-input module gave no input object cannot take a drawing either.
    TavoDocContext::UninitialSharedData();
    shell.withCoreUIO = false;
    EXPECT_EQ(docTemplate->OpenDocumentFile(fixture.c_str(), true), nullptr);
    EXPECT_TRUE(workbench->drawingWindows().isEmpty());
    shell.withCoreUIO = true;

    // The refusals left nothing behind that stops the next open.
    CTavoDwgDoc *doc = docTemplate->OpenDocumentFile(fixture.c_str(), true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(workbench->drawingWindows().size(), 1);
}

TEST_F(PvMultiDocTemplateTest, AFailedOpenOfTheWorkbenchClosesOnlyWhatItMade)
{
    // A drawing is open before the failing requests, so that closing too much would show.
    CTavoDwgDoc *plan = docTemplate->OpenDocumentFile(fixture.c_str(), true);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(workbench->drawingWindows().size(), 1);
    DrawingWindow *planWindow = workbench->drawingWindows().last();
    const std::wstring missing = wide(folder.path().toStdString()) + L"/missing.dwg";

    const struct Case
    {
        const char *name;
        std::function<void()> request;
    } cases[] = {
            // The template leaves the document and window of a failed open to the workbench.
            {"a requested drawing that is missing",
             [&] {
                 workbench->setRequestFile(QString::fromStdWString(missing));
                 workbench->OnRequestFileOpen();
             }},
            {"an open dialog that is cancelled", [&] { workbench->OnPvFileOpen(); }},
            // The template closes what a refused open made itself.
            {"an open refused while another runs",
             [&] {
                 // The file asked for exists and opens elsewhere in these tests, so the raised
                 // flag is the only cause of this refusal. It is raised for this one request
                 // alone.
                 TavoDocTemplateHelperBase::m_sbBusy = true;
                 workbench->setRequestFile(QString::fromStdWString(fixture));
                 workbench->OnRequestFileOpen();
                 TavoDocTemplateHelperBase::m_sbBusy = false;
             }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Documents recorded from this index on were made by the request. The strict comparison
        // below makes sure there is at least one, as otherwise the loop over them would check
        // nothing.
        const std::size_t before = documents.size();
        c.request();
        ASSERT_GT(documents.size(), before);
        for (std::size_t i = before; i < documents.size(); ++i)
            EXPECT_FALSE(DrawingDoc::isLive(documents[i]));
        // The drawing open before keeps its window.
        EXPECT_EQ(workbench->drawingWindows(), QList<DrawingWindow *>{planWindow});
        ASSERT_TRUE(DrawingDoc::isLive(plan));
        EXPECT_EQ(planWindow->view()->dwgDoc(), plan);
    }
}

TEST_F(PvMultiDocTemplateTest, TheEndOfAnOpenLetsTheViewTakeClicksAndDrags)
{
    KtEditorImp editor;
    // The test's editor lives on the stack, so the former one is kept and put back before the test
    // returns.
    KtEditorImp *former = KtEditorImp::getKtEditorObj();
    KtEditorImp::setKtEditorObj(&editor);
    // Starts from false, so that the true seen after the open can only have come from the open.
    editor.setCanOperateDoc(false);

    CTavoDwgDoc *doc = docTemplate->OpenDocumentFile(fixture.c_str(), true);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(editor.canOperateDoc());
    PvTestCoreUserIO *input = inputOf(doc);
    ASSERT_NE(input, nullptr);
    // The open leaves records of its own, the end-of-open one among them. They are dropped so that
    // the list compared below holds the click alone.
    input->records.clear();
    QWidget *view = workbench->drawingWindows().last()->view();
    const QPoint at(10, 20);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports in the buttons argument what is held after the event, so a press carries the
        // left button and a release none. sendEvent delivers before it returns, which lets the
        // event live on the stack.
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    std::vector<int> kinds;
    for (const TavoCoreUIO::InputEvent &record : input->records)
        kinds.push_back(record.kind);
    EXPECT_EQ(kinds, (std::vector<int>{TavoCoreUIO::kPointerPress, TavoCoreUIO::kPointerRelease}));
    // A middle drag pans.
    auto *part = dynamic_cast<PVUI::DrawingViewPrivate *>(doc->GetDwgView());
    ASSERT_NE(part, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(part->activeCmdTargetType(), PVUI::DrawingViewPrivate::kPanTarget);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    KtEditorImp::setKtEditorObj(former);
}

// The document and window are made before the template is read, so a missing template must take
// both away again and leave no active document and no raised busy flag.
TEST_F(PvMultiDocTemplateTest, ANewDrawingFromAMissingTemplateClosesItsDocumentAndWindow)
{
    const std::wstring missing = wide(folder.path().toStdString()) + L"/missing.dwt";
    CTavoDwgDoc *doc = docTemplate->NewDocumentByTemplate(nullptr, missing.c_str(), true);
    EXPECT_EQ(doc, nullptr);
    EXPECT_TRUE(workbench->drawingWindows().isEmpty());
    EXPECT_EQ(GetTavoAppCtxActiveKtApDocument(), nullptr);
    EXPECT_FALSE(TavoDocTemplateHelperBase::m_sbBusy);
}

TEST_F(PvMultiDocTemplateTest, TheTemplateListsNoDocumentsAndTitlesUntitledOnes)
{
    // Holds with no drawing open: the first position is not null, one step from it yields null and
    // leaves the position where it was, and the count is still 1. Callers must therefore test the
    // pointer from GetNextDoc and not rely on the position or the count.
    TavoShellPosition position = docTemplate->GetFirstDocPosition();
    EXPECT_NE(position, nullptr);
    EXPECT_EQ(docTemplate->GetNextDoc(position), nullptr);
    EXPECT_EQ(position, docTemplate->GetFirstDocPosition());
    EXPECT_EQ(docTemplate->GetDocumentCount(), 1);

    // Makes a document without loading a drawing, so its database is null and there is no file
    // name to take a title from.
    CTavoDwgDoc *doc = docTemplate->OpenDocumentFile_doBasicClass(true, true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    docTemplate->SetDefaultTitle(doc);
    EXPECT_EQ(std::wstring(doc->GetTitle()), L"MORVA - Untitled document");
}

} // namespace
