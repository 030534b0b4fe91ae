// The dialog for choosing a layer's linetype.
#pragma once

#include "PvCustomControlExport.h"

#include <QDialog>

class Ui_LayerLTypeDialog;

namespace PvCc {

/// "Select Linetype": a fixed table holding the one loaded linetype, "Continuous". It reads no
/// drawing and hands no choice back.
class PVCUSTOMCONTROL_EXPORT LayerLineTypeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LayerLineTypeDialog(QWidget *parent = nullptr);
    ~LayerLineTypeDialog() override;

private slots:
    void slotAccepted();
    void slotCancel();
    void slotHelp();

private:
    Ui_LayerLTypeDialog *ui;
};

} // namespace PvCc
