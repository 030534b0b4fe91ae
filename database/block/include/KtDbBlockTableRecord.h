#pragma once

// A block definition: the entities of one block.

#include "KtDbSymbolTableRecord.h"

/// A block definition: the entities of one block.
class PVDATABASE_EXPORT KtDbBlockTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbBlockTableRecord)
};
