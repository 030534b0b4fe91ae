// Stand-ins for what the application object asks of the workbench, its main windows, the
// document template and the host services, until those classes answer the calls themselves.

#include "KtDbHostApplicationServices.h"
#include "PvApplicationHooks.h"

#include <QObject>

namespace PVUI {

/// Stand-in workbench: keeps the drawing it was asked to open and opens nothing.
class Workbench
{
public:
    explicit Workbench(const QString &requestFile) : requestFile(requestFile) {}

    QString requestFile;
};

Workbench *pvNewWorkbench(const QString &requestFile)
{
    return new Workbench(requestFile);
}

void pvDeleteWorkbench(Workbench *workbench)
{
    delete workbench;
}

CTavoDocTemplate *pvWorkbenchDocTemplate(Workbench *)
{
    return nullptr;
}

void pvWorkbenchExitApp(Workbench *) {}

void pvWorkbenchOpenRequestFile(Workbench *workbench, const QString &path)
{
    if (workbench)
        workbench->requestFile = path;
}

void pvWorkbenchAddRecentFile(Workbench *, const QString &) {}

CTavoDwgDoc *pvWorkbenchActiveMDIDocument(Workbench *)
{
    return nullptr;
}

CTavoMainFrame *pvMainFrameOf(QMainWindow *)
{
    return nullptr;
}

CTavoCmdLinePalette *pvMainFrameCmdLinePalette(CTavoMainFrame *)
{
    return nullptr;
}

KtApDocument *pvMainFrameNextDocument(CTavoMainFrame *)
{
    return nullptr;
}

void pvMainFrameSetNextDocument(CTavoMainFrame *, KtApDocument *) {}

void pvTemplateOpenQueued(CTavoDocTemplate *) {}

namespace {

/// Stand-in host services: find nothing.
class StandInHostServices final : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        if (buffer && bufferLength > 0)
            buffer[0] = L'\0';
        return Tavo::eFileNotFound;
    }
};

} // namespace

KtDbHostApplicationServices *pvNewHostServices()
{
    return new StandInHostServices;
}

void pvDeleteHostServices(KtDbHostApplicationServices *services)
{
    delete services;
}

} // namespace PVUI
