// The checks a command makes before it does anything: a drawing is open, and the command is
// not run inside another one.
#include "KtDbHostApplicationServices.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExServices.h"
#include "TavoDocContext.h"
#include "TavoInternalServices.h"

#include "CTavoDwgDoc.h"
#include "CTavoMainFrame.h"
#include "IOrelIOManager.h"
#include "OrelCommonServices.h"

namespace {

constexpr unsigned int kNoDrawingOpenMessage = 10580;  // only when a drawing is open
constexpr unsigned int kNotTransparentMessage = 10581; // cannot be used transparently
// The messages go out after a line feed whatever WNDLCMD says: a refusal is never silent.
constexpr short kCommandCheckPromptMode = -1;

} // namespace

bool isWindowOpen(ITavoBuildInCommandContext *context)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app)
        return false;
    CTavoMainFrame *frame = app->GetTavoMainFrame();
    IOrelIOManager *io = bicmdsexIO(context);
    if (!bicmdsexSysvars(context) || !io)
        return false;
    if (frame && app->GetTavoDocumentCount() != 0
        && (frame->MDIGetActive() || app->GetCurrentTavoDwgView()))
        return true;
    io->errorPrompt(kNoDrawingOpenMessage, kCommandCheckPromptMode);
    return false;
}

bool isTransparent(ITavoBuildInCommandContext *context)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || !app->GetTavoMainFrame())
        return false;
    TavoDocContext *documentContext = GetTavoAppCtxActiveDocContext();
    if (!documentContext || documentContext->cmdDepth() < 2)
        return true;
    // Without the host's internal services nothing reports a transparent command.
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!internal || !internal->isDoingTransparentCmd())
        return true;
    if (IOrelIOManager *io = bicmdsexIO(context))
        io->errorPrompt(kNotTransparentMessage, kCommandCheckPromptMode);
    return false;
}
