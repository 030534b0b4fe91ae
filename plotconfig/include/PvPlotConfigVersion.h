#pragma once

#include "PvPlotConfigExport.h"

// The library's version, for callers that check which one they loaded.
PVPLOTCONFIG_EXPORT const char *pvPlotConfigVersion();
