// The sizes of a table: its counts, column widths and row heights, the minimum sizes its
// contents need, its cell margins, the corners of its cells and the placement of their contents.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbField.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableLayout.h"
#include "KtDbTableStyle.h"
#include "PvException.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Lengths below this count as zero throughout the layout.
constexpr double kSizesZero = 1e-10;
// Table-level override keys of the two cell margins.
constexpr int kSizesKeyHorzMargin = 4;
constexpr int kSizesKeyVertMargin = 5;

// Measuring leaves an entity in the cache that its owner deletes; the minimum sizes own theirs.
struct SizesCacheHolder
{
    // Filled by calcTextCell or calcBlockCell, which may leave an entity in m_entity that the
    // holder then owns.
    KtTableCellCalcCache cache;

    SizesCacheHolder() = default;
    // A copy would hold the same entity pointer, and both destructors would delete it.
    SizesCacheHolder(const SizesCacheHolder &) = delete;
    SizesCacheHolder &operator=(const SizesCacheHolder &) = delete;

    ~SizesCacheHolder() { delete cache.m_entity; }
};

// The merge range that holds the cell, false when the cell is not merged.
bool sizesMergeRange(const KtDbTableContent *content, int row, int column, KtCellRange &range)
{
    // The range is written only when the result is true, so callers must not read it after false.
    if (!content || !content->isMerged(row, column))
        return false;
    range = content->getMergeRange(row, column);
    return true;
}

bool sizesIsTopLeft(const KtCellRange &range, int row, int column)
{
    return range.m_topRow == row && range.m_leftColumn == column;
}

// The table format's margins-present flag switches the measures to the table-level margins.
bool sizesUsesTableMargins(const KtDbTableContent *content)
{
    if (!content)
        return false;
    // The content's implementation object is taken to be a KtDbLinkedTableDataImp; the cast does
    // not check it.
    const auto *data =
            static_cast<const KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(content));
    // Three times -1 asks for the format of the table as a whole instead of a row, column or cell.
    // When that format is missing, the measures use the margins of the single cells.
    const KtDbCellStyle *format = data ? data->getStyleData(-1, -1, -1) : nullptr;
    return format && format->m_marginOverride != 0;
}

// The horizontal (left) and vertical (top) margins the measures of a cell use.
void sizesCellMargins(const KtDbTableImp *imp, int row, int column, double &horizontal,
                      double &vertical)
{
    if (sizesUsesTableMargins(imp->getContentPtr())) {
        horizontal = imp->horzCellMargin();
        vertical = imp->vertCellMargin();
        return;
    }
    // Left and top stand for both sides: the measures double these values and do not ask for the
    // right or bottom margin.
    horizontal = imp->margin(row, column, KtDb::kCellMarginLeft);
    vertical = imp->margin(row, column, KtDb::kCellMarginTop);
}

// A scale, rotation or attribute text the content does not hold answers by throwing its text.
double sizesContentScale(const KtDbTableContent *content, int row, int column, int index)
{
    try {
        return content ? content->scale(row, column, index) : 1.0;
    } catch (const wchar_t *) {
        // A scale of 1 leaves the content at its own size, so the neutral answer is 1 here and 0
        // for the rotation below.
        return 1.0;
    }
}

double sizesContentRotation(const KtDbTableContent *content, int row, int column, int index)
{
    try {
        return content ? content->rotation(row, column, index) : 0.0;
    } catch (const wchar_t *) {
        return 0.0;
    }
}

// A box is empty when its maximum lies below its minimum on any axis.
bool sizesExtentsValid(const KtDbExtents &extents)
{
    const KtGePoint3d low = extents.minPoint();
    const KtGePoint3d high = extents.maxPoint();
    // Equality counts as valid, so a flat box, such as that of a horizontal line, still has a
    // size. Callers test this before they transform a box or read its corners.
    return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

// Applies a factor to every column width or row height; an empty total shares the new size
// equally, since there is nothing to scale.
template <class Get, class Set>
void sizesScaleAll(int count, double total, double size, Get get, Set set)
{
    if (count <= 0)
        return;
    // The test also guards the division below. Three columns of width 0 set to a total of 90
    // become 30 each.
    if (std::fabs(total) <= kSizesZero) {
        const double share = size / count;
        for (int i = 0; i < count; ++i)
            set(i, share);
        return;
    }
    // The proportions are kept: widths 10 and 30 set to a total of 80 get the factor 2 and become
    // 20 and 60.
    const double factor = size / total;
    for (int i = 0; i < count; ++i)
        set(i, get(i) * factor);
}

} // namespace

// ---- counts ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::setNumRows(int rows)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (rows <= 0)
        return Tavo::eInvalidInput;
    m_legacyRows = rows;
    setRecomputeTableBlock(true);
    // The content takes both counts at once, so the column count is passed along unchanged. The
    // legacy count must be stored first, because it is what the content receives.
    if (m_content)
        (void)m_content->setSize(m_legacyRows, m_legacyColumns);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setNumColumns(int columns)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (columns <= 0)
        return Tavo::eInvalidInput;
    m_legacyColumns = columns;
    setRecomputeTableBlock(true);
    // As with the rows, both legacy counts go to the content, the new column count having been
    // stored just before.
    if (m_content)
        (void)m_content->setSize(m_legacyRows, m_legacyColumns);
    return Tavo::eOk;
}

// ---- widths and heights ---------------------------------------------------------------------

double KtDbTableImp::columnWidth(int column) const
{
    return m_content ? m_content->columnWidth(column) : 0.0;
}

double KtDbTableImp::rowHeight(int row) const
{
    return m_content ? m_content->rowHeight(row) : 0.0;
}

double KtDbTableImp::width() const
{
    return columnsWidth(0, numColumns());
}

double KtDbTableImp::columnsWidth(int first, std::int64_t count) const
{
    // The end is worked out in 64 bits, since spans computed from merge ranges can exceed an int.
    // With 4 columns, first 2 and count 5, the end is min(4, 7) = 4 and columns 2 and 3 are added.
    // A negative count is taken as 0 and gives 0.0.
    const std::int64_t end =
            std::min<std::int64_t>(numColumns(), first + std::max<std::int64_t>(count, 0));
    double sum = 0.0;
    for (std::int64_t column = first; column < end; ++column)
        sum += columnWidth(static_cast<int>(column));
    return sum;
}

double KtDbTableImp::rowsHeight(int first, std::int64_t count) const
{
    // Rows are bounded in the same way, so a merge range that runs past the last row adds only the
    // rows that exist. The first row is not checked, so callers must not pass a negative one.
    const std::int64_t end =
            std::min<std::int64_t>(numRows(), first + std::max<std::int64_t>(count, 0));
    double sum = 0.0;
    for (std::int64_t row = first; row < end; ++row)
        sum += rowHeight(static_cast<int>(row));
    return sum;
}

Tavo::ErrorStatus KtDbTableImp::setColumnWidth(int column, double width)
{
    // Written as a negation so that NaN, for which every comparison is false, is refused along
    // with negative widths. Infinity passes that comparison and needs the second test.
    if (!(width >= 0.0) || !std::isfinite(width))
        return Tavo::eInvalidInput;
    setRecomputeTableBlock(true);
    if (!m_content)
        return Tavo::eNullObjectPointer;
    try {
        return m_content->setColumnWidth(column, width);
    } catch (const PvErrorStatus &error) {
        // The content throws for a column it does not have; the table answers it.
        return error.errorType();
    }
}

Tavo::ErrorStatus KtDbTableImp::setColumnWidth(double width)
{
    if (!(width >= 0.0) || !std::isfinite(width))
        return Tavo::eInvalidInput;
    for (int column = 0; column < numColumns(); ++column)
        (void)m_content->setColumnWidth(column, width);
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setRowHeight(int row, double height)
{
    if (!(height >= 0.0) || !std::isfinite(height))
        return Tavo::eInvalidInput;
    setRecomputeTableBlock(true);
    return m_content ? m_content->setRowHeight(row, height) : Tavo::eNullObjectPointer;
}

Tavo::ErrorStatus KtDbTableImp::setRowHeight(double height)
{
    if (!(height >= 0.0) || !std::isfinite(height))
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int row = 0; row < numRows(); ++row)
        es = m_content->setRowHeight(row, height);
    return es;
}

// ---- facade ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::setNumRows(int rows)
{
    // The facade methods forward to the implementation object, which does the checks on input and
    // write access.
    return tableImp()->setNumRows(rows);
}

Tavo::ErrorStatus KtDbTable::setNumColumns(int columns)
{
    return tableImp()->setNumColumns(columns);
}

double KtDbTable::width() const
{
    return tableImp()->width();
}

double KtDbTable::columnWidth(int column) const
{
    return tableImp()->columnWidth(column);
}

Tavo::ErrorStatus KtDbTable::setColumnWidth(int column, double width)
{
    return tableImp()->setColumnWidth(column, width);
}

Tavo::ErrorStatus KtDbTable::setColumnWidth(double width)
{
    return tableImp()->setColumnWidth(width);
}

double KtDbTable::rowHeight(int row) const
{
    return tableImp()->rowHeight(row);
}

Tavo::ErrorStatus KtDbTable::setRowHeight(int row, double height)
{
    return tableImp()->setRowHeight(row, height);
}

Tavo::ErrorStatus KtDbTable::setRowHeight(double height)
{
    return tableImp()->setRowHeight(height);
}

Tavo::ErrorStatus KtDbTableImp::setWidth(double width)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A negative factor would turn every column inside out, which no width setter accepts.
    if (!(width >= 0.0) || !std::isfinite(width))
        return Tavo::eInvalidInput;
    if (!m_content)
        return Tavo::eNullObjectPointer;
    // The factor comes from the present total, read through this->width() because the parameter
    // hides the method. The widths go straight to the content, so the recompute mark is set once
    // afterwards and not for each column.
    sizesScaleAll(
            numColumns(), this->width(), width,
            [this](int column) { return m_content->columnWidth(column); },
            [this](int column, double value) { (void)m_content->setColumnWidth(column, value); });
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setHeight(double height)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!(height >= 0.0) || !std::isfinite(height))
        return Tavo::eInvalidInput;
    if (!m_content)
        return Tavo::eNullObjectPointer;
    // Heights are scaled like widths: rows of 5 and 15 set to 40 become 10 and 30, while a table
    // whose rows are all 0 shares the height equally.
    sizesScaleAll(
            numRows(), this->height(), height,
            [this](int row) { return m_content->rowHeight(row); },
            [this](int row, double value) { (void)m_content->setRowHeight(row, value); });
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

// ---- minimum sizes --------------------------------------------------------------------------

double KtDbTableImp::minimumColumnWidth(int column) const
{
    if (!m_content || !KtDbSystemInternals::getImpObject(m_content) || numRows() <= 0)
        return 0.0;
    if (column < 0 || column >= numColumns())
        return 0.0;
    const auto *table = static_cast<const KtDbTable *>(facade());
    // Whether the table-level margins apply is the same for every cell, so it is looked up once
    // before the loop.
    const bool tableMargins = sizesUsesTableMargins(m_content);
    double widest = 0.0;
    for (int row = 0; row < numRows(); ++row) {
        {
            // The cell is measured with width and height 0: the text then has no room to wrap in,
            // so its unwrapped width is what comes back. The block around the holder deletes the
            // measured entity before the style is opened.
            SizesCacheHolder holder;
            if (table->cellType(row, column) == KtDb::kTextCell)
                calcTextCell(table, row, column, 0.0, 0.0, holder.cache, -1);
            else
                calcBlockCell(table, row, column, 0.0, 0.0, holder.cache, -1);
            widest = std::max(widest, holder.cache.m_width);
        }
        // Even an empty cell keeps room for one character of its row's style.
        KtTableStyleReader reader(contentTableStyle(m_content));
        // Without a style there is no text height to reserve, so the row counts only with what its
        // content measured.
        if (!reader.style())
            continue;
        const wchar_t *name = m_content->cellStyle(row, -1);
        const double horizontal =
                tableMargins ? horzCellMargin() : margin(row, column, KtDb::kCellMarginLeft);
        // With a text height of 3 and a margin of 1 the column is at least 5 wide, whatever the
        // cell holds.
        widest = std::max(widest, reader.style()->textHeight(name ? name : L"") + 2.0 * horizontal);
    }
    return widest;
}

double KtDbTableImp::minimumRowHeight(int row) const
{
    if (!m_content || numColumns() <= 0 || row < 0 || row >= numRows())
        return 0.0;
    const auto *table = static_cast<const KtDbTable *>(facade());
    const int columns = numColumns();
    double tallest = 0.0;
    for (int column = 0; column < columns; ++column) {
        // Ranges come from files: spans are bounded by the table.
        std::int64_t span = 1;
        double available = rowHeight(row);
        KtCellRange range;
        if (sizesMergeRange(m_content, row, column, range)) {
            // The top-left cell of a merge range is measured over the whole range, so its text
            // wraps at the full merged width. The other cells of the range get a span of 0 and no
            // room.
            if (sizesIsTopLeft(range, row, column)) {
                // Widened before the subtraction, because a right column of 2147483647 with a left
                // column of 0 would overflow an int when 1 is added. columnsWidth then cuts the
                // span to the columns that exist.
                span = static_cast<std::int64_t>(range.m_rightColumn) - range.m_leftColumn + 1;
                available = rowsHeight(row, std::int64_t{range.m_bottomRow} - row + 1);
            } else {
                span = 0;
                available = 0.0;
            }
        }
        const double width = columnsWidth(column, span);
        SizesCacheHolder holder;
        if (table->cellType(row, column) == KtDb::kTextCell)
            calcTextCell(table, row, column, width, available, holder.cache, -1);
        else
            calcBlockCell(table, row, column, width, available, holder.cache, -1);
        // Each cell is measured at its present width, so the minimum height depends on the column
        // widths: narrower columns wrap the text into more lines and raise it.
        tallest = std::max(tallest, holder.cache.m_height);
    }
    return tallest;
}

double KtDbTableImp::minimumTableWidth() const
{
    double sum = 0.0;
    // Every column measures all its cells, and a text cell or block cell builds an entity for it,
    // so the cost grows with the number of cells. Callers should keep the result and not ask again
    // in a loop.
    for (int column = 0; column < numColumns(); ++column)
        sum += minimumColumnWidth(column);
    return sum;
}

double KtDbTableImp::minimumTableHeight() const
{
    double sum = 0.0;
    for (int row = 0; row < numRows(); ++row)
        sum += minimumRowHeight(row);
    return sum;
}

// ---- table-level margins --------------------------------------------------------------------

namespace {

double sizesTableMargin(const KtDbTableImp *imp, int key, bool horizontal)
{
    KtTableVariant value;
    // The override wins when it holds a double. Otherwise the style decides, and without a
    // readable style the margin is 0.
    if (imp->getValue(key, value) && value.varType() == KtVariant::kDouble)
        return value.getDouble();
    KtTableStyleReader reader(imp->tableStyleIdLazy());
    if (!reader.style())
        return 0.0;
    return horizontal ? reader.style()->horzCellMargin() : reader.style()->vertCellMargin();
}

// An override is kept only while it differs from what the style says.
Tavo::ErrorStatus sizesSetTableMargin(KtDbTableImp *imp, int key, bool horizontal, double margin)
{
    if (!(margin >= 0.0) || !std::isfinite(margin))
        return Tavo::eInvalidInput;
    KtTableStyleReader reader(imp->tableStyleIdLazy());
    // The style is needed for the comparison below, so a table whose style cannot be opened
    // refuses the new margin and keeps its old one.
    if (reader.status() != Tavo::eOk)
        return reader.status();
    const double own =
            horizontal ? reader.style()->horzCellMargin() : reader.style()->vertCellMargin();
    // With a style margin of 0.06, setting 0.1 stores an override and setting 0.06 removes it. The
    // tolerance keeps rounding noise from being stored as an override.
    if (std::fabs(own - margin) > kSizesZero) {
        KtTableVariant value;
        value.setDouble(margin);
        imp->setValue(key, value);
    } else {
        imp->removeValue(key);
    }
    imp->setRecomputeTableBlock(true);
    return Tavo::eOk;
}

} // namespace

double KtDbTableImp::horzCellMargin() const
{
    return sizesTableMargin(this, kSizesKeyHorzMargin, true);
}

Tavo::ErrorStatus KtDbTableImp::setHorzCellMargin(double margin)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return sizesSetTableMargin(this, kSizesKeyHorzMargin, true, margin);
}

double KtDbTableImp::vertCellMargin() const
{
    return sizesTableMargin(this, kSizesKeyVertMargin, false);
}

Tavo::ErrorStatus KtDbTableImp::setVertCellMargin(double margin)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    return sizesSetTableMargin(this, kSizesKeyVertMargin, false, margin);
}

double KtDbTableImp::margin(int row, int column, KtDb::CellMargin kind) const
{
    // This is the margin of a single cell as the content holds it; horzCellMargin and
    // vertCellMargin give the values for the whole table.
    return m_content ? m_content->margin(row, column, kind) : 0.0;
}

void KtDbTableImp::adjustMargin(double &width, double &height) const
{
    // Margins never eat more than five lines of data text.
    const double limit = 5.0 * textHeight(KtDb::kDataRow);
    const double vertical = std::min(limit, vertCellMargin());
    // With a data text height of 0.2 the limit is 1.0, so a margin of 1.5 counts as 1.0 and a
    // height of 3.0 becomes 1.0. A size not larger than both margins together stays as it is, so
    // the result never turns negative. Without a data row textHeight gives 0, the limit is 0 and
    // nothing is taken off.
    if (height > 2.0 * vertical)
        height -= 2.0 * vertical;
    const double horizontal = std::min(limit, horzCellMargin());
    if (width > 2.0 * horizontal)
        width -= 2.0 * horizontal;
}

// ---- cell corners ---------------------------------------------------------------------------

void KtDbTableImp::getCellCorners(int row, int column, KtArray<KtGePoint3d> &points) const
{
    // Positions are measured in the plane of the table from its origin, x to the right. Rows add
    // up along positive y when the table runs upward and along negative y when it runs downward.
    const double above = rowsHeight(0, row);
    const double left = columnsWidth(0, column);
    const bool upward = flowDirection() == KtDb::kBtoT;
    const double y0 = upward ? above : -above;

    double width = 0.0;
    double height = 0.0;
    KtCellRange range;
    if (sizesMergeRange(m_content, row, column, range)) {
        // A cell hidden inside a merge range keeps width and height 0, so its four corners fall on
        // one point. The top-left cell takes the size of the whole range, cut to the rows and
        // columns that exist.
        if (sizesIsTopLeft(range, row, column)) {
            width = columnsWidth(column, std::int64_t{range.m_rightColumn} - column + 1);
            height = rowsHeight(row, std::int64_t{range.m_bottomRow} - row + 1);
        }
    } else {
        width = columnWidth(column);
        height = rowHeight(row);
    }
    // With row heights 10 and 20, row 1 lies between -10 and -30 when running downward and between
    // 30 and 10 when running upward. Top is the larger y in both cases, so callers need not look
    // at the direction.
    const double top = upward ? y0 + height : y0;
    const double bottom = upward ? y0 : y0 - height;
    points.setLogicalLength(4);
    // The order is top left, top right, bottom left, bottom right, so the points do not run round
    // the outline. getCellExtents and attachmentPoint pick corners by these indices.
    points[0] = KtGePoint3d(left, top, 0.0);
    points[1] = KtGePoint3d(left + width, top, 0.0);
    points[2] = KtGePoint3d(left, bottom, 0.0);
    points[3] = KtGePoint3d(left + width, bottom, 0.0);
}

Tavo::ErrorStatus KtDbTableImp::getCellExtents(int row, int column, bool outer,
                                               KtArray<KtGePoint3d> &points) const
{
    if (row < 0 || column < 0 || row >= numRows() || column >= numColumns())
        return Tavo::eInvalidInput;
    getCellCorners(row, column, points);
    if (!outer) {
        // The inner box moves each corner inward by the table-level margins. This has to happen
        // before the transform below, while x and y still run along the edges of the table.
        const double horizontal = horzCellMargin();
        const double vertical = vertCellMargin();
        points[0] += KtGeVector3d(horizontal, -vertical, 0.0);
        points[1] += KtGeVector3d(-horizontal, -vertical, 0.0);
        points[2] += KtGeVector3d(horizontal, vertical, 0.0);
        points[3] += KtGeVector3d(-horizontal, vertical, 0.0);
    }
    const KtGeMatrix3d toWorld = tableTranform(flowDirection());
    for (int i = 0; i < points.length(); ++i)
        points[i].transformBy(toWorld);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::getCellExtents(int row, int column, double &width, double &height,
                                               bool adjustForMargins) const
{
    if (row < 0 || column < 0 || row >= numRows() || column >= numColumns())
        return Tavo::eInvalidInput;
    const KtTableCell *cell = const_cast<KtDbTableImp *>(this)->getCell(row, column);
    if (!cell)
        return Tavo::eInvalidInput;
    // Spans come from files: only the sizes the legacy store holds are added.
    const std::int64_t lastRow = std::min<std::int64_t>(
            static_cast<std::int64_t>(row) + cell->m_mergedRows, m_legacyRowHeights.length());
    for (std::int64_t r = row; r < lastRow; ++r)
        height += m_legacyRowHeights[static_cast<int>(r)];
    const std::int64_t lastColumn =
            std::min<std::int64_t>(static_cast<std::int64_t>(column) + cell->m_mergedColumns,
                                   m_legacyColumnWidths.length());
    for (std::int64_t c = column; c < lastColumn; ++c)
        width += m_legacyColumnWidths[static_cast<int>(c)];
    // The margins come off the size of the whole merged cell, after all its rows and columns have
    // been added.
    if (adjustForMargins)
        adjustMargin(width, height);
    return Tavo::eOk;
}

// ---- placement ------------------------------------------------------------------------------

KtGeMatrix3d KtDbTableImp::tableTranform(KtDb::FlowDirection) const
{
    const KtGeVector3d normalVector = normal();
    KtGeVector3d inPlane = m_direction;
    // The direction is brought into the plane of the table first, so that the angle measured there
    // is the turn about the table's normal.
    inPlane.transformBy(KtGeMatrix3d::worldToPlane(normalVector));
    const double angle = std::atan2(inPlane.y, inPlane.x);
    // The product acts from right to left: turn about the z axis, tilt into the plane of the
    // normal, then move to the position. Another order would turn the table about the world
    // origin. The flow direction plays no part, because getCellCorners has already put it into the
    // sign of y.
    return KtGeMatrix3d::translation(position().asVector())
           * KtGeMatrix3d::planeToWorld(normalVector)
           * KtGeMatrix3d::rotation(angle, KtGeVector3d::kZAxis);
}

KtGePoint3d KtDbTableImp::attachmentPoint(int row, int column) const
{
    // There is no status to return, so a cell outside the table is reported by throwing; callers
    // must be ready for PvErrorStatus.
    if (row < 0 || column < 0 || row >= numRows() || column >= numColumns())
        throw PvErrorStatus(Tavo::eInvalidInput);
    KtArray<KtGePoint3d> corners;
    getCellCorners(row, column, corners);
    const double left = corners[0].x;
    const double right = corners[1].x;
    const double top = corners[0].y;
    const double bottom = corners[2].y;
    KtGePoint3d point;
    const int alignment = this->alignment(row, column);
    // The values 1 to 9 read like a grid, left to right and then down. Alignment 6 gives across 2
    // and down 1: the right edge less the horizontal margin, at half height. For any other value
    // the point stays at the table's own origin.
    if (alignment >= 1 && alignment <= 9) {
        const int across = (alignment - 1) % 3;
        const int down = (alignment - 1) / 3;
        point.x = across == 0   ? left + horzCellMargin()
                  : across == 1 ? left + (right - left) / 2.0
                                : right - horzCellMargin();
        point.y = down == 0   ? top - vertCellMargin()
                  : down == 1 ? bottom + (top - bottom) / 2.0
                              : bottom + vertCellMargin();
    }
    return point.transformBy(tableTranform(flowDirection()));
}

KtGePoint3d KtDbTableImp::attachmentPoint(int, int, int) const
{
    return KtGePoint3d::kOrigin;
}

// ---- measuring a cell -----------------------------------------------------------------------

void KtDbTableImp::calcTextCell(const KtDbTable *table, int row, int column, double width,
                                double height, KtTableCellCalcCache &cache, int content)
{
    const KtDbTableImp *imp = table ? of(table) : nullptr;
    if (!imp)
        return;
    KtDbTableContent *data = imp->getContentPtr();
    KtCellRange range;
    // Only the top-left cell of a merge range shows its content.
    if (content < -1
        || (sizesMergeRange(data, row, column, range) && !sizesIsTopLeft(range, row, column))) {
        cache.m_hasEntity = 0;
        cache.m_width = 0.0;
        cache.m_height = 0.0;
        return;
    }
    // -1 stands for the cell as a whole and is measured through its first content.
    const int index = content == -1 ? 0 : content;
    const KtDb::RotationAngle turn = table->textRotation(row, column);
    const KtString text = table->textString(row, column, index);
    const KtDbObjectId fieldId = table->fieldId(row, column, index);
    const double textHeight = table->textHeight(row, column, index);
    // A quarter turn swaps the roles of width and height, both for the room the text gets and for
    // the size of an empty cell.
    const bool rotated = turn == KtDb::kDegrees090 || turn == KtDb::kDegrees270;

    if (fieldId.isNull() && text.isEmpty()) {
        // An empty cell needs one line of its text height.
        double horizontal = 0.0;
        double vertical = 0.0;
        sizesCellMargins(imp, row, column, horizontal, vertical);
        // The line is taken as 4/3 of the text height, and one character as wide as the text
        // height. With height 3 and margins 1 an upright cell needs 5 by 6, a rotated one 6 by 5.
        const double across = rotated ? textHeight * 4.0 / 3.0 : textHeight;
        const double down = rotated ? textHeight : textHeight * 4.0 / 3.0;
        cache.m_hasEntity = 0;
        cache.m_width = across + 2.0 * horizontal;
        cache.m_height = down + 2.0 * vertical;
        return;
    }

    auto mtext = std::make_unique<KtDbMText>();
    mtext->setDatabaseDefaults(table->database());
    // Text turned by a quarter runs along the height of the cell, so it wraps at the height less
    // the vertical margins. With height 10 and a top margin of 1 the room is 8.
    const double room = rotated ? height - 2.0 * imp->margin(row, column, KtDb::kCellMarginTop)
                                : width - 2.0 * imp->margin(row, column, KtDb::kCellMarginLeft);
    // A cell narrower than its margins leaves the text unwrapped.
    (void)mtext->setWidth(std::max(room, 0.0));
    (void)mtext->setTextStyle(table->textStyle(row, column, index));
    (void)mtext->setTextHeight(textHeight);
    (void)mtext->setColor(table->contentColor(row, column, index));
    (void)mtext->setRotation(sizesContentRotation(data, row, column, index));
    (void)mtext->setAttachment(
            static_cast<KtDbMText::AttachmentPoint>(table->alignment(row, column)));
    (void)mtext->setFlowDirection(KtDbMText::kByStyle);

    bool attached = false;
    const KtRxClass *fieldClass = KtDbField::desc();
    KtDbObject *object = nullptr;
    if (!fieldId.isNull() && fieldClass
        && ktdbOpenKtDbObject(object, fieldId, KtDb::kForWrite, fieldClass) == Tavo::eOk) {
        if (KtDbField *field = KtDbField::cast(object)) {
            KtValue value;
            // The value goes back into the cell only when the field is initialized or modified and
            // yields a value. Measuring a cell with a field can therefore write to the table,
            // although the table comes in as const.
            if ((field->state() & (KtDbField::kInitialized | KtDbField::kModified)) != 0
                && field->getValue(value) == Tavo::eOk && data) {
                // The cell shows the field's current value, even a cell locked against edits.
                const bool editable = data->isContentEditable(row, column);
                // The state is read before it is cleared, so that the same lock can be put back
                // after the write.
                const KtDb::CellState state = data->cellState(row, column);
                if (!editable)
                    (void)data->setCellState(row, column, static_cast<KtDb::CellState>(0));
                (void)const_cast<KtDbTable *>(table)->setValue(row, column, index, value);
                if (!editable)
                    (void)data->setCellState(row, column, state);
            }
            KtDbObjectId attachedId;
            attached = mtext->setField(L"TEXT", field, attachedId) == Tavo::eOk;
        }
        (void)object->close();
    }
    // Without a field, or one that cannot be attached here, the text stands for it.
    if (!attached)
        (void)mtext->setContents(text.kwszPtr());

    static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext.get()))->m_tableOwner = 1;
    // From here the cache decides who owns the text: the layout may keep it in m_entity, where the
    // owner of the cache deletes it. If the cache holds something else afterwards, the text is
    // deleted here.
    KtDbMText *measured = mtext.release();
    g_calcMtextLayeroutInCell(table, imp, row, column, width, height, measured, &cache);
    if (cache.m_entity != measured)
        delete measured;
}

void KtDbTableImp::calcBlockCell(const KtDbTable *table, int row, int column, double width,
                                 double height, KtTableCellCalcCache &cache, int content)
{
    const KtDbTableImp *imp = table ? of(table) : nullptr;
    if (!imp || content < -1)
        return;
    const KtDbTableContent *data = imp->getContentPtr();
    const int index = content == -1 ? 0 : content;
    const KtDbObjectId blockId = table->blockTableRecordId(row, column, index);
    auto reference = std::make_unique<KtDbBlockReference>();
    reference->setDatabaseDefaults(table->database());
    // A cell without a usable block measures 0 by 0. The reference is still held by the unique
    // pointer and is freed on this return.
    if (blockId.isNull() || reference->setBlockTableRecord(blockId) != Tavo::eOk) {
        cache.m_width = 0.0;
        cache.m_height = 0.0;
        return;
    }
    KtDbExtents extents;
    (void)reference->getGeomExtents(extents);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(sizesContentRotation(data, row, column, index),
                                                     KtGeVector3d::kZAxis);
    // The corners of an empty box mean nothing, and turning them could make the box look valid, so
    // it is left alone. The reference gets the same turn below, which keeps it in line with its
    // box.
    if (sizesExtentsValid(extents))
        extents.transformBy(turn);
    (void)reference->transformBy(turn);

    KtDbObject *object = nullptr;
    const KtRxClass *recordClass = KtDbBlockTableRecord::desc();
    if (recordClass
        && ktdbOpenKtDbObject(object, blockId, KtDb::kForRead, recordClass) == Tavo::eOk) {
        const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
        KtDbBlockTableRecordIterator *iterator = nullptr;
        if (record && record->hasAttributeDefinitions()
            && record->newIterator(iterator) == Tavo::eOk && iterator) {
            // Attribute definitions are placed relative to the origin of the block. With an origin
            // of (5, 5, 0), a definition at (6, 5, 0) yields an attribute at (1, 0, 0), which
            // matches a reference inserted at zero.
            const KtGeMatrix3d toOrigin = KtGeMatrix3d::translation(-record->origin().asVector());
            for (; !iterator->done(); iterator->step()) {
                KtDbEntity *entity = nullptr;
                // An entity that cannot be opened is skipped, and the others still count towards
                // the size.
                if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (const auto *definition = KtDbAttributeDefinition::cast(entity)) {
                    auto *attribute = new KtDbAttribute;
                    attribute->setDatabaseDefaults(table->database());
                    (void)attribute->setAttributeFromBlock(definition, toOrigin);
                    wchar_t *value = nullptr;
                    if (table->getBlockAttributeValue(row, column, index, definition->objectId(),
                                                      value)
                                == Tavo::eOk
                        && value)
                        (void)attribute->setTextString(value);
                    // The text has already been given to the attribute, so the buffer can be
                    // freed. The copy into a void pointer is there because the variable is passed
                    // to ktutDelBuffer itself.
                    void *buffer = value;
                    ktutDelBuffer(buffer);
                    KtDbExtents own;
                    // The box is taken before the attribute is turned, so it is turned separately
                    // here. Attributes only enlarge a box the block already has; they do not make
                    // one for a block that measured as empty.
                    if (attribute->getGeomExtents(own) == Tavo::eOk && sizesExtentsValid(own)
                        && sizesExtentsValid(extents)) {
                        own.transformBy(turn);
                        extents.addExt(own);
                    }
                    (void)attribute->transformBy(turn);
                    // An attribute the reference refuses still belongs to this function and is
                    // deleted; one it accepts must not be.
                    if (reference->appendAttribute(attribute) != Tavo::eOk)
                        delete attribute;
                }
                (void)entity->close();
            }
        }
        delete iterator;
        (void)object->close();
    }

    // An empty block measures as a point at its origin.
    KtGePoint3d minimum = sizesExtentsValid(extents) ? extents.minPoint() : KtGePoint3d::kOrigin;
    KtGePoint3d maximum = sizesExtentsValid(extents) ? extents.maxPoint() : KtGePoint3d::kOrigin;
    const double extentWidth = maximum.x - minimum.x;
    const double extentHeight = maximum.y - minimum.y;
    const bool autoScale = table->isAutoScale(row, column, index);
    const double scale = sizesContentScale(data, row, column, index);

    if (content != -1) {
        // A single content is measured bare, without margins. An auto-scaled one keeps its natural
        // size and reports a scale of 0 in place of a factor, since the fit is worked out only for
        // the whole cell.
        const double factor = autoScale ? 1.0 : scale;
        cache.m_height = extentHeight * factor;
        cache.m_width = extentWidth * factor;
        cache.m_position[0] = minimum.x * factor;
        cache.m_position[1] = minimum.y * factor;
        cache.m_position[2] = minimum.z * factor;
        cache.m_scale = autoScale ? 0.0 : scale;
    } else {
        const double left = imp->margin(row, column, KtDb::kCellMarginLeft);
        const double top = imp->margin(row, column, KtDb::kCellMarginTop);
        double factor = scale;
        if (autoScale) {
            // The smaller factor makes the block fit both ways. A block of 4 by 2 in a cell of 10
            // by 5 with margins of 1 gives 8 / 4 = 2 and 3 / 2 = 1.5, so 1.5 is used. A flat side
            // counts as 1, which avoids a division by zero.
            const double sx =
                    std::fabs(extentWidth) <= kSizesZero ? 1.0 : (width - 2.0 * left) / extentWidth;
            const double sy = std::fabs(extentHeight) <= kSizesZero
                                      ? 1.0
                                      : (height - 2.0 * top) / extentHeight;
            factor = std::min(sx, sy);
        }
        minimum = KtGePoint3d(minimum.x * factor, minimum.y * factor, minimum.z * factor);
        maximum = KtGePoint3d(maximum.x * factor, maximum.y * factor, maximum.z * factor);
        // The insertion point needs the corners after scaling, so both are multiplied by the
        // factor first.
        const KtGePoint3d insert =
                getInsertPoint(table, row, column, width, height, minimum, maximum);
        // An auto-scaled block adapts to the cell and so asks for no minimum size. A block with a
        // fixed scale does: 4 wide at scale 2 with margins of 1 needs 10.
        cache.m_width = autoScale ? 0.0 : (maximum.x - minimum.x) + 2.0 * left;
        cache.m_height = autoScale ? 0.0 : (maximum.y - minimum.y) + 2.0 * top;
        cache.m_scale = factor;
        cache.m_position[0] = insert.x;
        cache.m_position[1] = insert.y;
        cache.m_position[2] = 0.0;
    }
    cache.m_hasEntity = 1;
    // Ownership passes to the cache, whose owner must delete the entity, as SizesCacheHolder does.
    cache.m_entity = reference.release();
}

KtGePoint3d getInsertPoint(const KtDbTable *table, int row, int column, double width, double height,
                           const KtGePoint3d &minimum, const KtGePoint3d &maximum)
{
    if (!table)
        return KtGePoint3d::kOrigin;
    const int alignment = table->alignment(row, column);
    if (alignment < 1 || alignment > 9)
        return KtGePoint3d::kOrigin;
    // The alignment is split as in attachmentPoint: the remainder picks left, centre or right and
    // the quotient top, middle or bottom.
    const int across = (alignment - 1) % 3;
    const int down = (alignment - 1) / 3;
    double x = 0.0;
    // The result is the shift that brings the box to its place, so the box's own offset is taken
    // out. For a width of 10, margins of 1 and a box from x = 2 to 6, left gives -1, centre 1 and
    // right 3, which puts the box at 1 to 5, 3 to 7 and 5 to 9.
    if (across == 0)
        x = table->margin(row, column, KtDb::kCellMarginLeft) - minimum.x;
    else if (across == 1)
        x = (width - (maximum.x - minimum.x)) / 2.0 - minimum.x;
    else
        x = width - maximum.x - table->margin(row, column, KtDb::kCellMarginRight);
    // Rows running upward put the cell's bottom at y = 0, downward its top.
    const bool upward = table->flowDirection() == KtDb::kBtoT;
    const double centre = (height - (maximum.y - minimum.y)) / 2.0;
    double y = 0.0;
    if (down == 0) {
        const double top = table->margin(row, column, KtDb::kCellMarginTop);
        // For a height of 10, a top margin of 1 and a box from y = 0 to 4, this gives 5 when rows
        // run upward and -5 when they run downward. The top of the box lands at 9 or at -1, one
        // margin below the top of the cell.
        y = upward ? height - (maximum.y + top) : -maximum.y - top;
    } else if (down == 1) {
        // With the same numbers the free space on each side is 3. Upward the box lies from 3 to 7,
        // downward from -7 to -3.
        y = upward ? centre - minimum.y : -(maximum.y + centre);
    } else {
        const double bottom = table->margin(row, column, KtDb::kCellMarginBottom);
        // A bottom margin of 1 puts the lower edge of the box at 1 when running upward, and at -9
        // in a cell reaching down to -10.
        y = upward ? bottom - minimum.y : bottom - height - minimum.y;
    }
    return KtGePoint3d(x, y, 0.0);
}

Tavo::ErrorStatus KtDbTable::setWidth(double width)
{
    return tableImp()->setWidth(width);
}

Tavo::ErrorStatus KtDbTable::setHeight(double height)
{
    return tableImp()->setHeight(height);
}

double KtDbTable::minimumColumnWidth(int column) const
{
    return tableImp()->minimumColumnWidth(column);
}

double KtDbTable::minimumRowHeight(int row) const
{
    return tableImp()->minimumRowHeight(row);
}

double KtDbTable::minimumTableWidth() const
{
    return tableImp()->minimumTableWidth();
}

double KtDbTable::minimumTableHeight() const
{
    return tableImp()->minimumTableHeight();
}

double KtDbTable::horzCellMargin() const
{
    return tableImp()->horzCellMargin();
}

Tavo::ErrorStatus KtDbTable::setHorzCellMargin(double margin)
{
    return tableImp()->setHorzCellMargin(margin);
}

double KtDbTable::vertCellMargin() const
{
    return tableImp()->vertCellMargin();
}

Tavo::ErrorStatus KtDbTable::setVertCellMargin(double margin)
{
    return tableImp()->setVertCellMargin(margin);
}

double KtDbTable::margin(int row, int column, KtDb::CellMargin kind) const
{
    return tableImp()->margin(row, column, kind);
}

Tavo::ErrorStatus KtDbTable::getCellExtents(int row, int column, bool outer,
                                            KtArray<KtGePoint3d> &points) const
{
    // The corners come back in world coordinates, in the order set by getCellCorners.
    return tableImp()->getCellExtents(row, column, outer, points);
}

Tavo::ErrorStatus KtDbTable::getCellExtents(int row, int column, double &width, double &height,
                                            bool adjustForMargins) const
{
    return tableImp()->getCellExtents(row, column, width, height, adjustForMargins);
}

KtGePoint3d KtDbTable::attachmentPoint(int row, int column) const
{
    // The exception for a cell outside the table passes through to the caller.
    return tableImp()->attachmentPoint(row, column);
}

KtGePoint3d KtDbTable::attachmentPoint(int row, int column, int content) const
{
    return tableImp()->attachmentPoint(row, column, content);
}
