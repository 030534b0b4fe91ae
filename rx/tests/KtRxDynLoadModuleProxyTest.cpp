#include "KtRxDynLoadModuleProxy.h"

#include "PvKernel32.h"
#include "PvRxLinkerTestHost.h"

TEST(KtRxDynLoadModuleProxy, LoadModuleReportsEmptyNamesAndKeepsAPresentHandle)
{
    KtRxDynLoadModuleProxy empty;
    EXPECT_EQ(empty.loadModule(), 0xFFFFFFFFu);
    EXPECT_EQ(empty.moduleHandle(), nullptr);

    KtRxDynLoadModuleProxy present(reinterpret_cast<void *>(0x10));
    present.setFileName(L"NoSuchPlugin.dll");
    EXPECT_EQ(present.loadModule(), 0u);
    EXPECT_EQ(present.moduleHandle(), reinterpret_cast<void *>(0x10));
    EXPECT_FALSE(present.ownsLibrary());
}

TEST(KtRxDynLoadModuleProxy, RecordOfAnExistingHandleDoesNotFreeTheLibrary)
{
    HMODULE module = LoadLibrary(L"PvRxTestAccept.dll");
    ASSERT_NE(module, nullptr);
    {
        KtRxDynLoadModuleProxy *record = KtRxDynLoadModuleProxy::createRxModuleProxy(module);
        delete record;
    }
    EXPECT_EQ(GetModuleHandle(L"PvRxTestAccept.dll"), module);
    {
        KtRxDynLoadModuleProxy owner;
        owner.setFileName(L"PvRxTestAccept.dll");
        ASSERT_EQ(owner.loadModule(), 0u);
        EXPECT_TRUE(owner.ownsLibrary());
        EXPECT_NE(owner.getSymbolAddr("ktrxEntryPoint"), nullptr);
    }
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandle(L"PvRxTestAccept.dll"), nullptr);
}

TEST(KtRxDynLoadModuleProxy, ReferencesAndFlagsDecideUnloading)
{
    KtRxDynLoadModuleProxy record;
    EXPECT_TRUE(record.canUnload());
    EXPECT_EQ(record.addModuleRef(), 1);
    EXPECT_FALSE(record.canUnload());
    EXPECT_EQ(record.releaseModuleRef(), 0);
    record.setInMessage(true);
    EXPECT_FALSE(record.canUnload());
    record.setInMessage(false);
    record.setLocked(true);
    EXPECT_FALSE(record.canUnload());
}

TEST(KtRxDynLoadModuleProxy, HqsRecordIsMadeOnceAndSharesTheFileName)
{
    KtRxDynLoadModuleProxy record;
    record.setFileName(L"/plugins/a.dll");
    RxHQSAppTableEntryType *hqs = record.hqsAppData();
    ASSERT_NE(hqs, nullptr);
    EXPECT_EQ(record.hqsAppData(), hqs);
    EXPECT_EQ(hqs->fileName, record.fileName());
    EXPECT_EQ(hqs->module, &record);
    record.setFileName(L"/plugins/b.dll");
    EXPECT_EQ(hqs->fileName, record.fileName());
}

TEST(KtRxDynLoadModuleProxy, ComparesByHandle)
{
    if (!pvRxTestSystemRunning())
        GTEST_SKIP() << "the runtime system was shut down earlier in this process";
    KtRxDynLoadModuleProxy low(reinterpret_cast<void *>(0x1000));
    KtRxDynLoadModuleProxy same(reinterpret_cast<void *>(0x1000));
    KtRxDynLoadModuleProxy high(reinterpret_cast<void *>(0x2000));
    EXPECT_TRUE(low.isEqualTo(&same));
    EXPECT_FALSE(low.isEqualTo(&high));
    EXPECT_FALSE(low.isEqualTo(nullptr));
    EXPECT_EQ(low.comparedTo(&high), KtRx::kLessThan);
    EXPECT_EQ(high.comparedTo(&low), KtRx::kGreaterThan);
    EXPECT_EQ(low.comparedTo(&same), KtRx::kEqual);
    EXPECT_EQ(low.comparedTo(nullptr), KtRx::kGreaterThan);
    KtRxObject plain;
    EXPECT_THROW(low.isEqualTo(&plain), const wchar_t *);
}
