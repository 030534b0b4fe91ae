// Whole runs of the application object, each in a child process of its own: the object is the
// process's QApplication and starts every library once.

#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "PvApplication.h"
#include "PvApplicationPrivate.h"
#include "PvQtFileDialog.h"
#include "PvShellRunSupport.h"
#include "PvSpaModelerMgr.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileOpenEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "MultiDocTemplate.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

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

TEST_F(PvApplicationStartTest, TheRunFindsTheSolidModelerModule)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                bool found = false;
                {
                    PVUI::Application app(argc, argv);
                    auto *timer = new QTimer(&app);
                    QObject::connect(timer, &QTimer::timeout, &app, [&] {
                        if (app.workbench() && QThread::currentThread()->loopLevel() > 0) {
                            found = getSpaModelerMgr()->getTavoSpaModeler() != nullptr
                                    && pvHasSpaModeler();
                            app.exit(0);
                        }
                    });
                    timer->start(1);
                    (void)app.run();
                }
                std::_Exit(found ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST_F(PvApplicationStartTest, TheGraphicsModulesTextMeasureServesTheRunOnly)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                KtGiWorldDraw *const own = getMtextExtentWorldDraw();
                KtGiWorldDraw *during = nullptr;
                {
                    PVUI::Application app(argc, argv);
                    auto *timer = new QTimer(&app);
                    QObject::connect(timer, &QTimer::timeout, &app, [&] {
                        if (app.workbench() && QThread::currentThread()->loopLevel() > 0) {
                            during = getMtextExtentWorldDraw();
                            app.exit(0);
                        }
                    });
                    timer->start(1);
                    (void)app.run();
                }
                // The database's own world draw is back and alive after the run.
                const bool ok = during && during != own && getMtextExtentWorldDraw() == own
                                && dynamic_cast<KtGiWorldDraw *>(own);
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

// Where no platform event can name a drawing, a start without one goes straight on.
TEST_F(PvApplicationStartTest, WithoutADrawingTheWaitLastsOnlyWhileThePlatformCouldSendOne)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                QElapsedTimer clock;
                clock.start();
                PVUI::Application app(argc, argv);
                const qint64 waited = clock.elapsed();
                const qint64 limit = PVUI::pvFileOpenWaitMilliseconds();
                std::_Exit(app.requestFile().isEmpty() && waited >= limit && waited < limit + 400
                                   ? 0
                                   : 1);
            },
            ::testing::ExitedWithCode(0), "");
#if !defined(Q_OS_DARWIN)
    EXPECT_EQ(PVUI::pvFileOpenWaitMilliseconds(), 0);
#endif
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

/// Whether the process has the library named name mapped.
bool libraryMapped(const std::string &name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() >= name.size()
            && line.compare(line.size() - name.size(), name.size(), name) == 0)
            return true;
    }
    return false;
}

// The program's folder without the graphics library: this test program and every other library
// linked into a folder of their own, the resources beside it, and the test run again there.
TEST_F(PvApplicationStartTest, StartUpWithoutTheGraphicsLibraryReachesTheEventLoop)
{
    if (qEnvironmentVariableIsSet("PV_NO_GRAPHICS_CHILD")) {
        char **argv = arguments({});
        bool loopRan = false;
        bool withoutGraphics = false;
        KtGiWorldDraw *const own = getMtextExtentWorldDraw();
        int code = -1;
        int stopped = -1;
        {
            PVUI::Application app(argc, argv);
            auto *timer = new QTimer(&app);
            QObject::connect(timer, &QTimer::timeout, &app, [&] {
                if (!app.workbench() || QThread::currentThread()->loopLevel() == 0)
                    return;
                loopRan = true;
                withoutGraphics =
                        getMtextExtentWorldDraw() == own && !libraryMapped("/libPvGraphics.so");
                app.exit(5);
            });
            timer->start(1);
            code = app.run();
            stopped = app.exitInstanceResult();
        }
        EXPECT_TRUE(loopRan);
        EXPECT_TRUE(withoutGraphics);
        EXPECT_EQ(code, 5);
        EXPECT_EQ(stopped, 0);
        EXPECT_EQ(getMtextExtentWorldDraw(), own);
        return;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    ASSERT_FALSE(error);
    const fs::path bin = self.parent_path();
    ASSERT_TRUE(fs::exists(bin / "libPvGraphics.so"));
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const fs::path root(base.path().toStdString());
    const fs::path copy = root / "bin";
    ASSERT_TRUE(fs::create_directories(copy, error)) << error.message();
    fs::create_hard_link(self, copy / self.filename(), error);
    if (error)
        GTEST_SKIP() << "no hard link beside the test program: " << error.message();
    for (const fs::directory_entry &entry : fs::directory_iterator(bin)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 3 || name.compare(name.size() - 3, 3, ".so") != 0
            || name == "libPvGraphics.so")
            continue;
        fs::create_hard_link(entry.path(), copy / name, error);
        ASSERT_FALSE(error) << name << ": " << error.message();
    }
    fs::create_directory_symlink(bin.parent_path() / "Resources", root / "Resources", error);
    ASSERT_FALSE(error) << error.message();
    // Nothing but the folder of the copy may lead the loader to the graphics library.
    const std::string command = "env -u LD_LIBRARY_PATH PV_NO_GRAPHICS_CHILD=1 '"
                                + (copy / self.filename()).string()
                                + "' --gtest_filter='*WithoutTheGraphicsLibrary*' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// After start-up the events reach the workbench: a drawing named by a file-open event opens in a
// later pass of the loop, not inside the event; activation shows the main window; the platform's
// request to quit saves the main window's settings and is taken. The run fills the user data.
TEST_F(PvApplicationStartTest, EventsAfterStartUpReachTheWorkbench)
{
    char **argv = arguments({});
    const QString config = data.path() + QStringLiteral("/config");
    EXPECT_EXIT(
            {
                qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
                // The named drawing does not exist: its message is answered and the open dialog
                // that follows is cancelled.
                (void)PvSetMessageBoxAnswerHook([](LPCWSTR, UINT) { return IDOK; });
                (void)PvSetFileDialogAnswerHook([](PvQtFileDialog &) { return IDCANCEL; });
                PVUI::Application app(argc, argv);
                int stage = 0;
                // Each open the workbench runs ends with a refreshed status bar.
                int opens = 0;
                QElapsedTimer clock;
                clock.start();
                auto *timer = new QTimer(&app);
                QObject::connect(timer, &QTimer::timeout, &app, [&] {
                    if (stage == 3)
                        return;
                    if (clock.elapsed() > 20000) {
                        stage = 3;
                        app.exit(99);
                        return;
                    }
                    PVUI::Workbench *workbench = app.workbench();
                    if (!workbench || QThread::currentThread()->loopLevel() == 0)
                        return;
                    const QString later = QStringLiteral("/drawings/later.dxf");
                    auto failWith = [&](int code) {
                        stage = 3;
                        app.exit(code);
                    };
                    if (stage == 0) {
                        stage = 1;
                        QObject::connect(workbench, &PVUI::Workbench::statusBarChanged, &app,
                                         [&opens] { ++opens; });
                        QFileOpenEvent open(later);
                        if (!QCoreApplication::sendEvent(&app, &open) || opens != 0
                            || app.requestFile() != later || workbench->requestFile() != later)
                            return failWith(10);
                        QMainWindow *window = app.mainWindow();
                        if (!window)
                            return failWith(11);
                        window->hide();
                        QEvent active(QEvent::ApplicationActivate);
                        QCoreApplication::sendEvent(&app, &active);
                        if (!window->isVisible())
                            return failWith(12);
                    } else if (stage == 1 && opens != 0) {
                        QEvent close(QEvent::Close);
                        if (!QCoreApplication::sendEvent(&app, &close))
                            return failWith(13);
                        failWith(0);
                    }
                });
                timer->start(1);
                const int code = app.run();
                // The settings reach the store once the workbench is gone.
                QFile store(config + QStringLiteral("/belnik/MorvaViewer.conf"));
                if (code == 0
                    && (!store.open(QIODevice::ReadOnly)
                        || !store.readAll().contains("MainWindowState_mode2")))
                    std::_Exit(14);
                // The shipped templates were copied into the user's data folder.
                const QString user = QStandardPaths::writableLocation(QStandardPaths::DataLocation)
                                     + QStringLiteral("/2017/en-US/");
                if (code == 0 && !QFile::exists(user + QStringLiteral("Template/MORVAiso.dwt")))
                    std::_Exit(15);
                std::_Exit(code);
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
