// The application's options dialog.

#include "PvPreferencesdialog.h"

#include "ITavoConfigDataManager.h"
#include "PvFilesOptionsPage.h"
#include "PvGeneralOptionsPage.h"
#include "PvOptionsPageInterface.h"

#include <QMessageBox>

#include "OrelInterfaceGetters.h"
#include "ui_PreferencesDialog.h"

PvPreferencesdialog::PvPreferencesdialog(QWidget *parent)
    : PvPreferencesdialog(parent, [] {
          return PageList{new PvGeneralOptionsPage, new PvFilesOptionsPage};
      })
{}

PvPreferencesdialog::PvPreferencesdialog(QWidget *parent,
                                         const std::function<PageList()> &makePages)
    : QDialog(parent, Qt::WindowFlags()), ui(new Ui_PreferencesDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);

    m_pages = makePages();
    // The form's placeholder tab goes before the pages come in.
    ui->m_optionTabWidget->clear();
    for (PvOptionsPageInterface *page : qAsConst(m_pages)) {
        if (QWidget *widget = page->createPage(this))
            ui->m_optionTabWidget->addTab(widget, page->name());
    }

    // The form connected accept() and reject() first, so these run after them.
    connect(ui->m_dialogButtonBox, &QDialogButtonBox::rejected, this,
            &PvPreferencesdialog::slotRejected);
    connect(ui->m_dialogButtonBox, &QDialogButtonBox::accepted, this,
            &PvPreferencesdialog::slotAccepted);
}

PvPreferencesdialog::~PvPreferencesdialog()
{
    delete ui;
    qDeleteAll(m_pages);
}

void PvPreferencesdialog::closeOptionPages()
{
    for (PvOptionsPageInterface *page : qAsConst(m_pages))
        page->finish();
}

QPushButton *PvPreferencesdialog::applyButton() const
{
    return nullptr;
}

QPushButton *PvPreferencesdialog::helpButton() const
{
    return nullptr;
}

void PvPreferencesdialog::slotAccepted()
{
    slotApply();
    closeOptionPages();
    accept();
}

void PvPreferencesdialog::slotRejected()
{
    closeOptionPages();
    reject();
}

void PvPreferencesdialog::slotApply()
{
    for (PvOptionsPageInterface *page : qAsConst(m_pages))
        page->apply();
    if (ITavoConfigDataManager *config = getConfigDataManager())
        (void)config->tavoSaveAllRegVar();
}

void PvPreferencesdialog::slotUiModeChanged(bool modified)
{
    setEnabled(!modified);
}

void PvPreferencesdialog::slotHelp()
{
    QMessageBox::about(this, QStringLiteral("help"), QStringLiteral("MORVA help  doc!"));
}
