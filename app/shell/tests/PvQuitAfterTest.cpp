// The timing runs' quit switch: PV_SHELL_QUIT_AFTER_MS read, and whole runs of the program that
// end through it, each in a child process of its own.

#include "PvApplication.h"
#include "PvShellRunSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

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

/// Set in a child that watches its main window: whether one was exposed, and whether it was
/// by the time the program quit.
bool g_watchTheMainWindow = false;
bool g_mainWindowExposed = false;
bool g_exposedAtQuit = false;

/// Notes an expose event that puts a main window on the screen.
class MainWindowWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (!window || !window->isExposed())
                return false;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->windowHandle() == window && qobject_cast<QMainWindow *>(widget))
                    g_mainWindowExposed = true;
        }
        return false;
    }
};

void watchTheMainWindow()
{
    if (!g_watchTheMainWindow)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new MainWindowWatch(app));
    QObject::connect(app, &QCoreApplication::aboutToQuit,
                     [] { g_exposedAtQuit = g_mainWindowExposed; });
}
Q_COREAPP_STARTUP_FUNCTION(watchTheMainWindow)

class PvQuitAfterWindowTest : public PvShellWindowRunTest
{
protected:
    // The runs of the other tests of this program go on offscreen.
    void TearDown() override { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};

// A timing run measures the start-up a person waits for: on an X server, the main window is on
// the screen before the run's first idle tick ends it.
TEST_F(PvQuitAfterWindowTest, ATimedRunQuitsOnlyOnceTheMainWindowIsShown)
{
    EXPECT_EXIT(
            {
                qputenv("PV_SHELL_QUIT_AFTER_MS", "0");
                g_watchTheMainWindow = true;
                char **argv = arguments({});
                const int code = PVUI::pvShellMain(argc, argv);
                std::_Exit(code == 0 && g_exposedAtQuit ? 0 : 1);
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
