#pragma once

// Not public: the data and the work of the 2D polyline.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbCurve.h"
#include "KtDbCurveImp.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDb2dPolyline;
class KtDb2dVertex;
class KtDbObjectIterator;
class KtDbSequenceEnd;
class KtDbSpline;

/// The vertex chain with the POLYLINE flag word, the default widths, the elevation and the
/// optional thickness and normal. Accessors make no open check: the facade makes it.
class PVDATABASE_EXPORT KtDb2dPolylineImp : public KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>
{
public:
    using Base = KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;

    /// The bits of the POLYLINE flag word (DXF group 70) that the 2D polyline reads.
    enum PolylineFlags : std::uint16_t {
        kClosed = 0x0001,
        kCurveFit = 0x0002,
        kSplineFit = 0x0004,
        kOwnZ = 0x0008, ///< the format's 3D-polyline bit: vertices keep their own z
        kLinetypeGeneration = 0x0080
    };

    /// The bits of the optional members kept in the elastic data.
    enum OptionalMembers : std::uint8_t { kHasThickness = 0x01, kHasNormal = 0x02 };

    explicit KtDb2dPolylineImp(KtDbObject *facade);
    ~KtDb2dPolylineImp() override;

    // Properties.
    KtDb::Poly2dType polyType() const;
    Tavo::ErrorStatus setPolyType(KtDb::Poly2dType type);
    Tavo::ErrorStatus convertToPolyType(KtDb::Poly2dType type);
    bool isClosed() const override;

    /// Whether segments are counted over the spline-fit vertices only: spline fit set, curve fit
    /// clear.
    bool countsFitVerticesOnly() const
    {
        return (polylineFlags() & (kCurveFit | kSplineFit)) == kSplineFit;
    }

    void makeClosed();
    void makeOpen();
    bool isLinetypeGenerationOn() const;
    void setLinetypeGeneration(bool on);

    double defaultStartWidth() const { return m_defaultStartWidth; }

    void setDefaultStartWidth(double width) { m_defaultStartWidth = width; }

    double defaultEndWidth() const { return m_defaultEndWidth; }

    void setDefaultEndWidth(double width) { m_defaultEndWidth = width; }

    double elevation() const { return m_elevation; }

    void setElevation(double elevation) { m_elevation = elevation; }

    std::uint8_t optionalMembers() const { return m_optionalMembers; }

    double thickness() const override { return getEDThickness(); }

    double getEDThickness() const;
    void setEDThickness(double thickness);
    KtGeVector3d getNormalVector() const;
    void setNormalVector(const KtGeVector3d &normal);
    static KtGeVector3d NormalVectorDefVal();
    static bool NormalVectorEqualToDefVal(const KtGeVector3d &normal);

    // The vertex chain.
    Tavo::ErrorStatus appendVertex(KtDb2dVertex *vertex);
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDb2dVertex *vertex);
    Tavo::ErrorStatus insertVertexAt(const KtDb2dVertex *indexVertex, KtDb2dVertex *newVertex);
    Tavo::ErrorStatus insertVertexAt(KtDbObjectId &newVertexId, KtDbObjectId indexVertexId,
                                     KtDb2dVertex *newVertex);
    Tavo::ErrorStatus openVertex(KtDb2dVertex *&vertex, KtDbObjectId vertexId, KtDb::OpenMode mode,
                                 bool openErased) const;
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode) const;
    void setSequenceEnd(KtDbObjectId seqEndId);
    /// From the first vertex; skipErased false gives every vertex. Owned by the caller.
    KtDbObjectIterator *vertexIterator(bool skipErased = false) const;
    /// eInvalidInput for a null vertex, else the chain's status.
    Tavo::ErrorStatus remove(KtDb2dVertex *vertex);
    KtGePoint3d vertexPosition(const KtDb2dVertex &vertex) const;
    /// The world form of a point in this polyline's plane coordinates.
    KtGePoint3d planeToWorld(const KtGePoint3d &planePoint) const;

    // Type changes.
    /// Removes the generated vertices; clearBulges also zeroes the bulges of the others.
    Tavo::ErrorStatus straighten(bool clearBulges = true);

    // Fitting.
    Tavo::ErrorStatus curveFit(bool fitThroughSplinePoints = false);
    Tavo::ErrorStatus splineFit(KtDb::Poly2dType splineType, short splineSegs);
    Tavo::ErrorStatus splineFit();

    // Curve queries.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    /// As above over vertices collected beforehand in chain order: element k starts the segment
    /// of parameter k and must not be a spline control vertex; eInvalidInput otherwise.
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point,
                                      const KtArray<KtDb2dVertex *> &vertices) const;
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
                                        bool extend) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    virtual Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const;

    // Split, extend and area.
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    double GetSignArea() const;
    Tavo::ErrorStatus getArea(double &area) const override;

    // Explode, audit and listing.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;

    // Grips, snaps and transforms.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus newSplineFit();
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, long long gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// thisEntity's segments, piece by piece, against other; only the end pieces of an open
    /// polyline are extended. eOk whatever was found.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    /// As above, projected onto projPlane.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    int getGsMarkerBySubEnt(KtDbObjectId vertexId) const;
    Tavo::ErrorStatus postProcessVertices();

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                             unsigned char *regAppTable) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// Adds the sequence end that a resident polyline with vertices lacks.
    Tavo::ErrorStatus subClose() override;

    // Drawing and identity.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

private:
    std::uint8_t m_optionalMembers = 0;
    double m_defaultStartWidth = 0.0;
    double m_defaultEndWidth = 0.0;
    double m_elevation = 0.0;
};
