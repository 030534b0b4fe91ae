#pragma once

// A vertex of a 2D polyline.

#include "KtDb.h"
#include "KtDbVertex.h"
#include "KtGePoint3d.h"

/// A vertex of a 2D polyline: its position in the polyline's plane, the widths and the bulge of
/// the segment that starts here and the curve-fit tangent. Setters need the vertex open for
/// write and answer eOk; getters need it open for read.
class PVDATABASE_EXPORT KtDb2dVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDb2dVertex)
public:
    /// Every field 0.
    KtDb2dVertex();
    /// The fields from the arguments; flags and identifier 0.
    explicit KtDb2dVertex(const KtGePoint3d &position, double bulge = 0.0, double startWidth = 0.0,
                          double endWidth = 0.0, double tangent = 0.0);
    ~KtDb2dVertex() override;

    /// Decided by the flag bits 16, 8 and 1, tested in that order.
    KtDb::Vertex2dType vertexType() const;

    /// In the polyline's plane; only x and y are authoritative.
    KtGePoint3d position() const;
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);

    double startWidth() const;
    Tavo::ErrorStatus setStartWidth(double width);
    double endWidth() const;
    Tavo::ErrorStatus setEndWidth(double width);

    /// Tangent of a quarter of the included angle of the segment that starts here.
    double bulge() const;
    Tavo::ErrorStatus setBulge(double bulge);

    /// The curve-fit tangent direction in radians.
    double tangent() const;
    Tavo::ErrorStatus setTangent(double tangent);

    bool isTangentUsed() const;
    Tavo::ErrorStatus useTangent();
    Tavo::ErrorStatus ignoreTangent();

    /// Moves the position, scales both widths, reverses the bulge of a mirroring matrix and
    /// turns a used tangent; eOk.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

protected:
    explicit KtDb2dVertex(KtDbSystemInternals *internals);
};
