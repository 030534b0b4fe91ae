// Cell properties of single cells, cell types and the edge overrides shared by neighbouring cells.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"

// not built yet
KtDb::CellAlignment KtDbTableImp::alignment(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setAlignment(int row, int column, KtDb::CellAlignment alignment)
{
    (void)alignment;
    (void)column;
    (void)row;
    return {};
}

// not built yet
bool KtDbTableImp::isBackgroundColorNone(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBackgroundColorNone(int row, int column, bool none)
{
    (void)none;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtCmColor KtDbTableImp::backgroundColor(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBackgroundColor(int row, int column, const KtCmColor &color)
{
    (void)color;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtCmColor KtDbTableImp::contentColor(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtCmColor KtDbTableImp::contentColor(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setContentColor(int row, int column, const KtCmColor &color)
{
    (void)color;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setContentColor(int row, int column, int content,
                                                const KtCmColor &color)
{
    (void)color;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::getDataType(int row, int column, int &dataType, int &unitType) const
{
    (void)unitType;
    (void)dataType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::getDataType(int row, int column, int content, int &dataType,
                                            int &unitType) const
{
    (void)unitType;
    (void)dataType;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setDataType(int row, int column, int dataType, int unitType)
{
    (void)unitType;
    (void)dataType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setDataType(int row, int column, int content, int dataType,
                                            int unitType)
{
    (void)unitType;
    (void)dataType;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
const wchar_t *KtDbTableImp::format(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setFormat(int row, int column, const wchar_t *format)
{
    (void)format;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDbObjectId KtDbTableImp::textStyle(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDbObjectId KtDbTableImp::textStyle(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setTextStyle(int row, int column, const KtDbObjectId &id)
{
    (void)id;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setTextStyle(int row, int column, int content,
                                             const KtDbObjectId &id)
{
    (void)id;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
double KtDbTableImp::textHeight(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
double KtDbTableImp::textHeight(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setTextHeight(int row, int column, double height)
{
    (void)height;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setTextHeight(int row, int column, int content, double height)
{
    (void)height;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDb::LineWeight KtDbTableImp::gridLineWeight(int row, int column, KtDb::CellEdgeMask edge) const
{
    (void)edge;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDb::LineWeight KtDbTableImp::gridLineWeight(int row, int column,
                                              KtDb::GridLineType lineType) const
{
    (void)lineType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setGridLineWeight(int row, int column, short edges,
                                                  KtDb::LineWeight weight)
{
    (void)weight;
    (void)edges;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setGridLineWeight(int row, int column, KtDb::GridLineType lineType,
                                                  KtDb::LineWeight weight)
{
    (void)weight;
    (void)lineType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtCmColor KtDbTableImp::gridColor(int row, int column, KtDb::CellEdgeMask edge) const
{
    (void)edge;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtCmColor KtDbTableImp::gridColor(int row, int column, KtDb::GridLineType lineType) const
{
    (void)lineType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setGridColor(int row, int column, short edges,
                                             const KtCmColor &color)
{
    (void)color;
    (void)edges;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setGridColor(int row, int column, KtDb::GridLineType lineType,
                                             const KtCmColor &color)
{
    (void)color;
    (void)lineType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDb::Visibility KtDbTableImp::gridVisibility(int row, int column, KtDb::CellEdgeMask edge) const
{
    (void)edge;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDb::Visibility KtDbTableImp::gridVisibility(int row, int column,
                                              KtDb::GridLineType lineType) const
{
    (void)lineType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setGridVisibility(int row, int column, short edges,
                                                  KtDb::Visibility visibility)
{
    (void)visibility;
    (void)edges;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setGridVisibility(int row, int column, KtDb::GridLineType lineType,
                                                  KtDb::Visibility visibility)
{
    (void)visibility;
    (void)lineType;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDb::CellType KtDbTableImp::cellType(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setCellType(int row, int column, KtDb::CellType type)
{
    (void)type;
    (void)column;
    (void)row;
    return {};
}

// not built yet
bool KtDbTableImp::cellStyleOverrides(int row, int column, KtArray<int> &overrides) const
{
    (void)overrides;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::clearCellOverrides(int row, int column)
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::deleteCellContent(int row, int column)
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDb::GridLineType KtDbTableImp::getGridLineType(int row, int column, KtDb::CellEdgeMask edge,
                                                 KtDb::RowType &rowType) const
{
    (void)rowType;
    (void)edge;
    (void)column;
    (void)row;
    return {};
}

// not built yet
void KtDbTableImp::setEgdeProperty(int row, int column, KtDb::CellEdgeMask edge, int kind,
                                   const KtTableVariant &value)
{
    (void)value;
    (void)kind;
    (void)edge;
    (void)column;
    (void)row;
}

// not built yet
void KtDbTableImp::clearEgdeProperty(int row, int column, KtDb::CellEdgeMask edge, int kind)
{
    (void)kind;
    (void)edge;
    (void)column;
    (void)row;
}

// ---- facade ---------------------------------------------------------------------------------

KtDb::CellType KtDbTable::cellType(int row, int column) const
{
    return tableImp()->cellType(row, column);
}

Tavo::ErrorStatus KtDbTable::setCellType(int row, int column, KtDb::CellType type)
{
    return tableImp()->setCellType(row, column, type);
}

KtDb::CellAlignment KtDbTable::alignment(int row, int column) const
{
    return tableImp()->alignment(row, column);
}

Tavo::ErrorStatus KtDbTable::setAlignment(int row, int column, KtDb::CellAlignment alignment)
{
    return tableImp()->setAlignment(row, column, alignment);
}

bool KtDbTable::isBackgroundColorNone(int row, int column) const
{
    return tableImp()->isBackgroundColorNone(row, column);
}

Tavo::ErrorStatus KtDbTable::setBackgroundColorNone(int row, int column, bool none)
{
    return tableImp()->setBackgroundColorNone(row, column, none);
}

KtCmColor KtDbTable::backgroundColor(int row, int column) const
{
    return tableImp()->backgroundColor(row, column);
}

Tavo::ErrorStatus KtDbTable::setBackgroundColor(int row, int column, const KtCmColor &color)
{
    return tableImp()->setBackgroundColor(row, column, color);
}

KtCmColor KtDbTable::contentColor(int row, int column) const
{
    return tableImp()->contentColor(row, column);
}

KtCmColor KtDbTable::contentColor(int row, int column, int content) const
{
    return tableImp()->contentColor(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setContentColor(int row, int column, const KtCmColor &color)
{
    return tableImp()->setContentColor(row, column, color);
}

Tavo::ErrorStatus KtDbTable::setContentColor(int row, int column, int content,
                                             const KtCmColor &color)
{
    return tableImp()->setContentColor(row, column, content, color);
}

Tavo::ErrorStatus KtDbTable::getDataType(int row, int column, int &dataType, int &unitType) const
{
    return tableImp()->getDataType(row, column, dataType, unitType);
}

Tavo::ErrorStatus KtDbTable::getDataType(int row, int column, int content, int &dataType,
                                         int &unitType) const
{
    return tableImp()->getDataType(row, column, content, dataType, unitType);
}

Tavo::ErrorStatus KtDbTable::setDataType(int row, int column, int dataType, int unitType)
{
    return tableImp()->setDataType(row, column, dataType, unitType);
}

Tavo::ErrorStatus KtDbTable::setDataType(int row, int column, int content, int dataType,
                                         int unitType)
{
    return tableImp()->setDataType(row, column, content, dataType, unitType);
}

const wchar_t *KtDbTable::format(int row, int column) const
{
    return tableImp()->format(row, column);
}

Tavo::ErrorStatus KtDbTable::setFormat(int row, int column, const wchar_t *format)
{
    return tableImp()->setFormat(row, column, format);
}

KtDbObjectId KtDbTable::textStyle(int row, int column, int content) const
{
    return tableImp()->textStyle(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setTextStyle(int row, int column, int content, const KtDbObjectId &id)
{
    return tableImp()->setTextStyle(row, column, content, id);
}

double KtDbTable::textHeight(int row, int column) const
{
    return tableImp()->textHeight(row, column);
}

double KtDbTable::textHeight(int row, int column, int content) const
{
    return tableImp()->textHeight(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setTextHeight(int row, int column, double height)
{
    return tableImp()->setTextHeight(row, column, height);
}

Tavo::ErrorStatus KtDbTable::setTextHeight(int row, int column, int content, double height)
{
    return tableImp()->setTextHeight(row, column, content, height);
}

KtDb::LineWeight KtDbTable::gridLineWeight(int row, int column, KtDb::CellEdgeMask edge) const
{
    return tableImp()->gridLineWeight(row, column, edge);
}

KtDb::LineWeight KtDbTable::gridLineWeight(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridLineWeight(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridLineWeight(int row, int column, short edges,
                                               KtDb::LineWeight weight)
{
    return tableImp()->setGridLineWeight(row, column, edges, weight);
}

Tavo::ErrorStatus KtDbTable::setGridLineWeight(int row, int column, KtDb::GridLineType lineType,
                                               KtDb::LineWeight weight)
{
    return tableImp()->setGridLineWeight(row, column, lineType, weight);
}

KtCmColor KtDbTable::gridColor(int row, int column, KtDb::CellEdgeMask edge) const
{
    return tableImp()->gridColor(row, column, edge);
}

KtCmColor KtDbTable::gridColor(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridColor(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridColor(int row, int column, short edges, const KtCmColor &color)
{
    return tableImp()->setGridColor(row, column, edges, color);
}

Tavo::ErrorStatus KtDbTable::setGridColor(int row, int column, KtDb::GridLineType lineType,
                                          const KtCmColor &color)
{
    return tableImp()->setGridColor(row, column, lineType, color);
}

KtDb::Visibility KtDbTable::gridVisibility(int row, int column, KtDb::CellEdgeMask edge) const
{
    return tableImp()->gridVisibility(row, column, edge);
}

KtDb::Visibility KtDbTable::gridVisibility(int row, int column, KtDb::GridLineType lineType) const
{
    return tableImp()->gridVisibility(row, column, lineType);
}

Tavo::ErrorStatus KtDbTable::setGridVisibility(int row, int column, short edges,
                                               KtDb::Visibility visibility)
{
    return tableImp()->setGridVisibility(row, column, edges, visibility);
}

Tavo::ErrorStatus KtDbTable::setGridVisibility(int row, int column, KtDb::GridLineType lineType,
                                               KtDb::Visibility visibility)
{
    return tableImp()->setGridVisibility(row, column, lineType, visibility);
}

bool KtDbTable::cellStyleOverrides(int row, int column, KtArray<int> &overrides) const
{
    return tableImp()->cellStyleOverrides(row, column, overrides);
}

Tavo::ErrorStatus KtDbTable::clearCellOverrides(int row, int column)
{
    return tableImp()->clearCellOverrides(row, column);
}

Tavo::ErrorStatus KtDbTable::deleteCellContent(int row, int column)
{
    return tableImp()->deleteCellContent(row, column);
}
