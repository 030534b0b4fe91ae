#pragma once

// A polyline in space whose vertices are separate entities.

#include "KtDbCurve.h"

class KtDb3dPolylineVertex;

/// A polyline in space whose vertices are separate entities.
class PVDATABASE_EXPORT KtDb3dPolyline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDb3dPolyline)
public:
    // ---- What explode builds: an open or closed run of owned vertices ----------------------
    /// Open, without vertices.
    KtDb3dPolyline();
    /// Deletes the vertices it holds.
    ~KtDb3dPolyline() override;

    /// The polyline takes the vertex; eNullEntityPointer for a null one.
    Tavo::ErrorStatus appendVertex(KtDb3dPolylineVertex *vertex);
    Tavo::ErrorStatus makeClosed();
    bool isClosed() const override;
    /// The vertices held, in order.
    int numVertices() const;
    /// Null for an index out of range; the vertex stays the polyline's.
    const KtDb3dPolylineVertex *vertexAt(int index) const;
    /// Moves every vertex; eOk.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
};
