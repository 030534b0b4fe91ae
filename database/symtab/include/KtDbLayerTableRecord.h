#pragma once

// A layer.

#include "KtDbSymbolTableRecord.h"

/// A layer.
class PVDATABASE_EXPORT KtDbLayerTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbLayerTableRecord)
};
