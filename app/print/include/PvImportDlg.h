// Import of named page setups from another drawing file.
#pragma once

#include "CStdStr.h"

/// Reads the drawing at path (DWG, DWT or DXF), lets the user choose among its page setups and
/// copies the chosen ones into the working database, asking before one replaces another. The
/// caller refreshes its own lists afterwards.
void importPlotSettingsFromOtherDatabase(const CStdStr<wchar_t> &path);
