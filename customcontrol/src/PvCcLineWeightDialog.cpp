#include "PvCcLineWeightDialog.h"

// Stand-in until the forms land.
namespace PvCc {

LayerLineWeightDialog::LayerLineWeightDialog(QWidget *parent) : QDialog(parent), ui(nullptr) {}

LayerLineWeightDialog::~LayerLineWeightDialog() = default;

void LayerLineWeightDialog::setCurrentLineweight(int) {}

void LayerLineWeightDialog::initListViewData() {}

void LayerLineWeightDialog::slotAccepted()
{
    accept();
}

void LayerLineWeightDialog::slotCancel()
{
    reject();
}

void LayerLineWeightDialog::slotHelp() {}

void LayerLineWeightDialog::slotCurrentLabelChaged(int) {}

PvLineWeightDialog::PvLineWeightDialog(QWidget *parent) : QDialog(parent), ui(nullptr) {}

PvLineWeightDialog::~PvLineWeightDialog() = default;

void PvLineWeightDialog::setCurrentLineweight(int) {}

void PvLineWeightDialog::initListViewData() {}

void PvLineWeightDialog::millimeterConvert(bool) {}

void PvLineWeightDialog::InConvert(bool) {}

void PvLineWeightDialog::slotAccepted()
{
    accept();
}

void PvLineWeightDialog::slotCancel()
{
    reject();
}

void PvLineWeightDialog::slotHelp() {}

void PvLineWeightDialog::slotCurrentLabelChaged(int) {}

} // namespace PvCc
