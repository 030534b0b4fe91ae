#pragma once

// A dimension style.

#include "KtDbSymbolTableRecord.h"

/// A dimension style.
class PVDATABASE_EXPORT KtDbDimStyleTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbDimStyleTableRecord)
};
