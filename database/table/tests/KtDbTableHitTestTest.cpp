// What a pick on a table hits, the pick of the table and its sub-selection.

#include "KtDbFullSubentPath.h"
#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = KtDbTableImp::HitContentKind;

// Points straight into the XY plane the tables are placed on, so a pick's z has no effect on which
// cell is found. A pick at z -3, already below the plane, still hits: the ray counts as a whole
// line, not only as the part in front of its start.
const KtGeVector3d kLookDown(0.0, 0.0, -1.0);

// Fixture for picks on a table whose rows and columns all differ in size, so that a row taken for
// a column, or a wrong running sum of sizes, gives a different cell. World points turn into the
// table's frame by taking the distance from (10, 20): with rows running down, the point (17, 15.5)
// is x 7, y 4.5.
class KtDbTableHitTestTest : public PvDbTableTest
{
protected:
    // Three rows 1, 2 and 3 high, three columns 2, 4 and 6 wide, placed at (10, 20, 0).
    std::unique_ptr<KtDbTable> newPlacedTable(KtDb::FlowDirection flow = KtDb::kTtoB)
    {
        // The checks below are EXPECT and not ASSERT because a fatal gtest assertion returns
        // without a value and does not compile in a function that returns the table.
        std::unique_ptr<KtDbTable> table(newTable(3, 3));
        for (int i = 0; i < 3; ++i) {
            // With i from 0 to 2 the row borders fall at 0, 1, 3 and 6 and the column borders at
            // 0, 2, 6 and 12. The points and local coordinates in the tests are worked out from
            // these sums, so other sizes here invalidate their tables of cases.
            EXPECT_EQ(table->setRowHeight(i, 1.0 + i), Tavo::eOk);
            EXPECT_EQ(table->setColumnWidth(i, 2.0 + 2.0 * i), Tavo::eOk);
        }
        EXPECT_EQ(table->setFlowDirection(flow), Tavo::eOk);
        EXPECT_EQ(table->setPosition(KtGePoint3d(10.0, 20.0, 0.0)), Tavo::eOk);
        return table;
    }

    // Gives the tests the content behind the table, for merging cells and for setting texts by
    // content index.
    static KtDbTableContent *contentOf(KtDbTable *table)
    {
        return KtDbTableImp::of(table)->getContentPtr();
    }
};

} // namespace

// Each case places a fresh table, turns it and compares the cell with the hit point in the table's
// own frame. In the quarter turn the pick lies (4.5, 3) from the position; columns now run along
// +Y and rows along +X, so the local point is (3, 4.5), which is column 1 (2 to 6) and row 2 (3 to
// 6).
TEST_F(KtDbTableHitTestTest, RaysFindTheCellUnderThemInTheTablesFrame)
{
    struct Case
    {
        const char *name;
        KtDb::FlowDirection flow;
        KtGeVector3d direction;
        KtGePoint3d point;
        bool hit;
        int row;
        int column;
        // The expected hit point: x runs along the columns and y along the flow of the rows, so y
        // grows away from the first row for both flow directions. It is given for misses too,
        // where it lies outside the table, as -1 in x or 7 in y.
        KtGePoint3d local;
    };

    // Rows start at 0, 1 and 3 along y, columns at 0, 2 and 6 along x.
    const Case cases[] = {
            {"first cell",
             KtDb::kTtoB,
             KtGeVector3d::kXAxis,
             {11.0, 19.5, 4.0},
             true,
             0,
             0,
             {1.0, 0.5, 0.0}},
            {"rows grow downwards",
             KtDb::kTtoB,
             KtGeVector3d::kXAxis,
             {17.0, 15.5, 4.0},
             true,
             2,
             2,
             {7.0, 4.5, 0.0}},
            {"a row's end belongs to the next",
             KtDb::kTtoB,
             KtGeVector3d::kXAxis,
             {12.0, 19.0, 0.0},
             true,
             1,
             1,
             {2.0, 1.0, 0.0}},
            {"rows grow upwards",
             KtDb::kBtoT,
             KtGeVector3d::kXAxis,
             {13.0, 21.5, -3.0},
             true,
             1,
             1,
             {3.0, 1.5, 0.0}},
            {"turned a quarter",
             KtDb::kTtoB,
             KtGeVector3d::kYAxis,
             {14.5, 23.0, 1.0},
             true,
             2,
             1,
             {3.0, 4.5, 0.0}},
            {"left of the table",
             KtDb::kTtoB,
             KtGeVector3d::kXAxis,
             {9.0, 19.5, 2.0},
             false,
             -1,
             -1,
             {-1.0, 0.5, 0.0}},
            {"below the last row",
             KtDb::kTtoB,
             KtGeVector3d::kXAxis,
             {11.0, 13.0, 2.0},
             false,
             -1,
             -1,
             {1.0, 7.0, 0.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbTable> table = newPlacedTable(c.flow);
        ASSERT_EQ(table->setDirection(c.direction), Tavo::eOk);
        // Neither 7 nor any other cell is expected to survive: a miss has to write -1 to both,
        // which a start value of -1 would not show.
        int row = 7;
        int column = 7;
        EXPECT_EQ(table->hitTest(c.point, kLookDown, 0.0, 0.0, row, column), c.hit);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        // Checked for hits and misses alike, since a ray that meets the plane beside the table
        // still updates the last hit point.
        EXPECT_TRUE(KtDbTableImp::of(table.get())->lastHitPoint().isEqualTo(c.local));
    }
}

// A ray that does not meet the plane differs from one that misses the table: it has no hit point,
// so row, column and the last hit point all keep their values instead of becoming -1 or a new
// point.
TEST_F(KtDbTableHitTestTest, ARayAlongThePlaneLeavesEverythingAsItWas)
{
    std::unique_ptr<KtDbTable> table = newPlacedTable();
    const KtDbTableImp *imp = KtDbTableImp::of(table.get());
    int row = 0;
    int column = 0;
    // A real hit first, so that there is a known last hit point, (3, 2, 0) in the table's frame,
    // that the failing calls could overwrite.
    ASSERT_TRUE(table->hitTest({13.0, 18.0, 5.0}, kLookDown, 0.0, 0.0, row, column));
    const KtGePoint3d before = imp->lastHitPoint();

    // A direction of zero length is treated like one parallel to the plane.
    for (const KtGeVector3d &along : {KtGeVector3d::kXAxis, KtGeVector3d(0.0, 0.0, 0.0)}) {
        row = column = 5;
        EXPECT_FALSE(imp->hitTestEx({13.0, 18.0, 5.0}, along, 0.0, 0.0, row, column));
        EXPECT_EQ(row, 5);
        EXPECT_EQ(column, 5);
        EXPECT_TRUE(imp->lastHitPoint().isEqualTo(before));
    }
}

// Separates the two levels of hit testing: hitTestEx names the cell at the point as if nothing
// were merged, while hitTest goes on to the first cell of the merge. With apertures, a grid line
// counts as hit only where the merge has an outer edge.
TEST_F(KtDbTableHitTestTest, AHitInsideAMergeReportsItsFirstCellAndItsOuterEdgesOnly)
{
    std::unique_ptr<KtDbTable> table = newPlacedTable();
    // The range is given as top row, left column, bottom row, right column, so this joins rows 1
    // to 2 with columns 1 to 2.
    ASSERT_EQ(contentOf(table.get())->merge(KtCellRange(1, 1, 2, 2)), Tavo::eOk);
    const KtDbTableImp *imp = KtDbTableImp::of(table.get());

    int row = 0;
    int column = 0;
    // Local point (7, 4.5) lies in column 2 and row 2, which the merge covers.
    EXPECT_TRUE(imp->hitTestEx({17.0, 15.5, 0.0}, kLookDown, 0.0, 0.0, row, column));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 2);
    EXPECT_TRUE(table->hitTest({17.0, 15.5, 0.0}, kLookDown, 0.0, 0.0, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);

    // One pick with its apertures and the item expected. The aperture is a distance to either side
    // of a line: a pick at 12.05 is 0.05 from the edge at local x 2 and hits it with 0.1, one at
    // 12.2 is 0.2 away and hits the cell. Its sign does not matter.
    struct Case
    {
        const char *name;
        KtGePoint3d point;
        double xAperture;
        double yAperture;
        KtDb::TableHitItem item;
        int row;
        int column;
    };

    // The merge spans x 2 .. 12 and y 1 .. 6; the lines at x 6 and y 3 lie inside it.
    const Case cases[] = {
            {"no apertures: always the cell",
             {12.05, 18.9, 0.0},
             0.0,
             0.0,
             KtDb::kTableHitCell,
             1,
             1},
            {"near the merge's left edge",
             {12.05, 17.0, 0.0},
             0.1,
             0.1,
             KtDb::kTableHitGridLine,
             -1,
             -1},
            {"near its bottom edge", {19.0, 14.05, 0.0}, 0.1, 0.1, KtDb::kTableHitGridLine, -1, -1},
            {"a negative aperture reaches as far",
             {21.95, 17.0, 0.0},
             -0.1,
             0.0,
             KtDb::kTableHitGridLine,
             -1,
             -1},
            {"on a line the merge covers",
             {16.05, 17.05, 0.0},
             0.1,
             0.1,
             KtDb::kTableHitCell,
             1,
             1},
            {"just outside the aperture", {12.2, 17.0, 0.0}, 0.1, 0.1, KtDb::kTableHitCell, 1, 1},
            {"an unmerged cell's own edge",
             {11.95, 19.5, 0.0},
             0.1,
             0.0,
             KtDb::kTableHitGridLine,
             -1,
             -1},
            {"missing the table", {5.0, 19.5, 0.0}, 0.1, 0.1, KtDb::kTableHitNone, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int content = 9;
        KtDb::TableHitItem item = KtDb::kTableHitCell;
        row = column = 9;
        // The result is true for a grid line as well, although row and column are then -1. A
        // caller has to look at the item before using them as an address.
        EXPECT_EQ(table->hitTest(c.point, kLookDown, c.xAperture, c.yAperture, row, column, content,
                                 item),
                  c.item != KtDb::kTableHitNone);
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        // Set to 0 in all these cases, grid lines and misses included, so a content of 0 alone
        // does not show that a cell was hit.
        EXPECT_EQ(content, 0);
    }
}

// The error comes as a thrown wide string rather than as a status, so callers have to catch const
// wchar_t *; a handler for std::exception does not see it.
TEST_F(KtDbTableHitTestTest, NumContentsThrowsForACellThatDoesNotExist)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 3));
    EXPECT_EQ(table->numContents(1, 2), contentOf(table.get())->numContents(1, 2));
    // One step outside on each side: -1, and the counts themselves, as valid rows are 0 to 1 and
    // valid columns 0 to 2.
    const int cells[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 3}};
    for (const auto &cell : cells) {
        SCOPED_TRACE(testing::Message() << cell[0] << ", " << cell[1]);
        try {
            (void)table->numContents(cell[0], cell[1]);
            ADD_FAILURE() << "no exception";
        } catch (const wchar_t *text) {
            EXPECT_STREQ(text, L"eInvalidInput");
        }
    }
}

// Measures both texts first and then aims at the middle of each, so the test does not depend on
// the widths a font gives.
TEST_F(KtDbTableHitTestTest, AHitOnACellOfTwoTextsFindsTheTextUnderIt)
{
    // Cell (2, 2) spans x 6 .. 12 and y 3 .. 6 of the table's frame.
    std::unique_ptr<KtDbTable> table = newPlacedTable();
    KtDbTableContent *data = contentOf(table.get());
    ASSERT_EQ(data->setText(2, 2, 0, L"A"), Tavo::eOk);
    ASSERT_EQ(data->setText(2, 2, 1, L"Wider text"), Tavo::eOk);
    ASSERT_EQ(table->numContents(2, 2), 2);
    // The x positions below hold only for a layout that sets the texts side by side.
    ASSERT_EQ(data->contentLayout(2, 2), KtDb::kCellContentLayoutFlow);

    // The texts lie side by side as measured in the whole cell, the spacing between them.
    double widths[2] = {0.0, 0.0};
    for (int j = 0; j < 2; ++j) {
        KtTableCellCalcCache cache;
        // Measures text j against the cell's full size, 6 wide and 3 high.
        KtDbTableImp::calcTextCell(table.get(), 2, 2, 6.0, 3.0, cache, j);
        EXPECT_EQ(cache.m_hasEntity, 1);
        widths[j] = cache.m_width;
        // The calculation leaves an entity in the cache that the caller has to delete; a new cache
        // is used for each text.
        delete cache.m_entity;
    }
    ASSERT_GT(widths[0], 0.0);
    // The margin named for vertical spacing is also the horizontal gap between texts that lie side
    // by side.
    const double spacing = table->margin(2, 2, KtDb::kCellMarginVertSpacing);
    // Both texts and the gap have to fit in the width of 6, or the expected positions would no
    // longer be where the texts are.
    ASSERT_LT(widths[0] + spacing + widths[1], 6.0);

    const struct
    {
        const char *name;
        double x;
        int content;
    } cases[] = {
            {"on the first", 6.0 + widths[0] / 2, 0},
            {"on the second", 6.0 + widths[0] + spacing + widths[1] / 2, 1},
            {"past both", 11.9, 1},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int row = 0;
        int column = 0;
        int content = 9;
        KtDb::TableHitItem item = KtDb::kTableHitNone;
        // Local y is 4.5 for each case, in the middle of row 2, so only x decides which text is
        // found.
        EXPECT_TRUE(table->hitTest({10.0 + c.x, 15.5, 0.0}, kLookDown, 0.0, 0.0, row, column,
                                   content, item));
        EXPECT_EQ(item, KtDb::kTableHitCell);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 2);
        EXPECT_EQ(content, c.content);
    }
}

// Feeds the walk with plain sizes, without a table. It goes through the contents in order and
// stops at the first one whose end the hit has not passed, so a gap belongs to the content after
// it: with texts at 0 to 10 and 12 to 22, a hit at 11 gives 1. Past the last end it stays on the
// last content, and an empty list gives 0.
TEST_F(KtDbTableHitTestTest, TheWalkOverACellsContentsStopsAtTheOneHit)
{
    using Sizes = std::initializer_list<KtDbTableImp::HitContentSize>;

    struct Case
    {
        const char *name;
        KtDb::CellContentLayout layout;
        double width;
        double height;
        double leftMargin;
        double textHeight;
        double hitX;
        double hitY;
        // An initializer_list only refers to its elements. They live as long as the array of cases
        // because each Case is initialised in place with braces; a list copied out of a
        // shorter-lived one would dangle.
        Sizes contents;
        int content;
    };

    constexpr auto kFlow = KtDb::kCellContentLayoutFlow;
    constexpr auto kAcross = KtDb::kCellContentLayoutStackedHorizontal;
    constexpr auto kDown = KtDb::kCellContentLayoutStackedVertical;
    // Spacing 2 throughout; two texts of 10 side by side cover x 0 .. 10 and 12 .. 22.
    const Case cases[] = {
            {"flow, in the first",
             kFlow,
             100,
             10,
             0,
             0.18,
             5,
             0,
             {{10, 5, Kind::kHitContentText}, {10, 5, Kind::kHitContentText}},
             0},
            {"flow, in the second",
             kFlow,
             100,
             10,
             0,
             0.18,
             11,
             0,
             {{10, 5, Kind::kHitContentText}, {10, 5, Kind::kHitContentText}},
             1},
            {"flow, past them all",
             kFlow,
             100,
             10,
             0,
             0.18,
             30,
             0,
             {{10, 5, Kind::kHitContentText}, {10, 5, Kind::kHitContentText}},
             1},
            // 10 - 2 leaves less than two text heights of 5: the texts go one below the other.
            {"flow too narrow stacks",
             kFlow,
             10,
             10,
             0,
             5,
             1,
             4,
             {{5, 3, Kind::kHitContentText}, {5, 3, Kind::kHitContentText}},
             1},
            // (40 - 2) / 2 = 19 for the block 4 wide: it covers x 0 .. 19.
            {"flow fits a block",
             kFlow,
             40,
             10,
             0,
             1,
             15,
             0,
             {{4, 2, Kind::kHitContentAutoFit}, {10, 5, Kind::kHitContentText}},
             0},
            // (40 - 4) / 3 = 12 across, 10 down: the block is scaled 3 to cover x 12 .. 24.
            {"across fits a block",
             kAcross,
             40,
             10,
             0,
             0,
             20,
             0,
             {{10, 5, Kind::kHitContentText},
              {4, 2, Kind::kHitContentAutoFit},
              {6, 5, Kind::kHitContentText}},
             1},
            {"across, the text after it",
             kAcross,
             40,
             10,
             0,
             0,
             25,
             0,
             {{10, 5, Kind::kHitContentText},
              {4, 2, Kind::kHitContentAutoFit},
              {6, 5, Kind::kHitContentText}},
             2},
            // The spacing, the fixed block and the margins of 1 leave (40 - 4 - 10 - 2) / 2 = 12
            // for the fitted block: it covers x 12 .. 24, the text x 26 .. 27.
            {"across, fixed sizes and margins",
             kAcross,
             40,
             30,
             1,
             0,
             24.5,
             0,
             {{10, 5, Kind::kHitContentBlock},
              {5, 1, Kind::kHitContentAutoFit},
              {1, 1, Kind::kHitContentText}},
             2},
            // (30 - 4) / 3 down, 10 across: the block is scaled 26 / 12 to y 6 .. 14.67.
            {"down fits a block",
             kDown,
             10,
             30,
             0,
             0,
             0,
             12,
             {{10, 4, Kind::kHitContentText},
              {2, 4, Kind::kHitContentAutoFit},
              {10, 4, Kind::kHitContentText}},
             1},
            {"down, in the first",
             kDown,
             10,
             30,
             0,
             0,
             0,
             3,
             {{10, 4, Kind::kHitContentText}, {10, 4, Kind::kHitContentText}},
             0},
            // A block without extents keeps its size instead of turning it into NaN.
            {"a block of no size",
             kAcross,
             40,
             10,
             0,
             0,
             15,
             0,
             {{10, 5, Kind::kHitContentText},
              {0, 0, Kind::kHitContentAutoFit},
              {10, 5, Kind::kHitContentText},
              {10, 5, Kind::kHitContentText}},
             2},
            {"no contents", kFlow, 40, 10, 0, 0, 1, 0, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbTableImp::HitContentCell cell;
        cell.layout = c.layout;
        cell.width = c.width;
        cell.height = c.height;
        cell.spacing = 2.0;
        cell.leftMargin = c.leftMargin;
        cell.textHeight = c.textHeight;
        cell.hitX = c.hitX;
        cell.hitY = c.hitY;
        KtArray<KtDbTableImp::HitContentSize> contents;
        for (const KtDbTableImp::HitContentSize &size : c.contents)
            contents.append(size);
        // The cell's corner is still at its default here, and the hit coordinates are taken as
        // distances from 0.
        EXPECT_EQ(KtDbTableImp::findHitContentWalk(cell, contents), c.content);

        // The walk starts at the cell's corner, wherever the cell lies.
        cell.x0 = 100.0;
        cell.y0 = 50.0;
        cell.hitX += 100.0;
        cell.hitY += 50.0;
        EXPECT_EQ(KtDbTableImp::findHitContentWalk(cell, contents), c.content);
    }
}

// Covers selection on a table in model space: what goes into the list of paths, what a miss does
// to it, and how the sub-selection is picked up again.
TEST_F(KtDbTableHitTestTest, SelectingPicksTheTableAndItsSubSelectionPath)
{
    // A raw pointer, as the table goes into the database and is closed at the end instead of
    // deleted.
    KtDbTable *table = newTable(3, 3);
    const KtDbObjectId id = appendToModelSpace(table);
    const KtDbFullSubentPath path(id, 0, 0);
    const KtGeVector3d lookX = KtGeVector3d::kXAxis;

    KtArray<KtDbFullSubentPath> paths;
    int row = 9;
    int column = 9;
    EXPECT_EQ(table->select({3.0, -1.5, 1.0}, kLookDown, lookX, 0.0, 0.0, false, false, row, column,
                            &paths),
              Tavo::eOk);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    ASSERT_EQ(paths.length(), 1);
    // The path names the table and not the cell; the cell comes back only through row and column.
    EXPECT_TRUE(paths[0] == path);

    // The point lies left of the table. The failure adds nothing to the list, which keeps the path
    // of the earlier pick.
    EXPECT_EQ(table->select({-3.0, -1.5, 1.0}, kLookDown, lookX, 0.0, 0.0, false, false, row,
                            column, &paths),
              Tavo::eSubSelectionSetEmpty);
    EXPECT_EQ(paths.length(), 1);
    // The same miss with the first flag set succeeds: it reports cell (0, 0) and appends a path,
    // so the list grows to 2. Paths are added to what the caller passes in, not put in its place.
    EXPECT_EQ(table->select({-3.0, -1.5, 1.0}, kLookDown, lookX, 0.0, 0.0, true, false, row, column,
                            &paths),
              Tavo::eOk);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(paths.length(), 2);
    // The list of paths may be left out when only the cell is wanted.
    EXPECT_EQ(
            table->select({3.0, -1.5, 1.0}, kLookDown, lookX, 0.0, 0.0, false, false, row, column),
            Tavo::eOk);

    paths.setLogicalLength(0);
    EXPECT_EQ(table->selectSubRegion({0.0, 0.0, 0.0}, {4.0, -2.0, 0.0}, kLookDown, lookX, 0.0, 0.0,
                                     0, false, false, &paths),
              Tavo::eOk);
    // True does not mean that a path was found: without a sub-selection to report, the list ends
    // up empty. The path appears once setSubSelection has set one.
    EXPECT_TRUE(table->reselectSubRegion(paths));
    EXPECT_EQ(paths.length(), 0);
    ASSERT_EQ(table->setSubSelection(0, 1, 0, 1), Tavo::eOk);
    EXPECT_TRUE(table->reselectSubRegion(paths));
    ASSERT_EQ(paths.length(), 1);
    EXPECT_TRUE(paths[0] == path);
    (void)table->close();
}

// Follows one selection through being set, widened, refused and cleared. The bounds checked after
// the refused calls are those of the widened selection, so the order of the steps matters.
TEST_F(KtDbTableHitTestTest, TheSubSelectionIsOrderedAndWidenedToTheMergesAtItsCorners)
{
    std::unique_ptr<KtDbTable> table(newTable(6, 5));
    int bounds[4] = {0, 0, 0, 0};

    // Two rows come first, then two columns, in either order: rows 3 and 1 become 1 to 3, columns
    // 2 and 0 become 0 to 2.
    ASSERT_EQ(table->setSubSelection(3, 1, 2, 0), Tavo::eOk);
    EXPECT_TRUE(table->hasSubSelection());
    // This form gives top, bottom, left, right, whereas KtCellRange holds top, left, bottom,
    // right; passing one on as the other swaps the middle two.
    EXPECT_EQ(table->getSubSelection(bounds[0], bounds[1], bounds[2], bounds[3]), Tavo::eOk);
    EXPECT_EQ(bounds[0], 1);
    EXPECT_EQ(bounds[1], 3);
    EXPECT_EQ(bounds[2], 0);
    EXPECT_EQ(bounds[3], 2);
    const KtCellRange range = table->getSubSelection();
    EXPECT_EQ(range.m_topRow, 1);
    EXPECT_EQ(range.m_leftColumn, 0);
    EXPECT_EQ(range.m_bottomRow, 3);
    EXPECT_EQ(range.m_rightColumn, 2);

    // A merge reaching below the far corner takes the selection with it, one reaching above
    // the near corner likewise.
    KtDbTableContent *content = contentOf(table.get());
    ASSERT_EQ(content->merge(KtCellRange(3, 2, 4, 3)), Tavo::eOk);
    ASSERT_EQ(content->merge(KtCellRange(0, 0, 1, 1)), Tavo::eOk);
    // The near corner (1, 0) lies in the merge of rows 0 to 1, the far corner (3, 2) in that of
    // rows 3 to 4 and columns 2 to 3, so rows 1 to 3 grow to 0 to 4 and columns 0 to 2 to 0 to 3.
    ASSERT_EQ(table->setSubSelection(KtCellRange(1, 0, 3, 2)), Tavo::eOk);
    EXPECT_EQ(table->getSubSelection(bounds[0], bounds[1], bounds[2], bounds[3]), Tavo::eOk);
    EXPECT_EQ(bounds[0], 0);
    EXPECT_EQ(bounds[1], 4);
    EXPECT_EQ(bounds[2], 0);
    EXPECT_EQ(bounds[3], 3);

    struct Case
    {
        const char *name;
        int rowA, rowB, columnA, columnB;
    };

    // Bad values stand in the first argument of a pair as well as in the second, so both corners
    // have to be checked. With 6 rows and 5 columns, 6 and 5 are the first addresses past the end.
    const Case bad[] = {
            {"negative row", -1, 2, 0, 1},
            {"negative column", 0, 2, 1, -1},
            {"row past the end", 0, 6, 0, 1},
            {"column past the end", 0, 2, 5, 0},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table->setSubSelection(c.rowA, c.rowB, c.columnA, c.columnB),
                  Tavo::eInvalidInput);
        // A refused call keeps the selection made before it, still ending at row 4 and column 3.
        EXPECT_EQ(table->getSubSelection(bounds[0], bounds[1], bounds[2], bounds[3]), Tavo::eOk);
        EXPECT_EQ(bounds[1], 4);
        EXPECT_EQ(bounds[3], 3);
    }

    table->clearSubSelection();
    EXPECT_FALSE(table->hasSubSelection());
    // With nothing selected the bounds are overwritten with -1 rather than left as they were.
    EXPECT_EQ(table->getSubSelection(bounds[0], bounds[1], bounds[2], bounds[3]),
              Tavo::eSubSelectionSetEmpty);
    for (int bound : bounds)
        EXPECT_EQ(bound, -1);
    // The range form has no status to return and gives all zeros, which reads like a selection of
    // cell (0, 0). Only hasSubSelection or the status of the other form tells the two apart.
    const KtCellRange cleared = table->getSubSelection();
    EXPECT_EQ(cleared.m_topRow, 0);
    EXPECT_EQ(cleared.m_leftColumn, 0);
    EXPECT_EQ(cleared.m_bottomRow, 0);
    EXPECT_EQ(cleared.m_rightColumn, 0);
}
