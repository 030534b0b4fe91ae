#include "KtDbSymbolIndexer.h"

#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class SymbolIndexerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, true);
    }

    void TearDown() override { delete db; }

    // A closed layer record of that name in the database.
    KtDbStub *record(const wchar_t *name)
    {
        auto *layer = new KtDbLayerTableRecord;
        EXPECT_EQ(layer->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, layer), Tavo::eOk);
        EXPECT_EQ(layer->close(), Tavo::eOk);
        return id;
    }

    static void rename(KtDbStub *stub, const wchar_t *name)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(stub->openObject(object, KtDb::kForWrite, false, false, true), Tavo::eOk);
        EXPECT_EQ(KtDbSymbolTableRecord::cast(object)->setName(name), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    static std::vector<std::wstring> names(const KtDbSymbolIndexer &index)
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < index.count(); ++i)
            out.emplace_back(index.getSymbolByIndex(i).kwszPtr());
        return out;
    }

    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(SymbolIndexerTest, SearchGivesFoundOrInsertionPosition)
{
    KtDbSymbolIndexer index(0, 8, true);
    int position = 7;
    EXPECT_FALSE(index.binarySearch(L"A", position));
    EXPECT_EQ(position, 0);

    ASSERT_TRUE(index.addRecord(record(L"M"), false));
    EXPECT_TRUE(index.binarySearch(L"m", position));
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(index.binarySearch(L"N", position));
    EXPECT_EQ(position, 1);

    for (const wchar_t *name : {L"B", L"D", L"K"})
        ASSERT_TRUE(index.addRecord(record(name), false));
    EXPECT_EQ(names(index), (std::vector<std::wstring>{L"B", L"D", L"K", L"M"}));

    struct Case
    {
        const char *name;
        const wchar_t *text;
        bool found;
        int position;
    };

    const Case cases[] = {
            {"before all", L"a", false, 0},        {"between second and third", L"e", false, 2},
            {"equal to the last", L"m", true, 3},  {"after all", L"Z", false, 4},
            {"equal to the first", L"b", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(index.binarySearch(c.text, position), c.found);
        EXPECT_EQ(position, c.position);
    }
    EXPECT_FALSE(index.binarySearch(static_cast<const wchar_t *>(nullptr), position));
    EXPECT_EQ(position, -1);
    EXPECT_EQ(index.getIndexBySymbol(L""), -1);
    EXPECT_EQ(index.getIndexBySymbol(L"d"), 1);
}

TEST_F(SymbolIndexerTest, NamesBeyondAsciiAreFoundInOtherCase)
{
    KtDbSymbolIndexer index(0, 8, true);
    for (const wchar_t *name :
         {L"\u00C4RGER", L"\u6D01\u5177", L"A\\B", L"\u0421\u041B\u041E\u0419"})
        ASSERT_TRUE(index.addRecord(record(name), false));
    EXPECT_GE(index.getIndexBySymbol(L"\u00E4rger"), 0);
    EXPECT_GE(index.getIndexBySymbol(L"\u6D01\u5177"), 0);
    EXPECT_GE(index.getIndexBySymbol(L"a\\b"), 0);
    EXPECT_GE(index.getIndexBySymbol(L"\u0441\u043B\u043E\u0439"), 0);
    // The same name in other case is no second entry.
    EXPECT_FALSE(index.addRecord(record(L"\u00E4rger"), false));
    EXPECT_EQ(index.count(), 4);
}

TEST_F(SymbolIndexerTest, CaseSensitiveIndex)
{
    KtDbSymbolIndexer index(4, 8, false);
    ASSERT_TRUE(index.addRecord(record(L"Wall"), false));
    EXPECT_TRUE(index.addRecord(record(L"WALL"), false));
    EXPECT_EQ(index.getIndexBySymbol(L"wall"), -1);
    EXPECT_EQ(index.getIndexBySymbol(L"WALL"), 0);
}

TEST_F(SymbolIndexerTest, DuplicatesOnlyInBulkOrWhenAllowed)
{
    KtDbSymbolIndexer index(0, 8, true);
    KtDbStub *wall = record(L"Wall");
    KtDbStub *upper = record(L"WALL");
    ASSERT_TRUE(index.addRecord(wall, false));
    EXPECT_FALSE(index.addRecord(upper, false));
    EXPECT_EQ(index.getInsertIndex(upper, false), -1);
    EXPECT_TRUE(index.addRecord(upper, true));
    EXPECT_EQ(index.count(), 2);
    EXPECT_FALSE(index.addRecord(nullptr, true));

    KtDbSymbolIndexer bulk(0, 8, true);
    bulk.beginAdd();
    for (const wchar_t *name : {L"zeta", L"Alpha", L"ALPHA", L"mid"})
        EXPECT_TRUE(bulk.addRecord(record(name), false));
    EXPECT_FALSE(bulk.addRecord(nullptr, true));
    EXPECT_EQ(bulk.count(), 4);
    EXPECT_EQ(bulk.state(), KtDbSymbolIndexer::kBulkAdding | KtDbSymbolIndexer::kBulkAppended);
    bulk.endAdd();
    EXPECT_EQ(bulk.state(), 0);
    const std::vector<std::wstring> sorted = names(bulk);
    EXPECT_EQ(sorted[2], L"mid");
    EXPECT_EQ(sorted[3], L"zeta");

    // Bulk adding starts only in an empty index.
    index.beginAdd();
    EXPECT_EQ(index.state(), 0);
}

TEST_F(SymbolIndexerTest, LazySortAndRenames)
{
    KtDbSymbolIndexer index(0, 8, true);
    KtDbStub *a = record(L"A");
    KtDbStub *b = record(L"B");
    KtDbStub *c = record(L"C");
    for (KtDbStub *stub : {a, b, c})
        ASSERT_TRUE(index.addRecord(stub, false));

    rename(a, L"Z");
    index.needSorting();
    // A sorting mark alone does not turn adding into appending.
    ASSERT_TRUE(index.addRecord(record(L"D"), false));
    EXPECT_EQ(index.state(), 0);
    EXPECT_EQ(names(index), (std::vector<std::wstring>{L"B", L"C", L"D", L"Z"}));

    rename(b, L"Y");
    index.recordRenamed(b);
    EXPECT_EQ(index.getIndexByStub(b), 2);
    EXPECT_EQ(names(index), (std::vector<std::wstring>{L"C", L"D", L"Y", L"Z"}));

    // Renamed onto an existing name: the stub stays out.
    rename(c, L"z");
    index.recordRenamed(c);
    EXPECT_EQ(index.getIndexByStub(c), -1);
    EXPECT_EQ(index.count(), 3);

    KtDbStub *e = record(L"E");
    index.renew(KtDbObjectId(b), KtDbObjectId(e));
    EXPECT_EQ(index.getIndexByStub(b), -1);
    EXPECT_EQ(names(index), (std::vector<std::wstring>{L"D", L"E", L"Z"}));
}

TEST_F(SymbolIndexerTest, ARepeatedSearchFollowsEveryChangeOfTheEntries)
{
    KtDbSymbolIndexer index(0, 8, true);
    KtDbStub *b = record(L"B");
    KtDbStub *d = record(L"D");
    for (KtDbStub *stub : {b, d})
        ASSERT_TRUE(index.addRecord(stub, false));
    int position = -1;

    // Each step changes the entries between two searches of one name.
    struct Step
    {
        const char *what;
        std::function<void()> change;
        bool found;
        int position;
    };

    const Step steps[] = {
            {"nothing", [] {}, true, 1},
            {"an entry before it", [&] { ASSERT_TRUE(index.addRecord(record(L"A"), false)); }, true,
             2},
            {"an entry taken out before it", [&] { ASSERT_NE(index.remove(0), nullptr); }, true, 1},
            {"its record renamed, told",
             [&] {
                 rename(d, L"E");
                 index.recordRenamed(d);
             },
             false, 1},
            {"its record named back, marked",
             [&] {
                 rename(d, L"D");
                 index.needSorting();
             },
             true, 1},
            {"its record renamed, not told", [&] { rename(d, L"F"); }, false, 1},
            {"named back, not told", [&] { rename(d, L"D"); }, true, 1},
            {"emptied", [&] { index.clear(); }, false, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        (void)index.binarySearch(L"D", position);
        step.change();
        EXPECT_EQ(index.binarySearch(L"D", position), step.found);
        EXPECT_EQ(position, step.position);
        EXPECT_EQ(index.binarySearch(L"d", position), step.found);
        EXPECT_EQ(position, step.position);
    }
}

TEST_F(SymbolIndexerTest, PositionsOutsideTheIndex)
{
    KtDbSymbolIndexer index(0, 8, true);
    KtDbStub *a = record(L"A");
    ASSERT_TRUE(index.addRecord(a, false));
    EXPECT_EQ(index.remove(1), nullptr);
    EXPECT_EQ(index.remove(-1), nullptr);
    EXPECT_EQ(index.count(), 1);
    EXPECT_FALSE(index.insertRecordAt(2, a));
    EXPECT_EQ(index.getStubByIndex(1), nullptr);
    EXPECT_TRUE(index.getSymbolByIndex(5).isEmpty());
    EXPECT_EQ(index.getIndexByStub(nullptr), -1);
    EXPECT_EQ(index.remove(0), a);
    EXPECT_EQ(KtDbSymbolIndexer::recordName(nullptr).length(), 0);
    index.clear();
    EXPECT_EQ(index.count(), 0);
}

TEST_F(SymbolIndexerTest, ErasedAndOpenRecordsKeepTheirNames)
{
    KtDbStub *erased = record(L"Gone");
    KtDbObject *object = nullptr;
    ASSERT_EQ(erased->openObject(object, KtDb::kForWrite, false, false, true), Tavo::eOk);
    ASSERT_EQ(object->erase(true), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_STREQ(KtDbSymbolIndexer::recordName(erased).kwszPtr(), L"Gone");

    KtDbStub *open = record(L"Open");
    ASSERT_EQ(open->openObject(object, KtDb::kForWrite, false, false, true), Tavo::eOk);
    EXPECT_STREQ(KtDbSymbolIndexer::recordName(open).kwszPtr(), L"Open");
    ASSERT_EQ(object->close(), Tavo::eOk);
}
