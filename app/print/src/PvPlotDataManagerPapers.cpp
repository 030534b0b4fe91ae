// Papers, units, plot areas, views, scales and offsets of the plot data manager.
#include "PvPlotDataManager.h"

void PvPlotDataManager::initPaperSelect()
{
}

bool PvPlotDataManager::selectPaper(bool, const wchar_t *, long, long, bool)
{
    return false;
}

void PvPlotDataManager::pvPrint_GetCurPaperInfo(PvPlotConfigData *, const wchar_t *, bool)
{
}

void PvPlotDataManager::OnSelChangePaper()
{
}

void PvPlotDataManager::updateOffsetControl()
{
}

void PvPlotDataManager::OnSelChangeUnit()
{
}

void PvPlotDataManager::updateUnitUI(PvPlotConfigData *, bool)
{
}

void PvPlotDataManager::initPlotAreaCB()
{
}

void PvPlotDataManager::InitSaveViewCB()
{
}

void PvPlotDataManager::initControlFromFlag()
{
}

void PvPlotDataManager::OnSelChangePrintableArea()
{
}

void PvPlotDataManager::OnSelChangeView()
{
}

void PvPlotDataManager::initPlotScaleList()
{
}

void PvPlotDataManager::adjustScaleComboBox(double, double)
{
}

void PvPlotDataManager::savePlotScaleInfo()
{
}

void PvPlotDataManager::OnSelChangeScale()
{
}

void PvPlotDataManager::OnKillfocusEditBaseNum()
{
}

void PvPlotDataManager::OnKillfocusEditResultNum()
{
}

void PvPlotDataManager::fitScale()
{
}

void PvPlotDataManager::OnFitPaper()
{
}

void PvPlotDataManager::OnScaleLineweights()
{
}

void PvPlotDataManager::calOffsetPt()
{
}

void PvPlotDataManager::OnKillfocusXPELS()
{
}

void PvPlotDataManager::OnKillfocusYPELS()
{
}

void PvPlotDataManager::OnCenterCheck()
{
}

std::pair<int, int> PvPlotDataManager::GetActualSize()
{
    return {0, 0};
}

std::pair<int, int> PvPlotDataManager::GetPrintableSize()
{
    return {0, 0};
}
