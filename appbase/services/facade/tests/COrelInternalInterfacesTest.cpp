// The interface registry: the services behind each number, the entity manager's registration,
// deactivation and the getters over the process-wide registry.

#include "COrelInternalInterfaces.h"

#include "ITavoConfigDataManager.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"

#include <gtest/gtest.h>

#include "COrelClipboardManagerSession.h"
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
            {kGUIManager, manager.getOrelGUIManager()},
            {kServicesManager, manager.getOrelServicesManager()},
            {kMainInternal, manager.getOrelMainInternal()},
            {kGlobalVariablesInternal, manager.getOrelGlobalVariablesInternal()},
            {kSysvarManager, manager.getOrelSysvarManager()},
            {kDocInternal, manager.getOrelDocInternal()},
            {kViewInternal, manager.getOrelViewInternal()},
            {kDCDrawSupportInternal, manager.getOrelDCDrawSupportInternal()},
            {kDocMgmtService, manager.getOrelDocMgmtService()},
            {kClipboardEventInterface, manager.getOrelClipboardEventInterface()},
            {kConfigDataManager, manager.getITavoConfigDataMamager()},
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

TEST(COrelInternalInterfaces, EachSessionLookupMakesANewSession)
{
    COrelInternalServicesManager manager;
    COrelInternalInterfaces registry(&manager);
    auto *first = static_cast<COrelClipboardManagerSession *>(
            getOrelClipboardManagerSessionInterface(&registry));
    auto *second = static_cast<COrelClipboardManagerSession *>(
            registry.getInterface(OrelInterfaceIID::kClipboardManagerSession));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    // The broadcaster passes a copy event on to every session: each ends its pending copy.
    for (COrelClipboardManagerSession *session : {first, second}) {
        ASSERT_EQ(session->startCopyTransaction(nullptr), 0);
        session->copyRequest().set(nullptr, KtGePoint3d(1, 2, 3));
    }
    IOrelClipboardEventInterface *events = getOrelClipboardEventInterface(&registry);
    ASSERT_NE(events, nullptr);
    events->onPasteEvent();
    EXPECT_FALSE(first->isCopyTransactionIdle());
    events->onCopyEvent();
    EXPECT_TRUE(first->isCopyTransactionIdle());
    EXPECT_TRUE(second->isCopyTransactionIdle());
    // Both sessions go with the services manager; the leak check sees any that stays.
}

TEST(OrelInterfaceGetters, ProfileRootComesFromTheConfigurationDataManager)
{
    ProcessWideRegistry contexts;
    ITavoConfigDataManager *data = getConfigDataManager();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, getOrelInterfaces()->getInterface(OrelInterfaceIID::kConfigDataManager));
    wchar_t expected[260] = {};
    wchar_t root[260] = {};
    ASSERT_TRUE(data->getRegCurrentProfileRoot(expected, 260));
    EXPECT_EQ(getRegCurrentProfileRoot(root, 260), 1);
    EXPECT_STREQ(root, expected);
    EXPECT_EQ(getRegCurrentProfileRoot(root, 0), 0);
}

TEST(OrelInterfaceGetters, MainServiceFallsBackToTheProcessWideRegistry)
{
    ProcessWideRegistry contexts;
    IOrelInterfaces *processWide = getOrelInterfaces();
    IOrelMainInternal *main = getMainInternalInterface(processWide);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, processWide->getInterface(OrelInterfaceIID::kMainInternal));
    EmptyRegistry empty;
    EXPECT_EQ(getMainInternalInterface(&empty), main);
    ITavoBuildInCommandContext *context = nullptr;
    EXPECT_EQ(getMainInternalInterface(context), main);

    // The process-wide registry's own null answer is not asked again.
    processWide->deactivate();
    EXPECT_EQ(getMainInternalInterface(processWide), nullptr);
    EXPECT_EQ(getMainInternalInterface(&empty), nullptr);
}

TEST(OrelInterfaceGetters, ServicesReachEachOtherThroughTheProcessWideRegistry)
{
    ProcessWideRegistry contexts;
    IOrelInterfaces *registry = getOrelInterfaces();
    ITavoBuildInCommandContext *context = nullptr;
    for (int id : {0, 1, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 21, 22, 23}) {
        SCOPED_TRACE(id);
        EXPECT_NE(registry->getInterface(iid(id)), nullptr);
    }
    EXPECT_EQ(getGUIManagerInterface(context), getGUIManagerInterface(registry));
    EXPECT_EQ(getServicesManagerInterface(context), getServicesManagerInterface(registry));
    EXPECT_EQ(getOrelGlobalVariablesInternal(context), getOrelGlobalVariablesInternal(registry));
    EXPECT_EQ(getOrelDCDrawSupportInternalInterface(context),
              getOrelDCDrawSupportInternalInterface(registry));
    EXPECT_EQ(getOrelDocMgmtServiceInterface(context), getOrelDocMgmtServiceInterface(registry));
    EXPECT_EQ(getEntityManagerInterface(context), nullptr);
}
