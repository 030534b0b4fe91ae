// The "New Page Setup" dialog.
#include "PvNewPsDlg.h"

PvNewPsDlg::PvNewPsDlg(QWidget *parent) : QDialog(parent) {}

PvNewPsDlg::~PvNewPsDlg() = default;
