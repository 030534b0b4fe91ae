// The answers of the host services base class that need no host environment, and the
// registration of services.
#include "KtDbHostApplicationServices.h"

#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvRxLinkerTestHost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Overrides only what the base leaves to the host.
class BareHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

// A host that reports the internal services of the linker tests.
class HostWithInternals : public BareHost
{
public:
    TavoInternalServices *tavoInternalServices() override { return &internal; }

    PvRxTestInternalServices internal;
};

struct RegisteredHost
{
    explicit RegisteredHost(KtDbHostApplicationServices *host)
    {
        (void)ktdbSetHostApplicationServices(host);
    }

    ~RegisteredHost() { (void)ktdbSetHostApplicationServices(nullptr); }
};

} // namespace

TEST(KtDbHostApplicationServices, ProductTextsAndNumbers)
{
    BareHost host;

    const struct
    {
        const char *name;
        const wchar_t *answer;
        const wchar_t *expected;
    } texts[] = {
            {"program", host.program(), L"pvdb"},
            {"product", host.product(), L"KRX"},
            {"companyName", host.companyName(), L"BELNIK"},
            {"releaseMajorMinorString", host.releaseMajorMinorString(), L"2017"},
            {"versionString", host.versionString(), L"2017"},
            {"getAlternateFontName", host.getAlternateFontName(), L""},
            {"getFontMapFileName", host.getFontMapFileName(), L""},
    };

    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.answer, nullptr);
        EXPECT_STREQ(t.answer, t.expected);
    }
    EXPECT_EQ(host.prodcode(), 4);
    EXPECT_EQ(host.releaseMajorVersion(), 0);
    EXPECT_EQ(host.getRegistryProductLCID(), GetSystemDefaultLCID());
    EXPECT_EQ(host.getModelerFlavor(), 0);
}

TEST(KtDbHostApplicationServices, UnsupportedServicesAnswerTheirStatus)
{
    BareHost host;
    wchar_t *name = nullptr;
    wchar_t local[1024] = {};
    const wchar_t *clients[4] = {};
    int count = 0;
    void *item = &host;

    const struct
    {
        const char *name;
        Tavo::ErrorStatus answer;
        Tavo::ErrorStatus expected;
    } cases[] = {
            {"selectFile",
             host.selectFile(nullptr, name, nullptr, 0, L"p", L"/", L"a", L"dwg", nullptr, nullptr,
                             nullptr, nullptr),
             Tavo::eNotHandled},
            {"mapFile", host.mapFile(name, L"a.dwg", 0, nullptr), Tavo::eNotHandled},
            {"registerSelectFileCallback", host.registerSelectFileCallback(L"app", nullptr),
             Tavo::eNotImplementedYet},
            {"getRegisteredSelectFileClients", host.getRegisteredSelectFileClients(clients, count),
             Tavo::eNotImplementedYet},
            {"registerMapFileCallback", host.registerMapFileCallback(L"app", nullptr),
             Tavo::eNotImplementedYet},
            {"getRegisteredFileMapClients", host.getRegisteredFileMapClients(clients, count),
             Tavo::eNotImplementedYet},
            {"registerMapFileNotification", host.registerMapFileNotification(L"app", nullptr),
             Tavo::eNotImplementedYet},
            {"getRemoteFile", host.getRemoteFile(L"http://h/a.dwg", local),
             Tavo::eNotImplementedYet},
            {"putRemoteFile", host.putRemoteFile(L"http://h/a.dwg", L"a.dwg"),
             Tavo::eNotImplementedYet},
            {"serializeOleItem", host.serializeOleItem(nullptr, nullptr), Tavo::eNotImplementedYet},
            {"getNewOleClientItem", host.getNewOleClientItem(item), Tavo::eNotImplementedYet},
            {"signingComplete", host.signingComplete(Tavo::eInvalidInput, L"m", nullptr),
             Tavo::eInvalidInput},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer, c.expected);
    }
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(local[0], L'\0');
}

TEST(KtDbHostApplicationServices, NullAndFalseAnswers)
{
    BareHost host;
    EXPECT_EQ(host.primaryClientForSelectFileCallback(), nullptr);
    EXPECT_EQ(host.primaryClientForMapFileCallback(), nullptr);
    EXPECT_EQ(host.plotSettingsValidator(), nullptr);
    EXPECT_EQ(host.layoutManager(), nullptr);
    EXPECT_EQ(host.tavoInternalServices(), nullptr);
    EXPECT_EQ(host.newClipBoundaryRectangular(), nullptr);
    EXPECT_EQ(host.newClipBoundaryPolygonal(), nullptr);
    EXPECT_EQ(host.newClipBoundaryArray(), nullptr);
    EXPECT_EQ(host.getRegistryProductRootKey(), nullptr);
    EXPECT_EQ(host.getEnv(L"PATH"), nullptr);
    EXPECT_EQ(host.getColorBookLocation(), nullptr);
    EXPECT_EQ(host.tavoInternalGetvar(L"OSMODE"), nullptr);
    EXPECT_EQ(host.defaultUndoController(), nullptr);
    EXPECT_EQ(host.workingTransactionManager(), nullptr);
    EXPECT_EQ(host.workingDatabase(), nullptr);
    EXPECT_EQ(host.workingGlobals(), nullptr);

    wchar_t *url = nullptr;
    wchar_t buffer[16] = L"untouched";
    EXPECT_FALSE(host.setMapFlag(true));
    EXPECT_FALSE(host.userBreak());
    EXPECT_FALSE(host.doFullCRCCheck());
    EXPECT_FALSE(host.isURL(L"http://h/a.dwg"));
    EXPECT_FALSE(host.isRemoteFile(L"a.dwg", buffer));
    EXPECT_FALSE(host.launchBrowserDialog(url, L"t", L"Open", L"/"));
    EXPECT_FALSE(host.supportsMultiRedo());
    EXPECT_FALSE(host.cacheSymbolIndices());
    EXPECT_FALSE(host.getPassword(L"a.dwg", 0, buffer, 16));
    EXPECT_STREQ(buffer, L"untouched");
    EXPECT_EQ(host.getTempPath(16, buffer), 0u);
    EXPECT_STREQ(buffer, L"untouched");
}

TEST(KtDbHostApplicationServices, MessagesFlagAndPlotDefaults)
{
    BareHost host;
    EXPECT_TRUE(host.readyToDisplayMessages());
    host.enableMessageDisplay(false);
    EXPECT_FALSE(host.readyToDisplayMessages());
    host.enableMessageDisplay(true);
    EXPECT_TRUE(host.readyToDisplayMessages());

    wchar_t device[8] = L"plotter";
    wchar_t styles[8] = L"mono";
    host.getDefaultPlotCfgInfo(device, styles);
    EXPECT_STREQ(device, L"");
    EXPECT_STREQ(styles, L"");
}

TEST(KtDbHostApplicationServices, ProgressMeterDoesNothing)
{
    BareHost host;
    KtDbHostApplicationProgressMeter *meter = host.newProgressMeter();
    ASSERT_NE(meter, nullptr);
    meter->start(L"loading");
    meter->setLimit(10);
    meter->meterProgress();
    meter->stop();
    EXPECT_EQ(meter->setStatusBarProgressMeterPos(5), -1);
    delete meter;
}

TEST(KtDbHostApplicationServices, InetStatusMapping)
{
    BareHost host;

    const struct
    {
        int status;
        int expected;
    } cases[] = {{0, 20050}, {19999, 20050}, {20000, 20050}, {20001, 20001}, {20050, 20050}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(int(host.mapInetStatusToTavoStatus(Tavo::ErrorStatus(c.status))), c.expected);
    }
}

TEST(KtDbHostApplicationServices, RegisteringAndRemovingServices)
{
    ASSERT_EQ(s_pServices, nullptr);
    EXPECT_EQ(ktdbHostAppMinorVersion(), 1);

    HostWithInternals host;
    host.internal.minorVersion = 7;
    {
        RegisteredHost registered(&host);
        EXPECT_EQ(s_pServices, &host);
        EXPECT_EQ(ktdbHostAppMinorVersion(), 7);
        EXPECT_EQ(host.releaseMinorVersion(), 7);
    }
    EXPECT_EQ(s_pServices, nullptr);
    EXPECT_EQ(host.releaseMinorVersion(), 1);

    // Services without internal services report like no services.
    BareHost bare;
    RegisteredHost registered(&bare);
    EXPECT_EQ(ktdbHostAppMinorVersion(), 1);
}

TEST(KtDbHostApplicationServices, RootFoldersAreTheProgramPathReadOnce)
{
    BareHost host;
    const wchar_t *roamable = nullptr;
    ASSERT_EQ(host.getRoamableRootFolder(roamable), Tavo::eOk);
    ASSERT_NE(roamable, nullptr);
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(pvWideToUtf8(roamable), exe.string());

    const wchar_t *again = nullptr;
    const wchar_t *local = nullptr;
    EXPECT_EQ(host.getRoamableRootFolder(again), Tavo::eOk);
    EXPECT_EQ(host.getLocalRootFolder(local), Tavo::eOk);
    EXPECT_EQ(again, roamable); // the cached text, not a new reading
    EXPECT_EQ(local, roamable);
}

TEST(KtDbHostApplicationServicesDeathTest, FatalErrorPrintsAndFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BareHost host;
    EXPECT_EXIT(host.fatalError(L"drawing %ls lost %d objects", L"a.dwg", 3),
                ::testing::ExitedWithCode(1), "drawing a.dwg lost 3 objects");
    EXPECT_EXIT(host.fatalError(nullptr), ::testing::ExitedWithCode(1), "fatal error");
}
