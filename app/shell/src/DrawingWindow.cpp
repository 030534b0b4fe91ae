// The window side of one open drawing.
#include "DrawingWindow.h"

#include "ITavoCoreUserIO.h"
#include "PvApplication.h"
#include "PvApplicationPrivate.h"
#include "TavoDocContext.h"
#include "TavoRuntimeContext.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <cwchar>

#include "DrawingDoc.h"
#include "DrawingFrame.h"
#include "DrawingView.h"
#include "MainWindow.h"

namespace PVUI {

namespace {

// Without an application fiber no document fiber runs either: the caller is the application
// side.
bool onDocumentFiber()
{
    return TavoRuntimeContext::s_appRTContext && !IsInApplicationContext();
}

ITavoCoreUserIO *inputObjectOf(DrawingDoc *document)
{
    TavoDocContext *context = document->GetTavoDocContext();
    return context ? context->coreUserIO() : nullptr;
}

// The commands a close on a document fiber types, after two cancels, for modes 1 to 3.
const wchar_t *typedCloseCommand(int mode)
{
    switch (mode) {
    case DrawingWindow::CloseForQuit:
        return L"\x03\x03_quit ";
    case DrawingWindow::CloseOne:
        return L"\x03\x03_close ";
    case DrawingWindow::CloseAll:
        return L"\x03\x03_closeall ";
    default:
        return nullptr;
    }
}

// A tab shows its drawing over the whole area; elsewhere a frame keeps its own size.
void showDrawingFrame(DrawingFrame *frame, const QMdiArea *area)
{
    if (area && area->viewMode() == QMdiArea::TabbedView)
        frame->showMaximized();
    else
        frame->show();
}

void activateNextDocumentContext()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    if (ApplicationPrivate *d = app ? app->d_func() : nullptr)
        d->ActivateNextDocumentContext();
}

/// Gives window the actions of the menus of actions that have keys.
void addMenuKeys(QWidget *window, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        if (QMenu *menu = action->menu())
            addMenuKeys(window, menu->actions());
        else if (!action->shortcuts().isEmpty())
            window->addAction(action);
    }
}

} // namespace

DrawingWindow::DrawingWindow(DrawingDoc *document, Workbench *workbench, QObject *parent)
    : QObject(parent), m_workbench(workbench)
{
    m_view = new DrawingView(document, nullptr);
    m_view->setDrawingWindow(this, workbench);
}

DrawingWindow::~DrawingWindow()
{
    delete m_view;
    if (!m_frame)
        return;
    m_frame->disconnect(this);
    // A frame whose close asked for this goes by itself once the close is done.
    if (m_frame->isClosing()) {
        m_frame->deleteLater();
        return;
    }
    // The main window hears of a sub-window's activation through queued calls that may still
    // be waiting: while it lives, the frame leaves it now and goes once they are handled.
    auto *main = qobject_cast<MainWindow *>(m_mainWindow.data());
    if (!main) {
        delete m_frame;
        return;
    }
    if (m_frame->parentWidget())
        main->revmoveDrawingFrame(m_frame);
    m_frame->hide();
    m_frame->deleteLater();
}

DrawingView *DrawingWindow::view() const
{
    return m_view;
}

DrawingFrame *DrawingWindow::frame() const
{
    return m_frame;
}

void DrawingWindow::attachTo(QMainWindow *window, Workbench::UIMode mode)
{
    (void)mode;
    if (!window)
        return;
    const bool kept = m_frame;
    if (!kept) {
        auto *frame = new DrawingFrame(nullptr);
        m_frame = frame;
        connect(frame, &DrawingFrame::activated, this, &DrawingWindow::activate);
        connect(frame, &DrawingFrame::closeRequested, this, &DrawingWindow::slotCloseWindow);
    }
    // After a change of the user-interface mode the kept frame takes its view again.
    if (m_view && m_frame->widget() != m_view)
        m_frame->setWidget(m_view);
    if (m_view)
        m_view->show();
    m_mainWindow = window;
    auto *main = qobject_cast<MainWindow *>(window);
    if (main && main->mdiArea()) {
        main->addDrawingFrame(m_frame);
    } else {
        // A sub-window with a parent is always drawn inside it: a frame without an MDI area
        // floats as a window of its own without one.
        m_frame->setParent(nullptr, Qt::Window);
        // The menus' keys reach only the window of their menu bar: the frame takes them too,
        // so that File > Close's key, pressed in this drawing, closes it.
        if (m_workbench && m_workbench->menuBar())
            addMenuKeys(m_frame, m_workbench->menuBar()->actions());
        m_frame->showNormal();
    }
    if (!kept)
        return;
    showDrawingFrame(m_frame, main ? main->mdiArea() : nullptr);
    // The new main window's tab button lists a frame when its title changes; this one keeps
    // its title, so it is announced once more.
    if (!m_frame->windowTitle().isEmpty())
        emit m_frame->windowTitleChanged(m_frame->windowTitle());
}

void DrawingWindow::detach()
{
    if (m_view)
        m_view->setParent(nullptr);
    auto *main = qobject_cast<MainWindow *>(m_mainWindow.data());
    if (main && m_frame)
        main->revmoveDrawingFrame(m_frame);
}

void DrawingWindow::activate(bool active)
{
    if (!active) {
        if (m_view)
            m_view->activate(false);
        return;
    }
    if (m_workbench && m_workbench->currentDrawingWindow() == this)
        return;
    if (m_workbench)
        m_workbench->setCurrentDrawingWindow(this);
    if (m_view)
        m_view->activate(true);
    auto *main = qobject_cast<MainWindow *>(m_mainWindow.data());
    QMdiArea *area = main ? main->mdiArea() : nullptr;
    if (m_frame && area && area->activeSubWindow() != m_frame) {
        showDrawingFrame(m_frame, area);
        area->setActiveSubWindow(m_frame);
    }
}

void DrawingWindow::setWindowTitle(const QString &title)
{
    if (!m_frame)
        return;
    m_frame->setWindowFilePath(title);
    // Empty parts are kept: a path ending in "/" names nothing.
    const QString name = title.split(QLatin1Char('/')).last();
    if (m_mainWindow)
        m_mainWindow->setWindowFilePath(QStringLiteral("MORVA Viewer -") + name);
    m_frame->setWindowTitle(name);
}

QString DrawingWindow::drawingFullPath() const
{
    return m_frame ? m_frame->windowFilePath() : QString();
}

int DrawingWindow::closeAllDocument(int mode)
{
    if (m_closeWithoutDocument) {
        m_closeWithoutDocument = false;
        if (m_workbench)
            m_workbench->removeDrawingWindow(this);
        delete this;
        return 1;
    }
    // Every close of a drawing, whichever menu, key, tab or command asks it, passes here; the
    // open's own closes of what it made take the branch above. While a drawing opens its box
    // runs an event loop, and a close let through would delete a document the open still
    // uses: this drawing stays, and its close is asked again once the open is over. The close
    // asked again comes from no menu: when it leaves no drawing, it sets the menus and tool
    // windows as a close of the last drawing does.
    if (m_workbench && m_workbench->closeWaitsForOpen(this, [this] {
            Workbench *workbench = m_workbench;
            closeDrawingWindow(false);
            workbench->closeAllWhenNoDrawingIsLeft();
        }))
        return 0;
    DrawingDoc *document = m_view ? m_view->dwgDoc() : nullptr;
    if (!document)
        return 0;
    // After the answer No the drawing closes without a further question, wherever the caller
    // runs.
    const bool ask = mode != CloseAtOnce && document->saveAnswerCode() != DrawingDoc::kSaveAnswerNo;
    if (ask && onDocumentFiber()) {
        // The document's own fiber closes it: it runs the command once it reads its input.
        const wchar_t *text = typedCloseCommand(mode);
        ITavoCoreUserIO *input = inputObjectOf(document);
        if (!text || !input)
            return 0;
        TavoCoreUIO::InputEvent record;
        record.kind = TavoCoreUIO::kMenuText;
        const int length = int(std::wcslen(text));
        return input->postEventText(&record, text, length) ? -1 : 0;
    }
    // A close that runs already leaves the document, and so does a cancelled save question:
    // the document's close then only clears the mark, and the window stays with it. The mark
    // is read before the question, which clears it when it lets the drawing close.
    if (document->isCloseSkipped()) {
        document->OnCloseDocument();
        return 0;
    }
    // An ordinary close asks whether to save a modified drawing; a document without one has
    // nothing to lose.
    if (ask && document->GetDatabase() && !document->SaveModified()) {
        if (document->isCloseSkipped())
            document->OnCloseDocument();
        return 0;
    }
    // The close deletes the document; the view must not reach it afterwards. What the close
    // tells others may take this window with it.
    const QPointer<DrawingWindow> self = this;
    // The save question made this drawing the active one, and its close leaves none active:
    // the drawing current before stays current, and without its activation back it would
    // answer no further close (the program's close would end nothing) or command.
    const QPointer<DrawingWindow> current =
            m_workbench && m_workbench->currentDrawingWindow() != this
                    ? m_workbench->currentDrawingWindow()
                    : nullptr;
    document->OnCloseDocument();
    if (self) {
        if (m_view)
            m_view->setDwgDoc(nullptr);
        if (m_workbench)
            m_workbench->removeDrawingWindow(this);
        delete this;
    }
    activateNextDocumentContext();
    DrawingDoc *shown = current && current->view() ? current->view()->dwgDoc() : nullptr;
    if (shown && DrawingDoc::isLive(shown)
        && GetTavoAppCtxActiveKtApDocument() != shown->GetKtApDocument())
        current->view()->activate(true);
    return 1;
}

void DrawingWindow::closeDrawingWindow(bool force)
{
    m_closeWithoutDocument = force;
    if (m_frame) {
        m_frame->close();
        return;
    }
    // Never attached (no main window): the close runs without a frame.
    slotCloseWindow();
}

void DrawingWindow::slotCloseWindow()
{
    const QPointer<DrawingFrame> frame = m_frame;
    // On 1 this window is gone; otherwise the drawing stays open, and so does its frame.
    if (closeAllDocument(CloseOne) != 1 && frame)
        frame->keepOpen();
}

} // namespace PVUI
