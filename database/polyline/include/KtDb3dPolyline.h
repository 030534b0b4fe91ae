#pragma once

// A polyline in space whose vertices are separate entities.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbCurve.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDb3dPolylineVertex;
class KtDbObjectIterator;
class KtDbSequenceEnd;
class KtGiWorldDraw;

/// A polyline in space whose vertices are separate entities (DXF POLYLINE with the 3D flag):
/// straight segments between KtDb3dPolylineVertex entities that it owns in a chain closed by a
/// sequence end, or, when spline-fit, the points sampled along a B-spline over its control
/// vertices. Vertex positions are world coordinates. Getters need read access, setters write
/// access; setters answer eOk unless a line says otherwise.
class PVDATABASE_EXPORT KtDb3dPolyline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDb3dPolyline)
public:
    /// An empty open simple polyline.
    KtDb3dPolyline();
    /// One vertex per point; a spline type is fitted at once (a chain too short to fit stays
    /// simple).
    KtDb3dPolyline(KtDb::Poly3dType type, const KtArray<KtGePoint3d> &vertices,
                   bool closed = false);
    ~KtDb3dPolyline() override;

    // Properties.
    KtDb::Poly3dType polyType() const;
    /// Changes the stored type only; eNotImplementedYet for an unknown type.
    Tavo::ErrorStatus setPolyType(KtDb::Poly3dType type);
    /// Changes the type and regenerates the fit vertices; the status of the fit or of
    /// straightening (eNotApplicable when fewer than three vertices leave it simple),
    /// eInvalidInput for an unknown type.
    Tavo::ErrorStatus convertToPolyType(KtDb::Poly3dType type);
    Tavo::ErrorStatus makeClosed();
    Tavo::ErrorStatus makeOpen();

    // Fitting.
    /// Removes the fit vertices and makes the others simple; eOk.
    Tavo::ErrorStatus straighten();
    /// With SPLINETYPE and SPLINESEGS of this polyline's or the working database; eNoDatabase
    /// without either, eInvalidInput for a SPLINETYPE other than 5 or 6.
    Tavo::ErrorStatus splineFit();
    /// eInvalidInput for a type other than the two spline types, eNotApplicable (the polyline
    /// straightened) when fewer than three control points remain.
    Tavo::ErrorStatus splineFit(KtDb::Poly3dType splineType, short splineSegs);

    // The vertex chain.
    /// eNullEntityPointer for a null vertex. The polyline takes the vertex.
    Tavo::ErrorStatus appendVertex(KtDb3dPolylineVertex *vertex);
    /// As above, handing out the new id; eNoDatabase when this polyline has no id.
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDb3dPolylineVertex *vertex);
    /// Inserts after indexVertex; eOk when the vertex went into the chain (in a database, when
    /// it got an id), eInvalidInput when the chain refused it.
    Tavo::ErrorStatus insertVertexAt(const KtDb3dPolylineVertex *indexVertex,
                                     KtDb3dPolylineVertex *newVertex);
    /// Inserts after the vertex indexVertexId; eNoDatabase when this polyline has no id, the
    /// open's status when that vertex does not open.
    Tavo::ErrorStatus insertVertexAt(KtDbObjectId &newVertexId, KtDbObjectId indexVertexId,
                                     KtDb3dPolylineVertex *newVertex);
    /// The open's status; eNotThatKindOfClass, nothing left open, for another class.
    Tavo::ErrorStatus openVertex(KtDb3dPolylineVertex *&vertex, KtDbObjectId vertexId,
                                 KtDb::OpenMode mode, bool openErased = false);
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode);
    /// Over the vertices in chain order, erased ones included; owned by the caller.
    KtDbObjectIterator *vertexIterator() const;

    // The curve protocol.
    bool isClosed() const override;
    /// False.
    bool isPeriodic() const override;
    /// Unless the vertices are not coplanar.
    bool isPlanar() const override;
    /// The plane of every vertex: eNonCoplanarGeometry when there is none, eDegenerateGeometry
    /// (planarity kLinear) for collinear or coincident vertices.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// 0; eOk.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    /// eNotApplicable: offsets come from the curve protocol extension.
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    /// A spline of the control frame: degree 2 for a quadratic fit (or, unfitted, for
    /// SPLINETYPE 5 of its database), else 3; the spline belongs to the caller.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus extend(double newParam) override;
    /// Through the curve protocol extension of this class; eNotApplicable without one.
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// Always continuous: the fitted or straight curve, and the spline frame when SPLFRAME is
    /// on; the system's own world draw takes a simple resident polyline whole. False without a
    /// database.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The control vertices of a spline-fit polyline, every other vertex of a simple one.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// Moves the listed grips; a spline-fit polyline is refitted. eInvalidInput for no index or
    /// a zero offset.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// End, mid, perpendicular and nearest points; other modes add nothing. eOk.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// The polyline with its vertices; eCannotScaleNonUniformly for a non-uniform matrix.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

protected:
    explicit KtDb3dPolyline(KtDbSystemInternals *internals);
};
