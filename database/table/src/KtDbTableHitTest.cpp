// What a pick on a table hits, the pick of the table and its sub-selection.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"

// not built yet
bool KtDbTableImp::hitTestEx(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                             double xAperture, double yAperture, int &row, int &column) const
{
    (void)column;
    (void)row;
    (void)yAperture;
    (void)xAperture;
    (void)viewDirection;
    (void)point;
    return {};
}

// not built yet
bool KtDbTableImp::hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                           double xAperture, double yAperture, int &row, int &column) const
{
    (void)column;
    (void)row;
    (void)yAperture;
    (void)xAperture;
    (void)viewDirection;
    (void)point;
    return {};
}

// not built yet
bool KtDbTableImp::hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                           double xAperture, double yAperture, int &row, int &column, int &content,
                           KtDb::TableHitItem &item) const
{
    (void)item;
    (void)content;
    (void)column;
    (void)row;
    (void)yAperture;
    (void)xAperture;
    (void)viewDirection;
    (void)point;
    return {};
}

// not built yet
bool KtDbTableImp::isHitGridLine(int row, int column, double xAperture, double yAperture) const
{
    (void)yAperture;
    (void)xAperture;
    (void)column;
    (void)row;
    return {};
}

// not built yet
int KtDbTableImp::findHitContent(const KtDbTable *table, int row, int column,
                                 const KtGePoint3d &origin, double width, double height)
{
    (void)height;
    (void)width;
    (void)origin;
    (void)column;
    (void)row;
    (void)table;
    return {};
}

// not built yet
int KtDbTableImp::numContents(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::select(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                                       const KtGeVector3d &viewXDirection, double xAperture,
                                       double yAperture, bool allowOutside, bool inPickFirst,
                                       int &row, int &column,
                                       KtArray<KtDbFullSubentPath> *paths) const
{
    (void)paths;
    (void)column;
    (void)row;
    (void)inPickFirst;
    (void)allowOutside;
    (void)yAperture;
    (void)xAperture;
    (void)viewXDirection;
    (void)viewDirection;
    (void)point;
    return {};
}

// not built yet
bool KtDbTableImp::reselectSubRegion(KtArray<KtDbFullSubentPath> &paths) const
{
    (void)paths;
    return {};
}

Tavo::ErrorStatus KtDbTableImp::getSubSelection(int &minRow, int &maxRow, int &minColumn,
                                                int &maxColumn) const
{
    minRow = m_subMinRow;
    maxRow = m_subMaxRow;
    minColumn = m_subMinColumn;
    maxColumn = m_subMaxColumn;
    return Tavo::eOk;
}

// not built yet
KtCellRange KtDbTableImp::getSubSelection() const
{
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setSubSelection(int minRow, int maxRow, int minColumn,
                                                int maxColumn)
{
    (void)maxColumn;
    (void)minColumn;
    (void)maxRow;
    (void)minRow;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setSubSelection(const KtCellRange &range)
{
    (void)range;
    return {};
}

// not built yet
void KtDbTableImp::clearSubSelection() {}

// not built yet
void KtDbTableImp::setHasSubSelection(bool has)
{
    (void)has;
}

// not built yet
bool KtDbTableImp::getMinMerged(int &row, int &column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
bool KtDbTableImp::getMaxMerged(int &row, int &column) const
{
    (void)column;
    (void)row;
    return {};
}

// ---- facade ---------------------------------------------------------------------------------

bool KtDbTable::hitTest(const KtGePoint3d &point, const KtGeVector3d &viewDirection,
                        double xAperture, double yAperture, int &row, int &column) const
{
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
    return tableImp()->numContents(row, column);
}
