// A drawing that loads is whole: its tables, the named-object dictionary and both spaces with
// their layouts are there, so it saves as DXF and DWG and loads again.
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayout.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "PvDbSpaceContents.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

// The database's own services, which give the class of every object added a class record, as a
// DWG file needs.
class PvDbLoadedDrawingWholeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        pvDwgTestStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
    }

    void TearDown() override { (void)KtDbImpObject::setDatabaseServices(m_former); }

    PvTempDir m_temp{"loadedwhole"};

private:
    KtDbImpDatabaseServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

// What a whole drawing shows: its blocks by upper-cased name, each marked "framed" when its BLOCK and ENDBLK
// open; its layouts; the entities of model space by kind. Both spaces must open and name a
// layout that names them back.
struct WholeSummary
{
    std::map<std::wstring, std::string> blocks;
    std::set<std::wstring> layouts;
    std::map<std::wstring, int> model;
};

void wholeExpectSame(const WholeSummary &actual, const WholeSummary &expected)
{
    EXPECT_EQ(actual.blocks, expected.blocks);
    EXPECT_EQ(actual.layouts, expected.layouts);
    EXPECT_EQ(actual.model, expected.model);
}

WholeSummary wholeSummary(KtDbDatabase &db)
{
    WholeSummary summary;
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    if (!table)
        return summary;
    const KtDbObjectId spaces[] = {table->modelSpaceId(), table->paperSpaceId()};
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *name) {
        KtDbBlockBegin *begin = nullptr;
        KtDbBlockEnd *end = nullptr;
        const bool framed = record->openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk
                            && record->openBlockEnd(end, KtDb::kForRead) == Tavo::eOk;
        if (begin)
            (void)begin->close();
        if (end)
            (void)end->close();
        // The letter case of a space's name is not the concern here.
        std::wstring key = name ? name : L"?";
        for (wchar_t &c : key)
            c = static_cast<wchar_t>(std::towupper(c));
        // A block is listed once.
        EXPECT_EQ(summary.blocks.count(key), 0u) << std::string(key.begin(), key.end());
        summary.blocks[key] = framed ? "framed" : "unframed";
    });
    (void)table->close();
    for (const KtDbObjectId &id : spaces) {
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForRead), Tavo::eOk);
        if (!record)
            continue;
        EXPECT_EQ(pvSpaceLayoutFault(record, id), "");
        (void)record->close();
    }
    summary.layouts = pvLayoutNames(db);
    summary.model = pvSpaceCounts(db);
    return summary;
}

} // namespace

TEST_F(PvDbLoadedDrawingWholeTest, DrawingsWithoutLayoutsOrBlockEndsSaveAndLoadAgain)
{
    if (!std::filesystem::exists(pvCorpusPath("INDEX.tsv")))
        GTEST_SKIP() << "no corpus";
    for (const char *name :
         {"dxf/ezdxf/integration_tests__data__no_layouts.dxf",
          "dxf/ezdxf/integration_tests__data__layout_missing_block_definition.dxf"}) {
        SCOPED_TRACE(name);
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(pvWiden(pvCorpusPath(name)).c_str()), Tavo::eOk);
        const WholeSummary loaded = wholeSummary(db);
        EXPECT_EQ(loaded.blocks.count(L"*MODEL_SPACE"), 1u);
        EXPECT_EQ(loaded.blocks.count(L"*PAPER_SPACE"), 1u);
        EXPECT_EQ(loaded.layouts.count(L"Model") + loaded.layouts.count(L"Layout1"), 2u);
        for (const auto &block : loaded.blocks)
            EXPECT_EQ(block.second, "framed")
                    << std::string(block.first.begin(), block.first.end());

        const std::wstring dxf = m_temp.wpath("out.dxf");
        ASSERT_EQ(db.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase fromDxf(false, true);
        ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
        wholeExpectSame(wholeSummary(fromDxf), loaded);

        for (KtDb::KtDbDwgVersion version :
             {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
            SCOPED_TRACE(static_cast<int>(version));
            const std::wstring dwg = m_temp.wpath("out.dwg");
            ASSERT_EQ(db.saveAs(dwg.c_str(), false, version), Tavo::eOk);
            KtDbDatabase fromDwg(false, true);
            ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
            wholeExpectSame(wholeSummary(fromDwg), loaded);
        }
    }
}

TEST_F(PvDbLoadedDrawingWholeTest, AModelSpaceTheBlockTableDoesNotListIsFoundAgain)
{
    // The file's block table has no model space, though it lists the record among its other
    // blocks; the header still names it, or does not.
    for (const bool headerNamesIt : {true, false}) {
        SCOPED_TRACE(headerNamesIt);
        KtDbDatabase db(true, true);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        const KtDbObjectId modelId = model->objectId();
        for (KtDbEntity *entity :
             {static_cast<KtDbEntity *>(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0))),
              static_cast<KtDbEntity *>(
                      new KtDbCircle(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, 2))}) {
            ASSERT_EQ(model->appendKtDbEntity(entity), Tavo::eOk);
            (void)entity->close();
        }
        // The table lists it among its other blocks, so the file keeps it.
        auto *tableImp = static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
        tableImp->setSpaceId(true, KtDbObjectId());
        KtDbObjectId listed;
        ASSERT_EQ(tableImp->_add(listed, model, false, false), Tavo::eOk);
        (void)model->close();
        (void)table->close();
        if (!headerNamesIt)
            KtDbSystemInternals::getImpDatabase(&db)->setModelSpace(KtDbObjectId());
        const std::wstring dwg = m_temp.wpath("nomodel.dwg");
        ASSERT_EQ(db.saveAs(dwg.c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);

        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(dwg.c_str()), Tavo::eOk);
        ASSERT_EQ(read.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(table->modelSpaceId().handle().value(), modelId.handle().value());
        (void)table->close();
        const WholeSummary summary = wholeSummary(read);
        EXPECT_EQ(summary.model, (std::map<std::wstring, int>{{L"LINE", 1}, {L"CIRCLE", 1}}));
        EXPECT_EQ(summary.blocks.count(L"*MODEL_SPACE"), 1u);
    }
}

TEST_F(PvDbLoadedDrawingWholeTest, ADamagedDrawingThatLoadsHasItsBlockTableAndSaves)
{
    // A 2004 drawing with a few bytes changed: its block table no longer reads.
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(pvWiden(pvTestDataPath("damaged_block_table_2004.dwg")).c_str()),
              Tavo::eOk);
    const WholeSummary loaded = wholeSummary(db);
    EXPECT_EQ(loaded.blocks.count(L"*MODEL_SPACE"), 1u);
    EXPECT_EQ(loaded.blocks.count(L"*PAPER_SPACE"), 1u);
    for (const auto &block : loaded.blocks)
        EXPECT_EQ(block.second, "framed") << std::string(block.first.begin(), block.first.end());

    const std::wstring dxf = m_temp.wpath("damaged.dxf");
    ASSERT_EQ(db.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase fromDxf(false, true);
    ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
    wholeExpectSame(wholeSummary(fromDxf), loaded);

    // The objects the damage made unreadable are missing from the file, which says so.
    const std::wstring dwg = m_temp.wpath("damaged.dwg");
    const Tavo::ErrorStatus saved = db.saveAs(dwg.c_str(), false, KtDb::kDwgAC1018);
    EXPECT_TRUE(saved == Tavo::eOk || saved == Tavo::eSomeInputDataLeftUnread) << saved;
    KtDbDatabase fromDwg(false, true);
    ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
    wholeExpectSame(wholeSummary(fromDwg), loaded);
}
