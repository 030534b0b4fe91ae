// The name of a new page setup, asked from the print dialog.
#pragma once

#include <QDialog>

#include <memory>

#include "CStdStr.h"

class Ui_NewNamePsDialog;

/// Captures the name the user enters; the caller trims and checks it. The name stays as it was
/// until OK is pressed.
class PvNewNamePlotSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    /// The longest name the dialog hands on; OK with a longer one is refused with a message.
    static constexpr int kMaxNameLength = 1023;

    explicit PvNewNamePlotSettingsDlg(QWidget *parent = nullptr);
    ~PvNewNamePlotSettingsDlg() override;

    PvNewNamePlotSettingsDlg(const PvNewNamePlotSettingsDlg &) = delete;
    PvNewNamePlotSettingsDlg &operator=(const PvNewNamePlotSettingsDlg &) = delete;

    /// The text of the line edit when OK was last pressed; empty before.
    const CStdStr<wchar_t> &name() const { return m_strName; }

public slots:
    void OnOK();
    void OnCancel();

private:
    CStdStr<wchar_t> m_strName;
    std::unique_ptr<Ui_NewNamePsDialog> m_ui;
};
