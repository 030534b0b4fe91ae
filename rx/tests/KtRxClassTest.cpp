// Class descriptors: registration, linking, deferred destruction and context menus.
#include "KtRxClassImp.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxLinkedList.h"
#include "KtRxModuleGlobal.h"
#include "KtRxTestSupport.h"
#include "PvRxLinkerTestHost.h"

#include <gtest/gtest.h>

namespace {
// Registers classes for one test and destroys whatever of them is left at its end.
class KtRxClassTest : public ::testing::Test
{
protected:
    KtRxClass *reg(const wchar_t *name, const wchar_t *parent = L"VuRuVuvuvu")
    {
        KtRxClass *cls = newKtRxClass(name, parent);
        if (cls)
            m_made.push_back(name);
        return cls;
    }

    void TearDown() override
    {
        KtRxClassImp::clearDoomedRxClasses();
        // Leaves first, whatever order the test registered them in.
        for (bool progress = true; progress;) {
            progress = false;
            for (const std::wstring &name : m_made) {
                KtRxClass *cls = ktrxFindClass(name.c_str());
                if (cls && childCount(cls) == 0) {
                    deleteKtRxClass(cls);
                    KtRxClassImp::destroyDoomedRxClasses(true);
                    progress = true;
                }
            }
        }
    }

    static int childCount(KtRxClass *cls)
    {
        KtRxLinkedList *children = static_cast<KtRxClassImp *>(cls)->children();
        return children ? children->count() : 0;
    }

    std::vector<std::wstring> m_made;
};
} // namespace

TEST_F(KtRxClassTest, NamesAreUniqueRegardlessOfCase)
{
    KtRxClass *line = reg(L"TstDbLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(fatalText([&] { reg(L"TSTDBLINE"); }),
              L"Try to regist a rxclass which is already registed!!");
    EXPECT_EQ(ktrxFindClass(L"TstDbLine"), line);
    EXPECT_EQ(ktrxFindClass(L"tstdbline"), line);
    EXPECT_STREQ(line->name(), L"TstDbLine");
    EXPECT_EQ(newKtRxClass(nullptr, L"VuRuVuvuvu"), nullptr);
    EXPECT_EQ(newKtRxClass(L"", L"VuRuVuvuvu"), nullptr);
}

TEST_F(KtRxClassTest, ChildRegisteredBeforeParentIsLinkedLater)
{
    // Both alphabetical orders: the hierarchy walk meets the child first or last.
    struct Case
    {
        const wchar_t *child, *parent;
    };

    const Case cases[] = {{L"TstAChild", L"TstZParent"}, {L"TstZChild", L"TstAParent"}};
    for (const Case &c : cases) {
        KtRxClass *child = reg(c.child, c.parent);
        KtRxClass *parent = reg(c.parent);
        EXPECT_EQ(child->myParent(), nullptr);
        EXPECT_FALSE(child->isDerivedFrom(parent));
        EXPECT_TRUE(child->isDerivedFrom(child));
        ktrxBuildClassHierarchy();
        ktrxBuildClassHierarchy(); // a second run changes nothing
        EXPECT_EQ(child->myParent(), parent);
        EXPECT_TRUE(child->isDerivedFrom(parent));
        EXPECT_TRUE(child->isDerivedFrom(KtRxObject::desc()));
        EXPECT_FALSE(parent->isDerivedFrom(child));
        EXPECT_FALSE(child->isDerivedFrom(nullptr));
        EXPECT_EQ(childCount(parent), 1);
    }
}

// A library loaded before the classes it derives from keeps its registration waiting; it runs
// with each hierarchy build until it answers that it registered, and then never again.
TEST_F(KtRxClassTest, AWaitingRegistrationRunsWithTheHierarchyBuildsUntilItRegisters)
{
    static int s_calls = 0;
    s_calls = 0;
    m_made.push_back(L"TstWaitChild");
    bool (*registerWhenParent)() = [] {
        ++s_calls;
        if (!ktrxFindClass(L"TstWaitParent"))
            return false;
        (void)newKtRxClass(L"TstWaitChild", L"TstWaitParent");
        ktrxBuildClassHierarchy(); // as a library's registration does; runs nothing kept
        return true;
    };
    EXPECT_TRUE(ktrxRegisterClassesWhenReady(registerWhenParent));
    EXPECT_TRUE(ktrxRegisterClassesWhenReady(registerWhenParent)); // kept once
    EXPECT_EQ(s_calls, 2);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(s_calls, 3);
    EXPECT_EQ(ktrxFindClass(L"TstWaitChild"), nullptr);

    KtRxClass *parent = reg(L"TstWaitParent");
    ktrxBuildClassHierarchy();
    EXPECT_EQ(s_calls, 4);
    KtRxClass *child = ktrxFindClass(L"TstWaitChild");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->myParent(), parent);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(s_calls, 4);

    // A forgotten registration never runs.
    bool (*never)() = [] {
        ++s_calls;
        return false;
    };
    EXPECT_TRUE(ktrxRegisterClassesWhenReady(never));
    ktrxForgetPendingClasses(never);
    const int before = s_calls;
    ktrxBuildClassHierarchy();
    EXPECT_EQ(s_calls, before);
    EXPECT_FALSE(ktrxRegisterClassesWhenReady(nullptr));
}

TEST_F(KtRxClassTest, MissingParentIsFatal)
{
    reg(L"TstOrphan", L"TstNeverRegistered");
    EXPECT_EQ(fatalText([] { ktrxBuildClassHierarchy(); }), L"Regist rx class with wrong order!!!");
    // Register the parent so that the class can be linked and removed.
    reg(L"TstNeverRegistered");
    ktrxBuildClassHierarchy();
}

TEST_F(KtRxClassTest, DoomedClassesGoTogetherChildrenFirst)
{
    KtRxClass *parent = reg(L"TstDoomParent");
    KtRxClass *child = reg(L"TstDoomChild", L"TstDoomParent");
    ktrxBuildClassHierarchy();

    deleteKtRxClass(parent);
    deleteKtRxClass(child);
    EXPECT_EQ(KtRxClassImp::getDoomedRxClassCount(), 2);
    EXPECT_EQ(ktrxFindClass(L"TstDoomParent"), parent); // still registered until destroyed
    EXPECT_EQ(fatalText([] { KtRxClassImp::destroyDoomedRxClasses(true); }),
              L"Delete rx class in wrong order!!!");
    EXPECT_EQ(ktrxFindClass(L"TstDoomParent"), parent);
    KtRxClassImp::clearDoomedRxClasses();

    deleteKtRxClass(child);
    deleteKtRxClass(child); // doomed twice, destroyed once
    deleteKtRxClass(parent);
    deleteKtRxClass(nullptr);
    EXPECT_EQ(KtRxClassImp::getDoomedRxClass(3), nullptr);
    KtRxClassImp::destroyDoomedRxClasses(true);
    EXPECT_EQ(KtRxClassImp::getDoomedRxClassCount(), 0);
    EXPECT_EQ(ktrxFindClass(L"TstDoomChild"), nullptr);
    EXPECT_EQ(ktrxFindClass(L"TstDoomParent"), nullptr);
}

TEST_F(KtRxClassTest, AClassRegisteredAgainWhileDoomedStaysWithItsParents)
{
    KtRxClass *parentCache = nullptr;
    KtRxClass *childCache = nullptr;
    auto initBoth = [&] {
        (void)ktrxInitClass(parentCache, L"TstReprieveParent", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                            nullptr, nullptr);
        (void)ktrxInitClass(childCache, L"TstReprieveChild", L"TstReprieveParent", 0, 0, 0, nullptr,
                            nullptr, nullptr);
        ktrxBuildClassHierarchy();
    };
    initBoth();
    m_made = {L"TstReprieveParent", L"TstReprieveChild"};
    KtRxClass *parent = parentCache;
    KtRxClass *child = childCache;

    // Shut down, started again before any unload: the same classes, and none of them doomed.
    deleteKtRxClass(child);
    deleteKtRxClass(parent);
    initBoth();
    EXPECT_EQ(parentCache, parent);
    EXPECT_EQ(childCache, child);
    EXPECT_EQ(KtRxClassImp::getDoomedRxClassCount(), 0);
    KtRxClassImp::destroyDoomedRxClasses(true);
    EXPECT_EQ(ktrxFindClass(L"TstReprieveChild"), child);

    // The child alone registered again keeps its parent as well.
    deleteKtRxClass(child);
    deleteKtRxClass(parent);
    (void)ktrxInitClass(childCache, L"TstReprieveChild", L"TstReprieveParent", 0, 0, 0, nullptr,
                        nullptr, nullptr);
    EXPECT_EQ(KtRxClassImp::getDoomedRxClassCount(), 0);
    KtRxClassImp::destroyDoomedRxClasses(true);
    EXPECT_EQ(ktrxFindClass(L"TstReprieveParent"), parent);
    EXPECT_TRUE(child->isDerivedFrom(parent));
}

TEST_F(KtRxClassTest, ComparedToOrdersNamesByCodePoint)
{
    KtRxClass *arc = reg(L"TstArc"), *line = reg(L"TstLine");
    KtRxClass *zeta = reg(L"TstZeta"), *alpha = reg(L"Tstalpha");
    EXPECT_EQ(arc->comparedTo(line), KtRx::kLessThan);
    EXPECT_EQ(line->comparedTo(arc), KtRx::kGreaterThan);
    EXPECT_EQ(zeta->comparedTo(alpha), KtRx::kLessThan);
    EXPECT_EQ(arc->comparedTo(arc), KtRx::kEqual);
    EXPECT_EQ(arc->comparedTo(nullptr), KtRx::kNotOrderable);
    KtRxTracked plain;
    EXPECT_EQ(arc->comparedTo(&plain), KtRx::kNotOrderable);
}

TEST_F(KtRxClassTest, ObjectContextMenus)
{
    auto *cls = static_cast<KtRxClassImp *>(reg(L"TstMenus"));
    KtRxTracked first, second;
    int data1 = 0, data2 = 0;
    EXPECT_TRUE(cls->addObjectContextMenu(&first, &data1));
    EXPECT_FALSE(cls->addObjectContextMenu(&second, &data1)); // data already held
    EXPECT_TRUE(cls->addObjectContextMenu(&first, &data2));   // the first entry stays
    EXPECT_FALSE(cls->addObjectContextMenu(nullptr, &data2));
    EXPECT_TRUE(cls->removeObjectContextMenu(&first));
    EXPECT_FALSE(cls->removeObjectContextMenu(&first));
    EXPECT_TRUE(cls->addObjectContextMenu(&second, &data1));
}

TEST_F(KtRxClassTest, OwningModuleIsTheOneBeingInitialised)
{
    PvRxTestHost host;
    KtRxDynLoadModuleProxy record;
    host.internal.current = &record;
    (void)ktdbSetHostApplicationServices(&host);

    auto *idle = static_cast<KtRxClassImp *>(reg(L"TstNotInInit"));
    record.setInitialising(true);
    auto *owned = static_cast<KtRxClassImp *>(reg(L"TstInInit"));
    record.setInitialising(false);
    (void)ktdbSetHostApplicationServices(nullptr);
    auto *noHost = static_cast<KtRxClassImp *>(reg(L"TstNoHost"));

    EXPECT_EQ(idle->module(), nullptr);
    EXPECT_EQ(owned->module(), &record);
    EXPECT_EQ(noHost->module(), nullptr);
}
