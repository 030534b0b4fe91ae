#pragma once

// A lightweight polyline that keeps its vertices itself.

#include "KtDbCurve.h"

/// A lightweight polyline that keeps its vertices itself.
class PVDATABASE_EXPORT KtDbPolyline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbPolyline)
};
