// What the application object asks of the workbench, its main windows, the document template and
// the host services.
#include "PvApplicationHooks.h"

#include "KtRxClass.h"
#include "PVUIToolEnvironment.h"
#include "PvEnvironmentHooks.h"

#include <QTimer>

#include "MainWindow.h"
#include "MainWindowPrivate.h"
#include "MultiDocTemplate.h"
#include "QHostApplicationServices.h"
#include "Workbench.h"

namespace PVUI {

namespace {

// The program's workbench reads the description files shipped beside it.
void useShippedEnvironment()
{
    EnvironmentHooks &hooks = environmentHooks();
    if (hooks.create)
        return;
    hooks.create = []() -> EnvironmentInterface * { return new ToolEnvironment; };
    hooks.destroy = [](EnvironmentInterface *environment) { delete environment; };
    hooks.load = [](EnvironmentInterface *environment) {
        if (environment)
            (void)environment->loadEnvironments(0, false);
    };
    hooks.globalMenuBar = [](EnvironmentInterface *environment) {
        return environment ? environment->globalMenuBar() : nullptr;
    };
    hooks.globalMenu = [](EnvironmentInterface *environment) {
        return environment ? environment->globalMenu() : QList<QMenu *>();
    };
    hooks.recentFileMenu = [](EnvironmentInterface *environment) {
        return environment ? environment->recentFileMenu() : nullptr;
    };
}

} // namespace

Workbench *pvNewWorkbench(const QString &requestFile)
{
    useShippedEnvironment();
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
    workbench->setRequestFile(path);
    // Not inside the event that named the drawing: the open runs in a later pass of the loop.
    QTimer::singleShot(0, workbench, &Workbench::OnRequestFileOpen);
}

// The recent-file list belongs to the drawing windows' road; nothing is recorded yet.
void pvWorkbenchAddRecentFile(Workbench *, const QString &) {}

// No drawing document is made yet, so none is active.
CTavoDwgDoc *pvWorkbenchActiveMDIDocument(Workbench *)
{
    return nullptr;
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

KtApDocument *pvMainFrameNextDocument(CTavoMainFrame *frame)
{
    auto *main = dynamic_cast<MainWindowPrivate *>(frame);
    return main ? main->GetNextDoc2BActivate() : nullptr;
}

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
    if (!QHostApplicationServices::rxInit())
        return nullptr;
    return new QHostApplicationServices;
}

void pvDeleteHostServices(KtDbHostApplicationServices *services)
{
    delete services;
    deleteKtRxClass(QHostApplicationServices::desc());
}

} // namespace PVUI
