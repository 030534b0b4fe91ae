// Structural edits of a table, text rotation and block cells.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"

Tavo::ErrorStatus KtDbTableImp::generateLayout()
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (isNewObject() && m_content && numRows() > 0) {
        static const wchar_t *const kStyles[] = {L"_TITLE", L"_HEADER", L"_DATA"};
        for (int row = 0; row < numRows(); ++row)
            (void)m_content->setCellStyle(row, -1, kStyles[row < 2 ? row : 2]);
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

// not built yet
KtDb::RotationAngle KtDbTableImp::textRotation(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setTextRotation(int row, int column, KtDb::RotationAngle angle)
{
    (void)angle;
    (void)column;
    (void)row;
    return {};
}

// not built yet
bool KtDbTableImp::isAutoScale(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
bool KtDbTableImp::isAutoScale(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setAutoScale(int row, int column, bool autoScale)
{
    (void)autoScale;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setAutoScale(int row, int column, int content, bool autoScale)
{
    (void)autoScale;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDbObjectId KtDbTableImp::blockTableRecordId(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDbObjectId KtDbTableImp::blockTableRecordId(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBlockTableRecordId(int row, int column, const KtDbObjectId &id,
                                                      bool autoFit)
{
    (void)autoFit;
    (void)id;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBlockTableRecordId(int row, int column, int content,
                                                      const KtDbObjectId &id, bool autoFit)
{
    (void)autoFit;
    (void)id;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
double KtDbTableImp::blockScale(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBlockScale(int row, int column, double scale)
{
    (void)scale;
    (void)column;
    (void)row;
    return {};
}

// not built yet
double KtDbTableImp::blockRotation(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBlockRotation(int row, int column, double rotation)
{
    (void)rotation;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::getBlockAttributeValue(int row, int column,
                                                       const KtDbObjectId &attDefId,
                                                       wchar_t *&text) const
{
    (void)text;
    (void)attDefId;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::getBlockAttributeValue(int row, int column, int content,
                                                       const KtDbObjectId &attDefId,
                                                       wchar_t *&text) const
{
    (void)text;
    (void)attDefId;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBlockAttributeValue(int row, int column,
                                                       const KtDbObjectId &attDefId,
                                                       const wchar_t *text)
{
    (void)text;
    (void)attDefId;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBlockAttributeValue(int row, int column, int content,
                                                       const KtDbObjectId &attDefId,
                                                       const wchar_t *text)
{
    (void)text;
    (void)attDefId;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::insertColumns(int column, double width, int count)
{
    (void)count;
    (void)width;
    (void)column;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::deleteColumns(int column, int count)
{
    (void)count;
    (void)column;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::insertRows(int row, double height, int count)
{
    (void)count;
    (void)height;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::deleteRows(int row, int count)
{
    (void)count;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::mergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    (void)maxColumn;
    (void)minColumn;
    (void)maxRow;
    (void)minRow;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::unmergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    (void)maxColumn;
    (void)minColumn;
    (void)maxRow;
    (void)minRow;
    return {};
}

// not built yet
bool KtDbTableImp::isMergedCell(int row, int column, int *minRow, int *maxRow, int *minColumn,
                                int *maxColumn) const
{
    (void)maxColumn;
    (void)minColumn;
    (void)maxRow;
    (void)minRow;
    (void)column;
    (void)row;
    return {};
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
