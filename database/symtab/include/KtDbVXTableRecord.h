#pragma once

// A viewport entity header.

#include "KtDbSymbolTableRecord.h"

/// A viewport entity header.
class PVDATABASE_EXPORT KtDbVXTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbVXTableRecord)
};
