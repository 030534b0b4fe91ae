#pragma once

// The table of viewport configurations.

#include "KtDbAbstractViewTable.h"

/// The table of viewport configurations.
class PVDATABASE_EXPORT KtDbViewportTable : public KtDbAbstractViewTable
{
    KTRX_DECLARE_CLASS(KtDbViewportTable)
};
