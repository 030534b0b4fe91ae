#include "KtRxDLinkerFunctions.h"
#include "KtRxDynamicLinkerImp.h"
#include "PvHeap.h"
#include "PvKernel32.h"
#include "PvRxLinkerTestHost.h"
#include "PvTestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// Notes every notice as "<kind> <file name part>".
class RecordingReactor : public KtRxDLinkerReactor
{
public:
    void rxAppWillBeLoaded(const wchar_t *name) override { note(L"willLoad", name); }

    void rxAppLoaded(const wchar_t *name) override { note(L"loaded", name); }

    void rxAppLoadAborted(const wchar_t *name) override { note(L"loadAborted", name); }

    void rxAppWillBeUnloaded(const wchar_t *name) override { note(L"willUnload", name); }

    void rxAppUnloaded(const wchar_t *name) override { note(L"unloaded", name); }

    void rxAppUnloadAborted(const wchar_t *name) override { note(L"unloadAborted", name); }

    std::vector<std::wstring> notices;

private:
    void note(const wchar_t *kind, const wchar_t *name)
    {
        std::wstring text(name ? name : L"");
        const std::size_t slash = text.rfind(L'/');
        notices.push_back(std::wstring(kind) + L" "
                          + (slash == std::wstring::npos ? text : text.substr(slash + 1)));
    }
};

class KtRxDynamicLinkerTest : public PvRxLinkerFixture
{
protected:
    void SetUp() override
    {
        PvRxLinkerFixture::SetUp();
        if (linker)
            linker->addReactor(&reactor);
    }

    void TearDown() override
    {
        if (linker) {
            linker->removeReactor(&reactor);
            // Leave no plug-in behind for the next test.
            for (const wchar_t *name : {L"PvRxTestAccept.dll", L"PvRxTestService.dll"}) {
                while (KtRxDynLoadModuleProxy *record =
                               linker->findRxModuleProxyByModuleName(name, false)) {
                    record->setLocked(false);
                    if (!linker->unloadModule(name, false))
                        break;
                }
            }
        }
        PvRxLinkerFixture::TearDown();
    }

    int count(const std::wstring &text) const
    {
        int n = 0;
        for (const std::wstring &shown : host.shown)
            n += shown == text;
        return n;
    }

    RecordingReactor reactor;
};

} // namespace

TEST_F(KtRxDynamicLinkerTest, LoadInitialisesOnceAndCountsFurtherLoads)
{
    const std::wstring path = pvRxTestProgramFolder() + L"PvRxTestAccept.dll";
    ASSERT_TRUE(linker->loadModule(path.c_str(), true, false));
    EXPECT_TRUE(ktrxAppIsLoaded(L"PvRxTestAccept.dll"));
    EXPECT_TRUE(host.wasShown(L"PvRxTestAccept.dll loaded."));
    EXPECT_EQ(count(L"accept:1"), 1);

    // A second load of the loaded module is a reference, not a new module.
    ASSERT_TRUE(linker->loadModule(path.c_str(), false, false));
    EXPECT_EQ(count(L"accept:1"), 1);
    EXPECT_EQ(linker->findRxModuleProxyByModuleName(L"PVRXTESTACCEPT.DLL", false)->moduleRefCount(),
              2);
    EXPECT_EQ(linker->loadedModuleCount(), 1);

    // As a command it is refused with a message.
    EXPECT_FALSE(linker->loadModule(path.c_str(), true, true));
    EXPECT_TRUE(host.wasShown(L"is already loaded"));

    EXPECT_TRUE(linker->unloadModule(L"/elsewhere/PvRxTestAccept.dll", false));
    EXPECT_TRUE(linker->isModuleLoaded(L"PvRxTestAccept.dll"));
    EXPECT_EQ(count(L"accept:2"), 0);
    EXPECT_TRUE(linker->unloadModule(L"PvRxTestAccept.dll", false));
    EXPECT_FALSE(linker->isModuleLoaded(L"PvRxTestAccept.dll"));
    EXPECT_EQ(count(L"accept:2"), 1);
    const std::vector<std::wstring> expected = {
            L"willLoad PvRxTestAccept.dll", L"loaded PvRxTestAccept.dll",
            L"willUnload PvRxTestAccept.dll", L"unloaded PvRxTestAccept.dll"};
    EXPECT_EQ(reactor.notices, expected);
}

TEST_F(KtRxDynamicLinkerTest, BareModuleNameHasAKey)
{
    ASSERT_TRUE(ktrxLoadModule(L"PvRxTestAccept.dll", false, false));
    KtArray<wchar_t *> *names = ktrxLoadedApps();
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->logicalLength(), 1);
    EXPECT_STREQ((*names)[0], L"PvRxTestAccept.dll");
    for (int i = 0; i < names->logicalLength(); ++i)
        _pvFree((*names)[i]);
    delete names;
    EXPECT_TRUE(ktrxUnloadModule(L"PvRxTestAccept.dll", false));
    EXPECT_FALSE(ktrxAppIsLoaded(L"PvRxTestAccept.dll"));
}

TEST_F(KtRxDynamicLinkerTest, RefusedInitialiseUnloadsAgainInOrder)
{
    EXPECT_FALSE(linker->loadModule(L"PvRxTestRefuse.dll", true, false));
    EXPECT_FALSE(ktrxAppIsLoaded(L"PvRxTestRefuse.dll"));
    EXPECT_EQ(count(L"refuse:2"), 1);
    const std::vector<std::wstring> expected = {
            L"willLoad PvRxTestRefuse.dll", L"willUnload PvRxTestRefuse.dll",
            L"unloaded PvRxTestRefuse.dll", L"loadAborted PvRxTestRefuse.dll"};
    EXPECT_EQ(reactor.notices, expected);
    ASSERT_FALSE(host.internal.recorder.lines.empty());
    EXPECT_EQ(host.internal.recorder.lines.back(), L"krx PvRxTestRefuse.dll load failure");
    EXPECT_EQ(host.internal.current, nullptr);
}

TEST_F(KtRxDynamicLinkerTest, LibrariesThatAreNoPluginsOfThisVersionAreNotKept)
{
    for (const wchar_t *name : {L"PvRxTestNoVersion.dll", L"PvRxTestOldApi.dll"}) {
        SCOPED_TRACE(std::string(pvWideToUtf8(name)));
        host.shown.clear();
        EXPECT_FALSE(linker->loadModule(name, true, false));
        EXPECT_FALSE(ktrxAppIsLoaded(name));
        ASSERT_EQ(host.shown.size(), 2u);
        EXPECT_NE(host.shown[0].find(L"not a plug-in module of this version"), std::wstring::npos);
        EXPECT_NE(host.shown[1].find(L"Unable to load"), std::wstring::npos);
        EXPECT_EQ(GetModuleHandle(name), nullptr);
    }
    EXPECT_TRUE(reactor.notices.empty());
    EXPECT_FALSE(linker->loadModule(L"NoSuchPlugin.dll", false, false));
}

TEST_F(KtRxDynamicLinkerTest, LockedModuleRefusesToUnload)
{
    ASSERT_TRUE(linker->loadModule(L"PvRxTestAccept.dll", false, false));
    KtRxDynLoadModuleProxy *record =
            linker->findRxModuleProxyByModuleName(L"PvRxTestAccept.dll", true);
    ASSERT_TRUE(ktrxLockApplication(record));
    EXPECT_TRUE(ktrxApplicationIsLocked(L"PvRxTestAccept.dll"));
    EXPECT_FALSE(linker->unloadModule(L"PvRxTestAccept.dll", false));
    EXPECT_TRUE(host.wasShown(L"locked or busy"));
    EXPECT_EQ(record->moduleRefCount(), 1);
    ASSERT_TRUE(ktrxUnlockApplication(record));
    EXPECT_TRUE(linker->unloadModule(L"PvRxTestAccept.dll", false));
    EXPECT_TRUE(linker->isAppMDIAware(L"PvRxTestAccept.dll"));
    EXPECT_TRUE(linker->isAppBusy(L"PvRxTestAccept.dll"));
    EXPECT_FALSE(linker->isApplicationLocked(L"PvRxTestAccept.dll"));
}

TEST_F(KtRxDynamicLinkerTest, ServicesFollowTheirModule)
{
    EXPECT_TRUE(ktrxServiceIsRegistered(L"KernelServices"));
    // The kernel services belong to the runtime library, so its symbols are found through them.
    EXPECT_EQ(ktrxGetServiceSymbolAddr(L"KernelServices", "_Z14ktrxLoadModulePKwbb"),
              reinterpret_cast<void *>(&ktrxLoadModule));

    ASSERT_TRUE(linker->loadModule(L"PvRxTestService.dll", false, false));
    EXPECT_TRUE(ktrxServiceIsRegistered(L"PvRxTestServiceA"));
    EXPECT_TRUE(ktrxServiceIsRegistered(L"PvRxTestServiceB"));
    auto symbol = reinterpret_cast<int (*)()>(
            ktrxGetServiceSymbolAddr(L"PvRxTestServiceB", "pvRxTestServiceSymbol"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol(), 42);

    // The module throws on this message; the exception stays inside the linker.
    EXPECT_NO_THROW(linker->sendMessageToAllApp(KtRx::kLoadDwgMsg, nullptr));
    EXPECT_EQ(count(L"service:3"), 1);
    EXPECT_FALSE(linker->sendMessageToApp(L"PvRxTestServiceA", KtRx::kLoadDwgMsg, nullptr));

    ASSERT_TRUE(linker->unloadModule(L"PvRxTestService.dll", false));
    EXPECT_FALSE(ktrxServiceIsRegistered(L"PvRxTestServiceA"));
    EXPECT_FALSE(ktrxServiceIsRegistered(L"PvRxTestServiceB"));
    EXPECT_TRUE(ktrxServiceIsRegistered(L"KernelServices"));
}

TEST_F(KtRxDynamicLinkerTest, ModuleListLoadsOnlyTrustedModulesAndStopsOnAnOverlongLine)
{
    // The lists and the outside plug-in go to a scratch folder made current for the test.
    const PvTempDir scratch("rxlinker");
    ASSERT_TRUE(scratch.isValid());

    struct CurrentFolder
    {
        std::filesystem::path before = std::filesystem::current_path();

        ~CurrentFolder()
        {
            std::error_code ec;
            std::filesystem::current_path(before, ec);
        }
    } restore;

    std::filesystem::current_path(scratch.path());

    // A copy of a plug-in outside the program's folder: the host finds it, the list may not
    // load it until its folder is a support folder.
    const std::string folder = std::filesystem::current_path().string();
    {
        std::ifstream in(pvWideToUtf8(pvRxTestProgramFolder().c_str()) + "libPvRxTestAccept.so",
                         std::ios::binary);
        std::ofstream out(folder + "/libOutside.so", std::ios::binary);
        out << in.rdbuf();
    }
    host.aliases[L"Outside.dll"] = pvUtf8ToWide((folder + "/Outside.dll").c_str());
    linker->setSupportFolders(L"");
    std::ofstream("modules.lst") << "; plug-ins\n"
                                 << "PvRxTestAccept.dll\n"
                                 << "../bin/PvRxTestService.dll\n"
                                 << "Outside.dll\n"
                                 << std::string(2000, 'x') << "\n"
                                 << "PvRxTestService.dll\n";
    EXPECT_FALSE(linker->initListedModules(L"modules.lst"));
    EXPECT_TRUE(ktrxAppIsLoaded(L"PvRxTestAccept.dll"));
    EXPECT_FALSE(ktrxAppIsLoaded(L"PvRxTestService.dll"));
    EXPECT_FALSE(ktrxAppIsLoaded(L"Outside.dll"));

    linker->setSupportFolders(pvUtf8ToWide((folder + ";").c_str()).c_str());
    std::ofstream("trusted.lst") << "Outside.dll\n";
    EXPECT_TRUE(linker->initListedModules(L"trusted.lst"));
    EXPECT_TRUE(ktrxAppIsLoaded(L"Outside.dll"));
    EXPECT_TRUE(linker->unloadModule(L"Outside.dll", false));
    linker->setSupportFolders(nullptr);
}
