// What a pick on a table hits, the pick of the table and its sub-selection.

#include "KtDbFullSubentPath.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtGeLine3d.h"
#include "KtGePlane.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes, tolerances and scales within this count as zero.
constexpr double kHitTestZero = 1e-10;
// Room for the contents of the cells most tables carry, without growing.
constexpr int kHitTestCacheEntries = 8;

// The first span of the running sums of sizes that holds the coordinate, -1 for none.
template <typename SizeOf> int hitTestFindSpan(double coordinate, int count, SizeOf sizeOf)
{
    // Turns sizes into running borders on the fly. With sizes 10, 20 and 30 the borders are 0, 10,
    // 30 and 60, so 25 lies in span 1, while -1 and 60 lie in none.
    double start = 0.0;
    for (int i = 0; i < count; ++i) {
        const double end = start + sizeOf(i);
        // The start belongs to the span and the end does not, so a point exactly on a shared
        // border falls to the later span: 10 gives span 1, not both. A span of size zero can never
        // match.
        if (start <= coordinate && coordinate < end)
            return i;
        start = end;
    }
    return -1;
}

bool hitTestStrictlyWithin(double edge, double centre, double aperture)
{
    // Strict on both sides: with edge 5, centre 4 and aperture 1 there is no hit, and an aperture
    // of 0 never hits, even exactly on the edge.
    return centre - aperture < edge && edge < centre + aperture;
}

// The scale that fits an auto-fitted block into the room along each axis; an axis the block has
// no extent on does not limit it.
double hitTestFitScale(double roomX, double sizeX, double roomY, double sizeY)
{
    // An axis takes part when its size can be divided by. Room 20 by 10 for a block of 4 by 5
    // gives 5 and 2, and the smaller one, 2, keeps the block inside both. With no usable axis the
    // scale is 1 and the size stays.
    const bool useX = std::fabs(sizeX) > kHitTestZero;
    const bool useY = std::fabs(sizeY) > kHitTestZero;
    if (useX && useY)
        return std::min(roomX / sizeX, roomY / sizeY);
    if (useX)
        return roomX / sizeX;
    if (useY)
        return roomY / sizeY;
    return 1.0;
}

} // namespace

// ---- the local frame ------------------------------------------------------------------------

bool KtDbTableImp::hitTestWorldToLocal(KtGeMatrix3d &toLocal) const
{
    // Builds a frame at the table's position with x along the columns and y along the rows, so
    // that plain sums of widths and heights are borders in it. For normal (0, 0, 1) and direction
    // (1, 0, 0), top-down flow gives y = (0, -1, 0).
    const KtGeVector3d z = normal();
    const KtGeVector3d x = direction();
    // Rows follow the flow: downwards on the page from the top, upwards from the bottom.
    const KtGeVector3d y = flowDirection() == KtDb::kTtoB ? x.crossProduct(z) : z.crossProduct(x);
    KtGeMatrix3d frame;
    frame.setCoordSystem(position(), x, y, z);
    // The frame maps local to world, hence the inverse. A direction parallel to the normal makes y
    // a zero vector; the frame then has no inverse and the hit test ends without a hit.
    return frame.inverse(toLocal, kHitTestZero);
}

// Writes to the range on success alone. Callers that need an extent either way fill it with the
// single cell beforehand and can then ignore the result.
bool KtDbTableImp::hitTestMergeRange(int row, int column, KtCellRange &range) const
{
    if (!m_content || !m_content->isMerged(row, column))
        return false;
    const KtCellRange merge = m_content->getMergeRange(row, column);
    // A range ending at row 0 and column 0 reaches no cell beyond (0, 0), so it counts as no
    // merge.
    if (merge.m_bottomRow == 0 && merge.m_rightColumn == 0)
        return false;
    // A range read from a file may reach past the table; only its cells count.
    range.m_topRow = std::max(0, std::min(merge.m_topRow, row));
    range.m_leftColumn = std::max(0, std::min(merge.m_leftColumn, column));
    // Besides being cut to the table, the range is widened to hold the asked cell: in a table of 5
    // rows, rows 2 to 9 asked at row 3 become 2 to 4, and rows 3 to 9 asked at row 1 become 1 to
    // 4. setSubSelection relies on this, as its corners can then move outwards but not inwards.
    range.m_bottomRow = std::min(std::max(merge.m_bottomRow, row), numRows() - 1);
    range.m_rightColumn = std::min(std::max(merge.m_rightColumn, column), numColumns() - 1);
    return true;
}

// ---- hit tests ------------------------------------------------------------------------------

bool KtDbTableImp::hitTestEx(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                             double xAperture, double yAperture, int &row, int &column) const
{
    // Any point of a cell is the cell: the apertures matter to the grid lines only.
    (void)xAperture;
    (void)yAperture;
    KtGeMatrix3d toLocal;
    if (!hitTestWorldToLocal(toLocal))
        return false;
    // The point is carried along the view direction onto the table's plane, so it need not lie on
    // the table. A view parallel to the plane finds no point. This exit and the one above leave
    // row and column as the caller passed them.
    const KtGePlane plane(position(), normal());
    KtGePoint3d hit;
    if (!plane.intersectWith(KtGeLine3d(point, viewDirection), hit))
        return false;
    // Kept in table coordinates for isHitGridLine and findHitContent, which read it instead of
    // taking a point. They are meaningful after a call that got this far; an earlier exit leaves
    // the previous hit in place.
    m_lastHitPoint = toLocal * hit;
    const int foundRow =
            hitTestFindSpan(m_lastHitPoint.y, numRows(), [this](int i) { return rowHeight(i); });
    const int foundColumn = hitTestFindSpan(m_lastHitPoint.x, numColumns(),
                                            [this](int j) { return columnWidth(j); });
    // Missing on one axis is a miss altogether, and both outputs are reset so that a half-found
    // cell is not reported.
    if (foundRow < 0 || foundColumn < 0) {
        row = column = -1;
        return false;
    }
    row = foundRow;
    column = foundColumn;
    return true;
}

bool KtDbTableImp::hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                           double xAperture, double yAperture, int &row, int &column) const
{
    assertReadEnabled();
    if (!hitTestEx(point, viewDirection, xAperture, yAperture, row, column))
        return false;
    KtCellRange range;
    // A pick anywhere in a merged cell is reported as its top left cell, the one that stands for
    // the whole range.
    if (hitTestMergeRange(row, column, range)) {
        row = range.m_topRow;
        column = range.m_leftColumn;
    }
    return true;
}

// Refines the plain hit test to a grid line or to one content of the cell. The grid line is tried
// first, so close to a border no content is looked for. A miss sets row and column to -1 and the
// item to kTableHitNone, also where the plain test left them alone.
bool KtDbTableImp::hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                           double xAperture, double yAperture, int &row, int &column, int &content,
                           KtDb::TableHitItem &item) const
{
    assertReadEnabled();
    content = 0;
    if (!hitTest(point, viewDirection, xAperture, yAperture, row, column)) {
        item = KtDb::kTableHitNone;
        row = column = -1;
        return false;
    }
    // Row and column are already those of the top left cell. The range is fetched again for its
    // far corner, which gives the size of a merged cell further down; an unmerged cell keeps this
    // one-cell range.
    KtCellRange range(row, column, row, column);
    if (hitTestMergeRange(row, column, range)) {
        row = range.m_topRow;
        column = range.m_leftColumn;
    }
    // With both apertures at zero no border could be hit, so the test is skipped. A grid line hit
    // is a success, yet it names no cell: row and column become -1 and content stays 0.
    if ((std::fabs(xAperture) > kHitTestZero || std::fabs(yAperture) > kHitTestZero)
        && isHitGridLine(row, column, xAperture, yAperture)) {
        item = KtDb::kTableHitGridLine;
        row = column = -1;
        return true;
    }
    // With a single content the answer is 0 already, and the costly measuring of the contents is
    // avoided.
    if (numContents(row, column) > 1) {
        // The count is formed in 64 bits, so that the + 1 cannot overflow an int.
        const double width = columnsWidth(range.m_leftColumn, std::int64_t{range.m_rightColumn}
                                                                      - range.m_leftColumn + 1);
        const double height =
                rowsHeight(range.m_topRow, std::int64_t{range.m_bottomRow} - range.m_topRow + 1);
        // The sizes of all columns and rows before the cell give its corner in the same frame as
        // m_lastHitPoint.
        const KtGePoint3d origin(columnsWidth(0, column), rowsHeight(0, row), 0.0);
        content = findHitContent(static_cast<const KtDbTable *>(facade()), row, column, origin,
                                 width, height);
    }
    item = KtDb::kTableHitCell;
    return true;
}

// Must follow a successful hitTestEx, because it judges m_lastHitPoint. For a merged cell the
// outer borders of the range count; the lines between its covered cells do not.
bool KtDbTableImp::isHitGridLine(int row, int column, double xAperture, double yAperture) const
{
    KtCellRange range(row, column, row, column);
    (void)hitTestMergeRange(row, column, range);
    // Borders are sums of the sizes before them: with widths 10, 20 and 30, column 1 has its left
    // border at 10 and its right one at 30, the latter from a count of rightColumn + 1.
    const double left = columnsWidth(0, range.m_leftColumn);
    const double right = columnsWidth(0, std::int64_t{range.m_rightColumn} + 1);
    const double top = rowsHeight(0, range.m_topRow);
    const double bottom = rowsHeight(0, std::int64_t{range.m_bottomRow} + 1);
    // The aperture is a distance either way of the hit, whatever its sign.
    const double tx = std::fabs(xAperture);
    const double ty = std::fabs(yAperture);
    const KtGePoint3d &hit = m_lastHitPoint;
    // Testing one coordinate per border is enough, since the point is known to lie within the
    // cell. Each axis uses its own aperture, so with a zero y aperture the horizontal borders
    // cannot be hit.
    return hitTestStrictlyWithin(left, hit.x, tx) || hitTestStrictlyWithin(right, hit.x, tx)
           || hitTestStrictlyWithin(top, hit.y, ty) || hitTestStrictlyWithin(bottom, hit.y, ty);
}

// Measures the contents of the cell and leaves the choice to findHitContentWalk. Origin, width and
// height are in table coordinates and cover the whole merge. Without a table, a content or any
// entry it returns 0, the same as for the first content, while a cell outside the table makes
// numContents throw.
int KtDbTableImp::findHitContent(const KtDbTable *table, int row, int column,
                                 const KtGePoint3d &origin, double width, double height)
{
    const KtDbTableImp *imp = table ? of(table) : nullptr;
    if (!imp || !imp->m_content)
        return 0;
    const KtDbTableContent *content = imp->m_content;
    const int count = imp->numContents(row, column);
    if (count <= 0)
        return 0;

    HitContentCell cell;
    cell.layout = content->contentLayout(row, column);
    cell.x0 = origin.x;
    cell.y0 = origin.y;
    cell.width = width;
    cell.height = height;
    cell.spacing = imp->margin(row, column,
                               cell.layout == KtDb::kCellContentLayoutStackedVertical
                                       ? KtDb::kCellMarginHorzSpacing
                                       : KtDb::kCellMarginVertSpacing);
    cell.leftMargin = imp->margin(row, column, KtDb::kCellMarginLeft);
    cell.topMargin = imp->margin(row, column, KtDb::kCellMarginTop);
    cell.textHeight = table->textHeight(row, column);
    // The hit and the origin share one frame, so the walk can compare them directly.
    cell.hitX = imp->m_lastHitPoint.x;
    cell.hitY = imp->m_lastHitPoint.y;

    // Texts share the cell by the layout; blocks are measured against the whole cell.
    double textWidth = width;
    // This is the height of the room for one text, not the letter height held in cell.textHeight.
    // Three contents stacked side by side in a width of 30 get 10 each and the full height; in the
    // flow layout each text is measured against the whole cell.
    double textHeight = height;
    if (cell.layout == KtDb::kCellContentLayoutStackedHorizontal)
        textWidth = width / count;
    else if (cell.layout == KtDb::kCellContentLayoutStackedVertical)
        textHeight = height / count;

    // The length is set at once because the loop takes the entries by index rather than appending
    // them.
    KtArray<KtTableCellCalcCache> caches(std::max(count, kHitTestCacheEntries));
    caches.setLogicalLength(count);
    KtArray<HitContentSize> sizes(count);
    for (int j = 0; j < count; ++j) {
        KtTableCellCalcCache &entry = caches[j];
        HitContentSize size;
        // A block whose scale counts as zero has no size of its own yet; it is marked auto-fit,
        // and the walk scales it to the room left over. A content that yields no entity keeps the
        // kind a new HitContentSize starts with.
        if (content->contentType(row, column, j) == KtDb::kCellContentTypeBlock) {
            calcBlockCell(table, row, column, width, height, entry, j);
            if (entry.m_hasEntity)
                size.kind = std::fabs(entry.m_scale) > kHitTestZero ? kHitContentBlock
                                                                    : kHitContentAutoFit;
        } else {
            calcTextCell(table, row, column, textWidth, textHeight, entry, j);
            if (entry.m_hasEntity)
                size.kind = kHitContentText;
        }
        size.width = entry.m_width;
        size.height = entry.m_height;
        sizes.append(size);
        // Only the sizes count here; the entities were built for a layout that is not made.
        delete entry.m_entity;
        // The entry lives until the function returns, so it must not keep a pointer to the deleted
        // entity.
        entry.m_entity = nullptr;
    }
    return findHitContentWalk(cell, sizes);
}

// Works in three steps: add up what has a fixed size, scale the auto-fitted blocks to the room
// that remains, then walk along the contents to the hit. The contents are taken by value because
// the scaling changes them. The result is a valid index, or 0 for an empty list.
int KtDbTableImp::findHitContentWalk(const HitContentCell &cell, KtArray<HitContentSize> contents)
{
    const int count = contents.length();
    if (count <= 0)
        return 0;
    double fixedWidth = 0.0;
    double fixedHeight = 0.0;
    int texts = 0;
    int autoFits = 0;
    // Just the scaled blocks use up room in advance. Texts and auto-fitted blocks are counted as
    // sharers of the rest; plain contents take no share, though the walk still steps over their
    // size.
    for (int j = 0; j < count; ++j) {
        switch (contents[j].kind) {
        case kHitContentBlock:
            fixedWidth += contents[j].width;
            fixedHeight += contents[j].height;
            break;
        case kHitContentAutoFit:
            ++autoFits;
            break;
        case kHitContentText:
            ++texts;
            break;
        case kHitContentPlain:
            break;
        }
    }
    const double g = cell.spacing;
    // Gaps lie between contents, so three contents with a spacing of 2 lose 4.
    const double gaps = (count - 1) * g;
    const int sharers = texts + autoFits;
    // Both sides take the same scale, so a block keeps its proportions whichever axis limited it.
    const auto fit = [&contents](int j, double scale) {
        contents[j].width *= scale;
        contents[j].height *= scale;
    };
    // The walk stops at the content whose far edge passes the hit, along x with the widths or
    // along y with the heights.
    const auto walk = [&](double start, double hit, double HitContentSize::*extent) {
        double at = start;
        for (int j = 0; j < count; ++j) {
            // A hit in a gap goes to the content after it: with two widths of 10, a gap of 2 and a
            // hit at 11, the first ends at 10, the second ends at 22 and is chosen. A hit before
            // the start gives the first content, and one past the end gives the last.
            if (at + contents[j].*extent > hit)
                return j;
            at += contents[j].*extent + g;
        }
        return count - 1;
    };
    // The pointer to member picks the extent, so one loop serves both axes.
    const auto walkAlongX = [&]() { return walk(cell.x0, cell.hitX, &HitContentSize::width); };
    const auto walkAlongY = [&]() { return walk(cell.y0, cell.hitY, &HitContentSize::height); };

    if (cell.layout == KtDb::kCellContentLayoutStackedHorizontal) {
        // Width 100 with three contents, spacing 2, margin 3 and a fixed block of 20 leaves 100 -
        // 4 - 20 - 6 = 70. If the other two are a text and an auto-fitted block, each may use 35.
        double room = cell.width - gaps - fixedWidth - 2.0 * cell.leftMargin;
        // Tested on autoFits rather than sharers: it rules out a division by zero, and without
        // auto-fitted blocks the room is not used in this layout.
        if (autoFits > 0)
            room /= sharers;
        for (int j = 0; j < count; ++j)
            if (contents[j].kind == kHitContentAutoFit)
                fit(j, hitTestFitScale(room, contents[j].width, cell.height - 2.0 * cell.topMargin,
                                       contents[j].height));
        return walkAlongX();
    }
    if (cell.layout == KtDb::kCellContentLayoutStackedVertical) {
        // The same sum along y: the height is shared out, while each block may use the full width
        // between the margins.
        double room = cell.height - gaps - fixedHeight - 2.0 * cell.topMargin;
        if (autoFits > 0)
            room /= sharers;
        for (int j = 0; j < count; ++j)
            if (contents[j].kind == kHitContentAutoFit)
                fit(j, hitTestFitScale(cell.width - 2.0 * cell.leftMargin, contents[j].width, room,
                                       contents[j].height));
        return walkAlongY();
    }
    // Flow: side by side while the row of contents leaves room for two text heights, else
    // one below the other.
    double room = cell.width - gaps - fixedWidth - 2.0 * cell.leftMargin;
    // Without auto-fitted blocks the room is left undivided, so a cell of texts alone is judged by
    // all the width that remains.
    if (autoFits > 0)
        room /= sharers;
    // With a text height of 2.5 the limit is 5: a share of 4 stacks the contents, a share of 5
    // keeps them side by side. Once stacked, a block no longer shares its line, so the room is
    // reset to the full width between the margins.
    const bool stacked = room < 2.0 * cell.textHeight;
    if (stacked)
        room = cell.width - 2.0 * cell.leftMargin;
    // The zero height passed as the block's size takes the y axis out of hitTestFitScale, so in
    // the flow layout the width alone sets the scale.
    for (int j = 0; j < count; ++j)
        if (contents[j].kind == kHitContentAutoFit)
            fit(j, hitTestFitScale(room, contents[j].width, 0.0, 0.0));
    return stacked ? walkAlongY() : walkAlongX();
}

// Throws a wide string literal for a missing content or a cell outside the table, so a handler has
// to catch const wchar_t *. Code that cannot vouch for the cell must check it first.
int KtDbTableImp::numContents(int row, int column) const
{
    if (!m_content || row < 0 || column < 0 || row >= numRows() || column >= numColumns())
        throw L"eInvalidInput";
    return m_content->numContents(row, column);
}

// ---- the pick of the table ------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::select(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                                       const KtGeVector3d &viewXDirection, double xAperture,
                                       double yAperture, bool allowOutside, bool inPickFirst,
                                       int &row, int &column,
                                       KtArray<KtDbFullSubentPath> *paths) const
{
    (void)viewXDirection;
    (void)inPickFirst;
    // The plain hit test is used, so a pick on a grid line still yields the cell beside it. On a
    // miss with allowOutside the table counts as picked and cell (0, 0) is reported.
    if (!hitTest(point, viewDirection, xAperture, yAperture, row, column)) {
        if (!allowOutside)
            return Tavo::eSubSelectionSetEmpty;
        row = column = 0;
    }
    // The path names the table as a whole; the cell is returned through row and column. The caller
    // may pass null if it wants the cell alone.
    if (paths)
        paths->append(KtDbFullSubentPath(objectId(), 0, 0));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::selectSubRegion(
        const KtGePoint3d &point1, const KtGePoint3d &point2, const KtGeVector3d &viewDirection,
        const KtGeVector3d &viewXDirection, double xAperture, double yAperture, int selectType,
        bool includeCurrentSelection, bool inPickFirst, KtArray<KtDbFullSubentPath> *paths) const
{
    (void)point1;
    (void)point2;
    (void)viewDirection;
    (void)viewXDirection;
    (void)xAperture;
    (void)yAperture;
    (void)selectType;
    (void)includeCurrentSelection;
    (void)inPickFirst;
    (void)paths;
    return Tavo::eOk;
}

// Appends to the paths already there instead of replacing them. The result is true with or without
// a sub-selection, so a caller has to look at the array to see whether a path was added.
bool KtDbTableImp::reselectSubRegion(KtArray<KtDbFullSubentPath> &paths) const
{
    if (hasSubSelection())
        paths.append(KtDbFullSubentPath(objectId(), 0, 0));
    return true;
}

// ---- the sub-selection ----------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::getSubSelection(int &minRow, int &maxRow, int &minColumn,
                                                int &maxColumn) const
{
    // The bounds are written even when there is no sub-selection, so the status decides whether
    // they mean anything; after clearSubSelection they are all -1.
    minRow = m_subMinRow;
    maxRow = m_subMaxRow;
    minColumn = m_subMinColumn;
    maxColumn = m_subMaxColumn;
    return hasSubSelection() ? Tavo::eOk : Tavo::eSubSelectionSetEmpty;
}

KtCellRange KtDbTableImp::getSubSelection() const
{
    if (!hasSubSelection())
        return {};
    // The range takes top, left, bottom, right, whereas the four-value calls take both rows first
    // and then both columns.
    return {m_subMinRow, m_subMinColumn, m_subMaxRow, m_subMaxColumn};
}

Tavo::ErrorStatus KtDbTableImp::setSubSelection(int minRow, int maxRow, int minColumn,
                                                int maxColumn)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const int rows = numRows();
    const int columns = numColumns();
    // All four values are checked before any member changes, so a refused call leaves the old
    // sub-selection as it was.
    if (minRow < 0 || maxRow < 0 || minColumn < 0 || maxColumn < 0 || minRow >= rows
        || maxRow >= rows || minColumn >= columns || maxColumn >= columns)
        return Tavo::eInvalidInput;
    // The corners may come in either order: rows 4 and 1 are stored as 1 to 4.
    m_subMinRow = std::min(minRow, maxRow);
    m_subMaxRow = std::max(minRow, maxRow);
    m_subMinColumn = std::min(minColumn, maxColumn);
    m_subMaxColumn = std::max(minColumn, maxColumn);
    int row = 0;
    int column = 0;
    // The members must be set first, as getMinMerged and getMaxMerged read the corners from them.
    // If rows 2 to 3 and columns 2 to 3 are asked for and the cells from (1, 1) to (2, 2) are
    // merged, the lower corner moves to (1, 1). The merges looked at are those at the two corner
    // cells.
    if (getMinMerged(row, column)) {
        m_subMinRow = row;
        m_subMinColumn = column;
    }
    if (getMaxMerged(row, column)) {
        m_subMaxRow = row;
        m_subMaxColumn = column;
    }
    // Set last, once the bounds are complete.
    setHasSubSelection(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setSubSelection(const KtCellRange &range)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Reorders the range's corners into rows, then columns; the checks, the sorting and the growth
    // over merges happen in the call.
    return setSubSelection(range.m_topRow, range.m_bottomRow, range.m_leftColumn,
                           range.m_rightColumn);
}

void KtDbTableImp::clearSubSelection()
{
    m_subMinRow = m_subMaxRow = m_subMinColumn = m_subMaxColumn = -1;
    // Bit 0 marks the sub-selection; the other bits of the flags are kept.
    m_selectionFlags &= static_cast<std::uint8_t>(~1u);
}

// Switches the mark alone and leaves the bounds untouched; setSubSelection and clearSubSelection
// keep the two in step.
void KtDbTableImp::setHasSubSelection(bool has)
{
    (void)assertWriteEnabled(true, true);
    if (has)
        m_selectionFlags |= 1u;
    else
        m_selectionFlags &= static_cast<std::uint8_t>(~1u);
}

// Leaves row and column unchanged when the corner cell is not merged, so the result has to be
// checked before they are used.
bool KtDbTableImp::getMinMerged(int &row, int &column) const
{
    KtCellRange range;
    if (!hitTestMergeRange(m_subMinRow, m_subMinColumn, range))
        return false;
    row = range.m_topRow;
    column = range.m_leftColumn;
    return true;
}

// Takes the far end of the merge at the last corner, where getMinMerged takes the near end at the
// first.
bool KtDbTableImp::getMaxMerged(int &row, int &column) const
{
    KtCellRange range;
    if (!hitTestMergeRange(m_subMaxRow, m_subMaxColumn, range))
        return false;
    row = range.m_bottomRow;
    column = range.m_rightColumn;
    return true;
}

// ---- facade ---------------------------------------------------------------------------------

bool KtDbTable::hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                        double xAperture, double yAperture, int &row, int &column) const
{
    // Read access is asserted in the implementation's hitTest, not here.
    return tableImp()->hitTest(point, viewDirection, xAperture, yAperture, row, column);
}

bool KtDbTable::hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                        double xAperture, double yAperture, int &row, int &column, int &content,
                        KtDb::TableHitItem &item) const
{
    return tableImp()->hitTest(point, viewDirection, xAperture, yAperture, row, column, content,
                               item);
}

Tavo::ErrorStatus KtDbTable::select(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                                    const KtGeVector3d &viewXDirection, double xAperture,
                                    double yAperture, bool allowOutside, bool inPickFirst, int &row,
                                    int &column, KtArray<KtDbFullSubentPath> *paths) const
{
    return tableImp()->select(point, viewDirection, viewXDirection, xAperture, yAperture,
                              allowOutside, inPickFirst, row, column, paths);
}

Tavo::ErrorStatus KtDbTable::selectSubRegion(const KtGePoint3d &point1, const KtGePoint3d &point2,
                                             const KtGeVector3d &viewDirection,
                                             const KtGeVector3d &viewXDirection, double xAperture,
                                             double yAperture, int selectType,
                                             bool includeCurrentSelection, bool inPickFirst,
                                             KtArray<KtDbFullSubentPath> *paths) const
{
    return tableImp()->selectSubRegion(point1, point2, viewDirection, viewXDirection, xAperture,
                                       yAperture, selectType, includeCurrentSelection, inPickFirst,
                                       paths);
}

bool KtDbTable::reselectSubRegion(KtArray<KtDbFullSubentPath> &paths) const
{
    return tableImp()->reselectSubRegion(paths);
}

Tavo::ErrorStatus KtDbTable::getSubSelection(int &minRow, int &maxRow, int &minColumn,
                                             int &maxColumn) const
{
    return tableImp()->getSubSelection(minRow, maxRow, minColumn, maxColumn);
}

KtCellRange KtDbTable::getSubSelection() const
{
    return tableImp()->getSubSelection();
}

Tavo::ErrorStatus KtDbTable::setSubSelection(int minRow, int maxRow, int minColumn, int maxColumn)
{
    return tableImp()->setSubSelection(minRow, maxRow, minColumn, maxColumn);
}

Tavo::ErrorStatus KtDbTable::setSubSelection(const KtCellRange &range)
{
    return tableImp()->setSubSelection(range);
}

void KtDbTable::clearSubSelection()
{
    tableImp()->clearSubSelection();
}

bool KtDbTable::hasSubSelection() const
{
    return tableImp()->hasSubSelection();
}

int KtDbTable::numContents(int row, int column) const
{
    // The exception for an invalid cell passes through to the caller of the table.
    return tableImp()->numContents(row, column);
}
