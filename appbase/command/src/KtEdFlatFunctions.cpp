// The flat editor functions that the input layer and the interface layer call.

#include "KtEdFlatFunctions.h"

#include "KtEdPrompt.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoPromptStatus.h"
#include "TavoRtCodes.h"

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
