// Whole runs of the application object, each in a child process of its own: the object is the
// process's QApplication and starts every library once.

#include "PvApplication.h"
#include "PvApplicationPrivate.h"
#include "PvShellRunSupport.h"

#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

class PvApplicationStartTest : public PvShellRunTest
{};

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
                const bool kept =
                        app.requestFile() == QLatin1String("/drawings/second.dxf") && waited < 400;
                // A file-open event without a name empties the request and is taken.
                QFileOpenEvent unnamed{QString()};
                const bool taken = QCoreApplication::sendEvent(&app, &unnamed);
                std::_Exit(kept && taken && app.requestFile().isEmpty() ? 0 : 1);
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

// A program folder longer than the 1024 characters a fixed buffer would hold: this test program,
// linked into such a folder, runs the test again there.
TEST(PvApplicationLongPathTest, FoldersLongerThan1024CharactersAreKeptWhole)
{
    if (qEnvironmentVariableIsSet("PV_LONG_PATH_CHILD")) {
        int count = 1;
        char name[] = "MorvaViewerStartTests";
        char *words[] = {name, nullptr};
        QCoreApplication core(count, words);
        const std::wstring folder = QCoreApplication::applicationDirPath().toStdWString() + L"/";
        ASSERT_GT(folder.size(), 1024u);
        PVUI::ApplicationPrivate app;
        EXPECT_EQ(std::wstring(app.GetTavoExePath()), folder);
        ASSERT_TRUE(app.SetWorkingProgramDirectory());
        EXPECT_EQ(std::wstring(app.GetWorkingProgramDirectoryStr()), folder);
        return;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    ASSERT_FALSE(error);
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    fs::path deep(base.path().toStdString());
    for (int i = 0; i < 6; ++i)
        deep /= std::string(200, char('a' + i));
    ASSERT_TRUE(fs::create_directories(deep, error)) << error.message();
    const fs::path linked = deep / "MorvaViewerStartTests";
    fs::create_hard_link(self, linked, error);
    if (error)
        GTEST_SKIP() << "no hard link beside the test program: " << error.message();
    // The libraries stay beside the original program.
    const std::string command = "PV_LONG_PATH_CHILD=1 LD_LIBRARY_PATH='"
                                + self.parent_path().string() + "' '" + linked.string()
                                + "' --gtest_filter=PvApplicationLongPathTest.* >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
