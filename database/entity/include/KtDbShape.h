#pragma once

// One shape of a shape font placed in the drawing.

#include "KtDbEntity.h"

/// One shape of a shape font placed in the drawing.
class PVDATABASE_EXPORT KtDbShape : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbShape)
};
