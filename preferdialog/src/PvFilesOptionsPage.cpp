#include "PvFilesOptionsPage.h"

#include <QCoreApplication>

// Stand-in until the form lands.
PvFilesOptionsWidget::PvFilesOptionsWidget(QWidget *parent) : QWidget(parent), ui(nullptr) {}

PvFilesOptionsWidget::~PvFilesOptionsWidget() = default;

QString PvFilesOptionsPage::name() const
{
    return QCoreApplication::translate("PvFilesOptionsPage", "Files");
}

void PvFilesOptionsPage::apply() {}

void PvFilesOptionsPage::fillPage() {}
