// The two dialogs that pick one lineweight from the standard widths. Each reports the row the
// user picked; the caller maps rows to its own lineweight values.
#pragma once

#include "PvCustomControlExport.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QStringList>

class Ui_LayerLWidthDialog;
class Ui_LineWeightDialog;

namespace PvCc {

/// "LineWeight": "Default" and the 24 standard widths in millimetres, 25 rows.
class PVCUSTOMCONTROL_EXPORT LayerLineWeightDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LayerLineWeightDialog(QWidget *parent = nullptr);
    ~LayerLineWeightDialog() override;

    /// Makes row current and shows its text as the original one. A row outside 0 to 24 leaves
    /// no row current and both labels empty (until the shown list, taking the focus, makes its
    /// first row current).
    void setCurrentLineweight(int row);
    void initListViewData();

signals:
    /// On "OK", with the list's current row (-1 for none).
    void layerLineWeightChanged(int currentRow);

private slots:
    void slotAccepted();
    void slotCancel();
    void slotHelp();
    void slotCurrentLabelChaged(int row);

private:
    Ui_LayerLWidthDialog *ui;
    QStringList texts;
    QList<QPixmap> icons;
};

/// "Lineweight Settings": "By Layer", "By Block", "Default" and the 24 standard widths, 27 rows,
/// listed in millimetres or inches.
class PVCUSTOMCONTROL_EXPORT PvLineWeightDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PvLineWeightDialog(QWidget *parent = nullptr);
    ~PvLineWeightDialog() override;

    /// Makes row current and shows its text, in the unit shown, as the current lineweight. A row
    /// outside 0 to 26 leaves no row current and the label empty, as in LayerLineWeightDialog.
    void setCurrentLineweight(int row);
    void initListViewData();

signals:
    /// On "Ok": whether millimetres are selected, and the list's current row (-1 for none).
    void lineWeightChanged(bool isInitMM, int currentRow);

private slots:
    void millimeterConvert(bool checked);
    void InConvert(bool checked);
    void slotAccepted();
    void slotCancel();
    void slotHelp();
    void slotCurrentLabelChaged(int row);

private:
    /// Shows rowTexts (one per row) in the list, the combo box and the label.
    void showTexts(const QStringList &rowTexts);

    Ui_LineWeightDialog *ui;
    QStringList mmTexts;
    QStringList inchTexts;
    QList<QPixmap> icons;
};

} // namespace PvCc
