// Printing a prompt on the command line of the active document.

#include "KtEdPrompt.h"

int ktedPrompt(const wchar_t *text)
{
    return ktedPromptImpl(text);
}
