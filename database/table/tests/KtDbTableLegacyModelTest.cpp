// The legacy cell model of a table turned into its content after a load, and the override masks kept with it.

#include "KtDbAttributeDefinition.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableGeometry.h"
#include "KtDbTableGeometryImp.h"
#include "KtStringImp.h"
#include "KtValueImp.h"
#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class KtDbTableLegacyModelTest : public PvDbTableTest
{
protected:
    static double checksumOf(const KtDbTableContent &content, int row, int column)
    {
        KtValue value;
        EXPECT_EQ(content.getCustomData(row, column, L"ACAD_ROUNDTRIP_2008_CELL_CHECKSUM", &value),
                  Tavo::eOk)
                << row << "," << column;
        return static_cast<double>(value);
    }

    static std::vector<int> keysOf(const KtArray<int> &keys)
    {
        return std::vector<int>(keys.begin(), keys.end());
    }

    // A legacy model as a file leaves it: row 0 one region over all three columns.
    static void mergeFirstRow(KtDbTableImp *imp)
    {
        imp->getCell(0, 0)->m_mergedColumns = 3;
        imp->getCell(0, 1)->m_valueLock = 1;
        imp->getCell(0, 2)->m_valueLock = 1;
    }
};

} // namespace

TEST_F(KtDbTableLegacyModelTest, AMergeOfTheLegacyCellsBecomesOneContentRangeAlsoWhenMadeTwice)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    mergeFirstRow(imp);
    imp->getCell(0, 0)->setText(KtString(L"Title"));

    KtDbTableContent content;
    for (int pass = 0; pass < 2; ++pass) {
        imp->makeContent(table.get(), &content);
        ASSERT_EQ(content.numRows(), 3);
        ASSERT_EQ(content.numColumns(), 3);
        for (int column = 0; column < 3; ++column) {
            EXPECT_TRUE(content.isMerged(0, column)) << pass << "," << column;
            EXPECT_EQ(content.getMergeRange(0, column), KtCellRange(0, 0, 0, 2)) << pass;
        }
        EXPECT_FALSE(content.isMerged(1, 0));
        // The range is left in place, not merged a second time behind itself.
        ASSERT_EQ(content.unmerge(KtCellRange(0, 0, 0, 2)), Tavo::eOk);
        EXPECT_FALSE(content.isMerged(0, 1)) << pass;
        ASSERT_EQ(content.merge(KtCellRange(0, 0, 0, 2)), Tavo::eOk);
    }

    // Covered cells take only the region's outline: no content of their own.
    EXPECT_DOUBLE_EQ(checksumOf(content, 0, 0), 1 * 'T' + 2 * 'i' + 3 * 't' + 4 * 'l' + 5 * 'e');
    KtValue none;
    EXPECT_NE(content.getCustomData(0, 1, L"ACAD_ROUNDTRIP_2008_CELL_CHECKSUM", &none), Tavo::eOk);
    EXPECT_EQ(content.numContents(0, 2), 0);
    // The outline of the region comes from its first row: the top line of a covered cell from
    // the region's first cell, the right line of the last column from that column's first cell.
    // No left line is given to a cell inside the region.
    std::unique_ptr<KtDbTable> lined(newTable(3, 3));
    KtDbTableImp *linedImp = KtDbTableImp::of(lined.get());
    mergeFirstRow(linedImp);
    (void)linedImp->getCell(0, 0)->setValue(136, colorValue(2));
    (void)linedImp->getCell(0, 1)->setValue(136, colorValue(4));
    (void)linedImp->getCell(0, 2)->setValue(137, colorValue(5));
    (void)linedImp->getCell(0, 2)->setValue(139, colorValue(6));
    KtDbTableContent outline;
    linedImp->makeContent(lined.get(), &outline);
    EXPECT_EQ(outline.gridColor(0, 1, KtDb::kHorzTop).colorIndex(), 2);
    EXPECT_EQ(outline.gridColor(0, 2, KtDb::kHorzTop).colorIndex(), 2);
    EXPECT_EQ(outline.gridColor(0, 2, KtDb::kVertRight).colorIndex(), 5);
    EXPECT_NE(outline.gridColor(0, 2, KtDb::kVertLeft).colorIndex(), 6);

    // Rows are named by their legacy row type.
    EXPECT_STREQ(content.cellStyle(0, -1), L"_TITLE");
    EXPECT_STREQ(content.cellStyle(1, -1), L"_HEADER");
    EXPECT_STREQ(content.cellStyle(2, -1), L"_DATA");
}

TEST_F(KtDbTableLegacyModelTest, AMergeReachingPastTheTableIsCutAtItsEdge)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    imp->getCell(1, 1)->m_mergedColumns = 40;
    imp->getCell(1, 1)->m_mergedRows = 1000;
    imp->getCell(1, 2)->m_valueLock = 1;

    KtDbTableContent content;
    imp->makeContent(table.get(), &content);
    EXPECT_EQ(content.getMergeRange(1, 1), KtCellRange(1, 1, 2, 2));
    EXPECT_EQ(content.getMergeRange(2, 2), KtCellRange(1, 1, 2, 2));
    EXPECT_FALSE(content.isMerged(1, 0));
}

TEST_F(KtDbTableLegacyModelTest, TextCellsCarryTheChecksumOfTheirTextAndOtherCellsZero)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    imp->getCell(2, 0)->setText(KtString(L"abc"));
    imp->getCell(2, 1)->m_cellType = KtDb::kBlockCell;

    KtDbTableContent content;
    imp->makeContent(table.get(), &content);
    EXPECT_DOUBLE_EQ(checksumOf(content, 2, 0), 590.0);
    EXPECT_DOUBLE_EQ(checksumOf(content, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(checksumOf(content, 2, 1), 0.0);
    EXPECT_STREQ(content.getText(2, 0).kwszPtr(), L"abc");

    EXPECT_DOUBLE_EQ(KtDbTableImp::cellChecksum(L"abc"), 590.0);
    EXPECT_DOUBLE_EQ(KtDbTableImp::cellChecksum(L""), 0.0);
    EXPECT_DOUBLE_EQ(KtDbTableImp::cellChecksum(nullptr), 0.0);
    // Characters count by their full code, beyond 16 bits too.
    EXPECT_DOUBLE_EQ(KtDbTableImp::cellChecksum(L"a\U0001F600"), 97.0 + 2.0 * 0x1F600);
}

TEST_F(KtDbTableLegacyModelTest, TheContentTakesTheLegacyOverridesNotItsOwnProperties)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    // A cell's own content colour, the data rows' text height, and the left edge of (2, 1),
    // which a file keeps shared: its override sits in (2, 0) as that cell's right edge.
    (void)imp->getCell(3, 1)->setValue(133, colorValue(3));
    imp->setValue(23, doubleValue(0.75));
    (void)imp->getCell(2, 0)->setValue(137, colorValue(5));
    imp->getCell(2, 1)->m_edgeBits = KtDb::kLeftMask;
    imp->getCell(2, 1)->m_sharedEdgeBits = KtDb::kLeftMask;
    // A cell override wins over its row type's.
    (void)imp->getCell(3, 0)->setValue(135, doubleValue(1.5));

    KtDbTableContent content;
    imp->makeContent(table.get(), &content);
    EXPECT_EQ(content.contentColor(3, 1).colorIndex(), 3);
    EXPECT_NE(content.contentColor(3, 0).colorIndex(), 3);
    EXPECT_DOUBLE_EQ(content.textHeight(2, 1), 0.75);
    EXPECT_DOUBLE_EQ(content.textHeight(3, 0), 1.5);
    EXPECT_EQ(content.gridColor(2, 0, KtDb::kVertRight).colorIndex(), 5);
    EXPECT_EQ(content.gridColor(2, 1, KtDb::kVertLeft).colorIndex(), 5);
}

TEST_F(KtDbTableLegacyModelTest, BlockCellsTakeTheirBlockAndAttributeTextsInOrder)
{
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbBlockTableRecord;
    ASSERT_EQ(record->setName(L"Mark"), Tavo::eOk);
    KtDbObjectId blockId;
    ASSERT_EQ(blocks->add(blockId, record), Tavo::eOk);
    (void)blocks->close();
    ASSERT_EQ(record->appendKtDbEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 1, 0))),
              Tavo::eOk);
    KtDbObjectId definitions[2];
    for (KtDbObjectId &id : definitions) {
        auto *definition = new KtDbAttributeDefinition;
        ASSERT_EQ(definition->setTag(L"TAG"), Tavo::eOk);
        ASSERT_EQ(record->appendKtDbEntity(id, definition), Tavo::eOk);
        (void)definition->close();
    }
    (void)record->close();

    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    const KtDbObjectId firstDef = definitions[0];
    const KtDbObjectId secondDef = definitions[1];
    for (int column = 0; column < 2; ++column) {
        KtTableCell *cell = imp->getCell(2, column);
        cell->m_cellType = KtDb::kBlockCell;
        cell->m_objectId = blockId;
        // The second cell scales to fit: its scale is measured, which must leave nothing behind.
        cell->m_blockOption = column;
        cell->m_blockScale = 0.0;
    }
    KtTableAttrDef first;
    first.attDefId = firstDef;
    first.text = KtString(L"one");
    KtTableAttrDef second;
    second.attDefId = secondDef;
    second.text = KtString(L"two");
    imp->getCell(2, 0)->m_attributes.append(first);
    imp->getCell(2, 0)->m_attributes.append(second);

    KtDbTableContent content;
    imp->makeContent(table.get(), &content);
    EXPECT_EQ(content.getBlockTableRecordId(2, 0), blockId);
    EXPECT_EQ(content.getBlockTableRecordId(2, 1), blockId);
    EXPECT_STREQ(content.getBlockAttributeValue(2, 0, firstDef).kwszPtr(), L"one");
    EXPECT_STREQ(content.getBlockAttributeValue(2, 0, secondDef).kwszPtr(), L"two");
    // A scale of 0 without fitting is no scale: the cell keeps the one it was made with.
    EXPECT_DOUBLE_EQ(content.scale(2, 0), 1.0);
}

TEST_F(KtDbTableLegacyModelTest, TheCountsOfTheLegacyModelSizeTheContent)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtDbTableContent content;
    ASSERT_EQ(content.setSize(5, 5), Tavo::eOk);
    imp->makeContent(table.get(), &content);
    EXPECT_EQ(content.numRows(), 3);
    EXPECT_EQ(content.numColumns(), 2);
    EXPECT_EQ(content.tableStyleId(), table->tableStyle());
    EXPECT_DOUBLE_EQ(content.margin(-1, -1, KtDb::kCellMarginTop), imp->vertCellMargin());
    EXPECT_DOUBLE_EQ(content.margin(-1, -1, KtDb::kCellMarginRight), imp->horzCellMargin());
}

TEST_F(KtDbTableLegacyModelTest, CellOverrideKeysFollowTheLowestFlagBit)
{
    struct Case
    {
        std::uint32_t mask;
        std::uint32_t key;
    };

    const Case cases[] = {{0x40, 136},    {0x0, 0},    {0x40000, 0},    {0x1, 130},
                          {0x20000, 147}, {0x60, 135}, {0xFFFC0000u, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(getCellOverrideByMask(c.mask), c.key) << std::hex << c.mask;
}

TEST_F(KtDbTableLegacyModelTest, TheMasksFollowTheOverridesOfTheRowsTheTableShows)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    imp->setValue(1, boolValue(true));
    for (int key : {21, 40, 45, 70, 105, 46, 23, 117})
        imp->setValue(key, doubleValue(1.0));
    KtTableCell *cell = imp->getCell(3, 1);
    (void)cell->setValue(132, colorValue(1));
    (void)cell->setValue(147, boolValue(false));
    cell->m_neighbourOverrides = 1 << 20;

    imp->updateFlagOverrides();
    KtArray<int> keys;
    ASSERT_TRUE(imp->tableStyleOverrides(keys));
    EXPECT_EQ(keysOf(keys), (std::vector<int>{1, 46, 23, 117}));
    // A stale flag goes, the cell's own overrides are flagged.
    EXPECT_EQ(cell->m_neighbourOverrides, (1 << 2) | (1 << 17));

    // A table of two rows without a data row loses the data rows' overrides.
    std::unique_ptr<KtDbTable> small(newTable(2, 2));
    KtDbTableImp *two = KtDbTableImp::of(small.get());
    for (int key : {8, 26, 52, 87, 112, 7, 117})
        two->setValue(key, doubleValue(1.0));
    two->updateFlagOverrides();
    ASSERT_TRUE(two->tableStyleOverrides(keys));
    EXPECT_EQ(keysOf(keys), (std::vector<int>{7}));
}

TEST_F(KtDbTableLegacyModelTest, ASharedEdgeIsFlaggedOnlyWhileTheNeighbourHoldsItsOverride)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 3));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtTableCell *cell = imp->getCell(1, 1);
    cell->m_edgeBits = KtDb::kRightMask | KtDb::kTopMask;
    cell->m_sharedEdgeBits = KtDb::kRightMask | KtDb::kTopMask;
    (void)cell->setValue(130, KtTableVariant());
    // The right neighbour holds colour and visibility of its left edge, the upper one nothing.
    (void)imp->getCell(1, 2)->setValue(139, colorValue(2));
    (void)imp->getCell(1, 2)->setValue(147, boolValue(true));
    (void)imp->getCell(0, 1)->setValue(136, colorValue(2));

    imp->adjustCellFlags();
    EXPECT_EQ(cell->m_neighbourOverrides, (1 << 7) | (1 << 15));
    KtArray<int> keys;
    cell->getOverrides(keys);
    EXPECT_EQ(keysOf(keys), (std::vector<int>{137, 145, 130}));
    EXPECT_TRUE(cell->isOverrided(130));
    EXPECT_FALSE(cell->isOverrided(137));

    // An edge that is not shared is not counted, whatever the neighbour holds.
    cell->m_sharedEdgeBits = 0;
    imp->adjustCellFlags();
    EXPECT_EQ(cell->m_neighbourOverrides, 0);
    // A shared edge on the border of the table has no neighbour.
    KtTableCell *corner = imp->getCell(0, 2);
    corner->m_edgeBits = corner->m_sharedEdgeBits = KtDb::kRightMask | KtDb::kTopMask;
    corner->m_neighbourOverrides = 0xFF;
    imp->adjustCellFlags();
    EXPECT_EQ(corner->m_neighbourOverrides, 0);
}

TEST_F(KtDbTableLegacyModelTest, EightBitTextOfPlainTextCellsIsDecodedAndOtherTextKept)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    const auto narrow = [](const char *bytes) {
        KtString text;
        KtStringImp::SetFromMBCS(text, bytes, 0, -1);
        return text;
    };
    (void)imp->getCell(2, 0)->m_value.set(narrow("{\\fSimSun|c134;\xB0\xA1}"));
    KtTableCell *field = imp->getCell(2, 1);
    (void)field->m_value.set(narrow("{\\fSimSun|c134;\xB0\xA1}"));
    field->m_objectId = table->tableStyle();
    imp->getCell(1, 0)->setText(KtString(L"\x554A"));

    imp->correctTextCoding();
    EXPECT_STREQ(imp->getCell(2, 0)->m_value.format(), L"{\\fSimSun|c134;\x554A}");
    // A field's text stays as it was read.
    EXPECT_TRUE(KtStringImp::isUnicodeNotInSync(
            KtSystemInternals::getConstKtValueImpObj(&field->m_value)->formattedText()));
    EXPECT_STREQ(imp->getCell(1, 0)->m_value.format(), L"\x554A");
}

TEST_F(KtDbTableLegacyModelTest, ATableInADatabaseGetsOneGeometryObjectOfItsLegacyGrid)
{
    KtDbTable *table = newTable(3, 2);
    appendToModelSpace(table);
    KtDbTableImp *imp = KtDbTableImp::of(table);

    // Building the content, as every load does, adds no object to the drawing: the geometry
    // object is made for a file by the save.
    const KtDbHandle before = db->handseed();
    imp->makeContent(table, nullptr);
    imp->makeContent(table, nullptr);
    EXPECT_EQ(db->handseed(), before);
    imp->makeTableGeometryData(table);
    const KtDbHandle after = db->handseed();
    ASSERT_NE(before, after);
    KtDbObjectId id;
    ASSERT_EQ(db->getKtDbObjectId(id, false, before), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    ASSERT_TRUE(KtDbTableGeometry::cast(object));
    const auto *grid = static_cast<const KtDbTableGeometryImp *>(
            KtDbSystemInternals::getImpObject(static_cast<const KtDbObject *>(object)));
    EXPECT_EQ(grid->m_rowCount, 3);
    EXPECT_EQ(grid->m_columnCount, 2);
    ASSERT_EQ(grid->m_cells.length(), 3);
    EXPECT_EQ(grid->m_cells[2].length(), 2);
    EXPECT_DOUBLE_EQ(grid->m_cells[2][1].m_width, 0.0);
    (void)object->close();

    // A table that has its geometry object keeps it.
    imp->makeTableGeometryData(table);
    EXPECT_EQ(db->handseed(), after);
    (void)table->close();

    // Outside a database there is nowhere to keep one.
    std::unique_ptr<KtDbTable> loose(newTable(2, 2));
    const KtDbHandle closed = db->handseed();
    KtDbTableImp::of(loose.get())->makeTableGeometryData(loose.get());
    EXPECT_EQ(db->handseed(), closed);
}
