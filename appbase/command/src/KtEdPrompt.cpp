// Printing a prompt on the command line of the active document.

#include "KtEdPrompt.h"

#include "TavoActiveDocument.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

int ktedPrompt(const wchar_t *text)
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    if (!text || !interaction)
        return RTERROR;
    interaction->printF(L"%ls", text);
    return RTNORM;
}
