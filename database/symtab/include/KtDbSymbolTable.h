#pragma once

// A table of named records: the base of the symbol tables.

#include "KtDbObject.h"

/// A table of named records: the base of the symbol tables.
class PVDATABASE_EXPORT KtDbSymbolTable : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSymbolTable)
};
