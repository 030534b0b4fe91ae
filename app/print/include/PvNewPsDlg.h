// The "New Page Setup" dialog of the page setup manager.
#pragma once

#include <QDialog>

/// Collects a new page setup's name and what it starts from.
class PvNewPsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PvNewPsDlg(QWidget *parent = nullptr);
    ~PvNewPsDlg() override;

    PvNewPsDlg(const PvNewPsDlg &) = delete;
    PvNewPsDlg &operator=(const PvNewPsDlg &) = delete;
};
