#pragma once

// A linetype: its dash pattern.

#include "KtDbSymbolTableRecord.h"

/// A linetype: its dash pattern.
class PVDATABASE_EXPORT KtDbLinetypeTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbLinetypeTableRecord)
};
