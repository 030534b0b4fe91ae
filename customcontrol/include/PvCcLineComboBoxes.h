// Picture combo boxes with fixed entries for the linetype, the lineweight and the text style. The
// host reads the choice through the base class (currentRow, item).
#pragma once

#include "PvCcBaseComboBox.h"
#include "PvCustomControlExport.h"

#include <QList>
#include <QPixmap>
#include <QStringList>

namespace PvCc {

class PvLineWeightDialog;

/// "By Layer", "By Block" and "Continuous", each with a solid line sample.
class PVCUSTOMCONTROL_EXPORT LineTypeComboBox : public BaseComboBox
{
    Q_OBJECT

public:
    explicit LineTypeComboBox(QWidget *parent = nullptr);
    ~LineTypeComboBox() override;

public slots:
    /// "Others..." has no dialog: does nothing.
    void openDialog() override;

private:
    QStringList lineTypeNames;
    QList<Qt::PenStyle> penStyles;
};

/// The 27 lineweight rows: "By Layer", "By Block", "Default" and the 24 standard widths. The
/// first nine rows are there from the start; the others are appended when the drop-down first
/// opens. "Lineweight settings..." runs the lineweight dialog, which can list the rows in inches
/// and choose a row.
class PVCUSTOMCONTROL_EXPORT LineWidthComboBox : public BaseComboBox
{
    Q_OBJECT

public:
    explicit LineWidthComboBox(QWidget *parent = nullptr);
    ~LineWidthComboBox() override;

    /// The dialog the settings button runs.
    PvLineWeightDialog *dialog() const { return settingsDialog; }

public slots:
    /// Runs the dialog on the current row; on acceptance shows the rows in the unit it reported
    /// and makes its row current. A cancelled dialog changes nothing.
    void openDialog() override;
    /// Appends the rows from the tenth on, once.
    void slotAddMoreItem();
    void slotSettingsChanged(bool isInitMM, int currentRow);

private:
    QStringList mmNames;
    QStringList inchNames;
    QList<QPixmap> weightSamples;
    PvLineWeightDialog *settingsDialog;
    bool isInitMM = true;
    int dialogRow = 0;
    bool allRowsAdded = false;
};

/// The text styles as framed "AaBbCc" samples in icon view; the one style is "Standard". The field
/// shows the style name without its picture.
class PVCUSTOMCONTROL_EXPORT TextStyleComboBox : public BaseComboBox
{
    Q_OBJECT

public:
    explicit TextStyleComboBox(QWidget *parent = nullptr);
    ~TextStyleComboBox() override;

public slots:
    /// "Manager Text Styles..." has no dialog: does nothing.
    void openDialog() override;

private:
    QStringList styleNames;
    QStringList sampleTexts;
};

} // namespace PvCc
