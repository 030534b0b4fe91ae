// The table's generated block: cells measured, rows and columns grown to fit, the block's entities reused in order, and the table broken into parts.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"

// not built yet
Tavo::ErrorStatus KtDbTableImp::recomputeTableBlock(bool force)
{
    (void)force;
    return {};
}

// not built yet
KtDbObjectId KtDbTableImp::setEntity(KtDbBlockTableRecord *record, KtDbEntity *entity)
{
    (void)entity;
    (void)record;
    return {};
}

// not built yet
void KtDbTableImp::startSettingEntities(KtDbBlockTableRecord *record)
{
    (void)record;
}

// not built yet
void KtDbTableImp::finishSettingEntities(KtDbBlockTableRecord *record, const KtGeMatrix3d &matrix)
{
    (void)matrix;
    (void)record;
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::updateBlock()
{
    return {};
}

// not built yet
int KtDbTableImp::breakOption() const
{
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBreakOption(int option)
{
    (void)option;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::enableBreak(bool enable)
{
    (void)enable;
    return {};
}

// not built yet
int KtDbTableImp::breakFlowDirection() const
{
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBreakFlowDirection(int direction)
{
    (void)direction;
    return {};
}

// not built yet
double KtDbTableImp::breakHeight(int part) const
{
    (void)part;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBreakHeight(int part, double height)
{
    (void)height;
    (void)part;
    return {};
}

// not built yet
double KtDbTableImp::breakSpacing() const
{
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setBreakSpacing(double spacing)
{
    (void)spacing;
    return {};
}

// not built yet
void KtDbTableImp::suppressRegenerateTable(bool suppress)
{
    (void)suppress;
}

// not built yet
bool KtDbTableImp::isRegenerateTableSuppressed() const
{
    return {};
}

// not built yet
int KtDbTableImp::getLastNoMergedRow(const KtDbTable *table, int row)
{
    (void)row;
    (void)table;
    return {};
}

// not built yet
double KtDbTableImp::heightLabelRows(const KtDbTable *table, int &first, int &end)
{
    (void)end;
    (void)first;
    (void)table;
    return {};
}

// ---- facade ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTable::recomputeTableBlock(bool forceUpdate)
{
    return tableImp()->recomputeTableBlock(forceUpdate);
}

int KtDbTable::breakOption() const
{
    return tableImp()->breakOption();
}
