// The table entity: what a new table holds, the row types its rows take and the properties of
// whole row types.

#include "KtDbDatabase.h"
#include "KtDbTable.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

namespace {

class KtDbTableEntityTest : public PvEntityDatabaseTest
{
protected:
    KtDbTableEntityTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        (void)KtDbTable::rxInit();
    }

    // A table style in the database, suppressing the title and header rows as asked.
    KtDbObjectId addStyle(const wchar_t *name, bool title, bool header)
    {
        auto *style = new KtDbTableStyle;
        KtDbObjectId id;
        EXPECT_EQ(style->postTableStyleToDb(db.get(), name, id), Tavo::eOk);
        EXPECT_EQ(style->suppressTitleRow(title), Tavo::eOk);
        EXPECT_EQ(style->suppressHeaderRow(header), Tavo::eOk);
        (void)style->close();
        return id;
    }
};

} // namespace

TEST_F(KtDbTableEntityTest, ANewTableRunsAlongTheXAxisUnbrokenAndUnselected)
{
    KtDbTable table;
    EXPECT_TRUE(table.direction().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_FALSE(table.isBreakEnabled());
    EXPECT_FALSE(table.hasSubSelection());
    int bounds[4] = {0, 0, 0, 0};
    EXPECT_EQ(table.getSubSelection(bounds[0], bounds[1], bounds[2], bounds[3]), Tavo::eOk);
    for (int bound : bounds)
        EXPECT_EQ(bound, -1);
    EXPECT_EQ(table.numRows(), 0);
    EXPECT_EQ(table.numColumns(), 0);

    const KtDbTableImp *imp = KtDbTableImp::of(&table);
    EXPECT_EQ(imp->legacyRowCount(), 0);
    EXPECT_EQ(imp->legacyColumnCount(), 0);
    KtTableCell cell;
    EXPECT_TRUE(imp->getCell(0, 0, cell));
    EXPECT_EQ(cell.m_cellType, KtDb::kTextCell);
    EXPECT_FALSE(imp->getCell(0, 1, cell));
    EXPECT_FALSE(imp->getCell(1, 0, cell));

    // Built from linked table data, the table is the same empty table.
    KtDbTable copied(nullptr, KtDb::kTableCopyNone);
    EXPECT_TRUE(copied.direction().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(KtDbTableImp::of(&copied)->getCell(0, 0, cell));
}

TEST_F(KtDbTableEntityTest, TheDirectionIsKeptNormalised)
{
    KtDbTable table;
    ASSERT_EQ(table.setDirection(KtGeVector3d(0.0, 3.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(table.direction().isEqualTo(KtGeVector3d::kYAxis));
}

TEST_F(KtDbTableEntityTest, AnAdjoiningCellOutsideTheGridIsNone)
{
    KtDbTable table;
    KtDbTableImp *imp = KtDbTableImp::of(&table);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kTopMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kLeftMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kRightMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, KtDb::kBottomMask), nullptr);
    EXPECT_EQ(imp->getAdjoiningCell(0, 0, static_cast<KtDb::CellEdgeMask>(0)), imp->getCell(0, 0));
}

TEST_F(KtDbTableEntityTest, TheFirstTwoRowsTakeTheirTypesFromTheSuppressedRows)
{
    struct Case
    {
        bool title, header;
        KtDb::RowType row0, row1;
    };

    const Case cases[] = {
            {false, false, KtDb::kTitleRow, KtDb::kHeaderRow},
            {true, false, KtDb::kHeaderRow, KtDb::kDataRow},
            {false, true, KtDb::kTitleRow, KtDb::kDataRow},
            {true, true, KtDb::kDataRow, KtDb::kDataRow},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        KtDbTable table;
        const std::wstring name = L"Style" + std::to_wstring(n++);
        (void)table.setTableStyle(addStyle(name.c_str(), c.title, c.header));
        EXPECT_EQ(table.isTitleSuppressed(), c.title);
        EXPECT_EQ(table.isHeaderSuppressed(), c.header);
        EXPECT_EQ(table.rowType(0), c.row0);
        EXPECT_EQ(table.rowType(1), c.row1);
        EXPECT_EQ(table.rowType(2), KtDb::kDataRow);
    }
}

TEST_F(KtDbTableEntityTest, AnInvalidStyleIsRefusedAndFormatsOfRowTypesAreNotSet)
{
    KtDbTable table;
    EXPECT_EQ(table.setTableStyle(KtDbObjectId()), Tavo::eInvalidInput);
    EXPECT_EQ(table.setFormat(L"%lu2", KtDb::kDataRow), Tavo::eNotImplementedYet);
    EXPECT_EQ(table.setFormat(L"%lu2"), Tavo::eNotImplementedYet);
    KtArray<int> keys;
    keys.append(9);
    EXPECT_TRUE(table.tableStyleOverrides(keys));
    EXPECT_EQ(keys.length(), 0);
}
