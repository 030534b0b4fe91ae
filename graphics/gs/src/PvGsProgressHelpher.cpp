// The host's progress display of a regeneration.
#include "PvGsProgressHelpher.h"

#include "KtDbFunctions.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvKernel32.h"

#include <utility>

namespace {

// Passes the start, the end and the percentage of a regeneration on to the host. Start and stop
// work on the progress meter held by the host's globals, while the percentage goes to a
// replaceable callback, so either may be absent without disturbing the other. The three entry
// points return 0 in every case.
constexpr std::uint32_t kRegeneratingText = 1041;

PvGsProgressHelpher::Reporter &progressReporter()
{
    // Built on the first call, so a reporter can be set whatever the order of static
    // initialisation.
    static PvGsProgressHelpher::Reporter reporter;
    return reporter;
}

// The globals the host's working progress meter lives in.
KtDbGlobals *progressGlobals()
{
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    return globals ? globals : getDefaultGlobals();
}

} // namespace

int PvGsProgressHelpher::ProgressStart(void *)
{
    KtDbHostApplicationProgressMeter *meter = progressGlobals()->progressMeter();
    if (!meter)
        return 0;
    // Without the string module the loader would answer its own failure text.
    HINSTANCE strings = ktdbResourceHandle();
    KtString text;
    if (!strings || !GetProcAddress(strings, "loadstring")
        || !text.loadString(strings, kRegeneratingText) || text.isEmpty())
        text.assign(L"Regenerating...");
    meter->start(text.kwszPtr());
    return 0;
}

int PvGsProgressHelpher::ProgressStop(void *)
{
    KtDbGlobals *globals = progressGlobals();
    KtDbHostApplicationProgressMeter *meter = globals->progressMeter();
    if (!meter)
        return 0;
    meter->stop();
    // Cleared before the delete so that the globals never point at a freed meter.
    globals->setProgressMeter(nullptr);
    delete meter;
    return 0;
}

int PvGsProgressHelpher::ProgressPercent(void *mainWindow, int percent)
{
    if (progressReporter())
        progressReporter()(mainWindow, percent);
    return 0;
}

void PvGsProgressHelpher::setReporter(Reporter reporter)
{
    progressReporter() = std::move(reporter);
}
