#pragma once

// A registered application name.

#include "KtDbSymbolTableRecord.h"

/// A registered application name.
class PVDATABASE_EXPORT KtDbRegAppTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbRegAppTableRecord)
};
