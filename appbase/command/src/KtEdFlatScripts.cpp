// The function interface's view of scripts: whether the active document or the application runs
// one.

#include "KtEdFlatFunctions.h"
#include "TavoDocContext.h"
#include "TavoScriptInput.h"

bool ktedScriptRunning()
{
    TavoScriptInput *script = tavoGetActiveScriptInput();
    return script && script->scriptWorking();
}

bool ktedScriptAppRunning()
{
    TavoScriptInput *script = tavoGetActiveScriptInput();
    return script && script->appScriptWorking();
}

TavoScriptInput *tavoScriptInputFromInterface(ITavoScriptInput *input)
{
    return dynamic_cast<TavoScriptInput *>(input);
}
