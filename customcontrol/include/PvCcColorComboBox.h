// Combo boxes that offer a colour: a plain one of named colours with a picker entry, and a picture
// combo box whose settings button appends a picked colour.
#pragma once

#include "PvCcBaseComboBox.h"
#include "PvCustomControlExport.h"

#include <QColor>
#include <QComboBox>
#include <QList>
#include <QStringList>

namespace PvCc {

/// Seven named colours and a last entry "Select Color..." that opens the colour dialog. Every
/// colour chosen, named or picked, is reported through currentColorChanged; a picked colour is
/// inserted at the top, newest first.
class PVCUSTOMCONTROL_EXPORT ColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorComboBox(QWidget *parent = nullptr);
    ~ColorComboBox() override;

signals:
    void currentColorChanged(const QColor &color);

private slots:
    void slotCurrentChanged(int index);

private:
    QStringList colorNames;
    QList<QColor> colors;
    /// The colour entry the box returns to when the colour dialog is cancelled.
    int lastIndex = 0;
    /// Set while a picked colour is put in: the index changes that Qt reports meanwhile are
    /// not choices.
    bool rebuilding = false;
};

/// A picture combo box of "By Layer", "By Block" and seven named colours. Its settings button
/// opens the colour dialog and appends the picked colour as a row named "r,g,b", unless a row of
/// that name is there already. The choice is the current row and its text.
class PVCUSTOMCONTROL_EXPORT QPvColorComboBox : public BaseComboBox
{
    Q_OBJECT

public:
    explicit QPvColorComboBox(QWidget *parent = nullptr);
    ~QPvColorComboBox() override;

public slots:
    void openDialog() override;

private:
    /// The drop-down height for the colours held now.
    int popupHeight() const;

    QStringList colorNames;
    QList<QColor> colors;
};

} // namespace PvCc
