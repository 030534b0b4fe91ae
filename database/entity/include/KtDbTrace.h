#pragma once

// A wide line segment kept as four corners.

#include "KtDbEntity.h"

/// A wide line segment kept as four corners.
class PVDATABASE_EXPORT KtDbTrace : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbTrace)
};
