#pragma once

// The table of block definitions.

#include "KtDbSymbolTable.h"

/// The table of block definitions.
class PVDATABASE_EXPORT KtDbBlockTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbBlockTable)
};
