#pragma once

// The table of layers.

#include "KtDbSymbolTable.h"

/// The table of layers.
class PVDATABASE_EXPORT KtDbLayerTable : public KtDbSymbolTable
{
    KTRX_DECLARE_CLASS(KtDbLayerTable)
};
