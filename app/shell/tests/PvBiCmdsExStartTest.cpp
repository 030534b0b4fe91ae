// The extended command module in a whole run of the program, in a child process: start-up loads
// it by name, and AREA and LIST are in the command store while the program runs.

#include "PvApplication.h"
#include "PvShellRunSupport.h"
#include "TavoCmdLifecycleService.h"
#include "TavoCommandStore.h"
#include "TavoDynModuleManager.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <memory>

#include "Workbench.h"

namespace {

class PvBiCmdsExStartTest : public PvShellRunTest
{};

/// Whether the running program's store holds name from the extended command module with flags.
bool bicmdsexStartHolds(const wchar_t *name, unsigned int flags)
{
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    if (!store)
        return false;
    std::unique_ptr<TavoCmdLifecycleService> service(store->findCommandByGlobalName(name));
    auto *builtIn = dynamic_cast<TavoBuildInCmdLifecycleService *>(service.get());
    ITavoCommandFactory *factory = builtIn ? builtIn->factory() : nullptr;
    return factory && std::wcscmp(factory->module(), L"PvBiCmdsEx.dll") == 0
           && factory->flags() == flags;
}

TEST_F(PvBiCmdsExStartTest, TheRunLoadsTheExtendedCommandModuleWithAreaAndList)
{
    char **argv = arguments({});
    EXPECT_EXIT(
            {
                int result = 9; // the loop never ran
                {
                    PVUI::Application app(argc, argv);
                    auto *timer = new QTimer(&app);
                    QObject::connect(timer, &QTimer::timeout, &app, [&] {
                        if (!app.workbench() || QThread::currentThread()->loopLevel() == 0)
                            return;
                        TavoWin32DynModuleManager *modules = GetTavoDynModuleManager();
                        if (!modules || !modules->isBuildInCmdModuleLoaded(L"PvBiCmdsEx.dll"))
                            result = 1;
                        else if (!bicmdsexStartHolds(L"AREA", 1))
                            result = 2;
                        else if (!bicmdsexStartHolds(L"LIST", 2))
                            result = 3;
                        else
                            result = 0;
                        app.exit(0);
                    });
                    timer->start(1);
                    (void)app.run();
                }
                std::_Exit(result);
            },
            ::testing::ExitedWithCode(0), "");
}

} // namespace
