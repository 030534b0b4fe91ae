#pragma once

// A vertex of a 2D polyline.

#include "KtDbVertex.h"

/// A vertex of a 2D polyline.
class PVDATABASE_EXPORT KtDb2dVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDb2dVertex)
};
