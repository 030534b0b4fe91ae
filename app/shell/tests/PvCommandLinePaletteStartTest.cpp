// A whole run of the application object: the command line's palette reaches the framework
// through the workbench's services and the main frame.
#include "KtEdFlatFunctions.h"
#include "PvApplication.h"
#include "PvShellRunSupport.h"
#include "TavoCmdLineDataSrc.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include "CTavoDwgDoc.h"
#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "CommandLineToolBar.h"
#include "CommandLineToolWindow.h"
#include "CommandLineWidget.h"
#include "CommandLineWidgetPrivate.h"
#include "ServicesInterface.h"
#include "Workbench.h"

namespace {

// Runs the whole application object in a child process and checks, from inside its event loop,
// that the palette GetTavoAppInterface() hands out belongs to the command line widget under the
// workbench. Each test starts a repeating timer before run(); its callback waits until the
// workbench exists and a loop is running, makes the checks once and ends the loop. Findings become
// the child's exit code, which is what the parent judges, and 0 means that nothing was found.
class PvCommandLinePaletteStartTest : public PvShellRunTest
{};

TEST_F(PvCommandLinePaletteStartTest, TheFrameworkFindsThePaletteOfTheLivingBar)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                int failures = 0;
                {
                    PVUI::Application app(argc, argv);
                    auto *timer = new QTimer(&app);
                    QObject::connect(timer, &QTimer::timeout, &app, [&] {
                        PVUI::Workbench *workbench = app.workbench();
                        // A tick can come while startup handles events without a running loop, and
                        // app.exit() does nothing then. Returning leaves the timer on, so the next
                        // tick looks again.
                        if (!workbench || QThread::currentThread()->loopLevel() == 0)
                            return;
                        timer->stop();
                        ITavoAppInterface *framework = GetTavoAppInterface();
                        auto *bar = new PVUI::CommandLineWidget(workbench);
                        if (!framework
                            || framework->GetTavoCmdLinePalette() != bar->cmdLinePalette())
                            failures |= 1;
                        // The bar goes while the workbench and the framework live on, so a palette
                        // still handed out afterwards would be a dangling pointer. A wrong palette
                        // before and a left one after add up to exit code 3.
                        delete bar;
                        if (framework && framework->GetTavoCmdLinePalette())
                            failures |= 2;
                        app.exit(0);
                    });
                    timer->start(1);
                    (void)app.run();
                }
                std::_Exit(failures);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST_F(PvCommandLinePaletteStartTest, TheFrameworkReachesTheCommandLineOfItsToolWindow)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                int failures = 0;
                {
                    PVUI::Application app(argc, argv);
                    auto *timer = new QTimer(&app);
                    QObject::connect(timer, &QTimer::timeout, &app, [&] {
                        PVUI::Workbench *workbench = app.workbench();
                        if (!workbench || QThread::currentThread()->loopLevel() == 0)
                            return;
                        timer->stop();
                        const auto windows = workbench->findChildren<PVUI::CommandLineToolWindow *>(
                                QString(), Qt::FindDirectChildrenOnly);
                        // No tool window, or more than one, gives a null bar, which ends the run
                        // with 1 below.
                        PVUI::CommandLineWidget *bar =
                                windows.size() == 1 ? windows.first()->commandLine() : nullptr;
                        ITavoAppInterface *framework = GetTavoAppInterface();
                        CTavoCmdLinePalette *palette =
                                framework ? framework->GetTavoCmdLinePalette() : nullptr;
                        if (!bar || !palette || palette != bar->cmdLinePalette()) {
                            // exit() only asks the loop to end; the return is what keeps a null
                            // bar or palette from the steps below.
                            app.exit(1);
                            return;
                        }
                        // The tool windows come with the first drawing; attached already,
                        // they stay as they are.
                        workbench->attachToolWindows();
                        // The bar sits in the tool bar that shows and hides it.
                        auto *toolBar = qobject_cast<PVUI::CommandLineToolBar *>(
                                windows.first()->container());
                        if (!toolBar || bar->parentWidget() != toolBar || toolBar->bar() != bar)
                            failures |= 2;
                        // What the framework binds is what the tool window's line shows.
                        TavoCmdLineDataSrc source;
                        source.HistoryPrompt(L"Specify first point:");
                        palette->BindCmdLineDataSrc(&source);
                        if (bar->editor()->dataSource() != &source
                            || bar->history()->dataSource() != &source)
                            failures |= 4;
                        palette->BindCmdLineDataSrc(nullptr);
                        // The cast is unchecked. It holds because palette was found equal to
                        // bar->cmdLinePalette() above.
                        auto *own = static_cast<PVUI::CommandLineWidgetPrivate *>(palette);
                        own->SetVisible(false);
                        // isHidden() tells an explicit hide whether or not the main window is on
                        // the screen, which isVisible() would mix in.
                        if (toolBar && !toolBar->isHidden())
                            failures |= 8;
                        own->SetVisible(true);
                        if (toolBar && toolBar->isHidden())
                            failures |= 8;
                        // The value comes back from run() and replaces failures there, so the
                        // early exit(1) is reported the same way. Bits 2 and 8 together give 10.
                        app.exit(failures);
                    });
                    timer->start(1);
                    failures = app.run();
                }
                std::_Exit(failures);
            },
            ::testing::ExitedWithCode(0), "");
}

} // namespace
