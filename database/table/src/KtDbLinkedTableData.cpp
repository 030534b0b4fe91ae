// Linked table data: registration, the facade, and the table structure (size, rows, columns,
// merged ranges and copying).

#include "KtDbLinkedTableData.h"

#include "KtDbLinkedTableDataImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kTableDataRowKind = 2;
constexpr int kTableDataColumnKind = 3;

// Copy options of copyFrom.
constexpr int kTableCopySkipMerges = 0x10000;
constexpr int kTableCopyRowHeights = 0x1000000;
constexpr int kTableCopyColumnWidths = 0x2000000;
constexpr int kTableCopyTableFormat = 0x8000000;

KtRxObject *makeLinkedTableDataObject()
{
    return makeKtDbLinkedTableData();
}

KtDbColumnData tableDataNewColumn()
{
    KtDbColumnData column;
    column.m_format.m_kind = kTableDataColumnKind;
    return column;
}

KtDbRowData tableDataNewRow(int cells)
{
    KtDbRowData row;
    ktdbResizeTableArray(row.m_cells, cells);
    row.m_format.m_kind = kTableDataRowKind;
    return row;
}

// Changes the merged ranges that `picked` chooses and moves them, ordered by `before`, to the end
// of the list: an insertion re-appends every range it widens or moves, so the list (and the file)
// holds the untouched ranges first.
template <class Pick, class Before, class Change>
void tableDataReappendMerges(KtArray<KtCellRange> &merges, Pick picked, Before before,
                             Change change)
{
    std::vector<KtCellRange> kept;
    std::vector<KtCellRange> moved;
    for (const KtCellRange &range : merges)
        (picked(range) ? moved : kept).push_back(range);
    if (moved.empty())
        return;
    std::stable_sort(moved.begin(), moved.end(), before);
    merges.setLogicalLength(0);
    for (const KtCellRange &range : kept)
        merges.append(range);
    for (KtCellRange range : moved) {
        change(range);
        merges.append(range);
    }
}

bool tableDataRangesMeet(const KtCellRange &a, const KtCellRange &b)
{
    return a.m_topRow <= b.m_bottomRow && b.m_topRow <= a.m_bottomRow
           && a.m_leftColumn <= b.m_rightColumn && b.m_leftColumn <= a.m_rightColumn;
}

// Takes the span [first, last] of a merged range through the removal of `removed` lines at
// `at`, `remaining` lines being left; false when the range is to go.
bool tableDataShrinkSpan(int &first, int &last, int at, int removed, int remaining)
{
    if (last < at)
        return true;
    if (first >= at + removed) {
        first -= removed;
        last -= removed;
        return true;
    }
    if (first >= remaining)
        return false;
    if (first >= at)
        first = at;
    last = last - removed < at ? at - 1 : last - removed;
    return last >= first;
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbLinkedTableData, KtDbLinkedData, L"AcDbLinkedTableData",
                                L"AcDbLinkedData", 27, 25, 1152, makeLinkedTableDataObject, L"",
                                L"")

KtDbLinkedTableData *makeKtDbLinkedTableData()
{
    return new KtDbLinkedTableData;
}

// ---- the object ------------------------------------------------------------------------------

KtDbLinkedTableData::KtDbLinkedTableData()
    : KtDbLinkedData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbLinkedTableDataImp(this));
}

KtDbLinkedTableData::KtDbLinkedTableData(KtDbSystemInternals *token) : KtDbLinkedData(token) {}

KtDbLinkedTableData::~KtDbLinkedTableData() = default;

KtDbLinkedTableDataImp *KtDbLinkedTableData::imp() const
{
    return static_cast<KtDbLinkedTableDataImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLinkedTableData *>(this)));
}

Tavo::ErrorStatus KtDbLinkedTableData::clear()
{
    return imp()->clear();
}

Tavo::ErrorStatus KtDbLinkedTableData::copyFrom(const KtDbLinkedTableData *source, int option)
{
    return imp()->copyFrom(source, option);
}

Tavo::ErrorStatus KtDbLinkedTableData::copyFrom(const KtDbLinkedTableData *source, int option,
                                                const KtCellRange &sourceRange,
                                                const KtCellRange &targetRange,
                                                KtCellRange *newRange)
{
    return imp()->copyFrom(source, option, sourceRange, targetRange, newRange);
}

Tavo::ErrorStatus KtDbLinkedTableData::setSize(int rows, int cols)
{
    return imp()->setSize(rows, cols);
}

int KtDbLinkedTableData::numColumns() const
{
    return imp()->numColumns();
}

KtString KtDbLinkedTableData::getColumnName(int col) const
{
    return imp()->getColumnName(col);
}

Tavo::ErrorStatus KtDbLinkedTableData::setColumnName(int col, const wchar_t *name)
{
    return imp()->setColumnName(col, name);
}

int KtDbLinkedTableData::appendColumn(int n)
{
    return imp()->appendColumn(n);
}

int KtDbLinkedTableData::insertColumn(int col, int n)
{
    return imp()->insertColumn(col, n);
}

Tavo::ErrorStatus KtDbLinkedTableData::deleteColumn(int col, int n)
{
    return imp()->deleteColumn(col, n);
}

int KtDbLinkedTableData::numRows() const
{
    return imp()->numRows();
}

bool KtDbLinkedTableData::canInsert(int index, bool row) const
{
    return imp()->canInsert(index, row);
}

int KtDbLinkedTableData::appendRow(int n)
{
    return imp()->appendRow(n);
}

int KtDbLinkedTableData::insertRow(int row, int n)
{
    return imp()->insertRow(row, n);
}

bool KtDbLinkedTableData::canDelete(int index, int count, bool row) const
{
    return imp()->canDelete(index, count, row);
}

Tavo::ErrorStatus KtDbLinkedTableData::deleteRow(int row, int n)
{
    return imp()->deleteRow(row, n);
}

bool KtDbLinkedTableData::isContentEditable(int row, int col) const
{
    return imp()->isContentEditable(row, col);
}

KtDb::CellState KtDbLinkedTableData::cellState(int row, int col) const
{
    return imp()->cellState(row, col);
}

Tavo::ErrorStatus KtDbLinkedTableData::setCellState(int row, int col, KtDb::CellState state)
{
    return imp()->setCellState(row, col, state);
}

KtString KtDbLinkedTableData::getToolTip(int row, int col) const
{
    return imp()->getToolTip(row, col);
}

Tavo::ErrorStatus KtDbLinkedTableData::setToolTip(int row, int col, const wchar_t *text)
{
    return imp()->setToolTip(row, col, text);
}

int KtDbLinkedTableData::getCustomData(int row, int col) const
{
    return imp()->getCustomData(row, col);
}

Tavo::ErrorStatus KtDbLinkedTableData::setCustomData(int row, int col, int data)
{
    return imp()->setCustomData(row, col, data);
}

Tavo::ErrorStatus KtDbLinkedTableData::getCustomData(int row, int col, const wchar_t *key,
                                                     KtValue *value) const
{
    return imp()->getCustomData(row, col, key, value);
}

Tavo::ErrorStatus KtDbLinkedTableData::setCustomData(int row, int col, const wchar_t *key,
                                                     const KtValue *value)
{
    return imp()->setCustomData(row, col, key, value);
}

bool KtDbLinkedTableData::isLinked(int row, int col) const
{
    return imp()->isLinked(row, col);
}

KtDbObjectId KtDbLinkedTableData::getDataLink(int row, int col) const
{
    return imp()->getDataLink(row, col);
}

Tavo::ErrorStatus KtDbLinkedTableData::getDataLink(int row, int col, KtDbDataLink *&dataLink,
                                                   KtDb::OpenMode mode) const
{
    return imp()->getDataLink(row, col, dataLink, mode);
}

int KtDbLinkedTableData::getDataLink(const KtCellRange *range,
                                     KtArray<KtDbObjectId> &dataLinkIds) const
{
    return imp()->getDataLink(range, dataLinkIds);
}

Tavo::ErrorStatus KtDbLinkedTableData::setDataLink(int row, int col, const KtDbObjectId &idDataLink,
                                                   bool update)
{
    return imp()->setDataLink(row, col, idDataLink, update);
}

Tavo::ErrorStatus KtDbLinkedTableData::setDataLink(const KtCellRange &range,
                                                   const KtDbObjectId &idDataLink, bool update)
{
    return imp()->setDataLink(range, idDataLink, update);
}

KtCellRange KtDbLinkedTableData::getDataLinkRange(int row, int col) const
{
    return imp()->getDataLinkRange(row, col);
}

Tavo::ErrorStatus KtDbLinkedTableData::removeDataLink(int row, int col)
{
    return imp()->removeDataLink(row, col);
}

Tavo::ErrorStatus KtDbLinkedTableData::removeDataLink()
{
    return imp()->removeDataLink();
}

Tavo::ErrorStatus KtDbLinkedTableData::updateDataLink(int row, int col,
                                                      KtDb::UpdateDirection direction,
                                                      KtDb::UpdateOption option)
{
    return imp()->updateDataLink(row, col, direction, option);
}

Tavo::ErrorStatus KtDbLinkedTableData::updateDataLink(KtDb::UpdateDirection direction,
                                                      KtDb::UpdateOption option)
{
    return imp()->updateDataLink(direction, option);
}

int KtDbLinkedTableData::numContents(int row, int col) const
{
    return imp()->numContents(row, col);
}

int KtDbLinkedTableData::createContent(int row, int col, int index)
{
    return imp()->createContent(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableData::moveContent(int row, int col, int fromIndex, int toIndex)
{
    return imp()->moveContent(row, col, fromIndex, toIndex);
}

Tavo::ErrorStatus KtDbLinkedTableData::deleteContent(int row, int col, int index)
{
    return imp()->deleteContent(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableData::deleteContent(int row, int col)
{
    return imp()->deleteContent(row, col);
}

Tavo::ErrorStatus KtDbLinkedTableData::deleteContent(const KtCellRange &range)
{
    return imp()->deleteContent(range);
}

KtDb::CellContentType KtDbLinkedTableData::contentType(int row, int col) const
{
    return imp()->contentType(row, col);
}

KtDb::CellContentType KtDbLinkedTableData::contentType(int row, int col, int index) const
{
    return imp()->contentType(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableData::getDataType(int row, int col, KtValue::DataType &dataType,
                                                   KtValue::UnitType &unitType) const
{
    return imp()->getDataType(row, col, dataType, unitType);
}

Tavo::ErrorStatus KtDbLinkedTableData::getDataType(int row, int col, int index,
                                                   KtValue::DataType &dataType,
                                                   KtValue::UnitType &unitType) const
{
    return imp()->getDataType(row, col, index, dataType, unitType);
}

Tavo::ErrorStatus KtDbLinkedTableData::setDataType(int row, int col, KtValue::DataType dataType,
                                                   KtValue::UnitType unitType)
{
    return imp()->setDataType(row, col, dataType, unitType);
}

Tavo::ErrorStatus KtDbLinkedTableData::setDataType(int row, int col, int index,
                                                   KtValue::DataType dataType,
                                                   KtValue::UnitType unitType)
{
    return imp()->setDataType(row, col, index, dataType, unitType);
}

KtString KtDbLinkedTableData::dataFormat(int row, int col) const
{
    return imp()->dataFormat(row, col);
}

KtString KtDbLinkedTableData::dataFormat(int row, int col, int index) const
{
    return imp()->dataFormat(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableData::setDataFormat(int row, int col, const wchar_t *format)
{
    return imp()->setDataFormat(row, col, format);
}

Tavo::ErrorStatus KtDbLinkedTableData::setDataFormat(int row, int col, int index,
                                                     const wchar_t *format)
{
    return imp()->setDataFormat(row, col, index, format);
}

Tavo::ErrorStatus KtDbLinkedTableData::getValue(int row, int col, KtValue &value) const
{
    return imp()->getValue(row, col, value);
}

Tavo::ErrorStatus KtDbLinkedTableData::getValue(int row, int col, int index,
                                                KtValue::FormatOption formatOption,
                                                KtValue &value) const
{
    return imp()->getValue(row, col, index, formatOption, value);
}

Tavo::ErrorStatus KtDbLinkedTableData::setValue(int row, int col, const KtValue &value)
{
    return imp()->setValue(row, col, value);
}

Tavo::ErrorStatus KtDbLinkedTableData::setValue(int row, int col, int index, const KtValue &value)
{
    return imp()->setValue(row, col, index, value);
}

Tavo::ErrorStatus KtDbLinkedTableData::setValue(int row, int col, int index, const KtValue &value,
                                                KtValue::ParseOption parseOption)
{
    return imp()->setValue(row, col, index, value, parseOption);
}

KtString KtDbLinkedTableData::getText(int row, int col) const
{
    return imp()->getText(row, col);
}

KtString KtDbLinkedTableData::getText(int row, int col, int index) const
{
    return imp()->getText(row, col, index);
}

KtString KtDbLinkedTableData::getText(int row, int col, int index,
                                      KtValue::FormatOption formatOption) const
{
    return imp()->getText(row, col, index, formatOption);
}

Tavo::ErrorStatus KtDbLinkedTableData::setText(int row, int col, const wchar_t *text)
{
    return imp()->setText(row, col, text);
}

Tavo::ErrorStatus KtDbLinkedTableData::setText(int row, int col, int index, const wchar_t *text)
{
    return imp()->setText(row, col, index, text);
}

bool KtDbLinkedTableData::hasFormula(int row, int col, int index) const
{
    return imp()->hasFormula(row, col, index);
}

KtString KtDbLinkedTableData::getFormula(int row, int col, int index) const
{
    return imp()->getFormula(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableData::setFormula(int row, int col, int index,
                                                  const wchar_t *formula)
{
    return imp()->setFormula(row, col, index, formula);
}

KtDbObjectId KtDbLinkedTableData::getFieldId(int row, int col) const
{
    return imp()->getFieldId(row, col);
}

KtDbObjectId KtDbLinkedTableData::getFieldId(int row, int col, int index) const
{
    return imp()->getFieldId(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableData::setFieldId(int row, int col, const KtDbObjectId &fieldId)
{
    return imp()->setFieldId(row, col, fieldId);
}

Tavo::ErrorStatus KtDbLinkedTableData::setFieldId(int row, int col, int index,
                                                  const KtDbObjectId &fieldId)
{
    return imp()->setFieldId(row, col, index, fieldId);
}

Tavo::ErrorStatus KtDbLinkedTableData::getField(int row, int col, int index, KtDbField *&field,
                                                KtDb::OpenMode mode) const
{
    return imp()->getField(row, col, index, field, mode);
}

KtDbObjectId KtDbLinkedTableData::getBlockTableRecordId(int row, int col) const
{
    return imp()->getBlockTableRecordId(row, col);
}

KtDbObjectId KtDbLinkedTableData::getBlockTableRecordId(int row, int col, int index) const
{
    return imp()->getBlockTableRecordId(row, col, index);
}

Tavo::ErrorStatus KtDbLinkedTableData::setBlockTableRecordId(int row, int col,
                                                             const KtDbObjectId &blockId)
{
    return imp()->setBlockTableRecordId(row, col, blockId);
}

Tavo::ErrorStatus KtDbLinkedTableData::setBlockTableRecordId(int row, int col, int index,
                                                             const KtDbObjectId &blockId)
{
    return imp()->setBlockTableRecordId(row, col, index, blockId);
}

KtString KtDbLinkedTableData::getBlockAttributeValue(int row, int col,
                                                     const KtDbObjectId &attdefId) const
{
    return imp()->getBlockAttributeValue(row, col, attdefId);
}

KtString KtDbLinkedTableData::getBlockAttributeValue(int row, int col, int index,
                                                     const KtDbObjectId &attdefId) const
{
    return imp()->getBlockAttributeValue(row, col, index, attdefId);
}

Tavo::ErrorStatus KtDbLinkedTableData::setBlockAttributeValue(int row, int col,
                                                              const KtDbObjectId &attdefId,
                                                              const wchar_t *value)
{
    return imp()->setBlockAttributeValue(row, col, attdefId, value);
}

Tavo::ErrorStatus KtDbLinkedTableData::setBlockAttributeValue(int row, int col, int index,
                                                              const KtDbObjectId &attdefId,
                                                              const wchar_t *value)
{
    return imp()->setBlockAttributeValue(row, col, index, attdefId, value);
}

Tavo::ErrorStatus KtDbLinkedTableData::evaluateFormula()
{
    return imp()->evaluateFormula();
}

KtDbTableIterator *KtDbLinkedTableData::getIterator() const
{
    return imp()->getIterator();
}

KtDbTableIterator *KtDbLinkedTableData::getIterator(const KtCellRange *range, int option) const
{
    return imp()->getIterator(range, option);
}

// ---- the implementation: structure -----------------------------------------------------------

KtDbLinkedTableDataImp::KtDbLinkedTableDataImp(KtDbObject *facade) : KtDbLinkedDataImp(facade) {}

KtDbLinkedTableDataImp::~KtDbLinkedTableDataImp() = default;

Tavo::ErrorStatus KtDbLinkedTableDataImp::clear()
{
    (void)assertWriteEnabled(true, true);
    m_rows.removeAll();
    m_columns.removeAll();
    m_mergedRanges.removeAll();
    return setName(L"");
}

int KtDbLinkedTableDataImp::rows() const
{
    return m_rows.length();
}

int KtDbLinkedTableDataImp::columns() const
{
    return m_rows.isEmpty() ? 0 : m_rows[0].m_cells.length();
}

int KtDbLinkedTableDataImp::numRows() const
{
    assertReadEnabled();
    return rows();
}

int KtDbLinkedTableDataImp::numColumns() const
{
    assertReadEnabled();
    return columns();
}

KtDbRowData *KtDbLinkedTableDataImp::getRow(int row)
{
    return row >= 0 && row < m_rows.length() ? &m_rows[row] : nullptr;
}

const KtDbRowData *KtDbLinkedTableDataImp::getRow(int row) const
{
    return row >= 0 && row < m_rows.length() ? &m_rows[row] : nullptr;
}

KtDbColumnData *KtDbLinkedTableDataImp::getColumnData(int col)
{
    return col >= 0 && col < m_columns.length() ? &m_columns[col] : nullptr;
}

const KtDbColumnData *KtDbLinkedTableDataImp::getColumnData(int col) const
{
    return col >= 0 && col < m_columns.length() ? &m_columns[col] : nullptr;
}

KtDbCellData *KtDbLinkedTableDataImp::getCell(int row, int col)
{
    KtDbRowData *data = getRow(row);
    return data && col >= 0 && col < data->m_cells.length() ? &data->m_cells[col] : nullptr;
}

const KtDbCellData *KtDbLinkedTableDataImp::getCell(int row, int col) const
{
    const KtDbRowData *data = getRow(row);
    return data && col >= 0 && col < data->m_cells.length() ? &data->m_cells[col] : nullptr;
}

bool KtDbLinkedTableDataImp::getRow(int row, KtDbRowData &data) const
{
    const KtDbRowData *found = getRow(row);
    if (!found)
        return false;
    data = *found;
    return true;
}

bool KtDbLinkedTableDataImp::getColumnData(int col, KtDbColumnData &data) const
{
    const KtDbColumnData *found = getColumnData(col);
    if (!found)
        return false;
    data = *found;
    return true;
}

bool KtDbLinkedTableDataImp::getCell(int row, int col, KtDbCellData &data) const
{
    const KtDbCellData *found = getCell(row, col);
    if (!found)
        return false;
    data = *found;
    return true;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setSize(int rows, int cols)
{
    (void)assertWriteEnabled(true, true);
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows < numRows() || cols < numColumns())
        m_mergedRanges.removeAll();
    ktdbResizeTableArray(m_columns, cols);
    for (KtDbColumnData &column : m_columns)
        column.m_format.m_kind = kTableDataColumnKind;
    ktdbResizeTableArray(m_rows, rows);
    for (KtDbRowData &row : m_rows) {
        ktdbResizeTableArray(row.m_cells, cols);
        row.m_format.m_kind = kTableDataRowKind;
    }
    return Tavo::eOk;
}

KtString KtDbLinkedTableDataImp::getColumnName(int col) const
{
    assertReadEnabled();
    const KtDbColumnData *column = col < numColumns() ? getColumnData(col) : nullptr;
    return column ? column->m_name : KtString();
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::setColumnName(int col, const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    KtDbColumnData *column = col < numColumns() ? getColumnData(col) : nullptr;
    if (!column)
        return Tavo::eInvalidInput;
    column->m_name = name ? name : L"";
    return Tavo::eOk;
}

int KtDbLinkedTableDataImp::appendColumn(int n)
{
    if (n < 1)
        return 0;
    (void)assertWriteEnabled(true, true);
    const int old = numColumns();
    // Room for all the new columns at once: grown a column at a time, every row's cells would
    // be copied again at each step.
    const auto roomFor = [n](auto &array) {
        const std::int64_t wanted = std::int64_t(array.length()) + n;
        if (wanted <= INT32_MAX && array.physicalLength() < wanted)
            array.setPhysicalLength(static_cast<int>(wanted));
    };
    roomFor(m_columns);
    for (KtDbRowData &row : m_rows)
        roomFor(row.m_cells);
    for (int i = 0; i < n; ++i) {
        m_columns.append(tableDataNewColumn());
        for (KtDbRowData &row : m_rows)
            row.m_cells.append(KtDbCellData());
    }
    return old;
}

int KtDbLinkedTableDataImp::insertColumn(int col, int n)
{
    if (n < 1)
        return 0;
    if (col < 0 || col >= numColumns())
        return appendColumn(n);
    (void)assertWriteEnabled(true, true);
    for (int i = 0; i < n; ++i) {
        // Column records may be fewer than the cells of a row read from a file.
        if (col <= m_columns.length())
            m_columns.insertAt(col, tableDataNewColumn());
        else
            m_columns.append(tableDataNewColumn());
        for (KtDbRowData &row : m_rows) {
            if (col <= row.m_cells.length())
                row.m_cells.insertAt(col, KtDbCellData());
            else
                row.m_cells.append(KtDbCellData());
        }
    }
    widenMergesAtColumn(col, n);
    moveMergesRightOf(col, n);
    return col;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::deleteColumn(int col, int n)
{
    const int count = numColumns();
    if (col < 0 || col >= count || col + n > count)
        return Tavo::eInvalidInput;
    if (n < 1)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    for (int i = 0; i < n; ++i) {
        for (KtDbRowData &row : m_rows) {
            if (col < row.m_cells.length())
                row.m_cells.removeAt(col);
        }
        if (col < m_columns.length())
            m_columns.removeAt(col);
    }
    adjustMergesAfterColumnDelete(col, n);
    return Tavo::eOk;
}

bool KtDbLinkedTableDataImp::canInsert(int, bool) const
{
    return true;
}

int KtDbLinkedTableDataImp::appendRow(int n)
{
    if (n < 1)
        return -1;
    (void)assertWriteEnabled(true, true);
    const int old = numRows();
    const KtDbRowData fresh = tableDataNewRow(numColumns());
    for (int i = 0; i < n; ++i)
        m_rows.append(fresh);
    return old;
}

int KtDbLinkedTableDataImp::insertRow(int row, int n)
{
    if (n < 1)
        return -1;
    if (row < 0 || row >= numRows())
        return appendRow(n);
    (void)assertWriteEnabled(true, true);
    const KtDbRowData fresh = tableDataNewRow(numColumns());
    for (int i = 0; i < n; ++i)
        m_rows.insertAt(row, fresh);
    widenMergesAtRow(row, n);
    moveMergesBelow(row, n);
    return row;
}

bool KtDbLinkedTableDataImp::canDelete(int, int, bool) const
{
    return true;
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::deleteRow(int row, int n)
{
    const int count = numRows();
    if (row < 0 || row >= count || (row == 0 && n >= count))
        return Tavo::eInvalidInput;
    if (n < 1)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    const int removed = std::min(n, count - row);
    for (int i = 0; i < removed; ++i)
        m_rows.removeAt(row);
    adjustMergesAfterRowDelete(row, removed);
    return Tavo::eOk;
}

// Ranges that span the insertion point grow with it, also those that begin more than one
// column before it, so that no merge is split by the new columns. They are taken from the top
// row down.
void KtDbLinkedTableDataImp::widenMergesAtColumn(int col, int n)
{
    tableDataReappendMerges(
            m_mergedRanges,
            [col](const KtCellRange &r) { return r.m_leftColumn < col && r.m_rightColumn >= col; },
            [](const KtCellRange &a, const KtCellRange &b) { return a.m_topRow < b.m_topRow; },
            [n](KtCellRange &r) { r.m_rightColumn += n; });
}

// From the rightmost column leftward, and in each column from the bottom row upward.
void KtDbLinkedTableDataImp::moveMergesRightOf(int col, int n)
{
    tableDataReappendMerges(
            m_mergedRanges, [col](const KtCellRange &r) { return r.m_leftColumn >= col; },
            [](const KtCellRange &a, const KtCellRange &b) {
                return a.m_leftColumn != b.m_leftColumn ? a.m_leftColumn > b.m_leftColumn
                                                        : a.m_bottomRow > b.m_bottomRow;
            },
            [n](KtCellRange &r) {
                r.m_leftColumn += n;
                r.m_rightColumn += n;
            });
}

// As for columns: widened ranges from the left column rightward.
void KtDbLinkedTableDataImp::widenMergesAtRow(int row, int n)
{
    tableDataReappendMerges(
            m_mergedRanges,
            [row](const KtCellRange &r) { return r.m_topRow < row && r.m_bottomRow >= row; },
            [](const KtCellRange &a, const KtCellRange &b) {
                return a.m_leftColumn < b.m_leftColumn;
            },
            [n](KtCellRange &r) { r.m_bottomRow += n; });
}

// From the lowest row upward, and in each row from the rightmost column leftward.
void KtDbLinkedTableDataImp::moveMergesBelow(int row, int n)
{
    tableDataReappendMerges(
            m_mergedRanges, [row](const KtCellRange &r) { return r.m_topRow >= row; },
            [](const KtCellRange &a, const KtCellRange &b) {
                return a.m_topRow != b.m_topRow ? a.m_topRow > b.m_topRow
                                                : a.m_rightColumn > b.m_rightColumn;
            },
            [n](KtCellRange &r) {
                r.m_topRow += n;
                r.m_bottomRow += n;
            });
}

void KtDbLinkedTableDataImp::adjustMergesAfterRowDelete(int row, int removed)
{
    const int remaining = rows();
    for (int i = m_mergedRanges.length() - 1; i >= 0; --i) {
        KtCellRange &range = m_mergedRanges[i];
        if (!tableDataShrinkSpan(range.m_topRow, range.m_bottomRow, row, removed, remaining))
            m_mergedRanges.removeAt(i);
    }
}

void KtDbLinkedTableDataImp::adjustMergesAfterColumnDelete(int col, int removed)
{
    const int remaining = columns();
    for (int i = m_mergedRanges.length() - 1; i >= 0; --i) {
        KtCellRange &range = m_mergedRanges[i];
        if (!tableDataShrinkSpan(range.m_leftColumn, range.m_rightColumn, col, removed, remaining))
            m_mergedRanges.removeAt(i);
    }
}

bool KtDbLinkedTableDataImp::isMerged(int row, int col) const
{
    for (const KtCellRange &range : m_mergedRanges) {
        if (range.contains(row, col))
            return true;
    }
    return false;
}

KtCellRange KtDbLinkedTableDataImp::getMergeRange(int row, int col) const
{
    for (const KtCellRange &range : m_mergedRanges) {
        if (range.contains(row, col))
            return range;
    }
    return KtCellRange();
}

void KtDbLinkedTableDataImp::merge(const KtCellRange &range)
{
    m_mergedRanges.append(range);
}

void KtDbLinkedTableDataImp::unmerge(const KtCellRange &range)
{
    for (int i = m_mergedRanges.length() - 1; i >= 0; --i) {
        const KtCellRange &held = m_mergedRanges[i];
        if (held.m_topRow == range.m_topRow && held.m_bottomRow == range.m_bottomRow
            && held.m_leftColumn == range.m_leftColumn && held.m_rightColumn >= range.m_rightColumn)
            m_mergedRanges.removeAt(i);
    }
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::copyFrom(const KtDbLinkedTableData *source, int option)
{
    (void)assertWriteEnabled(true, true);
    const auto *from = source ? static_cast<const KtDbLinkedTableDataImp *>(
                               KtDbSystemInternals::getImpObject(source))
                              : nullptr;
    if (!from || from->rows() == 0 || from->columns() == 0)
        return Tavo::eOk;
    const KtCellRange whole(0, 0, from->rows() - 1, from->columns() - 1);
    return copyFrom(source, option, whole, KtCellRange(0, 0, 0, 0), nullptr);
}

Tavo::ErrorStatus KtDbLinkedTableDataImp::copyFrom(const KtDbLinkedTableData *source, int option,
                                                   const KtCellRange &sourceRange,
                                                   const KtCellRange &targetRange, KtCellRange *)
{
    const auto *from = source ? static_cast<const KtDbLinkedTableDataImp *>(
                               KtDbSystemInternals::getImpObject(source))
                              : nullptr;
    if (!from || rows() == 0)
        return Tavo::eOk;
    const int top = sourceRange.m_topRow;
    const int left = sourceRange.m_leftColumn;
    const int rowCount = sourceRange.m_bottomRow - top + 1;
    const int colCount = sourceRange.m_rightColumn - left + 1;
    const int targetTop = targetRange.m_topRow;
    const int targetLeft = targetRange.m_leftColumn;
    // The source range must lie inside the source, the target inside this table.
    if (top < 0 || left < 0 || rowCount < 1 || colCount < 1
        || sourceRange.m_bottomRow >= from->rows() || targetTop < 0 || targetLeft < 0
        || targetTop + rowCount > rows() || targetLeft + colCount > columns())
        return Tavo::eOk;
    for (int i = 0; i < rowCount; ++i) {
        if (sourceRange.m_rightColumn >= from->m_rows[top + i].m_cells.length())
            return Tavo::eOk;
    }

    // A copy within one table reads what it is about to overwrite.
    KtArray<KtDbRowData> ownRows{0, 8};
    KtArray<KtDbColumnData> ownColumns{0, 8};
    KtArray<KtCellRange> ownMerges{0, 8};
    if (from == this) {
        ownRows = m_rows;
        ownColumns = m_columns;
        ownMerges = m_mergedRanges;
    }
    const KtArray<KtDbRowData> &sourceRows = from == this ? ownRows : from->m_rows;
    const KtArray<KtDbColumnData> &sourceColumns = from == this ? ownColumns : from->m_columns;
    const KtArray<KtCellRange> &sourceMerges = from == this ? ownMerges : from->m_mergedRanges;

    for (int i = 0; i < rowCount; ++i) {
        const KtDbRowData &sourceRow = sourceRows[top + i];
        KtDbRowData &targetRow = m_rows[targetTop + i];
        for (int j = 0; j < colCount; ++j)
            targetRow.m_cells[targetLeft + j] = sourceRow.m_cells[left + j];
        targetRow.m_cellStyleId = sourceRow.m_cellStyleId;
        targetRow.m_format = sourceRow.m_format;
        if (option & kTableCopyRowHeights)
            targetRow.m_height = sourceRow.m_height;
    }
    if (option & kTableCopyColumnWidths) {
        for (int j = 0; j < colCount; ++j) {
            if (left + j < sourceColumns.length() && targetLeft + j < m_columns.length())
                m_columns[targetLeft + j].m_width = sourceColumns[left + j].m_width;
        }
    }
    if (option & kTableCopyTableFormat)
        m_tableFormat = from->m_tableFormat;
    if (option & kTableCopySkipMerges)
        return Tavo::eOk;
    for (int i = 0; i < rowCount; ++i) {
        for (int j = 0; j < colCount; ++j) {
            const int r = top + i;
            const int c = left + j;
            const KtCellRange *first = nullptr;
            for (const KtCellRange &range : sourceMerges) {
                if (range.contains(r, c)) {
                    first = &range;
                    break;
                }
            }
            if (!first || first->m_topRow != r || first->m_leftColumn != c)
                continue;
            const int down = targetTop - top;
            const int across = targetLeft - left;
            const KtCellRange moved(first->m_topRow + down, first->m_leftColumn + across,
                                    first->m_bottomRow + down, first->m_rightColumn + across);
            // A merge copied over others replaces them: overlapping merges have no meaning.
            for (int k = m_mergedRanges.length() - 1; k >= 0; --k) {
                if (tableDataRangesMeet(m_mergedRanges[k], moved))
                    m_mergedRanges.removeAt(k);
            }
            m_mergedRanges.append(moved);
        }
    }
    return Tavo::eOk;
}

KtDbTableIterator *KtDbLinkedTableDataImp::getIterator() const
{
    return nullptr;
}

KtDbTableIterator *KtDbLinkedTableDataImp::getIterator(const KtCellRange *, int) const
{
    return nullptr;
}
