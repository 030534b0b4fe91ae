#pragma once

// The table of text styles.

#include "KtDbSymbolTable.h"

/// The table of text styles.
class PVDATABASE_EXPORT KtDbTextStyleTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbTextStyleTable)
};
