// The print and page setup dialogs.
#pragma once

#include "PvImportDlg.h"
#include "PvModifyDialog.h"
#include "PvNewNamePlotSettingsDlg.h"
#include "PvNewPsDlg.h"
#include "PvPageSetupMrgDlg.h"
#include "PvPlotDataManager.h"
#include "PvPrintDialog.h"
#include "PvPrintPanelAccessory.h"
#include "PvSystemPrinters.h"
