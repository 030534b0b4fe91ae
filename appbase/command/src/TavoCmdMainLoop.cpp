// The command main loop of a document fiber and the dispatch of typed names.

#include "TavoCmdMainLoop.h"

#include "TavoRuntimeContext.h"

void cmdMainLoop(TavoWin32RuntimeContext *context)
{
    for (;;)
        context->switchToAppContext();
}

bool TryToParseExecuteAsACommand(const wchar_t *)
{
    return false;
}

bool TryToParseExecuteAsAliasCmdName(const wchar_t *, TavoDocContext *)
{
    return false;
}

bool TryToPraseExecuteAsLispExternalCmdName(const wchar_t *)
{
    return false;
}

bool TryToParseExecuteAsATransparentCmd(const wchar_t *)
{
    return false;
}

bool TryToParseExecuteOnlyAsRegCmd(const wchar_t *)
{
    return false;
}

void tavoDispatchCommandText(const wchar_t *) {}

bool isSupportForMultipleCmd(const wchar_t *text)
{
    return text != nullptr;
}

void prepareLastCommandToRun(TavoTextEditorBuffer *, TavoUserInteraction *, TavoDocData *) {}

void handleScreenPointPick(TavoUserInteraction *, TavoDocContext *) {}

void cancelActiveSelectionSet(TavoDocContext *) {}

const wchar_t *tavoGetCmdStrPrefixStates(const wchar_t *text, int *bits)
{
    if (bits)
        *bits = 0;
    return text;
}

void ktedInitDialog(bool) {}

bool ktedIsDialogInitialized()
{
    return false;
}

void TavoLspContextEntryPoint(void *runtimeContext)
{
    if (!runtimeContext)
        throw L"TavoWin32RuntimeContext Is Null";
}

void LspEntryPoint(void *) {}

int ktedIsCancel()
{
    return 0;
}

void AutoSaveTest(bool) {}
