#pragma once

// What view and viewport records share: centre, size, camera and UCS.

#include "KtDbSymbolTableRecord.h"

/// What view and viewport records share: centre, size, camera and UCS.
class PVDATABASE_EXPORT KtDbAbstractViewTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbAbstractViewTableRecord)
};
