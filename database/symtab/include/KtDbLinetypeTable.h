#pragma once

// The table of linetypes.

#include "KtDbSymbolTable.h"

/// The table of linetypes.
class PVDATABASE_EXPORT KtDbLinetypeTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbLinetypeTable)
};
