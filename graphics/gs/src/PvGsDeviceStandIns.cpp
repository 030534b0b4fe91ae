// What the device calls of the view, the environment and the progress display, in the neutral
// form it has until the sources of those give it its real one.

#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "PvGsDeviceImpl.h"
#include "PvGsProgressHelpher.h"
#include "PvGsViewImpl.h"

namespace {

/// The progress meter of the working database globals, or null.
KtDbHostApplicationProgressMeter *workingMeter()
{
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    if (!globals)
        globals = getDefaultGlobals();
    return globals ? globals->progressMeter() : nullptr;
}

} // namespace

bool PvGsViewImpl::hasInvalidScreenGraphCache() const
{
    return false;
}

bool PvGsViewImpl::pointInViewport(const KtGePoint2d &) const
{
    return false;
}

void PvGsViewImpl::writeToUndoFiler(KtDbDwgFiler *) {}

void PvGsViewImpl::readFromUndoFiler(KtDbDwgFiler *) {}

void ktgsUpdateSystemVars(PvGsDeviceImpl *, KtDbDatabase *) {}

bool ktgsUpdateLW(PvGsViewImpl *, KtDbDatabase *)
{
    return false;
}

int PvGsProgressHelpher::ProgressStart(void *)
{
    if (KtDbHostApplicationProgressMeter *meter = workingMeter())
        meter->start(L"Regenerating...");
    return 0;
}

int PvGsProgressHelpher::ProgressStop(void *)
{
    KtDbHostApplicationProgressMeter *meter = workingMeter();
    if (!meter)
        return 0;
    meter->stop();
    if (s_pServices)
        s_pServices->setWorkingProgressMeter(nullptr);
    delete meter;
    return 0;
}
