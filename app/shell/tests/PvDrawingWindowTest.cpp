// Drawing windows, their frames and the tab button: the titles a drawing's path gives, closing a
// drawing at once or through its fiber, the frame's menu and buttons, the tab button's list, and
// a drawing that lives through a change of the user-interface mode.
#include "PvApplicationHooks.h"
#include "PvCcMinMaxButton.h"
#include "PvShellTestSupport.h"
#include "PvTestInertCoreUserIO.h"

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

#include <string>
#include <vector>

#include "DrawingDoc.h"
#include "DrawingFrame.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "MainWindow.h"
#include "Services.h"
#include "TabButton.h"
#include "Workbench.h"

using PVUI::DrawingFrame;
using PVUI::DrawingWindow;
using PVUI::TabButton;
using PVUI::Workbench;

namespace {

/// What the fake documents were asked; they delete themselves when they close.
struct CloseLog
{
    int closes = 0;
    int saveQuestions = 0;
    int deleted = 0;
};

/// A document whose close is recorded: it deletes itself as the framework's does, unless its
/// close-skip flag is set, which the close only clears.
class FakeDoc : public PVUI::DrawingDoc
{
public:
    explicit FakeDoc(CloseLog &log) : m_log(log) {}

    ~FakeDoc() override { ++m_log.deleted; }

    void OnCloseDocument() override
    {
        ++m_log.closes;
        if (skip) {
            skip = false;
            return;
        }
        delete this;
    }

    // A cancelled question marks the close to be skipped, as the framework's does.
    bool SaveModified() override
    {
        ++m_log.saveQuestions;
        if (cancel)
            skip = true;
        return !cancel;
    }

    bool skip = false;
    bool cancel = false;
    int saveAnswer = 0;

private:
    CloseLog &m_log;
};

/// An input object that keeps the texts posted to it.
class TextRecorder : public PvTestInertCoreUserIO
{
public:
    struct Posted
    {
        TavoCoreUIO::InputEvent record;
        std::wstring text;
        int count;
    };

    bool postInputRecord(const TavoCoreUIO::InputEvent *) override { return false; }

    bool postInputText(const TavoCoreUIO::InputEvent *record, const wchar_t *text,
                       int count) override
    {
        posted.push_back({*record, std::wstring(text, std::size_t(count)), count});
        return true;
    }

    void closeRequested() override {}

    bool hasPendingEvents() const override { return !posted.empty(); }

    int unhandledEventCount(int) const override { return 0; }

    bool isInterruptRequested() const override { return false; }

    bool isBusy() const override { return false; }

    void requestInterrupt(bool) override {}

    void setCancelRequest(bool) override {}

    bool isCancelRequested() const override { return false; }

    std::vector<Posted> posted;
};

class PvDrawingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        // No description files: the workbench starts with no menus of its own.
        PVUI::Services::setResourcesFolder(resources.root());
        PVUI::MainWindow::setQuitHook([] {});
        PVUI::DrawingCloseHooks hooks;
        hooks.onDocumentFiber = [this] { return onDocumentFiber; };
        hooks.inputObject = [this](PVUI::DrawingDoc *) -> ITavoCoreUserIO * {
            return withInput ? &input : nullptr;
        };
        hooks.saveAnswer = [](PVUI::DrawingDoc *document) {
            auto *fake = dynamic_cast<FakeDoc *>(document);
            return fake ? fake->saveAnswer : 0;
        };
        hooks.closeSkipped = [](PVUI::DrawingDoc *document) {
            auto *fake = dynamic_cast<FakeDoc *>(document);
            return fake && fake->skip;
        };
        DrawingWindow::setCloseHooks(hooks);
    }

    void TearDown() override
    {
        PVUI::Services::setResourcesFolder(QString());
        DrawingWindow::setCloseHooks({});
        PVUI::MainWindow::setQuitHook(nullptr);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    /// A drawing window the workbench lists and shows, as its createDrawingDoc makes one.
    static DrawingWindow *open(Workbench &workbench, PVUI::DrawingDoc *document)
    {
        auto *window = new DrawingWindow(document, &workbench);
        workbench.addDrawingWindow(window);
        window->activate(true);
        return window;
    }

    QTemporaryDir config;
    PvShellResources resources;
    bool onDocumentFiber = false;
    bool withInput = true;
    TextRecorder input;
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
    CloseLog log;
    auto *document = new FakeDoc(log);
    DrawingWindow *plan = open(workbench, document);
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
    EXPECT_EQ(log.deleted, 1);
}

TEST_F(PvDrawingWindowTest, CloseModesCloseAtOnceOrTypeTheCommandToTheFiber)
{
    const std::wstring cancel = L"\x03\x03";

    struct Case
    {
        const char *name;
        int mode;
        bool onFiber;
        int saveAnswer;
        int result;
        int questions;      // save questions asked when the drawing closes
        std::wstring typed; // empty: nothing typed
    } const cases[] = {
            {"at once on the application fiber", 0, false, 0, 1, 0, {}},
            {"at once on a document fiber", 0, true, 0, 1, 0, {}},
            {"close on the application fiber", 2, false, 0, 1, 1, {}},
            {"quit on the application fiber", 1, false, 0, 1, 1, {}},
            {"quit on a document fiber", 1, true, 0, -1, 1, cancel + L"_quit "},
            {"close on a document fiber", 2, true, 0, -1, 1, cancel + L"_close "},
            {"close all on a document fiber", 3, true, 0, -1, 1, cancel + L"_closeall "},
            {"close after the answer No", 2, true, 3, 1, 0, {}},
            {"close after a cancelled close", 2, true, 4, -1, 1, cancel + L"_close "},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Workbench workbench(QString{});
        CloseLog log;
        auto *document = new FakeDoc(log);
        document->saveAnswer = c.saveAnswer;
        DrawingWindow *window = open(workbench, document);
        input.posted.clear();
        onDocumentFiber = c.onFiber;

        EXPECT_EQ(window->closeAllDocument(c.mode), c.result);
        if (c.result == 1) {
            EXPECT_EQ(log.closes, 1);
            EXPECT_EQ(log.deleted, 1);
            EXPECT_EQ(log.saveQuestions, c.questions);
            EXPECT_TRUE(workbench.drawingWindows().isEmpty());
            EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
            EXPECT_TRUE(input.posted.empty());
            continue;
        }
        // Typed, not closed: the fiber's command closes the drawing later.
        EXPECT_EQ(log.closes, 0);
        EXPECT_EQ(workbench.drawingWindows(), QList<DrawingWindow *>{window});
        ASSERT_EQ(input.posted.size(), 1u);
        const TextRecorder::Posted &posted = input.posted.front();
        EXPECT_EQ(posted.text, c.typed);
        EXPECT_EQ(posted.count, int(c.typed.size()));
        EXPECT_EQ(posted.record.kind, 0x10000);
        EXPECT_EQ(posted.record.x, 0);
        EXPECT_EQ(posted.record.y, 0);
        EXPECT_EQ(posted.record.modifiers, 0);
        EXPECT_EQ(posted.record.value, 0);
        EXPECT_EQ(log.saveQuestions, 0);
        onDocumentFiber = false;
        EXPECT_EQ(window->closeAllDocument(c.mode), 1);
        EXPECT_EQ(log.deleted, 1);
        EXPECT_EQ(log.saveQuestions, c.questions);
    }
}

TEST_F(PvDrawingWindowTest, WithTheFrameworksAnswersTheApplicationSideClosesAtOnce)
{
    // The test runs on the UI thread, the application side, whatever fibers exist; the fake
    // document has no context, so no close-skip flag and no input object.
    DrawingWindow::setCloseHooks({});
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        Workbench workbench(QString{});
        CloseLog log;
        DrawingWindow *window = open(workbench, new FakeDoc(log));
        EXPECT_EQ(window->closeAllDocument(mode), 1);
        EXPECT_EQ(log.deleted, 1);
    }
}

TEST_F(PvDrawingWindowTest, ADrawingThatCannotCloseKeepsItsWindowAndFrame)
{
    Workbench workbench(QString{});
    QMdiArea *area = workbench.mainWindow()->mdiArea();

    // No document: nothing to close.
    DrawingWindow *empty = open(workbench, nullptr);
    EXPECT_EQ(empty->closeAllDocument(DrawingWindow::CloseOne), 0);

    // A close already running (or a cancelled save question) only clears the document's flag.
    CloseLog log;
    auto *document = new FakeDoc(log);
    document->skip = true;
    DrawingWindow *busy = open(workbench, document);
    EXPECT_EQ(busy->closeAllDocument(DrawingWindow::CloseOne), 0);
    EXPECT_EQ(log.closes, 1);
    EXPECT_EQ(log.deleted, 0);
    EXPECT_EQ(busy->view()->dwgDoc(), document);

    // On a document fiber whose document has no input object nothing can be typed.
    onDocumentFiber = true;
    withInput = false;
    EXPECT_EQ(busy->closeAllDocument(DrawingWindow::CloseOne), 0);
    EXPECT_EQ(log.closes, 1);
    withInput = true;

    // A close typed to the fiber keeps the frame in the area; the close that the command
    // brings back on the application fiber closes it.
    QPointer<DrawingFrame> frame = busy->frame();
    EXPECT_FALSE(frame->close());
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(area->subWindowList().contains(frame.data()));
    EXPECT_EQ(input.posted.size(), 1u);
    onDocumentFiber = false;
    EXPECT_TRUE(frame->close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(workbench.drawingWindows(), QList<DrawingWindow *>{empty});
}

TEST_F(PvDrawingWindowTest, ACancelledSaveQuestionKeepsTheDrawingAndItsFrame)
{
    Workbench workbench(QString{});
    CloseLog log;
    auto *document = new FakeDoc(log);
    document->cancel = true;
    DrawingWindow *window = open(workbench, document);
    QPointer<DrawingFrame> frame = window->frame();
    EXPECT_FALSE(frame->close());
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(workbench.mainWindow()->mdiArea()->subWindowList().contains(frame.data()));
    EXPECT_EQ(workbench.drawingWindows(), QList<DrawingWindow *>{window});
    // The close cleared the mark the cancel left, and nothing else.
    EXPECT_EQ(log.saveQuestions, 1);
    EXPECT_EQ(log.closes, 1);
    EXPECT_EQ(log.deleted, 0);
    EXPECT_FALSE(document->skip);

    document->cancel = false;
    EXPECT_TRUE(frame->close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(log.saveQuestions, 2);
    EXPECT_EQ(log.deleted, 1);
}

TEST_F(PvDrawingWindowTest, AForcedCloseTakesTheWindowWithoutTheDocument)
{
    Workbench workbench(QString{});
    CloseLog log;
    auto *document = new FakeDoc(log);
    DrawingWindow *window = open(workbench, document);
    QPointer<DrawingFrame> frame = window->frame();
    window->closeDrawingWindow(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    // The opener of a failed drawing closes its document itself.
    EXPECT_EQ(log.closes, 0);
    delete document;

    // The ordinary close runs the close of the drawing, also for a window without a frame.
    auto *loose = new DrawingWindow(new FakeDoc(log), &workbench);
    loose->closeDrawingWindow(false);
    EXPECT_EQ(log.closes, 1);
    EXPECT_EQ(log.deleted, 2);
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
    CloseLog log;
    DrawingWindow *window = open(workbench, new FakeDoc(log));
    window->setWindowTitle(QStringLiteral("/drawings/plan.dxf"));
    QTabBar *bar = workbench.mainWindow()->tabBar();
    ASSERT_EQ(bar->count(), 1);
    emit bar->tabCloseRequested(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.deleted, 1);
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(bar->count(), 0);
    EXPECT_EQ(workbench.mainWindow()->windowFilePath(), QStringLiteral("MORVA Viewer"));
}

TEST_F(PvDrawingWindowTest, AnOpenDrawingLivesThroughAModeSwitch)
{
    Workbench workbench(QString{});
    CloseLog log;
    auto *document = new FakeDoc(log);
    DrawingWindow *window = open(workbench, document);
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
    EXPECT_EQ(log.deleted, 1);
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
}

} // namespace
