#include "PvCcLayerWarningDialog.h"

// Stand-in until the form lands.
namespace PvCc {

LayerWarningDialog::LayerWarningDialog(QWidget *parent) : QDialog(parent), ui(nullptr) {}

LayerWarningDialog::~LayerWarningDialog() = default;

void LayerWarningDialog::setTipsText(QString) {}

void LayerWarningDialog::setButtonStatus(bool) {}

bool LayerWarningDialog::layerWritten() const
{
    return written;
}

void LayerWarningDialog::slotAccepted()
{
    accept();
}

void LayerWarningDialog::slotCancel()
{
    reject();
}

} // namespace PvCc
