/*
 * Lets the user pick a lineweight from a list, in one dialog for a layer and in another that also
 * switches between millimetres and inches. The constructors fill the lists from the shared row
 * builders, and the caller then sets a starting row through setCurrentLineweight(). Selecting a
 * row updates a label, and OK emits the current row number before the box closes. Callers receive
 * row numbers, not widths, so the row order is part of the contract; -1 means that no row is
 * current.
 */
#include "PvCcLineWeightDialog.h"

#include "PvCcLineWeightRows.h"

#include <QMessageBox>

#include "ui_LayerLWidthDialog.h"
#include "ui_LineWeightDialog.h"

namespace {

// The settings dialog lists "By Layer", "By Block" and "Default" in front of the widths; its
// combo box holds the widths only.
constexpr int kSettingsDialogLeadRows = 3;

const QSize kLineWeightIconSize(48, 16);

// The display text of row, empty when the list has no such row.
QString lineWeightListText(const QListWidget *list, int row)
{
    // item() answers null for a row outside the list, -1 included, so clearing the selection ends
    // in an empty label.
    const QListWidgetItem *item = list->item(row);
    return item ? item->text() : QString();
}

void showLineWeightHelp(QWidget *parent)
{
    QMessageBox::about(parent, QStringLiteral("help"), QStringLiteral("MORVA help  doc!"));
}

} // namespace

namespace PvCc {

LayerLineWeightDialog::LayerLineWeightDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui_LayerLWidthDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    ui->listWidget->setIconSize(kLineWeightIconSize);
    initListViewData();
    connect(ui->okBtn, &QPushButton::clicked, this, &LayerLineWeightDialog::slotAccepted);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &LayerLineWeightDialog::slotCancel);
    connect(ui->helpBtn, &QPushButton::clicked, this, &LayerLineWeightDialog::slotHelp);
    connect(ui->listWidget, &QListWidget::currentRowChanged, this,
            &LayerLineWeightDialog::slotCurrentLabelChaged);
}

LayerLineWeightDialog::~LayerLineWeightDialog()
{
    // Frees the struct of widget pointers; the widgets themselves are children of the dialog and
    // go with it.
    delete ui;
}

void LayerLineWeightDialog::setCurrentLineweight(int row)
{
    // A row the list does not have leaves no row current, so that "OK" reports -1 rather than
    // a row left over from an earlier showing; both labels are then empty.
    if (row < 0 || row >= ui->listWidget->count())
        row = -1;
    ui->listWidget->setCurrentRow(row);
    // The old label is set here and stays as it is while the user moves through the list; the new
    // label follows the selection.
    ui->oldLabel->setText(lineWeightListText(ui->listWidget, row));
    // setCurrentRow() sends no signal when the row is already current, so the label is also
    // refreshed directly.
    slotCurrentLabelChaged(row);
}

// Row 0 is "Default" and the width with table index i sits at row i + 1: row 4 reads "0.13 mm",
// index 3.
void LayerLineWeightDialog::initListViewData()
{
    texts = lineWeightRowTexts({QStringLiteral("Default")}, false);
    icons = lineWeightRowIcons(texts.size());
    for (int row = 0; row < texts.size(); ++row)
        ui->listWidget->addItem(new QListWidgetItem(QIcon(icons.at(row)), texts.at(row)));
}

void LayerLineWeightDialog::slotAccepted()
{
    // Sent before accept(), so a caller waiting in exec() has the row by the time exec() returns.
    emit layerLineWeightChanged(ui->listWidget->currentRow());
    accept();
}

void LayerLineWeightDialog::slotCancel()
{
    reject();
}

void LayerLineWeightDialog::slotHelp()
{
    showLineWeightHelp(this);
}

void LayerLineWeightDialog::slotCurrentLabelChaged(int row)
{
    ui->newLabel->setText(lineWeightListText(ui->listWidget, row));
}

PvLineWeightDialog::PvLineWeightDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui_LineWeightDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    const QPixmap frame = QPixmap(QStringLiteral(":/PVRC_subChildFrame.png"))
                                  .scaled(20, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ui->pixLabel->setPixmap(frame);
    ui->pixLabel1->setPixmap(frame);
    ui->listWidget->setIconSize(kLineWeightIconSize);
    ui->listWidget->setFixedWidth(150);
    ui->comboBox->setIconSize(kLineWeightIconSize);
    initListViewData();
    connect(ui->okBnt, &QPushButton::clicked, this, &PvLineWeightDialog::slotAccepted);
    connect(ui->cancelBnt, &QPushButton::clicked, this, &PvLineWeightDialog::slotCancel);
    connect(ui->helpBnt, &QPushButton::clicked, this, &PvLineWeightDialog::slotHelp);
    connect(ui->mmRadioBnt, &QRadioButton::clicked, this, &PvLineWeightDialog::millimeterConvert);
    connect(ui->inRadioBnt, &QRadioButton::clicked, this, &PvLineWeightDialog::InConvert);
    connect(ui->listWidget, &QListWidget::currentRowChanged, this,
            &PvLineWeightDialog::slotCurrentLabelChaged);
}

PvLineWeightDialog::~PvLineWeightDialog()
{
    delete ui;
}

void PvLineWeightDialog::setCurrentLineweight(int row)
{
    // As in the layer dialog: a row the list does not have leaves no row current and the label
    // empty.
    if (row < 0 || row >= ui->listWidget->count())
        row = -1;
    ui->listWidget->setCurrentRow(row);
    slotCurrentLabelChaged(row);
}

// Builds the texts in both units once, so a later unit switch just swaps strings. The combo box
// skips the three lead rows: list row 3 and combo item 0 both read "0.00 mm".
void PvLineWeightDialog::initListViewData()
{
    const QStringList leadRows = lineWeightLeadRows();
    mmTexts = lineWeightRowTexts(leadRows, false);
    inchTexts = lineWeightRowTexts(leadRows, true);
    icons = lineWeightRowIcons(mmTexts.size());
    for (int row = 0; row < mmTexts.size(); ++row) {
        const QIcon icon(icons.at(row));
        ui->listWidget->addItem(new QListWidgetItem(icon, mmTexts.at(row)));
        if (row >= kSettingsDialogLeadRows)
            ui->comboBox->addItem(icon, mmTexts.at(row));
    }
}

// The clicked signal comes from a click and not from setChecked(), so setting the radio button in
// code leaves the texts alone.
void PvLineWeightDialog::millimeterConvert(bool checked)
{
    if (checked)
        showTexts(mmTexts);
}

void PvLineWeightDialog::InConvert(bool checked)
{
    if (checked)
        showTexts(inchTexts);
}

// Rewrites the texts in place, which keeps the current row and the pictures. List row 5 and combo
// item 2 change together, for instance from 0.09 mm to 0.004 inches.
void PvLineWeightDialog::showTexts(const QStringList &rowTexts)
{
    for (int row = 0; row < rowTexts.size(); ++row) {
        if (QListWidgetItem *item = ui->listWidget->item(row))
            item->setText(rowTexts.at(row));
        if (row >= kSettingsDialogLeadRows)
            ui->comboBox->setItemText(row - kSettingsDialogLeadRows, rowTexts.at(row));
    }
    // With no row current the label keeps what it shows.
    if (const QListWidgetItem *current = ui->listWidget->currentItem())
        ui->nameLabel->setText(current->text());
}

void PvLineWeightDialog::slotAccepted()
{
    // The row counts the three lead rows, so row 6 is the width with index 3. The unit is read
    // from the radio button at this moment; LineWidthComboBox stores both values and applies them
    // once exec() reports acceptance.
    emit lineWeightChanged(ui->mmRadioBnt->isChecked(), ui->listWidget->currentRow());
    accept();
}

void PvLineWeightDialog::slotCancel()
{
    reject();
}

void PvLineWeightDialog::slotHelp()
{
    showLineWeightHelp(this);
}

void PvLineWeightDialog::slotCurrentLabelChaged(int row)
{
    ui->nameLabel->setText(lineWeightListText(ui->listWidget, row));
}

} // namespace PvCc
