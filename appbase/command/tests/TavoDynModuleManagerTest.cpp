// Loading, finding and unloading modules of the four kinds through the module manager.

#include "TavoDynModuleManager.h"

#include "KtApDocImpManager.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinker.h"
#include "PvAfxResource.h"
#include "PvProgramPaths.h"
#include "PvTestDocShell.h"
#include "PvTestModules.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const wchar_t kCmdModule[] = L"PvTestCmdModule.dll";

std::wstring programFolder()
{
    wchar_t folder[1024] = {};
    return GetProgramPath(folder, 1024) > 0 ? std::wstring(folder) : std::wstring();
}

std::string pvUtf8OfProgramFolder()
{
    return std::filesystem::path(programFolder()).string();
}

/// A dynamic linker that loads a plug-in module as a plain library and remembers the paths it
/// was asked for.
class PvTestModuleLinker : public KtRxDynamicLinker
{
public:
    void *getSymbolAddress(const wchar_t *, const char *) override { return nullptr; }

    void *getSymbolAddress(const wchar_t *, const wchar_t *) override { return nullptr; }

    bool initListedModules(const wchar_t *) override { return false; }

    bool loadModule(const wchar_t *fileName, bool, bool) override
    {
        loads.emplace_back(fileName ? fileName : L"");
        library = LoadLibrary(fileName);
        return library != nullptr;
    }

    bool loadApp(const wchar_t *, TavoApp::LoadReasons, bool, bool) override { return false; }

    KtRxObject *registerService(const wchar_t *, KtRxService *) override { return nullptr; }

    bool unloadModule(const wchar_t *fileName, bool) override
    {
        unloads.emplace_back(fileName ? fileName : L"");
        if (!library)
            return false;
        (void)FreeLibrary(library);
        library = nullptr;
        return true;
    }

    bool unloadApp(const wchar_t *, bool) override { return false; }

    void addReactor(KtRxDLinkerReactor *) override {}

    void removeReactor(KtRxDLinkerReactor *) override {}

    bool isApplicationLocked(const wchar_t *) override { return false; }

    bool lockApplication(void *) override { return false; }

    bool unlockApplication(void *) override { return false; }

    bool isAppMDIAware(const wchar_t *) override { return true; }

    bool registerAppMDIAware(void *) override { return false; }

    bool registerAppNotMDIAware(void *) override { return false; }

    bool isAppBusy(const wchar_t *) override { return true; }

    void setAppBusy(const wchar_t *, bool) override {}

    const wchar_t *ProductKey() override { return nullptr; }

    unsigned int ProductLcid() override { return 0; }

    std::vector<std::wstring> loads;
    std::vector<std::wstring> unloads;
    HMODULE library = nullptr;
};

/// Puts the test linker in the system registry for the scope.
struct PvTestLinkerScope
{
    PvTestLinkerScope() { saved = ktrxSysRegistry()->atPut(L"DynamicLinker", &linker); }

    ~PvTestLinkerScope() { (void)ktrxSysRegistry()->atPut(L"DynamicLinker", saved); }

    PvTestLinkerScope(const PvTestLinkerScope &) = delete;
    PvTestLinkerScope &operator=(const PvTestLinkerScope &) = delete;

    PvTestModuleLinker linker;
    KtRxObject *saved = nullptr;
};

class TavoDynModuleManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(system.ready()); }

    PvTestModuleSystem system;
};

} // namespace

TEST_F(TavoDynModuleManagerTest, CommandModuleLoadedTwiceIsInitialisedOnceAndUnloadedByOneUnload)
{
    TavoWin32DynModuleManager *manager = system.manager;
    ASSERT_TRUE(manager->loadBuildInCmdModule(kCmdModule));
    ASSERT_TRUE(manager->loadBuildInCmdModule(kCmdModule));
    EXPECT_EQ(system.counters->initialize, 1);
    EXPECT_EQ(system.counters->registCommand, 1);
    EXPECT_EQ(system.counters->registResult, TavoCmd::kCmdRegistered);
    EXPECT_GE(system.store->findCommandIndexByGlobalName(PV_TEST_CMD_MODULE_COMMAND), 0);
    // The registration was closed again.
    EXPECT_FALSE(system.store->isOpenForRegist());

    // Keys ignore case.
    EXPECT_TRUE(manager->isBuildInCmdModuleLoaded(L"pvtestcmdmodule.DLL"));
    EXPECT_TRUE(manager->isModuleLoaded(L"PVTESTCMDMODULE.dll"));
    EXPECT_FALSE(manager->isResourceModuleLoaded(kCmdModule));
    EXPECT_FALSE(manager->isKrxModuleLoaded(kCmdModule));

    // The library handle finds the module that holds it.
    HINSTANCE instance = manager->getModuleInstance(L"pvTestCmdModule.dll");
    ASSERT_NE(instance, nullptr);
    ITavoDynLoadedModule *byHandle = manager->getTavoModuleObject(instance);
    ASSERT_NE(byHandle, nullptr);
    EXPECT_EQ(byHandle, manager->getTavoModuleObject(kCmdModule));
    EXPECT_STREQ(byHandle->moduleName(), kCmdModule);
    EXPECT_TRUE(byHandle->isBuildInCmdModule());
    EXPECT_NE(byHandle->getProcEntry("GetTavoCmdApplication"), nullptr);
    EXPECT_EQ(byHandle->getProcEntry(""), nullptr);
    EXPECT_EQ(manager->getTavoModuleObject(static_cast<void *>(nullptr)), nullptr);
    int elsewhere = 0;
    EXPECT_EQ(manager->getTavoModuleObject(static_cast<void *>(&elsewhere)), nullptr);

    // An unload of another kind leaves the module loaded and registered.
    manager->unloadInternalModule(kCmdModule);
    manager->unloadResourceModule(kCmdModule);
    manager->unloadKrxModule(kCmdModule);
    EXPECT_TRUE(manager->isBuildInCmdModuleLoaded(kCmdModule));
    EXPECT_EQ(system.counters->unregistCommand, 0);

    manager->unloadBuildInCmdModule(L"PVTESTCMDMODULE.DLL");
    EXPECT_EQ(system.counters->unregistCommand, 1);
    EXPECT_EQ(system.counters->uninitialize, 1);
    EXPECT_EQ(system.store->findCommandIndexByGlobalName(PV_TEST_CMD_MODULE_COMMAND), -1);
    EXPECT_FALSE(system.store->isOpenForRegist());
    EXPECT_FALSE(manager->isModuleLoaded(kCmdModule));
    EXPECT_EQ(manager->getModuleInstance(kCmdModule), nullptr);
    EXPECT_EQ(manager->getTavoModuleObject(instance), nullptr);

    // Unloading what is no longer there does nothing.
    manager->unloadBuildInCmdModule(kCmdModule);
    EXPECT_EQ(system.counters->unregistCommand, 1);
}

TEST_F(TavoDynModuleManagerTest, FailedCommandModuleLoadRegistersNothing)
{
    struct Case
    {
        const char *name;
        const wchar_t *module;
    };

    const Case cases[] = {
            {"no name", nullptr},
            {"empty name", L""},
            {"no such library", L"PvNoSuchCmdModule.dll"},
            {"no application entry", L"PvTestFiberFour.dll"},
            {"initialisation refused", L"PvTestCmdModuleRefuse.dll"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(system.manager->loadBuildInCmdModule(c.module));
        if (c.module) {
            EXPECT_FALSE(system.manager->isModuleLoaded(c.module));
        }
        EXPECT_EQ(system.store->commandCount(), 0);
        EXPECT_FALSE(system.store->isOpenForRegist());
    }
    EXPECT_FALSE(system.manager->isModuleLoaded(nullptr));
    EXPECT_FALSE(system.manager->isModuleLoaded(L""));
    EXPECT_EQ(system.manager->getTavoModuleObject(static_cast<const wchar_t *>(nullptr)), nullptr);
}

TEST_F(TavoDynModuleManagerTest, FullPathNameIsRegisteredUnderItsLastComponent)
{
    const std::wstring path = programFolder() + kCmdModule;
    ASSERT_TRUE(system.manager->loadBuildInCmdModule(path.c_str()));
    EXPECT_TRUE(system.manager->isBuildInCmdModuleLoaded(kCmdModule));
    EXPECT_FALSE(system.manager->isModuleLoaded(path.c_str()));
    ITavoDynLoadedModule *module = system.manager->getTavoModuleObject(kCmdModule);
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->moduleName(), kCmdModule);
    EXPECT_EQ(std::wstring(module->moduleFullPath()), path);
    // The same module by its full path again, or by its name, is the loaded one.
    EXPECT_TRUE(system.manager->loadBuildInCmdModule(path.c_str()));
    EXPECT_TRUE(system.manager->loadBuildInCmdModule(kCmdModule));
    EXPECT_EQ(system.counters->initialize, 1);
}

TEST_F(TavoDynModuleManagerTest, ModuleNamesAndFullPaths)
{
    struct Case
    {
        const char *name;
        const wchar_t *module;
        bool fullPath;
        const wchar_t *nameAfter;
    };

    const Case cases[] = {
            {"plain name", L"PvSome.dll", false, L"PvSome.dll"},
            {"backslash path", L"C:\\apps\\PvSome.dll", true, L"PvSome.dll"},
            {"slash path", L"/opt/apps/PvSome.dll", true, L"PvSome.dll"},
            {"separator only first", L"\\PvSome.dll", false, L"\\PvSome.dll"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoDynLoadedWindowsModule module(c.module, true);
        EXPECT_EQ(module.isFullPathName(), c.fullPath);
        const std::wstring expected = c.fullPath ? c.module : programFolder() + c.module;
        EXPECT_EQ(std::wstring(module.moduleFullPath()), expected);
        EXPECT_STREQ(module.moduleName(), c.nameAfter);
        EXPECT_FALSE(module.isKRXModule() || module.isBuildInCmdModule()
                     || module.isResourceModule());
        EXPECT_EQ(module.getProcEntry("anything"), nullptr);
    }
    TavoDynLoadedWindowsModule unnamed(L"", true);
    EXPECT_EQ(unnamed.moduleName(), nullptr);
    EXPECT_EQ(unnamed.moduleFullPath(), nullptr);
    // A resource module never completes its full path.
    TavoDynLoadedResModule resource(L"PvSome.dll", true);
    EXPECT_EQ(resource.moduleFullPath(), nullptr);
}

TEST_F(TavoDynModuleManagerTest, UnloadingAllPlugInModulesLeavesTheOtherKindsLoaded)
{
    PvTestLinkerScope linker;
    TavoWin32DynModuleManager *manager = system.manager;
    ASSERT_TRUE(manager->loadInternalModule(L"PvTestFiberFour.dll"));
    ASSERT_TRUE(manager->loadBuildInCmdModule(kCmdModule));
    ASSERT_TRUE(manager->loadResourceModule(L"PvTestFiberThree.dll"));
    ASSERT_TRUE(manager->loadKrxModule(L"PvCoreUIO.dll"));
    ASSERT_EQ(linker.linker.loads.size(), 1u);
    EXPECT_EQ(linker.linker.loads[0], programFolder() + L"PvCoreUIO.dll");
    EXPECT_TRUE(manager->isKrxModuleLoaded(L"pvcoreuio.dll"));
    EXPECT_NE(manager->getModuleInstance(L"PvCoreUIO.dll"), nullptr);
    EXPECT_TRUE(manager->isResourceModuleLoaded(L"PvTestFiberThree.dll"));
    EXPECT_FALSE(manager->isBuildInCmdModuleLoaded(L"PvTestFiberFour.dll"));

    EXPECT_TRUE(UnloadAllKrxModule());
    EXPECT_FALSE(manager->isModuleLoaded(L"PvCoreUIO.dll"));
    ASSERT_EQ(linker.linker.unloads.size(), 1u);
    EXPECT_EQ(linker.linker.unloads[0], programFolder() + L"PvCoreUIO.dll");
    EXPECT_TRUE(manager->isModuleLoaded(L"PvTestFiberFour.dll"));
    EXPECT_TRUE(manager->isBuildInCmdModuleLoaded(kCmdModule));
    EXPECT_TRUE(manager->isResourceModuleLoaded(L"PvTestFiberThree.dll"));
    EXPECT_EQ(system.counters->unregistCommand, 0);

    // Everything else goes at shut-down (the fixture's), each module by its own steps.
    manager->unloadAll(false);
    EXPECT_FALSE(manager->isModuleLoaded(L"PvTestFiberFour.dll"));
    EXPECT_FALSE(manager->isModuleLoaded(kCmdModule));
    EXPECT_FALSE(manager->isModuleLoaded(L"PvTestFiberThree.dll"));
    EXPECT_EQ(system.counters->unregistCommand, 1);
    EXPECT_EQ(system.counters->uninitialize, 1);
}

TEST_F(TavoDynModuleManagerTest, AStringModuleThatIsUnloadedIsNoLongerCurrent)
{
    TavoWin32DynModuleManager *manager = system.manager;
    ASSERT_TRUE(manager->loadResourceModule(L"PvTestFiberThree.dll"));
    HINSTANCE loaded = manager->getModuleInstance(L"PvTestFiberThree.dll");
    ASSERT_NE(loaded, nullptr);
    HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(loaded);

    manager->unloadResourceModule(L"PvTestFiberThree.dll");
    EXPECT_FALSE(manager->isModuleLoaded(L"PvTestFiberThree.dll"));
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    AfxSetResourceHandle(before);
}

TEST_F(TavoDynModuleManagerTest, PlugInModuleThatTheLinkerCannotLoadIsNotRegistered)
{
    PvTestLinkerScope linker;
    EXPECT_FALSE(system.manager->loadKrxModule(L"PvNoSuchPlugIn.dll"));
    EXPECT_FALSE(system.manager->isModuleLoaded(L"PvNoSuchPlugIn.dll"));
    EXPECT_EQ(linker.linker.loads.size(), 1u);
}

TEST(TavoDynModuleManagement, ManagerLivesFromInitialisationToShutDown)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    EXPECT_EQ(GetTavoDynModuleManager(), nullptr);
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    TavoWin32DynModuleManager *manager = GetTavoDynModuleManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(TavoWin32DynModuleManager::InitialInstance(), manager);
    EXPECT_EQ(manager->getTavoDynModuleMgrInterface(), manager);
    EXPECT_NE(ktrxFindClass(L"TavoDynLoadedKRXModule"), nullptr);
    ASSERT_TRUE(manager->loadInternalModule(L"PvTestFiberFour.dll"));
    ShutdownTavoModuleManagementSystem();
    EXPECT_EQ(GetTavoDynModuleManager(), nullptr);
    EXPECT_TRUE(UnloadAllKrxModule());
}

TEST_F(TavoDynModuleManagerTest, ShutDownUnloadsACommandModuleByItsOwnSteps)
{
    // The kinds' runtime classes go first; the modules still leave through their own steps.
    ASSERT_TRUE(system.manager->loadBuildInCmdModule(kCmdModule));
    ShutdownTavoModuleManagementSystem();
    EXPECT_EQ(GetTavoDynModuleManager(), nullptr);
    EXPECT_EQ(system.counters->unregistCommand, 1);
    EXPECT_EQ(system.counters->uninitialize, 1);
    EXPECT_EQ(system.store->findCommandIndexByGlobalName(PV_TEST_CMD_MODULE_COMMAND), -1);
}

TEST_F(TavoDynModuleManagerTest, DocumentManagerTakesTheStringModuleTheManagerLoaded)
{
    // A library known to the manager as "MORVARes.dll" that the platform cannot find by that
    // name: a copy of a test module under that library name in a folder of its own.
    const PvTempDir scratch("pv-modules");
    ASSERT_TRUE(scratch.isValid());
    const std::filesystem::path folder(scratch.path());
    const std::filesystem::path copy = folder / "libMORVARes.so";
    std::filesystem::copy_file(std::filesystem::path(pvUtf8OfProgramFolder())
                                       / "libPvTestFiberFour.so",
                               copy, std::filesystem::copy_options::overwrite_existing);
    const std::wstring name = (folder / "MORVARes.dll").wstring();

    PvTestAppShell shell;
    KtApDocImpManager *documents = getKtApDocImpManager();
    ASSERT_NE(documents, nullptr);
    ASSERT_EQ(GetModuleHandle(L"MORVARes.dll"), nullptr);
    ASSERT_TRUE(system.manager->loadInternalModule(name.c_str()));
    HINSTANCE loaded = system.manager->getModuleInstance(L"MORVARes.dll");
    ASSERT_NE(loaded, nullptr);

    // The application's string module is current from start-up on; a pop never leaves none.
    HINSTANCE const initial = AfxGetResourceHandle();
    HINSTANCE before = reinterpret_cast<HINSTANCE>(&shell);
    AfxSetResourceHandle(before);
    EXPECT_EQ(documents->pushTavoResourceHandle(), Tavo::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), loaded);
    EXPECT_EQ(documents->popResourceHandle(), Tavo::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), before);

    // Without the manager's module the platform's handle serves; there is none here, and no
    // handle is pushed.
    system.manager->unloadInternalModule(L"MORVARes.dll");
    EXPECT_EQ(documents->pushTavoResourceHandle(), Tavo::eOk);
    EXPECT_EQ(AfxGetResourceHandle(), before);
    AfxSetResourceHandle(initial);
}
