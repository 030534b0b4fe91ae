// Import of page setups from another drawing.
#include "PvImportDlg.h"

void importPlotSettingsFromOtherDatabase(const CStdStr<wchar_t> &) {}
