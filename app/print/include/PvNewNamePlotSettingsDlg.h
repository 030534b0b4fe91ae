// The name of a new page setup, asked from the print dialog.
#pragma once

#include <QDialog>

/// Captures the name the user enters; the caller checks it.
class PvNewNamePlotSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PvNewNamePlotSettingsDlg(QWidget *parent = nullptr);
    ~PvNewNamePlotSettingsDlg() override;

    PvNewNamePlotSettingsDlg(const PvNewNamePlotSettingsDlg &) = delete;
    PvNewNamePlotSettingsDlg &operator=(const PvNewNamePlotSettingsDlg &) = delete;
};
