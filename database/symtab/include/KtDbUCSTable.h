#pragma once

// The table of named coordinate systems.

#include "KtDbSymbolTable.h"

/// The table of named coordinate systems.
class PVDATABASE_EXPORT KtDbUCSTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbUCSTable)
};
