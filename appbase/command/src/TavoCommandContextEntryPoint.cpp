// The entry point of a document fiber: the command main loop of its document.

#include "KtApDocument.h"
#include "TavoCmdMainLoop.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoImpInternalServices.h"
#include "TavoRuntimeContext.h"

namespace {

TavoCommandLoopBody g_tavoCommandLoopBody = nullptr;

// Whether the recovery of the drawing being opened repaired it, as the main application service
// reports it; the flag is reset.
bool entryTakeRecoverFixed()
{
    MorvaMainAppServices *main = morvaMainAppService();
    if (!main || !main->RecoverCmdFixed())
        return false;
    main->setRecoverCmdFixed(false);
    return true;
}

} // namespace

TavoCommandLoopBody tavoSetCommandLoopBody(TavoCommandLoopBody body)
{
    TavoCommandLoopBody former = g_tavoCommandLoopBody;
    g_tavoCommandLoopBody = body;
    return former;
}

void TavoCommandContextEntryPoint(void *runtimeContext)
{
    auto *context = static_cast<TavoWin32RuntimeContext *>(runtimeContext);
    if (!context)
        throw L"TavoWin32RuntimeContext Is Null";
    if (TavoCommandLoopBody body = g_tavoCommandLoopBody) {
        // A body of a test in place of the loop; once it is done the fiber keeps waiting.
        body(context);
        for (;;)
            context->switchToAppContext();
    }
    KtApDocument *doc = context->document();
    auto *docContext = doc ? static_cast<TavoDocContext *>(doc->contextPtr()) : nullptr;
    if (TavoDocData *data = docContext ? ktedDocDataByDocContext(docContext) : nullptr) {
        // After a recovery that repaired the drawing DBMOD stays as the recovery left it.
        if (!entryTakeRecoverFixed())
            data->_dbmod &= 2;
    }
    cmdMainLoop(context);
}
