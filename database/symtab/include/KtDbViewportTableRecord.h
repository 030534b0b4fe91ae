#pragma once

// A viewport configuration.

#include "KtDbAbstractViewTableRecord.h"

/// A viewport configuration.
class PVDATABASE_EXPORT KtDbViewportTableRecord : public KtDbAbstractViewTableRecord
{
    KTRX_DECLARE_CLASS(KtDbViewportTableRecord)
};
