// What the application object asks of the workbench, its main windows, the document template and
// the host services.
#include "PvApplicationHooks.h"

#include "KtRxClass.h"

#include <QApplication>
#include <QTimer>

#include <string>

#include "CommandLineHistory.h"
#include "CommandLineWidget.h"
#include "CommandLineWidgetPrivate.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "MainWindow.h"
#include "MainWindowPrivate.h"
#include "MultiDocTemplate.h"
#include "QHostApplicationServices.h"
#include "Workbench.h"

namespace PVUI {

// Lets the application object drive the workbench through free functions that take plain pointers,
// so it needs none of the concrete window classes. Lookups go step by step, from workbench to
// window to view to document, or from frame to palette to bar, and a null or a failed cast at one
// step makes the answer null. Workbench and host services come as make and delete pairs, and the
// caller owns what it made in between.
Workbench *pvNewWorkbench(const QString &requestFile)
{
    return new Workbench(requestFile);
}

void pvDeleteWorkbench(Workbench *workbench)
{
    delete workbench;
}

CTavoDocTemplate *pvWorkbenchDocTemplate(Workbench *workbench)
{
    return workbench ? workbench->GetTavoDocTemplate() : nullptr;
}

void pvWorkbenchExitApp(Workbench *workbench)
{
    if (workbench)
        workbench->OnPvExitApp();
}

void pvWorkbenchOpenRequestFile(Workbench *workbench, const QString &path)
{
    if (!workbench)
        return;
    // The path has to be stored first, because OnRequestFileOpen takes no argument. The workbench
    // is also the timer's context, so if it is deleted before the timer fires the open is dropped.
    workbench->setRequestFile(path);
    // Not inside the event that named the drawing: the open runs in a later pass of the loop.
    QTimer::singleShot(0, workbench, &Workbench::OnRequestFileOpen);
}

void pvWorkbenchAddRecentFile(Workbench *workbench, const QString &path)
{
    if (!workbench || path.isEmpty())
        return;
    // Held in a local so that the characters behind c_str() live through the call.
    const std::wstring name = path.toStdWString();
    workbench->updateRecentFileActions(name.c_str(), true);
}

CTavoDwgDoc *pvWorkbenchActiveMDIDocument(Workbench *workbench)
{
    DrawingWindow *window = workbench ? workbench->currentDrawingWindow() : nullptr;
    DrawingView *view = window ? window->view() : nullptr;
    return view ? view->dwgDoc() : nullptr;
}

CTavoMainFrame *pvMainFrameOf(QMainWindow *window)
{
    auto *main = qobject_cast<MainWindow *>(window);
    return main ? main->mainframe() : nullptr;
}

CTavoCmdLinePalette *pvMainFrameCmdLinePalette(CTavoMainFrame *frame)
{
    auto *main = dynamic_cast<MainWindowPrivate *>(frame);
    return main ? main->GetCmdLinePalette() : nullptr;
}

QMainWindow *pvMainFrameWindow(CTavoMainFrame *frame)
{
    // Without this test a null frame would match a main window whose mainframe() is null.
    if (!frame)
        return nullptr;
    // The main frame does not hand out its window: the window is found among the top ones.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<MainWindow *>(widget);
        if (main && main->mainframe() == frame)
            return main;
    }
    return nullptr;
}

QWidget *pvMainFrameCmdTextScreen(CTavoMainFrame *frame)
{
    auto *palette = dynamic_cast<CommandLineWidgetPrivate *>(pvMainFrameCmdLinePalette(frame));
    CommandLineWidget *bar = palette ? palette->bar() : nullptr;
    return bar ? bar->history() : nullptr;
}

KtApDocument *pvMainFrameNextDocument(CTavoMainFrame *frame)
{
    auto *main = dynamic_cast<MainWindowPrivate *>(frame);
    return main ? main->GetNextDoc2BActivate() : nullptr;
}

// A null doc clears the request; ActivateNextDocumentContext uses it that way once a request is
// settled.
void pvMainFrameSetNextDocument(CTavoMainFrame *frame, KtApDocument *doc)
{
    if (auto *main = dynamic_cast<MainWindowPrivate *>(frame))
        main->SetNextDoc2BActivate(doc);
}

void pvTemplateOpenQueued(CTavoDocTemplate *docTemplate)
{
    if (auto *shellTemplate = dynamic_cast<MultiDocTemplate *>(docTemplate))
        (void)shellTemplate->OpenExistMultiDocument();
}

KtDbHostApplicationServices *pvNewHostServices()
{
    (void)KtDbHostApplicationServices::rxInit();
    // The class must be registered before an object of it is made; when that fails, the caller
    // gets null.
    if (!QHostApplicationServices::rxInit())
        return nullptr;
    return new QHostApplicationServices;
}

void pvDeleteHostServices(KtDbHostApplicationServices *services)
{
    // The object goes first, while its runtime class still exists.
    delete services;
    deleteKtRxClass(QHostApplicationServices::desc());
}

} // namespace PVUI
