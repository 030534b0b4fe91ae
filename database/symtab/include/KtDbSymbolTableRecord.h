#pragma once

// A named record of a symbol table: the base of the record kinds.

#include "KtDbObject.h"

/// A named record of a symbol table: the base of the record kinds.
class PVDATABASE_EXPORT KtDbSymbolTableRecord : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSymbolTableRecord)
};
