// The host services' defaults in a program that links the runtime library alone: under the
// sanitizer's type check the library must find its own classes' type information, not the
// database library's.
#include "PvRxHostServices.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

class BareHost : public PvRxHostServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

} // namespace

TEST(PvRxHostServices, ProgramRunsWithoutTheDatabaseLibrary)
{
    EXPECT_EQ(dlopen("libPvDatabase.so", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    ASSERT_EQ(s_pServices, nullptr);
    EXPECT_EQ(ktdbHostAppMinorVersion(), 1);
}

TEST(PvRxHostServices, DefaultsAnswerThroughTheBase)
{
    BareHost host;
    PvRxHostServices &services = host;

    const wchar_t *roamable = nullptr;
    const wchar_t *local = nullptr;
    EXPECT_EQ(services.getRoamableRootFolder(roamable), services.getLocalRootFolder(local));
    EXPECT_EQ(roamable, local);

    EXPECT_TRUE(services.readyToDisplayMessages());
    services.enableMessageDisplay(false);
    EXPECT_FALSE(services.readyToDisplayMessages());

    EXPECT_EQ(services.defaultUndoController(), nullptr);
    EXPECT_EQ(services.workingTransactionManager(), nullptr);

    KtDbHostApplicationProgressMeter *meter = services.newProgressMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->setStatusBarProgressMeterPos(3), -1);
    delete meter;
}
