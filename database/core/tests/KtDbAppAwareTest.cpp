// Objects of a plug-in's class become placeholders when the plug-in unloads and come back as
// their class, with their ids, handles and owners, when it loads again.
#include "KtDbAppAware.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "PvDbDwgClasses.h"
#include "PvRxLinkerTestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const wchar_t *kModule = L"PvDbProxyTestModule.dll";

class KtDbAppAwareTest : public PvRxLinkerFixture
{
protected:
    void SetUp() override
    {
        PvRxLinkerFixture::SetUp();
        if (!linker)
            return;
        static bool registered = false;
        if (!registered) {
            ktdbRxInitPredefinedClasses();
            ktdbRxInitDwgClasses();
            registered = true;
        }
        db = std::make_unique<KtDbDatabase>(false, true);
    }

    void TearDown() override
    {
        db.reset();
        if (linker) {
            while (linker->findRxModuleProxyByModuleName(kModule, false)) {
                if (!linker->unloadModule(kModule, false))
                    break;
            }
        }
        PvRxLinkerFixture::TearDown();
    }

    KtDbObject *at(KtDbObjectId id) const
    {
        KtDbStub *stub = id;
        return stub ? stub->object() : nullptr;
    }

    std::unique_ptr<KtDbDatabase> db;
};

} // namespace

TEST_F(KtDbAppAwareTest, UnloadAndReloadKeepIdsOwnersAndHandles)
{
    const std::wstring path = pvRxTestProgramFolder() + kModule;
    ASSERT_TRUE(linker->loadModule(path.c_str(), false, false));
    KtRxClass *cls = ktrxFindClass(L"PvDbModuleThing");
    ASSERT_NE(cls, nullptr);

    KtDbObjectId ownerId;
    auto *owner = new KtDbObject;
    ASSERT_EQ(db->addKtDbObject(ownerId, owner), Tavo::eOk);
    ASSERT_EQ(owner->close(), Tavo::eOk);
    auto *thing = KtDbObject::cast(cls->create());
    ASSERT_NE(thing, nullptr);
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, thing), Tavo::eOk);
    thing->setOwnerId(ownerId);
    ASSERT_EQ(thing->close(), Tavo::eOk);
    const KtDbHandle handle = id.handle();

    ASSERT_TRUE(linker->unloadModule(kModule, false));
    KtDbObject *undead = at(id);
    ASSERT_NE(undead, nullptr);
    EXPECT_EQ(undead->isA(), KtDbUndeadObject::desc());
    EXPECT_EQ(undead->objectId(), id);
    EXPECT_EQ(undead->ownerId(), ownerId);
    EXPECT_STREQ(static_cast<KtDbUndeadObject *>(undead)->originalClassName(), L"PvDbModuleThing");

    // The data went with the placeholder: the class reads its number back, or it would refuse.
    ASSERT_TRUE(linker->loadModule(path.c_str(), false, false));
    KtDbObject *back = at(id);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->isA(), nullptr);
    EXPECT_STREQ(back->isA()->name(), L"PvDbModuleThing");
    EXPECT_EQ(back->objectId(), id);
    EXPECT_EQ(back->ownerId(), ownerId);
    EXPECT_EQ(id.handle(), handle);
    EXPECT_FALSE(back->isWriteEnabled());
}

TEST_F(KtDbAppAwareTest, LoadingAModuleNoDatabaseUsesChangesNothing)
{
    KtDbObjectId id;
    auto *plain = new KtDbObject;
    ASSERT_EQ(db->addKtDbObject(id, plain), Tavo::eOk);
    ASSERT_EQ(plain->close(), Tavo::eOk);
    const std::wstring path = pvRxTestProgramFolder() + kModule;
    ASSERT_TRUE(linker->loadModule(path.c_str(), false, false));
    EXPECT_EQ(at(id), plain);
    ASSERT_TRUE(linker->unloadModule(kModule, false));
    EXPECT_EQ(at(id), plain);
}
