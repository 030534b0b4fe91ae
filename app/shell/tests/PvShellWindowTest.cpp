// The program's start-up on a real X server: the test program starts an Xvfb of its own, runs the
// whole start-up in a child process, looks at the main window it shows, takes its picture and
// closes it.

#include "PvApplication.h"
#include "PvApplicationPrivate.h"
#include "PvXServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "MainWindow.h"

namespace {

class PvShellWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { PvSuiteXServer::start(); }

    static void TearDownTestSuite() { PvSuiteXServer::stop(); }

    void SetUp() override
    {
        if (PvSuiteXServer::display().isEmpty())
            GTEST_SKIP() << PvSuiteXServer::error();
        ASSERT_TRUE(folders.isValid());
        const QByteArray base = folders.path().toLocal8Bit();
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("XDG_CACHE_HOME", base + "/cache");
        qputenv("DISPLAY", PvSuiteXServer::display());
        qputenv("QT_QPA_PLATFORM", "xcb");
        report = folders.path() + QStringLiteral("/report.txt");
    }

    QTemporaryDir folders;
    QString report;
};

/// Whether the picture holds more than a few colours, i.e. something was drawn.
bool isDrawn(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 4)
                return true;
        }
    return false;
}

/// What the started program shows; every finding that differs from the expected start-up.
QStringList lookAtTheStartedProgram(PVUI::Application &app, qint64 waited)
{
    QStringList faults;
    const qint64 limit = PVUI::pvFileOpenWaitMilliseconds();
    if (waited < limit || waited > limit + 3000)
        faults << QStringLiteral("the wait lasted %1 ms").arg(waited);
    auto *window = qobject_cast<PVUI::MainWindow *>(app.mainWindow());
    if (!window)
        return faults << QStringLiteral("no main window");
    if (window->objectName() != QLatin1String("MainWindow_mode2"))
        faults << QStringLiteral("main window named ") + window->objectName();
    if (!window->isVisible())
        faults << QStringLiteral("main window hidden");
    if (window->width() < 750 || window->height() < 500)
        faults << QStringLiteral("main window %1 x %2").arg(window->width()).arg(window->height());
    QMdiArea *area = window->mdiArea();
    if (!area || window->centralWidget() != area)
        faults << QStringLiteral("no MDI area in the middle");
    else if (area->viewMode() != QMdiArea::TabbedView || !area->isVisible())
        faults << QStringLiteral("the MDI area is not shown tabbed");

    // The menus of the shipped description files, followed by the workbench's own About menu,
    // which stays usable with no drawing open.
    QList<QMenu *> menus;
    for (QAction *action : window->menuBar()->actions())
        if (action->menu())
            menus.append(action->menu());
    const bool aboutLast = !menus.isEmpty() && menus.last()->actions().size() == 1
                           && menus.last()->actions().first()->menuRole() == QAction::AboutRole;
    if (aboutLast)
        menus.removeLast();
    else
        faults << QStringLiteral("the About menu is not the last");
    if (menus.size() < 3
        || menus.first()->title().remove(QLatin1Char('&')) != QLatin1String("File"))
        faults << QStringLiteral("the menu bar is not the shipped one");
    for (int i = 0; i < menus.size(); ++i)
        if (menus.at(i)->menuAction()->isEnabled() != (i == 0))
            faults << QStringLiteral("menu %1 is %2")
                              .arg(menus.at(i)->title(), i == 0 ? "disabled" : "enabled");
    if (!menus.isEmpty()) {
        const QList<QAction *> items = menus.first()->actions();
        if (items.size() <= 3)
            faults << QStringLiteral("the first menu has %1 items").arg(items.size());
        for (int i = 3; i < items.size(); ++i)
            if (items.at(i)->isEnabled() && !items.at(i)->isSeparator())
                faults << QStringLiteral("item %1 \"%2\" is enabled")
                                  .arg(i)
                                  .arg(items.at(i)->text());
    }

    if (app.d_func()->GetTavoDocumentCount() != 1)
        faults << QStringLiteral("document count %1").arg(app.d_func()->GetTavoDocumentCount());
    if (!app.d_func()->MorvaIsInQuiet())
        faults << QStringLiteral("not quiet");

    // The picture, taken from the X server itself.
    QScreen *screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    const QPixmap picture = screen ? screen->grabWindow(window->winId()) : QPixmap();
    if (picture.isNull() || !isDrawn(picture.toImage()))
        faults << QStringLiteral("the picture is blank");
    const QString folder = qEnvironmentVariable("PV_SCREENSHOT_DIR");
    if (!folder.isEmpty() && !picture.save(folder + QStringLiteral("/viewer-start.png")))
        faults << QStringLiteral("the picture was not saved in ") + folder;
    return faults;
}

/// Waits in the event loop until the main window is shown and drawn, looks at it, writes the
/// findings into the report and closes the window; exits with 5 if it never shows.
void lookThenClose(PVUI::Application &app, qint64 waited, const QString &report)
{
    auto *clock = new QElapsedTimer;
    clock->start();
    auto *timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [&app, timer, clock, waited, report] {
        QMainWindow *window = app.mainWindow();
        const bool shown = app.workbench() && window && window->windowHandle()
                           && window->windowHandle()->isExposed()
                           && QThread::currentThread()->loopLevel() > 0;
        if (!shown && clock->elapsed() < 20000)
            return;
        timer->stop();
        QFile file(report);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return app.exit(6);
        if (!shown) {
            file.write("the main window never showed\n");
            file.close();
            return app.exit(5);
        }
        file.write("looked\n");
        for (const QString &fault : lookAtTheStartedProgram(app, waited))
            file.write(fault.toUtf8() + '\n');
        file.close();
        window->close();
    });
    // Time for the first frames once the window shows.
    timer->start(500);
}

/// The program's run as main runs it, watched by lookThenClose; run()'s exit code.
int runTheProgram(const QString &report)
{
    (void)PVUI::pvEnsureUtf8CharacterType();
    int argc = 1;
    char name[] = "MorvaViewer";
    char *argv[] = {name, nullptr};
    QElapsedTimer clock;
    clock.start();
    PVUI::Application app(argc, argv);
    lookThenClose(app, clock.elapsed(), report);
    return app.run();
}

TEST_F(PvShellWindowTest, StartUpShowsTheDockedMainWindowAndClosingItEndsTheProgram)
{
    EXPECT_EXIT(std::_Exit(runTheProgram(report)), ::testing::ExitedWithCode(0), "");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(file.readAll().toStdString(), "looked\n");
}

/// Processes events until done says so or about 5 s passed; done's last answer.
template <class Done> bool processUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

/// A splash and a main window on the X server, the main window shown or not, handed over as the
/// start-up hands them; a code that names the first finding that differs from what is expected,
/// 0 for none.
int handTheSplashOver(bool showTheWindow)
{
    int argc = 1;
    char name[] = "MorvaViewer";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QPixmap picture(120, 80);
    picture.fill(Qt::darkBlue);
    QSplashScreen splash(picture);
    splash.show();
    QCoreApplication::processEvents();
    QMainWindow window;
    window.resize(400, 300);
    if (showTheWindow)
        window.show();
    QElapsedTimer clock;
    clock.start();
    PVUI::pvCloseSplashWhenShown(&splash, &window, 300);
    // The call leaves the window to be shown by the event loop: nothing has exposed it yet.
    if (window.windowHandle()->isExposed())
        return 2;
    if (!splash.isVisible())
        return 3;
    if (showTheWindow) {
        if (!processUntil([&] { return !splash.isVisible(); }))
            return 4;
        return window.windowHandle()->isExposed() ? 0 : 5;
    }
    // A window that never shows lets the splash go at the limit, not before.
    if (!processUntil([&] { return !splash.isVisible(); }))
        return 6;
    return clock.elapsed() >= 290 ? 0 : 7;
}

/// Without a main window there is nothing to wait for: 0 when the splash goes at once.
int handTheSplashOverToNoWindow()
{
    int argc = 1;
    char name[] = "MorvaViewer";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QSplashScreen splash(QPixmap(40, 40));
    splash.show();
    PVUI::pvCloseSplashWhenShown(&splash, nullptr);
    return splash.isVisible() ? 1 : 0;
}

TEST_F(PvShellWindowTest, TheSplashGoesOnceTheMainWindowIsShownWithoutHoldingTheStartUp)
{
    EXPECT_EXIT(std::_Exit(handTheSplashOver(true)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::_Exit(handTheSplashOver(false)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::_Exit(handTheSplashOverToNoWindow()), ::testing::ExitedWithCode(0), "");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
