// The sizes of a table, the minimum sizes of its contents, its margins and the geometry of its
// cells.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableLayout.h"
#include "PvDbTableTestSupport.h"
#include "PvException.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kSizesTestPi = 3.14159265358979323846;
// Absolute tolerance for results that pass through several sums or a rotation. Sizes that are
// merely stored, scaled or added up are mostly held to EXPECT_DOUBLE_EQ, which allows 4 units in
// the last place.
constexpr double kSizesTestTol = 1e-9;

// The checks are not fatal, so one wrong point reports each coordinate that is off. A failure
// shows a line in this helper, which is why the loops that call it set SCOPED_TRACE first.
void sizesTestExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kSizesTestTol);
    EXPECT_NEAR(actual.y, expected.y, kSizesTestTol);
    EXPECT_NEAR(actual.z, expected.z, kSizesTestTol);
}

// A measure's cache, its entity deleted with it.
struct SizesTestCache
{
    KtTableCellCalcCache cache;

    // A measure may leave m_entity null, which delete accepts. A copy of this struct would delete
    // the same entity twice, so the tests hand out cache by reference and declare a fresh one for
    // a new entity.
    ~SizesTestCache() { delete cache.m_entity; }
};

class KtDbTableSizesTest : public PvDbTableTest
{
protected:
    // The default grid is 6 wide and 4 high. Cell (2, 1) therefore spans x 2..4 and y -2..-3, and
    // the expected numbers below build on that unless a test changes the sizes.
    void SetUp() override
    {
        PvDbTableTest::SetUp();
        // Rows of 1, columns of 2: title, header and two data rows.
        m_table.reset(newTable(4, 3, 1.0, 2.0));
    }

    KtDbTableImp *imp() const { return KtDbTableImp::of(m_table.get()); }

    // Writing through this pointer goes past the table's own setters. Tests use it to set per-cell
    // values and to put the content in a state that differs from the table's.
    KtDbTableContent *content() const { return imp()->getContentPtr(); }

    // Every row type of the table's style aligns its cells so.
    void alignAll(KtDb::CellAlignment alignment)
    {
        // The style is closed before the helper returns, so the table can open it again for its
        // next measure. A failed ASSERT leaves this helper but not the test that called it.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, m_table->tableStyle(), KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(KtDbTableStyle::cast(object)->setAlignment(alignment, 7), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    // Takes a pointer to a style getter so that one helper serves any margin. It checks with
    // EXPECT because ASSERT needs a function returning void.
    double styleValue(double (KtDbTableStyle::*reader)() const)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, m_table->tableStyle(), KtDb::kForRead), Tavo::eOk);
        // Read before close(), since the pointer must not be used once the object is closed.
        const double value = (KtDbTableStyle::cast(object)->*reader)();
        (void)object->close();
        return value;
    }

    // A block "BOX" holding one line from the origin to (2, 1), with one attribute definition
    // when its id is asked for.
    KtDbObjectId addBox(KtDbObjectId *definitionId = nullptr)
    {
        // The line gives the block extents of 2 x 1 with a corner at the block's origin, so
        // expected sizes and positions can be worked out by hand. Entities are closed after they
        // are appended, not deleted. The test that asks for the attribute definition checks no
        // sizes, so its text plays no part in the numbers.
        KtDbObjectId id;
        KtDbBlockTableRecord *record = addBlockRecord(L"BOX", id);
        KtDbObjectId lineId;
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 1, 0));
        EXPECT_EQ(record->appendKtDbEntity(lineId, line), Tavo::eOk);
        (void)line->close();
        if (definitionId) {
            auto *definition = new KtDbAttributeDefinition;
            EXPECT_EQ(definition->setTag(L"TAG"), Tavo::eOk);
            EXPECT_EQ(definition->setTextString(L"DEF"), Tavo::eOk);
            EXPECT_EQ(definition->setHeight(0.2), Tavo::eOk);
            EXPECT_EQ(record->appendKtDbEntity(*definitionId, definition), Tavo::eOk);
            (void)definition->close();
        }
        (void)record->close();
        return id;
    }

    std::unique_ptr<KtDbTable> m_table;
};

TEST_F(KtDbTableSizesTest, CountsBelowOneAreRefusedAndTheContentFollowsTheRest)
{
    for (int bad : {0, -1, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(m_table->setNumRows(bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setNumColumns(bad), Tavo::eInvalidInput);
    }
    // The refused calls must leave both counts as they were, not clamp them to 1.
    EXPECT_EQ(m_table->numRows(), 4);
    EXPECT_EQ(m_table->numColumns(), 3);
    // One change has to reach three places: the table's count, the content's and the legacy count.
    // It must also mark the table block for recomputing.
    ASSERT_EQ(m_table->setNumRows(6), Tavo::eOk);
    ASSERT_EQ(m_table->setNumColumns(2), Tavo::eOk);
    EXPECT_EQ(content()->numRows(), 6);
    EXPECT_EQ(content()->numColumns(), 2);
    EXPECT_EQ(imp()->legacyRowCount(), 6);
    EXPECT_EQ(imp()->legacyColumnCount(), 2);
    EXPECT_TRUE(imp()->isRecomputeTableBlock());

    // The content takes both counts last set, whatever size it was given on its own.
    ASSERT_EQ(content()->setSize(8, 4), Tavo::eOk);
    // The content stands at 8 x 4 here, but the table remembers 6 rows from the last setNumRows.
    // Setting 3 columns makes the content 6 x 3, not 8 x 3. In the second round 8 x 5 becomes 5 x
    // 3 in the same way.
    ASSERT_EQ(m_table->setNumColumns(3), Tavo::eOk);
    EXPECT_EQ(content()->numRows(), 6);
    EXPECT_EQ(content()->numColumns(), 3);
    ASSERT_EQ(content()->setSize(8, 5), Tavo::eOk);
    ASSERT_EQ(m_table->setNumRows(5), Tavo::eOk);
    EXPECT_EQ(content()->numRows(), 5);
    EXPECT_EQ(content()->numColumns(), 3);
}

TEST_F(KtDbTableSizesTest, ANewTableTakesBothCountsInEitherOrder)
{
    // Whichever count comes first is set while the other has not been given yet. Neither order may
    // fail or lose the first value.
    for (const bool columnsFirst : {true, false}) {
        SCOPED_TRACE(columnsFirst ? "columns first" : "rows first");
        std::unique_ptr<KtDbTable> table(new KtDbTable);
        table->setDatabaseDefaults(db.get());
        ASSERT_EQ(table->setTableStyle(addStyle()), Tavo::eOk);
        if (columnsFirst)
            ASSERT_EQ(table->setNumColumns(3), Tavo::eOk);
        ASSERT_EQ(table->setNumRows(2), Tavo::eOk);
        if (!columnsFirst)
            ASSERT_EQ(table->setNumColumns(3), Tavo::eOk);
        EXPECT_EQ(table->numRows(), 2);
        EXPECT_EQ(table->numColumns(), 3);
    }
}

TEST_F(KtDbTableSizesTest, SettingTheWholeWidthOrHeightScalesEveryColumnOrRow)
{
    // The widths differ on purpose: 1 + 2 + 3 = 6 doubled to 12 gives the factor 2 and so 2, 4 and
    // 6. An equal share would give 4 for each column and fail.
    ASSERT_EQ(m_table->setColumnWidth(0, 1.0), Tavo::eOk);
    ASSERT_EQ(m_table->setColumnWidth(1, 2.0), Tavo::eOk);
    ASSERT_EQ(m_table->setColumnWidth(2, 3.0), Tavo::eOk);
    ASSERT_EQ(m_table->setWidth(2.0 * m_table->width()), Tavo::eOk);
    EXPECT_DOUBLE_EQ(m_table->columnWidth(0), 2.0);
    EXPECT_DOUBLE_EQ(m_table->columnWidth(1), 4.0);
    EXPECT_DOUBLE_EQ(m_table->columnWidth(2), 6.0);
    // Heights of 1, 1, 1 and 2 add up to 5, so a height of 10 doubles each row: 2 for row 0 and 4
    // for row 3.
    ASSERT_EQ(m_table->setRowHeight(3, 2.0), Tavo::eOk);
    ASSERT_EQ(m_table->setHeight(10.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(m_table->rowHeight(0), 2.0);
    EXPECT_DOUBLE_EQ(m_table->rowHeight(3), 4.0);
    EXPECT_DOUBLE_EQ(m_table->height(), 10.0);
    EXPECT_TRUE(imp()->isRecomputeTableBlock());
}

TEST_F(KtDbTableSizesTest, AnEmptyTableSharesANewWidthOrHeightEqually)
{
    // With all sizes at 0 the old total is 0 and no scale factor exists. The new size is divided
    // by the count instead: 9 / 3 = 3 per column and 2 / 4 = 0.5 per row.
    ASSERT_EQ(m_table->setColumnWidth(0.0), Tavo::eOk);
    ASSERT_EQ(m_table->setRowHeight(0.0), Tavo::eOk);
    ASSERT_EQ(m_table->setWidth(9.0), Tavo::eOk);
    ASSERT_EQ(m_table->setHeight(2.0), Tavo::eOk);
    for (int column = 0; column < 3; ++column)
        EXPECT_DOUBLE_EQ(m_table->columnWidth(column), 3.0);
    for (int row = 0; row < 4; ++row)
        EXPECT_DOUBLE_EQ(m_table->rowHeight(row), 0.5);
}

TEST_F(KtDbTableSizesTest, SizeSettersRefuseNegativeAndNonFiniteSizes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs its own check in the setters: every ordered comparison with it is false, so a test
    // for "less than 0" alone would let it through.
    for (double bad : {-1.0, nan, inf}) {
        EXPECT_EQ(m_table->setWidth(bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setHeight(bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setColumnWidth(1, bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setColumnWidth(bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setRowHeight(1, bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setRowHeight(bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setHorzCellMargin(bad), Tavo::eInvalidInput);
        EXPECT_EQ(m_table->setVertCellMargin(bad), Tavo::eInvalidInput);
    }
    // Still 3 x 2 and 4 x 1, so no refused call has written part of its value.
    EXPECT_DOUBLE_EQ(m_table->width(), 6.0);
    EXPECT_DOUBLE_EQ(m_table->height(), 4.0);
    // The content throws for a column it lacks; the table answers it instead.
    EXPECT_EQ(m_table->setColumnWidth(3, 1.0), Tavo::eInvalidIndex);
    // A row past the end answers with another code than a column past the end does. Callers may
    // tell the two apart, so keep both codes.
    EXPECT_EQ(m_table->setRowHeight(4, 1.0), Tavo::eInvalidInput);
    // The one-size forms reach every column and row.
    ASSERT_EQ(m_table->setColumnWidth(1.5), Tavo::eOk);
    ASSERT_EQ(m_table->setRowHeight(0.75), Tavo::eOk);
    // 3 columns of 1.5 make 4.5 and 4 rows of 0.75 make 3.
    EXPECT_DOUBLE_EQ(m_table->width(), 4.5);
    EXPECT_DOUBLE_EQ(m_table->height(), 3.0);
}

TEST_F(KtDbTableSizesTest, TableMarginsFollowTheStyleUntilOverridden)
{
    struct Case
    {
        // The key under which the table stores its override. getValue() answers false for it while
        // the table has none, which tells a missing override from one that merely equals the
        // style.
        int key;
        double (KtDbTable::*get)() const;
        Tavo::ErrorStatus (KtDbTable::*set)(double);
        double (KtDbTableStyle::*style)() const;
    };

    const Case cases[] = {
            {4, &KtDbTable::horzCellMargin, &KtDbTable::setHorzCellMargin,
             &KtDbTableStyle::horzCellMargin},
            {5, &KtDbTable::vertCellMargin, &KtDbTable::setVertCellMargin,
             &KtDbTableStyle::vertCellMargin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const double own = styleValue(c.style);
        KtTableVariant value;
        // Nothing is stored yet, so the getter falls back to the style.
        EXPECT_DOUBLE_EQ((m_table.get()->*c.get)(), own);
        ASSERT_EQ((m_table.get()->*c.set)(own + 0.25), Tavo::eOk);
        ASSERT_TRUE(imp()->getValue(c.key, value));
        EXPECT_DOUBLE_EQ(value.getDouble(), own + 0.25);
        EXPECT_DOUBLE_EQ((m_table.get()->*c.get)(), own + 0.25);
        // The style's own value, within the layout's tolerance, drops the override.
        ASSERT_EQ((m_table.get()->*c.set)(own + 1e-12), Tavo::eOk);
        // The override has to be gone, not stored as a nearly equal number. The getter then gives
        // the style's exact value again, and later changes of the style show through.
        EXPECT_FALSE(imp()->getValue(c.key, value));
        EXPECT_DOUBLE_EQ((m_table.get()->*c.get)(), own);
    }
}

TEST_F(KtDbTableSizesTest, WithoutAStyleTheMarginsAreZeroAndCannotBeSet)
{
    // A bare table with no database, style or rows. The getters and minimum sizes must answer 0
    // here rather than throw or open a missing style.
    KtDbTable table;
    EXPECT_DOUBLE_EQ(table.horzCellMargin(), 0.0);
    EXPECT_DOUBLE_EQ(table.vertCellMargin(), 0.0);
    // Only the failure is fixed here, not its code.
    EXPECT_NE(table.setHorzCellMargin(0.1), Tavo::eOk);
    EXPECT_NE(table.setVertCellMargin(0.1), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table.horzCellMargin(), 0.0);
    EXPECT_DOUBLE_EQ(table.minimumColumnWidth(0), 0.0);
    EXPECT_DOUBLE_EQ(table.minimumRowHeight(0), 0.0);
    EXPECT_DOUBLE_EQ(table.minimumTableWidth(), 0.0);
    EXPECT_DOUBLE_EQ(table.minimumTableHeight(), 0.0);
}

TEST_F(KtDbTableSizesTest, CellCornersAddTheSizesBeforeTheCell)
{
    ASSERT_EQ(m_table->setRowHeight(0, 0.5), Tavo::eOk);
    ASSERT_EQ(m_table->setColumnWidth(0, 3.0), Tavo::eOk);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(m_table->getCellExtents(2, 1, true, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 4);
    // The corners come row by row: top left, top right, bottom left, bottom right, not around the
    // outline. x starts after column 0 at 3 and ends at 3 + 2 = 5. y starts below rows 0 and 1 at
    // -(0.5 + 1) = -1.5 and ends at -2.5.
    sizesTestExpectPoint(points[0], KtGePoint3d(3, -1.5, 0));
    sizesTestExpectPoint(points[1], KtGePoint3d(5, -1.5, 0));
    sizesTestExpectPoint(points[2], KtGePoint3d(3, -2.5, 0));
    sizesTestExpectPoint(points[3], KtGePoint3d(5, -2.5, 0));

    // Inner corners lie inside by the table-level margins.
    const double h = m_table->horzCellMargin();
    const double v = m_table->vertCellMargin();
    // With a margin of 0 the inner and outer corners would have the same x, and the checks below
    // would prove nothing about it.
    ASSERT_GT(h, 0.0);
    ASSERT_EQ(m_table->getCellExtents(2, 1, false, points), Tavo::eOk);
    sizesTestExpectPoint(points[0], KtGePoint3d(3 + h, -1.5 - v, 0));
    sizesTestExpectPoint(points[1], KtGePoint3d(5 - h, -1.5 - v, 0));
    sizesTestExpectPoint(points[2], KtGePoint3d(3 + h, -2.5 + v, 0));
    sizesTestExpectPoint(points[3], KtGePoint3d(5 - h, -2.5 + v, 0));

    // 4 and 3 are the counts themselves, the first indexes past the end.
    for (const auto &bad : {std::pair<int, int>{4, 0}, {0, 3}, {-1, 0}, {0, -1}})
        EXPECT_EQ(m_table->getCellExtents(bad.first, bad.second, true, points),
                  Tavo::eInvalidInput);
}

TEST_F(KtDbTableSizesTest, RowsRunningUpwardStartAtTheInsertionPoint)
{
    ASSERT_EQ(m_table->setRowHeight(0, 0.5), Tavo::eOk);
    ASSERT_EQ(m_table->setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    KtArray<KtGePoint3d> corners;
    imp()->getCellCorners(0, 0, corners);
    // Row 0 now fills y 0..0.5. Corner 0 is still the upper left one, so it has the larger y
    // although the rows grow upward.
    sizesTestExpectPoint(corners[0], KtGePoint3d(0, 0.5, 0));
    sizesTestExpectPoint(corners[3], KtGePoint3d(2, 0, 0));
    imp()->getCellCorners(2, 2, corners);
    // Rows 0 and 1 take 0.5 + 1 = 1.5, so row 2 reaches from 1.5 up to 2.5.
    sizesTestExpectPoint(corners[0], KtGePoint3d(4, 2.5, 0));
    sizesTestExpectPoint(corners[3], KtGePoint3d(6, 1.5, 0));
}

TEST_F(KtDbTableSizesTest, CornersFollowThePositionAndDirectionOfTheTable)
{
    ASSERT_EQ(m_table->setPosition(KtGePoint3d(10, 5, 0)), Tavo::eOk);
    // The length of 3 must not matter: the direction turns the table but does not scale it, so the
    // cell stays 2 x 1.
    ASSERT_EQ(m_table->setDirection(KtGeVector3d(0, 3, 0)), Tavo::eOk);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(m_table->getCellExtents(0, 0, true, points), Tavo::eOk);
    // A quarter turn: the table's x runs along world y, its rows downward along world +x.
    sizesTestExpectPoint(points[0], KtGePoint3d(10, 5, 0));
    sizesTestExpectPoint(points[1], KtGePoint3d(10, 7, 0));
    sizesTestExpectPoint(points[2], KtGePoint3d(11, 5, 0));
    sizesTestExpectPoint(points[3], KtGePoint3d(11, 7, 0));
}

TEST_F(KtDbTableSizesTest, AMergedRangeCoversItsCellsAndHidesTheOthers)
{
    // The arguments are first and last row, then first and last column. The range covers rows 1
    // and 2 and columns 0 and 1, that is x 0..4 and y -1..-3.
    ASSERT_EQ(m_table->mergeCells(1, 2, 0, 1), Tavo::eOk);
    KtArray<KtGePoint3d> corners;
    imp()->getCellCorners(1, 0, corners);
    sizesTestExpectPoint(corners[0], KtGePoint3d(0, -1, 0));
    sizesTestExpectPoint(corners[3], KtGePoint3d(4, -3, 0));
    imp()->getCellCorners(2, 1, corners);
    // A cell hidden by the merge shrinks to a single point instead of keeping its own rectangle.
    sizesTestExpectPoint(corners[0], corners[3]);

    SizesTestCache hidden;
    // Values the measure has to overwrite. Were they left at 0, an early return that writes
    // nothing would pass too.
    hidden.cache.m_width = hidden.cache.m_height = 7.0;
    KtDbTableImp::calcTextCell(m_table.get(), 2, 1, 2.0, 1.0, hidden.cache, -1);
    EXPECT_EQ(hidden.cache.m_hasEntity, 0);
    EXPECT_DOUBLE_EQ(hidden.cache.m_width, 0.0);
    EXPECT_DOUBLE_EQ(hidden.cache.m_height, 0.0);
}

TEST_F(KtDbTableSizesTest, AMergeRangeBeyondTheTableCoversOnlyTheTable)
{
    // Ranges read from a file are not bounded by the table.
    ASSERT_EQ(content()->merge(KtCellRange(1, 0, INT_MAX, INT_MAX)), Tavo::eOk);
    KtArray<KtGePoint3d> corners;
    imp()->getCellCorners(1, 0, corners);
    sizesTestExpectPoint(corners[0], KtGePoint3d(0, -1, 0));
    sizesTestExpectPoint(corners[3], KtGePoint3d(6, -4, 0));
    ASSERT_EQ(content()->setTextHeight(1, 0, 0.3), Tavo::eOk);
    // One line of text 0.3 high takes 0.3 * 4 / 3 = 0.4, and the top and bottom margins add 0.12,
    // which makes 0.52.
    EXPECT_NEAR(m_table->minimumRowHeight(1), 0.3 * 4.0 / 3.0 + 0.12, kSizesTestTol);
}

TEST_F(KtDbTableSizesTest, AnEmptyTextCellMeasuresOneLineOfItsHeight)
{
    ASSERT_EQ(content()->setTextHeight(2, 1, 0.25), Tavo::eOk);
    // The sums below rest on these margins, so the test stops here if the defaults ever change.
    ASSERT_DOUBLE_EQ(m_table->margin(2, 1, KtDb::kCellMarginLeft), 0.06);
    ASSERT_DOUBLE_EQ(m_table->margin(2, 1, KtDb::kCellMarginTop), 0.06);
    SizesTestCache flat;
    KtDbTableImp::calcTextCell(m_table.get(), 2, 1, 2.0, 1.0, flat.cache, -1);
    EXPECT_EQ(flat.cache.m_hasEntity, 0);
    // An empty cell counts as one character as wide as the text is high: 0.25 + 2 * 0.06 = 0.37.
    // Its height is one line of 4/3 of the text height, 0.3333 + 0.12 = 0.4533.
    EXPECT_NEAR(flat.cache.m_width, 0.37, kSizesTestTol);
    EXPECT_NEAR(flat.cache.m_height, 0.25 * 4.0 / 3.0 + 0.12, kSizesTestTol);

    // Either quarter turn swaps the two measures.
    for (KtDb::RotationAngle turn : {KtDb::kDegrees090, KtDb::kDegrees270}) {
        ASSERT_EQ(m_table->setTextRotation(2, 1, turn), Tavo::eOk);
        SizesTestCache turned;
        KtDbTableImp::calcTextCell(m_table.get(), 2, 1, 2.0, 1.0, turned.cache, -1);
        EXPECT_NEAR(turned.cache.m_width, 0.25 * 4.0 / 3.0 + 0.12, kSizesTestTol);
        EXPECT_NEAR(turned.cache.m_height, 0.37, kSizesTestTol);
    }
}

TEST_F(KtDbTableSizesTest, MarginsOnTheTableFormatSwitchMeasuresToTheTableMargins)
{
    ASSERT_EQ(content()->setTextHeight(2, 1, 0.25), Tavo::eOk);
    ASSERT_EQ(m_table->setHorzCellMargin(0.5), Tavo::eOk);
    ASSERT_EQ(m_table->setVertCellMargin(0.25), Tavo::eOk);
    // Row and column -1 address the table's format instead of a cell. Having a margin there is
    // what makes measures use the table margins; the value 0.06 itself appears nowhere in the
    // result.
    ASSERT_EQ(content()->setMargin(-1, -1, KtDb::kCellMarginLeft, 0.06), Tavo::eOk);
    SizesTestCache cell;
    KtDbTableImp::calcTextCell(m_table.get(), 2, 1, 2.0, 1.0, cell.cache, -1);
    // Each margin counts on both sides: 0.25 + 2 * 0.5 = 1.25 wide and 0.3333 + 2 * 0.25 = 0.8333
    // high.
    EXPECT_NEAR(cell.cache.m_width, 0.25 + 1.0, kSizesTestTol);
    EXPECT_NEAR(cell.cache.m_height, 0.25 * 4.0 / 3.0 + 0.5, kSizesTestTol);
}

TEST_F(KtDbTableSizesTest, ATextCellIsMeasuredAsATableMText)
{
    alignAll(KtDb::kMiddleCenter);
    ASSERT_EQ(m_table->setTextString(2, 1, L"Cell"), Tavo::eOk);
    ASSERT_EQ(content()->setTextHeight(2, 1, 0.3), Tavo::eOk);
    SizesTestCache cell;
    KtDbTableImp::calcTextCell(m_table.get(), 2, 1, 2.0, 1.0, cell.cache, -1);
    ASSERT_EQ(cell.cache.m_hasEntity, 1);
    // The text still belongs to the cache, which deletes it at the end of the test.
    const KtDbMText *mtext = KtDbMText::cast(cell.cache.m_entity);
    ASSERT_NE(mtext, nullptr);
    // The caller owns the returned buffer. It is compared through a copy and then released with
    // ktutDelBuffer, not with delete.
    wchar_t *contents = mtext->contents();
    EXPECT_EQ(std::wstring(contents ? contents : L""), L"Cell");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    EXPECT_DOUBLE_EQ(mtext->textHeight(), 0.3);
    // The text wraps at the cell's width less the left and right margins: 2 - 0.12 = 1.88.
    EXPECT_NEAR(mtext->width(), 2.0 - 0.12, kSizesTestTol);
    EXPECT_EQ(mtext->attachment(), KtDbMText::kMiddleCenter);
    EXPECT_EQ(mtext->flowDirection(), KtDbMText::kByStyle);
    const auto *mtextImp =
            static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext));
    EXPECT_EQ(mtextImp->m_tableOwner, 1);
    // The real extents depend on the font, so the test only asks for more than the margins alone.
    EXPECT_GT(cell.cache.m_width, 0.12);
    EXPECT_GT(cell.cache.m_height, 0.12);
}

TEST_F(KtDbTableSizesTest, MinimumSizesTakeTheLargestCellOfTheColumnOrRow)
{
    ASSERT_EQ(content()->setTextHeight(2, 1, 0.9), Tavo::eOk);
    ASSERT_EQ(content()->setTextHeight(3, 1, 0.6), Tavo::eOk);
    // Cell (2, 1) sets the width of column 1: 0.9 + 0.12 = 1.02 beats 0.6 + 0.12 = 0.72. Rows 2
    // and 3 are measured apart, at 1.2 + 0.12 = 1.32 and 0.8 + 0.12 = 0.92.
    EXPECT_NEAR(m_table->minimumColumnWidth(1), 0.9 + 0.12, kSizesTestTol);
    EXPECT_NEAR(m_table->minimumRowHeight(2), 0.9 * 4.0 / 3.0 + 0.12, kSizesTestTol);
    EXPECT_NEAR(m_table->minimumRowHeight(3), 0.6 * 4.0 / 3.0 + 0.12, kSizesTestTol);
    // Every other cell keeps at least the text height of its row's style.
    double width = 0.0;
    for (int column = 0; column < 3; ++column)
        width += m_table->minimumColumnWidth(column);
    double height = 0.0;
    for (int row = 0; row < 4; ++row)
        height += m_table->minimumRowHeight(row);
    // The table's minimum is the sum of the minimums of its columns or rows, not a measure of its
    // own.
    EXPECT_NEAR(m_table->minimumTableWidth(), width, kSizesTestTol);
    EXPECT_NEAR(m_table->minimumTableHeight(), height, kSizesTestTol);
    const double dataHeight = m_table->textHeight(KtDb::kDataRow);
    // Column 0 crosses a title, a header and data rows, all empty. Its width is the largest of the
    // three text heights plus the margins.
    EXPECT_NEAR(m_table->minimumColumnWidth(0),
                std::max({m_table->textHeight(KtDb::kTitleRow),
                          m_table->textHeight(KtDb::kHeaderRow), dataHeight})
                        + 0.12,
                kSizesTestTol);
    // An index outside the table answers 0 rather than an error or a throw, unlike
    // attachmentPoint().
    EXPECT_DOUBLE_EQ(m_table->minimumColumnWidth(3), 0.0);
    EXPECT_DOUBLE_EQ(m_table->minimumRowHeight(-1), 0.0);
}

TEST_F(KtDbTableSizesTest, AttachmentPointsSitInsideTheTableMargins)
{
    const double h = m_table->horzCellMargin();
    const double v = m_table->vertCellMargin();
    // Cell (2, 1) spans x 2..4 and y -2..-3.
    const KtGePoint3d expected[9] = {
            {2 + h, -2 - v, 0}, {3, -2 - v, 0}, {4 - h, -2 - v, 0},
            {2 + h, -2.5, 0},   {3, -2.5, 0},   {4 - h, -2.5, 0},
            {2 + h, -3 + v, 0}, {3, -3 + v, 0}, {4 - h, -3 + v, 0},
    };
    // The alignments count from 1 at the top left, row by row, to 9 at the bottom right, in step
    // with the expected points.
    for (int alignment = 1; alignment <= 9; ++alignment) {
        SCOPED_TRACE(alignment);
        alignAll(static_cast<KtDb::CellAlignment>(alignment));
        sizesTestExpectPoint(m_table->attachmentPoint(2, 1), expected[alignment - 1]);
    }
    ASSERT_EQ(m_table->setPosition(KtGePoint3d(1, 1, 0)), Tavo::eOk);
    // The loop has left the alignment at bottom right, so the point (4 - h, -3 + v) moves by the
    // new position (1, 1).
    sizesTestExpectPoint(m_table->attachmentPoint(2, 1), KtGePoint3d(5 - h, -2 + v, 0));
    // Asked for content 0 of this empty cell, the call gives the origin, without the table's
    // position.
    sizesTestExpectPoint(m_table->attachmentPoint(2, 1, 0), KtGePoint3d::kOrigin);

    // The function returns a point and has no status to give back, so a bad index must throw
    // PvErrorStatus.
    for (const auto &bad : {std::pair<int, int>{4, 0}, {0, 3}, {-1, 0}}) {
        try {
            (void)m_table->attachmentPoint(bad.first, bad.second);
            ADD_FAILURE() << "no throw for " << bad.first << ", " << bad.second;
        } catch (const PvErrorStatus &error) {
            EXPECT_EQ(error.errorType(), Tavo::eInvalidInput);
        }
    }
}

TEST_F(KtDbTableSizesTest, AGroupIsPlacedAtItsAlignedPlaceInTheCell)
{
    // Four different margins, so that mixing up two sides changes a result.
    ASSERT_EQ(content()->setMargin(2, 1, KtDb::kCellMarginLeft, 0.1), Tavo::eOk);
    ASSERT_EQ(content()->setMargin(2, 1, KtDb::kCellMarginRight, 0.2), Tavo::eOk);
    ASSERT_EQ(content()->setMargin(2, 1, KtDb::kCellMarginTop, 0.3), Tavo::eOk);
    ASSERT_EQ(content()->setMargin(2, 1, KtDb::kCellMarginBottom, 0.4), Tavo::eOk);
    const KtGePoint3d minimum(-1, -0.5, 0);
    const KtGePoint3d maximum(1, 0.5, 0);

    // A cell of 4 x 3 around a group of 2 x 1 centred on its origin.
    struct Case
    {
        int alignment;
        KtDb::FlowDirection flow;
        KtGePoint3d expected;
    };

    // At 1 the group's left edge sits on the left margin: x = 0.1 + 1 = 1.1 and y = -0.3 - 0.5 =
    // -0.8. At 9, x = 4 - 0.2 - 1 = 2.8 and y = -3 + 0.4 + 0.5 = -2.1. A centred axis ignores the
    // margins, so 5 gives (2, -1.5). With rows running upward the cell spans y 0..3, and 3 gives y
    // = 3 - 0.3 - 0.5 = 2.2.
    const Case cases[] = {
            {1, KtDb::kTtoB, {1.1, -0.8, 0}}, {5, KtDb::kTtoB, {2, -1.5, 0}},
            {9, KtDb::kTtoB, {2.8, -2.1, 0}}, {3, KtDb::kBtoT, {2.8, 2.2, 0}},
            {4, KtDb::kBtoT, {1.1, 1.5, 0}},  {8, KtDb::kBtoT, {2, 0.9, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignment);
        alignAll(static_cast<KtDb::CellAlignment>(c.alignment));
        ASSERT_EQ(content()->setFlowDirection(c.flow), Tavo::eOk);
        sizesTestExpectPoint(getInsertPoint(m_table.get(), 2, 1, 4.0, 3.0, minimum, maximum),
                             c.expected);
    }
    sizesTestExpectPoint(getInsertPoint(nullptr, 2, 1, 4.0, 3.0, minimum, maximum),
                         KtGePoint3d::kOrigin);
}

TEST_F(KtDbTableSizesTest, ABlockCellMeasuresItsExtentsAtItsScaleAndRotation)
{
    alignAll(KtDb::kMiddleCenter);
    const KtDbObjectId box = addBox();
    (void)m_table->setBlockTableRecordId(2, 1, 0, box, false);
    // The status of the setter is dropped above, so reading the id back is what proves the block
    // was set.
    ASSERT_EQ(m_table->blockTableRecordId(2, 1, 0), box);
    ASSERT_EQ(m_table->cellType(2, 1), KtDb::kBlockCell);

    SizesTestCache single;
    KtDbTableImp::calcBlockCell(m_table.get(), 2, 1, 4.0, 3.0, single.cache, -1);
    ASSERT_EQ(single.cache.m_hasEntity, 1);
    const auto *reference = KtDbBlockReference::cast(single.cache.m_entity);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->blockTableRecord(), box);
    // Content index -1 measures the whole cell with its margins: 2 + 0.12 by 1 + 0.12.
    EXPECT_NEAR(single.cache.m_width, 2.12, kSizesTestTol);
    EXPECT_NEAR(single.cache.m_height, 1.12, kSizesTestTol);
    EXPECT_DOUBLE_EQ(single.cache.m_scale, 1.0);
    // The insertion point that centres the box in the 4 x 3 cell. The box reaches from its origin
    // to (2, 1), so x = 2 - 1 = 1 and y = -1.5 - 0.5 = -2.
    EXPECT_NEAR(single.cache.m_position[0], 1.0, kSizesTestTol);
    EXPECT_NEAR(single.cache.m_position[1], -2.0, kSizesTestTol);

    SizesTestCache perContent;
    // Content index 0 measures that content alone, without margins. The position is then the lower
    // left corner of its extents, seen from the block's origin, and not a place in the cell.
    KtDbTableImp::calcBlockCell(m_table.get(), 2, 1, 4.0, 3.0, perContent.cache, 0);
    EXPECT_EQ(perContent.cache.m_hasEntity, 1);
    EXPECT_NEAR(perContent.cache.m_width, 2.0, kSizesTestTol);
    EXPECT_NEAR(perContent.cache.m_height, 1.0, kSizesTestTol);
    EXPECT_NEAR(perContent.cache.m_position[0], 0.0, kSizesTestTol);

    // A quarter turn stands the box up about its origin.
    ASSERT_EQ(content()->setRotation(2, 1, 0, kSizesTestPi / 2.0), Tavo::eOk);
    SizesTestCache turned;
    KtDbTableImp::calcBlockCell(m_table.get(), 2, 1, 4.0, 3.0, turned.cache, 0);
    // The turn takes (2, 1) to (-1, 2). The extents become x -1..0 and y 0..2, so the box is 1 x 2
    // with its lower left corner at (-1, 0).
    EXPECT_NEAR(turned.cache.m_width, 1.0, kSizesTestTol);
    EXPECT_NEAR(turned.cache.m_height, 2.0, kSizesTestTol);
    EXPECT_NEAR(turned.cache.m_position[0], -1.0, kSizesTestTol);
    EXPECT_NEAR(turned.cache.m_position[1], 0.0, kSizesTestTol);

    // The turned block is the widest and tallest content of its column and row.
    EXPECT_NEAR(m_table->minimumColumnWidth(1), 1.12, kSizesTestTol);
    EXPECT_NEAR(m_table->minimumRowHeight(2), 2.12, kSizesTestTol);
}

TEST_F(KtDbTableSizesTest, ABlockCellCarriesTheAttributesOfItsBlock)
{
    KtDbObjectId definition;
    const KtDbObjectId box = addBox(&definition);
    (void)m_table->setBlockTableRecordId(2, 1, 0, box, false);
    // The value differs from the definition's own "DEF", so an attribute that merely copied the
    // default would fail below.
    ASSERT_EQ(m_table->setBlockAttributeValue(2, 1, 0, definition, L"VALUE"), Tavo::eOk);
    SizesTestCache cell;
    KtDbTableImp::calcBlockCell(m_table.get(), 2, 1, 4.0, 3.0, cell.cache, -1);
    auto *reference = KtDbBlockReference::cast(cell.cache.m_entity);
    ASSERT_NE(reference, nullptr);
    // The iterator is handed to the caller to delete, while the attributes it visits stay with the
    // reference.
    std::unique_ptr<KtDbObjectIterator> attributes(reference->attributeIterator());
    ASSERT_NE(attributes, nullptr);
    int count = 0;
    for (; !attributes->done(); attributes->step()) {
        const auto *attribute = KtDbAttribute::cast(attributes->entity());
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(std::wstring(attribute->textStringConst()), L"VALUE");
        ++count;
    }
    // Without this count a reference with no attributes would skip the loop and pass.
    EXPECT_EQ(count, 1);
}

TEST_F(KtDbTableSizesTest, ACellWithoutBlockMeasuresNothing)
{
    SizesTestCache cell;
    // Stale sizes that the measure must reset to 0 even though it finds no block.
    cell.cache.m_width = cell.cache.m_height = 5.0;
    KtDbTableImp::calcBlockCell(m_table.get(), 2, 1, 4.0, 3.0, cell.cache, -1);
    EXPECT_EQ(cell.cache.m_hasEntity, 0);
    EXPECT_DOUBLE_EQ(cell.cache.m_width, 0.0);
    EXPECT_DOUBLE_EQ(cell.cache.m_height, 0.0);
    // Without a table nothing is touched.
    KtDbTableImp::calcBlockCell(nullptr, 0, 0, 1.0, 1.0, cell.cache, -1);
    KtDbTableImp::calcTextCell(nullptr, 0, 0, 1.0, 1.0, cell.cache, -1);
    EXPECT_EQ(cell.cache.m_entity, nullptr);
}

TEST_F(KtDbTableSizesTest, LegacyCellSizesAddToWhatTheCallerPassesAndTakeOffTheMargins)
{
    double width = 2.0;
    double height = 1.5;
    ASSERT_EQ(m_table->getCellExtents(1, 1, width, height, false), Tavo::eOk);
    // A new table's legacy sizes are all 0.
    EXPECT_DOUBLE_EQ(width, 2.0);
    EXPECT_DOUBLE_EQ(height, 1.5);
    // width and height go in again unchanged from the first call, so what comes off is one margin
    // on each side.
    ASSERT_EQ(m_table->getCellExtents(1, 1, width, height, true), Tavo::eOk);
    EXPECT_NEAR(width, 2.0 - 2.0 * m_table->horzCellMargin(), kSizesTestTol);
    EXPECT_NEAR(height, 1.5 - 2.0 * m_table->vertCellMargin(), kSizesTestTol);
    EXPECT_EQ(m_table->getCellExtents(4, 0, width, height, false), Tavo::eInvalidInput);
    EXPECT_EQ(m_table->getCellExtents(0, -1, width, height, false), Tavo::eInvalidInput);

    // Margins never take more than five lines of data text off a size.
    width = 10.0;
    height = 10.0;
    ASSERT_EQ(m_table->setHorzCellMargin(3.0), Tavo::eOk);
    imp()->adjustMargin(width, height);
    // The limit holds for each side. With a data text height of 0.2, for example, it is 1, so the
    // margin of 3 counts as 1 and the width becomes 10 - 2 = 8.
    const double limit = 5.0 * m_table->textHeight(KtDb::kDataRow);
    EXPECT_NEAR(width, 10.0 - 2.0 * std::min(limit, 3.0), kSizesTestTol);
    EXPECT_NEAR(height, 10.0 - 2.0 * m_table->vertCellMargin(), kSizesTestTol);
    // A size no larger than both margins stays.
    width = 0.01;
    // Taking the margins off 0.01 would make the width negative, so it is left alone. height
    // passes through a second time here and is not checked again.
    imp()->adjustMargin(width, height);
    EXPECT_DOUBLE_EQ(width, 0.01);
}

} // namespace
