#pragma once

// A vertex of a 3D polyline.

#include "KtDbVertex.h"

/// A vertex of a 3D polyline.
class PVDATABASE_EXPORT KtDb3dPolylineVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDb3dPolylineVertex)
};
