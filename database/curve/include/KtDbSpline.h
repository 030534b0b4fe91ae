#pragma once

// A NURBS curve given by control or fit points.

#include "KtDbCurve.h"

/// A NURBS curve given by control or fit points.
class PVDATABASE_EXPORT KtDbSpline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbSpline)
};
