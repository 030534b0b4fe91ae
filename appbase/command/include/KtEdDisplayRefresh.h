// Refreshes of the display that the system variables ask for after a change.
#pragma once

#include "KtEdFlatFunctions.h"
#include "PvAppBaseExport.h"

class KtDbDatabase;

/// Evaluates MODEMACRO and shows the result in the status line. The application window owns
/// the status line; without it nothing is shown.
PVAPPBASE_EXPORT void ktedEvaluateAndDisplayMacroMacro();
