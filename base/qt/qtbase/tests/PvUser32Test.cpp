// Screen size queries and the state of the modifier keys.

#include "PvUser32.h"

#include "PvQtTestApp.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

TEST(PvUser32, SystemMetricsGiveOnlyTheScreenSize)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(getDisplayWidth(), 0);
    EXPECT_EQ(getDisplayWidth(), screen->geometry().width());
    EXPECT_EQ(getDiaplayHeight(), screen->geometry().height());

    struct Case
    {
        int index;
        int expected;
    };

    const Case cases[] = {{SM_CXSCREEN, getDisplayWidth()},
                          {SM_CYSCREEN, getDiaplayHeight()},
                          {0, 0},
                          {1, 0},
                          {15, 0},
                          {18, 0},
                          {-1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSystemMetrics(c.index), c.expected);
    }
}

TEST(PvUser32, KeyStateFollowsTheModifiersTheWindowSystemReports)
{
    ASSERT_NE(pvTestWidgetApp(), nullptr);
    QWindow window;
    window.resize(20, 20);
    window.show();

    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        short alt;
        short leftShift;
    };

    const short down = static_cast<short>(0x8000);
    const Case cases[] = {
            {"nothing held", Qt::Key_A, Qt::NoModifier, 0, 0},
            {"Alt", Qt::Key_Alt, Qt::AltModifier, down, 0},
            {"Shift", Qt::Key_Shift, Qt::ShiftModifier, 0, down},
            {"Alt and Shift", Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier, down, down},
            {"Control alone is neither", Qt::Key_Control, Qt::ControlModifier, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyPress(&window, c.key, c.held);
        EXPECT_EQ(GetKeyState(18), c.alt);
        EXPECT_EQ(GetKeyState(160), c.leftShift);
        // Keys other than these two are never reported.
        EXPECT_EQ(GetKeyState(17), 0);
        EXPECT_EQ(GetKeyState(16), 0);
        QTest::keyRelease(&window, c.key, Qt::NoModifier);
        EXPECT_EQ(GetKeyState(18), 0);
        EXPECT_EQ(GetKeyState(160), 0);
    }
}
