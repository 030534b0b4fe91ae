#pragma once

// A solid held as modeler data.

#include "KtDbEntity.h"

/// A solid held as modeler data.
class PVDATABASE_EXPORT KtDb3dSolid : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDb3dSolid)
};
