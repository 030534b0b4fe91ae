/*
 * Exercises a dimension style table through two views of one object: the public table, which adds,
 * finds and iterates records, and its implementation object, which gives the recent-style list and
 * the filing methods. The first test fills a drawing by name and follows the list through accepted
 * and refused adds. The second sends the table through DXF and DWG filers, where the length of the
 * list after a read shows what was kept.
 */
#include "KtDbDimStyleTable.h"

#include "KtDbDimStyleTableImp.h"
#include "PvDbDimStyleTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so the argument has to be a dimension style table. The pointer is
// borrowed from the table and is not for the caller to delete.
KtDbDimStyleTableImp *dimStyleTableTestImp(KtDbDimStyleTable *table)
{
    return static_cast<KtDbDimStyleTableImp *>(KtDbSystemInternals::getImpObject(table));
}

// Copies into a standard vector so that one comparison covers length, order and content together.
std::vector<KtDbObjectId> dimStyleTableTestList(const KtArray<KtDbObjectId> &list)
{
    std::vector<KtDbObjectId> out;
    for (int i = 0; i < list.length(); ++i)
        out.push_back(list[i]);
    return out;
}

} // namespace

// Added styles join the recent list in order; a refused add leaves it alone; lookups ignore
// case.
TEST(DimStyleTable, AddsFillTheRecentListAndLookupsIgnoreCase)
{
    PvDbDimStyleDatabase data;
    const KtDbObjectId a = data.add(L"Standard");
    const KtDbObjectId b = data.add(L"Annotative");
    const KtDbObjectId c = data.add(L"Metric");

    KtDbDimStyleTable *table = nullptr;
    ASSERT_EQ(data.db->getDimStyleTable(table, KtDb::kForWrite), Tavo::eOk);
    KtArray<KtDbObjectId> list;
    EXPECT_EQ(table->getDimRecentStyleList(list), Tavo::eOk);
    EXPECT_EQ(dimStyleTableTestList(list), std::vector<KtDbObjectId>({a, b, c}));

    auto *duplicate = new KtDbDimStyleTableRecord;
    ASSERT_EQ(duplicate->setName(L"METRIC"), Tavo::eOk);
    KtDbObjectId refused;
    // "METRIC" clashes with "Metric", so the duplicate test ignores case as well. Both overloads
    // get the same record, because a refused record stays with the caller.
    EXPECT_EQ(table->add(refused, duplicate), Tavo::eDuplicateRecordName);
    EXPECT_EQ(table->add(duplicate), Tavo::eDuplicateRecordName);
    EXPECT_EQ(dimStyleTableTestImp(table)->recentStyleList().length(), 3);
    // A record without an id never entered the drawing and is deleted here. One with an id belongs
    // to the drawing, so it must be erased and closed instead.
    if (duplicate->objectId().isNull())
        delete duplicate;
    else {
        (void)duplicate->erase();
        (void)duplicate->close();
    }

    EXPECT_FALSE(table->has(L""));
    EXPECT_TRUE(table->has(L"annotative"));
    KtDbDimStyleTableRecord *found = nullptr;
    EXPECT_EQ(table->getAt(L"sTaNdArD", found, KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectId(), a);
    (void)found->close();
    // The variable still holds the pointer of the record just closed; a failed lookup has to reset
    // it to null.
    EXPECT_EQ(table->getAt(L"none", found, KtDb::kForRead), Tavo::eKeyNotFound);
    EXPECT_EQ(found, nullptr);
    EXPECT_STREQ(table->dxfTableTypeName(), L"DIMSTYLE");

    KtDbDimStyleTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    int count = 0;
    for (; !iterator->done(); iterator->step()) {
        KtDbDimStyleTableRecord *record = nullptr;
        ASSERT_EQ(iterator->getRecord(record), Tavo::eOk);
        ++count;
        (void)record->close();
    }
    // The caller owns the iterator.
    delete iterator;
    EXPECT_EQ(count, 3);
    (void)table->close();
}

// DXF writes 71 with the length and one 340 per id; reading keeps the 340s read, whatever 71
// announces. DWG writes a zero count.
TEST(DimStyleTable, RecentListOnFile)
{
    PvDbDimStyleDatabase data;
    data.add(L"Standard");
    data.add(L"Other");
    KtDbDimStyleTable *table = nullptr;
    ASSERT_EQ(data.db->getDimStyleTable(table, KtDb::kForWrite), Tavo::eOk);
    KtDbDimStyleTableImp *imp = dimStyleTableTestImp(table);

    PvDbDimStyleDxfRecorder out(KtDb::kDwgAC1015);
    ASSERT_EQ(imp->dxfOutFields(&out), Tavo::eOk);
    const std::vector<short> codes = out.codes();
    ASSERT_GE(codes.size(), 4u);
    // Only the last four groups are compared, so whatever the table writes before its own subclass
    // marker does not matter. Two styles give 100, 71 and then two 340s.
    EXPECT_EQ(std::vector<short>(codes.end() - 4, codes.end()),
              std::vector<short>({100, 71, 340, 340}));
    EXPECT_EQ(out.find(71)->integer, 2);

    // The first case announces 32000 ids but brings one, so one is kept. The second has a 340 on
    // either side of a count of -5, and both are kept.
    const char *cases[] = {"71\n32000\n340\n1\n", "340\n1\n71\n-5\n340\n1\n"};
    for (const char *groups : cases) {
        SCOPED_TRACE(groups);
        auto *copy = new KtDbDimStyleTable;
        ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
        PvDbRegStyleDxfReader reader(
                data.db, "AC1015", "TABLE",
                std::string("2\nDIMSTYLE\n100\nAcDbSymbolTable\n70\n1\n100\nAcDbDimStyleTable\n")
                        + groups);
        ASSERT_EQ(KtDbSystemInternals::getImpObject(copy)->dxfIn(reader.filer.get()), Tavo::eOk);
        // The first character tells the cases apart: '7' opens the one with a single id.
        const int expected = groups[0] == '7' ? 1 : 2;
        EXPECT_EQ(dimStyleTableTestImp(copy)->recentStyleList().length(), expected);
        (void)copy->close();
    }

    PvDbDimStyleDwgFiler dwg(KtDb::kDwgAC1015);
    ASSERT_EQ(imp->dwgOutFields(&dwg), Tavo::eOk);
    ASSERT_FALSE(dwg.bytes.empty());
    EXPECT_EQ(dwg.bytes.back(), 0);
    dwg.rewind();
    ASSERT_EQ(imp->dwgInFields(&dwg), Tavo::eOk);
    // The list held two ids before this read, so a length of zero shows that reading replaces the
    // list and does not append to it.
    EXPECT_EQ(imp->recentStyleList().length(), 0);
    (void)table->close();
}
