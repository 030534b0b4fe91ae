// The plot options tab of the print dialog.
#include "PvPrintPanelAccessory.h"

PrintPanelAccessoryController::PrintPanelAccessoryController(QWidget *parent) : QWidget(parent) {}

PrintPanelAccessoryController::~PrintPanelAccessoryController() = default;

void PrintPanelAccessoryController::setPlotDataManager(PvPlotDataManager *manager)
{
    m_pPlotDataMag = manager;
}

void PrintPanelAccessoryController::updateViewDisplay() {}

void PrintPanelAccessoryController::updatePageSetupUI() {}
