#include "TavoDxfinCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "KtEdFlatFunctions.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoRtCodes.h"

namespace {

// Whether the context's open hands the open dialog to the main window for after the command.
// It posts nothing without an application, in single-document mode (it opens at once, and its
// dialog has come and gone when it returns) and while the fiber data exchange is busy (it ends
// the exchange instead).
bool openWillBePosted(ITavoBuildInCommandContext *context)
{
    if (GetTavoAppInterface() == nullptr || context->getTavoSDIMode() != 0)
        return false;
    TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    return exchange == nullptr || exchange->curFDEState() == ITavoFiberDataExchangeContext::kIdle;
}

} // namespace

int TavoDxfinCmd::execute(ITavoBuildInCommandContext *context)
{
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    if (context == nullptr)
        return RTNORM;
    const bool posted = openWillBePosted(context);
    globals->setDxfInput(1);
    (void)context->openDrawing();
    // Left set with no dialog to come, the request would turn the next open from any command,
    // OPEN included, into a DXF one.
    if (!posted)
        globals->setDxfInput(0);
    return RTNORM;
}
