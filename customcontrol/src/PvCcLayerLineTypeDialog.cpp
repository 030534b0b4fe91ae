/*
 * Offers linetypes in a table filled once, in the constructor, with the single row Continuous. OK
 * and Cancel end the dialog with the accepted or rejected result, which is all their slots report;
 * Help opens a message box over the dialog and leaves it open.
 */
#include "PvCcLayerLineTypeDialog.h"

#include "PvCcSamplePix.h"

#include <QMessageBox>
#include <QTableWidgetItem>

#include "ui_LayerLTypeDialog.h"

namespace PvCc {

LayerLineTypeDialog::LayerLineTypeDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui_LayerLTypeDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);

    QTableWidget *table = ui->tableWidget;
    table->setHorizontalHeaderLabels({tr("LineType"), tr("Appearance"), tr("Description")});
    // The row has to exist first: setItem does nothing for a row outside the table.
    table->insertRow(0);
    table->setIconSize(QSize(48, 16));
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Continuous")));
    table->setItem(0, 1, new QTableWidgetItem(QIcon(drawLineType(Qt::SolidLine)), QString()));
    table->setItem(0, 2, new QTableWidgetItem(tr("Solid Line")));

    connect(ui->okbtn, &QPushButton::clicked, this, &LayerLineTypeDialog::slotAccepted);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &LayerLineTypeDialog::slotCancel);
    connect(ui->helpBtn, &QPushButton::clicked, this, &LayerLineTypeDialog::slotHelp);
    // "loaded..." stays unconnected: the one linetype on offer is always loaded.
}

LayerLineTypeDialog::~LayerLineTypeDialog()
{
    // This frees only the struct of pointers; the widgets are children of the dialog and go with
    // it.
    delete ui;
}

void LayerLineTypeDialog::slotAccepted()
{
    accept();
}

void LayerLineTypeDialog::slotCancel()
{
    reject();
}

void LayerLineTypeDialog::slotHelp()
{
    QMessageBox::about(this, QStringLiteral("help"), QStringLiteral("MORVA help  doc!"));
}

} // namespace PvCc
