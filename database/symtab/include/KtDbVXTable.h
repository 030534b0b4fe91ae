#pragma once

// The table of viewport entity headers.

#include "KtDbSymbolTable.h"

/// The table of viewport entity headers.
class PVDATABASE_EXPORT KtDbVXTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbVXTable)
};
