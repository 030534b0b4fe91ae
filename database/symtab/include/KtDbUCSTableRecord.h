#pragma once

// A named coordinate system.

#include "KtDbSymbolTableRecord.h"

/// A named coordinate system.
class PVDATABASE_EXPORT KtDbUCSTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbUCSTableRecord)
};
