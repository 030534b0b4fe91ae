// Page setups, previous plot settings, the window pick and printing of the plot data manager.
#include "PvPlotDataManager.h"

void PvPlotDataManager::initPlotSettingsCB()
{
}

void PvPlotDataManager::updatePsCombox(CStdStr<wchar_t>)
{
}

void PvPlotDataManager::OnSelChangePlotSettings()
{
}

void PvPlotDataManager::OnNewPlotSettings()
{
}

void PvPlotDataManager::OnNewAction()
{
}

void PvPlotDataManager::OnBtChooseWindow(bool)
{
}

void PvPlotDataManager::checkAndApplyCancelPlot(int)
{
}

void PvPlotDataManager::hideWindowBeforeChooseWindow()
{
}

void PvPlotDataManager::showWindowAfterChooseWindow()
{
}

void PvPlotDataManager::DoPrint(const wchar_t *)
{
}

int setAlphaFillRect(const double *, const double *, bool)
{
    return -5001;
}
