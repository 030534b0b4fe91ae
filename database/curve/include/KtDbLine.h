#pragma once

// A straight segment between two points.

#include "KtDbCurve.h"

/// A straight segment between two points.
class PVDATABASE_EXPORT KtDbLine : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbLine)
};
