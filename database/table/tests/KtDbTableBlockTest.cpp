// The table's generated block: cells measured, rows and columns grown to fit, the block's entities reused in order, and the table broken into parts.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDataTable.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSolid.h"
#include "KtDbTableLayout.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbTableTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kBlockTestTol = 1e-9;

// One entity of a block as the test reads it back.
struct BlockEntity
{
    KtDbObjectId id;
    std::wstring type;
    KtGePoint3d start;
    KtGePoint3d end;
};

std::vector<BlockEntity> blockEntitiesOf(KtDbBlockTableRecord *record)
{
    std::vector<BlockEntity> found;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record->newIterator(it, true, true) != Tavo::eOk || !it)
        return found;
    for (; !it->done(); it->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        BlockEntity item;
        item.id = entity->objectId();
        item.type = entity->isA()->name();
        if (const KtDbLine *line = KtDbLine::cast(entity)) {
            item.start = line->startPoint();
            item.end = line->endPoint();
        }
        found.push_back(item);
        (void)entity->close();
    }
    delete it;
    return found;
}

std::vector<BlockEntity> blockEntitiesOf(const KtDbObjectId &recordId)
{
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
        return {};
    std::vector<BlockEntity> found = blockEntitiesOf(record);
    (void)record->close();
    return found;
}

std::vector<BlockEntity> linesOf(const std::vector<BlockEntity> &entities)
{
    std::vector<BlockEntity> lines;
    for (const BlockEntity &entity : entities)
        if (entity.type == L"AcDbLine")
            lines.push_back(entity);
    return lines;
}

int countOf(const std::vector<BlockEntity> &entities, const wchar_t *type)
{
    return int(std::count_if(entities.begin(), entities.end(),
                             [&](const BlockEntity &entity) { return entity.type == type; }));
}

bool hasSegment(const std::vector<BlockEntity> &lines, double x1, double y1, double x2, double y2)
{
    return std::any_of(lines.begin(), lines.end(), [&](const BlockEntity &line) {
        return line.start.isEqualTo(KtGePoint3d(x1, y1, 0.0))
               && line.end.isEqualTo(KtGePoint3d(x2, y2, 0.0));
    });
}

class KtDbTableBlockTest : public PvDbTableTest
{
protected:
    // A table in model space, open for write: rows of the given heights, columns of width 2.
    KtDbTable *tableInDatabase(int rows, int columns, double rowHeight = 1.0,
                               double columnWidth = 2.0)
    {
        KtDbTable *table = newTable(rows, columns, rowHeight, columnWidth);
        appendToModelSpace(table);
        return table;
    }

    // The table's rows: row 0 of the given height and style, the others data rows of height 3.
    static void setLabelAndDataRows(KtDbTable *table, double labelHeight)
    {
        KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
        for (int row = 1; row < table->numRows(); ++row) {
            ASSERT_EQ(content->setCellStyle(row, -1, L"_DATA"), Tavo::eOk);
            ASSERT_EQ(table->setRowHeight(row, 3.0), Tavo::eOk);
        }
        ASSERT_EQ(table->setRowHeight(0, labelHeight), Tavo::eOk);
    }

    static void breakWith(KtDbTable *table, int option, double limit, int flow = 1)
    {
        ASSERT_EQ(table->setBreakOption(option), Tavo::eOk);
        ASSERT_EQ(table->setBreakHeight(0, limit), Tavo::eOk);
        ASSERT_EQ(table->setBreakSpacing(1.0), Tavo::eOk);
        ASSERT_EQ(table->setBreakFlowDirection(flow), Tavo::eOk);
    }

    struct Part
    {
        int first;
        int last;
        KtGePoint3d origin;
    };

    static void expectParts(const KtDbTable *table, const std::vector<Part> &expected)
    {
        const KtArray<KtTableBreakRowRange> &parts = KtDbTableImp::of(table)->breakRowRanges();
        ASSERT_EQ(parts.length(), int(expected.size()));
        for (int i = 0; i < parts.length(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(parts[i].m_firstRow, expected[i].first);
            EXPECT_EQ(parts[i].m_lastRow, expected[i].last);
            EXPECT_TRUE(parts[i].m_origin.isEqualTo(expected[i].origin))
                    << parts[i].m_origin.x << ", " << parts[i].m_origin.y;
        }
    }
};

} // namespace

// ---- break settings and label rows ----------------------------------------------------------

TEST_F(KtDbTableBlockTest, BreakSettingsKeepWhatIsSetAndAnswerZeroPastTheirEnd)
{
    KtDbTable table;
    EXPECT_EQ(table.breakOption(), 0);
    EXPECT_EQ(table.breakFlowDirection(), 1);

    ASSERT_EQ(table.setBreakHeight(3, 5.0), Tavo::eOk);
    for (int part = 0; part < 3; ++part)
        EXPECT_EQ(table.breakHeight(part), 0.0);
    EXPECT_EQ(table.breakHeight(3), 5.0);
    EXPECT_EQ(table.breakHeight(7), 0.0);
    EXPECT_EQ(table.breakHeight(-1), 0.0);
    EXPECT_TRUE(table.breakOffset(7).isEqualTo(KtGeVector3d::kIdentity));
    ASSERT_EQ(table.setBreakOffset(1, KtGeVector3d(2.0, 3.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(table.breakOffset(1).isEqualTo(KtGeVector3d(2.0, 3.0, 0.0)));
    // A part index from a caller is checked before anything grows.
    EXPECT_EQ(table.setBreakHeight(-1, 1.0), Tavo::eInvalidInput);
    EXPECT_EQ(table.setBreakHeight(1 << 30, 1.0), Tavo::eInvalidInput);
    EXPECT_EQ(table.setBreakOffset(-2, KtGeVector3d::kXAxis), Tavo::eInvalidInput);

    ASSERT_EQ(table.setBreakSpacing(2.5), Tavo::eOk);
    EXPECT_EQ(table.setBreakSpacing(0.0), Tavo::eInvalidInput);
    EXPECT_EQ(table.setBreakSpacing(std::nan("")), Tavo::eInvalidInput);
    EXPECT_EQ(table.breakSpacing(), 2.5);

    ASSERT_EQ(table.setBreakOption(0x17), Tavo::eOk);
    ASSERT_EQ(table.enableBreak(false), Tavo::eOk);
    EXPECT_EQ(table.breakOption(), 0x16);
    EXPECT_FALSE(table.isBreakEnabled());
    ASSERT_EQ(table.enableBreak(true), Tavo::eOk);
    EXPECT_TRUE(table.isBreakEnabled());
    ASSERT_EQ(table.setBreakOption(0x06), Tavo::eOk);
    EXPECT_FALSE(table.isBreakEnabled());
    EXPECT_EQ(table.breakOption(), 0x06);

    EXPECT_FALSE(table.isRegenerateTableSuppressed());
    table.suppressRegenerateTable(true);
    EXPECT_TRUE(table.isRegenerateTableSuppressed());
}

TEST_F(KtDbTableBlockTest, MergesTieTheRowsTheySpanIntoOneGroup)
{
    std::unique_ptr<KtDbTable> table(newTable(8, 2));
    ASSERT_EQ(table->mergeCells(2, 4, 0, 0), Tavo::eOk);
    ASSERT_EQ(table->mergeCells(4, 6, 1, 1), Tavo::eOk);
    EXPECT_EQ(KtDbTableImp::getLastNoMergedRow(table.get(), 2), 6);
    EXPECT_EQ(KtDbTableImp::getLastNoMergedRow(table.get(), 0), 0);
    // Row 5 lies inside a merge anchored above it: its own group is itself.
    EXPECT_EQ(KtDbTableImp::getLastNoMergedRow(table.get(), 5), 5);
    EXPECT_EQ(KtDbTableImp::getLastNoMergedRow(table.get(), 7), 7);
}

// Merges staggered down a long table chain every row to the next ones; the group is found in
// one walk however many paths lead through it.
TEST_F(KtDbTableBlockTest, MergesChainedDownALongTableAreFollowedOnce)
{
    const int rows = 90;
    std::unique_ptr<KtDbTable> table(newTable(rows, 3));
    for (int column = 0; column < 3; ++column)
        for (int top = column; top + 2 < rows; top += 3)
            ASSERT_EQ(table->mergeCells(top, top + 2, column, column), Tavo::eOk);
    EXPECT_EQ(KtDbTableImp::getLastNoMergedRow(table.get(), 0), rows - 1);
}

TEST_F(KtDbTableBlockTest, LabelRowsCountOnlyWhenTheOptionRepeatsThem)
{
    std::unique_ptr<KtDbTable> table(newTable(6, 1));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtDbTableContent *content = imp->getContentPtr();
    for (int row = 0; row < 6; ++row)
        ASSERT_EQ(table->setRowHeight(row, 1.0 + row), Tavo::eOk);
    ASSERT_EQ(content->setCellStyle(4, -1, L"_HEADER"), Tavo::eOk);
    ASSERT_EQ(content->setCellStyle(5, -1, L"_TITLE"), Tavo::eOk);

    const struct
    {
        int option;
        int first;
        int end;
        double height;
    } cases[] = {
            {0, 0, 6, 0.0},                   // nothing repeated
            {2, 2, 6, 1.0 + 2.0},             // title and header at the top
            {4, 0, 4, 5.0 + 6.0},             // title and header at the bottom
            {6, 2, 4, 1.0 + 2.0 + 5.0 + 6.0}, // both
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_EQ(imp->setBreakOption(c.option), Tavo::eOk);
        int first = -7;
        int end = -7;
        EXPECT_DOUBLE_EQ(KtDbTableImp::heightLabelRows(table.get(), first, end), c.height);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(end, c.end);
        int top = -1;
        int bottom = -1;
        KtDbTableImp::getTopBottomLabels(table.get(), top, bottom);
        EXPECT_EQ(top, c.first);
        EXPECT_EQ(bottom, 6 - c.end);
    }

    // A data row 0 starts no label rows, and a header is no label row below one.
    ASSERT_EQ(imp->setBreakOption(2), Tavo::eOk);
    ASSERT_EQ(content->setCellStyle(0, -1, L"_DATA"), Tavo::eOk);
    int first = -1;
    int end = -1;
    EXPECT_EQ(KtDbTableImp::heightLabelRows(table.get(), first, end), 0.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 6);

    // A one-row table's only label row is counted once, at the top.
    std::unique_ptr<KtDbTable> single(newTable(1, 1, 2.0));
    ASSERT_EQ(KtDbTableImp::of(single.get())->setBreakOption(6), Tavo::eOk);
    EXPECT_EQ(KtDbTableImp::heightLabelRows(single.get(), first, end), 2.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(end, 1);
}

// Rows grow first: an anchor shares what its rows lack among them, then the columns the same.
TEST_F(KtDbTableBlockTest, RowsThenColumnsGrowToWhatTheirCellsNeed)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2, 1.0, 2.0));
    ASSERT_EQ(table->mergeCells(0, 1, 1, 1), Tavo::eOk);
    KtTableCellCalcGrid grid;
    grid.setLogicalLength(2);
    for (int row = 0; row < 2; ++row)
        grid[row].setLogicalLength(2);
    grid[0][0].m_height = 3.0;
    grid[0][0].m_width = 4.0;
    // The merged anchor over both rows needs 5: row 0 has grown to 3, so each row gets 0.5.
    grid[0][1].m_height = 5.0;
    grid[0][1].m_width = 1.0;
    grid[1][0].m_height = 0.5;
    EXPECT_TRUE(KtDbTableImp::adjustRowColumnSize(table.get(), grid));
    EXPECT_DOUBLE_EQ(table->rowHeight(0), 3.5);
    EXPECT_DOUBLE_EQ(table->rowHeight(1), 1.5);
    EXPECT_DOUBLE_EQ(table->columnWidth(0), 4.0);
    EXPECT_DOUBLE_EQ(table->columnWidth(1), 2.0);
    // Everything fits now.
    EXPECT_FALSE(KtDbTableImp::adjustRowColumnSize(table.get(), grid));
}

// ---- the break layout -----------------------------------------------------------------------

// A repeated title of 2 and data rows of 3 under a limit of 10: the first part takes rows 1 to 3
// (2 + 9 = 11 overflows once and is accepted), each next part two rows (5 + 3 = 8, then 11).
TEST_F(KtDbTableBlockTest, BreakingAcceptsTheFirstOverflowAndPlacesPartsByTheFlow)
{
    std::unique_ptr<KtDbTable> table(newTable(8, 2));
    setLabelAndDataRows(table.get(), 2.0);
    const double step = table->width() + 1.0;

    breakWith(table.get(), 1 | 2, 10.0, 1);
    KtDbTableImp::calcBreakData(table.get(), false);
    expectParts(table.get(), {{1, 3, KtGePoint3d(0, 0, 0)},
                              {4, 5, KtGePoint3d(step, 0, 0)},
                              {6, 7, KtGePoint3d(2 * step, 0, 0)}});

    breakWith(table.get(), 1 | 2, 10.0, 4);
    KtDbTableImp::calcBreakData(table.get(), false);
    expectParts(table.get(), {{1, 3, KtGePoint3d(0, 0, 0)},
                              {4, 5, KtGePoint3d(-step, 0, 0)},
                              {6, 7, KtGePoint3d(-2 * step, 0, 0)}});

    // Down the rows, each part goes below the previous one's height (labels included) and the
    // spacing.
    breakWith(table.get(), 1 | 2, 10.0, 2);
    KtDbTableImp::calcBreakData(table.get(), false);
    expectParts(table.get(), {{1, 3, KtGePoint3d(0, 0, 0)},
                              {4, 5, KtGePoint3d(0, -12, 0)},
                              {6, 7, KtGePoint3d(0, -21, 0)}});

    // Without the repeated title nothing overflows for free.
    breakWith(table.get(), 1, 10.0, 1);
    KtDbTableImp::calcBreakData(table.get(), false);
    expectParts(table.get(), {{0, 2, KtGePoint3d(0, 0, 0)},
                              {3, 5, KtGePoint3d(step, 0, 0)},
                              {6, 7, KtGePoint3d(2 * step, 0, 0)}});

    // Breaking off leaves the parts alone.
    const int before = KtDbTableImp::of(table.get())->breakRowRanges().length();
    breakWith(table.get(), 0, 10.0, 1);
    KtDbTableImp::calcBreakData(table.get(), false);
    EXPECT_EQ(KtDbTableImp::of(table.get())->breakRowRanges().length(), before);
}

TEST_F(KtDbTableBlockTest, PartsTakeTheirOwnHeightsOnlyWhenTheOptionAllowsIt)
{
    std::unique_ptr<KtDbTable> table(newTable(10, 1));
    setLabelAndDataRows(table.get(), 2.0);
    const double step = table->width() + 1.0;
    breakWith(table.get(), 1 | 2 | 0x10, 10.0);
    ASSERT_EQ(table->setBreakHeight(1, 20.0), Tavo::eOk);
    KtDbTableImp::calcBreakData(table.get(), false);
    expectParts(table.get(), {{1, 3, KtGePoint3d(0, 0, 0)}, {4, 9, KtGePoint3d(step, 0, 0)}});

    ASSERT_EQ(table->setBreakOption(1 | 2), Tavo::eOk);
    KtDbTableImp::calcBreakData(table.get(), false);
    expectParts(table.get(), {{1, 3, KtGePoint3d(0, 0, 0)},
                              {4, 5, KtGePoint3d(step, 0, 0)},
                              {6, 7, KtGePoint3d(2 * step, 0, 0)},
                              {8, 9, KtGePoint3d(3 * step, 0, 0)}});
}

// The overflow accepted once takes the whole merged group; the rows it covers are not examined
// again, so they are neither counted twice nor cut off into the next part.
TEST_F(KtDbTableBlockTest, AMergeOverTheLimitIsNeverSplitAcrossParts)
{
    std::unique_ptr<KtDbTable> table(newTable(8, 2));
    setLabelAndDataRows(table.get(), 2.0);
    ASSERT_EQ(table->mergeCells(2, 4, 0, 0), Tavo::eOk);
    breakWith(table.get(), 1 | 2, 10.0, 2);
    KtDbTableImp::calcBreakData(table.get(), false);
    // 2 + 3 = 5, then rows 2-4 together: 14, accepted; row 5 starts the next part below 14 + 1.
    expectParts(table.get(), {{1, 4, KtGePoint3d(0, 0, 0)},
                              {5, 6, KtGePoint3d(0, -15, 0)},
                              {7, 7, KtGePoint3d(0, -24, 0)}});
    for (const KtTableBreakRowRange &part : KtDbTableImp::of(table.get())->breakRowRanges())
        EXPECT_FALSE(part.m_firstRow > 2 && part.m_firstRow <= 4) << part.m_firstRow;
}

// A part that starts with a merged group goes below the height of the part before it, not
// below that height and the rest of the group.
TEST_F(KtDbTableBlockTest, APartStartingWithAMergeGoesBelowThePreviousPartOnly)
{
    std::unique_ptr<KtDbTable> table(newTable(8, 2));
    setLabelAndDataRows(table.get(), 2.0);
    ASSERT_EQ(table->mergeCells(4, 5, 0, 0), Tavo::eOk);
    breakWith(table.get(), 1 | 2, 10.0, 2);
    KtDbTableImp::calcBreakData(table.get(), false);
    // 2 + 9 = 11 accepted; rows 4-5 start the next part 11 + 1 down, and hold 2 + 6 = 8.
    expectParts(table.get(), {{1, 3, KtGePoint3d(0, 0, 0)},
                              {4, 5, KtGePoint3d(0, -12, 0)},
                              {6, 7, KtGePoint3d(0, -21, 0)}});
    EXPECT_TRUE(table->breakOffset(1).isEqualTo(KtGeVector3d(0, -12, 0)));
}

// A repeated title of no height grants no overflow; the first row alone over the limit still
// opens the first part rather than closing a part of no rows before it.
TEST_F(KtDbTableBlockTest, NoPartIsLeftWithoutRows)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 1));
    setLabelAndDataRows(table.get(), 0.0);
    const double step = table->width() + 1.0;
    breakWith(table.get(), 1 | 2, 2.0, 1);
    KtDbTableImp::calcBreakData(table.get(), false);
    expectParts(table.get(), {{1, 1, KtGePoint3d(0, 0, 0)},
                              {2, 2, KtGePoint3d(step, 0, 0)},
                              {3, 3, KtGePoint3d(2 * step, 0, 0)}});
}

// ---- the generated block --------------------------------------------------------------------

TEST_F(KtDbTableBlockTest, ATableInADatabaseGetsAnAnonymousBlockOfItsGrid)
{
    KtDbTable *table = tableInDatabase(2, 2);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    EXPECT_FALSE(KtDbTableImp::of(table)->isRecomputeTableBlock());
    const KtDbObjectId recordId = table->blockTableRecord();
    ASSERT_FALSE(recordId.isNull());
    ASSERT_EQ(table->close(), Tavo::eOk);

    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(record->isAnonymous());
    const wchar_t *name = nullptr;
    ASSERT_EQ(record->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name).substr(0, 2), L"*T");
    const std::vector<BlockEntity> entities = blockEntitiesOf(record);
    (void)record->close();

    // Rows run down from the origin, columns along X: cell by cell the top and left edges, the
    // right edge of the row, and the bottom lines last.
    const double expected[12][4] = {
            {0, 0, 2, 0},   {0, 0, 0, -1},  {2, 0, 4, 0},   {2, 0, 2, -1},
            {4, 0, 4, -1},  {0, -1, 2, -1}, {0, -1, 0, -2}, {2, -1, 4, -1},
            {2, -1, 2, -2}, {4, -1, 4, -2}, {0, -2, 2, -2}, {2, -2, 4, -2},
    };
    ASSERT_EQ(entities.size(), 12u);
    EXPECT_EQ(countOf(entities, L"AcDbLine"), 12);
    for (size_t i = 0; i < entities.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(entities[i].start.isEqualTo(KtGePoint3d(expected[i][0], expected[i][1], 0)));
        EXPECT_TRUE(entities[i].end.isEqualTo(KtGePoint3d(expected[i][2], expected[i][3], 0)));
    }
}

// An invisible line is still drawn, hidden on the drawing's Defpoints layer.
TEST_F(KtDbTableBlockTest, AnInvisibleInnerLineIsDrawnOnDefpointsInColourEightAndWeightZero)
{
    // Rows "_TITLE", "_HEADER", "_DATA", "_DATA": the top of row 3 is an inner line.
    // Cell properties are set on the content: the legacy cell setters reach the block only once
    // the legacy cells are turned into content.
    KtDbTable *table = tableInDatabase(4, 1);
    KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
    ASSERT_EQ(content->setGridVisibility(3, 0, KtDb::kHorzInside, KtDb::kInvisible), Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId recordId = table->blockTableRecord();
    const KtDbObjectId tableLayer = table->layerId();
    ASSERT_EQ(table->close(), Tavo::eOk);

    KtDbObjectId defpoints;
    {
        KtDbLayerTable *layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(layers->getAt(L"Defpoints", defpoints), Tavo::eOk);
        (void)layers->close();
    }
    ASSERT_FALSE(defpoints.isNull());
    int hidden = 0;
    for (const BlockEntity &line : linesOf(blockEntitiesOf(recordId))) {
        KtDbLine *opened = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(line.id, opened, KtDb::kForRead), Tavo::eOk);
        if (line.start.isEqualTo(KtGePoint3d(0, -3, 0))
            && line.end.isEqualTo(KtGePoint3d(2, -3, 0))) {
            ++hidden;
            EXPECT_EQ(opened->layerId(), defpoints);
            EXPECT_EQ(opened->colorIndex(), 8);
            EXPECT_EQ(opened->lineWeight(), KtDb::kLnWt000);
        } else {
            EXPECT_EQ(opened->layerId(), tableLayer);
        }
        (void)opened->close();
    }
    EXPECT_EQ(hidden, 1);
}

// A merged anchor of two rows by three columns with a background is one SOLID over the whole
// range; a covered cell's own colour draws nothing.
TEST_F(KtDbTableBlockTest, AMergedBackgroundIsOneSolidInTheBlock)
{
    KtDbTable *table = tableInDatabase(4, 3);
    KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
    KtCmColor none;
    ASSERT_EQ(none.setColorMethod(KtCmEntityColor::kNone), Tavo::eOk);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            ASSERT_EQ(content->setBackgroundColor(row, column, none), Tavo::eOk);
    ASSERT_EQ(table->mergeCells(1, 2, 0, 2), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    ASSERT_EQ(content->setBackgroundColor(1, 0, red), Tavo::eOk);
    ASSERT_EQ(content->setBackgroundColor(2, 1, red), Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId recordId = table->blockTableRecord();
    ASSERT_EQ(table->close(), Tavo::eOk);

    const std::vector<BlockEntity> entities = blockEntitiesOf(recordId);
    ASSERT_EQ(countOf(entities, L"AcDbSolid"), 1);
    // Filled areas come before the grid.
    EXPECT_EQ(entities[0].type, L"AcDbSolid");
    KtDbSolid *solid = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(entities[0].id, solid, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(solid->colorIndex(), 1);
    const KtGePoint3d corners[4] = {{0, -1, 0}, {6, -1, 0}, {0, -3, 0}, {6, -3, 0}};
    for (unsigned short i = 0; i < 4; ++i) {
        KtGePoint3d point;
        ASSERT_EQ(solid->getPointAt(i, point), Tavo::eOk);
        EXPECT_TRUE(point.isEqualTo(corners[i])) << i << ": " << point.x << ", " << point.y;
    }
    (void)solid->close();
}

TEST_F(KtDbTableBlockTest, ATableWithoutRowsHasAnEmptyBlock)
{
    auto *table = new KtDbTable;
    table->setDatabaseDefaults(db.get());
    ASSERT_EQ(table->setTableStyle(addStyle()), Tavo::eOk);
    appendToModelSpace(table);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId recordId = table->blockTableRecord();
    ASSERT_EQ(table->close(), Tavo::eOk);
    ASSERT_FALSE(recordId.isNull());
    EXPECT_TRUE(blockEntitiesOf(recordId).empty());
}

TEST_F(KtDbTableBlockTest, AScaledTableStoresItsBlockDividedByTheScale)
{
    KtDbTable *table = tableInDatabase(2, 2);
    ASSERT_EQ(table->setScaleFactors(KtGeScale3d(2.0, 2.0, 2.0)), Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId recordId = table->blockTableRecord();
    ASSERT_EQ(table->close(), Tavo::eOk);
    const std::vector<BlockEntity> lines = linesOf(blockEntitiesOf(recordId));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_TRUE(lines[0].end.isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_TRUE(lines[11].end.isEqualTo(KtGePoint3d(2, -1, 0)));
}

// A block that held 30 entities and now needs 20 gives its first 20 ids to the new entities in
// order and erases the other 10.
TEST_F(KtDbTableBlockTest, ARebuiltBlockReusesItsIdsInOrderAndErasesTheRest)
{
    KtDbTable *table = tableInDatabase(3, 3, 1.0, 2.0);
    // Six texts: three in the last column, three elsewhere. 24 LINEs and 6 MTexts.
    const int filled[][2] = {{0, 2}, {1, 2}, {2, 2}, {0, 0}, {1, 1}, {2, 0}};
    for (const auto &cell : filled)
        ASSERT_EQ(table->setTextString(cell[0], cell[1], L"x"), Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId recordId = table->blockTableRecord();
    const std::vector<BlockEntity> before = blockEntitiesOf(recordId);
    ASSERT_EQ(before.size(), 30u);
    EXPECT_EQ(countOf(before, L"AcDbMText"), 6);

    // Without the last column: 17 LINEs and 3 MTexts.
    ASSERT_EQ(table->setNumColumns(2), Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    EXPECT_EQ(table->blockTableRecord(), recordId);
    ASSERT_EQ(table->close(), Tavo::eOk);
    const std::vector<BlockEntity> after = blockEntitiesOf(recordId);
    ASSERT_EQ(after.size(), 20u);
    EXPECT_EQ(countOf(after, L"AcDbMText"), 3);
    EXPECT_EQ(countOf(after, L"AcDbLine"), 17);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].id, before[i].id) << i;
    for (size_t i = after.size(); i < before.size(); ++i)
        EXPECT_TRUE(before[i].id.isErased()) << i;
}

// Closing a table after a change rebuilds its block; while regeneration is suppressed only a
// forced recomputation does.
TEST_F(KtDbTableBlockTest, ClosingAChangedTableRebuildsItsBlock)
{
    KtDbTable *table = tableInDatabase(2, 2);
    const KtDbObjectId tableId = table->objectId();
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbObjectId recordId;
    {
        KtDbTable *opened = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(tableId, opened, KtDb::kForRead), Tavo::eOk);
        recordId = opened->blockTableRecord();
        ASSERT_EQ(opened->close(), Tavo::eOk);
    }
    ASSERT_FALSE(recordId.isNull());
    EXPECT_EQ(linesOf(blockEntitiesOf(recordId)).size(), 12u);

    auto change = [&](double width, bool suppress) {
        KtDbTable *opened = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(tableId, opened, KtDb::kForWrite), Tavo::eOk);
        opened->suppressRegenerateTable(suppress);
        ASSERT_EQ(opened->setColumnWidth(0, width), Tavo::eOk);
        ASSERT_EQ(opened->setDirection(KtGeVector3d::kXAxis), Tavo::eOk);
        ASSERT_EQ(opened->close(), Tavo::eOk);
    };
    change(5.0, false);
    std::vector<BlockEntity> lines = linesOf(blockEntitiesOf(recordId));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_TRUE(lines[0].end.isEqualTo(KtGePoint3d(5, 0, 0)));

    change(7.0, true);
    lines = linesOf(blockEntitiesOf(recordId));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_TRUE(lines[0].end.isEqualTo(KtGePoint3d(5, 0, 0)));

    KtDbTable *opened = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(tableId, opened, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(opened->recomputeTableBlock(false), Tavo::eOk);
    EXPECT_EQ(opened->recomputeTableBlock(true), Tavo::eOk);
    ASSERT_EQ(opened->close(), Tavo::eOk);
    lines = linesOf(blockEntitiesOf(recordId));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_TRUE(lines[0].end.isEqualTo(KtGePoint3d(7, 0, 0)));
}

TEST_F(KtDbTableBlockTest, ATableNotOpenForWriteIsNotRebuilt)
{
    KtDbTable *table = tableInDatabase(2, 2);
    const KtDbObjectId tableId = table->objectId();
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbTable *opened = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(tableId, opened, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(opened->recomputeTableBlock(true), Tavo::eWasNotOpenForWrite);
    ASSERT_EQ(opened->close(), Tavo::eOk);
}

// Outside a database the entities wait in the table, placed by its block transform.
TEST_F(KtDbTableBlockTest, ATableOutsideADatabaseKeepsItsEntitiesPlaced)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2));
    ASSERT_EQ(table->setPosition(KtGePoint3d(10.0, 0.0, 0.0)), Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtArray<KtDbEntity *> *pending = KtDbTableImp::of(table.get())->pendingEntities();
    ASSERT_NE(pending, nullptr);
    ASSERT_EQ(pending->length(), 12);
    const KtDbLine *first = KtDbLine::cast((*pending)[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->startPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(first->endPoint().isEqualTo(KtGePoint3d(12, 0, 0)));
    EXPECT_TRUE(table->blockTableRecord().isNull());
    // A second run replaces them.
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    EXPECT_EQ(KtDbTableImp::of(table.get())->pendingEntities()->length(), 12);
}

// Broken into parts, the title is repeated at the top of the second part and the first part is
// closed by the bottom lines of its last row.
TEST_F(KtDbTableBlockTest, ABrokenTableDrawsEachPartAtItsOriginWithItsLabels)
{
    KtDbTable *table = tableInDatabase(4, 1);
    setLabelAndDataRows(table, 2.0);
    breakWith(table, 1 | 2, 6.0, 1);
    ASSERT_EQ(table->setTextString(0, 0, L"Title"), Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId recordId = table->blockTableRecord();
    ASSERT_EQ(table->close(), Tavo::eOk);
    // Parts: rows 1-2 (5, then 8 accepted) and row 3 at x = 2 + 1.
    const std::vector<BlockEntity> entities = blockEntitiesOf(recordId);
    const std::vector<BlockEntity> lines = linesOf(entities);
    // Rows 0, 1, 2, the title again and row 3: three LINEs each, then two bottoms.
    EXPECT_EQ(lines.size(), 17u);
    EXPECT_EQ(countOf(entities, L"AcDbMText"), 2);
    EXPECT_TRUE(hasSegment(lines, 0, -8, 2, -8));
    EXPECT_TRUE(hasSegment(lines, 3, 0, 5, 0));
    EXPECT_TRUE(hasSegment(lines, 3, -2, 5, -2));
    EXPECT_TRUE(hasSegment(lines, 3, -5, 5, -5));
    EXPECT_FALSE(hasSegment(lines, 0, -11, 2, -11));
}

// With repeated bottom labels every part but the last ends with copies of them and the bottom
// lines of the table's last row.
TEST_F(KtDbTableBlockTest, RepeatedBottomLabelsCloseEveryPart)
{
    KtDbTable *table = tableInDatabase(4, 1);
    KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
    for (int row = 0; row < 3; ++row) {
        ASSERT_EQ(content->setCellStyle(row, -1, L"_DATA"), Tavo::eOk);
        ASSERT_EQ(table->setRowHeight(row, 3.0), Tavo::eOk);
    }
    ASSERT_EQ(content->setCellStyle(3, -1, L"_TITLE"), Tavo::eOk);
    ASSERT_EQ(table->setRowHeight(3, 2.0), Tavo::eOk);
    breakWith(table, 1 | 4, 6.0, 1);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId recordId = table->blockTableRecord();
    ASSERT_EQ(table->close(), Tavo::eOk);
    expectParts(table, {{0, 1, KtGePoint3d(0, 0, 0)}, {2, 2, KtGePoint3d(3, 0, 0)}});
    const std::vector<BlockEntity> lines = linesOf(blockEntitiesOf(recordId));
    EXPECT_EQ(lines.size(), 17u);
    // The copy of the last row below row 1, then the bottom of the table's last row.
    EXPECT_TRUE(hasSegment(lines, 0, -6, 2, -6));
    EXPECT_TRUE(hasSegment(lines, 0, -8, 2, -8));
    // The second part: row 2 and the last row, closed once.
    EXPECT_TRUE(hasSegment(lines, 3, -3, 5, -3));
    EXPECT_TRUE(hasSegment(lines, 3, -5, 5, -5));
}

// ---- the real file --------------------------------------------------------------------------

namespace {

// True when every segment lies on one of the lines and the segments on each line join up end
// to end from its start to its end, neither overlapping nor leaving a gap.
void expectSegmentsCoverLines(const std::vector<BlockEntity> &segments,
                              const std::vector<BlockEntity> &lines)
{
    std::vector<bool> used(segments.size(), false);
    for (const BlockEntity &line : lines) {
        SCOPED_TRACE(testing::Message() << "line " << line.start.x << "," << line.start.y << " "
                                        << line.end.x << "," << line.end.y);
        const KtGeVector3d axis = line.end - line.start;
        const double length = axis.length();
        ASSERT_GT(length, kBlockTestTol);
        const KtGeVector3d unit = axis / length;
        std::vector<std::pair<double, double>> pieces;
        for (size_t i = 0; i < segments.size(); ++i) {
            const KtGeVector3d a = segments[i].start - line.start;
            const KtGeVector3d b = segments[i].end - line.start;
            if (unit.crossProduct(a).length() > kBlockTestTol
                || unit.crossProduct(b).length() > kBlockTestTol)
                continue;
            double s = a.dotProduct(unit);
            double e = b.dotProduct(unit);
            if (s > e)
                std::swap(s, e);
            if (s < -kBlockTestTol || e > length + kBlockTestTol)
                continue;
            EXPECT_FALSE(used[i]) << "segment " << i << " lies on two lines";
            used[i] = true;
            pieces.emplace_back(s, e);
        }
        ASSERT_FALSE(pieces.empty());
        std::sort(pieces.begin(), pieces.end());
        EXPECT_NEAR(pieces.front().first, 0.0, kBlockTestTol);
        for (size_t i = 1; i < pieces.size(); ++i)
            EXPECT_NEAR(pieces[i].first, pieces[i - 1].second, kBlockTestTol);
        EXPECT_NEAR(pieces.back().second, length, kBlockTestTol);
    }
    for (size_t i = 0; i < segments.size(); ++i)
        EXPECT_TRUE(used[i]) << "segment " << i << " from " << segments[i].start.x << ","
                             << segments[i].start.y << " lies on no line of the file";
}

} // namespace

// The simple table of the corpus, built again in code, draws its grid on exactly the lines of
// the file's own table block and a text for each filled cell.
TEST_F(KtDbTableBlockTest, ATableBuiltLikeTheFilesCoversTheLinesOfItsBlock)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    KtDbDatabase drawing(false, true);
    const std::string path = pvDbCorpusPath() + "/dxf/ezdxf/examples_dxf__acad_table_simple.dxf";
    ASSERT_EQ(drawing.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    std::vector<BlockEntity> fileEntities;
    {
        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(drawing.getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableIterator *it = nullptr;
        ASSERT_EQ(blocks->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbBlockTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            const wchar_t *name = nullptr;
            if (record->getName(name) == Tavo::eOk && std::wstring(name).rfind(L"*T", 0) == 0)
                fileEntities = blockEntitiesOf(record);
            (void)record->close();
        }
        delete it;
        (void)blocks->close();
    }
    const std::vector<BlockEntity> fileLines = linesOf(fileEntities);
    ASSERT_EQ(fileLines.size(), 8u);
    ASSERT_EQ(countOf(fileEntities, L"AcDbMText"), 7);

    KtDbTable *table = tableInDatabase(3, 3, 9.0, 152.0);
    ASSERT_EQ(table->setRowHeight(0, 11.0), Tavo::eOk);
    ASSERT_EQ(table->mergeCells(0, 0, 0, 2), Tavo::eOk);
    ASSERT_EQ(table->setTextString(0, 0, L"Title"), Tavo::eOk);
    for (int row = 1; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            ASSERT_EQ(table->setTextString(row, column, std::to_wstring(row * 3 + column).c_str()),
                      Tavo::eOk);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->width(), 456.0);
    EXPECT_DOUBLE_EQ(table->height(), 29.0);
    const KtDbObjectId recordId = table->blockTableRecord();
    ASSERT_EQ(table->close(), Tavo::eOk);
    const std::vector<BlockEntity> entities = blockEntitiesOf(recordId);
    EXPECT_EQ(countOf(entities, L"AcDbMText"), 7);
    expectSegmentsCoverLines(linesOf(entities), fileLines);
}

// The text drawings of the corpus from R13 to 2013 hold two data tables; each loads in its
// drawing as a data table, which goes with the round-trip record of its table when the table
// takes the record back. (Their columns and rows through a save are checked with the data
// table's own tests.)
TEST_F(KtDbTableBlockTest, TheCorpusTextFilesHoldTwoDataTables)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    std::vector<std::pair<std::string, std::wstring>> found;
    (void)pvDbWalkCorpusDxfObjects<KtDbDxfInFiler>(
            "AC1012", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("DATATABLE") != std::string::npos;
            },
            [](const std::wstring &section) { return section == L"OBJECTS"; },
            [&](const std::wstring &type, KtDbDxfInFiler &filer, const PvDbCorpusDxfFile &file) {
                if (type != L"DATATABLE")
                    return true;
                resbuf rb{};
                std::wstring handle;
                if (filer.readResBuf(&rb) == Tavo::eOk && rb.restype == 5 && rb.resval.rstring)
                    handle = rb.resval.rstring;
                found.emplace_back(file.path, handle);
                return true;
            });
    ASSERT_EQ(found.size(), 2u);
    for (const auto &table : found) {
        SCOPED_TRACE(table.first);
        KtDbDatabase drawing(false, true);
        ASSERT_EQ(drawing.dxfIn(pvWiden(pvDbCorpusPath() + "/" + table.first).c_str()), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(drawing.getKtDbObjectId(id, false,
                                          KtDbHandle(std::stoull(table.second, nullptr, 16))),
                  Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, true), Tavo::eOk);
        EXPECT_NE(KtDbDataTable::cast(object), nullptr);
        (void)object->close();
    }
}
