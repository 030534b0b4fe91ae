// The manager's devices, orientation and common refresh.
#include "PvPlotDataManager.h"

PvPlotDataManager::PvPlotDataManager(QDialog *dialog) : m_pDialog(dialog) {}

PvPlotDataManager::~PvPlotDataManager() = default;

bool PvPlotDataManager::initPlotData()
{
    return false;
}

void PvPlotDataManager::plotDataReset()
{
}

bool PvPlotDataManager::intPlotDlgVar()
{
    return false;
}

void PvPlotDataManager::initPlotDataFromCurPlotSettings()
{
}

void PvPlotDataManager::OnCancel()
{
}

void PvPlotDataManager::resetPlotConfig()
{
}

bool PvPlotDataManager::openPrinterAndGetInfo(const wchar_t *, bool)
{
    return false;
}

bool PvPlotDataManager::getDataFromSystemPrinter(const wchar_t *)
{
    return false;
}

bool PvPlotDataManager::readSystemPapersInfo()
{
    return false;
}

void PvPlotDataManager::getCurPsPrinterAndPaperName(CStdStr<wchar_t> &, CStdStr<wchar_t> &)
{
}

void PvPlotDataManager::OnSelChangePrinterName(const wchar_t *)
{
}

void PvPlotDataManager::initPlotToFileStatus()
{
}

void PvPlotDataManager::initLayoutName()
{
}

void PvPlotDataManager::initPlotOrientation()
{
}

void PvPlotDataManager::calPlotRotation(int)
{
}

void PvPlotDataManager::recomputePlotRotation(bool, bool, bool)
{
}

void PvPlotDataManager::OnOrientation()
{
}

void PvPlotDataManager::updateDlgDisplay()
{
}

void PvPlotDataManager::realFilter(CStdStr<wchar_t> &)
{
}

void PvPlotDataManager::setPrintDevice(QPrinter *)
{
}

int PvPlotDataManager::GetDPI()
{
    return 0;
}
