#pragma once

// An angular dimension given by a vertex and two points.

#include "KtDbDimension.h"

/// An angular dimension given by a vertex and two points.
class PVDATABASE_EXPORT KtDb3PointAngularDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDb3PointAngularDimension)
};
