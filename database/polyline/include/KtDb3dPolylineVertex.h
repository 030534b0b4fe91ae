#pragma once

// A vertex of a 3D polyline.

#include "KtDbVertex.h"
#include "KtGePoint3d.h"

/// A vertex of a 3D polyline.
class PVDATABASE_EXPORT KtDb3dPolylineVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDb3dPolylineVertex)
public:
    /// The world position.
    KtGePoint3d position() const;
    /// eOk.
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
};
