#pragma once

// A polyline in its plane whose vertices are separate entities.

#include "KtDbCurve.h"

/// A polyline in its plane whose vertices are separate entities.
class PVDATABASE_EXPORT KtDb2dPolyline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDb2dPolyline)
};
