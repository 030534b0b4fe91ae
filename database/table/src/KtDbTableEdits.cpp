// Structural edits of a table, text rotation and block cells.

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "TavoMemory.h"

#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr double kEditsPi = 3.14159265358979323846;
// Angles, widths and heights count as zero within this.
constexpr double kEditsZeroTolerance = 1e-10;

// A width or height a new row or column can take: finite and above zero.
bool editsIsSize(double size)
{
    return std::isfinite(size) && size > kEditsZeroTolerance;
}

// A rectangle of existing cells, given as minimum and maximum row and column.
bool editsIsCellRange(int minRow, int maxRow, int minColumn, int maxColumn, int rows, int columns)
{
    return minRow >= 0 && minColumn >= 0 && maxRow >= minRow && maxColumn >= minColumn
           && maxRow < rows && maxColumn < columns;
}

// The content's merge range of a cell that belongs to no merge is four zeros.
bool editsIsMerge(const KtCellRange &range)
{
    return range.m_bottomRow != 0 || range.m_rightColumn != 0;
}

// The content record of a cell's content, null when the cell or the content is missing.
const KtDbCellContent *editsCellContent(const KtDbTableContent *content, int row, int column,
                                        int index)
{
    if (!content)
        return nullptr;
    const auto *data =
            static_cast<const KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(content));
    const KtDbCellData *cell = data ? data->getCell(row, column) : nullptr;
    if (!cell || index < 0 || index >= cell->m_contents.length())
        return nullptr;
    return &cell->m_contents[index];
}

// A new copy of text for the caller to free; the empty text stands for none.
Tavo::ErrorStatus editsCopyText(const wchar_t *text, wchar_t *&out)
{
    return ktutNewString(text ? text : L"", out);
}

// A block table record open for read while this lives.
class EditsBlock
{
public:
    explicit EditsBlock(const KtDbObjectId &id) : m_record(id, KtDb::kForRead) {}

    Tavo::ErrorStatus status() const { return m_record.openStatus(); }

    // Hands the block's attribute definitions in their order to visit, each open for read
    // during the call, until visit answers true.
    template <class Visit> void forEachAttributeDefinition(Visit visit) const
    {
        if (!m_record.object() || !m_record->hasAttributeDefinitions())
            return;
        KtDbBlockTableRecordIterator *raw = nullptr;
        if (m_record->newIterator(raw) != Tavo::eOk || !raw)
            return;
        const std::unique_ptr<KtDbBlockTableRecordIterator> iterator(raw);
        for (; !iterator->done(); iterator->step()) {
            KtDbEntity *entity = nullptr;
            if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            const KtDbAttributeDefinition *definition = KtDbAttributeDefinition::cast(entity);
            const bool stop = definition && visit(*definition);
            (void)entity->close();
            if (stop)
                return;
        }
    }

private:
    KtDbObjectPointer<KtDbBlockTableRecord> m_record;
};

} // namespace

// ---- layout of a new table --------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::generateLayout()
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (isNewObject() && m_content && numRows() > 0) {
        // Cell styles are names of a table style: without one the content would throw, so the
        // database's current style is taken first, as the readers do, and without any style the
        // rows keep none.
        if (contentTableStyle(m_content).isNull())
            (void)tableStyleIdLazy();
        if (!contentTableStyle(m_content).isNull()) {
            static const wchar_t *const kStyles[] = {L"_TITLE", L"_HEADER", L"_DATA"};
            for (int row = 0; row < numRows(); ++row)
                (void)m_content->setCellStyle(row, -1, kStyles[row < 2 ? row : 2]);
        }
    }
    const int rows = m_legacyRows > 0 ? m_legacyRows : 0;
    const int columns = m_legacyColumns > 0 ? m_legacyColumns : 0;
    // Storage kept from a shrink holds old records: what grows is set to defaults.
    const int oldRows = m_legacyCells.length();
    m_legacyCells.setLogicalLength(rows);
    for (int row = 0; row < rows; ++row) {
        KtArray<KtTableCell> &cells = m_legacyCells[row];
        const int oldColumns = row < oldRows ? cells.length() : 0;
        cells.setLogicalLength(columns);
        for (int column = oldColumns; column < columns; ++column)
            cells[column] = KtTableCell();
    }
    const auto resize = [](KtArray<double> &sizes, int length) {
        const int old = sizes.length();
        sizes.setLogicalLength(length);
        for (int i = old; i < length; ++i)
            sizes[i] = 0.0;
    };
    resize(m_legacyRowHeights, numRows());
    resize(m_legacyColumnWidths, numColumns());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTable::generateLayout()
{
    return tableImp()->generateLayout();
}

// ---- text rotation --------------------------------------------------------------------------

KtDb::RotationAngle KtDbTableImp::textRotation(int row, int column) const
{
    assertReadEnabled();
    if (!m_content)
        return KtDb::kDegrees000;
    const double angle = m_content->rotation(row, column);
    if (std::fabs(angle) <= kEditsZeroTolerance)
        return KtDb::kDegrees000;
    if (std::fabs(angle - kEditsPi / 2.0) <= kEditsZeroTolerance)
        return KtDb::kDegrees090;
    if (std::fabs(angle - kEditsPi) <= kEditsZeroTolerance
        || std::fabs(angle + kEditsPi) <= kEditsZeroTolerance)
        return KtDb::kDegrees180;
    if (std::fabs(angle - 3.0 * kEditsPi / 2.0) <= kEditsZeroTolerance)
        return KtDb::kDegrees270;
    return KtDb::kDegrees000;
}

Tavo::ErrorStatus KtDbTableImp::setTextRotation(int row, int column, KtDb::RotationAngle angle)
{
    return editContentAndBlock([&](KtDbTableContent *data) {
        const int quarter = angle >= KtDb::kDegrees000 && angle <= KtDb::kDegrees270 ? angle : 0;
        return data->setRotation(row, column, quarter * kEditsPi / 2.0);
    });
}

// ---- auto scale and block table records -------------------------------------------------------

bool KtDbTableImp::isAutoScale(int row, int column) const
{
    assertReadEnabled();
    return m_content && m_content->isAutoScale(row, column);
}

bool KtDbTableImp::isAutoScale(int row, int column, int content) const
{
    assertReadEnabled();
    return m_content && m_content->isAutoScale(row, column, content);
}

Tavo::ErrorStatus KtDbTableImp::setAutoScale(int row, int column, bool autoScale)
{
    return editContentAndBlock(
            [&](KtDbTableContent *data) { return data->setAutoScale(row, column, autoScale); });
}

Tavo::ErrorStatus KtDbTableImp::setAutoScale(int row, int column, int content, bool autoScale)
{
    return editContentAndBlock([&](KtDbTableContent *data) {
        return data->setAutoScale(row, column, content, autoScale);
    });
}

KtDbObjectId KtDbTableImp::blockTableRecordId(int row, int column) const
{
    assertReadEnabled();
    return m_content ? m_content->getBlockTableRecordId(row, column) : KtDbObjectId();
}

KtDbObjectId KtDbTableImp::blockTableRecordId(int row, int column, int content) const
{
    assertReadEnabled();
    return m_content ? m_content->getBlockTableRecordId(row, column, content) : KtDbObjectId();
}

Tavo::ErrorStatus KtDbTableImp::setBlockTableRecordId(int row, int column, const KtDbObjectId &id,
                                                      bool autoFit)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (id.isNull() || !id.isValid())
        return Tavo::eInvalidInput;
    // Negative indices and rows the legacy grid has not been sized for find no cell.
    KtTableCell *cell = row < m_legacyRows ? getCell(row, column) : nullptr;
    if (!cell || cell->m_cellType != KtDb::kBlockCell)
        return Tavo::eInvalidInput;
    if (cell->m_valueLock)
        return Tavo::eOk;
    // Opened before anything is stored, so that a block that does not open changes nothing.
    EditsBlock block(id);
    if (block.status() != Tavo::eOk)
        return block.status();
    cell->m_objectId = id;
    cell->m_blockOption = autoFit ? 1 : 0;
    int index = 0;
    block.forEachAttributeDefinition([cell, &index](const KtDbAttributeDefinition &definition) {
        if (definition.isConstant())
            return false;
        KtTableAttrDef attribute;
        attribute.attDefId = definition.objectId();
        attribute.index = ++index;
        (void)cell->m_attributes.append(attribute);
        return false;
    });
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setBlockTableRecordId(int row, int column, int content,
                                                      const KtDbObjectId &id, bool autoFit)
{
    // The block and its fitting belong to the cell; the content index picks nothing.
    (void)content;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!m_content)
        return Tavo::eNullObjectPointer;
    if (m_content->numContents(row, column) == 0)
        (void)m_content->createContent(row, column, -1);
    // A block that was not stored must not hide behind the answer of the fitting.
    const Tavo::ErrorStatus stored = m_content->setBlockTableRecordId(row, column, id);
    if (stored != Tavo::eOk)
        return stored;
    setRecomputeTableBlock(true);
    return m_content->setAutoScale(row, column, autoFit);
}

double KtDbTableImp::blockScale(int row, int column) const
{
    assertReadEnabled();
    if (!m_content)
        return 0.0;
    // The content throws for an address without a record; a reader of the table answers its
    // default instead.
    try {
        return m_content->scale(row, column);
    } catch (const wchar_t *) {
        return 0.0;
    }
}

Tavo::ErrorStatus KtDbTableImp::setBlockScale(int row, int column, double scale)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtTableCell *cell = row < m_legacyRows ? getCell(row, column) : nullptr;
    if (!cell || cell->m_cellType != KtDb::kBlockCell)
        return Tavo::eInvalidInput;
    cell->m_blockScale = scale;
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

double KtDbTableImp::blockRotation(int row, int column) const
{
    assertReadEnabled();
    return m_content ? m_content->rotation(row, column) : 0.0;
}

Tavo::ErrorStatus KtDbTableImp::setBlockRotation(int row, int column, double rotation)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtTableCell *cell = row < m_legacyRows ? getCell(row, column) : nullptr;
    if (!cell || cell->m_cellType != KtDb::kBlockCell)
        return Tavo::eInvalidInput;
    cell->m_blockRotation = rotation;
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

// ---- attribute values of block cells ----------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::getBlockAttributeValue(int row, int column,
                                                       const KtDbObjectId &attDefId,
                                                       wchar_t *&text) const
{
    assertReadEnabled();
    text = nullptr;
    if (!m_content)
        return Tavo::eNullObjectPointer;
    const KtString value = m_content->getBlockAttributeValue(row, column, attDefId);
    return editsCopyText(value.kwszPtr(), text);
}

Tavo::ErrorStatus KtDbTableImp::getBlockAttributeValue(int row, int column, int content,
                                                       const KtDbObjectId &attDefId,
                                                       wchar_t *&text) const
{
    assertReadEnabled();
    text = nullptr;
    const KtDbCellContent *cellContent = editsCellContent(m_content, row, column, content);
    if (!cellContent || cellContent->m_contentType != KtDb::kCellContentTypeBlock)
        return Tavo::eInvalidInput;
    for (const KtDbAttrContent &attribute : cellContent->m_attributes) {
        if (attribute.m_attDefId == attDefId)
            return editsCopyText(attribute.m_value.kwszPtr(), text);
    }
    if (cellContent->m_objectId.isNull())
        return Tavo::eInvalidInput;
    // The cell holds no value of its own for the attribute: the definition's default text.
    EditsBlock block(cellContent->m_objectId);
    if (block.status() != Tavo::eOk)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus result = Tavo::eInvalidInput;
    block.forEachAttributeDefinition([&](const KtDbAttributeDefinition &definition) {
        if (definition.objectId() != attDefId)
            return false;
        result = editsCopyText(definition.textStringConst(), text);
        return true;
    });
    return result;
}

Tavo::ErrorStatus KtDbTableImp::setBlockAttributeValue(int row, int column,
                                                       const KtDbObjectId &attDefId,
                                                       const wchar_t *text)
{
    return editContentAndBlock([&](KtDbTableContent *data) {
        return data->setBlockAttributeValue(row, column, attDefId, text);
    });
}

Tavo::ErrorStatus KtDbTableImp::setBlockAttributeValue(int row, int column, int content,
                                                       const KtDbObjectId &attDefId,
                                                       const wchar_t *text)
{
    return editContentAndBlock([&](KtDbTableContent *data) {
        return data->setBlockAttributeValue(row, column, content, attDefId, text);
    });
}

// ---- rows and columns -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::insertColumns(int column, double width, int count)
{
    return editContent([&](KtDbTableContent *data) {
        if (!editsIsSize(width) || count > INT_MAX - numColumns())
            return Tavo::eInvalidInput;
        const int first = data->insertColumn(column, count);
        for (int i = 0; i < count; ++i)
            (void)setColumnWidth(first + i, width);
        if (count > 0)
            setRecomputeTableBlock(true);
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbTableImp::deleteColumns(int column, int count)
{
    return editContentAndBlock([&](KtDbTableContent *data) {
        // What the content would refuse, checked here without its sum overflowing.
        if (column >= 0 && count > numColumns() - column)
            return Tavo::eInvalidInput;
        return data->deleteColumn(column, count);
    });
}

Tavo::ErrorStatus KtDbTableImp::insertRows(int row, double height, int count)
{
    return editContent([&](KtDbTableContent *data) {
        if (!editsIsSize(height) || count > INT_MAX - numRows())
            return Tavo::eInvalidInput;
        const int first = data->insertRow(row, count);
        for (int i = 0; i < count; ++i)
            (void)setRowHeight(first + i, height);
        if (count > 0)
            setRecomputeTableBlock(true);
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbTableImp::deleteRows(int row, int count)
{
    return editContentAndBlock([&](KtDbTableContent *data) { return data->deleteRow(row, count); });
}

// ---- merging ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTableImp::mergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!m_content)
        return Tavo::eNullObjectPointer;
    // Bounded by the rows and columns the content has: the legacy counts lag behind inserted
    // and deleted rows until the legacy store is brought up to date.
    if (!editsIsCellRange(minRow, maxRow, minColumn, maxColumn, numRows(), numColumns()))
        return Tavo::eInvalidInput;
    const KtCellRange requested(minRow, minColumn, maxRow, maxColumn);
    const KtCellRange current = m_content->getMergeRange(minRow, minColumn);
    if (editsIsMerge(current) && current == requested)
        return Tavo::eOk;
    // Every merge the new one overlaps goes, so that no cell ends up in two merges.
    for (int row = minRow; row <= maxRow; ++row) {
        for (int column = minColumn; column <= maxColumn; ++column) {
            for (KtCellRange range = m_content->getMergeRange(row, column); editsIsMerge(range);) {
                (void)m_content->unmerge(range);
                const KtCellRange next = m_content->getMergeRange(row, column);
                if (next == range)
                    break;
                range = next;
            }
        }
    }
    (void)m_content->merge(requested);
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::unmergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!editsIsCellRange(minRow, maxRow, minColumn, maxColumn, numRows(), numColumns()))
        return Tavo::eInvalidInput;
    if (!m_content)
        return Tavo::eNullObjectPointer;
    const KtCellRange requested(minRow, minColumn, maxRow, maxColumn);
    const KtCellRange current = m_content->getMergeRange(minRow, minColumn);
    if (!editsIsMerge(current) || !(current == requested))
        return Tavo::eOk;
    const Tavo::ErrorStatus result = m_content->unmerge(requested);
    if (result == Tavo::eOk)
        setRecomputeTableBlock(true);
    return result;
}

bool KtDbTableImp::isMergedCell(int row, int column, int *minRow, int *maxRow, int *minColumn,
                                int *maxColumn) const
{
    assertReadEnabled();
    if (!m_content)
        return false;
    const KtCellRange range = m_content->getMergeRange(row, column);
    if (!editsIsMerge(range))
        return false;
    if (minRow)
        *minRow = range.m_topRow;
    if (maxRow)
        *maxRow = range.m_bottomRow;
    if (minColumn)
        *minColumn = range.m_leftColumn;
    if (maxColumn)
        *maxColumn = range.m_rightColumn;
    return true;
}

// ---- facade ---------------------------------------------------------------------------------

KtDb::RotationAngle KtDbTable::textRotation(int row, int column) const
{
    return tableImp()->textRotation(row, column);
}

Tavo::ErrorStatus KtDbTable::setTextRotation(int row, int column, KtDb::RotationAngle angle)
{
    return tableImp()->setTextRotation(row, column, angle);
}

bool KtDbTable::isAutoScale(int row, int column) const
{
    return tableImp()->isAutoScale(row, column);
}

bool KtDbTable::isAutoScale(int row, int column, int content) const
{
    return tableImp()->isAutoScale(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setAutoScale(int row, int column, bool autoScale)
{
    return tableImp()->setAutoScale(row, column, autoScale);
}

Tavo::ErrorStatus KtDbTable::setAutoScale(int row, int column, int content, bool autoScale)
{
    return tableImp()->setAutoScale(row, column, content, autoScale);
}

KtDbObjectId KtDbTable::blockTableRecordId(int row, int column) const
{
    return tableImp()->blockTableRecordId(row, column);
}

KtDbObjectId KtDbTable::blockTableRecordId(int row, int column, int content) const
{
    return tableImp()->blockTableRecordId(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setBlockTableRecordId(int row, int column, const KtDbObjectId &id,
                                                   bool autoFit)
{
    return tableImp()->setBlockTableRecordId(row, column, id, autoFit);
}

Tavo::ErrorStatus KtDbTable::setBlockTableRecordId(int row, int column, int content,
                                                   const KtDbObjectId &id, bool autoFit)
{
    return tableImp()->setBlockTableRecordId(row, column, content, id, autoFit);
}

double KtDbTable::blockScale(int row, int column) const
{
    return tableImp()->blockScale(row, column);
}

Tavo::ErrorStatus KtDbTable::setBlockScale(int row, int column, double scale)
{
    return tableImp()->setBlockScale(row, column, scale);
}

double KtDbTable::blockRotation(int row, int column) const
{
    return tableImp()->blockRotation(row, column);
}

Tavo::ErrorStatus KtDbTable::setBlockRotation(int row, int column, double rotation)
{
    return tableImp()->setBlockRotation(row, column, rotation);
}

Tavo::ErrorStatus KtDbTable::getBlockAttributeValue(int row, int column,
                                                    const KtDbObjectId &attDefId,
                                                    wchar_t *&text) const
{
    return tableImp()->getBlockAttributeValue(row, column, attDefId, text);
}

Tavo::ErrorStatus KtDbTable::getBlockAttributeValue(int row, int column, int content,
                                                    const KtDbObjectId &attDefId,
                                                    wchar_t *&text) const
{
    return tableImp()->getBlockAttributeValue(row, column, content, attDefId, text);
}

Tavo::ErrorStatus KtDbTable::setBlockAttributeValue(int row, int column,
                                                    const KtDbObjectId &attDefId,
                                                    const wchar_t *text)
{
    return tableImp()->setBlockAttributeValue(row, column, attDefId, text);
}

Tavo::ErrorStatus KtDbTable::setBlockAttributeValue(int row, int column, int content,
                                                    const KtDbObjectId &attDefId,
                                                    const wchar_t *text)
{
    return tableImp()->setBlockAttributeValue(row, column, content, attDefId, text);
}

Tavo::ErrorStatus KtDbTable::insertColumns(int column, double width, int count)
{
    return tableImp()->insertColumns(column, width, count);
}

Tavo::ErrorStatus KtDbTable::deleteColumns(int column, int count)
{
    return tableImp()->deleteColumns(column, count);
}

Tavo::ErrorStatus KtDbTable::insertRows(int row, double height, int count)
{
    return tableImp()->insertRows(row, height, count);
}

Tavo::ErrorStatus KtDbTable::deleteRows(int row, int count)
{
    return tableImp()->deleteRows(row, count);
}

Tavo::ErrorStatus KtDbTable::mergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    return tableImp()->mergeCells(minRow, maxRow, minColumn, maxColumn);
}

Tavo::ErrorStatus KtDbTable::unmergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    return tableImp()->unmergeCells(minRow, maxRow, minColumn, maxColumn);
}

bool KtDbTable::isMergedCell(int row, int column, int *minRow, int *maxRow, int *minColumn,
                             int *maxColumn) const
{
    return tableImp()->isMergedCell(row, column, minRow, maxRow, minColumn, maxColumn);
}
