#pragma once

// A named view.

#include "KtDbAbstractViewTableRecord.h"

/// A named view.
class PVDATABASE_EXPORT KtDbViewTableRecord : public KtDbAbstractViewTableRecord
{
    KTRX_DECLARE_CLASS(KtDbViewTableRecord)
};
