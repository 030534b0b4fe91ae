// The grid lines of a table's block: single and double lines per cell edge, trimmed where they meet.

#include "KtDbLine.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableLayout.h"

#include <algorithm>
#include <climits>

namespace {

// Every grid property of a table lives in its content; a table without one draws no grid.
const KtDbTableContent *gridLinesContent(const KtDbTable *table)
{
    // A null table gives a null content, so the callers need one test, gridLinesHasCell, to cover
    // a missing table, a missing content and a bad cell together.
    const KtDbTableImp *imp = table ? KtDbTableImp::of(table) : nullptr;
    return imp ? imp->getContentPtr() : nullptr;
}

// Accepts a null content and answers false for it. Asked with column 0, as the row functions do,
// it also proves that the table has at least one column, so numColumns() - 1 is a valid index
// afterwards.
bool gridLinesHasCell(const KtDbTableContent *content, int row, int column)
{
    return content && row >= 0 && column >= 0 && row < content->numRows()
           && column < content->numColumns();
}

// Takes an int because the property type travels as one. Just the six named edges pass; anything
// else falls to the default, which is what makes the later cast to GridLineType in
// setPropertyToLine valid.
bool gridLinesIsSingleType(int type)
{
    switch (type) {
    case KtDb::kHorzTop:
    case KtDb::kHorzInside:
    case KtDb::kHorzBottom:
    case KtDb::kVertLeft:
    case KtDb::kVertInside:
    case KtDb::kVertRight:
        return true;
    default:
        return false;
    }
}

// Does no range check of its own: the cell must exist. Callers that look at a neighbour test row >
// 0 or column > 0 first, relying on && to stop before an index of -1 is used.
bool gridLinesIsDouble(const KtDbTableContent *content, int row, int column,
                       KtDb::GridLineType type)
{
    return content->gridLineStyle(row, column, type) == KtDb::kGridLineStyleDouble;
}

// A double line lies astride the nominal edge, so its two lines are offset by half the spacing to
// either side: a spacing of 0.5 moves them 0.25 each way.
double gridLinesHalfSpacing(const KtDbTableContent *content, int row, int column,
                            KtDb::GridLineType type)
{
    return content->gridDoubleLineSpacing(row, column, type) / 2.0;
}

// The line under the row in that column: the table's bottom edge below the last row, else the
// top edge of the next row.
bool gridLinesIsBelowDouble(const KtDbTableContent *content, int row, int column)
{
    // With 3 rows, row 2 asks for its own bottom edge, while row 1 asks for the top edge of row 2.
    // The test also keeps row + 1 from running past the table.
    if (row + 1 >= content->numRows())
        return gridLinesIsDouble(content, row, column, KtDb::kHorzBottom);
    return gridLinesIsDouble(content, row + 1, column, KtDb::kHorzTop);
}

void gridLinesAppend(const KtDbTable *table, int row, int column, int propertyType,
                     const KtDbObjectId &hiddenLayer, const KtGePoint3d &start,
                     const KtGePoint3d &end, KtArray<KtDbEntity *> &lines)
{
    // The new line is handed over as a raw pointer in the array and is not deleted here, so
    // whoever receives the array takes over the entities.
    auto *line = new KtDbLine(start, end);
    (void)line->setPropertiesFrom(table);
    // Has to come after setPropertiesFrom: the table's general properties are the base, and the
    // grid's own weight, colour and linetype replace them. In the other order the table's values
    // would win. If setPropertyToLine returns early, the base stays.
    setPropertyToLine(table, row, column, propertyType, hiddenLayer, line);
    lines.append(line);
}

// One segment of the edge of cell (row, column) of the given type: two LINEs for a double line,
// one for a single line; the LINEs take their properties from (propertyRow, propertyColumn,
// propertyType).
void gridLinesAddSegment(const KtDbTable *table, int row, int column, KtDb::GridLineType type,
                         int propertyRow, int propertyColumn, int propertyType,
                         const KtGePoint3d &start, const KtGePoint3d &end,
                         const KtGeVector3d &rowDirection, const KtGeVector3d &columnDirection,
                         const KtDbObjectId &hiddenLayer, KtArray<KtDbEntity *> &lines)
{
    // The content is used without a null test. makeRow, addRightVerticalLine and addBottomHorLines
    // have passed gridLinesHasCell before they come here, and a new caller must do the same.
    const KtDbTableContent *content = gridLinesContent(table);
    // The cell of the segment decides between double and single, not the property cell. Along a
    // merged cell one stretch of the edge can therefore be double and the next single, while both
    // take their properties from the top left cell.
    if (gridLinesIsDouble(content, row, column, type)) {
        // Both pairs start on the same nominal edge; correctDoubleLinePoints moves p1-p2 to one
        // side and p3-p4 to the other. Without that call the two lines would coincide.
        KtGePoint3d p1 = start, p2 = end, p3 = start, p4 = end;
        correctDoubleLinePoints(table, row, column, type, rowDirection, columnDirection, p1, p2, p3,
                                p4);
        gridLinesAppend(table, propertyRow, propertyColumn, propertyType, hiddenLayer, p1, p2,
                        lines);
        gridLinesAppend(table, propertyRow, propertyColumn, propertyType, hiddenLayer, p3, p4,
                        lines);
        return;
    }
    KtGePoint3d p1 = start, p2 = end;
    correctSingleLinePoints(table, row, column, type, rowDirection, columnDirection, p1, p2);
    gridLinesAppend(table, propertyRow, propertyColumn, propertyType, hiddenLayer, p1, p2, lines);
}

// A span counted from the cell to the far end of its range; ranges from a file may reach any
// column, so the count is kept within int.
int gridLinesSpan(int first, int last)
{
    // Widened before the subtraction, since first 0 and last INT_MAX give 2147483648, which does
    // not fit an int and is cut to INT_MAX. Columns 2 to 4 give 3; a reversed range such as 4 to 1
    // gives -2 and is raised to 0, so nothing is drawn for it.
    const long long span = static_cast<long long>(last) - first + 1;
    return static_cast<int>(std::clamp<long long>(span, 0, INT_MAX));
}

} // namespace

// Translates an edge mask: bits 1, 4 and 8 keep their value, and bit 2 becomes 0x20. The shift
// right and left again carries bit 2 there and pushes the higher bits out of the 0x3F mask, so 15
// gives 0x2D. The work is done unsigned so that a negative argument shifts without trouble.
int getGrLineTypes(int edges)
{
    const unsigned mask = static_cast<unsigned>(edges);
    return static_cast<int>((((mask >> 1) << 5) & 0x3Fu) | (mask & 0xDu));
}

// True for a cell that a merge covers, false for the top left cell that stands for the merge. With
// rows 1 to 2 and columns 1 to 3 merged, (1, 1) gives false and (1, 2) gives true.
bool mergedFlag(const KtDbTable *table, int row, int column)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!content || !content->isMerged(row, column))
        return false;
    const KtCellRange range = content->getMergeRange(row, column);
    return range.m_topRow != row || range.m_leftColumn != column;
}

// The number of columns to draw from this cell: 1 when it is not merged, the span at the top left
// cell of a merge, 0 at a covered cell. With columns 1 to 3 merged, column 1 gives 3 and columns 2
// and 3 give 0, which is how makeRow knows to skip them.
int mergedWidth(const KtDbTable *table, int row, int column)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!content || !content->isMerged(row, column))
        return 1;
    const KtCellRange range = content->getMergeRange(row, column);
    if (range.m_topRow != row || range.m_leftColumn != column)
        return 0;
    return gridLinesSpan(column, range.m_rightColumn);
}

// The row counterpart of mergedWidth, with the same test for the top left cell, so the two agree
// on which cells are covered. The span is not cut to the table; the loop that uses it has to stop
// at the last row itself.
int mergedHeight(const KtDbTable *table, int row, int column)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!content || !content->isMerged(row, column))
        return 1;
    const KtCellRange range = content->getMergeRange(row, column);
    if (range.m_topRow != row || range.m_leftColumn != column)
        return 0;
    return gridLinesSpan(row, range.m_bottomRow);
}

// Draws the top and left edges of the cells in one row. A bottom edge appears as the top of the
// next row, so the last row still needs addBottomHorLines, and the right border needs
// addRightVerticalLine. Both directions are multiplied by plain widths and heights and so must
// have unit length. A row that does not exist adds nothing and returns rowStart.
KtGePoint3d makeRow(const KtDbTable *table, const KtGePoint3d &rowStart, int row,
                    const KtGeVector3d &rowDirection, const KtGeVector3d &columnDirection,
                    const KtDbObjectId &hiddenLayer, KtArray<KtDbEntity *> &lines)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!gridLinesHasCell(content, row, 0))
        return rowStart;
    const int rows = content->numRows();
    const int columns = content->numColumns();

    // Between two rows of one cell style the top edge is an inner line of that style; the style
    // names are owned by the table style, one object per style.
    int topType = KtDb::kHorzTop;
    if (row >= 1) {
        // The pointers are compared, not the text: equal names held in two buffers would count as
        // different styles. A null name leaves the type at kHorzTop, even when both rows have
        // none.
        const wchar_t *above = content->cellStyle(row - 1, -1);
        if (above && above == content->cellStyle(row, -1))
            topType = KtDb::kHorzInside;
    }

    KtGePoint3d p = rowStart;
    for (int i = 0; i < columns; ++i) {
        const int spanColumns = mergedWidth(table, row, i);
        if (spanColumns > 0) {
            const int spanRows = mergedHeight(table, row, i);
            double s = 0.0;
            // The top edge of a merged cell is laid column by column so that each stretch can meet
            // its own neighbours. The limit is written j - i < spanColumns because i + spanColumns
            // could overflow when the span is INT_MAX, and j < columns stops a range that reaches
            // past the table.
            for (int j = i; j < columns && j - i < spanColumns; ++j) {
                const double w = content->columnWidth(j);
                gridLinesAddSegment(table, row, j, KtDb::kHorzTop, row, i, topType,
                                    p + columnDirection * s, p + columnDirection * (s + w),
                                    rowDirection, columnDirection, hiddenLayer, lines);
                s += w;
            }
            // This type selects the properties alone. The segment is still passed as kVertLeft,
            // because the point corrections know the outer edge types and leave inside types as
            // they are.
            const int leftType = i > 0 ? KtDb::kVertInside : KtDb::kVertLeft;
            s = 0.0;
            // The whole left edge of a merged cell is drawn from its top row, down through the
            // covered rows. When makeRow reaches those rows, mergedWidth gives 0 there and the
            // edge is not drawn twice.
            for (int j = row; j < rows && j - row < spanRows; ++j) {
                const double h = content->rowHeight(j);
                gridLinesAddSegment(table, j, i, KtDb::kVertLeft, row, i, leftType,
                                    p + rowDirection * s, p + rowDirection * (s + h), rowDirection,
                                    columnDirection, hiddenLayer, lines);
                s += h;
            }
        }
        // Advances over covered cells too, or the cells after a merge would slide left. With
        // widths 10, 20 and 30 and columns 0 and 1 merged, column 2 still starts at 30.
        p += columnDirection * content->columnWidth(i);
    }
    // The top right corner of the row, which is the kind of point addRightVerticalLine expects for
    // the same row.
    return p;
}

// Draws the right border for one row, starting at the row's top right corner. Merges are not
// looked at, so a merged cell at the border gets one segment per row, each with the properties of
// its own row's last cell.
void addRightVerticalLine(const KtDbTable *table, const KtGePoint3d &point, int row,
                          const KtGeVector3d &rowDirection, const KtGeVector3d &columnDirection,
                          const KtDbObjectId &hiddenLayer, KtArray<KtDbEntity *> &lines)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!gridLinesHasCell(content, row, 0))
        return;
    const int column = content->numColumns() - 1;
    gridLinesAddSegment(table, row, column, KtDb::kVertRight, row, column, KtDb::kVertRight, point,
                        point + rowDirection * content->rowHeight(row), rowDirection,
                        columnDirection, hiddenLayer, lines);
}

void addBottomHorLines(const KtDbTable *table, KtGePoint3d &point, int row,
                       const KtGeVector3d &rowDirection, const KtGeVector3d &columnDirection,
                       const KtDbObjectId &hiddenLayer, KtArray<KtDbEntity *> &lines)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!gridLinesHasCell(content, row, 0))
        return;
    // The bottom of a part above the table's last row is an inner line of the table.
    const int propertyType = row == content->numRows() - 1 ? KtDb::kHorzBottom : KtDb::kHorzInside;
    // The segments are chained: the end of one is the start of the next. As point is a reference,
    // the caller gets it back moved to the right end of the edge.
    for (int i = 0; i < content->numColumns(); ++i) {
        const KtGePoint3d end = point + columnDirection * content->columnWidth(i);
        gridLinesAddSegment(table, row, i, KtDb::kHorzBottom, row, i, propertyType, point, end,
                            rowDirection, columnDirection, hiddenLayer, lines);
        point = end;
    }
}

// Shifts the two lines apart and then lengthens or shortens their ends for the corners. On entry
// p1 and p3 are the start of the edge, p2 and p4 its end; rowDirection points to the next row,
// columnDirection to the next column. Both must be unit vectors, since they are multiplied by
// distances. An invalid cell leaves the points alone.
void correctDoubleLinePoints(const KtDbTable *table, int row, int column, KtDb::GridLineType type,
                             const KtGeVector3d &rowDirection, const KtGeVector3d &columnDirection,
                             KtGePoint3d &p1, KtGePoint3d &p2, KtGePoint3d &p3, KtGePoint3d &p4)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!gridLinesHasCell(content, row, column))
        return;
    const KtGeVector3d &r = rowDirection;
    const KtGeVector3d &k = columnDirection;
    auto isDouble = [content](int atRow, int atColumn, KtDb::GridLineType atType) {
        return gridLinesIsDouble(content, atRow, atColumn, atType);
    };
    auto half = [content](int atRow, int atColumn, KtDb::GridLineType atType) {
        return gridLinesHalfSpacing(content, atRow, atColumn, atType);
    };

    switch (type) {
    case KtDb::kHorzTop: {
        // p1-p2 becomes the line on the side of the row above, p3-p4 the one inside this row.
        const double h = half(row, column, type);
        p1 -= r * h;
        p2 -= r * h;
        p3 += r * h;
        p4 += r * h;
        // Meet the double vertical lines of the row above and of this row.
        const bool aboveLeft = row > 0 && isDouble(row - 1, column, KtDb::kVertLeft);
        // The spacing above is kept at 0 unless that edge is double. In row 0 there is no row
        // above, and the guard keeps -1 from being asked for.
        const double a = aboveLeft ? half(row - 1, column, KtDb::kVertLeft) : 0.0;
        const bool aboveRight = row > 0 && isDouble(row - 1, column, KtDb::kVertRight);
        const double b = aboveRight ? half(row - 1, column, KtDb::kVertRight) : 0.0;
        if (aboveLeft)
            p1 += k * a;
        if (aboveRight)
            p2 -= k * b;
        // The lower line stops at the inner line of this row's double vertical. If the row above
        // has none, the upper line is carried outwards to close the corner: for an edge from 0 and
        // u = 0.5, the lower line starts at 0.5 and the upper one at -0.5. If just the row above
        // has one, the lower line closes the corner instead.
        if (isDouble(row, column, KtDb::kVertLeft)) {
            const double u = half(row, column, KtDb::kVertLeft);
            p3 += k * u;
            if (!aboveLeft)
                p1 -= k * u;
        } else if (aboveLeft) {
            p3 -= k * a;
        }
        // The right end mirrors the left: for an edge up to 10, v = 0.5 and nothing double above,
        // the lower line ends at 9.5 and the upper one at 10.5.
        if (isDouble(row, column, KtDb::kVertRight)) {
            const double v = half(row, column, KtDb::kVertRight);
            p4 -= k * v;
            if (!aboveRight)
                p2 += k * v;
        } else if (aboveRight) {
            p4 += k * b;
        }
        break;
    }
    case KtDb::kHorzBottom: {
        const double h = half(row, column, type);
        p1 -= r * h;
        p2 -= r * h;
        p3 += r * h;
        p4 += r * h;
        // Here the cell lies above the edge, so the upper line is the inner one and is shortened,
        // while the lower one goes around the corner. With h = 0.5 and both verticals double, an
        // edge from 0 to 10 gives 0.5 to 9.5 above and -0.5 to 10.5 below.
        if (isDouble(row, column, KtDb::kVertLeft)) {
            p1 += k * h;
            p3 -= k * h;
        }
        if (isDouble(row, column, KtDb::kVertRight)) {
            p2 -= k * h;
            p4 += k * h;
        }
        break;
    }
    case KtDb::kVertLeft: {
        const double h = half(row, column, type);
        p1 -= k * h;
        p2 -= k * h;
        p3 += k * h;
        p4 += k * h;
        // The first column has no left neighbour, so it is settled here and leaves before column -
        // 1 is used below. At a double top edge the outer line p1-p2 is carried up and the inner
        // one starts lower.
        if (column == 0) {
            if (isDouble(row, 0, KtDb::kHorzTop)) {
                p1 -= r * h;
                p3 += r * h;
            }
            if (isDouble(row, 0, KtDb::kHorzBottom)) {
                p4 -= r * h;
                if (row > 0)
                    p2 += r * h;
            }
            break;
        }
        const bool leftTop = isDouble(row, column - 1, KtDb::kHorzTop);
        const bool ownTop = isDouble(row, column, KtDb::kHorzTop);
        // The left line p1-p2 faces the neighbour and p3-p4 faces this cell, so each top end
        // depends on its own side. If both tops are double, both lines start lower by h; if one
        // is, the line on that side starts lower and the other is carried up to close the corner;
        // if neither is, both stay.
        if (leftTop) {
            p1 += r * h;
            if (ownTop)
                p3 += r * h;
            else
                p3 -= r * h;
        } else if (ownTop) {
            p1 -= r * h;
            p3 += r * h;
        }
        p2 += r * (isDouble(row, column - 1, KtDb::kHorzBottom) ? -h : h);
        p4 += r * (isDouble(row, column, KtDb::kHorzBottom) ? -h : h);
        break;
    }
    case KtDb::kVertRight: {
        const double h = half(row, column, type);
        // The sides are the reverse of kVertLeft: here p1-p2 is the outer line, to the right, and
        // p3-p4 the inner one. With h = 0.5 and double edges above and below, a height of 10 gives
        // -0.5 to 10.5 outside and 0.5 to 9.5 inside.
        p1 += k * h;
        p2 += k * h;
        p3 -= k * h;
        p4 -= k * h;
        if (isDouble(row, column, KtDb::kHorzTop)) {
            p1 -= r * h;
            p3 += r * h;
        }
        if (isDouble(row, column, KtDb::kHorzBottom)) {
            p2 += r * h;
            p4 -= r * h;
        }
        break;
    }
    // The inside types end here with their points unchanged.
    default:
        break;
    }
}

// Keeps a single line from running through the gap of a double line it meets. The ends move along
// the line itself, never sideways, and an invalid cell leaves them as they are.
void correctSingleLinePoints(const KtDbTable *table, int row, int column, KtDb::GridLineType type,
                             const KtGeVector3d &rowDirection, const KtGeVector3d &columnDirection,
                             KtGePoint3d &start, KtGePoint3d &end)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!gridLinesHasCell(content, row, column))
        return;
    const KtGeVector3d &r = rowDirection;
    const KtGeVector3d &k = columnDirection;
    auto isDouble = [content](int atRow, int atColumn, KtDb::GridLineType atType) {
        return gridLinesIsDouble(content, atRow, atColumn, atType);
    };
    auto half = [content](int atRow, int atColumn, KtDb::GridLineType atType) {
        return gridLinesHalfSpacing(content, atRow, atColumn, atType);
    };

    switch (type) {
    case KtDb::kHorzTop:
        if (isDouble(row, column, KtDb::kVertLeft)) {
            const double h = half(row, column, KtDb::kVertLeft);
            start += k * (row == 0 ? -h : h);
        } else if (row > 0 && isDouble(row - 1, column, KtDb::kVertLeft)) {
            // The row above is asked when this row's own vertical is single, so one correction at
            // most is applied to this end.
            start += k * half(row - 1, column, KtDb::kVertLeft);
        }
        if (isDouble(row, column, KtDb::kVertRight))
            end -= k * half(row, column, KtDb::kVertRight);
        else if (row > 0 && isDouble(row - 1, column, KtDb::kVertRight))
            end -= k * half(row - 1, column, KtDb::kVertRight);
        break;
    case KtDb::kHorzBottom:
        if (isDouble(row, column, KtDb::kVertLeft))
            start += k * half(row, column, KtDb::kVertLeft);
        if (isDouble(row, column, KtDb::kVertRight))
            end -= k * half(row, column, KtDb::kVertRight);
        break;
    case KtDb::kVertLeft:
        // The edge is shared with the cell to the left, so a double top on either side reaches the
        // vertical line and shortens it. For column 0 the && stops before column -1 is asked for.
        if (isDouble(row, column, KtDb::kHorzTop)
            || (column > 0 && isDouble(row, column - 1, KtDb::kHorzTop)))
            start += r * half(row, column, KtDb::kHorzTop);
        if (gridLinesIsBelowDouble(content, row, column)
            || (column > 0 && gridLinesIsBelowDouble(content, row, column - 1)))
            end -= r * half(row, column, KtDb::kHorzBottom);
        break;
    case KtDb::kVertRight:
        if (isDouble(row, column, KtDb::kHorzTop))
            start += r * half(row, column, KtDb::kHorzTop);
        // There is no cell to the right to ask, since addRightVerticalLine draws this edge for the
        // last column alone.
        if (gridLinesIsBelowDouble(content, row, column))
            end -= r * half(row, column, KtDb::kHorzBottom);
        break;
    default:
        break;
    }
}

// Gives the line the grid properties of one cell edge. A null line, a bad cell or a type that is
// not a single edge leaves the line untouched. The block for invisible edges has to stay last,
// because it overwrites the colour and weight set just before it.
void setPropertyToLine(const KtDbTable *table, int row, int column, int type,
                       const KtDbObjectId &hiddenLayer, KtDbLine *line)
{
    const KtDbTableContent *content = gridLinesContent(table);
    if (!line || !gridLinesHasCell(content, row, column) || !gridLinesIsSingleType(type))
        return;
    const auto lineType = static_cast<KtDb::GridLineType>(type);
    // Weight, colour and linetype each have their own source, since an override may touch one and
    // not the others. Visibility takes no part in this and is asked for with the edge type as
    // passed in.
    KtDb::GridLineType weightType = lineType;
    KtDb::GridLineType colorType = lineType;
    KtDb::GridLineType linetypeType = lineType;
    // An inner line is the shared edge of two cells: an override on either cell's own edge wins
    // over the inner line of the style.
    int flags = 0;
    // Stays invalid for the outer edges, which have no second cell; their properties then come
    // from the edge type itself.
    KtDb::GridLineType ownType = KtDb::kInvalidGridLine;
    // The override bits of this cell's left edge and the left neighbour's right edge are joined,
    // so either is enough. In column 0 the cell itself is asked instead, which keeps the index
    // valid.
    if (type == KtDb::kVertInside) {
        ownType = KtDb::kVertLeft;
        flags = content->getOverride(row, column, KtDb::kVertLeft)
                | content->getOverride(row, column > 0 ? column - 1 : 0, KtDb::kVertRight);
    } else if (type == KtDb::kHorzInside) {
        ownType = KtDb::kHorzTop;
        flags = content->getOverride(row, column, KtDb::kHorzTop)
                | content->getOverride(row > 0 ? row - 1 : 0, column, KtDb::kHorzBottom);
    }
    // If the bits on a kVertInside edge hold the colour alone, the colour is read from kVertLeft
    // while weight and linetype still come from kVertInside.
    if (ownType != KtDb::kInvalidGridLine) {
        if (flags & KtDb::kGridPropLineWeight)
            weightType = ownType;
        if (flags & KtDb::kGridPropColor)
            colorType = ownType;
        if (flags & KtDb::kGridPropLinetype)
            linetypeType = ownType;
    }
    (void)line->setLineWeight(content->gridLineWeight(row, column, weightType), true);
    (void)line->setColor(content->gridColor(row, column, colorType), true);
    (void)line->setLinetype(content->gridLinetype(row, column, linetypeType), true);
    // Invisible lines stay in the block, on the layer that is never plotted.
    if (content->gridVisibility(row, column, lineType) == KtDb::kInvisible) {
        (void)line->setLayer(hiddenLayer, true);
        (void)line->setColorIndex(8, true);
        (void)line->setLineWeight(KtDb::kLnWt000, true);
    }
}
