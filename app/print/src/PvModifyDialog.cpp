// The page setup modify dialog.
#include "PvModifyDialog.h"

PvModifyDialog::PvModifyDialog(KtDbObjectId pageSetupId, QWidget *parent)
    : QDialog(parent), PvPlotDataManager(this), m_pageSetupId(pageSetupId)
{
}

PvModifyDialog::~PvModifyDialog() = default;

void PvModifyDialog::initPlotDataFromCurPlotSettings() {}

void PvModifyDialog::hideWindowBeforeChooseWindow() {}

void PvModifyDialog::showWindowAfterChooseWindow() {}
