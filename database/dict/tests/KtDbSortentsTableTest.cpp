// The draw-order table of a block: the order it gives, reordering, the audit of its sort
// handles, and its pairs through DWG and DXF files.

#include "KtDbSortentsTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbImpSortentsTable.h"
#include "PvDbSaveLoadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class SortentsAuditLog : public KtDbAuditInfo
{
public:
    explicit SortentsAuditLog(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *repair) override
    {
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + repair);
    }

    std::vector<std::wstring> lines;
};

class KtDbSortentsTableTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbSortentsTableTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        ASSERT_EQ(record->setName(L"ORDER"), Tavo::eOk);
        ASSERT_EQ(table->add(blockId, record), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        for (int i = 0; i < 5; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            KtDbObjectId id;
            ASSERT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
            ASSERT_EQ(line->close(), Tavo::eOk);
            ids.push_back(id);
        }
        KtDbObject *made = nullptr;
        ASSERT_EQ(record->getSortentsTable(made, KtDb::kForWrite, true), Tavo::eOk);
        tableId = made->objectId();
        ASSERT_EQ(made->close(), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
    }

    KtDbSortentsTable *open(KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, tableId, mode), Tavo::eOk);
        return KtDbSortentsTable::cast(object);
    }

    /// The block's entities in draw order as letters, 'a' the first made.
    std::string order()
    {
        KtDbSortentsTable *table = open(KtDb::kForRead);
        KtArray<KtDbObjectId> full;
        EXPECT_EQ(table->getFullDrawOrder(full), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        std::string text;
        for (int i = 0; i < full.length(); ++i) {
            for (std::size_t k = 0; k < ids.size(); ++k) {
                if (ids[k] == full[i])
                    text += static_cast<char>('a' + k);
            }
        }
        return text;
    }

    KtArray<KtDbObjectId> array(const std::string &letters)
    {
        KtArray<KtDbObjectId> out;
        for (char c : letters)
            out.append(ids[static_cast<std::size_t>(c - 'a')]);
        return out;
    }

    KtDbObjectId id(char c) { return ids[static_cast<std::size_t>(c - 'a')]; }

    KtDbObjectId blockId;
    KtDbObjectId tableId;
    std::vector<KtDbObjectId> ids;
};

} // namespace

TEST_F(KtDbSortentsTableTest, TableWithoutPairsDrawsInHandleOrder)
{
    EXPECT_EQ(order(), "abcde");
    KtDbSortentsTable *table = open(KtDb::kForRead);
    KtArray<KtDbObjectId> some = array("eca");
    EXPECT_EQ(table->getRelativeDrawOrder(some), Tavo::eOk);
    EXPECT_EQ(some[0], id('a'));
    EXPECT_EQ(some[2], id('e'));
    KtDbHandle handle;
    EXPECT_FALSE(table->sortAs(id('c'), handle));
    ASSERT_EQ(table->close(), Tavo::eOk);
}

TEST_F(KtDbSortentsTableTest, MovesPlaceEntitiesNextToTheTarget)
{
    struct Case
    {
        const char *op;
        std::string ids;
        char target;
        Tavo::ErrorStatus status;
        std::string result;
    };

    const Case cases[] = {
            {"below", "ca", 'c', Tavo::eOk, "bcade"}, // [T, A] below T: A right above T
            {"below", "ea", 'c', Tavo::eOk, "beacd"}, // both sides, array order
            {"above", "c", 'c', Tavo::eOk, "abcde"},
            {"above", "ae", 'c', Tavo::eOk, "bcaed"},
            {"top", "de", 0, Tavo::eOk, "abcde"}, // already on top
            {"bottom", "ab", 0, Tavo::eOk, "abcde"},
            {"top", "b", 0, Tavo::eOk, "acdeb"},
            {"bottom", "e", 0, Tavo::eOk, "eabcd"},
            {"below", "", 'c', Tavo::eInvalidInput, "abcde"},
            {"bottom", "", 0, Tavo::eInvalidInput, "abcde"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.ids);
        // Each case starts from the handle order.
        KtDbSortentsTable *table = open(KtDb::kForWrite);
        ASSERT_EQ(table->setRelativeDrawOrder(array("abcde")), Tavo::eOk);
        const std::string op = c.op;
        const KtArray<KtDbObjectId> list = array(c.ids);
        Tavo::ErrorStatus es = Tavo::eOk;
        if (op == "below")
            es = table->moveBelow(list, id(c.target));
        else if (op == "above")
            es = table->moveAbove(list, id(c.target));
        else if (op == "top")
            es = table->moveToTop(list);
        else
            es = table->moveToBottom(list);
        EXPECT_EQ(es, c.status);
        ASSERT_EQ(table->close(), Tavo::eOk);
        EXPECT_EQ(order(), c.result);
    }
}

TEST_F(KtDbSortentsTableTest, SwapTwiceRestoresAndSortHandlesStayAscending)
{
    KtDbSortentsTable *table = open(KtDb::kForWrite);
    ASSERT_EQ(table->moveToTop(array("a")), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    EXPECT_EQ(order(), "bcdea");
    table = open(KtDb::kForWrite);
    ASSERT_EQ(table->swapOrder(id('b'), id('a')), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    EXPECT_EQ(order(), "acdeb");
    table = open(KtDb::kForWrite);
    ASSERT_EQ(table->swapOrder(id('b'), id('a')), Tavo::eOk);
    bool before = false;
    EXPECT_EQ(table->firstEntityIsDrawnBeforeSecond(id('e'), id('a'), before), Tavo::eOk);
    EXPECT_TRUE(before);
    auto *imp = static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(table));
    const auto &pairs = imp->handlePairs();
    for (std::size_t i = 1; i < pairs.size(); ++i)
        EXPECT_LE(pairs[i - 1].first.value(), pairs[i].first.value());
    ASSERT_EQ(table->close(), Tavo::eOk);
    EXPECT_EQ(order(), "bcdea");
}

TEST_F(KtDbSortentsTableTest, AuditNumbersDuplicateSortHandlesOn)
{
    KtDbSortentsTable *table = open(KtDb::kForWrite);
    auto *imp = static_cast<KtDbImpSortentsTable *>(KtDbSystemInternals::getImpObject(table));
    imp->invalidateMaps();
    imp->handlePairs() = {
            {KtDbHandle(5), id('a')}, {KtDbHandle(5), id('b')}, {KtDbHandle(5), id('c')}};
    SortentsAuditLog report(true);
    EXPECT_EQ(table->audit(&report), Tavo::eFixedAllErrors);
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0], L"5|Duplicate keys were found|5");
    EXPECT_EQ(report.numErrors(), 1);
    EXPECT_EQ(report.numFixes(), 1);
    std::vector<std::uint64_t> handles;
    for (const auto &pair : imp->handlePairs())
        handles.push_back(pair.first.value());
    EXPECT_EQ(handles, (std::vector<std::uint64_t>{5, 6, 7}));
    ASSERT_EQ(table->close(), Tavo::eOk);

    // A table outside any block.
    auto *loose = new KtDbSortentsTable;
    KtDbObjectId looseId;
    ASSERT_EQ(db->addKtDbObject(looseId, loose), Tavo::eOk);
    SortentsAuditLog notFixing(false);
    EXPECT_EQ(loose->audit(&notFixing), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(notFixing.lines.size(), 1u);
    EXPECT_EQ(notFixing.lines[0], L"BlockTableRecord (0)|Invalid|Repaired");
    ASSERT_EQ(loose->close(), Tavo::eOk);
}

TEST_F(KtDbSortentsTableTest, OrderSurvivesDwgAndDxfFiles)
{
    KtDbSortentsTable *table = open(KtDb::kForWrite);
    ASSERT_EQ(table->moveToTop(array("b")), Tavo::eOk);
    ASSERT_EQ(table->moveBelow(array("e"), id('a')), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    const std::string expected = order();
    ASSERT_EQ(expected, "eacdb");

    for (const char *extension : {".dwg", ".dxf"}) {
        SCOPED_TRACE(extension);
        const std::wstring path = tempPath("sortents", extension);
        const bool dwg = std::string(extension) == ".dwg";
        ASSERT_EQ(dwg ? db->saveAs(path.c_str()) : db->dxfOut(path.c_str()), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()), Tavo::eOk);
        std::remove(std::string(path.begin(), path.end()).c_str());
        KtDbObjectId loadedTable;
        ASSERT_EQ(read.getKtDbObjectId(loadedTable, false, tableId.handle()), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, loadedTable, KtDb::kForRead), Tavo::eOk);
        auto *loaded = KtDbSortentsTable::cast(object);
        ASSERT_NE(loaded, nullptr);
        KtArray<KtDbObjectId> full;
        EXPECT_EQ(loaded->getFullDrawOrder(full), Tavo::eOk);
        std::string text;
        for (int i = 0; i < full.length(); ++i) {
            for (std::size_t k = 0; k < ids.size(); ++k) {
                if (ids[k].handle() == full[i].handle())
                    text += static_cast<char>('a' + k);
            }
        }
        EXPECT_EQ(text, expected);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
}
