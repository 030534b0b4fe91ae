// The page setup manager dialog.
#include "PvPageSetupMrgDlg.h"

PvPageSetupMrgDlg::PvPageSetupMrgDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PsMrgDialog"));
    setWindowTitle(tr("Page Setup Manager"));
    resize(402, 415);
}

PvPageSetupMrgDlg::~PvPageSetupMrgDlg() = default;

bool PvPageSetupMrgDlg::IsReduplicateName(CStdStr<wchar_t>)
{
    return false;
}

void PvPageSetupMrgDlg::hideBeforeChooseWindow()
{
    setVisible(false);
}
