#include "PvCcLayerLineTypeDialog.h"

// Stand-in until the form lands.
namespace PvCc {

LayerLineTypeDialog::LayerLineTypeDialog(QWidget *parent) : QDialog(parent), ui(nullptr) {}

LayerLineTypeDialog::~LayerLineTypeDialog() = default;

void LayerLineTypeDialog::slotAccepted()
{
    accept();
}

void LayerLineTypeDialog::slotCancel()
{
    reject();
}

void LayerLineTypeDialog::slotHelp() {}

} // namespace PvCc
