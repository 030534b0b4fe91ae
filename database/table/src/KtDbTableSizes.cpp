// The sizes of a table: its counts, column widths and row heights, the minimum sizes its
// contents need, its cell margins, the corners of its cells and the placement of their contents.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"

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
    if (m_content)
        (void)m_content->setSize(m_legacyRows, m_content->numColumns());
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
    if (m_content)
        (void)m_content->setSize(m_content->numRows(), m_legacyColumns);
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
    double sum = 0.0;
    for (int column = 0; column < numColumns(); ++column)
        sum += columnWidth(column);
    return sum;
}

Tavo::ErrorStatus KtDbTableImp::setColumnWidth(int column, double width)
{
    if (width < 0.0)
        return Tavo::eInvalidInput;
    setRecomputeTableBlock(true);
    return m_content ? m_content->setColumnWidth(column, width) : Tavo::eNullObjectPointer;
}

Tavo::ErrorStatus KtDbTableImp::setColumnWidth(double width)
{
    if (width < 0.0)
        return Tavo::eInvalidInput;
    for (int column = 0; column < numColumns(); ++column)
        (void)m_content->setColumnWidth(column, width);
    setRecomputeTableBlock(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setRowHeight(int row, double height)
{
    if (height < 0.0)
        return Tavo::eInvalidInput;
    setRecomputeTableBlock(true);
    return m_content ? m_content->setRowHeight(row, height) : Tavo::eNullObjectPointer;
}

Tavo::ErrorStatus KtDbTableImp::setRowHeight(double height)
{
    if (height < 0.0)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int row = 0; row < numRows(); ++row)
        es = m_content->setRowHeight(row, height);
    return es;
}

// ---- facade ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::setNumRows(int rows)
{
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

// not built yet
Tavo::ErrorStatus KtDbTableImp::setWidth(double width)
{
    (void)width;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setHeight(double height)
{
    (void)height;
    return {};
}

// not built yet
double KtDbTableImp::minimumColumnWidth(int column) const
{
    (void)column;
    return {};
}

// not built yet
double KtDbTableImp::minimumRowHeight(int row) const
{
    (void)row;
    return {};
}

// not built yet
double KtDbTableImp::minimumTableWidth() const
{
    return {};
}

// not built yet
double KtDbTableImp::minimumTableHeight() const
{
    return {};
}

// not built yet
double KtDbTableImp::horzCellMargin() const
{
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setHorzCellMargin(double margin)
{
    (void)margin;
    return {};
}

// not built yet
double KtDbTableImp::vertCellMargin() const
{
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setVertCellMargin(double margin)
{
    (void)margin;
    return {};
}

// not built yet
double KtDbTableImp::margin(int row, int column, KtDb::CellMargin kind) const
{
    (void)kind;
    (void)column;
    (void)row;
    return {};
}

// not built yet
void KtDbTableImp::adjustMargin(double &width, double &height) const
{
    (void)height;
    (void)width;
}

// not built yet
void KtDbTableImp::getCellCorners(int row, int column, KtArray<KtGePoint3d> &points) const
{
    (void)points;
    (void)column;
    (void)row;
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::getCellExtents(int row, int column, bool outer,
                                               KtArray<KtGePoint3d> &points) const
{
    (void)points;
    (void)outer;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::getCellExtents(int row, int column, double &width, double &height,
                                               bool adjustForMargins) const
{
    (void)adjustForMargins;
    (void)height;
    (void)width;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtGeMatrix3d KtDbTableImp::tableTranform(KtDb::FlowDirection flow) const
{
    (void)flow;
    return {};
}

// not built yet
KtGePoint3d KtDbTableImp::attachmentPoint(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtGePoint3d KtDbTableImp::attachmentPoint(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
void KtDbTableImp::calcTextCell(const KtDbTable *table, int row, int column, double width,
                                double height, KtTableCellCalcCache &cache, int content)
{
    (void)content;
    (void)cache;
    (void)height;
    (void)width;
    (void)column;
    (void)row;
    (void)table;
}

// not built yet
void KtDbTableImp::calcBlockCell(const KtDbTable *table, int row, int column, double width,
                                 double height, KtTableCellCalcCache &cache, int content)
{
    (void)content;
    (void)cache;
    (void)height;
    (void)width;
    (void)column;
    (void)row;
    (void)table;
}

// not built yet
void KtDbTableImp::calcMultipleContentCell(const KtDbTable *table, int row, int column,
                                           double width, double height, KtTableCellCalcCache &cache)
{
    (void)cache;
    (void)height;
    (void)width;
    (void)column;
    (void)row;
    (void)table;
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
    return tableImp()->getCellExtents(row, column, outer, points);
}

Tavo::ErrorStatus KtDbTable::getCellExtents(int row, int column, double &width, double &height,
                                            bool adjustForMargins) const
{
    return tableImp()->getCellExtents(row, column, width, height, adjustForMargins);
}

KtGePoint3d KtDbTable::attachmentPoint(int row, int column) const
{
    return tableImp()->attachmentPoint(row, column);
}

KtGePoint3d KtDbTable::attachmentPoint(int row, int column, int content) const
{
    return tableImp()->attachmentPoint(row, column, content);
}
