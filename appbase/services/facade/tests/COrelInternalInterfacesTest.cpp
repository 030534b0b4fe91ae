// The interface registry: the services behind each number, the entity manager's registration,
// deactivation and the getters over the process-wide registry.

#include "COrelInternalInterfaces.h"

#include "TavoDocContext.h"
#include "TavoGlobalVars.h"

#include <gtest/gtest.h>

#include "COrelInternalServicesManager.h"
#include "IOrelEntityManager.h"
#include "OrelInterfaceGetters.h"

namespace {

// The application contexts' context manager for one test, with its registry.
class ProcessWideRegistry
{
public:
    ProcessWideRegistry() { (void)TavoContextManager::InitTavoCtxMgr(); }

    ~ProcessWideRegistry() { TavoContextManager::DestoryTavoCtxMgr(); }

    ProcessWideRegistry(const ProcessWideRegistry &) = delete;
    ProcessWideRegistry &operator=(const ProcessWideRegistry &) = delete;
};

class TestEntityManager : public IOrelEntityManager
{};

// A registry that answers null for every number.
class EmptyRegistry : public IOrelInterfaces
{
public:
    void *getInterface(OrelInterfaceIID::OrelIID) override { return nullptr; }

    IOrelInternalServicesManager *internalServiceManager() override { return nullptr; }

    void deactivate() override {}
};

OrelInterfaceIID::OrelIID iid(int id)
{
    return static_cast<OrelInterfaceIID::OrelIID>(id);
}

} // namespace

TEST(COrelInternalInterfaces, NumbersWithoutServiceAnswerNull)
{
    COrelInternalServicesManager manager;
    COrelInternalInterfaces registry(&manager);
    for (int id : {5, 11, 15, 16, 17, 18, 19, 20, 24, -1, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(registry.getInterface(iid(id)), nullptr);
    }
}

TEST(COrelInternalInterfaces, NumbersAnswerTheirGetters)
{
    COrelInternalServicesManager manager;
    COrelInternalInterfaces registry(&manager);
    using namespace OrelInterfaceIID;

    struct Case
    {
        OrelIID id;
        const void *service;
    };

    const Case cases[] = {
            {kIOManager, manager.getOrelIOManager()},
            {kSysvarManager, manager.getOrelSysvarManager()},
            {kDocInternal, manager.getOrelDocInternal()},
            {kViewInternal, manager.getOrelViewInternal()},
            {kDCDrawSupportInternal, manager.getOrelDCDrawSupportInternal()},
            {kDocMgmtService, manager.getOrelDocMgmtService()},
            {kClipboardEventInterface, manager.getOrelClipboardEventInterface()},
            {kTransformer, manager.getOrelTransformer()},
            {kEditor, manager.getOrelEditor()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_NE(c.service, nullptr);
        EXPECT_EQ(registry.getInterface(c.id), c.service);
    }
    EXPECT_EQ(registry.internalServiceManager(), &manager);
    EXPECT_NE(manager.getOrelDocSelectionSetManager(), nullptr);

    // The bitmap drawing support goes early, on the way to destruction.
    manager.Deinitialize();
    EXPECT_EQ(registry.getInterface(kDCDrawSupportInternal), nullptr);
}

TEST(COrelInternalInterfaces, EntityManagerKeepsItsFirstRegistration)
{
    COrelInternalServicesManager manager;
    COrelInternalInterfaces registry(&manager);
    TestEntityManager a;
    TestEntityManager b;
    EXPECT_EQ(getEntityManagerInterface(&registry), nullptr);
    setOrelEntityManagerInterface(&registry, &a);
    setOrelEntityManagerInterface(&registry, &b);
    EXPECT_EQ(getEntityManagerInterface(&registry), &a);
    setOrelEntityManagerInterface(&registry, nullptr);
    EXPECT_EQ(getEntityManagerInterface(&registry), nullptr);
    setOrelEntityManagerInterface(&registry, &b);
    EXPECT_EQ(getEntityManagerInterface(&registry), &b);

    // A registry without a services manager takes no registration.
    registry.deactivate();
    setOrelEntityManagerInterface(&registry, &a);
    EXPECT_EQ(manager.getOrelEntityManager(), &b);
}

TEST(COrelInternalInterfaces, DeactivatedRegistryAnswersNull)
{
    ProcessWideRegistry contexts;
    IOrelInterfaces *registry = getOrelInterfaces();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(getSysvarManagerInterface(getOrelInterfaces()), nullptr);
    registry->deactivate();
    EXPECT_EQ(getSysvarManagerInterface(getOrelInterfaces()), nullptr);
    EXPECT_EQ(registry->internalServiceManager(), nullptr);
    for (int id = 0; id <= 23; ++id)
        EXPECT_EQ(registry->getInterface(iid(id)), nullptr) << id;
}

TEST(OrelInterfaceGetters, ProcessWideRegistryLivesWithTheContextManager)
{
    EXPECT_EQ(getOrelInterfaces(), nullptr);
    EXPECT_EQ(getSysvarManager(), nullptr);
    EXPECT_EQ(getConfigDataManager(), nullptr);
    wchar_t root[8] = L"x";
    EXPECT_EQ(getRegCurrentProfileRoot(root, 8), 0);
    setOrelEntityManagerInterface(static_cast<IOrelEntityManager *>(nullptr));
    {
        ProcessWideRegistry contexts;
        IOrelInterfaces *registry = getOrelInterfaces();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(registry, tavoGetGlobalVars()->internalInterfaces());
        ITavoBuildInCommandContext *context = nullptr;
        EXPECT_EQ(getSysvarManager(), getSysvarManagerInterface(registry));
        EXPECT_EQ(getSysvarManagerInterface(context), getSysvarManagerInterface(registry));
        EXPECT_EQ(getIOManagerInterface(), getIOManagerInterface(registry));
        EXPECT_EQ(getIOManagerInterface(context), getIOManagerInterface(registry));
        EXPECT_EQ(getViewInternalInterface(), getViewInternalInterface(registry));
        EXPECT_EQ(getOrelTransfomer(), registry->getInterface(OrelInterfaceIID::kTransformer));
        EXPECT_EQ(getOrelEditor(), registry->getInterface(OrelInterfaceIID::kEditor));
        EXPECT_EQ(getOrelFontManagerInterface(context), nullptr);
        EXPECT_EQ(GetActiveVp(), nullptr);
    }
    EXPECT_EQ(getOrelInterfaces(), nullptr);
}

TEST(OrelInterfaceGetters, NullRegistryAnswersNull)
{
    ProcessWideRegistry contexts;
    IOrelInterfaces *none = nullptr;
    EXPECT_EQ(getIOManagerInterface(none), nullptr);
    EXPECT_EQ(getSysvarManagerInterface(none), nullptr);
    EXPECT_EQ(getEntityManagerInterface(none), nullptr);
    EXPECT_EQ(getGUIManagerInterface(none), nullptr);
    EXPECT_EQ(getServicesManagerInterface(none), nullptr);
    EXPECT_EQ(getDocInternalInterface(none), nullptr);
    EXPECT_EQ(getViewInternalInterface(none), nullptr);
    EXPECT_EQ(getMainInternalInterface(none), nullptr);
    EXPECT_EQ(getOrelDCDrawSupportInternalInterface(none), nullptr);
    EXPECT_EQ(getOrelGlobalVariablesInternal(none), nullptr);
    EXPECT_EQ(getOrelDocMgmtServiceInterface(none), nullptr);
    EXPECT_EQ(getOrelClipboardManagerSessionInterface(none), nullptr);
    EXPECT_EQ(getOrelClipboardEventInterface(none), nullptr);
    EXPECT_EQ(getOrelFontManagerInterface(none), nullptr);
}
