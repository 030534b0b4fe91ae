// Start-up and shut-down of the runtime system. The system runs for the whole test program,
// started once here, since it starts once per process.
#include "KtRxModuleGlobal.h"

#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxService.h"
#include "KtRxString.h"
#include "KtRxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>

namespace {
class KtRxSystemEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InitializeKtRxSystem(); }

    void TearDown() override { UninitializeKtRxSystem(); }
};

::testing::Environment *const s_environment =
        ::testing::AddGlobalTestEnvironment(new KtRxSystemEnvironment);
} // namespace

TEST(KtRxModuleGlobal, RegistryHoldsTheThreeEntriesInOrder)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->numEntries(), 3u);
    const wchar_t *keys[] = {L"ClassDictionary", L"DynamicLinker", L"ServiceDictionary"};
    for (unsigned int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(registry->idAt(keys[id - 1]), id);
        EXPECT_NE(registry->at(id), nullptr);
    }
    EXPECT_TRUE(registry->at(L"ClassDictionary")->isA()->isDerivedFrom(KtRxDictionary::desc()));
}

TEST(KtRxModuleGlobal, BuiltInClassesAreLinked)
{
    ASSERT_NE(KtRxObject::desc(), nullptr);
    EXPECT_STREQ(KtRxObject::desc()->name(), L"VuRuVuvuvu");
    EXPECT_EQ(KtRxObject::desc()->myParent(), nullptr);

    KtRxClass *imp = ktrxFindClass(L"KtRxClassImp");
    ASSERT_NE(imp, nullptr);
    ASSERT_NE(imp->myParent(), nullptr);
    EXPECT_STREQ(imp->myParent()->name(), L"AcRxClass");
    EXPECT_EQ(imp->myParent()->myParent(), KtRxObject::desc());
    // Every descriptor answers the implementation class.
    EXPECT_EQ(KtRxObject::desc()->isA(), imp);

    const wchar_t *pairs[][2] = {
            {L"KtRxPEClassMapIterator", L"KtRxGenericMapIterator"},
            {L"KtRxDynamicLinkerImp", L"AcRxDynamicLinker"},
            {L"KtRxKernelServiceImp", L"AcRxKernel"},
            {L"AcRxGenHand", L"VuRuVuvuvu"},
    };
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair[0]);
        KtRxClass *cls = ktrxFindClass(pair[0]);
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), pair[1]);
    }
}

TEST(KtRxModuleGlobal, ServiceDictionaryKeepsKernelServicesAndRefusesOthers)
{
    auto *services = static_cast<KtRxDictionary *>(ktrxSysRegistry()->at(L"ServiceDictionary"));
    ASSERT_NE(services, nullptr);
    KtRxObject *kernel = services->at(L"KernelServices");
    ASSERT_NE(kernel, nullptr);
    EXPECT_TRUE(kernel->isA()->isDerivedFrom(KtRxKernel::desc()));

    KtRxString notAService(L"x", false);
    EXPECT_EQ(services->atPut(L"NotAService", &notAService), &notAService);
    EXPECT_FALSE(services->has(L"NotAService"));
}

TEST(KtRxModuleGlobal, SecondStartUpIsFatal)
{
    EXPECT_EQ(fatalText([] { InitializeKtRxSystem(); }),
              L"KtRxModuleGlobal has initialized already!!!");
    EXPECT_NE(KtRxModuleGlobal::GetInstance(), nullptr);
}

TEST(KtRxModuleGlobalDeathTest, ShutDownClearsTheRecordAndTheSystemStartsOnce)
{
    // In a child process: the shut-down must not end the system of the other tests.
    EXPECT_EXIT(
            {
                UninitializeKtRxSystem();
                bool cleared =
                        KtRxModuleGlobal::GetInstance() == nullptr && ktrxSysRegistry() == nullptr;
                std::wstring text = fatalText([] { InitializeKtRxSystem(); });
                bool refused = text == L"RX-Root class has already existed!!";
                std::_Exit(cleared && refused ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}
