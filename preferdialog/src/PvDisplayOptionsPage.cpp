// The Display page of the options dialog: a form of display options that keeps no values.
#include "PvDisplayOptionsPage.h"

#include <QCoreApplication>
#include <QFontDialog>

#include "ui_DisplayOptionsPage.h"

PvDisplayOptionsWidget::PvDisplayOptionsWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui_DisplayOptionsPage)
{
    ui->setupUi(this);
    connect(ui->m_fontButton, &QPushButton::clicked, this,
            static_cast<void (PvDisplayOptionsWidget::*)()>(&PvDisplayOptionsWidget::setFont));
}

PvDisplayOptionsWidget::~PvDisplayOptionsWidget()
{
    delete ui;
}

void PvDisplayOptionsWidget::setFont()
{
    bool accepted = false;
    (void)QFontDialog::getFont(&accepted, QFont(QStringLiteral("Times"), 12), this, QString());
}

QString PvDisplayOptionsPage::name() const
{
    return QCoreApplication::translate("PvDisplayOptionsPage", "Display");
}
