/*
 * Shows a small strip of three buttons with painted icons and passes their clicks on through
 * clickedMin, clickedNormal and clickedClosed. Nothing here minimises, restores or closes a
 * window; that is left to whoever listens. The strip also reports through enter() when the mouse
 * comes and goes.
 */
#include "PvCcMinMaxButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>

#include <functional>

namespace PvCc {

namespace {

// White line figures on a transparent 20 × 20 picture.
QIcon buttonIcon(const std::function<void(QPainter &)> &figure)
{
    QPixmap pixmap(20, 20);
    // A new pixmap starts with undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QBrush(Qt::white, Qt::SolidPattern), 2, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    figure(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// The two window hints take effect when the strip is a top-level window; they do not make it one
// if it has a parent.
MinMaxButton::MinMaxButton(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      minButton(new QPushButton(this)),
      normalButton(new QPushButton(this)),
      closeButton(new QPushButton(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("MinnMaxButton"));

    minButton->setIcon(buttonIcon([](QPainter &p) { p.drawLine(3, 10, 17, 10); }));
    normalButton->setIcon(buttonIcon([](QPainter &p) {
        p.drawRect(5, 5, 9, 9); // corners (5, 5) and (14, 14)
        p.drawLine(8, 2, 20, 2);
        p.drawLine(19, 2, 19, 12);
    }));
    closeButton->setIcon(buttonIcon([](QPainter &p) {
        p.drawLine(5, 5, 15, 15);
        p.drawLine(15, 5, 5, 15);
    }));
    for (QPushButton *button : {minButton, normalButton, closeButton})
        button->setFixedSize(20, 20);

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(minButton);
    layout->addWidget(normalButton);
    layout->addWidget(closeButton);
    setLayout(layout);
    setFixedSize(60, 20);

    connect(closeButton, &QPushButton::clicked, this, &MinMaxButton::clickedClosed);
    connect(minButton, &QPushButton::clicked, this, &MinMaxButton::clickedMin);
    connect(normalButton, &QPushButton::clicked, this, &MinMaxButton::clickedNormal);
}

MinMaxButton::~MinMaxButton()
{
    // Deleting a child takes it out of its parent's list, so the QWidget destructor does not
    // delete the buttons a second time.
    delete closeButton;
    delete minButton;
    delete normalButton;
}

// Moving on to one of the child buttons does not count as leaving the strip, so no enter(false)
// comes between the buttons.
void MinMaxButton::enterEvent(QEvent *event)
{
    emit enter(true);
    QWidget::enterEvent(event);
}

void MinMaxButton::leaveEvent(QEvent *event)
{
    emit enter(false);
    QWidget::leaveEvent(event);
}

} // namespace PvCc
