// The timing runs' quit switch: PV_SHELL_QUIT_AFTER_MS read, and whole runs of the program that
// end through it, each in a child process of its own.

#include "PvApplication.h"
#include "PvShellRunSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PvQuitAfterTest, OnlyABoundedCountOfMillisecondsIsTaken)
{
    struct Case
    {
        const char *text;
        qint64 expected;
    };

    const Case cases[] = {
            {nullptr, -1},
            {"", -1},
            {"0", 0},
            {"250", 250},
            {"86400000", 86400000},
            {"86400001", -1},
            {"99999999999999999999999999", -1},
            {"-1", -1},
            {"+5", -1},
            {" 5", -1},
            {"5 ", -1},
            {"12x", -1},
            {"1e3", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PVUI::pvQuitAfterMilliseconds(c.text), c.expected)
                << (c.text ? c.text : "(null)");
}

class PvQuitAfterRunTest : public PvShellRunTest
{};

TEST_F(PvQuitAfterRunTest, TheProgramQuitsAtItsFirstIdleTickWithCodeZero)
{
    EXPECT_EXIT(
            {
                qputenv("PV_SHELL_QUIT_AFTER_MS", "0");
                char **argv = arguments({});
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
}

TEST_F(PvQuitAfterRunTest, TheProgramRunsForTheTimeAskedBeforeQuitting)
{
    EXPECT_EXIT(
            {
                qputenv("PV_SHELL_QUIT_AFTER_MS", "400");
                char **argv = arguments({});
                QElapsedTimer clock;
                clock.start();
                const int code = PVUI::pvShellMain(argc, argv);
                // The start-up's wait for a platform's file-open event comes first, then the
                // idle time asked.
                const qint64 ran = clock.elapsed();
                const qint64 least = PVUI::pvFileOpenWaitMilliseconds() + 400;
                std::_Exit(code == 0 && ran >= least && ran < 20000 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
