#pragma once

// A polyline in space whose vertices are separate entities.

#include "KtDbCurve.h"

/// A polyline in space whose vertices are separate entities.
class PVDATABASE_EXPORT KtDb3dPolyline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDb3dPolyline)
};
