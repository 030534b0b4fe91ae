// The Files page of the options dialog: support search paths and font files.
#pragma once

#include "PvOptionsPage.h"
#include "PvPreferDialogExport.h"

#include <QWidget>

class Ui_FilesOptionsPage;

class PVPREFERDIALOG_EXPORT PvFilesOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvFilesOptionsWidget(QWidget *parent = nullptr);
    ~PvFilesOptionsWidget() override;

private:
    Ui_FilesOptionsPage *ui;
};

class PVPREFERDIALOG_EXPORT PvFilesOptionsPage : public PvOptionsPage<PvFilesOptionsWidget>
{
public:
    QString name() const override;
    void apply() override;

protected:
    void fillPage() override;
};
