// The File menu's Exit item on a whole run of the program: its macro "^C^Cquit" goes through the
// action pool and the actions manager to the workbench, which saves the main window's state and
// quits the program with code 0. The run is a child process of its own.

#include "PvApplication.h"
#include "PvSettingsPath.h"
#include "PvShellRunSupport.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Exit codes of the child: why it failed.
enum RunFault {
    kNoExitItem = 5,
    kNeverQuit = 6,
    kQuitWithAnotherCode = 7,
    kStateNotSaved = 8,
};

// The File menu's item whose macro quits: the last item of the first menu, "E&xit".
QAction *exitItem(QMainWindow *window)
{
    QMenuBar *bar = window ? window->menuBar() : nullptr;
    if (!bar || bar->actions().isEmpty() || !bar->actions().first()->menu())
        return nullptr;
    for (QAction *item : bar->actions().first()->menu()->actions()) {
        if (item->text() == QStringLiteral("E&xit"))
            return item;
    }
    return nullptr;
}

// Once the main window is up in the event loop, triggers Exit, once; the run is cut short with
// kNeverQuit when the program has not ended 20 s after it started, or kNoExitItem without the
// item.
void triggerExitOnceShown(PVUI::Application &app)
{
    struct Watch
    {
        int ticks = 0;
        bool triggered = false;
    };

    auto *timer = new QTimer(&app);
    auto watch = std::make_shared<Watch>();
    QObject::connect(timer, &QTimer::timeout, &app, [&app, watch] {
        if (++watch->ticks > 400)
            return app.exit(kNeverQuit);
        QMainWindow *window = app.mainWindow();
        if (watch->triggered || !app.workbench() || !window || !window->isVisible()
            || QThread::currentThread()->loopLevel() == 0)
            return;
        QAction *item = exitItem(window);
        if (!item)
            return app.exit(kNoExitItem);
        watch->triggered = true;
        item->trigger();
    });
    timer->start(50);
}

int runAndExit()
{
    (void)PVUI::pvEnsureUtf8CharacterType();
    int argc = 1;
    char name[] = "MorvaViewer";
    char *argv[] = {name, nullptr};
    int code = 0;
    {
        PVUI::Application app(argc, argv);
        triggerExitOnceShown(app);
        code = app.run();
    }
    if (code != 0)
        return code == kNoExitItem || code == kNeverQuit ? code : kQuitWithAnotherCode;
    // The workbench's exit saved the state of the mode's main window before the program quit.
    std::unique_ptr<QSettings> settings(pvuinfo::newUserSettings());
    for (const QString &key : settings->allKeys()) {
        if (key.endsWith(QStringLiteral("MainWindowState_mode2")))
            return 0;
    }
    return kStateNotSaved;
}

class PvExitMacroTest : public PvShellRunTest
{};

TEST_F(PvExitMacroTest, TheExitItemSavesTheWindowStateAndEndsTheProgramWithCodeZero)
{
    EXPECT_EXIT(
            {
                // A settings store of the run's own, empty at its start.
                qputenv("XDG_CONFIG_HOME", data.path().toLocal8Bit() + "/config");
                std::_Exit(runAndExit());
            },
            ::testing::ExitedWithCode(0), "");
}

} // namespace
