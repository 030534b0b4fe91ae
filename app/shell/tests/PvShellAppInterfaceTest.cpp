// The application interface and the support files on the program's own start-up: a whole run
// with the bundled sample open asks the interface's thread, product, command-line text screen
// and focus, and sets HPNAME from the pattern files the build put on the support path.

#include "KtEdFlatFunctions.h"
#include "PvApplication.h"
#include "PvApplicationPrivate.h"
#include "PvShellRunSupport.h"
#include "PvTestSupport.h"
#include "TavoActiveDocument.h"
#include "TavoFindPathNameUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CStdStr.h"
#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "MorvaProduct.h"

namespace {

class PvShellAppInterfaceTest : public PvShellRunTest
{};

// Sets HPNAME to name: what the setter answered.
int appInterfaceSetPattern(const wchar_t *name)
{
    std::wstring text(name);
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = &text[0];
    return ktedSetVar(L"HPNAME", &value);
}

std::wstring appInterfacePattern()
{
    resbuf value{};
    if (ktedGetVar(L"HPNAME", &value) != RTNORM || value.restype != RTSTR)
        return L"<none>";
    const std::wstring text = value.resval.rstring ? value.resval.rstring : L"";
    (void)ktutRelRbItemContent(value);
    return text;
}

// The checks of the run, once a drawing is open: 0, or the number of the first that failed.
int appInterfaceChecks(PVUI::Application &app)
{
    PVUI::ApplicationPrivate *shell = app.d_func();
    if (!shell)
        return 10;
    // The standard pattern files are on the support path: HPNAME takes a pattern of theirs,
    // in the case it was typed, and refuses a name they lack.
    CStdStr<wchar_t> found;
    if (!TavoFindPathNameUtil::FindExactFileName(L"morva.pat", &found)
        || std::wstring(found.c_str()).find(L"Resources/support/morva.pat") == std::wstring::npos)
        return 20;
    if (appInterfaceSetPattern(L"ansi31") != RTNORM || appInterfacePattern() != L"ansi31")
        return 21;
    if (appInterfaceSetPattern(L"NOSUCHPATTERN") != RTERROR || appInterfacePattern() != L"ansi31")
        return 22;
    if (appInterfaceSetPattern(L"ANGLE") != RTNORM || appInterfacePattern() != L"ANGLE")
        return 23;

    // The framework asks these through the interface it is handed.
    ITavoAppInterface *face = shell->GetTavoAppInterface();
    if (!face)
        return 11;
    // The thread of the user interface is the one running the event loop.
    if (face->GetUIThreadID() == 0 || face->GetUIThreadID() != static_cast<int>(::gettid()))
        return 30;
    IMorvaProduct *product = face->GetTavoProduct();
    if (!product || product != tavoGetProduct())
        return 31;
    // The text screen is the history window of the main window's command line.
    auto *screen = qobject_cast<PVUI::CommandLineHistory *>(
            static_cast<QWidget *>(face->GetTavoCmdTextScreen()));
    if (!screen || !screen->editor() || screen->editor()->window() != app.mainWindow())
        return 32;

    // Another window takes the focus; the main frame takes it back.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != &other && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (QApplication::activeWindow() != &other)
        return 40;
    if (face->SetFocusOnTavoMainFrame() != 1)
        return 41;
    clock.restart();
    while (QApplication::activeWindow() != app.mainWindow() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (QApplication::activeWindow() != app.mainWindow())
        return 42;
    return 0;
}

} // namespace

TEST_F(PvShellAppInterfaceTest, TheRunsInterfaceAndSupportFilesServeTheOpenDrawing)
{
    const std::string sample = pvProgramFolder() + "/../Resources/Samples/sample.dxf";
    char **argv = arguments({QByteArray::fromStdString(sample)});
    const QString config = data.path() + QStringLiteral("/config");
    EXPECT_EXIT(
            {
                // A settings store of the run's own: no saved search path of another run.
                qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
                PVUI::Application app(argc, argv);
                bool done = false;
                QElapsedTimer clock;
                clock.start();
                auto *timer = new QTimer(&app);
                QObject::connect(timer, &QTimer::timeout, &app, [&] {
                    if (done)
                        return;
                    if (clock.elapsed() > 60000) {
                        done = true;
                        app.exit(99);
                        return;
                    }
                    if (!app.workbench() || QThread::currentThread()->loopLevel() == 0
                        || !GetTavoAppCtxActiveDocData())
                        return;
                    done = true;
                    const int code = appInterfaceChecks(app);
                    if (code != 0)
                        std::fprintf(stderr, "check %d failed\n", code);
                    app.exit(code);
                });
                timer->start(10);
                std::_Exit(app.run());
            },
            ::testing::ExitedWithCode(0), "");
}
