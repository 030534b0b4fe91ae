#pragma once

// Not public: the data and the work of the 3D polyline.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbCurve.h"
#include "KtDbCurveImp.h"
#include "KtDbObjectId.h"

#include <cstdint>
#include <vector>

class KtDb3dPolyline;
class KtDb3dPolylineVertex;
class KtDbObjectIterator;
class KtDbSpline;
class KtDbSequenceEnd;

/// The vertex chain with the POLYLINE flag word and the curve type (DXF group 75). Accessors
/// make no open check: the facade makes it.
class PVDATABASE_EXPORT KtDb3dPolylineImp : public KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>
{
public:
    using Base = KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;

    /// The bits of the POLYLINE flag word (DXF group 70) that the 3D polyline reads.
    enum PolylineFlags : std::uint16_t {
        kClosed = 0x0001,
        kCurveFit = 0x0002, ///< never set here; spline fitting clears it
        kSplineFit = 0x0004,
        kPolyline3d = 0x0008 ///< added by every writer, whether stored or not
    };

    explicit KtDb3dPolylineImp(KtDbObject *facade);
    ~KtDb3dPolylineImp() override;

    // Properties.
    KtDb::Poly3dType polyType() const;
    Tavo::ErrorStatus setPolyType(KtDb::Poly3dType type);
    Tavo::ErrorStatus convertToPolyType(KtDb::Poly3dType type);
    bool isClosed() const override;
    void makeClosed();
    void makeOpen();

    // The vertex chain.
    Tavo::ErrorStatus appendVertexArray(KtDb::Poly3dType type, const KtArray<KtGePoint3d> &points,
                                        bool closed);
    Tavo::ErrorStatus appendVertex(KtDb3dPolylineVertex *vertex);
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDb3dPolylineVertex *vertex);
    Tavo::ErrorStatus insertVertexAt(const KtDb3dPolylineVertex *indexVertex,
                                     KtDb3dPolylineVertex *newVertex);
    Tavo::ErrorStatus insertVertexAt(KtDbObjectId &newVertexId, KtDbObjectId indexVertexId,
                                     KtDb3dPolylineVertex *newVertex);
    Tavo::ErrorStatus openVertex(KtDb3dPolylineVertex *&vertex, KtDbObjectId vertexId,
                                 KtDb::OpenMode mode, bool openErased) const;
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode) const;
    void setSequenceEnd(KtDbObjectId seqEndId);
    /// From the first vertex; skipErased false gives every vertex. Owned by the caller.
    KtDbObjectIterator *vertexIterator(bool skipErased = false) const;
    /// eInvalidInput for a null vertex; eOk.
    Tavo::ErrorStatus remove(KtDb3dPolylineVertex *vertex);
    Tavo::ErrorStatus removeLastVertex();
    bool isValidSubentityClass(const KtRxClass *cls) const;
    /// The 1-based position of vertexId in the chain, 0 when it is not listed.
    int getGsMarkerBySubEnt(KtDbObjectId vertexId) const;

    /// The drawn points in chain order: the fit vertices of a spline-fit polyline (flag bit 4
    /// and curve type 5 or 6), every vertex of another. strict fails with eIllegalEntityType at
    /// a vertex that does not belong (a simple one in a spline-fit polyline, one that is not
    /// simple in another). eNullExtents for an empty chain, an open's status.
    Tavo::ErrorStatus getPointsFromVertex(KtArray<KtGePoint3d> &points, bool strict) const;
    /// Flag bit 4 with curve type 5 or 6.
    bool isSplineFitted() const;

    // Type changes and fitting.
    Tavo::ErrorStatus straighten();
    /// The points of the uniform B-spline of degree over the control points: an open curve is
    /// clamped and sampled (spans x segments + 1 points, ends included), a closed one runs over
    /// the points and the first `degree` again and gives n x segments points.
    static std::vector<KtGePoint3d> fitSamples(int degree, int segments, bool closed,
                                               KtArray<KtGePoint3d> control);
    Tavo::ErrorStatus splineFit();
    Tavo::ErrorStatus splineFit(KtDb::Poly3dType splineType, short splineSegs);

    // Curve queries: the curve is the chain of straight segments through the drawn vertices
    // (those that are no control vertices); drawn vertex k has parameter k.
    bool isPlanar() const;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    /// The positions of the drawn vertices in chain order; an open's status.
    Tavo::ErrorStatus drawnPoints(std::vector<KtGePoint3d> &points) const;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    /// The zero vector; eOk.
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                        bool extend) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    /// eInvalidInput for an open polyline.
    Tavo::ErrorStatus getArea(double &area) const override;
    /// Piece by piece against other; eOk whatever was found.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;

    // Pieces, projection and the spline.
    /// Pieces between consecutive cuts (0, the parameters, the end; a closed polyline cuts at
    /// the parameters and again at the first). eInvalidInput for no parameter or one outside
    /// the curve (the pieces made before stay in curves).
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    /// At the parameters of the points; eInvalidInput for a point off the curve.
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    /// A simple 2D polyline in the plane through the projected drawn points.
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    /// A spline through the control frame (every vertex that is no fit vertex).
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const;

    // Grips, snaps, drawing, explode, audit and listing.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// Repositions the existing fit vertices from the control vertices, with SPLINETYPE and
    /// SPLINESEGS of this polyline's or the working database.
    Tavo::ErrorStatus newSplineFit();
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;

    // Curve protocol.
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus extend(double newParam) override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// Adds the sequence end that a resident polyline with vertices lacks.
    Tavo::ErrorStatus subClose() override;

    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
};

/// The piece of source from parameter t0 to t1 over its drawn vertices, outside any database:
/// simple vertices that keep the properties of those they come from. From a larger t0 a closed
/// source runs on through its closing segment and an open one gives the reversed piece. A piece
/// that ends where it starts is closed. False, no piece, for a null source, no vertex or equal
/// parameters.
PVDATABASE_EXPORT bool getSub3dPolyline(const KtDb3dPolyline *source,
                                        const KtArray<KtDb3dPolylineVertex *> &drawn, double t0,
                                        double t1, KtDb3dPolyline *&piece);
/// Exchanges the positions of the drawn vertices end for end; the vertices stay in place. true.
PVDATABASE_EXPORT bool Reverse3dPoly(KtDb3dPolyline *polyline);
