#pragma once

// The base of the view and viewport tables.

#include "KtDbSymbolTable.h"

/// The base of the view and viewport tables.
class PVDATABASE_EXPORT KtDbAbstractViewTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbAbstractViewTable)
};
