// The plot dialog over the system print dialog.
#include "PvPrintDialog.h"

#include "PvPlotDataManager.h"

#include <QPrinter>

PvPrintDialog::PvPrintDialog(QWidget *parent)
    : QAbstractPrintDialog(new QPrinter, parent), m_pPlotDataManager(new PvPlotDataManager(this))
{
}

PvPrintDialog::~PvPrintDialog()
{
    delete m_pPlotDataManager;
}

int PvPrintDialog::exec()
{
    return Rejected;
}

void PvPrintDialog::hideWindowBeforeChooseWindow() {}

void PvPrintDialog::showWindowAfterChooseWindow() {}

void PvPrintDialog::newPlotSetup() {}

void PvPrintDialog::slotChooseWindow() {}
