// The name dialog of a new page setup.
#include "PvNewNamePlotSettingsDlg.h"

PvNewNamePlotSettingsDlg::PvNewNamePlotSettingsDlg(QWidget *parent) : QDialog(parent) {}

PvNewNamePlotSettingsDlg::~PvNewNamePlotSettingsDlg() = default;
