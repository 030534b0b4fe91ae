// Stand-ins for the page-setup dialogs that the print dialogs will bring: an empty dialog under
// the manager's name and title.
#include "PvPageSetupMrgDlg.h"

PvPageSetupMrgDlg::PvPageSetupMrgDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PsMrgDialog"));
    setWindowTitle(tr("Page Setup Manager"));
    resize(402, 415);
}

PvPageSetupMrgDlg::~PvPageSetupMrgDlg() = default;
