// The small message box of the layer table, for turning off or freezing the current layer.
#pragma once

#include "PvCustomControlExport.h"

#include <QDialog>
#include <QString>

class Ui_LayerWarning;

namespace PvCc {

/// A warning icon, one line of message and either "Yes" and "No" or a single "OK". "Yes" sets
/// the named layer's on state to the negation of layerOn in the current drawing, then accepts.
class PVCUSTOMCONTROL_EXPORT LayerWarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LayerWarningDialog(QWidget *parent = nullptr);
    ~LayerWarningDialog() override;

    void setTipsText(QString text);
    /// True shows "Yes" and "No"; false only one button, reading "OK", which rejects.
    void setButtonStatus(bool bothButtons);

    /// The layer's on state as the caller saw it when it opened the box.
    bool layerOn = true;
    /// The layer "Yes" acts on.
    QString layerName;

    /// Whether the last "Yes" wrote the layer's new on state to the drawing.
    bool layerWritten() const;

private slots:
    void slotAccepted();
    void slotCancel();

private:
    Ui_LayerWarning *ui;
    bool written = false;
};

} // namespace PvCc
