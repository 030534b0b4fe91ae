// The name dialog of a new page setup.
#include "PvNewNamePlotSettingsDlg.h"

#include <QLineEdit>

#include "QPvMessageCenter.h"
#include "ui_NewNamePsDialog.h"

PvNewNamePlotSettingsDlg::PvNewNamePlotSettingsDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_ui(std::make_unique<Ui_NewNamePsDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PvNewNamePlotSettingsDlg::OnOK);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this,
            &PvNewNamePlotSettingsDlg::OnCancel);
}

PvNewNamePlotSettingsDlg::~PvNewNamePlotSettingsDlg() = default;

void PvNewNamePlotSettingsDlg::OnOK()
{
    const QString text = m_ui->newEdit->text();
    // A name is handed on whole or not at all: a longer one would not fit the page setup
    // name's buffer, and cutting it would store a name the user never typed.
    if (text.size() > kMaxNameLength) {
        AfxMessageBox(L"The page setup name is too long: at most 1023 characters are allowed.", 0);
        return;
    }
    m_strName = text.toStdWString().c_str();
    accept();
}

void PvNewNamePlotSettingsDlg::OnCancel()
{
    reject();
}
