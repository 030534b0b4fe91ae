// Screen size queries.

#include "PvUser32.h"

#include "PvQtTestApp.h"

#include <QApplication>
#include <QScreen>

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
