// Drawing windows, their frames and the tab button: the titles a drawing's path gives, closing a
// drawing at once or through its fiber, the frame's menu and buttons, the tab button's list, and
// a drawing that lives through a change of the user-interface mode. The drawings are the shell's
// documents over the framework's test shell, with the user-input module's input objects and
// their own fibers.
#include "KtDbDatabase.h"
#include "PvApplicationHooks.h"
#include "PvCcMinMaxButton.h"
#include "PvMessageBoxAnswer.h"
#include "PvShellTestSupport.h"
#include "PvTestDocShell.h"
#include "PvTestFiberDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoRuntimeContext.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DrawingDoc.h"
#include "DrawingFrame.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "MainWindow.h"
#include "Services.h"
#include "TabButton.h"
#include "Workbench.h"

using PVUI::DrawingDoc;
using PVUI::DrawingFrame;
using PVUI::DrawingWindow;
using PVUI::TabButton;
using PVUI::Workbench;

namespace {

/// One record as a document's fiber read it.
struct ReadRecord
{
    int kind;
    int value;

    bool operator==(const ReadRecord &other) const
    {
        return kind == other.kind && value == other.value;
    }
};

std::vector<ReadRecord> menuText(const std::wstring &text)
{
    std::vector<ReadRecord> records;
    for (wchar_t c : text)
        records.push_back({TavoCoreUIO::kMenuText, int(c)});
    return records;
}

class PvDrawingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.ok);
        ASSERT_TRUE(module.loaded());
        ASSERT_TRUE(shell.fibers);
        // No description files: the workbench starts with no menus of its own.
        PVUI::Services::setResourcesFolder(resources.root());
        PVUI::MainWindow::setQuitHook([] {});
        // The documents take their input objects from the user-input module.
        TavoDocContext::UninitialSharedData();
        shell.coreUIOModule = &module;
        current() = this;
        m_formerBody = tavoSetCommandLoopBody(&PvDrawingWindowTest::fiberLoop);
    }

    void TearDown() override
    {
        for (DrawingDoc *doc : documents)
            if (DrawingDoc::isLive(doc))
                doc->OnCloseDocument();
        TavoDocContext::UninitialSharedData();
        tavoSetCommandLoopBody(m_formerBody);
        current() = nullptr;
        PVUI::Services::setResourcesFolder(QString());
        PVUI::MainWindow::setQuitHook(nullptr);
    }

    /// A drawing window the workbench lists and shows, as its createDrawingDoc makes one.
    static DrawingWindow *open(Workbench &workbench, DrawingDoc *document)
    {
        auto *window = new DrawingWindow(document, &workbench);
        workbench.addDrawingWindow(window);
        window->activate(true);
        return window;
    }

    /// A new drawing of the workbench, with an empty database, modified when modified; its
    /// window is the workbench's last one.
    DrawingDoc *newDrawing(Workbench &workbench, bool modified = false)
    {
        auto *doc = static_cast<DrawingDoc *>(workbench.createDrawingDoc());
        doc->SetDatabase(new KtDbDatabase(true, true));
        ktedDocDataByDocContext(doc->GetTavoDocContext())->_dbmod = modified ? 1 : 0;
        documents.push_back(doc);
        return doc;
    }

    /// A drawing without a window, whose fiber runs what a test puts on a document fiber.
    DrawingDoc *newFiberHost()
    {
        auto *doc = new DrawingDoc;
        documents.push_back(doc);
        return doc;
    }

    /// Runs task on doc's fiber (started on first use), then lets the fiber read its input;
    /// answers what it read since the last run.
    std::vector<ReadRecord> onFiberOf(DrawingDoc *doc, std::function<void()> task = {})
    {
        TavoWin32RuntimeContext *runtime = doc->GetTavoDocContext()->tavoRuntimeContext();
        m_task = std::move(task);
        m_reader = doc->GetTavoDocContext()->coreUserIO();
        m_read.clear();
        if (!runtime->documentRTContext())
            runtime->createDocRuntimeContext();
        runtime->switchBackFromAppContext();
        EXPECT_TRUE(IsInApplicationContext());
        return std::move(m_read);
    }

    PvShellSettingsStore settings;
    PvShellResources resources;
    // The module outlives the shell, which releases its input objects.
    PvTestLoadedCoreUIOModule module;
    PvTestAppShell shell;
    /// Every document the test made; those still open are closed at its end.
    std::vector<DrawingDoc *> documents;

private:
    static PvDrawingWindowTest *&current()
    {
        static PvDrawingWindowTest *fixture = nullptr;
        return fixture;
    }

    static void fiberLoop(TavoWin32RuntimeContext *fiber)
    {
        for (;;) {
            if (PvDrawingWindowTest *fixture = current()) {
                if (fixture->m_task) {
                    const std::function<void()> task = std::move(fixture->m_task);
                    fixture->m_task = nullptr;
                    task();
                }
                fixture->drain();
            }
            fiber->switchToAppContext();
        }
    }

    void drain()
    {
        ITavoCoreUserIO *input = m_reader;
        if (!input)
            return;
        input->enterPolling(1);
        for (;;) {
            const int event = input->waitForEvent(nullptr);
            if (event != TavoCoreUIO::kCharEvent && event != TavoCoreUIO::kLineComplete)
                break;
            int value = 0, flags = 0, kind = -1, previous = -1;
            (void)input->readCharEvent(&value, &flags);
            (void)input->readEventTypes(&kind, &previous);
            m_read.push_back({kind, value});
        }
        input->leavePolling(1);
    }

    TavoCommandLoopBody m_formerBody = nullptr;
    std::function<void()> m_task;
    ITavoCoreUserIO *m_reader = nullptr;
    std::vector<ReadRecord> m_read;
};

TEST_F(PvDrawingWindowTest, ThePathNamesTheFrameAndTheMainWindow)
{
    struct Case
    {
        const char *name;
        QString path;
        QString title;
    } const cases[] = {
            {"full path", QStringLiteral("/home/user/drawings/plan.dxf"),
             QStringLiteral("plan.dxf")},
            {"no slash", QStringLiteral("plan.dxf"), QStringLiteral("plan.dxf")},
            {"ends in a slash", QStringLiteral("/home/user/drawings/"), QString()},
            {"empty", QString(), QString()},
    };

    Workbench workbench(QString{});
    DrawingWindow *window = open(workbench, nullptr);
    ASSERT_NE(window->frame(), nullptr);
    PVUI::MainWindow *main = workbench.mainWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The route of a drawing's title: the document hands it to the workbench.
        workbench.setWindowTitle(c.path);
        // An empty title makes Qt show the file name of the file path, which is empty too.
        EXPECT_EQ(window->frame()->windowTitle().remove(QStringLiteral("[*]")), c.title);
        EXPECT_EQ(window->drawingFullPath(), c.path);
        EXPECT_EQ(main->windowFilePath(), QStringLiteral("MORVA Viewer -") + c.title);
    }

    // A window that never went into a main window has no frame to name.
    DrawingWindow loose(nullptr, &workbench);
    loose.setWindowTitle(QStringLiteral("/drawings/site.dwg"));
    EXPECT_EQ(loose.frame(), nullptr);
    EXPECT_TRUE(loose.drawingFullPath().isEmpty());
    EXPECT_EQ(main->windowFilePath(), QStringLiteral("MORVA Viewer -"));
}

TEST_F(PvDrawingWindowTest, TheWindowTiesItsViewAndFrameAndFollowsActivation)
{
    Workbench workbench(QString{});
    DrawingDoc *document = newDrawing(workbench);
    DrawingWindow *plan = workbench.drawingWindows().last();
    ASSERT_NE(plan->view(), nullptr);
    EXPECT_EQ(plan->view()->dwgDoc(), document);
    EXPECT_EQ(plan->view()->drawingWindow(), plan);
    EXPECT_EQ(plan->view()->workbench(), &workbench);
    EXPECT_EQ(plan->frame()->widget(), plan->view());
    EXPECT_TRUE(plan->frame()->isMaximized());
    EXPECT_EQ(plan->mainWindow(), workbench.mainWindow());
    EXPECT_EQ(workbench.currentDrawingWindow(), plan);
    EXPECT_EQ(PVUI::pvWorkbenchActiveMDIDocument(&workbench), document);

    DrawingWindow *site = open(workbench, nullptr);
    QMdiArea *area = workbench.mainWindow()->mdiArea();
    EXPECT_EQ(workbench.currentDrawingWindow(), site);
    EXPECT_EQ(area->activeSubWindow(), site->frame());
    EXPECT_EQ(PVUI::pvWorkbenchActiveMDIDocument(&workbench), nullptr);
    // The frame's activation (the main window's answer to the MDI area) brings a drawing back.
    emit plan->frame()->activated(true);
    EXPECT_EQ(workbench.currentDrawingWindow(), plan);
    EXPECT_EQ(area->activeSubWindow(), plan->frame());
    plan->activate(false);
    EXPECT_EQ(workbench.currentDrawingWindow(), plan);
    EXPECT_EQ(PVUI::pvWorkbenchActiveMDIDocument(nullptr), nullptr);

    EXPECT_EQ(plan->closeAllDocument(DrawingWindow::CloseAtOnce), 1);
    EXPECT_FALSE(DrawingDoc::isLive(document));
}

TEST_F(PvDrawingWindowTest, CloseModesCloseAtOnceOrTypeTheCommandToTheFiber)
{
    const std::wstring cancel = L"\x03\x03";

    struct Case
    {
        const char *name;
        int mode;
        bool onFiber;
        bool answeredNo; // the save question was answered No before the close
        int result;
        int questions;      // save questions asked when the drawing closes
        std::wstring typed; // empty: nothing typed
    } const cases[] = {
            {"at once on the application fiber", 0, false, false, 1, 0, {}},
            {"at once on a document fiber", 0, true, false, 1, 0, {}},
            {"close on the application fiber", 2, false, false, 1, 1, {}},
            {"quit on the application fiber", 1, false, false, 1, 1, {}},
            {"close all on the application fiber", 3, false, false, 1, 1, {}},
            {"quit on a document fiber", 1, true, false, -1, 1, cancel + L"_quit "},
            {"close on a document fiber", 2, true, false, -1, 1, cancel + L"_close "},
            {"close all on a document fiber", 3, true, false, -1, 1, cancel + L"_closeall "},
            {"close after the answer No on a document fiber", 2, true, true, 1, 0, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Workbench workbench(QString{});
        // Another drawing's fiber, so that a close there may delete this drawing's.
        DrawingDoc *host = newFiberHost();
        DrawingDoc *document = newDrawing(workbench, true);
        DrawingWindow *window = workbench.drawingWindows().last();
        PvMessageBoxAnswer answer(IDNO);
        if (c.answeredNo) {
            ASSERT_TRUE(document->SaveModified());
            ASSERT_EQ(document->saveAnswerCode(), DrawingDoc::kSaveAnswerNo);
            answer.asked = 0;
        }

        int result = 0;
        const auto close = [&] { result = window->closeAllDocument(c.mode); };
        std::vector<ReadRecord> read;
        if (c.onFiber)
            read = onFiberOf(c.result == -1 ? document : host, close);
        else
            close();
        EXPECT_EQ(result, c.result);
        if (c.result == 1) {
            EXPECT_FALSE(DrawingDoc::isLive(document));
            EXPECT_EQ(answer.asked, c.questions);
            EXPECT_TRUE(workbench.drawingWindows().isEmpty());
            EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
            continue;
        }
        // Typed, not closed: the drawing's fiber reads the command, which closes it later.
        ASSERT_TRUE(DrawingDoc::isLive(document));
        EXPECT_EQ(workbench.drawingWindows(), QList<DrawingWindow *>{window});
        EXPECT_EQ(answer.asked, 0);
        EXPECT_EQ(read, menuText(c.typed));
        // The command brings the close back to the application fiber, which asks and closes.
        EXPECT_EQ(window->closeAllDocument(c.mode), 1);
        EXPECT_FALSE(DrawingDoc::isLive(document));
        EXPECT_EQ(answer.asked, c.questions);
        EXPECT_EQ(answer.style & MB_TYPEMASK, MB_YESNOCANCEL);
    }
}

TEST_F(PvDrawingWindowTest, ADrawingThatCannotCloseKeepsItsWindowAndFrame)
{
    // A document the user-input module gave no input object: nothing can be typed to it.
    shell.withCoreUIO = false;
    TavoDocContext::UninitialSharedData();
    auto *deaf = new DrawingDoc;
    documents.push_back(deaf);
    ASSERT_EQ(deaf->GetTavoDocContext(), nullptr);
    shell.withCoreUIO = true;
    TavoDocContext::UninitialSharedData();

    Workbench workbench(QString{});
    QMdiArea *area = workbench.mainWindow()->mdiArea();
    DrawingDoc *host = newFiberHost();

    // No document: nothing to close.
    DrawingWindow *empty = open(workbench, nullptr);
    EXPECT_EQ(empty->closeAllDocument(DrawingWindow::CloseOne), 0);

    DrawingWindow *unreachable = open(workbench, deaf);
    int result = 1;
    (void)onFiberOf(host, [&] { result = unreachable->closeAllDocument(DrawingWindow::CloseOne); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(DrawingDoc::isLive(deaf));
    EXPECT_EQ(unreachable->closeAllDocument(DrawingWindow::CloseAtOnce), 1);
    EXPECT_FALSE(DrawingDoc::isLive(deaf));

    // A close already running only clears the document's mark; the drawing stays.
    DrawingDoc *document = newDrawing(workbench);
    DrawingWindow *busy = workbench.drawingWindows().last();
    ktedDocDataByDocContext(document->GetTavoDocContext())->_closing = 1;
    ASSERT_TRUE(document->isCloseSkipped());
    EXPECT_EQ(busy->closeAllDocument(DrawingWindow::CloseOne), 0);
    ASSERT_TRUE(DrawingDoc::isLive(document));
    EXPECT_FALSE(document->isCloseSkipped());
    EXPECT_EQ(busy->view()->dwgDoc(), document);

    // A close typed to the fiber keeps the frame in the area; the close that the command
    // brings back on the application fiber closes it.
    QPointer<DrawingFrame> frame = busy->frame();
    bool closed = true;
    const std::vector<ReadRecord> read = onFiberOf(document, [&] { closed = frame->close(); });
    EXPECT_FALSE(closed);
    EXPECT_EQ(read, menuText(L"\x03\x03_close "));
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(area->subWindowList().contains(frame.data()));
    EXPECT_TRUE(frame->close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_FALSE(DrawingDoc::isLive(document));
    EXPECT_EQ(workbench.drawingWindows(), QList<DrawingWindow *>{empty});
}

TEST_F(PvDrawingWindowTest, ACancelledSaveQuestionKeepsTheDrawingAndItsFrame)
{
    Workbench workbench(QString{});
    DrawingDoc *document = newDrawing(workbench, true);
    DrawingWindow *window = workbench.drawingWindows().last();
    QPointer<DrawingFrame> frame = window->frame();
    PvMessageBoxAnswer answer(IDCANCEL);
    EXPECT_FALSE(frame->close());
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(workbench.mainWindow()->mdiArea()->subWindowList().contains(frame.data()));
    EXPECT_EQ(workbench.drawingWindows(), QList<DrawingWindow *>{window});
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.style & MB_TYPEMASK, MB_YESNOCANCEL);
    // The drawing stays with its database, and the mark the cancel left is cleared.
    ASSERT_TRUE(DrawingDoc::isLive(document));
    EXPECT_NE(document->GetDatabase(), nullptr);
    EXPECT_EQ(document->saveAnswerCode(), DrawingDoc::kSaveAnswerCancelled);
    EXPECT_FALSE(document->isCloseSkipped());

    answer.answer = IDNO;
    EXPECT_TRUE(frame->close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(answer.asked, 2);
    EXPECT_FALSE(DrawingDoc::isLive(document));
}

TEST_F(PvDrawingWindowTest, AForcedCloseTakesTheWindowWithoutTheDocument)
{
    Workbench workbench(QString{});
    DrawingDoc *document = newDrawing(workbench, true);
    DrawingWindow *window = workbench.drawingWindows().last();
    QPointer<DrawingFrame> frame = window->frame();
    PvMessageBoxAnswer answer(IDCANCEL);
    document->SetDwgView(nullptr);
    window->closeDrawingWindow(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    // The opener of a failed drawing closes its document itself.
    EXPECT_TRUE(DrawingDoc::isLive(document));
    EXPECT_EQ(answer.asked, 0);

    // The ordinary close runs the close of the drawing, also for a window without a frame.
    auto *loose = new DrawingWindow(document, &workbench);
    answer.answer = IDNO;
    loose->closeDrawingWindow(false);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_FALSE(DrawingDoc::isLive(document));
}

TEST_F(PvDrawingWindowTest, CloseAllLeavesADrawingThatStaysOpenWithItsWindowAndTab)
{
    Workbench workbench(QString{});
    DrawingDoc *plan = newDrawing(workbench, true);
    DrawingWindow *planWindow = workbench.drawingWindows().last();
    planWindow->setWindowTitle(QStringLiteral("/drawings/plan.dxf"));
    DrawingDoc *site = newDrawing(workbench);
    workbench.drawingWindows().last()->setWindowTitle(QStringLiteral("/drawings/site.dxf"));
    PVUI::MainWindow *main = workbench.mainWindow();
    auto *button = main->findChild<TabButton *>(QStringLiteral("tabButton"));
    ASSERT_NE(button, nullptr);
    const auto entries = [button] {
        QStringList texts;
        for (QAction *action : button->windowMenu()->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };

    // The modified drawing's question is cancelled: it stays, listed, in its frame.
    PvMessageBoxAnswer answer(IDCANCEL);
    workbench.OnPvFileCloseAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_FALSE(DrawingDoc::isLive(site));
    ASSERT_TRUE(DrawingDoc::isLive(plan));
    EXPECT_EQ(workbench.drawingWindows(), QList<DrawingWindow *>{planWindow});
    EXPECT_EQ(workbench.currentDrawingWindow(), planWindow);
    ASSERT_NE(planWindow->frame(), nullptr);
    EXPECT_EQ(planWindow->view()->dwgDoc(), plan);
    EXPECT_EQ(main->mdiArea()->subWindowList(), QList<QMdiSubWindow *>{planWindow->frame()});
    EXPECT_EQ(entries(), (QStringList{"&Close All", "&Restore", "-", "plan.dxf"}));
    EXPECT_NE(main->windowFilePath(), QStringLiteral("MORVA Viewer"));

    answer.answer = IDNO;
    workbench.OnPvFileCloseAll();
    QCoreApplication::processEvents();
    EXPECT_FALSE(DrawingDoc::isLive(plan));
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
    EXPECT_EQ(main->windowFilePath(), QStringLiteral("MORVA Viewer"));
}

TEST_F(PvDrawingWindowTest, FileCloseDropsOnlyTheTabEntryOfADrawingThatClosed)
{
    Workbench workbench(QString{});
    DrawingDoc *plan = newDrawing(workbench);
    workbench.drawingWindows().last()->setWindowTitle(QStringLiteral("/drawings/plan.dxf"));
    DrawingDoc *site = newDrawing(workbench, true);
    DrawingWindow *siteWindow = workbench.drawingWindows().last();
    siteWindow->setWindowTitle(QStringLiteral("/drawings/site.dxf"));
    ASSERT_EQ(workbench.currentDrawingWindow(), siteWindow);
    auto *button = workbench.mainWindow()->findChild<TabButton *>(QStringLiteral("tabButton"));
    ASSERT_NE(button, nullptr);
    const auto drawings = [button] {
        QStringList texts;
        for (QAction *action : button->windowMenu()->actions().mid(3))
            texts.append(action->text());
        return texts;
    };

    PvMessageBoxAnswer answer(IDCANCEL);
    workbench.OnPvFileClose();
    QCoreApplication::processEvents();
    EXPECT_TRUE(DrawingDoc::isLive(site));
    EXPECT_EQ(workbench.drawingWindows().size(), 2);
    EXPECT_EQ(drawings(), (QStringList{"plan.dxf", "site.dxf"}));

    answer.answer = IDNO;
    workbench.OnPvFileClose();
    QCoreApplication::processEvents();
    EXPECT_FALSE(DrawingDoc::isLive(site));
    EXPECT_TRUE(DrawingDoc::isLive(plan));
    EXPECT_EQ(drawings(), QStringList{"plan.dxf"});
    EXPECT_EQ(workbench.drawingWindows().size(), 1);
}

TEST_F(PvDrawingWindowTest, TheFrameShowsNoSystemMenuEntryAndAHiddenButtonStrip)
{
    auto *frame = new DrawingFrame;
    EXPECT_TRUE(frame->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(frame->minimumSize(), QSize(640, 400));
    ASSERT_NE(frame->systemMenu(), nullptr);
    const QStringList texts = {QStringLiteral("&Restore"), QStringLiteral("Mi&nimize"),
                               QStringLiteral("Ma&ximize"), QStringLiteral("Stay on &Top"),
                               QStringLiteral("&Close")};
    const QList<QAction *> actions = frame->systemMenu()->actions();
    ASSERT_EQ(actions.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QAction *action = frame->systemMenuAction(DrawingFrame::FrameStateAction(i));
        EXPECT_EQ(action, actions.at(i));
        EXPECT_EQ(action->text(), texts.at(i));
        EXPECT_FALSE(action->isVisible());
        EXPECT_EQ(action->isCheckable(), i == DrawingFrame::StayOnTop);
        EXPECT_EQ(action->icon().isNull(), i == DrawingFrame::StayOnTop);
    }
    EXPECT_EQ(frame->systemMenuAction(DrawingFrame::Close)->shortcuts(),
              QKeySequence::keyBindings(QKeySequence::Close));
    EXPECT_EQ(frame->systemMenuAction(DrawingFrame::FrameStateAction(5)), nullptr);

    EXPECT_EQ(frame->toolButton(), nullptr);
    frame->addToolButton();
    frame->show();
    PvCc::MinMaxButton *strip = frame->toolButton();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isHidden());
    frame->showToolButton();
    EXPECT_FALSE(strip->isHidden());
    QPointer<DrawingFrame> guard = frame;
    emit strip->clickedClosed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(PvDrawingWindowTest, RenamingADrawingKeepsOneTabButtonEntry)
{
    Workbench workbench(QString{});
    DrawingWindow *plan = open(workbench, nullptr);
    DrawingWindow *site = open(workbench, nullptr);
    plan->setWindowTitle(QStringLiteral("/drawings/plan.dxf"));
    site->setWindowTitle(QStringLiteral("/drawings/site.dxf"));
    auto *button = workbench.mainWindow()->findChild<TabButton *>(QStringLiteral("tabButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(18, 18));
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_FALSE(button->icon().isNull());
    QTabBar *bar = workbench.mainWindow()->tabBar();
    EXPECT_TRUE(bar->usesScrollButtons());
    EXPECT_TRUE(bar->isMovable());

    const auto entries = [button] {
        QStringList texts;
        for (QAction *action : button->windowMenu()->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    const auto checked = [button] {
        QStringList texts;
        for (QAction *action : button->windowMenu()->actions())
            if (action->isChecked())
                texts.append(action->text());
        return texts;
    };
    EXPECT_EQ(entries(), (QStringList{"&Close All", "&Restore", "-", "plan.dxf", "site.dxf"}));
    EXPECT_EQ(checked(), QStringList{"site.dxf"});
    plan->setWindowTitle(QStringLiteral("/drawings/plan-2.dxf"));
    EXPECT_EQ(entries(), (QStringList{"&Close All", "&Restore", "-", "plan-2.dxf", "site.dxf"}));

    // The current tab checks its entry; an entry chosen in the menu asks for its sub-window.
    bar->setCurrentIndex(0);
    EXPECT_EQ(checked(), QStringList{"plan-2.dxf"});
    QSignalSpy current(button, &TabButton::currentWindow);
    button->windowMenu()->actions().at(4)->trigger();
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.first().first().value<QMdiSubWindow *>(), site->frame());
    EXPECT_EQ(workbench.mainWindow()->mdiArea()->activeSubWindow(), site->frame());
    QSignalSpy restore(button, &TabButton::restoreAll);
    button->windowMenu()->actions().at(1)->trigger();
    EXPECT_EQ(restore.count(), 1);
}

TEST_F(PvDrawingWindowTest, ClosingTheLastTabAnnouncesCloseAllFirst)
{
    QTabBar bar;
    TabButton button(&bar);
    QMdiSubWindow plan, site;
    plan.setWindowTitle(QStringLiteral("plan.dxf"));
    site.setWindowTitle(QStringLiteral("site.dxf"));
    bar.addTab(plan.windowTitle());
    bar.addTab(site.windowTitle());
    button.addAction(&plan);
    button.addAction(&site);
    QList<int> entriesAtCloseAll;
    QObject::connect(&button, &TabButton::closeAll,
                     [&] { entriesAtCloseAll.append(button.windowMenu()->actions().size()); });

    // A tab that is not the last one only drops its entry.
    bar.removeTab(0);
    button.slotRemoveAction(0);
    EXPECT_TRUE(entriesAtCloseAll.isEmpty());
    ASSERT_EQ(button.windowMenu()->actions().size(), 4);
    EXPECT_EQ(button.windowMenu()->actions().last()->text(), QStringLiteral("site.dxf"));
    EXPECT_TRUE(button.windowMenu()->actions().last()->isChecked());

    // The last one: closeAll while its entry is still listed, then the entry goes.
    bar.removeTab(0);
    button.slotRemoveAction(0);
    EXPECT_EQ(entriesAtCloseAll, QList<int>{4});
    EXPECT_EQ(button.windowMenu()->actions().size(), 3);
    // With no drawing listed there is nothing to remove and nothing to announce.
    button.slotRemoveAction(0);
    EXPECT_EQ(entriesAtCloseAll.size(), 1);

    // Close All empties the list first; a sub-window listed again gets a new entry.
    button.addAction(&plan);
    button.slotCloseAll();
    EXPECT_EQ(entriesAtCloseAll, (QList<int>{4, 3}));
    button.addAction(&plan);
    EXPECT_EQ(button.windowMenu()->actions().size(), 4);
}

TEST_F(PvDrawingWindowTest, ClosingTheLastTabClosesTheDrawings)
{
    Workbench workbench(QString{});
    DrawingDoc *document = newDrawing(workbench);
    DrawingWindow *window = workbench.drawingWindows().last();
    window->setWindowTitle(QStringLiteral("/drawings/plan.dxf"));
    QTabBar *bar = workbench.mainWindow()->tabBar();
    ASSERT_EQ(bar->count(), 1);
    emit bar->tabCloseRequested(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(DrawingDoc::isLive(document));
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(bar->count(), 0);
    EXPECT_EQ(workbench.mainWindow()->windowFilePath(), QStringLiteral("MORVA Viewer"));
}

TEST_F(PvDrawingWindowTest, ClosingAMovedTabDropsTheEntryOfItsOwnDrawing)
{
    Workbench workbench(QString{});
    for (const char *path : {"/drawings/plan.dxf", "/drawings/site.dxf", "/drawings/roof.dxf"}) {
        newDrawing(workbench);
        workbench.drawingWindows().last()->setWindowTitle(QString::fromLatin1(path));
    }
    QTabBar *bar = workbench.mainWindow()->tabBar();
    auto *button = workbench.mainWindow()->findChild<TabButton *>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(bar->count(), 3);
    const auto entries = [button] {
        QStringList texts;
        const QList<QAction *> actions = button->windowMenu()->actions();
        for (int index = 3; index < actions.size(); ++index)
            texts << actions.at(index)->text();
        return texts.join(QStringLiteral(", ")).toStdString();
    };
    // Dragged to the end: the tabs read site, roof, plan; the entries keep their order.
    bar->moveTab(0, 2);
    ASSERT_EQ(bar->tabText(0), QStringLiteral("site.dxf"));
    emit bar->tabCloseRequested(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(workbench.drawingWindows().size(), 2);
    EXPECT_EQ(entries(), "plan.dxf, roof.dxf");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(entries(), "plan.dxf, roof.dxf");
}

TEST_F(PvDrawingWindowTest, AnOpenDrawingLivesThroughAModeSwitch)
{
    Workbench workbench(QString{});
    DrawingDoc *document = newDrawing(workbench);
    DrawingWindow *window = workbench.drawingWindows().last();
    window->setWindowTitle(QStringLiteral("/drawings/plan.dxf"));
    QPointer<DrawingFrame> frame = window->frame();
    QPointer<PVUI::DrawingView> view = window->view();

    workbench.switchToTopLevelMode();
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(window->frame(), frame.data());
    EXPECT_EQ(window->mainWindow(), workbench.mainWindow());
    // Without an MDI area the frame is a window of its own, still holding the view.
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->parentWidget(), nullptr);
    EXPECT_EQ(frame->widget(), view.data());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_TRUE(view->isVisible());

    workbench.switchToDockedMode();
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    QMdiArea *area = workbench.mainWindow()->mdiArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow *>{frame.data()});
    // A tab shows its drawing over the whole area.
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->widget(), view.data());
    EXPECT_EQ(view->dwgDoc(), document);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("plan.dxf"));
    EXPECT_EQ(window->drawingFullPath(), QStringLiteral("/drawings/plan.dxf"));
    ASSERT_EQ(workbench.mainWindow()->tabBar()->count(), 1);
    auto *button = workbench.mainWindow()->findChild<TabButton *>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->windowMenu()->actions().size(), 4);
    EXPECT_EQ(button->windowMenu()->actions().last()->text(), QStringLiteral("plan.dxf"));

    // It still closes as any drawing does.
    EXPECT_TRUE(frame->close());
    QCoreApplication::processEvents();
    EXPECT_FALSE(DrawingDoc::isLive(document));
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
}

} // namespace
