// The page setup manager of the active drawing: its layouts and named page setups.
#pragma once

#include "CStdStr.h"

#include <QDialog>

/// The modal "Page Setup Manager" dialog over the working database's layouts and named page
/// setups.
class PvPageSetupMrgDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PvPageSetupMrgDlg(QWidget *parent = nullptr);
    ~PvPageSetupMrgDlg() override;

    PvPageSetupMrgDlg(const PvPageSetupMrgDlg &) = delete;
    PvPageSetupMrgDlg &operator=(const PvPageSetupMrgDlg &) = delete;

    /// Whether a page setup or layout of the working database is named name, ignoring case.
    static bool IsReduplicateName(CStdStr<wchar_t> name);
    /// Hides the dialog while the modify dialog picks a window in the drawing.
    void hideBeforeChooseWindow();
};
