/*
 * Checks the resource manager's stack of resource handles against the handle that
 * AfxGetResourceHandle reports. The fixture makes a new manager with kBase current, so a test can
 * push away from kBase and follow the way back. A push makes its handle current, and a pop takes
 * the top entry off only while that entry's handle is still the current one. The tests go in
 * through the free functions as well as the manager's methods, then cover lookup by module name
 * and the separate stack of each fiber.
 */
#include "TavoResourceManager.h"

#include "KtRxModuleGlobal.h"
#include "PvAfxResource.h"
#include "PvTestFibers.h"
#include "TavoDynModuleManager.h"

#include <gtest/gtest.h>

namespace {

// Handles that stand for string modules; the manager only compares and passes them on.
int g_handleA;
int g_handleB;
int g_handleBase;
// Addresses of three distinct objects are non-null and differ from each other, so comparing two
// handles tells exactly which entry is current.
HINSTANCE const kA = &g_handleA;
HINSTANCE const kB = &g_handleB;
HINSTANCE const kBase = &g_handleBase;

/// A loaded module with a fixed name and library.
class PvTestResModule : public ITavoDynLoadedModule
{
public:
    // The name pointer is kept and not copied, so it must outlive the module; the tests pass
    // string literals.
    PvTestResModule(const wchar_t *name, HINSTANCE instance) : m_name(name), m_instance(instance) {}

    const wchar_t *moduleName() override { return m_name; }

    const wchar_t *moduleFullPath() override { return m_name; }

    HINSTANCE moduleInstance() override { return m_instance; }

    long sendMessage(int, void *, void *) override { return 0; }

    FARPROC getProcEntry(const char *) override { return nullptr; }

    bool isKRXModule() override { return false; }

    bool isBuildInCmdModule() override { return false; }

    bool isResourceModule() override { return true; }

private:
    const wchar_t *m_name;
    HINSTANCE m_instance;
};

// Every test starts from a new manager, with kBase current, in the application fiber.
class TavoResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stacks are kept per fiber, so the thread has to be running as the application fiber
        // before the manager is used. A failure here skips the test body.
        ASSERT_TRUE(pvTestEnsureAppFiber());
        // Read before kBase is set, so that TearDown can give the process back the handle it had.
        m_before = AfxGetResourceHandle();
        // Drops entries an earlier test may have left; GetInstance below then starts from an empty
        // stack.
        TavoResourceManagerImp::Destroy();
        AfxSetResourceHandle(kBase);
        manager = TavoResourceManagerImp::GetInstance();
    }

    void TearDown() override
    {
        TavoResourceManagerImp::Destroy();
        AfxSetResourceHandle(m_before);
    }

    TavoResourceManagerImp *manager = nullptr;

private:
    HINSTANCE m_before = nullptr;
};

TEST_F(TavoResourceManagerTest, TwoPushesAndTwoPopsRestoreTheFirstHandle)
{
    PvTestResModule moduleB(L"B.dll", kB);
    // The current handle goes from kBase to kA and then to kB, giving a depth of 2 with the
    // module's entry on top.
    ASSERT_TRUE(SetCurrentResourceModule(kA));
    ASSERT_TRUE(SetCurrentResourceModule(&moduleB));
    EXPECT_EQ(AfxGetResourceHandle(), kB);
    EXPECT_EQ(manager->resStackDepth(), 2);
    EXPECT_EQ(manager->currentManagedResModule(), &moduleB);
    // Names are compared without regard to case.
    EXPECT_TRUE(manager->isCurrentRes(L"b.DLL"));
    EXPECT_TRUE(manager->isCurrentRes(&moduleB));

    // The answer is the name of the entry taken off, not of the one that becomes current: B.dll
    // here, and null for the plain handle kA in the next restore.
    EXPECT_STREQ(RestorePreviousResource(), L"B.dll");
    EXPECT_EQ(AfxGetResourceHandle(), kA);
    // A plain handle has no name, and is not taken for any named module.
    EXPECT_EQ(manager->currentManagedRes(), nullptr);
    EXPECT_FALSE(manager->isCurrentRes(L"B.dll"));
    EXPECT_EQ(RestorePreviousResource(), nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), kBase);
    EXPECT_EQ(manager->resStackDepth(), 0);
    EXPECT_EQ(manager->curResInfo(), nullptr);

    // An empty stack pops nothing.
    EXPECT_EQ(manager->popResModule(), nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), kBase);
}

TEST_F(TavoResourceManagerTest, PushesWithoutAModuleChangeNothing)
{
    // A module object without an instance counts as no module, just as a null pointer does.
    PvTestResModule unloaded(L"Unloaded.dll", nullptr);
    // The casts pick the overload, since a bare nullptr would fit more than one pointer parameter.
    EXPECT_FALSE(manager->pushRes(static_cast<void *>(nullptr)));
    EXPECT_FALSE(manager->pushRes(static_cast<const ITavoDynLoadedModule *>(nullptr)));
    EXPECT_FALSE(manager->pushRes(&unloaded));
    EXPECT_FALSE(SetCurrentResourceName(L""));
    EXPECT_FALSE(SetCurrentResourceName(nullptr));
    EXPECT_FALSE(SetCurrentResourceName(L"PvNoSuchStrings.dll"));
    EXPECT_EQ(manager->resStackDepth(), 0);
    EXPECT_EQ(AfxGetResourceHandle(), kBase);
    EXPECT_FALSE(manager->isCurrentRes(L""));
    EXPECT_FALSE(manager->isCurrentRes(static_cast<const ITavoDynLoadedModule *>(nullptr)));
}

TEST_F(TavoResourceManagerTest, PopAfterAChangeBehindTheManagersBackRemovesNothing)
{
    ASSERT_TRUE(manager->pushRes(kA));
    AfxSetResourceHandle(kB);
    EXPECT_EQ(manager->popResModule(), nullptr);
    // The depth is what shows that the entry stayed, because a restore of a plain handle such as
    // kA answers null too.
    EXPECT_EQ(manager->resStackDepth(), 1);
    EXPECT_EQ(AfxGetResourceHandle(), kB);
    // Once the entry's handle is current again the pop goes through.
    AfxSetResourceHandle(kA);
    (void)manager->popRes();
    EXPECT_EQ(manager->resStackDepth(), 0);
    EXPECT_EQ(AfxGetResourceHandle(), kBase);
}

TEST_F(TavoResourceManagerTest, PopOfAnEntryPushedOnNoHandle)
{
    // The handle is cleared before both pushes, so neither entry has a previous handle to go back
    // to.
    AfxSetResourceHandle(nullptr);
    ASSERT_TRUE(manager->pushRes(kA));
    AfxSetResourceHandle(nullptr);
    ASSERT_TRUE(manager->pushRes(kB));
    // Nothing was current before B: the entry below becomes current again.
    (void)manager->popRes();
    EXPECT_EQ(AfxGetResourceHandle(), kA);
    // Nothing below either: the handle stays.
    (void)manager->popRes();
    EXPECT_EQ(AfxGetResourceHandle(), kA);
    EXPECT_EQ(manager->resStackDepth(), 0);
}

TEST_F(TavoResourceManagerTest, SwitchAndSwitchBackKeepTheCurrentHandle)
{
    ASSERT_TRUE(manager->pushRes(kA));
    // The switch adds an entry, taking the depth from 1 to 2, yet kA stays current and kB does not
    // become so. The first switch back removes that entry, and the second removes the pushed one
    // and returns to kBase.
    EXPECT_TRUE(manager->doResSwitch(kB));
    EXPECT_EQ(AfxGetResourceHandle(), kA);
    EXPECT_EQ(manager->resStackDepth(), 2);
    EXPECT_TRUE(manager->doResSwitchBack());
    EXPECT_EQ(AfxGetResourceHandle(), kA);
    EXPECT_EQ(manager->resStackDepth(), 1);
    EXPECT_TRUE(manager->doResSwitchBack());
    EXPECT_EQ(AfxGetResourceHandle(), kBase);
    // With the stack already empty, switching back still answers true and leaves the handle alone.
    EXPECT_TRUE(manager->doResSwitchBack());
    EXPECT_EQ(AfxGetResourceHandle(), kBase);
}

TEST_F(TavoResourceManagerTest, PushByNamePrefersTheModuleManagersModule)
{
    // Another test in the same process may already have started this system, so it is initialized
    // only when absent.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    TavoWin32DynModuleManager *modules = GetTavoDynModuleManager();
    // Loaded through the module manager first, so that the push by name can find the module object
    // and keep it in its entry.
    ASSERT_TRUE(modules->loadResourceModule(L"MORVARes.dll"));
    const ITavoDynLoadedModule *morva = modules->getTavoModuleObject(L"MORVARes.dll");
    ASSERT_NE(morva, nullptr);

    ASSERT_TRUE(SetCurrentResourceName(L"MORVARes.dll"));
    EXPECT_EQ(manager->curResInfo()->pModule, morva);
    EXPECT_EQ(AfxGetResourceHandle(), modules->getModuleInstance(L"MORVARes.dll"));
    EXPECT_TRUE(manager->isCurrentRes(L"morvares.dll"));

    // The fiber library is loaded by the platform only: a plain-handle entry.
    ASSERT_TRUE(SetCurrentResourceName(L"PvFiber.dll"));
    EXPECT_EQ(manager->curResInfo()->pModule, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(L"PvFiber.dll"));

    // Takes off the plain-handle entry, which has no name to answer; the module's entry below is
    // then on top and gives its name.
    EXPECT_EQ(RestorePreviousResource(), nullptr);
    EXPECT_STREQ(RestorePreviousResource(), L"MORVARes.dll");
    EXPECT_EQ(AfxGetResourceHandle(), kBase);
    // Both entries are popped by now, so none still refers to a module when the module manager
    // shuts down.
    ShutdownTavoModuleManagementSystem();
}

// Shared by the test and the fiber body. The initial -1 is no possible depth, so it shows when the
// body has not run.
struct PvResFiberRun
{
    ITavoResourceManager *manager;
    int depthSeen = -1;
};

// Each switch into the fiber runs one round: note the depth before the push, push kB, and return
// to the application fiber. The loop lets the next switch start another round.
void pvResFiberBody(void *data)
{
    auto *run = static_cast<PvResFiberRun *>(data);
    for (;;) {
        run->depthSeen = run->manager->resStackDepth();
        (void)run->manager->pushRes(kB);
        PvFiberLibrary::KtSwitchToFiber(TavoRuntimeContext::s_appRTContext);
    }
}

TEST_F(TavoResourceManagerTest, EachFiberHasAStackOfItsOwn)
{
    ASSERT_TRUE(manager->pushRes(kA));
    PvResFiberRun run{manager};
    void *fiber = PvFiberLibrary::KtCreateFiber(0, pvResFiberBody, &run);
    ASSERT_NE(fiber, nullptr);

    // The stacks are separate but the current handle is shared, so kB is still current after the
    // return.
    PvFiberLibrary::KtSwitchToFiber(fiber);
    // The other fiber started empty, and its push left this one's depth as it was.
    EXPECT_EQ(run.depthSeen, 0);
    EXPECT_EQ(manager->resStackDepth(), 1);
    // The second round finds the one entry left by the first, hence a depth of 1 before it pushes
    // again.
    PvFiberLibrary::KtSwitchToFiber(fiber);
    EXPECT_EQ(run.depthSeen, 1);
    EXPECT_EQ(manager->resStackDepth(), 1);

    // The other fiber's handle is current now; this fiber's entry does not match and stays.
    EXPECT_EQ(manager->popResModule(), nullptr);
    AfxSetResourceHandle(kA);
    (void)manager->popRes();
    EXPECT_EQ(AfxGetResourceHandle(), kBase);

    // A forgotten stack starts empty again.
    manager->destoryResStackOn(fiber);
    // This round pushes kB once more and leaves it current; TearDown puts the saved handle back.
    PvFiberLibrary::KtSwitchToFiber(fiber);
    EXPECT_EQ(run.depthSeen, 0);
    PvFiberLibrary::KtDeleteFiber(fiber);
}

} // namespace
