// The flat editor functions that the input layer and the interface layer call.

#include "KtEdFlatFunctions.h"

#include "KtEdPrompt.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoPromptStatus.h"
#include "TavoRtCodes.h"

namespace {

// Answers through the hook when it is set, else RTERROR.
template <typename Hook, typename... Args> int flatFunctionCall(const Hook &hook, Args... args)
{
    return hook ? hook(args...) : RTERROR;
}

} // namespace

KtEdFlatFunctionHooks &ktedFlatFunctionHooks()
{
    static KtEdFlatFunctionHooks hooks;
    return hooks;
}

bool ktedWasCanceled()
{
    const TavoAcquireInput *input = GetActiveAI();
    return input && input->wasCanceled();
}

bool ktedWasNullInput()
{
    const TavoAcquireInput *input = GetActiveAI();
    return input && input->wasNullInput();
}

bool ktedScriptRunning()
{
    const auto &hook = ktedFlatFunctionHooks().scriptRunning;
    return hook ? hook() : false;
}

