#include "PvCcLayerWarningDialog.h"

#include "PvCcPictures.h"
#include "PvLayerUtility.h"

#include <QPixmap>

#include "ui_LayerWarning.h"

namespace PvCc {

LayerWarningDialog::LayerWarningDialog(QWidget *parent) : QDialog(parent), ui(new Ui_LayerWarning)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);

    // The warning bitmap has a magenta background, which is shown as transparent.
    const QPixmap warning = maskedPixmap(QStringLiteral(":/HqInterfaceRes_warning.bmp"));
    if (!warning.isNull())
        ui->label->setPixmap(warning);

    connect(ui->okBtn, &QPushButton::clicked, this, &LayerWarningDialog::slotAccepted);
    connect(ui->noBtn, &QPushButton::clicked, this, &LayerWarningDialog::slotCancel);
}

LayerWarningDialog::~LayerWarningDialog()
{
    delete ui;
}

void LayerWarningDialog::setTipsText(QString text)
{
    ui->textLabel->setText(text);
}

void LayerWarningDialog::setButtonStatus(bool bothButtons)
{
    ui->okBtn->setVisible(bothButtons);
    ui->noBtn->setText(bothButtons ? QStringLiteral("No") : QStringLiteral("OK"));
}

bool LayerWarningDialog::layerWritten() const
{
    return written;
}

void LayerWarningDialog::slotAccepted()
{
    // The answer tells the caller whether the drawing changed; the box closes as accepted
    // either way, since the user did say yes.
    PvLayerUtility utility;
    written = utility.setLayerOff(layerName, !layerOn);
    accept();
}

void LayerWarningDialog::slotCancel()
{
    reject();
}

} // namespace PvCc
