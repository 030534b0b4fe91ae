// The drawing functions of the flat function interface: symbol look-up, the current space,
// erasing, external references, the lock, file search, the start-in folder, the file stamp scale
// and the dialog hooks.

#include "TavoDrawingUtils.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtEdFlatFunctions.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A host whose internal services give the working program folder a test sets.
class StartInServices : public PvDbTestInternalServices
{
public:
    const wchar_t *getWorkingProgramDirectory() override { return folder.c_str(); }

    std::wstring folder = L"/opt/morva/bin/";
};

class StartInHost : public PvDbTestHostWith<StartInServices>
{};

class TavoDrawingUtils : public PvEntityDatabaseTest
{
protected:
    TavoDrawingUtils() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        host.host.setWorkingDatabase(db.get());
    }

    void TearDown() override
    {
        host.host.setWorkingDatabase(nullptr);
        PvEntityDatabaseTest::TearDown();
    }

    PvDbTestHostScopeWith<StartInHost> host;
};

} // namespace

TEST_F(TavoDrawingUtils, GetSymbolIdFindsByNameAndReportsAMiss)
{
    KtDbObjectId layer;
    ASSERT_EQ(getSymbolId(KtDbSymbolUtilities::kLayerTable, L"0", layer, db.get()), Tavo::eOk);
    EXPECT_FALSE(layer.isNull());
    EXPECT_EQ(layer, db->layerZero());

    // The symbol-name comparison ignores case.
    KtDbObjectId block;
    ASSERT_EQ(getSymbolId(KtDbSymbolUtilities::kBlockTable, L"*model_space", block, db.get()),
              Tavo::eOk);
    EXPECT_FALSE(block.isNull());

    // A name no record has is reported, not answered with success, and the id stays.
    KtDbObjectId untouched = layer;
    EXPECT_EQ(getSymbolId(KtDbSymbolUtilities::kLayerTable, L"NoSuchLayer", untouched, db.get()),
              Tavo::eKeyNotFound);
    EXPECT_EQ(untouched, layer);

    EXPECT_EQ(getSymbolId(static_cast<KtDbSymbolUtilities::eSymbolTblType>(9), L"0", untouched,
                          db.get()),
              Tavo::eInvalidInput);
    EXPECT_EQ(getSymbolId(KtDbSymbolUtilities::kLayerTable, nullptr, untouched, db.get()),
              Tavo::eInvalidInput);
    EXPECT_EQ(getSymbolId(KtDbSymbolUtilities::kLayerTable, L"0", untouched, nullptr),
              Tavo::eInvalidInput);
    EXPECT_EQ(untouched, layer);
}

TEST_F(TavoDrawingUtils, CurrentSpaceFollowsTilemode)
{
    KtDbBlockTableRecord *space = ktdbGetCurSpace();
    ASSERT_NE(space, nullptr);
    const wchar_t *name = nullptr;
    ASSERT_EQ(space->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"*Model_Space");
    EXPECT_EQ(space->close(), Tavo::eOk);

    host.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(ktdbGetCurSpace(), nullptr);
}

TEST_F(TavoDrawingUtils, StartInFolderNeedsRoomForItsTerminator)
{
    const std::wstring &folder = host.host.internal.folder;
    wchar_t buffer[64] = L"untouched";
    const int exact = static_cast<int>(folder.size());
    EXPECT_EQ(getTavoStartInDir(buffer, exact), Tavo::eBufferTooSmall);
    EXPECT_STREQ(buffer, L"untouched");
    EXPECT_EQ(getTavoStartInDir(buffer, exact + 1), Tavo::eOk);
    EXPECT_EQ(std::wstring(buffer), folder);
    EXPECT_EQ(getTavoStartInDir(nullptr, 64), Tavo::eInvalidInput);
}

// The stamp counts seconds from 1980 in twelve 31-day months and drops odd seconds, so an
// external reference 10 seconds newer than the host's last update is not modified and one 11
// seconds newer is.
TEST(TavoFileTimeStamp, CountsFrom1980InEvenSeconds)
{
    EXPECT_EQ(tavoFileTimeStamp(1980, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(tavoFileTimeStamp(1980, 1, 1, 0, 0, 0), (31 + 1) * 86400);
    EXPECT_EQ(tavoFileTimeStamp(2024, 5, 6, 7, 8, 9), tavoFileTimeStamp(2024, 5, 6, 7, 8, 8));
    const std::int32_t host = tavoFileTimeStamp(2024, 5, 6, 7, 8, 20);
    EXPECT_EQ(tavoFileTimeStamp(2024, 5, 6, 7, 8, 30) - host, 10);
    EXPECT_EQ(tavoFileTimeStamp(2024, 5, 6, 7, 8, 32) - host, 12);
    // Far dates wrap in 32 bits instead of overflowing.
    (void)tavoFileTimeStamp(9999, 12, 31, 23, 59, 59);
}

TEST(TavoDialogHooks, AnswerZeroWithoutAHook)
{
    ASSERT_EQ(g_invokeMTextEditorPtr, nullptr);
    ASSERT_EQ(g_invokeDataTypeDialogPtr, nullptr);
    ASSERT_EQ(g_invokeTextStyleDialogPtr, nullptr);
    KtDbMText *mtext = nullptr;
    int result = 7;
    EXPECT_EQ(invokeMTextEditorForTable(mtext, result), 0);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(invokeTextStyleDialog(nullptr, CStdStr<wchar_t>(L"Standard")), 0);

    // An installed hook is called with its arguments and its answer comes back.
    static CStdStr<wchar_t> seen;
    g_invokeTextStyleDialogPtr = [](KtDbDatabase *, CStdStr<wchar_t> name) {
        seen = name;
        return 3;
    };
    EXPECT_EQ(invokeTextStyleDialog(nullptr, CStdStr<wchar_t>(L"Title")), 3);
    EXPECT_EQ(seen, CStdStr<wchar_t>(L"Title"));
    g_invokeTextStyleDialogPtr = nullptr;
}

TEST_F(TavoDrawingUtils, EraseEntityErasesWithoutAGraphicsObject)
{
    KtDbBlockTableRecord *space = ktdbGetCurSpace();
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->upgradeOpen(), Tavo::eOk);
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    KtDbObjectId id;
    ASSERT_EQ(space->appendKtDbEntity(id, line), Tavo::eOk);
    (void)line->close();
    (void)space->close();

    tavoEraseEntity(id);
    KtDbEntity *erased = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, erased, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_TRUE(erased->isErased());
    (void)erased->close();
    // An id that no longer opens is left alone.
    tavoEraseEntity(id);
    tavoEraseEntity(KtDbObjectId());
}

TEST_F(TavoDrawingUtils, ExternalReferenceQuestionsNeedAnExternalReference)
{
    KtFileDependencyInfo *info = nullptr;
    EXPECT_EQ(getXrefFileDependencyInfo(nullptr, false, info), Tavo::eInvalidInput);
    bool modified = false;
    EXPECT_FALSE(externalReferenceModified(nullptr, false, modified));
    EXPECT_TRUE(modified);

    // The model-space block is no external reference.
    KtDbBlockTableRecord *space = ktdbGetCurSpace();
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(getXrefFileDependencyInfo(space, false, info), Tavo::eInvalidInput);
    EXPECT_FALSE(externalReferenceModified(space, false, modified));
    (void)space->close();
}

TEST_F(TavoDrawingUtils, LockAndLineweightComeFromTheirServices)
{
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    EXPECT_EQ(pvGetDbLockFromCurDatabase(), imp->lock());
    host.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(pvGetDbLockFromCurDatabase(), nullptr);
    EXPECT_EQ(ktedConvertLW2PixelWidth(KtDb::kLnWt000), convertLWtoPixel(0));
    EXPECT_EQ(ktedConvertLW2PixelWidth(KtDb::kLnWt211), convertLWtoPixel(211));
}

namespace {

/// A host that holds one remote file's local copy.
class RemoteHost : public PvDbTestHost
{
public:
    bool isRemoteFile(const wchar_t *localName, wchar_t *) const override
    {
        return localName && std::wstring(localName) == L"/cache/plan.dwg";
    }
};

} // namespace

TEST(TavoSearchFile, RemoteFileIsItsOwnResult)
{
    PvDbTestHostScopeWith<RemoteHost> host;
    wchar_t result[32] = L"untouched";
    EXPECT_EQ(searchFileUsingTavoPath(L"/cache/plan.dwg", L".dwg", 32, result), Tavo::eOk);
    EXPECT_STREQ(result, L"/cache/plan.dwg");
    EXPECT_EQ(searchFileUsingTavoPath(L"/cache/plan.dwg", L".dwg", 15, result),
              Tavo::eBufferTooSmall);
    EXPECT_EQ(searchFileUsingTavoPath(L"no-such-file-anywhere.dwg", L".dwg", 32, result),
              Tavo::eFilerError);
    EXPECT_EQ(searchFileUsingTavoPath(nullptr, L".dwg", 32, result), Tavo::eInvalidInput);
}
