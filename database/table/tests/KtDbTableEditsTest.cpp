// Structural edits of a table, text rotation and block cells.

#include "KtDbAttributeDefinition.h"
#include "KtRxClass.h"
#include "PvDbTableTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Builds a fresh table of four rows by three columns for each fixture test, edits it through the
// public table calls and checks the outcome in two places: the content, reached through content(),
// and the legacy grid of cells, reached through imp()->getCell. Size, merge and rotation edits are
// checked against the content. Block cells have two forms, and the overload chosen decides which
// of the two places is written. Refused edits are checked twice, by the returned status and by the
// table having stayed as it was.
constexpr double kEditsTestPi = 3.14159265358979323846;

// A text handed out by the table, freed when the test is done with it.
struct EditsTestText
{
    wchar_t *text = nullptr;

    // The struct owns the buffer, so an instance must not be copied or both copies would free it.
    // The destructor also runs with a null pointer, as happens after each refused read in the
    // attribute test.
    ~EditsTestText()
    {
        void *buffer = text;
        ktutDelBuffer(buffer);
    }

    // The marker text keeps a pointer that was never set apart from an empty text, which some
    // readers hand out on success.
    std::wstring str() const { return text ? std::wstring(text) : std::wstring(L"<null>"); }
};

// The fixture owns the table through m_table, which is released when the fixture is destroyed,
// after TearDown has run. The pointers from imp() and content() are borrowed from that table and
// must not be deleted.
class KtDbTableEditsTest : public PvDbTableTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so that newTable runs with it complete.
        PvDbTableTest::SetUp();
        m_table.reset(newTable(4, 3));
    }

    KtDbTableImp *imp() const { return KtDbTableImp::of(m_table.get()); }

    KtDbTableContent *content() const { return imp()->getContentPtr(); }

    // Whether exactly the range is merged at its top-left cell.
    bool mergedAs(const KtCellRange &range) const
    {
        // All four bounds are compared, so a larger merge that merely covers the corner does not
        // pass. KtCellRange takes top, left, bottom, right, while mergeCells takes both rows and
        // then both columns: mergeCells(1, 2, 0, 1) corresponds to KtCellRange(1, 0, 2, 1).
        return content()->getMergeRange(range.m_topRow, range.m_leftColumn) == range;
    }

    // A block "TAGS" whose attribute definitions are: non-constant, constant with the default
    // text "FIXED", non-constant.
    void addTagsBlock()
    {
        // The record comes back open and is closed at the end of the helper, and m_blockId
        // receives its id. A failing ASSERT in here leaves just this helper, so the calling test
        // would still go on.
        KtDbBlockTableRecord *record = addBlockRecord(L"TAGS", m_blockId);
        for (int i = 0; i < 3; ++i) {
            auto *definition = new KtDbAttributeDefinition;
            ASSERT_EQ(definition->setTag(i == 1 ? L"FIXED" : L"TAG"), Tavo::eOk);
            if (i == 1) {
                ASSERT_EQ(definition->setConstant(true), Tavo::eOk);
                ASSERT_EQ(definition->setTextString(L"FIXED"), Tavo::eOk);
            }
            // Appending fills m_defIds[i] and makes the definition part of the database, which is
            // why it is closed afterwards and not deleted.
            ASSERT_EQ(record->appendKtDbEntity(m_defIds[i], definition), Tavo::eOk);
            ASSERT_EQ(definition->close(), Tavo::eOk);
        }
        ASSERT_EQ(record->close(), Tavo::eOk);
    }

    std::unique_ptr<KtDbTable> m_table;
    KtDbObjectId m_blockId;
    // Filled by addTagsBlock in block order: entries 0 and 2 are the variable attributes, entry 1
    // is the constant one.
    KtDbObjectId m_defIds[3];
};

} // namespace

// ---- text rotation ----------------------------------------------------------------------------

TEST_F(KtDbTableEditsTest, TextRotationReportsOnlyQuarterTurnsWithinTheTolerance)
{
    struct Case
    {
        const char *name;
        double radians;
        KtDb::RotationAngle expected;
    };

    // The accepted deviation lies between 5e-11, still reported as no rotation, and 1e-9, which
    // already turns three quarters into kDegrees000. Minus half a turn is the same direction as
    // half a turn and reports as such. Since any other angle, such as one radian, also yields
    // kDegrees000, that answer does not prove that the stored angle is zero.
    const Case cases[] = {
            {"none", 0.0, KtDb::kDegrees000},
            {"almost none", 5e-11, KtDb::kDegrees000},
            {"quarter", kEditsTestPi / 2.0, KtDb::kDegrees090},
            {"half", kEditsTestPi, KtDb::kDegrees180},
            {"minus half", -kEditsTestPi, KtDb::kDegrees180},
            {"three quarters", 3.0 * kEditsTestPi / 2.0, KtDb::kDegrees270},
            {"three quarters and a bit", 3.0 * kEditsTestPi / 2.0 + 1e-9, KtDb::kDegrees000},
            {"one radian", 1.0, KtDb::kDegrees000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The angle is set on the content because setTextRotation takes an enumerator and could
        // not store values such as one radian.
        ASSERT_EQ(content()->setRotation(2, 1, c.radians), Tavo::eOk);
        EXPECT_EQ(m_table->textRotation(2, 1), c.expected);
    }
}

TEST_F(KtDbTableEditsTest, SetTextRotationStoresTheAngleAndZeroForAnUnknownValue)
{
    ASSERT_EQ(m_table->setTextRotation(2, 1, KtDb::kDegrees270), Tavo::eOk);
    // Compared with a small margin, because the stored angle is a computed floating-point multiple
    // of pi.
    EXPECT_NEAR(content()->rotation(2, 1), 3.0 * kEditsTestPi / 2.0, 1e-12);
    EXPECT_EQ(m_table->textRotation(2, 1), KtDb::kDegrees270);

    ASSERT_EQ(m_table->setTextRotation(2, 1, static_cast<KtDb::RotationAngle>(7)), Tavo::eOk);
    EXPECT_EQ(content()->rotation(2, 1), 0.0);
    // A non-zero angle is stored again first; otherwise the zero left by the value 7 would hide a
    // call that ignores -1.
    ASSERT_EQ(m_table->setTextRotation(2, 1, KtDb::kDegrees180), Tavo::eOk);
    ASSERT_EQ(m_table->setTextRotation(2, 1, static_cast<KtDb::RotationAngle>(-1)), Tavo::eOk);
    EXPECT_EQ(content()->rotation(2, 1), 0.0);

    // An unknown angle is tolerated, but an address outside the grid is an error.
    EXPECT_EQ(m_table->setTextRotation(9, 9, KtDb::kDegrees090), Tavo::eInvalidInput);
}

// ---- rows and columns -------------------------------------------------------------------------

TEST_F(KtDbTableEditsTest, InsertedRowsAndColumnsTakeTheGivenSize)
{
    // Row 1 gets a height of its own so that its move can be followed.
    ASSERT_EQ(m_table->setRowHeight(1, 1.5), Tavo::eOk);
    // The flag is cleared first, so finding it set afterwards shows that the insertion asked for
    // the recompute.
    imp()->setRecomputeTableBlock(false);
    ASSERT_EQ(m_table->insertRows(1, 2.5, 2), Tavo::eOk);
    EXPECT_TRUE(imp()->isRecomputeTableBlock());
    ASSERT_EQ(m_table->numRows(), 6);
    // Two rows of 2.5 go in before row 1, so the row of 1.5 moves from index 1 to index 3 and the
    // untouched rows keep 1.0.
    const double heights[] = {1.0, 2.5, 2.5, 1.5, 1.0, 1.0};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(m_table->rowHeight(row), heights[row]) << row;

    // A column past the end is appended.
    ASSERT_EQ(m_table->insertColumns(99, 0.75, 1), Tavo::eOk);
    ASSERT_EQ(m_table->numColumns(), 4);
    EXPECT_EQ(m_table->columnWidth(3), 0.75);
    ASSERT_EQ(m_table->insertColumns(0, 3.0, 1), Tavo::eOk);
    ASSERT_EQ(m_table->numColumns(), 5);
    EXPECT_EQ(m_table->columnWidth(0), 3.0);
    EXPECT_EQ(m_table->columnWidth(1), 2.0);
    // The inserted columns give 3.0 and 0.75 and the three original ones 2.0 each, 9.75 in all.
    // These values are exact in binary, so plain equality holds.
    EXPECT_EQ(m_table->width(), 3.0 + 2.0 * 3 + 0.75);
}

// Both insert calls must agree on the status for each case. A count of zero or less is a
// successful no-op, while a size that is not clearly positive is an error. INT_MAX is refused
// because adding it to the existing 4 rows or 3 columns would overflow an int.
TEST_F(KtDbTableEditsTest, ASizeThatIsNoLengthOrACountThatOverflowsInsertsNothing)
{
    struct Case
    {
        const char *name;
        double size;
        int count;
        Tavo::ErrorStatus expected;
    };

    // A negative size gives a table that runs backwards: refused like zero.
    const Case cases[] = {
            {"zero", 0.0, 1, Tavo::eInvalidInput},
            {"within the tolerance", 1e-11, 1, Tavo::eInvalidInput},
            {"negative", -2.0, 1, Tavo::eInvalidInput},
            {"not a number", std::nan(""), 1, Tavo::eInvalidInput},
            {"past the largest count", 1.0, INT_MAX, Tavo::eInvalidInput},
            {"no rows", 1.0, 0, Tavo::eOk},
            {"a negative count", 1.0, -3, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a flag set by one case cannot be blamed on the next.
        imp()->setRecomputeTableBlock(false);
        EXPECT_EQ(m_table->insertRows(1, c.size, c.count), c.expected);
        EXPECT_EQ(m_table->insertColumns(1, c.size, c.count), c.expected);
        EXPECT_EQ(m_table->numRows(), 4);
        EXPECT_EQ(m_table->numColumns(), 3);
        // An insertion that changes nothing must not request a recompute either, including the
        // cases that return eOk.
        EXPECT_FALSE(imp()->isRecomputeTableBlock());
    }
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(m_table->rowHeight(row), 1.0);
}

TEST_F(KtDbTableEditsTest, DeletingRowsAndColumnsGoesThroughTheContent)
{
    // Column 2 is made wider so that deleting column 1 can be seen to shift it to index 1, rather
    // than removing the last column.
    ASSERT_EQ(m_table->setColumnWidth(2, 5.0), Tavo::eOk);
    ASSERT_EQ(m_table->deleteColumns(1, 1), Tavo::eOk);
    ASSERT_EQ(m_table->numColumns(), 2);
    EXPECT_EQ(m_table->columnWidth(1), 5.0);
    ASSERT_EQ(m_table->deleteRows(2, 1), Tavo::eOk);
    EXPECT_EQ(m_table->numRows(), 3);

    // The table now has 2 columns and 3 rows. Starting at 1 and taking 2 columns would need a
    // third, so the request is refused whole and not shortened to what is there.
    EXPECT_EQ(m_table->deleteColumns(1, 2), Tavo::eInvalidInput);
    // Start plus count would overflow an int here, so the range check has to hold without relying
    // on that sum.
    EXPECT_EQ(m_table->deleteColumns(1, INT_MAX), Tavo::eInvalidInput);
    EXPECT_EQ(m_table->deleteColumns(-1, 1), Tavo::eInvalidInput);
    // The range itself fits, but it would remove all three remaining rows; a table cannot be
    // emptied this way.
    EXPECT_EQ(m_table->deleteRows(0, 3), Tavo::eInvalidInput);
    EXPECT_EQ(m_table->deleteRows(7, 1), Tavo::eInvalidInput);
    EXPECT_EQ(m_table->numColumns(), 2);
    EXPECT_EQ(m_table->numRows(), 3);
}

// ---- merging ----------------------------------------------------------------------------------

TEST_F(KtDbTableEditsTest, MergingChecksTheRangeAgainstTheTable)
{
    struct Case
    {
        const char *name;
        // The same order as the arguments of mergeCells and unmergeCells: both rows, then both
        // columns, all inclusive.
        int minRow, maxRow, minColumn, maxColumn;
    };

    // The last valid indices are row 3 and column 2, so 4 and 3 are the first values past each
    // end.
    const Case cases[] = {
            {"rows reversed", 2, 1, 0, 1},    {"columns reversed", 1, 2, 1, 0},
            {"row past the end", 1, 4, 0, 1}, {"column past the end", 1, 2, 0, 3},
            {"negative row", -1, 2, 0, 1},    {"negative column", 1, 2, -2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_table->mergeCells(c.minRow, c.maxRow, c.minColumn, c.maxColumn),
                  Tavo::eInvalidInput);
        EXPECT_EQ(m_table->unmergeCells(c.minRow, c.maxRow, c.minColumn, c.maxColumn),
                  Tavo::eInvalidInput);
    }
    // Looks at the whole grid, since a refused merge must not leave part of its range marked.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_FALSE(content()->isMerged(row, column));
}

TEST_F(KtDbTableEditsTest, AMergeIsReportedFromEveryCellItCovers)
{
    // The value -7 is no possible bound, so finding it again shows that the outputs are left alone
    // when the cell is not merged.
    int bounds[4] = {-7, -7, -7, -7};
    EXPECT_FALSE(m_table->isMergedCell(2, 1, &bounds[0], &bounds[1], &bounds[2], &bounds[3]));
    for (int bound : bounds)
        EXPECT_EQ(bound, -7);

    ASSERT_EQ(m_table->mergeCells(1, 2, 0, 1), Tavo::eOk);
    // Asked from the bottom-right cell, the answer is still the full range, in the order first
    // row, last row, first column, last column.
    EXPECT_TRUE(m_table->isMergedCell(2, 1, &bounds[0], &bounds[1], &bounds[2], &bounds[3]));
    EXPECT_EQ(bounds[0], 1);
    EXPECT_EQ(bounds[1], 2);
    EXPECT_EQ(bounds[2], 0);
    EXPECT_EQ(bounds[3], 1);
    // Outputs the caller does not want are left out.
    EXPECT_TRUE(m_table->isMergedCell(1, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(m_table->isMergedCell(3, 1, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(KtDbTableEditsTest, MergingAgainIsANoOpAndAnOverlappedMergeIsReplaced)
{
    const KtCellRange first(1, 0, 2, 1);
    ASSERT_EQ(m_table->mergeCells(1, 2, 0, 1), Tavo::eOk);
    ASSERT_EQ(m_table->mergeCells(1, 2, 0, 1), Tavo::eOk);
    ASSERT_TRUE(mergedAs(first));
    // Only one range was recorded: unmerging it leaves the cells free.
    ASSERT_EQ(content()->unmerge(first), Tavo::eOk);
    // If merging twice had recorded the range twice, one unmerge would leave the second record and
    // this cell would still count as merged.
    EXPECT_FALSE(content()->isMerged(2, 1));

    // The top-left cell lies in another merge: that merge goes.
    ASSERT_EQ(m_table->mergeCells(1, 2, 0, 1), Tavo::eOk);
    // The new range starts at the same cell as the existing merge and encloses it.
    ASSERT_EQ(m_table->mergeCells(1, 3, 0, 2), Tavo::eOk);
    EXPECT_TRUE(mergedAs(KtCellRange(1, 0, 3, 2)));
    EXPECT_TRUE(content()->getMergeRange(2, 1) == KtCellRange(1, 0, 3, 2));

    // A merge covered away from the top-left cell goes too, so that no cell is in two merges.
    ASSERT_EQ(m_table->unmergeCells(1, 3, 0, 2), Tavo::eOk);
    ASSERT_EQ(m_table->mergeCells(2, 3, 1, 2), Tavo::eOk);
    // The earlier merge spans rows 2 to 3 and columns 1 to 2, so the two ranges share just cell
    // (2, 1), which is not the corner of the new one.
    ASSERT_EQ(m_table->mergeCells(0, 2, 0, 1), Tavo::eOk);
    EXPECT_TRUE(mergedAs(KtCellRange(0, 0, 2, 1)));
    // These cells belonged to the replaced merge and lie outside the new one, so they must be free
    // again.
    EXPECT_FALSE(content()->isMerged(3, 2));
    EXPECT_FALSE(content()->isMerged(2, 2));
}

TEST_F(KtDbTableEditsTest, UnmergingTakesOnlyTheExactRange)
{
    ASSERT_EQ(m_table->mergeCells(1, 2, 0, 2), Tavo::eOk);
    // A range one column short, a range one row too large and a range with no merge all return eOk
    // and change nothing. The status therefore does not tell whether a merge was removed.
    EXPECT_EQ(m_table->unmergeCells(1, 2, 0, 1), Tavo::eOk);
    EXPECT_EQ(m_table->unmergeCells(0, 2, 0, 2), Tavo::eOk);
    EXPECT_EQ(m_table->unmergeCells(3, 3, 2, 2), Tavo::eOk);
    EXPECT_TRUE(mergedAs(KtCellRange(1, 0, 2, 2)));

    EXPECT_EQ(m_table->unmergeCells(1, 2, 0, 2), Tavo::eOk);
    EXPECT_FALSE(content()->isMerged(2, 2));
}

TEST_F(KtDbTableEditsTest, MergingFollowsInsertedAndDeletedRows)
{
    // The rows the table has now count, not those it was given when built.
    ASSERT_EQ(m_table->insertRows(4, 1.0, 1), Tavo::eOk);
    // Inserting at index 4 of a four-row table appends, and row 4 becomes a valid end for a merge.
    ASSERT_EQ(m_table->numRows(), 5);
    EXPECT_EQ(m_table->mergeCells(3, 4, 0, 1), Tavo::eOk);
    EXPECT_TRUE(mergedAs(KtCellRange(3, 0, 4, 1)));

    // Removes rows 1 to 3, among them the top row of the merge just made. Old rows 0 and 4 remain,
    // so row 3 is now out of range.
    ASSERT_EQ(m_table->deleteRows(1, 3), Tavo::eOk);
    ASSERT_EQ(m_table->numRows(), 2);
    EXPECT_EQ(m_table->mergeCells(0, 3, 0, 1), Tavo::eInvalidInput);
    EXPECT_EQ(m_table->mergeCells(0, 1, 0, 2), Tavo::eOk);
}

// ---- block cells ------------------------------------------------------------------------------

TEST_F(KtDbTableEditsTest, ALegacyBlockCellListsTheVariableAttributesOfItsBlock)
{
    addTagsBlock();
    // The pointer leads into the table's own legacy grid, so changes made through it are seen by
    // the calls below.
    KtTableCell *cell = imp()->getCell(1, 2);
    ASSERT_NE(cell, nullptr);
    cell->m_cellType = KtDb::kBlockCell;
    KtTableAttrDef earlier;
    earlier.text = L"kept";
    (void)cell->m_attributes.append(earlier);

    ASSERT_EQ(m_table->setBlockTableRecordId(1, 2, m_blockId, true), Tavo::eOk);
    EXPECT_EQ(cell->m_objectId, m_blockId);
    EXPECT_EQ(cell->m_blockOption, 1);
    // The entry that was there stays in front and the two variable definitions are appended; the
    // constant one is skipped. The index of each new entry matches its place in this list, 1 and
    // 2, not its place in the block, 0 and 2.
    ASSERT_EQ(cell->m_attributes.length(), 3);
    EXPECT_EQ(std::wstring(cell->m_attributes[0].text.kwszPtr()), L"kept");
    EXPECT_EQ(cell->m_attributes[1].attDefId, m_defIds[0]);
    EXPECT_EQ(cell->m_attributes[1].index, 1);
    EXPECT_EQ(cell->m_attributes[2].attDefId, m_defIds[2]);
    EXPECT_EQ(cell->m_attributes[2].index, 2);
    EXPECT_TRUE(cell->m_attributes[2].text.isEmpty());
}

TEST_F(KtDbTableEditsTest, ALegacyBlockIsRefusedForAnyOtherCellOrId)
{
    addTagsBlock();
    // Just this cell becomes a block cell, which leaves (1, 1) as the text cell that the table of
    // cases needs.
    imp()->getCell(1, 2)->m_cellType = KtDb::kBlockCell;
    // A valid id of an object that is not a block record, to reach the class check rather than the
    // null check.
    KtDbObjectId styleId = m_table->tableStyle();

    struct Case
    {
        const char *name;
        int row, column;
        KtDbObjectId id;
        Tavo::ErrorStatus expected;
    };

    const Case cases[] = {
            {"null id", 1, 2, KtDbObjectId(), Tavo::eInvalidInput},
            {"row past the grid", 4, 2, m_blockId, Tavo::eInvalidInput},
            {"column past the grid", 1, 3, m_blockId, Tavo::eInvalidInput},
            {"negative row", -1, 2, m_blockId, Tavo::eInvalidInput},
            {"text cell", 1, 1, m_blockId, Tavo::eInvalidInput},
            {"no block", 1, 2, styleId, Tavo::eNotThatKindOfClass},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_table->setBlockTableRecordId(c.row, c.column, c.id, true), c.expected);
    }
    const KtTableCell *cell = imp()->getCell(1, 2);
    // Several refused cases address this very cell, so its untouched fields show that checking
    // comes before any writing.
    EXPECT_TRUE(cell->m_objectId.isNull());
    EXPECT_EQ(cell->m_blockOption, 0);
    EXPECT_EQ(cell->m_attributes.length(), 0);

    // A locked value keeps the cell as it is and says so with eOk.
    imp()->getCell(1, 2)->m_valueLock = 1;
    EXPECT_EQ(m_table->setBlockTableRecordId(1, 2, m_blockId, true), Tavo::eOk);
    EXPECT_TRUE(cell->m_objectId.isNull());
}

TEST_F(KtDbTableEditsTest, LegacyScaleAndRotationGoToBlockCellsOnly)
{
    KtTableCell *cell = imp()->getCell(2, 0);
    EXPECT_EQ(m_table->setBlockScale(2, 0, 2.0), Tavo::eInvalidInput);
    EXPECT_EQ(m_table->setBlockRotation(2, 0, 0.5), Tavo::eInvalidInput);
    // The refused call must leave the scale a cell starts with.
    EXPECT_EQ(cell->m_blockScale, 1.0);
    cell->m_cellType = KtDb::kBlockCell;
    EXPECT_EQ(m_table->setBlockScale(2, 0, 2.0), Tavo::eOk);
    EXPECT_EQ(m_table->setBlockRotation(2, 0, 0.5), Tavo::eOk);
    EXPECT_EQ(cell->m_blockScale, 2.0);
    EXPECT_EQ(cell->m_blockRotation, 0.5);
    EXPECT_EQ(m_table->setBlockScale(4, 0, 2.0), Tavo::eInvalidInput);
    EXPECT_EQ(m_table->setBlockRotation(2, -1, 2.0), Tavo::eInvalidInput);
}

TEST_F(KtDbTableEditsTest, BlockReadersAnswerTheContent)
{
    // The block rotation is read from the same content value that text rotation uses, so setting
    // it there is enough.
    ASSERT_EQ(content()->setRotation(1, 1, 0.25), Tavo::eOk);
    EXPECT_EQ(m_table->blockRotation(1, 1), 0.25);
    EXPECT_EQ(m_table->blockScale(1, 1), 1.0);
    // The content throws for an address without a record; the table answers 0.
    EXPECT_EQ(m_table->blockScale(9, 9), 0.0);
    EXPECT_FALSE(m_table->isAutoScale(1, 1));
    EXPECT_TRUE(m_table->blockTableRecordId(1, 1).isNull());
}

TEST_F(KtDbTableEditsTest, TheContentFormMakesTheCellABlockContent)
{
    addTagsBlock();
    // The cell starts without any content, so the count of 1 below shows that the call created it.
    ASSERT_EQ(content()->numContents(2, 1), 0);
    // The block is stored; the fitting is the content's, which does not keep it.
    EXPECT_EQ(m_table->setBlockTableRecordId(2, 1, 0, m_blockId, true), Tavo::eNotImplementedYet);
    EXPECT_EQ(content()->numContents(2, 1), 1);
    // Both readers, with and without a content index, must find the block in the first content.
    EXPECT_EQ(m_table->blockTableRecordId(2, 1), m_blockId);
    EXPECT_EQ(m_table->blockTableRecordId(2, 1, 0), m_blockId);
    EXPECT_EQ(content()->contentType(2, 1), KtDb::kCellContentTypeBlock);

    // A cell that is not there reports that, not the fitting's answer.
    EXPECT_EQ(m_table->setBlockTableRecordId(8, 1, 0, m_blockId, true), Tavo::eInvalidInput);
}

TEST_F(KtDbTableEditsTest, AttributeValuesComeFromTheCellThenFromTheBlock)
{
    addTagsBlock();
    (void)m_table->setBlockTableRecordId(2, 1, 0, m_blockId, false);
    // This overload has no content index, the next one names content 0; both values must end up
    // readable through content 0.
    ASSERT_EQ(m_table->setBlockAttributeValue(2, 1, m_defIds[2], L"B-7"), Tavo::eOk);
    ASSERT_EQ(m_table->setBlockAttributeValue(2, 1, 0, m_defIds[0], L"A-1"), Tavo::eOk);

    struct Case
    {
        const char *name;
        int row, column, content;
        KtDbObjectId attDefId;
        Tavo::ErrorStatus expected;
        std::wstring text;
    };

    // Entry 1 was never given a value on the cell, so the reader falls back to the definition's
    // own text. An id that is not an attribute of the block, or an address without block content,
    // fails and leaves the output pointer null.
    const Case cases[] = {
            {"cell value", 2, 1, 0, m_defIds[2], Tavo::eOk, L"B-7"},
            {"other cell value", 2, 1, 0, m_defIds[0], Tavo::eOk, L"A-1"},
            {"default of the block", 2, 1, 0, m_defIds[1], Tavo::eOk, L"FIXED"},
            {"not in the block", 2, 1, 0, m_blockId, Tavo::eInvalidInput, L"<null>"},
            {"missing content", 2, 1, 1, m_defIds[2], Tavo::eInvalidInput, L"<null>"},
            {"negative content", 2, 1, -1, m_defIds[2], Tavo::eInvalidInput, L"<null>"},
            {"no block content", 2, 0, 0, m_defIds[2], Tavo::eInvalidInput, L"<null>"},
            {"missing cell", 9, 0, 0, m_defIds[2], Tavo::eInvalidInput, L"<null>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new holder for each case, so that text from an earlier case can neither leak nor be
        // taken for this one's result.
        EditsTestText out;
        EXPECT_EQ(m_table->getBlockAttributeValue(c.row, c.column, c.content, c.attDefId, out.text),
                  c.expected);
        EXPECT_EQ(out.str(), c.text);
    }

    // The cell form hands out what the cell holds, the empty text when it holds nothing.
    EditsTestText held;
    EXPECT_EQ(m_table->getBlockAttributeValue(2, 1, m_defIds[2], held.text), Tavo::eOk);
    EXPECT_EQ(held.str(), L"B-7");
    EditsTestText none;
    // The same definition yields FIXED through the form with a content index, but this form does
    // not look at the block.
    EXPECT_EQ(m_table->getBlockAttributeValue(2, 1, m_defIds[1], none.text), Tavo::eOk);
    EXPECT_EQ(none.str(), L"");
}

// ---- layout of a new table --------------------------------------------------------------------

TEST_F(KtDbTableEditsTest, GenerateLayoutNamesTheRowsAndSizesTheLegacyGrid)
{
    // Column -1 addresses the row as a whole, so these are row styles and not those of single
    // cells.
    const wchar_t *const expected[] = {L"_TITLE", L"_HEADER", L"_DATA", L"_DATA"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(std::wstring(content()->cellStyle(row, -1)), expected[row]) << row;

    imp()->getCell(3, 2)->m_cellType = KtDb::kBlockCell;
    // The new counts reach the legacy grid through generateLayout, which must therefore follow
    // them. Cells already present keep their type, and the added ones start as text cells.
    ASSERT_EQ(m_table->setNumRows(6), Tavo::eOk);
    ASSERT_EQ(m_table->setNumColumns(4), Tavo::eOk);
    ASSERT_EQ(m_table->generateLayout(), Tavo::eOk);
    EXPECT_EQ(imp()->getCell(3, 2)->m_cellType, KtDb::kBlockCell);
    ASSERT_NE(imp()->getCell(5, 3), nullptr);
    EXPECT_EQ(imp()->getCell(5, 3)->m_cellType, KtDb::kTextCell);
    EXPECT_EQ(imp()->getCell(3, 3)->m_cellType, KtDb::kTextCell);
    // With 6 rows and 4 columns the last cell is (5, 3), so row 6 and column 4 are the first
    // addresses without a cell.
    EXPECT_EQ(imp()->getCell(6, 0), nullptr);
    EXPECT_EQ(imp()->getCell(0, 4), nullptr);

    // Shrinking works the same way: after the next layout just rows 0 and 1 remain.
    ASSERT_EQ(m_table->setNumRows(2), Tavo::eOk);
    ASSERT_EQ(m_table->generateLayout(), Tavo::eOk);
    EXPECT_EQ(imp()->getCell(2, 0), nullptr);
}

TEST_F(KtDbTableEditsTest, GenerateLayoutWithoutATableStyleLeavesTheRowsUnnamed)
{
    // The content cannot name cell styles without a table style; nothing may escape the table.
    KtDbTable table;
    // This table is given neither a database nor a style; the layout must still succeed.
    ASSERT_EQ(table.setNumRows(3), Tavo::eOk);
    ASSERT_EQ(table.setNumColumns(2), Tavo::eOk);
    EXPECT_EQ(table.generateLayout(), Tavo::eOk);
    const KtDbTableImp *own = KtDbTableImp::of(&table);
    EXPECT_EQ(own->getContentPtr()->cellStyle(0, -1), nullptr);
    KtTableCell cell;
    // This overload copies the cell out and returns whether it exists. Cell (2, 1) is the last of
    // the three by two grid, so the legacy cells were made even though the rows have no names.
    EXPECT_TRUE(own->getCell(2, 1, cell));
}

TEST_F(KtDbTableEditsTest, GenerateLayoutInADatabaseTakesItsCurrentTableStyle)
{
    auto *table = new KtDbTable;
    table->setDatabaseDefaults(db.get());
    // From here the database owns the table, so the test closes it at the end and does not delete
    // it.
    const KtDbObjectId id = appendToModelSpace(table);
    ASSERT_FALSE(id.isNull());
    ASSERT_EQ(table->setNumRows(3), Tavo::eOk);
    ASSERT_EQ(table->setNumColumns(2), Tavo::eOk);
    EXPECT_EQ(table->generateLayout(), Tavo::eOk);
    const KtDbTableContent *own = KtDbTableImp::of(table)->getContentPtr();
    EXPECT_FALSE(own->tableStyleId().isNull());
    // EXPECT does not stop the test, and without a style cellStyle returns null, from which a
    // wstring must not be built.
    if (!own->tableStyleId().isNull()) {
        EXPECT_EQ(std::wstring(own->cellStyle(0, -1)), L"_TITLE");
        EXPECT_EQ(std::wstring(own->cellStyle(2, -1)), L"_DATA");
    }
    (void)table->close();
}
