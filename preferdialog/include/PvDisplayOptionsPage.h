// The Display page of the options dialog: a form of display options that keeps no values.
#pragma once

#include "PvOptionsPage.h"
#include "PvPreferDialogExport.h"

#include <QWidget>

class Ui_DisplayOptionsPage;

/// The page's form. Its spin boxes and sliders follow each other; "Font..." opens the font
/// dialog and drops what it answers.
class PVPREFERDIALOG_EXPORT PvDisplayOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvDisplayOptionsWidget(QWidget *parent = nullptr);
    ~PvDisplayOptionsWidget() override;

    using QWidget::setFont;

public slots:
    /// Opens the font dialog with Times 12; the choice is not used.
    void setFont();

private:
    Ui_DisplayOptionsPage *ui;
};

/// Shows the display options; apply() and finish() write nothing.
class PVPREFERDIALOG_EXPORT PvDisplayOptionsPage : public PvOptionsPage<PvDisplayOptionsWidget>
{
public:
    QString name() const override;
};
