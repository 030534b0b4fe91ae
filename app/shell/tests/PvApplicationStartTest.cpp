// Whole runs of the application object, each in a child process of its own: the object is the
// process's QApplication and starts every library once.

#include "PvApplication.h"
#include "PvApplicationPrivate.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

/// Ends the event loop with code as soon as it runs with the workbench built.
void exitOnceRunning(PVUI::Application &app, int code)
{
    auto *timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [&app, code] {
        if (app.workbench() && QThread::currentThread()->loopLevel() > 0)
            app.exit(code);
    });
    timer->start(1);
}

class PvApplicationStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit() + "/data");
        qputenv("XDG_CACHE_HOME", data.path().toLocal8Bit() + "/cache");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    /// argv of the program with the given arguments; the texts live as long as the fixture.
    char **arguments(std::vector<QByteArray> words)
    {
        texts = std::move(words);
        texts.insert(texts.begin(), QByteArray("MorvaViewer"));
        pointers.clear();
        for (QByteArray &text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        argc = int(texts.size());
        return pointers.data();
    }

    QTemporaryDir data;
    std::vector<QByteArray> texts;
    std::vector<char *> pointers;
    int argc = 0;
};

/// The exit code the next application object's loop ends with; -1: none is ended.
int g_exitCodeOfNextRun = -1;

/// Runs whenever an application object is made, inside the QApplication part of pvShellMain's
/// object: the timer looks at the whole object only once the loop runs.
void endTheLoopOfEveryApplication()
{
    if (g_exitCodeOfNextRun < 0)
        return;
    QCoreApplication *core = QCoreApplication::instance();
    auto *timer = new QTimer(core);
    QObject::connect(timer, &QTimer::timeout, core, [] {
        auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        if (app && app->workbench() && QThread::currentThread()->loopLevel() > 0)
            app->exit(g_exitCodeOfNextRun);
    });
    timer->start(1);
}
Q_COREAPP_STARTUP_FUNCTION(endTheLoopOfEveryApplication)

TEST_F(PvApplicationStartTest, TheProgramEndsWithTheEventLoopsExitCode)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                g_exitCodeOfNextRun = 7;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(7), "");
}

TEST_F(PvApplicationStartTest, WithoutADrawingTheWaitLastsAboutHalfASecond)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                QElapsedTimer clock;
                clock.start();
                PVUI::Application app(argc, argv);
                const qint64 waited = clock.elapsed();
                std::_Exit(app.requestFile().isEmpty() && waited >= 500 && waited < 3000 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST_F(PvApplicationStartTest, CommandLinePathsArriveAsFileOpenEvents)
{
    char **argv = arguments({"/drawings/first.dxf", "/drawings/second.dxf"});
    EXPECT_EXIT(
            {
                QElapsedTimer clock;
                clock.start();
                PVUI::Application app(argc, argv);
                const qint64 waited = clock.elapsed();
                // Both arrive in the first pass of the wait; the later one is kept.
                std::_Exit(app.requestFile() == QLatin1String("/drawings/second.dxf")
                                           && waited < 400
                                   ? 0
                                   : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST_F(PvApplicationStartTest, StartUpWithoutTheGraphicsModuleReachesTheEventLoop)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                int code = -1;
                {
                    PVUI::Application app(argc, argv);
                    app.d_func()->setGraphicsModuleName(L"PvGraphicsAbsent.dll");
                    exitOnceRunning(app, 3);
                    code = app.run();
                }
                std::_Exit(code == 3 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST(PvApplicationLocaleTest, CharacterTypeBecomesUtf8)
{
    qputenv("LC_ALL", "C");
    qputenv("LC_CTYPE", "C");
    EXPECT_TRUE(PVUI::pvEnsureUtf8CharacterType());
    EXPECT_TRUE(qgetenv("LC_CTYPE").toLower().contains("utf"));
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("LC_ALL"));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
