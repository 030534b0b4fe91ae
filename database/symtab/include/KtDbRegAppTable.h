#pragma once

// The table of registered application names.

#include "KtDbSymbolTable.h"

/// The table of registered application names.
class PVDATABASE_EXPORT KtDbRegAppTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbRegAppTable)
};
