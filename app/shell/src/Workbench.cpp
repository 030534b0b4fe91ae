// The object that assembles and owns the visible shell.
#include "Workbench.h"

#include "PVUIActionsManager.h"
#include "PVUIEnvironmentInterface.h"
#include "PVUIGlobalMenuBar.h"
#include "PvApplication.h"
#include "PvPlotDataManager.h"
#include "PvPrintDialog.h"
#include "TavoSaveFileHelper.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <string>

#include "DockedMainWindow.h"
#include "DrawingDoc.h"
#include "DrawingFrame.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "MdiArea.h"
#include "MultiDocTemplate.h"
#include "Services.h"
#include "SettingsHelper.h"
#include "ToolWindow.h"
#include "TopLevelMainWindow.h"
#include "TranslucentMainWindow.h"

namespace PVUI {

namespace {

// The first actions of the first menu (open and the like) stay usable with no drawing open.
const int kFirstMenuKeptActions = 3;

// How often a close asked while a drawing opens is asked again.
const int kCloseRetryMilliseconds = 200;

QList<QMenu *> globalMenus(ServicesInterface *core)
{
    EnvironmentInterface *environment = core ? core->environment() : nullptr;
    return environment ? environment->globalMenu() : QList<QMenu *>();
}

void handMainWindowToApplication(QMainWindow *window)
{
    if (auto *app = qobject_cast<Application *>(QCoreApplication::instance()))
        app->setMainWindow(window);
}

} // namespace

Workbench::Workbench(const QString &requestFile) : QObject(nullptr)
{
    m_core = new Services(this);
    if (EnvironmentInterface *environment = m_core->environment())
        (void)environment->loadEnvironments(0, false);
    for (int kind = 0; kind <= 10; ++kind)
        if (ToolWindow *window = ToolWindow::createInternalToolWindow(kind, this))
            m_toolWindows.append(window);
    createMenuBar();
    restoreUISettings();
    m_docTemplate = new MultiDocTemplate(this);
    connectActionsManager();
    // The opening runs in the next pass of the event loop, never inside this constructor.
    if (!requestFile.isEmpty()) {
        m_requestFile = requestFile;
        QTimer::singleShot(0, this, &Workbench::OnRequestFileOpen);
    } else {
        QTimer::singleShot(0, this, &Workbench::OnPvFileNew);
    }
}

Workbench::~Workbench()
{
    // The menu bar outlives the main windows, which only borrow it.
    if (m_menuBar)
        m_menuBar->setParent(nullptr);
    delete m_mainWindow;
    m_mainWindow = nullptr;
    handMainWindowToApplication(nullptr);
    delete m_menuBar;
    delete m_docTemplate;
}

void Workbench::connectActionsManager()
{
    EnvironmentInterface *environment = m_core ? m_core->environment() : nullptr;
    if (!environment)
        return;
    ActionsManager *actions = ActionsManager::instance(this, environment->globalActionPool());
    if (!actions)
        return;
    // Requests from menus and keys reach the shell in a later pass of the event loop.
    const auto queued = Qt::QueuedConnection;
    connect(actions, &ActionsManager::SigNewFile, this, &Workbench::OnPvFileNew, queued);
    connect(actions, &ActionsManager::SigOpenFile, this, &Workbench::OnPvFileOpen, queued);
    connect(actions, &ActionsManager::SigCloseFile, this, &Workbench::OnPvFileClose, queued);
    connect(
            actions, &ActionsManager::SigExitApp, this,
            [this] {
                // A drawing kept open (its save question cancelled) keeps the program running.
                if (OnPvExitApp())
                    QCoreApplication::exit(0);
            },
            queued);
    connect(
            actions, &ActionsManager::SigWindowMinimize, this,
            [this] {
                if (m_mainWindow)
                    m_mainWindow->showMinimized();
            },
            queued);
    connect(
            actions, &ActionsManager::SigWindowMaximum, this,
            [this] {
                if (m_mainWindow)
                    m_mainWindow->showMaximized();
            },
            queued);
    connect(actions, &ActionsManager::SigNewPlotDlg, this, &Workbench::OnPlotDialog, queued);
    connect(actions, &ActionsManager::SigUpdateDiaplay, this, &Workbench::OnUpdateDisplay, queued);
    connect(actions, &ActionsManager::SigShowLayerManager, this, &Workbench::slotShowLayerManager,
            queued);
}

void Workbench::createMenuBar()
{
    EnvironmentInterface *environment = m_core->environment();
    m_menuBar = globalMenuBarOrEmpty(environment);
    m_recentFileMenu = environment ? environment->recentFileMenu() : nullptr;
    if (m_recentFileMenu)
        connect(m_recentFileMenu, &QMenu::triggered, this, &Workbench::slotRecentFileOpen);
    updateRecentFileActions(nullptr, true);
    QMenu *about = m_menuBar->addMenu(tr("&About"));
    QAction *action = about->addAction(tr("About"));
    action->setMenuRole(QAction::AboutRole);
    connect(action, &QAction::triggered, this, &Workbench::About);
}

void Workbench::restoreUISettings()
{
    switch (SettingsHelper(m_core).uiMode()) {
    case TranslucentMode:
        switchToTranslucentMode();
        break;
    case TopLevelMode:
        switchToTopLevelMode();
        break;
    // An unknown stored mode (an edited store) starts docked: without a main window nothing
    // could be shown.
    default:
        switchToDockedMode();
        break;
    }
}

void Workbench::switchToNeutralMode()
{
    if (m_mode == NeutralMode)
        return;
    if (m_mainWindow) {
        SettingsHelper settings(m_core);
        m_mainWindow->saveSettings(settings, this);
    }
    m_mode = NeutralMode;
    if (m_menuBar)
        m_menuBar->setParent(nullptr);
    for (ToolWindow *window : qAsConst(m_toolWindows))
        window->detach();
    // Detached, they are attached again to the next main window (switchToMode).
    m_reattachToolWindows = m_toolWindowsAttached;
    m_toolWindowsAttached = false;
    for (DrawingWindow *window : qAsConst(m_drawingWindows))
        window->detach();
    delete m_mainWindow;
    m_mainWindow = nullptr;
    handMainWindowToApplication(nullptr);
}

void Workbench::switchToTopLevelMode()
{
    switchToMode(TopLevelMode);
}

void Workbench::switchToDockedMode()
{
    switchToMode(DockedMode);
}

void Workbench::switchToTranslucentMode()
{
    switchToMode(TranslucentMode);
}

void Workbench::switchToMode(UIMode mode)
{
    if (m_mode == mode)
        return;
    switchToNeutralMode();
    m_mode = mode;
    SettingsHelper(m_core).setUiMode(mode);
    if (mode == TopLevelMode)
        m_mainWindow = new TopLevelMainWindow(this);
    else if (mode == TranslucentMode)
        m_mainWindow = new TranslucentMainWindow(this);
    else
        m_mainWindow = new DockedMainWindow(this);
    handMainWindowToApplication(m_mainWindow);
    switch (mode) {
    case TopLevelMode:
        attachComponentsToMainWindow();
        reattachToolWindows();
        // Only an attached tool window's widget is shown: a bare one would be a window of its own.
        for (ToolWindow *window : qAsConst(m_toolWindows))
            if (window->widget() && window->container())
                window->widget()->setVisible(true);
        m_mainWindow->showNormal();
        break;
    case TranslucentMode:
        m_mainWindow->show();
        attachComponentsToMainWindow();
        reattachToolWindows();
        m_mainWindow->update();
        break;
    default: {
        attachComponentsToMainWindow();
        const SettingsHelper settings(m_core);
        m_mainWindow->restoreSettings(settings, this);
        // After the stored state, so that each tool window's own visibility entry decides.
        reattachToolWindows();
        m_mainWindow->show();
        if (auto *area = qobject_cast<MdiArea *>(m_mainWindow->mdiArea()))
            connect(area, &MdiArea::closeAllWindows, this, &Workbench::removeAllWindow);
        break;
    }
    }
}

void Workbench::attachComponentsToMainWindow()
{
    // Linux has no global menu bar: the main window carries it, and gives it back when it goes.
    if (m_mainWindow && m_menuBar) {
        m_mainWindow->setMenuBar(m_menuBar);
        m_menuBar->show();
    }
    EnableMenuItem();
    for (DrawingWindow *window : qAsConst(m_drawingWindows))
        window->attachTo(m_mainWindow, m_mode);
}

void Workbench::reattachToolWindows()
{
    // Tool windows that were attached before a mode switch come back in the new main window.
    if (m_reattachToolWindows) {
        m_reattachToolWindows = false;
        attachToolWindows();
    }
}

void Workbench::EnableMenuItem()
{
    const QList<QMenu *> menus = globalMenus(m_core);
    for (int i = 1; i < menus.size(); ++i)
        if (menus.at(i))
            menus.at(i)->menuAction()->setEnabled(false);
    if (menus.isEmpty() || !menus.first())
        return;
    const QList<QAction *> actions = menus.first()->actions();
    for (int i = kFirstMenuKeptActions; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        if (action->menu())
            action->menu()->setEnabled(false);
        // A second call while the menus are disabled (a mode switch with no drawing open) must
        // not overwrite the remembered state with "disabled".
        if (action->isEnabled() || !action->data().isValid())
            action->setData(action->isEnabled());
        action->setEnabled(false);
    }
}

void Workbench::resetMenuItem()
{
    const QList<QMenu *> menus = globalMenus(m_core);
    for (QMenu *menu : menus)
        if (menu)
            menu->menuAction()->setEnabled(true);
    if (menus.isEmpty() || !menus.first())
        return;
    const QList<QAction *> actions = menus.first()->actions();
    for (int i = kFirstMenuKeptActions; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        action->setEnabled(action->data().toBool());
        if (action->menu())
            action->menu()->setEnabled(true);
    }
}

void Workbench::attachToolWindows()
{
    if (!m_toolWindowsAttached) {
        for (ToolWindow *window : qAsConst(m_toolWindows))
            window->attachTo(m_mainWindow, m_mode);
        m_toolWindowsAttached = true;
    }
    resetMenuItem();
}

QRect Workbench::desktopGeometry() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRect() : screens.first()->availableGeometry();
}

QWidget *Workbench::magicalParent(QWidget *widget) const
{
    (void)widget;
    if (!m_mainWindow)
        return nullptr;
    switch (m_mode) {
    case TopLevelMode:
        return m_mainWindow;
    case DockedMode:
        return m_mainWindow->centralWidget();
    case TranslucentMode:
        return m_mainWindow->mdiArea();
    default:
        return nullptr;
    }
}

Qt::WindowFlags Workbench::magicalWindowFlags(QWidget *widget) const
{
    if (m_mode == TopLevelMode)
        return Qt::Window;
    if (!widget)
        return {};
    return widget->windowFlags() & ~Qt::WindowFlags(Qt::Window);
}

void Workbench::addDrawingWindow(DrawingWindow *window)
{
    if (!window)
        return;
    window->setParent(this);
    m_drawingWindows.append(window);
    window->attachTo(m_mainWindow, m_mode);
    if (m_mainWindow)
        m_mainWindow->update();
}

CTavoDwgDoc *Workbench::createDrawingDoc()
{
    auto *document = new DrawingDoc;
    auto *window = new DrawingWindow(document, this);
    addDrawingWindow(window);
    window->activate(true);
    return document;
}

void Workbench::setWindowTitle(const QString &title)
{
    if (m_currentDrawingWindow)
        m_currentDrawingWindow->setWindowTitle(title);
}

void Workbench::setCurrentDrawingWindow(DrawingWindow *window)
{
    if (window == m_currentDrawingWindow)
        return;
    m_currentDrawingWindow = window;
    emit layoutItemsChanged();
    if (window) {
        emit upLayerCombobox();
        emit upLayerManager();
    }
}

void Workbench::removeDrawingWindow(DrawingWindow *window)
{
    const int index = m_drawingWindows.indexOf(window);
    if (index < 0)
        return;
    m_lastRemovedIndex = index;
    m_drawingWindows.removeAt(index);
    window->detach();
    if (m_currentDrawingWindow == window)
        m_currentDrawingWindow = nullptr;
    if (!m_drawingWindows.isEmpty())
        m_drawingWindows.at(qMin(index, m_drawingWindows.size() - 1))->activate(true);
}

void Workbench::removeAllWindow()
{
    // A drawing that stayed open through the closing (a cancelled save question, a close typed
    // to its fiber) keeps its window; only the windows left without a drawing go.
    const QList<DrawingWindow *> windows = m_drawingWindows;
    QList<DrawingWindow *> kept;
    for (DrawingWindow *window : windows) {
        DrawingView *view = window->view();
        if (view && DrawingDoc::isLive(view->dwgDoc())) {
            kept.append(window);
            continue;
        }
        m_drawingWindows.removeAll(window);
        if (m_currentDrawingWindow == window) {
            m_currentDrawingWindow = nullptr;
            emit layoutItemsChanged();
        }
        delete window;
    }
    if (!kept.isEmpty()) {
        // The tab button emptied its list before the closing: the drawings still open are
        // listed again.
        for (DrawingWindow *window : qAsConst(kept)) {
            DrawingFrame *frame = window->frame();
            if (frame && !frame->windowTitle().isEmpty())
                emit frame->windowTitleChanged(frame->windowTitle());
        }
        if (!m_currentDrawingWindow)
            kept.first()->activate(true);
        return;
    }
    if (m_mainWindow)
        m_mainWindow->setWindowFilePath(QStringLiteral("MORVA Viewer"));
    if (m_toolWindowsAttached) {
        for (ToolWindow *window : qAsConst(m_toolWindows))
            window->detach();
        m_toolWindowsAttached = false;
    }
    EnableMenuItem();
    if (m_mainWindow)
        m_mainWindow->update();
}

void Workbench::closeAllWhenNoDrawingIsLeft()
{
    if (m_drawingWindows.isEmpty() && m_mainWindow)
        m_mainWindow->closeAll();
}

void Workbench::drawingReadyToShow()
{
    if (m_openAttachesToolWindows)
        attachToolWindows();
}

void Workbench::OnRequestFileOpen()
{
    const std::wstring path = m_requestFile.toStdWString();
    MultiDocTemplate *docTemplate = m_docTemplate;
    m_openAttachesToolWindows = true;
    const bool opened = docTemplate && docTemplate->openAndCloseIfFailed([docTemplate, &path] {
        return docTemplate->OpenDocumentFile(path.c_str(), true);
    });
    m_openAttachesToolWindows = false;
    if (opened)
        attachToolWindows();
    else
        closeAllWhenNoDrawingIsLeft();
    emit statusBarChanged();
}

void Workbench::OnPvFileOpen()
{
    MultiDocTemplate *docTemplate = m_docTemplate;
    m_openAttachesToolWindows = true;
    const bool opened = docTemplate && docTemplate->openAndCloseIfFailed([docTemplate] {
        return docTemplate->OpenExistDocument(nullptr);
    });
    m_openAttachesToolWindows = false;
    if (opened)
        attachToolWindows();
    else
        closeAllWhenNoDrawingIsLeft();
    emit statusBarChanged();
    emit upLayerCombobox();
    emit upLayerManager();
}

void Workbench::OnPvFileNew()
{
    // The viewer creates no new drawings.
}

void Workbench::OnPvFileQSave()
{
    if (!m_currentDrawingWindow)
        return;
    TavoQSaveFileHelper helper(nullptr);
    helper.doSaveFile();
}

void Workbench::OnPvFileSave()
{
    if (!m_currentDrawingWindow)
        return;
    TavoSaveFileHelper helper(nullptr);
    helper.doSaveFile();
}

void Workbench::OnPvFileSaveAs()
{
    if (!m_currentDrawingWindow)
        return;
    TavoSaveAsFileHelper helper(nullptr);
    helper.doSaveFile();
}

void Workbench::OnPvFileClose()
{
    if (!m_currentDrawingWindow)
        return;
    const QPointer<DrawingWindow> closing = m_currentDrawingWindow;
    closing->closeDrawingWindow(false);
    // A drawing that stays open keeps its tab entry; the window of a closed one is gone.
    if (!closing && m_mainWindow)
        m_mainWindow->removeAction(m_lastRemovedIndex);
}

void Workbench::OnPvFileCloseAll()
{
    if (m_mainWindow)
        m_mainWindow->closeAll();
}

bool Workbench::OnPvExitApp()
{
    if (!m_mainWindow)
        return true;
    // While a drawing opens (its refusal box may be waiting), its document is in use: closing
    // it would pull it from under the open. The close is asked again once the open has ended.
    MainWindow *window = m_mainWindow;
    if (closeWaitsForOpen(window, [window] { (void)window->close(); }))
        return false;
    SettingsHelper settings(m_core);
    m_mainWindow->saveSettings(settings, this);
    m_mainWindow->closeAll();
    return m_drawingWindows.isEmpty();
}

bool Workbench::closeWaitsForOpen(QObject *retrier, const std::function<void()> &retry)
{
    if (!m_docTemplate || !m_docTemplate->isBusy())
        return false;
    if (!retrier || !retry)
        return true;
    // A retrier gone takes its retry with it.
    m_closeRetriers.removeAll(QPointer<QObject>());
    if (m_closeRetriers.contains(retrier))
        return true;
    m_closeRetriers.append(retrier);
    const QPointer<Workbench> self = this;
    QTimer::singleShot(kCloseRetryMilliseconds, retrier, [self, retrier, retry] {
        // Taken off first: a retry that must wait again asks for the next one.
        if (self)
            self->m_closeRetriers.removeAll(retrier);
        retry();
    });
    return true;
}

void Workbench::About()
{
    // The same About box as the "^C^Cabout" macro: the form with its banner, run modally.
    (void)ActionsManager::execAboutDialog();
}

void Workbench::OnPlotDialog()
{
    // A plot command that arrives while the last dialog still runs (its window pick leaves the
    // menus usable) would delete the dialog under its own run.
    if (m_printDialog && m_printDialog->isRunning())
        return;
    delete m_printDialog;
    m_printDialog = new PvPrintDialog(m_mainWindow);
    (void)m_printDialog->exec();
    // A PDF destination has printed already; a printer is left to us, named by its queue.
    if (!m_printDialog || !m_printDialog->printToPrinter())
        return;
    const std::wstring printerName = m_printDialog->printer()->printerName().toStdWString();
    PvPlotDataManager *manager = m_printDialog->plotDataManager();
    manager->DoPrint(printerName.c_str());
    // The document's record outlives the dialog and its printer.
    manager->setPrintDevice(nullptr);
}

void Workbench::slotUpLayerManager()
{
    emit upLayerManager();
}

void Workbench::slotUpLayerComboBox()
{
    emit upLayerCombobox();
}

void Workbench::OnUpdateDisplay()
{
    SettingsHelper settings(m_core);
    for (ToolWindow *window : qAsConst(m_toolWindows))
        if (window->container())
            settings.restoreVisible(window->container());
    if (m_mainWindow)
        m_mainWindow->update();
    updateRecentFileActions(nullptr, true);
}

void Workbench::slotShowLayerManager()
{
    for (ToolWindow *window : qAsConst(m_toolWindows))
        if (window->kind() == 2 && window->container() && window->container()->isHidden())
            window->container()->show();
}

} // namespace PVUI
