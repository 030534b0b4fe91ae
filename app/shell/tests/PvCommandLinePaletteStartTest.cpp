// A whole run of the application object: the command line's palette reaches the framework
// through the workbench's services and the main frame.
#include "KtEdFlatFunctions.h"
#include "PvApplication.h"
#include "PvShellRunSupport.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include "CTavoDwgDoc.h"
#include "CommandLineWidget.h"
#include "CommandLineWidgetPrivate.h"
#include "ServicesInterface.h"
#include "Workbench.h"

namespace {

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
                        if (!workbench || QThread::currentThread()->loopLevel() == 0)
                            return;
                        timer->stop();
                        ITavoAppInterface *framework = GetTavoAppInterface();
                        auto *bar = new PVUI::CommandLineWidget(workbench);
                        if (!framework
                            || framework->GetTavoCmdLinePalette() != bar->cmdLinePalette())
                            failures |= 1;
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

} // namespace
