#pragma once

// A text style.

#include "KtDbSymbolTableRecord.h"

/// A text style.
class PVDATABASE_EXPORT KtDbTextStyleTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbTextStyleTableRecord)
};
