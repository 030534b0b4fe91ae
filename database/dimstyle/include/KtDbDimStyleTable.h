#pragma once

// The table of dimension styles.

#include "KtDbSymbolTable.h"

/// The table of dimension styles.
class PVDATABASE_EXPORT KtDbDimStyleTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbDimStyleTable)
};
