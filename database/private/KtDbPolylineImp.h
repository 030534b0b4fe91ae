#pragma once

// Not public: the vertex arrays of a lightweight polyline and its operations.

#include "KtArray.h"
#include "KtDbCurveImp.h"
#include "KtDbPolyline.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDb2dPolyline;
class KtGeCircArc2d;
class KtGeCircArc3d;
class KtGeLineSeg2d;
class KtGeLineSeg3d;
class KtGeMatrix3d;
class KtGeTol;

/// Whether a bulge is too small to matter: strictly between -1e-6 and 1e-6. Looser than the
/// 1e-10 that tells line segments from arcs.
PVDATABASE_EXPORT bool isZeroBulge(double bulge);
/// The signed area between the chord from start to end and the arc of bulge over it: positive
/// for a counter-clockwise arc.
PVDATABASE_EXPORT double ktdbSignedArcArea(const KtGePoint2d &start, const KtGePoint2d &end,
                                           const double &bulge);
/// The signed area of the triangle a, b, c: positive when counter-clockwise.
PVDATABASE_EXPORT double triangleArea(const KtGePoint2d &a, const KtGePoint2d &b,
                                      const KtGePoint2d &c);
/// Reverses the vertex order in place, bulges negated and widths swapped; true.
PVDATABASE_EXPORT bool ReverseLwPoly(KtDbPolyline *polyline);
/// A new polyline outside any database for the part between the two parameters; false, and
/// nothing made, without source or for equal parameters.
PVDATABASE_EXPORT bool getSubLwPolyline(const KtDbPolyline *source, double fromParam,
                                        double toParam, KtDbPolyline *&result);

/// The vertex arrays of a lightweight polyline. The arrays other than m_points may be shorter
/// than it: a vertex without an entry reads bulge 0, identifier 0 and widths (constant width,
/// constant width). Thickness and normal are optional members of the entity, kept only while
/// they differ from 0 and (0, 0, 1).
class PVDATABASE_EXPORT KtDbPolylineImp : public KtDbCurveImp
{
public:
    /// The thickness that takes no room.
    static constexpr double EDThicknessDefVal = 0.0;

    explicit KtDbPolylineImp(KtDbObject *facade);
    ~KtDbPolylineImp() override;

    // The data model.
    unsigned int numVerts() const;
    Tavo::ErrorStatus getPointAt(unsigned int index, KtGePoint2d &point) const;
    Tavo::ErrorStatus getPointAt(unsigned int index, KtGePoint3d &point) const;
    Tavo::ErrorStatus getBulgeAt(unsigned int index, double &bulge) const;
    Tavo::ErrorStatus getWidthsAt(unsigned int index, double &startWidth, double &endWidth) const;
    Tavo::ErrorStatus addVertexAt(unsigned int index, const KtGePoint2d &point, double bulge,
                                  double startWidth, double endWidth,
                                  std::int32_t vertexIdentifier = 0);
    Tavo::ErrorStatus removeVertexAt(unsigned int index);
    Tavo::ErrorStatus setPointAt(unsigned int index, const KtGePoint2d &point);
    Tavo::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Tavo::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    /// 0 for a vertex without identifier; no open check.
    std::int32_t getVertexIdentifierAt(unsigned int index) const;
    /// eInvalidIndex when index is not a vertex.
    Tavo::ErrorStatus setVertexIdentifierAt(unsigned int index, std::int32_t identifier);
    KtDbPolyline::SegType segType(unsigned int index) const;
    Tavo::ErrorStatus getLineSegAt(unsigned int index, KtGeLineSeg2d &line) const;
    Tavo::ErrorStatus getLineSegAt(unsigned int index, KtGeLineSeg3d &line) const;
    Tavo::ErrorStatus getArcSegAt(unsigned int index, KtGeCircArc2d &arc) const;
    Tavo::ErrorStatus getArcSegAt(unsigned int index, KtGeCircArc3d &arc) const;
    virtual bool onSegAt(unsigned int index, const KtGePoint2d &point, double &param) const;
    /// 0; eOk.
    virtual Tavo::ErrorStatus getStartParam(double &param);
    using KtDbCurveImp::getStartParam;

    void setClosed(bool closed);
    bool hasPlinegen() const;
    void setPlinegen(bool plinegen);
    double elevation() const;
    void setElevation(double elevation);
    double thickness() const override;
    Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    Tavo::ErrorStatus getConstantWidth(double &width) const;
    Tavo::ErrorStatus setConstantWidth(double width);
    bool hasWidth() const;
    bool hasBulges() const;
    bool isOnlyLines() const;
    Tavo::ErrorStatus minimizeMemory();
    Tavo::ErrorStatus maximizeMemory();
    void reset(bool reuse, unsigned int numVerts);

    // Thickness and normal without open check, for the file readers.
    double getEDThickness() const;
    void setEDThickness(double thickness);
    KtGeVector3d getNormalVector() const;
    /// Stored as given, not normalized; the Z axis (global tolerance) drops the stored one.
    void setNormalVector(const KtGeVector3d &normal);
    static KtGeVector3d NormalVectorDefVal();
    static bool NormalVectorEqualToDefVal(const KtGeVector3d &normal);

    /// The world point of an object point (x, y) at the elevation.
    KtGePoint3d toWorld(const KtGePoint2d &point) const;

    // Conversion with the 2D polyline.
    Tavo::ErrorStatus convertFrom(KtDbEntity *&entity, bool transferId);
    Tavo::ErrorStatus convertTo(KtDb2dPolyline *&polyline, bool transferId) const;
    /// Reads source into target; transient when the result only serves for drawing.
    static Tavo::ErrorStatus convert(KtDbPolyline *target, KtDb2dPolyline *source, bool transient);

    // The curve protocol.
    bool isClosed() const override;
    bool isPeriodic() const override;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param,
                                      const KtGeTol &tol) const;
    /// The marker (segment index + 1) of the first segment that holds point, its parameter
    /// into param; 0, param untouched, when none does.
    int getGsMarkerByPoint(const KtGePoint3d &point, double &param, const KtGeTol &tol) const;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getFirstDeriv;
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getSecondDeriv;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                        bool extend) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                      double distance,
                                                      KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus extend(double newParam) override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    Tavo::ErrorStatus getArea(double &area) const override;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Never casts or receives shadows.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    void getEcs(KtGeMatrix3d &ecs) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void gripStatus(KtDb::GripStat status);
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const;
    Tavo::ErrorStatus getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                               const KtGePoint3d &pickPoint,
                                               const KtGeMatrix3d &viewXform, int &numPaths,
                                               KtDbFullSubentPath *&subentPaths, int numInserts,
                                               KtDbObjectId *entAndInsertStack) const;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// Hands the whole polyline to the explode-as-R12 context for save type 1.
    void saveAs(KtGiWorldDraw *worldDraw, KtDb::SaveType saveType) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dwgInPolyline(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutPolyline(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    /// Gives a polyline of fewer than two vertices its second vertex.
    void adjustVertices();
    bool hasVertexIdentifiers() const;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// The entity's answer in a version that holds the polyline as it is, its vertex
    /// identifiers included.
    bool leftAloneBySave(KtDb::KtDbDwgVersion version) const;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;

protected:
    /// The 2D polyline of the same vertices, bulges and widths.
    bool getR12Polyline(PvDbR12Polyline &polyline) const override;

private:
    friend class KtDbPolyline;

    /// The vertex that ends segment index: index + 1, or 0 for the closing segment; false when
    /// index starts no segment.
    bool segmentEnd(unsigned int index, unsigned int &next) const;
    /// The OCS length of the segment that starts at index, signed for an arc; 0 for no segment.
    double segmentLength(unsigned int index) const;
    /// The plane-to-world matrix of the normal; identity for the Z axis.
    KtGeMatrix3d ocsToWorld() const;

    KtArray<KtGePoint2d> m_points;
    KtArray<double> m_bulges;
    KtArray<std::int32_t> m_identifiers;
    /// (start width, end width) of each vertex's segment.
    KtArray<KtGePoint2d> m_widths;
    double m_elevation = 0.0;
    double m_constantWidth = 0.0;
    bool m_closed = false;
    bool m_plinegen = false;
};
