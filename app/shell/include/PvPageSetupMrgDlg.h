// The page setup manager of the active drawing: its layouts and named page setups.
#pragma once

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
};
