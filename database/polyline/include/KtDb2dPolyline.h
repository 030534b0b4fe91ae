#pragma once

// A polyline in its plane whose vertices are separate entities.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbCurve.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDb2dVertex;
class KtDbObjectIterator;
class KtDbSequenceEnd;
class KtGiWorldDraw;

/// A polyline in its plane whose vertices are separate entities (DXF POLYLINE): straight and
/// arc segments between KtDb2dVertex entities that it owns in a chain closed by a sequence end,
/// plus the vertices that curve or spline fitting generates. Vertex positions are held in the
/// plane of the normal at the elevation. Getters need read access, setters write access; setters
/// answer eOk unless a line says otherwise.
class PVDATABASE_EXPORT KtDb2dPolyline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDb2dPolyline)
public:
    /// An empty simple polyline.
    KtDb2dPolyline();
    /// One vertex per point, with the bulge of the same index (0 without bulges) and the
    /// default widths; a type other than kSimplePoly2d is fitted at once.
    KtDb2dPolyline(KtDb::Poly2dType type, const KtArray<KtGePoint3d> &vertices,
                   double elevation = 0.0, bool closed = false, double defStartWidth = 0.0,
                   double defEndWidth = 0.0, const KtArray<double> *bulges = nullptr);
    ~KtDb2dPolyline() override;

    // Properties.
    KtDb::Poly2dType polyType() const;
    /// Changes the flags only; eInvalidInput for an unknown type.
    Tavo::ErrorStatus setPolyType(KtDb::Poly2dType type);
    /// Changes the type and regenerates the generated vertices; eInvalidInput for an unknown
    /// type, or the spline fitting's status.
    Tavo::ErrorStatus convertToPolyType(KtDb::Poly2dType type);
    Tavo::ErrorStatus makeClosed();
    Tavo::ErrorStatus makeOpen();
    double defaultStartWidth() const;
    Tavo::ErrorStatus setDefaultStartWidth(double width);
    double defaultEndWidth() const;
    Tavo::ErrorStatus setDefaultEndWidth(double width);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    /// Stored as given, not normalised.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    double elevation() const;
    Tavo::ErrorStatus setElevation(double elevation);
    bool isLinetypeGenerationOn() const;
    Tavo::ErrorStatus setLinetypeGenerationOn();
    Tavo::ErrorStatus setLinetypeGenerationOff();

    // Fitting.
    /// Removes every generated vertex and the bulges; eOk.
    Tavo::ErrorStatus straighten();
    /// Adds a curve-fit vertex between each pair of given vertices; eOk.
    Tavo::ErrorStatus curveFit();
    /// eInvalidInput for a type other than the two spline types, eNotApplicable when fewer
    /// than three control points remain.
    Tavo::ErrorStatus splineFit(KtDb::Poly2dType splineType, short splineSegs);
    /// With SPLINETYPE and SPLINESEGS of this polyline's or the working database; eNoDatabase
    /// without either, eInvalidInput for a SPLINETYPE other than 5 or 6.
    Tavo::ErrorStatus splineFit();

    // The vertex chain.
    /// eNullEntityPointer for a null vertex. The polyline takes the vertex.
    Tavo::ErrorStatus appendVertex(KtDb2dVertex *vertex);
    /// As above, handing out the new id; eNoDatabase when this polyline has no id.
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDb2dVertex *vertex);
    /// Inserts after indexVertex; eInvalidInput when the chain refuses.
    Tavo::ErrorStatus insertVertexAt(const KtDb2dVertex *indexVertex, KtDb2dVertex *newVertex);
    /// Inserts after the vertex indexVertexId (at the front when it does not open);
    /// eNoDatabase when this polyline has no id, eInvalidInput when the insertion failed.
    Tavo::ErrorStatus insertVertexAt(KtDbObjectId &newVertexId, KtDbObjectId indexVertexId,
                                     KtDb2dVertex *newVertex);
    /// The open's status.
    Tavo::ErrorStatus openVertex(KtDb2dVertex *&vertex, KtDbObjectId vertexId, KtDb::OpenMode mode,
                                 bool openErased = false);
    /// The open's status; erased sequence ends are not opened.
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode);
    /// Over the vertices in chain order, erased ones included; owned by the caller.
    KtDbObjectIterator *vertexIterator() const;
    /// The world position of vertex: its x and y at this polyline's elevation (its own z when
    /// flag bit 8 is set), mapped from the plane of the normal.
    KtGePoint3d vertexPosition(const KtDb2dVertex &vertex) const;

    // The curve protocol.
    bool isClosed() const override;
    /// False.
    bool isPeriodic() const override;
    /// True.
    bool isPlanar() const override;
    /// The plane of the normal at the elevation; eOk.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// 0; eOk.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    /// eDegenerateGeometry without a drawn segment.
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    /// eInvalidInput for a point off the curve, with the nearest parameter written.
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getDistAtPoint(const KtGePoint3d &point, double &dist) const override;
    Tavo::ErrorStatus getPointAtDist(double dist, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    Tavo::ErrorStatus getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const override;
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    Tavo::ErrorStatus getSecondDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                        bool extend = false) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend = false) const override;
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    /// Through the protocol extension of this class; eNotApplicable without one.
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;
    /// eInvalidInput for an empty list or a parameter outside the curve.
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus extend(double newParam) override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    /// The absolute enclosed area; eOk.
    Tavo::ErrorStatus getArea(double &area) const override;

    // The entity protocol.
    /// CLSID_TavoPolyline; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// Segments, arcs and widths through the drawing engine's 2D polyline primitive, else
    /// through a temporary lightweight polyline; true.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// eDegenerateGeometry without vertices.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eInvalidInput for no index or a zero offset.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// End and mid points; other modes answer eOk with no point.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// The polyline with its vertices; eCannotScaleNonUniformly.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

protected:
    explicit KtDb2dPolyline(KtDbSystemInternals *internals);
};
