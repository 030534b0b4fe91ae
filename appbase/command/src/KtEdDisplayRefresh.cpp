// Refreshes of the display that the system variables ask for after a change.
#include "KtEdDisplayRefresh.h"

void ktedEvaluateAndDisplayMacroMacro() {}
