// The main window of a user-interface mode.
#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTabBar>

#include "DrawingFrame.h"
#include "DrawingWindow.h"
#include "MainWindowPrivate.h"
#include "MdiArea.h"
#include "QPvMsgEvent.h"
#include "SettingsHelper.h"
#include "TabButton.h"
#include "Workbench.h"

namespace PVUI {

namespace {

std::function<void()> &quitHook()
{
    // Created on first use and shared by all main windows, so the hook can be set before a window
    // exists.
    static std::function<void()> hook;
    return hook;
}

// The framework's window messages and the command numbers of its file commands.
enum : unsigned {
    kMessageClose = 16,
    kMessageCommand = 273,
    kCommandQSave = 10717,
    kCommandClose = 10734,
    kCommandCloseAll = 10751,
    kCommandNew = 57600,
    kCommandOpen = 57601,
    kCommandSave = 57603,
    kCommandSaveAs = 57604
};

} // namespace

MainWindow::MainWindow(Workbench *workbench) : QMainWindow(nullptr), m_workbench(workbench)
{
    m_mainFrame = new MainWindowPrivate(this);
    // The mode is part of the object name, so windows of different modes can be told apart by it;
    // without a workbench the name is "MainWindow_mode0".
    setObjectName(QStringLiteral("MainWindow_mode")
                  + QString::number(workbench ? int(workbench->mode()) : 0));
    setDockOptions(QMainWindow::AnimatedDocks);
    showMaximized();
    setMinimumSize(750, 500);
}

MainWindow::~MainWindow()
{
    m_mainFrame->OnClose();
    delete m_mainFrame;
}

void MainWindow::setQuitHook(std::function<void()> hook)
{
    quitHook() = std::move(hook);
}

// Takes over a new MDI area and deletes the previous one, so the area already in use must not be
// passed again. Null leaves the window without an area, and addDrawingFrame() then makes each
// drawing a window of its own.
void MainWindow::setMdiArea(QMdiArea *area)
{
    if (m_mdiArea) {
        // takeCentralWidget leaves the area to us; setCentralWidget(nullptr) would not.
        if (centralWidget() == m_mdiArea)
            takeCentralWidget();
        delete m_mdiArea;
        m_mdiArea = nullptr;
        // The tab bar was found among the area's children and is deleted with it, so the pointer
        // must not be kept.
        m_tabBar = nullptr;
    }
    m_mdiArea = area;
    if (!area)
        return;
    setCentralWidget(area);
    // Null when the area has no tab bar, for instance when it does not show its windows as tabs.
    // The tab methods check for this.
    m_tabBar = area->findChild<QTabBar *>();
    if (m_tabBar)
        m_tabBar->setAutoHide(false);
    connect(area, &QMdiArea::subWindowActivated, this, &MainWindow::activateMdiSubWindow,
            Qt::QueuedConnection);
}

// Returns the widget that now acts as the drawing's window: the sub-window when there is an MDI
// area, otherwise the frame itself.
QWidget *MainWindow::addDrawingFrame(QWidget *frame)
{
    if (!frame)
        return nullptr;
    if (!m_mdiArea) {
        // The window flag keeps the frame a separate window although the main window is its
        // parent.
        frame->setParent(this, Qt::Window);
        return frame;
    }
    QMdiSubWindow *window = m_mdiArea->addSubWindow(frame);
    // The tab button is made once, with the first drawing added while there is a tab bar. Its
    // signals are linked only when the area is our own MdiArea, which has the matching slots.
    if (m_tabBar && !m_tabButton) {
        m_tabBar->setElideMode(Qt::ElideRight);
        m_tabButton = new TabButton(m_tabBar);
        if (auto *area = qobject_cast<MdiArea *>(m_mdiArea)) {
            connect(m_tabButton, &TabButton::closeAll, area, &MdiArea::slotCloseAll);
            connect(m_tabButton, &TabButton::restoreAll, area, &MdiArea::slotRestoreAll);
            connect(m_tabButton, &TabButton::currentWindow, area, &MdiArea::slotSetCurrentWindow);
        }
    }
    // slotAddTabAction() learns which sub-window is meant from sender(), so the title signal must
    // come from the sub-window itself.
    connect(window, &QWidget::windowTitleChanged, this, &MainWindow::slotAddTabAction);
    if (m_tabBar)
        for (int i = 0; i < m_tabBar->count(); ++i)
            m_tabBar->setTabIcon(i, QIcon());
    return window;
}

// The frame is taken out but not deleted on either path; it remains the caller's to dispose of.
void MainWindow::revmoveDrawingFrame(QWidget *frame)
{
    if (!frame)
        return;
    if (m_mdiArea)
        m_mdiArea->removeSubWindow(frame);
    else
        frame->setParent(nullptr, Qt::Window);
}

void MainWindow::setCoordText(const wchar_t *text)
{
    // Reads the text as UCS-4, which requires a wchar_t of 32 bits, as on Linux. The text is
    // copied, and null empties the stored one.
    m_coordText = text ? QString::fromUcs4(reinterpret_cast<const uint *>(text)) : QString();
}

// Removes the last tab and remembers its text for addLastTab(). With no tabs the remembered text
// stays unchanged.
void MainWindow::removeLastTab()
{
    if (!m_tabBar || m_tabBar->count() == 0)
        return;
    const int last = m_tabBar->count() - 1;
    m_lastTabText = m_tabBar->tabText(last);
    m_tabBar->removeTab(last);
}

void MainWindow::addLastTab()
{
    if (!m_tabBar)
        return;
    // The tab comes back at the end with its text alone and becomes the current one.
    m_tabBar->setCurrentIndex(m_tabBar->addTab(m_lastTabText));
}

void MainWindow::setMDITileType(int type)
{
    if (!m_mdiArea)
        return;
    // Types 1 and 2 give the same result, because QMdiArea has a single way of tiling. Other
    // values do nothing.
    if (type == 0)
        m_mdiArea->cascadeSubWindows();
    else if (type == 1 || type == 2)
        m_mdiArea->tileSubWindows();
}

// Works out a rectangle that suits the mode, passes it to the settings along with the window, then
// restores the toolbar and dock state saved for that mode. In a mode not named below, or without a
// screen, the rectangle may be left empty.
void MainWindow::restoreSettings(const SettingsHelper &settings, Workbench *workbench)
{
    // In docked mode an available area of 1920 by 1080 loses 96 at each side and 54 at top and
    // bottom, leaving 1728 by 972. In top-level mode the strip is 21 pixels high, since a QRect
    // made from two corners includes both.
    const int mode = workbench ? int(workbench->mode()) : 0;
    QRect rect;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (mode == Workbench::TranslucentMode)
        rect = available;
    else if (mode == Workbench::TopLevelMode)
        rect = QRect(QPoint(available.left(), available.top()),
                     QPoint(available.right(), available.top() + 20));
    else if (mode == Workbench::DockedMode && available.isValid())
        // A drawing wants room: the first window takes most of the screen, centred, since a
        // window manager may not honour the maximised state and none runs on a bare server.
        rect = available.marginsRemoved(QMargins(available.width() / 20, available.height() / 20,
                                                 available.width() / 20, available.height() / 20));
    settings.restoreGeometry(this, rect);
    // The version 0 must match the one saveSettings() passes to saveState(), or Qt refuses the
    // state. Qt finds toolbars and docks in it by object name, so renaming one loses its saved
    // place.
    const QByteArray state = settings.mainWindowState(mode);
    if (!state.isEmpty())
        restoreState(state, 0);
}

void MainWindow::saveSettings(SettingsHelper &settings, Workbench *workbench) const
{
    const int mode = workbench ? int(workbench->mode()) : 0;
    // The cast is needed because this method is const while the helper is given a non-const
    // window.
    settings.saveGeometryFor(const_cast<MainWindow *>(this));
    settings.setMainWindowState(mode, saveState(0));
}

// Translates framework messages into calls on the workbench. The answer is true in each case,
// unknown commands included, so event() never passes such a message on to QMainWindow.
bool MainWindow::messageEvent(QPvMsgEvent *event)
{
    if (!event || !m_workbench)
        return true;
    if (event->message() == kMessageClose) {
        // The result is not looked at here, unlike in closeEvent(): a refused exit simply leaves
        // the window open.
        m_workbench->OnPvExitApp();
        return true;
    }
    if (event->message() != kMessageCommand)
        return true;
    switch (event->wParam()) {
    case kCommandQSave:
        m_workbench->OnPvFileQSave();
        break;
    case kCommandClose:
        m_workbench->OnPvFileClose();
        break;
    case kCommandCloseAll:
        m_workbench->OnPvFileCloseAll();
        break;
    case kCommandNew:
        m_workbench->OnPvFileNew();
        break;
    case kCommandOpen:
        m_workbench->OnPvFileOpen();
        break;
    case kCommandSave:
        m_workbench->OnPvFileSave();
        break;
    case kCommandSaveAs:
        m_workbench->OnPvFileSaveAs();
        break;
    default:
        break;
    }
    return true;
}

void MainWindow::activateMdiSubWindow(QMdiSubWindow *window)
{
    // The activation arrives in a later pass: a sub-window gone meanwhile is no longer listed,
    // and is not touched.
    if (!window || !m_mdiArea || !m_mdiArea->subWindowList().contains(window) || !window->parent())
        return;
    // The focus goes to the sub-window even if another has become current since. The title and the
    // activated signal are held back in that case, so of several queued activations a late one
    // cannot show the wrong drawing's name.
    setFocusProxy(window);
    m_mdiArea->setFocusProxy(window);
    if (m_mdiArea->currentSubWindow() != window)
        return;
    setWindowFilePath(QStringLiteral("MORVA Viewer -") + window->windowTitle());
    if (auto *frame = qobject_cast<DrawingFrame *>(window))
        emit frame->activated(true);
}

void MainWindow::slotAddTabAction(QString title)
{
    (void)title;
    // sender() is meaningful only while a signal is being delivered, so this slot is not meant to
    // be called directly.
    if (m_tabButton)
        m_tabButton->addAction(qobject_cast<QMdiSubWindow *>(sender()));
}

void MainWindow::removeAction(int index)
{
    if (m_tabButton)
        m_tabButton->slotRemoveAction(index);
}

// With a tab button the closing is left to it. The loop below serves the mode without an MDI area.
void MainWindow::closeAll()
{
    if (m_tabButton) {
        m_tabButton->slotCloseAll();
        return;
    }
    // Without an MDI area each drawing is a window of its own: each is closed as its own
    // close closes it, and a drawing kept open (its save question cancelled) ends the round.
    if (m_mdiArea || !m_workbench)
        return;
    // Closing a drawing can change the workbench's list and destroy frames, so the round runs over
    // its own list of guarded pointers; a frame already gone reads as null and is skipped.
    QList<QPointer<DrawingFrame>> frames;
    for (DrawingWindow *window : m_workbench->drawingWindows())
        frames << window->frame();
    for (const QPointer<DrawingFrame> &frame : qAsConst(frames))
        if (frame && !frame->close())
            return;
}

// Handles the framework's message events itself, announces moves and state changes to listeners
// such as the command line history, and passes the rest on to QMainWindow.
bool MainWindow::event(QEvent *event)
{
    if (event->type() == QPvMsgEvent::eventType())
        return messageEvent(static_cast<QPvMsgEvent *>(event));
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        emit stateChanged();
        emit geometryChanged();
        break;
    case QEvent::Close:
    case QEvent::WindowStateChange:
        // On a close this is emitted before the base class calls closeEvent(), so listeners hear
        // of it even if the close is then refused.
        emit stateChanged();
        break;
    case QEvent::ContextMenu:
        // Swallowed here, so QMainWindow does not open its own menu for showing and hiding
        // toolbars and docks.
        return true;
    default:
        break;
    }
    return QMainWindow::event(event);
}

// Asks the workbench first and accepts the close only if it agrees; without a workbench nobody is
// asked.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // No platform event shows a hidden main window again on Linux, so closing it ends the
    // program instead of leaving it running unseen.
    // A drawing kept open (its save question cancelled) keeps the window and the program.
    if (m_workbench && !m_workbench->OnPvExitApp()) {
        event->ignore();
        return;
    }
    event->accept();
    // A hook that has been set takes over ending the program entirely. Without one the event loop
    // is told to finish with code 0.
    if (quitHook())
        quitHook()();
    else
        QCoreApplication::exit(0);
}

} // namespace PVUI
