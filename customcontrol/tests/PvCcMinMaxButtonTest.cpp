/*
 * Checks that the three buttons of the MinMaxButton strip each emit their own signal, and that the
 * strip keeps its size inside a layout and reports the pointer entering and leaving.
 */
#include "PvCcMinMaxButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(PvCcMinMaxButton, EachClickEmitsItsOwnSignalOnce)
{
    PvCc::MinMaxButton strip;
    QSignalSpy closed(&strip, &PvCc::MinMaxButton::clickedClosed);
    QSignalSpy minimised(&strip, &PvCc::MinMaxButton::clickedMin);
    QSignalSpy restored(&strip, &PvCc::MinMaxButton::clickedNormal);
    const QList<QPushButton *> buttons = strip.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 3);
    // The counts add up over the loop, one line per click. After the second click, on restore, the
    // line is 0, 1, 1: minimise keeps its earlier count and close has none yet.
    const int expected[3][3] = {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}}; // closed, min, normal
    // The layout order is minimise, restore, close.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->size(), QSize(20, 20));
        buttons[i]->click();
        EXPECT_EQ(closed.count(), expected[i][0]);
        EXPECT_EQ(minimised.count(), expected[i][1]);
        EXPECT_EQ(restored.count(), expected[i][2]);
    }
}

TEST(PvCcMinMaxButton, KeepsItsSizeInAParentLayoutAndReportsHover)
{
    QWidget parent;
    auto *layout = new QHBoxLayout(&parent);
    // The layout hands the strip to the parent widget, which deletes it, so it is created with new
    // and not deleted here.
    auto *strip = new PvCc::MinMaxButton;
    layout->addWidget(strip);
    parent.resize(400, 300);
    parent.show();
    EXPECT_EQ(strip->size(), QSize(60, 20));
    EXPECT_EQ(strip->objectName(), QStringLiteral("MinnMaxButton"));
    EXPECT_TRUE(strip->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(strip->windowFlags() & Qt::WindowStaysOnTopHint);

    QSignalSpy entered(strip, &PvCc::MinMaxButton::enter);
    // Sent straight to the strip, so the test needs no real pointer. One signal serves both
    // events, with true for entering and false for leaving.
    QEvent enterEvent(QEvent::Enter);
    QEvent leaveEvent(QEvent::Leave);
    QCoreApplication::sendEvent(strip, &enterEvent);
    QCoreApplication::sendEvent(strip, &leaveEvent);
    ASSERT_EQ(entered.count(), 2);
    EXPECT_TRUE(entered[0][0].toBool());
    EXPECT_FALSE(entered[1][0].toBool());
}

} // namespace
