// Refreshes of the display that the system variables ask for after a change.
#pragma once

#include "PvAppBaseExport.h"

class KtDbDatabase;

/// Regenerates the display of the objects on the locked layers of database (the working
/// database when null), so that a new fading of locked layers shows. False without a database
/// or when its layer table cannot be read.
PVAPPBASE_EXPORT bool ktedRegenLockLayer(KtDbDatabase *database = nullptr);

/// Evaluates MODEMACRO and shows the result in the status line. The application window owns
/// the status line; without it nothing is shown.
PVAPPBASE_EXPORT void ktedEvaluateAndDisplayMacroMacro();
