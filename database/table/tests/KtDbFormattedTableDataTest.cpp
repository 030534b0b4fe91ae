// Formatted table data: the defaults and the order in which a cell's format resolves, the
// setters' checks, merges, inherited insertion and the DWG and DXF forms of the table format and
// the merged ranges.

#include "KtDbFormattedTableData.h"

#include "KtDbField.h"
#include "KtDbFormattedTableDataImp.h"
#include "KtDbFunctions.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "PvDbFormattedTableFuzzDriver.h"
#include "PvDbTableFileTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the tests the implementation object behind a table, for state the public class does not
// hand out: the override flags and scale of a cell, the has-data flags, the merge list, the
// embedded form of dwgIn and dwgOut. The static_cast is not checked at run time, so the argument
// must be a formatted table. The pointer refers to the table's own object and must not be kept or
// deleted by the caller.
KtDbFormattedTableDataImp *fmtImp(KtDbFormattedTableData &table)
{
    return static_cast<KtDbFormattedTableDataImp *>(KtDbSystemInternals::getImpObject(&table));
}

// Uses EXPECT_EQ since a fatal Google Test assertion may stand only in a function that returns
// void. A refused index marks the test as failed, and the caller still gets a color to go on with.
KtCmColor fmtIndexColor(unsigned short index)
{
    KtCmColor color;
    EXPECT_EQ(color.setColorIndex(index), Tavo::eOk);
    return color;
}

KtCmColor fmtMethodColor(KtCmEntityColor::ColorMethod method)
{
    KtCmColor color;
    EXPECT_EQ(color.setColorMethod(method), Tavo::eOk);
    return color;
}

// The OR of two enumerators is an int, which C++ does not turn back into the enum by itself. The
// cast also lets a test pass a mask that matches no single margin, such as 10.
KtDb::CellMargin fmtMargins(int mask)
{
    return static_cast<KtDb::CellMargin>(mask);
}

KtDb::GridLineType fmtEdges(int mask)
{
    return static_cast<KtDb::GridLineType>(mask);
}

// Copies the stored list in its own order, so a comparison with an expected vector checks order,
// repeats and odd ranges as well as membership. The const_cast is there because fmtImp takes a
// non-const reference; the list is just read.
std::vector<KtCellRange> fmtMerges(const KtDbFormattedTableData &table)
{
    const KtDbFormattedTableDataImp *imp = fmtImp(const_cast<KtDbFormattedTableData &>(table));
    return std::vector<KtCellRange>(imp->m_mergedRanges.begin(), imp->m_mergedRanges.end());
}

// Holds one 4 x 4 table that lives in the base fixture's db, so rows and columns 0 to 3 exist and
// (9, 9) is the address the tests use for a missing cell. The table stays open for write during
// the whole test, which lets the setters be called without opening it again.
class KtDbFormattedTableDataTest : public PvEntityDatabaseTest
{
protected:
    KtDbFormattedTableDataTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        // The base is set up first because the next steps work on its db.
        PvEntityDatabaseTest::SetUp();
        // In the drawing, where the DXF filing needs it; open for write until the test ends.
        table = new KtDbFormattedTableData;
        ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        ASSERT_EQ(table->setSize(4, 4), Tavo::eOk);
    }

    void TearDown() override
    {
        // Google Test calls TearDown even when SetUp failed, so the pointer can still be null
        // here. The close has to come before the base's tear-down, while the database that holds
        // the table is still there.
        if (table) {
            EXPECT_EQ(table->close(), Tavo::eOk);
        }
        PvEntityDatabaseTest::TearDown();
    }

    // The caller has to keep the returned object in a local until dxfInFields is done: the filer
    // it passes on is a member of that object and goes away with it.
    std::unique_ptr<PvEntityDxfGroups> dxfOf(const std::string &groups)
    {
        auto in = std::make_unique<PvEntityDxfGroups>(db.get(), groups, false, "TABLECONTENT");
        in->filer->haltAtClassBoundries(true);
        return in;
    }

    // A plain pointer, since the table is handed to the database in SetUp; the fixture closes it
    // and does not delete it.
    KtDbFormattedTableData *table = nullptr;
    KtDbObjectId tableId;
};

} // namespace

TEST_F(KtDbFormattedTableDataTest, RegistersUnderLinkedTableData)
{
    KtRxClass *cls = KtDbFormattedTableData::desc();
    ASSERT_NE(cls, nullptr);
    // The registered name differs from the C++ class name. It has the same spelling as the 100
    // marker that the DXF tests below write and read, so changing it would break both.
    // EXPECT_STREQ compares the characters, not the addresses.
    EXPECT_STREQ(cls->name(), L"AcDbFormattedTableData");
    EXPECT_TRUE(cls->isDerivedFrom(KtDbLinkedTableData::desc()));
    // The created object is not added to a database, so the unique_ptr is its owner and deletes
    // it.
    std::unique_ptr<KtRxObject> made(cls->create());
    EXPECT_NE(KtDbFormattedTableData::cast(made.get()), nullptr);
}

TEST_F(KtDbFormattedTableDataTest, DefaultsWithoutStyleOrProperties)
{
    EXPECT_DOUBLE_EQ(table->textHeight(1, 2), 0.18);
    EXPECT_EQ(table->alignment(1, 2), KtDb::kTopLeft);
    EXPECT_DOUBLE_EQ(table->rotation(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(table->margin(1, 2, KtDb::kCellMarginLeft), 0.06);
    // Addresses with -1 name a level, not a cell: (-1, -1) is the table, (1, -1) would be row 1
    // and (-1, 1) column 1. Here the table level gives the same 0.06 as a cell, since neither has
    // a margin of its own.
    EXPECT_DOUBLE_EQ(table->margin(-1, -1, KtDb::kCellMarginTop), 0.06);
    EXPECT_DOUBLE_EQ(table->gridDoubleLineSpacing(1, 2, KtDb::kHorzTop), 0.045);
    EXPECT_EQ(table->gridLineWeight(1, 2, KtDb::kVertLeft), KtDb::kLnWtByBlock);
    EXPECT_EQ(table->gridLineStyle(1, 2, KtDb::kVertLeft), KtDb::kGridLineStyleSingle);
    EXPECT_EQ(table->gridColor(1, 2, KtDb::kVertLeft).colorMethod(), KtCmEntityColor::kByBlock);
    EXPECT_EQ(table->contentColor(1, 2).colorMethod(), KtCmEntityColor::kByBlock);
    // The background falls back to ByLayer, while content and grid colors fall back to ByBlock.
    // The two defaults must stay apart.
    EXPECT_EQ(table->backgroundColor(1, 2).colorMethod(), KtCmEntityColor::kByLayer);
    EXPECT_EQ(table->contentLayout(1, 2), KtDb::kCellContentLayoutFlow);
    EXPECT_EQ(table->flowDirection(), KtDb::kTtoB);
    EXPECT_FALSE(table->isMergeAllEnabled(1, 2));
    EXPECT_DOUBLE_EQ(table->scale(1, 2), 1.0);

    // An address that holds no record.
    EXPECT_DOUBLE_EQ(table->textHeight(9, 9), 0.0);
    // For a missing cell the content color is ByLayer, unlike the ByBlock that an existing cell
    // without properties gives. The doubles likewise drop to 0.0 instead of 0.18, 0.045 and 0.06,
    // so a caller can tell the two situations apart.
    EXPECT_EQ(table->contentColor(9, 9).colorMethod(), KtCmEntityColor::kByLayer);
    EXPECT_DOUBLE_EQ(table->gridDoubleLineSpacing(9, 9, KtDb::kHorzTop), 0.0);
    EXPECT_DOUBLE_EQ(table->margin(9, 9, KtDb::kCellMarginTop), 0.0);
    EXPECT_EQ(table->getOverride(9, 9, 0), KtDb::kCellPropInvalid);
    // These getters report a missing cell by throwing a wide string, so the text has to be
    // compared as a std::wstring; comparing the pointers would test addresses. The flag is set in
    // the handler alone, so a normal return fails the check, and so does another text.
    bool thrown = false;
    try {
        (void)table->gridLineWeight(9, 9, KtDb::kHorzTop);
    } catch (const wchar_t *text) {
        thrown = std::wstring(text) == L"eInvalidInput";
    }
    EXPECT_TRUE(thrown);
    // Without this reset the true left by the grid line check would let the scale check pass even
    // if scale threw nothing.
    thrown = false;
    try {
        (void)table->scale(9, 9);
    } catch (const wchar_t *text) {
        thrown = std::wstring(text) == L"eInvalidInput";
    }
    EXPECT_TRUE(thrown);
}

// Walks the look-up from the outside in: the table's 0.3 reaches all cells, row 1's 0.4 then wins
// for that row, and cell (2, 3) wins with its own 0.25. With nothing set the answer would be 0.18.
TEST_F(KtDbFormattedTableDataTest, TextHeightResolvesCellRowTable)
{
    // Gives the cell one content, at index 0, for the calls below that take a content index.
    ASSERT_EQ(table->setText(2, 3, L"x"), Tavo::eOk);
    ASSERT_EQ(table->setTextHeight(-1, -1, 0.3), Tavo::eOk);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(table->textHeight(r, c), 0.3) << r << "," << c;
    // The content form skips the table level.
    EXPECT_DOUBLE_EQ(table->textHeight(2, 3, 0), 0.18);

    ASSERT_EQ(table->setTextHeight(1, -1, 0.4), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->textHeight(1, 0), 0.4);
    EXPECT_DOUBLE_EQ(table->textHeight(0, 0), 0.3);

    ASSERT_EQ(table->setTextHeight(2, 3, 0.25), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->textHeight(2, 3), 0.25);
    // The content itself has no height, so its form takes the cell's 0.25. It does fall back to
    // the cell, though it passed over the table's 0.3 above.
    EXPECT_DOUBLE_EQ(table->textHeight(2, 3, 0), 0.25);

    // A column's height answers the column, not the cells in it.
    ASSERT_EQ(table->setTextHeight(-1, 1, 0.5), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->textHeight(-1, 1), 0.5);
    // Column 1 now holds 0.5, but neither the cell nor row 0 has a height, so the look-up goes
    // straight on to the table's 0.3.
    EXPECT_DOUBLE_EQ(table->textHeight(0, 1), 0.3);

    EXPECT_EQ(table->setTextHeight(0, 0, 0.0), Tavo::eInvalidInput);
    EXPECT_EQ(table->setTextHeight(0, 0, -1.0), Tavo::eInvalidInput);
    EXPECT_EQ(table->setTextHeight(9, 9, 1.0), Tavo::eInvalidInput);
    // The cell has a single content, so index 5 is refused; the setter adds no content to make
    // room for it.
    EXPECT_EQ(table->setTextHeight(2, 3, 5, 1.0), Tavo::eInvalidInput);
    // Cell (0, 0) still reads the table's 0.3, which shows that the refused zero and negative
    // heights left nothing behind.
    EXPECT_DOUBLE_EQ(table->textHeight(0, 0), 0.3);
}

TEST_F(KtDbFormattedTableDataTest, MarginsTakeEachCodeOfTheMask)
{
    // One call with two codes in the mask has to write both margins. The top margin is not in the
    // mask and keeps its default of 0.06.
    ASSERT_EQ(
            table->setMargin(1, 1, fmtMargins(KtDb::kCellMarginLeft | KtDb::kCellMarginRight), 0.1),
            Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->margin(1, 1, KtDb::kCellMarginLeft), 0.1);
    EXPECT_DOUBLE_EQ(table->margin(1, 1, KtDb::kCellMarginRight), 0.1);
    EXPECT_DOUBLE_EQ(table->margin(1, 1, KtDb::kCellMarginTop), 0.06);
    // A combination of codes has no flag of its own.
    EXPECT_DOUBLE_EQ(table->margin(1, 1, fmtMargins(10)), 0.06);

    // The table's margin answers before the row's.
    ASSERT_EQ(table->setMargin(-1, -1, KtDb::kCellMarginTop, 0.2), Tavo::eOk);
    ASSERT_EQ(table->setMargin(2, -1, KtDb::kCellMarginTop, 0.3), Tavo::eOk);
    // The table holds 0.2 and row 2 holds 0.3, and the cell reads 0.2. Text height goes the other
    // way, with row before table, so the two look-ups cannot share one order. The bottom margin is
    // set at neither level and stays at 0.06.
    EXPECT_DOUBLE_EQ(table->margin(2, 0, KtDb::kCellMarginTop), 0.2);
    EXPECT_DOUBLE_EQ(table->margin(2, 0, KtDb::kCellMarginBottom), 0.06);
    EXPECT_EQ(table->setMargin(9, 0, KtDb::kCellMarginTop, 0.3), Tavo::eInvalidInput);
}

TEST_F(KtDbFormattedTableDataTest, ScaleAnswersOneForAZeroOverride)
{
    // The scale is written straight into the cell's record because setScale answers
    // eNotImplementedYet, as a later test checks.
    KtDbCellStyle &cell = fmtImp(*table)->getCell(1, 1)->m_format;
    cell.m_overrideFlags |= KtDb::kCellPropScale;
    cell.m_scale = 2.5;
    EXPECT_DOUBLE_EQ(table->scale(1, 1), 2.5);
    // The override bit is still set here, so the 1.0 that follows comes from the check of the
    // value itself: a stored scale of 0 is answered as 1, not passed on.
    cell.m_scale = 0.0;
    EXPECT_DOUBLE_EQ(table->scale(1, 1), 1.0);
}

TEST_F(KtDbFormattedTableDataTest, SettersOfEveryKindMarkTheRecordForFiling)
{
    // Each of these stores a value; without the has-data flag the record's filing drops it.
    ASSERT_EQ(table->setMargin(1, 1, KtDb::kCellMarginLeft, 0.1), Tavo::eOk);
    ASSERT_EQ(table->setContentLayout(1, 2, KtDb::kCellContentLayoutStackedVertical), Tavo::eOk);
    ASSERT_EQ(table->setOverride(2, 1, 0, KtDb::kCellPropRotation), Tavo::eOk);
    ASSERT_EQ(table->setMargin(-1, -1, KtDb::kCellMarginTop, 0.2), Tavo::eOk);
    KtDbFormattedTableDataImp *imp = fmtImp(*table);
    EXPECT_EQ(imp->getCell(1, 1)->m_format.m_dataFlags, 1);
    EXPECT_EQ(imp->getCell(1, 2)->m_format.m_dataFlags, 1);
    EXPECT_EQ(imp->getCell(2, 1)->m_format.m_dataFlags, 1);

    // The flags alone would not prove that the values survive, so the table is written to DXF text
    // and read into a second table that starts out empty.
    PvTableDxfText out;
    ASSERT_EQ(table->dxfOutFields(&out), Tavo::eOk);
    auto in = dxfOf(out.text);
    KtDbFormattedTableData read;
    ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
    EXPECT_DOUBLE_EQ(read.margin(1, 1, KtDb::kCellMarginLeft), 0.1);
    // Cell (0, 0) has no margin of its own, so 0.2 can come just from the table level. This covers
    // the table format's record, whose flag is not looked at above.
    EXPECT_DOUBLE_EQ(read.margin(0, 0, KtDb::kCellMarginTop), 0.2);
    EXPECT_EQ(read.contentLayout(1, 2), KtDb::kCellContentLayoutStackedVertical);
    // Masked with the rotation bit, so that other override bits in the answer would not matter.
    EXPECT_EQ(read.getOverride(2, 1, 0) & KtDb::kCellPropRotation, KtDb::kCellPropRotation);
}

TEST_F(KtDbFormattedTableDataTest, SettersHonourLocksAndLevels)
{
    ASSERT_EQ(table->setCellState(1, 1, KtDb::kCellStateFormatReadOnly), Tavo::eOk);
    EXPECT_FALSE(table->isFormatEditable(1, 1));
    EXPECT_EQ(table->setRotation(1, 1, 0.5), Tavo::eIsWriteProtected);
    EXPECT_EQ(table->setBackgroundColor(1, 1, fmtIndexColor(1)), Tavo::eIsWriteProtected);
    EXPECT_EQ(table->setMargin(1, 1, KtDb::kCellMarginTop, 0.2), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->rotation(1, 1), 0.0);
    // An address without a cell counts as not editable. This is why setBackgroundColor on (9, 0)
    // further down answers eIsWriteProtected, where setTextHeight and setGridColor answer
    // eInvalidInput for a missing cell.
    EXPECT_FALSE(table->isFormatEditable(9, 9));

    // At table level the colour is stored without its bit until the override is set.
    ASSERT_EQ(table->setContentColor(-1, -1, fmtIndexColor(1)), Tavo::eOk);
    EXPECT_EQ(table->contentColor(-1, -1).colorMethod(), KtCmEntityColor::kByBlock);
    // Turning the bit on brings out the color index 1 stored two calls earlier, without setting it
    // again; from here on cells such as (2, 2) inherit it.
    ASSERT_EQ(table->setOverride(-1, -1, 0, KtDb::kCellPropContentColor), Tavo::eOk);
    EXPECT_EQ(table->contentColor(-1, -1), fmtIndexColor(1));
    EXPECT_EQ(table->contentColor(2, 2), fmtIndexColor(1));

    // A cell given the colour its row resolves to keeps no override.
    ASSERT_EQ(table->setContentColor(2, 2, fmtIndexColor(1)), Tavo::eOk);
    EXPECT_EQ(table->getOverride(2, 2, 0) & KtDb::kCellPropContentColor, 0);
    // Index 3 differs from the inherited 1, so this time the cell keeps a color of its own.
    ASSERT_EQ(table->setContentColor(2, 2, fmtIndexColor(3)), Tavo::eOk);
    EXPECT_EQ(table->contentColor(2, 2), fmtIndexColor(3));

    // A background of method none gives the cell its levels' background back.
    ASSERT_EQ(table->setBackgroundColor(2, 0, fmtIndexColor(5)), Tavo::eOk);
    EXPECT_EQ(table->backgroundColor(2, 0), fmtIndexColor(5));
    ASSERT_EQ(table->setBackgroundColor(2, 0, fmtMethodColor(KtCmEntityColor::kNone)), Tavo::eOk);
    // No level above sets a background, so the cell ends at the ByLayer default. An index color at
    // row or table level would show here instead.
    EXPECT_EQ(table->backgroundColor(2, 0).colorMethod(), KtCmEntityColor::kByLayer);
    EXPECT_EQ(table->setBackgroundColor(9, 0, fmtIndexColor(5)), Tavo::eIsWriteProtected);

    // Merge-all: false leaves the answer to the levels above.
    ASSERT_EQ(table->enableMergeAll(0, 1, true), Tavo::eOk);
    EXPECT_TRUE(table->isMergeAllEnabled(0, 1));
    ASSERT_EQ(table->enableMergeAll(0, 2, false), Tavo::eOk);
    // Nothing above cell (0, 2) turns merge-all on, so the answer is false; the read alone cannot
    // tell a stored false from no value.
    EXPECT_FALSE(table->isMergeAllEnabled(0, 2));

    ASSERT_EQ(table->setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    EXPECT_EQ(table->flowDirection(), KtDb::kBtoT);
    EXPECT_EQ(table->setScale(0, 0, 2.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(table->setAlignment(0, 0, KtDb::kMiddleCenter), Tavo::eNotImplementedYet);
    EXPECT_EQ(table->removeAllOverrides(0, 0), Tavo::eNotImplementedYet);
}

TEST_F(KtDbFormattedTableDataTest, GridLinesResolveThroughTheNeighbour)
{
    // The mask names two lines, and one call has to reach both. The left line is not in it and
    // stays ByBlock.
    ASSERT_EQ(table->setGridColor(1, 1, fmtEdges(KtDb::kHorzTop | KtDb::kHorzBottom),
                                  fmtIndexColor(1)),
              Tavo::eOk);
    EXPECT_EQ(table->gridColor(1, 1, KtDb::kHorzTop), fmtIndexColor(1));
    EXPECT_EQ(table->gridColor(1, 1, KtDb::kHorzBottom), fmtIndexColor(1));
    EXPECT_EQ(table->gridColor(1, 1, KtDb::kVertLeft).colorMethod(), KtCmEntityColor::kByBlock);
    // With a grid line type as third argument, getOverride answers for that line; with a plain 0,
    // as in the tests above, it answers for the cell's content.
    EXPECT_EQ(table->getOverride(1, 1, KtDb::kHorzTop), KtDb::kGridPropColor);
    EXPECT_EQ(fmtImp(*table)->getCell(1, 1)->m_format.m_dataFlags, 1);

    // The cell below sees the bottom line above it as its top line.
    ASSERT_EQ(table->setGridLineStyle(0, 2, KtDb::kHorzBottom, KtDb::kGridLineStyleDouble),
              Tavo::eOk);
    // Cell (1, 2) was not written itself. Its top line and the bottom line of (0, 2) are the same
    // edge, so the look-up has to ask the neighbour before it falls back to the single style.
    EXPECT_EQ(table->gridLineStyle(1, 2, KtDb::kHorzTop), KtDb::kGridLineStyleDouble);
    EXPECT_EQ(table->gridLineStyle(0, 2, KtDb::kHorzTop), KtDb::kGridLineStyleSingle);

    // The row's line answers its cells.
    ASSERT_EQ(table->setGridDoubleLineSpacing(3, -1, KtDb::kVertRight, 0.1), Tavo::eOk);
    // Neither cell (3, 0) nor its neighbour has a spacing, so the row's 0.1 answers before the
    // default of 0.045.
    EXPECT_DOUBLE_EQ(table->gridDoubleLineSpacing(3, 0, KtDb::kVertRight), 0.1);
    EXPECT_EQ(table->setGridColor(9, 9, KtDb::kHorzTop, fmtIndexColor(1)), Tavo::eInvalidInput);
}

TEST_F(KtDbFormattedTableDataTest, MergesAreKeptInOrderAndUnmergedByTheirLeftEdge)
{
    // With no merges at all the call is an error. Once the list holds some, a range that matches
    // none of them gives eOk, as the end of this test shows.
    EXPECT_EQ(table->unmerge(KtCellRange(0, 0, 0, 0)), Tavo::eInvalidInput);
    ASSERT_EQ(table->merge(KtCellRange(1, 1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(table->merge(KtCellRange(1, 0, 2, 3)), Tavo::eOk);
    // The corners are given as top, left, bottom, right. Cell (2, 2) lies in both ranges, and the
    // first in the list answers, so the order of the list is part of the result.
    EXPECT_EQ(table->getMergeRange(2, 2), KtCellRange(1, 1, 2, 3));
    EXPECT_EQ(table->getMergeRange(0, 0), KtCellRange(0, 0, 0, 0));
    EXPECT_TRUE(table->isMerged(2, 0));
    // The range returned for cell (0, 0) is all zeros, which alone does not say whether the cell
    // is merged; isMerged settles it.
    EXPECT_FALSE(table->isMerged(0, 0));
    // A range that is upside down is kept as it is.
    ASSERT_EQ(table->merge(KtCellRange(3, 3, 0, 3)), Tavo::eOk);
    // The range runs from row 3 down to row 0. No row is both at least 3 and at most 0, so it
    // covers no cell, not even its own corner.
    EXPECT_FALSE(table->isMerged(3, 3));

    // The request ends at column 2 and the stored merge at column 3, yet it is removed: the rows 1
    // to 2 and the left column 1 agree, and the right edge need not.
    ASSERT_EQ(table->unmerge(KtCellRange(1, 1, 2, 2)), Tavo::eOk);
    EXPECT_EQ(fmtMerges(*table),
              (std::vector<KtCellRange>{KtCellRange(1, 0, 2, 3), KtCellRange(3, 3, 0, 3)}));
    // The merge (1, 0, 2, 3) also starts at column 0, but its rows differ from 0 to 0, so it
    // stays: the same left column is not enough for a match.
    EXPECT_EQ(table->unmerge(KtCellRange(0, 0, 0, 0)), Tavo::eOk);
    EXPECT_EQ(fmtMerges(*table).size(), 2u);
}

TEST_F(KtDbFormattedTableDataTest, InsertedRowsInheritFormatsAndOneRowMerges)
{
    KtDbFormattedTableDataImp *imp = fmtImp(*table);
    // Row 2 is the source for the insertion. It gets one merge that lies within it and one shared
    // with row 1, since just the first kind may be copied.
    ASSERT_EQ(table->merge(KtCellRange(2, 0, 2, 1)), Tavo::eOk);
    ASSERT_EQ(table->merge(KtCellRange(1, 2, 2, 3)), Tavo::eOk);
    ASSERT_EQ(table->setTextHeight(2, -1, 0.4), Tavo::eOk);
    imp->getRow(2)->m_height = 7.0;
    ASSERT_EQ(table->setText(2, 1, L"a"), Tavo::eOk);
    ASSERT_EQ(table->setText(2, 1, 1, L"b"), Tavo::eOk);
    ASSERT_EQ(table->setTextHeight(2, 1, 1, 0.7), Tavo::eOk);

    EXPECT_EQ(table->insertRowAndInherit(3, 2, 0), -1);
    // The arguments are the position, the source row and the count. The result is the index of the
    // first new row, here 3, or -1 when the count is 0 as above. The table grows from 4 rows to 6.
    ASSERT_EQ(table->insertRowAndInherit(3, 2, 2), 3);
    EXPECT_EQ(table->numRows(), 6);
    for (int r : {3, 4}) {
        SCOPED_TRACE(r);
        EXPECT_DOUBLE_EQ(imp->getRow(r)->m_height, 7.0);
        EXPECT_DOUBLE_EQ(table->textHeight(r, 0), 0.4);
        // The source merge (2, 0, 2, 1) is moved to each new row: (3, 0, 3, 1) and (4, 0, 4, 1).
        EXPECT_EQ(table->getMergeRange(r, 1), KtCellRange(r, 0, r, 1));
        // Two contents like the source, empty, with the source's formats.
        EXPECT_EQ(table->numContents(r, 1), 2);
        EXPECT_TRUE(table->getText(r, 1, 0).isEmpty());
        EXPECT_DOUBLE_EQ(table->textHeight(r, 1, 1), 0.7);
        // The two-row merge is not copied.
        EXPECT_FALSE(table->isMerged(r, 3));
    }
    // A source that is the first new row copies nothing.
    const int before = static_cast<int>(fmtMerges(*table).size());
    ASSERT_EQ(table->insertRowAndInherit(1, 1, 1), 1);
    EXPECT_EQ(static_cast<int>(fmtMerges(*table).size()), before);

    ASSERT_EQ(table->merge(KtCellRange(0, 1, 1, 1)), Tavo::eOk);
    // The same rule for columns. The merge covers rows 0 and 1 but a single column, so it is
    // copied to the new column as (0, 2, 1, 2).
    ASSERT_EQ(table->insertColumnAndInherit(2, 1, 1), 2);
    EXPECT_EQ(table->numColumns(), 5);
    EXPECT_EQ(table->getMergeRange(0, 2), KtCellRange(0, 2, 1, 2));
}

TEST_F(KtDbFormattedTableDataTest, FieldIdNeedsAContent)
{
    EXPECT_EQ(table->setFieldId(0, 0, KtDbObjectId(), KtDb::kCellOptionNone), Tavo::eInvalidInput);
    ASSERT_EQ(table->setText(0, 0, L"x"), Tavo::eOk);
    // A null id is accepted once there is a content, and the content still becomes a field
    // content.
    EXPECT_EQ(table->setFieldId(0, 0, KtDbObjectId(), KtDb::kInheritCellFormat), Tavo::eOk);
    EXPECT_EQ(table->contentType(0, 0), KtDb::kCellContentTypeField);
    EXPECT_EQ(table->setFieldId(0, 0, 0, KtDbObjectId(), KtDb::kCellOptionNone),
              Tavo::eNotImplementedYet);

    // The cell's data format goes to the field only when asked.
    auto *field = new KtDbField;
    KtDbObjectId fieldId;
    ASSERT_EQ(db->addKtDbObject(fieldId, field), Tavo::eOk);
    ASSERT_EQ(field->setFormat(L"%lu2"), Tavo::eOk);
    // The field is closed before its id is used, so that it can be opened again through that id
    // below.
    ASSERT_EQ(field->close(), Tavo::eOk);
    fmtImp(*table)->getCell(0, 0)->m_format.m_format = L"%pr3";
    // The order matters. The first pass must find the field's own %lu2; the second replaces it
    // with the cell's %pr3, and running it first would leave %pr3 behind for the pass that expects
    // no change.
    for (const KtDb::CellOption option : {KtDb::kCellOptionNone, KtDb::kInheritCellFormat}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(table->setFieldId(0, 0, fieldId, option), Tavo::eOk);
        EXPECT_EQ(table->getFieldId(0, 0), fieldId);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, fieldId, KtDb::kForRead, KtDbField::desc()),
                  Tavo::eOk);
        EXPECT_EQ(std::wstring(KtDbField::cast(object)->getFormat()),
                  option == KtDb::kInheritCellFormat ? L"%pr3" : L"%lu2");
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
}

TEST_F(KtDbFormattedTableDataTest, DxfWritesTheMergesAfterTheTableFormat)
{
    ASSERT_EQ(table->merge(KtCellRange(1, 1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(table->merge(KtCellRange(0, 0, 0, 2)), Tavo::eOk);
    ASSERT_EQ(table->setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    PvTableDxfText out;
    ASSERT_EQ(table->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.valuesOf(100).back(), "AcDbFormattedTableData");
    // Earlier sections of the output use group 90 as well, so the last one is taken: the count of
    // merges, 2.
    EXPECT_EQ(out.valuesOf(90).back(), "2");
    // Groups 91 to 94 carry the top, left, bottom and right of a range. The last two 94 values are
    // the right columns, 3 and 2, in the order in which the merges were made.
    EXPECT_EQ(out.joinedValuesOf(94).substr(out.joinedValuesOf(94).size() - 3), "3,2");
    EXPECT_NE(out.text.find("300\nTABLEFORMAT\n1\nTABLEFORMAT_BEGIN\n"), std::string::npos);

    auto in = dxfOf(out.text);
    KtDbFormattedTableData read;
    ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(fmtMerges(read),
              (std::vector<KtCellRange>{KtCellRange(1, 1, 2, 3), KtCellRange(0, 0, 0, 2)}));
    EXPECT_EQ(read.flowDirection(), KtDb::kBtoT);
    EXPECT_EQ(read.numRows(), 4);
}

TEST_F(KtDbFormattedTableDataTest, DxfMergeGroupsOutOfPlaceOrPastTheCount)
{
    // The sections of the two base classes come first, kept short, so that the groups of each case
    // start right after the marker of the formatted table.
    const std::string linked = "100\nAcDbLinkedData\n1\nT\n300\n\n100\nAcDbLinkedTableData\n90\n0\n"
                               "91\n0\n92\n0\n100\nAcDbFormattedTableData\n";

    struct Case
    {
        const char *name;
        std::string groups;
        std::vector<KtCellRange> merges;
    };

    // Group 90 counts the ranges and 91 to 94 give the corners. Ranges ahead of the count are
    // passed over, and so are those beyond it. In the third case 2147483647 ranges are announced
    // and one is there, so the list has to grow as ranges arrive; making room for the count at
    // once would ask for far too much memory. A negative count keeps no range.
    const Case cases[] = {
            {"a range before the count",
             "91\n5\n92\n5\n93\n5\n94\n5\n90\n1\n91\n1\n92\n1\n93\n1\n94\n2\n",
             {KtCellRange(1, 1, 1, 2)}},
            {"more ranges than counted",
             "90\n1\n91\n1\n92\n1\n93\n1\n94\n2\n91\n3\n92\n3\n93\n3\n94\n3\n",
             {KtCellRange(1, 1, 1, 2)}},
            {"a count without its ranges",
             "90\n2147483647\n91\n1\n92\n1\n93\n2\n94\n3\n",
             {KtCellRange(1, 1, 2, 3)}},
            {"a negative count", "90\n-4\n91\n1\n92\n1\n93\n2\n94\n3\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto in = dxfOf(linked + c.groups);
        KtDbFormattedTableData read;
        // All four inputs still read with eOk: a wrong count costs ranges, not the whole object.
        ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
        EXPECT_EQ(fmtMerges(read), c.merges);
    }
}

TEST_F(KtDbFormattedTableDataTest, DwgKeepsTableFormatAndMergesAndRefusesFalseCounts)
{
    ASSERT_EQ(table->merge(KtCellRange(1, 1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(table->merge(KtCellRange(0, 0, 0, 2)), Tavo::eOk);
    ASSERT_EQ(table->setMargin(-1, -1, KtDb::kCellMarginLeft, 0.3), Tavo::eOk);
    ASSERT_EQ(table->setTextHeight(1, 2, 0.5), Tavo::eOk);
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded);
        PvTableMemoryFiler filer;
        const Tavo::ErrorStatus written =
                embedded ? fmtImp(*table)->dwgOut(&filer, true) : table->dwgOutFields(&filer);
        ASSERT_EQ(written, Tavo::eOk);
        filer.rewindForRead();
        KtDbFormattedTableData read;
        const Tavo::ErrorStatus taken =
                embedded ? fmtImp(read)->dwgIn(&filer, true) : read.dwgInFields(&filer);
        ASSERT_EQ(taken, Tavo::eOk);
        // Reading must use up exactly what was written. A byte too many or too few would shift
        // whatever is filed after the table.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_EQ(fmtMerges(read), fmtMerges(*table));
        EXPECT_DOUBLE_EQ(read.margin(0, 0, KtDb::kCellMarginLeft), 0.3);
        EXPECT_DOUBLE_EQ(read.textHeight(1, 2), 0.5);
    }

    // A table format, then a merge count.
    for (const int count : {-3, 1 << 28}) {
        SCOPED_TRACE(count);
        KtDbFormattedTableData empty;
        PvTableMemoryFiler source;
        ASSERT_EQ(fmtImp(empty)->m_tableFormat.dwgOut(&source), Tavo::eOk);
        (void)source.writeInt32(count);
        (void)source.writeInt32(1);
        source.rewindForRead();
        KtDbFormattedTableData read;
        // Puts a merge into the table before reading, to show that dwgIn clears the old list even
        // when it fails.
        ASSERT_EQ(read.merge(KtCellRange(1, 1, 1, 1)), Tavo::eOk);
        const Tavo::ErrorStatus es = fmtImp(read)->dwgIn(&source, false);
        EXPECT_TRUE(fmtMerges(read).empty());
        EXPECT_EQ(es, count < 0 ? Tavo::eOk : Tavo::eDwgObjectImproperlyRead);
    }
}

TEST(PvDbFormattedTableFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("formatted-table");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbFormattedTable(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // Without this check the test would pass with no seeds found, since the loop would not run
    // once.
    EXPECT_FALSE(seeds.empty());
}

TEST_F(KtDbFormattedTableDataTest, TheTableStyleAnswersWhatNoLevelSets)
{
    auto *style = new KtDbTableStyle;
    KtDbObjectId styleId;
    ASSERT_EQ(db->addKtDbObject(styleId, style), Tavo::eOk);
    ASSERT_EQ(style->setTextHeight(0.5, L"_DATA"), Tavo::eOk);
    ASSERT_EQ(style->setMargin(KtDb::kCellMarginLeft, 0.2, L"_DATA"), Tavo::eOk);
    ASSERT_EQ(style->setMargin(KtDb::kCellMarginLeft, 0.4, L"Table"), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    fmtImp(*table)->setTableStyleId(styleId);
    // Gives row 1 the cell style _DATA, so cells in that row take what neither they nor a level
    // above set from it.
    fmtImp(*table)->setCellStyle(1, -1, L"_DATA");

    EXPECT_DOUBLE_EQ(table->textHeight(1, 2), 0.5);
    EXPECT_DOUBLE_EQ(table->textHeight(1, 2, 0), 0.5);
    EXPECT_DOUBLE_EQ(table->margin(1, 2, KtDb::kCellMarginLeft), 0.2);
    // The table level is answered from the style named Table, so it gives 0.4, while a cell in row
    // 1 gives the 0.2 of _DATA.
    EXPECT_DOUBLE_EQ(table->margin(-1, -1, KtDb::kCellMarginLeft), 0.4);
    // A level that sets the property answers before the style.
    ASSERT_EQ(table->setTextHeight(1, -1, 0.3), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->textHeight(1, 2), 0.3);

    // An id that opens no table style: the answers for a style that doesn't open.
    ASSERT_EQ(table->setText(2, 2, L"x"), Tavo::eOk);
    // The id is valid but belongs to a dictionary, so opening it as a table style fails. The
    // results are not simply those of a table without a style: the line spacing is 0.0 here and
    // 0.045 there.
    fmtImp(*table)->setTableStyleId(db->namedObjectsDictionaryId());
    EXPECT_DOUBLE_EQ(table->textHeight(2, 2), 0.18);
    EXPECT_DOUBLE_EQ(table->gridDoubleLineSpacing(2, 2, KtDb::kHorzTop), 0.0);
    EXPECT_EQ(table->contentColor(2, 2, 0).colorMethod(), KtCmEntityColor::kByLayer);
    EXPECT_EQ(table->contentColor(2, 2).colorMethod(), KtCmEntityColor::kByBlock);
}
