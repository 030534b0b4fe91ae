#pragma once

// A half-infinite line.

#include "KtDbCurve.h"

/// A half-infinite line.
class PVDATABASE_EXPORT KtDbRay : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbRay)
};
