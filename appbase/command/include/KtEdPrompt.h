// Printing a prompt on the command line of the active document.
#pragma once

#include "PvAppBaseExport.h"

/// Prints text on the command line through the active document's user interaction: RTNORM, or
/// RTERROR without an active document or for a null text.
PVAPPBASE_EXPORT int ktedPrompt(const wchar_t *text);
