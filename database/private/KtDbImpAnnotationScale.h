#pragma once

// Not public: the values behind an annotation scale.

#include "KtDbObjectId.h"
#include "KtString.h"

/// The values of one annotation scale.
class KtDbImpAnnotationScale
{
public:
    double drawingUnits = 1.0;
    double paperUnits = 1.0;
    KtString name;
    KtDbObjectId scaleId;
    bool isUnitScale = false;
    bool isTemporary = true;
};
