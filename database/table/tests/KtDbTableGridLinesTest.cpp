// The grid lines of a table's block: single and double lines per cell edge, trimmed where they meet.

#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableLayout.h"
#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr double kGridTol = 1e-9;

// The grid of a table as its block is built: every row's cells and right edge, then the bottom
// of the last row. Rows run down -Y from the origin, columns along +X. Owns the LINEs.
struct GridLines
{
    std::vector<std::unique_ptr<KtDbLine>> lines;

    const KtDbLine &operator[](size_t i) const { return *lines.at(i); }

    size_t size() const { return lines.size(); }

    void take(KtArray<KtDbEntity *> &entities)
    {
        for (int i = 0; i < entities.length(); ++i)
            lines.emplace_back(KtDbLine::cast(entities[i]));
        entities.setLogicalLength(0);
    }
};

const KtGeVector3d kGridDown(0.0, -1.0, 0.0);

class KtDbTableGridWithoutImp : public KtDbTable
{
public:
    KtDbTableGridWithoutImp() : KtDbTable(static_cast<KtDbSystemInternals *>(nullptr)) {}
};

void expectSegment(const KtDbLine &line, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(line.startPoint().x, x1, kGridTol);
    EXPECT_NEAR(line.startPoint().y, y1, kGridTol);
    EXPECT_NEAR(line.endPoint().x, x2, kGridTol);
    EXPECT_NEAR(line.endPoint().y, y2, kGridTol);
}

class KtDbTableGridLinesTest : public PvDbTableTest
{
protected:
    void SetUp() override
    {
        PvDbTableTest::SetUp();
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"Defpoints"), Tavo::eOk);
        ASSERT_EQ(db->addKtDbObject(hidden, layer), Tavo::eOk);
        ASSERT_EQ(layer->close(), Tavo::eOk);
    }

    GridLines drawGrid(const KtDbTable *table) const
    {
        KtArray<KtDbEntity *> entities;
        KtGePoint3d rowStart;
        for (int row = 0; row < table->numRows(); ++row) {
            const KtGePoint3d end = makeRow(table, rowStart, row, kGridDown, KtGeVector3d::kXAxis,
                                            hidden, entities);
            addRightVerticalLine(table, end, row, kGridDown, KtGeVector3d::kXAxis, hidden,
                                 entities);
            if (row + 1 < table->numRows())
                rowStart += kGridDown * table->rowHeight(row);
        }
        if (table->numRows() > 0) {
            KtGePoint3d bottom = rowStart + kGridDown * table->rowHeight(table->numRows() - 1);
            addBottomHorLines(table, bottom, table->numRows() - 1, kGridDown, KtGeVector3d::kXAxis,
                              hidden, entities);
        }
        GridLines grid;
        grid.take(entities);
        return grid;
    }

    static KtDbTableContent *content(KtDbTable *table)
    {
        return KtDbTableImp::of(table)->getContentPtr();
    }

    KtDbObjectId hidden;
};

} // namespace

TEST_F(KtDbTableGridLinesTest, EdgeMasksGiveTheirGridLineTypes)
{
    const struct
    {
        int edges;
        int types;
    } cases[] = {{0, 0}, {1, 1}, {2, 32}, {4, 4}, {8, 8}, {2 | 8, 32 | 8}, {15, 45}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.edges);
        EXPECT_EQ(getGrLineTypes(c.edges), c.types);
    }
}

TEST_F(KtDbTableGridLinesTest, SingleLinesOfATwoByTwoTableComeCellByCellThenTheBottom)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2, 1.0, 2.0));
    KtArray<KtDbEntity *> row0;
    const KtGePoint3d end =
            makeRow(table.get(), KtGePoint3d(), 0, kGridDown, KtGeVector3d::kXAxis, hidden, row0);
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(4.0, 0.0, 0.0)));
    GridLines first;
    first.take(row0);
    EXPECT_EQ(first.size(), 4u);

    const GridLines grid = drawGrid(table.get());
    ASSERT_EQ(grid.size(), 12u);
    const double expected[12][4] = {
            // row 0: top 0, left 0, top 1, left 1, right
            {0, 0, 2, 0},
            {0, 0, 0, -1},
            {2, 0, 4, 0},
            {2, 0, 2, -1},
            {4, 0, 4, -1},
            // row 1
            {0, -1, 2, -1},
            {0, -1, 0, -2},
            {2, -1, 4, -1},
            {2, -1, 2, -2},
            {4, -1, 4, -2},
            // bottom
            {0, -2, 2, -2},
            {2, -2, 4, -2},
    };
    for (size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        expectSegment(grid[i], expected[i][0], expected[i][1], expected[i][2], expected[i][3]);
        EXPECT_EQ(grid[i].layerId(), table->layerId());
    }
}

TEST_F(KtDbTableGridLinesTest, MergedCellsDrawOnlyTheEdgesOfTheirRange)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 3, 1.0, 2.0));
    KtDbTableContent *data = content(table.get());
    ASSERT_EQ(data->merge(KtCellRange(1, 0, 2, 1)), Tavo::eOk);

    const struct
    {
        int row, column;
        bool covered;
        int width, height;
    } cases[] = {
            {1, 0, false, 2, 2},                                          // the anchor
            {2, 1, true, 0, 0},  {1, 1, true, 0, 0}, {0, 0, false, 1, 1}, // outside the range
            {1, 2, false, 1, 1},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(mergedFlag(table.get(), c.row, c.column), c.covered);
        EXPECT_EQ(mergedWidth(table.get(), c.row, c.column), c.width);
        EXPECT_EQ(mergedHeight(table.get(), c.row, c.column), c.height);
    }

    // The anchor's top segments use its own properties, not those of the covered cell.
    ASSERT_EQ(data->setGridColor(1, 0, KtDb::kHorzTop, colorOf(1)), Tavo::eOk);
    ASSERT_EQ(data->setGridColor(1, 1, KtDb::kHorzTop, colorOf(5)), Tavo::eOk);

    const GridLines grid = drawGrid(table.get());
    // row 0: 3 x (top, left) + right; row 1: the anchor's 2 tops and 2 lefts, cell 2's top and
    // left, right; row 2: only cell 2's top and left, right; bottom: 3.
    ASSERT_EQ(grid.size(), 7u + 7u + 3u + 3u);
    expectSegment(grid[7], 0, -1, 2, -1);
    expectSegment(grid[8], 2, -1, 4, -1);
    EXPECT_EQ(grid[7].color().colorIndex(), 1);
    EXPECT_EQ(grid[8].color().colorIndex(), 1);
    expectSegment(grid[9], 0, -1, 0, -2);
    expectSegment(grid[10], 0, -2, 0, -3);
    expectSegment(grid[11], 4, -1, 6, -1);
    expectSegment(grid[12], 4, -1, 4, -2);
    expectSegment(grid[14], 4, -2, 6, -2);
    expectSegment(grid[15], 4, -2, 4, -3);
}

TEST_F(KtDbTableGridLinesTest, DoubleTopAndLeftEdgesMeetAtTheCorner)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2, 1.0, 2.0));
    KtDbTableContent *data = content(table.get());
    const auto edges = static_cast<KtDb::GridLineType>(KtDb::kHorzTop | KtDb::kVertLeft);
    ASSERT_EQ(data->setGridLineStyle(0, 0, edges, KtDb::kGridLineStyleDouble), Tavo::eOk);
    ASSERT_EQ(data->setGridDoubleLineSpacing(0, 0, edges, 0.2), Tavo::eOk);

    const GridLines grid = drawGrid(table.get());
    ASSERT_EQ(grid.size(), 14u);
    // The outer top line starts half the left spacing further out, the inner one further in.
    expectSegment(grid[0], -0.1, 0.1, 2.0, 0.1);
    expectSegment(grid[1], 0.1, -0.1, 2.0, -0.1);
    // The left lines end where the top lines start.
    expectSegment(grid[2], -0.1, 0.1, -0.1, -1.0);
    expectSegment(grid[3], 0.1, -0.1, 0.1, -1.0);
    // The single top of the next row stops at the inner left line of the cell above it.
    expectSegment(grid[7], 0.1, -1.0, 2.0, -1.0);
}

TEST_F(KtDbTableGridLinesTest, ADoubleRightEdgeIsOffsetByHalfItsSpacingAndTrimsTheTops)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2, 1.0, 2.0));
    KtDbTableContent *data = content(table.get());
    ASSERT_EQ(data->setGridLineStyle(0, 1, KtDb::kVertRight, KtDb::kGridLineStyleDouble),
              Tavo::eOk);
    ASSERT_EQ(data->setGridDoubleLineSpacing(0, 1, KtDb::kVertRight, 0.3), Tavo::eOk);

    const GridLines grid = drawGrid(table.get());
    ASSERT_EQ(grid.size(), 13u);
    expectSegment(grid[2], 2.0, 0.0, 3.85, 0.0);
    expectSegment(grid[4], 4.15, 0.0, 4.15, -1.0);
    expectSegment(grid[5], 3.85, 0.0, 3.85, -1.0);
    // The top of the cell below ends at the inner line as well.
    expectSegment(grid[8], 2.0, -1.0, 3.85, -1.0);
}

TEST_F(KtDbTableGridLinesTest, DoubleHorizontalLinesShortenTheVerticalLinesAboveThem)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2, 1.0, 2.0));
    KtDbTableContent *data = content(table.get());
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            ASSERT_EQ(data->setGridDoubleLineSpacing(row, column, KtDb::kAllGridLineTypes, 0.2),
                      Tavo::eOk);
    }
    ASSERT_EQ(data->setGridLineStyle(1, 0, KtDb::kHorzBottom, KtDb::kGridLineStyleDouble),
              Tavo::eOk);
    ASSERT_EQ(data->setGridLineStyle(1, 1, KtDb::kHorzTop, KtDb::kGridLineStyleDouble), Tavo::eOk);

    const GridLines grid = drawGrid(table.get());
    ASSERT_EQ(grid.size(), 14u);
    // Row 0's left and right edges of column 1 end at the upper line of the double top below.
    expectSegment(grid[1], 0.0, 0.0, 0.0, -1.0);
    expectSegment(grid[3], 2.0, 0.0, 2.0, -0.9);
    expectSegment(grid[4], 4.0, 0.0, 4.0, -0.9);
    expectSegment(grid[7], 2.0, -0.9, 4.0, -0.9);
    expectSegment(grid[8], 2.0, -1.1, 4.0, -1.1);
    // Row 1's left edges end at the upper bottom line, that of column 1 too: the line under its
    // left neighbour is double. Column 1's starts below its own double top.
    expectSegment(grid[6], 0.0, -1.0, 0.0, -1.9);
    expectSegment(grid[9], 2.0, -1.1, 2.0, -1.9);
    expectSegment(grid[11], 0.0, -1.9, 2.0, -1.9);
    expectSegment(grid[12], 0.0, -2.1, 2.0, -2.1);
}

TEST_F(KtDbTableGridLinesTest, ADoubleInnerVerticalLineMeetsTheDoubleTopOfItsLeftNeighbour)
{
    std::unique_ptr<KtDbTable> table(newTable(1, 2, 1.0, 2.0));
    KtDbTableContent *data = content(table.get());
    for (int column = 0; column < 2; ++column)
        ASSERT_EQ(data->setGridDoubleLineSpacing(0, column, KtDb::kAllGridLineTypes, 0.2),
                  Tavo::eOk);
    ASSERT_EQ(data->setGridLineStyle(0, 0, KtDb::kHorzTop, KtDb::kGridLineStyleDouble), Tavo::eOk);
    ASSERT_EQ(data->setGridLineStyle(0, 1, KtDb::kVertLeft, KtDb::kGridLineStyleDouble), Tavo::eOk);

    const GridLines grid = drawGrid(table.get());
    ASSERT_EQ(grid.size(), 9u);
    // The single top of the right cell starts at the outer line of the double left edge.
    expectSegment(grid[3], 1.9, 0.0, 4.0, 0.0);
    // The near line starts at the inner line of the neighbour's double top, the far one at its
    // outer line; both run on past the bottom by half the spacing.
    expectSegment(grid[4], 1.9, -0.1, 1.9, -1.1);
    expectSegment(grid[5], 2.1, 0.1, 2.1, -1.1);
}

TEST_F(KtDbTableGridLinesTest, AnInvisibleLineLiesOnTheHiddenLayerInColourEightAndWeightZero)
{
    // Rows "_TITLE", "_HEADER", "_DATA", "_DATA": the top of row 3 is an inner line.
    std::unique_ptr<KtDbTable> table(newTable(4, 1, 1.0, 2.0));
    KtDbTableContent *data = content(table.get());
    ASSERT_EQ(data->setGridVisibility(3, 0, KtDb::kHorzInside, KtDb::kInvisible), Tavo::eOk);

    const GridLines grid = drawGrid(table.get());
    ASSERT_EQ(grid.size(), 4u * 3u + 1u);
    const KtDbLine &inner = grid[9];
    expectSegment(inner, 0.0, -3.0, 2.0, -3.0);
    EXPECT_EQ(inner.layerId(), hidden);
    EXPECT_EQ(inner.colorIndex(), 8);
    EXPECT_EQ(inner.lineWeight(), KtDb::kLnWt000);
    EXPECT_EQ(inner.visibility(), 0);
    // The same edge of another row stays on the table's layer.
    EXPECT_EQ(grid[6].layerId(), table->layerId());

    // The bottom of a part that ends above the last row is an inner line too.
    KtArray<KtDbEntity *> entities;
    KtGePoint3d bottom(0.0, -4.0, 0.0);
    addBottomHorLines(table.get(), bottom, 3, kGridDown, KtGeVector3d::kXAxis, hidden, entities);
    addBottomHorLines(table.get(), bottom, 2, kGridDown, KtGeVector3d::kXAxis, hidden, entities);
    GridLines bottoms;
    bottoms.take(entities);
    ASSERT_EQ(bottoms.size(), 2u);
    EXPECT_TRUE(bottom.isEqualTo(KtGePoint3d(4.0, -4.0, 0.0)));
    EXPECT_EQ(bottoms[0].layerId(), table->layerId());
    EXPECT_EQ(bottoms[1].layerId(), table->layerId());
    ASSERT_EQ(data->setGridVisibility(2, 0, KtDb::kHorzInside, KtDb::kInvisible), Tavo::eOk);
    addBottomHorLines(table.get(), bottom, 2, kGridDown, KtGeVector3d::kXAxis, hidden, entities);
    GridLines partBottom;
    partBottom.take(entities);
    ASSERT_EQ(partBottom.size(), 1u);
    EXPECT_EQ(partBottom[0].layerId(), hidden);
}

TEST_F(KtDbTableGridLinesTest, TheTopOfARowIsAnInnerLineOnlyBelowARowOfTheSameStyle)
{
    // A title above a header: the top edge's own properties.
    std::unique_ptr<KtDbTable> table(newTable(2, 1, 1.0, 2.0));
    KtDbTableContent *data = content(table.get());
    ASSERT_EQ(data->setGridVisibility(1, 0, KtDb::kHorzInside, KtDb::kInvisible), Tavo::eOk);
    ASSERT_EQ(data->setGridColor(1, 0, KtDb::kHorzInside, colorOf(3)), Tavo::eOk);
    {
        const GridLines grid = drawGrid(table.get());
        ASSERT_EQ(grid.size(), 7u);
        EXPECT_EQ(grid[3].layerId(), table->layerId());
        EXPECT_NE(grid[3].color().colorIndex(), 3);
    }

    // Two title rows: the inner line's properties.
    ASSERT_EQ(data->setCellStyle(1, -1, L"_TITLE"), Tavo::eOk);
    {
        const GridLines grid = drawGrid(table.get());
        ASSERT_EQ(grid.size(), 7u);
        EXPECT_EQ(grid[3].layerId(), hidden);
        const GridLines visible = [&] {
            EXPECT_EQ(data->setGridVisibility(1, 0, KtDb::kHorzInside, KtDb::kVisible), Tavo::eOk);
            return drawGrid(table.get());
        }();
        EXPECT_EQ(visible[3].layerId(), table->layerId());
        EXPECT_EQ(visible[3].color().colorIndex(), 3);
    }

    // A colour set on the bottom of the row above belongs to the shared edge: the inner line
    // then takes the top edge's colour.
    ASSERT_EQ(data->setGridColor(0, 0, KtDb::kHorzBottom, colorOf(6)), Tavo::eOk);
    const GridLines grid = drawGrid(table.get());
    ASSERT_EQ(grid.size(), 7u);
    EXPECT_EQ(grid[3].color().colorIndex(), data->gridColor(1, 0, KtDb::kHorzTop).colorIndex());
    EXPECT_NE(grid[3].color().colorIndex(), 3);
}

TEST_F(KtDbTableGridLinesTest, AddressesOutsideTheTableDrawNothing)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2, 1.0, 2.0));
    KtArray<KtDbEntity *> entities;
    const KtGePoint3d start(1.0, 2.0, 0.0);
    for (int row : {-1, 2, INT_MAX}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(
                makeRow(table.get(), start, row, kGridDown, KtGeVector3d::kXAxis, hidden, entities)
                        .isEqualTo(start));
        addRightVerticalLine(table.get(), start, row, kGridDown, KtGeVector3d::kXAxis, hidden,
                             entities);
        KtGePoint3d point = start;
        addBottomHorLines(table.get(), point, row, kGridDown, KtGeVector3d::kXAxis, hidden,
                          entities);
        EXPECT_TRUE(point.isEqualTo(start));
        KtGePoint3d p1 = start, p2 = start, p3 = start, p4 = start;
        correctDoubleLinePoints(table.get(), row, 0, KtDb::kHorzTop, kGridDown,
                                KtGeVector3d::kXAxis, p1, p2, p3, p4);
        correctSingleLinePoints(table.get(), row, 0, KtDb::kVertLeft, kGridDown,
                                KtGeVector3d::kXAxis, p1, p2);
        EXPECT_TRUE(p1.isEqualTo(start) && p2.isEqualTo(start) && p3.isEqualTo(start));
    }
    EXPECT_EQ(entities.length(), 0);

    // A line keeps the properties it has for a cell or a type the table does not have.
    KtDbLine line;
    ASSERT_EQ(line.setColorIndex(2), Tavo::eOk);
    setPropertyToLine(table.get(), 0, 5, KtDb::kHorzTop, hidden, &line);
    setPropertyToLine(table.get(), 0, 0, 3, hidden, &line);
    setPropertyToLine(table.get(), 0, 0, KtDb::kHorzTop, hidden, nullptr);
    EXPECT_EQ(line.colorIndex(), 2);

    // A table without its implementation has no grid.
    const KtDbTableGridWithoutImp bare;
    EXPECT_TRUE(makeRow(&bare, start, 0, kGridDown, KtGeVector3d::kXAxis, hidden, entities)
                        .isEqualTo(start));
    EXPECT_FALSE(mergedFlag(&bare, 0, 0));
    EXPECT_EQ(mergedWidth(&bare, 0, 0), 1);
    EXPECT_EQ(entities.length(), 0);
}

TEST_F(KtDbTableGridLinesTest, ARangeReachingPastTheTableIsDrawnWithinIt)
{
    // A range read from a file may name any columns and rows.
    std::unique_ptr<KtDbTable> table(newTable(2, 2, 1.0, 2.0));
    ASSERT_EQ(content(table.get())->merge(KtCellRange(0, 0, INT_MAX, INT_MAX)), Tavo::eOk);
    EXPECT_EQ(mergedWidth(table.get(), 0, 0), INT_MAX);
    EXPECT_EQ(mergedHeight(table.get(), 0, 0), INT_MAX);

    const GridLines grid = drawGrid(table.get());
    // Row 0: the anchor's two tops and two lefts, right; row 1: right; bottom: 2.
    ASSERT_EQ(grid.size(), 4u + 1u + 1u + 2u);
    expectSegment(grid[3], 0.0, -1.0, 0.0, -2.0);
}
