#pragma once

// The table of named views.

#include "KtDbAbstractViewTable.h"

/// The table of named views.
class PVDATABASE_EXPORT KtDbViewTable : public KtDbAbstractViewTable
{
    KTRX_DECLARE_CLASS(KtDbViewTable)
};
