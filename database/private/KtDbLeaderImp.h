#pragma once

// Not public: the implementation of the classic leader and of its geometry at one annotation
// scale.

#include "KtArray.h"
#include "KtDbDimObjBaseImp.h"
#include "KtDbObjectContextDataImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtDbCurve;
class KtDbDimStyleTableRecord;
class KtDbEntity;
class KtDbLeader;
class KtDbSpline;
class KtGeNurbCurve3d;
class KtGiWorldDraw;

/// The geometry of a leader that may differ per annotation scale: the path from the arrowhead
/// (vertex 0) to the annotation end, the offsets that keep the path on its annotation, the
/// annotation's text direction and the side its hook runs to. The leader keeps one embedded as
/// its current data.
class PVDATABASE_EXPORT KtDbLeaderObjectContextDataImp : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbLeaderObjectContextDataImp(KtDbObject *facade);
    ~KtDbLeaderObjectContextDataImp() override;

    /// A record of the same class is copied whole; a leader hands over its current data (not
    /// its vertices when this is that data itself); other sources change nothing. eOk but for
    /// the whole copy's error.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// The common record fields, the vertex count (a negative one reads as none, one beyond the
    /// data left is refused with eInvalidInput), the vertices, direction, hook side and offsets.
    Tavo::ErrorStatus dwgInContextData(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutContextData(KtDbDwgFiler *filer) const override;

    /// Every value but the vertices, from other.
    void copyValuesFrom(const KtDbLeaderObjectContextDataImp &other);

    KtArray<KtGePoint3d> m_vertices{0, 8};
    KtGeVector3d m_annotationOffset;
    KtGeVector3d m_blockOffset;
    KtGeVector3d m_horizontalDirection = KtGeVector3d::kXAxis;
    bool m_hookDirection = true;
};

/// The leader's fields and operations; KtDbLeader forwards to it.
class PVDATABASE_EXPORT KtDbLeaderImp : public KtDbDimObjBaseImp<KtDbCurveImp, KtDbCurve>
{
public:
    /// Annotation kinds, as DXF group 73 files them.
    enum AnnotationType : std::uint8_t {
        kMText = 0,
        kToleranceFrame = 1,
        kBlockReference = 2,
        kNoAnnotation = 3
    };

    explicit KtDbLeaderImp(KtDbObject *facade);
    ~KtDbLeaderImp() override;

    // Geometry and flags.
    KtGeVector3d normal() const;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus setPlane(const KtGePlane &plane);
    int numVertices() const;
    bool appendVertex(const KtGePoint3d &point);
    int removeLastVertex();
    KtGePoint3d firstVertex() const;
    KtGePoint3d lastVertex() const;
    Tavo::ErrorStatus vertexAt(int index, KtGePoint3d &point) const;
    bool setVertexAt(int index, const KtGePoint3d &point);
    bool hasArrowHead() const;
    void setArrowHead(bool on);
    void setSplined(bool on);

    bool isSplined() const { return m_splined; }

    bool hasHookLine() const { return m_hookLine; }

    bool arrowHeadFlag() const { return m_arrowHead; }

    std::uint8_t annotationType() const { return m_annotationType; }

    KtDbObjectId annotationId() const { return m_annotationId; }

    double annoHeight() const { return m_annoHeight; }

    double annoWidth() const { return m_annoWidth; }

    short byBlockColor() const { return m_byBlockColor; }

    KtGePoint3d planeOrigin() const { return m_planeOrigin; }

    KtDbLeaderObjectContextDataImp &context() { return m_context; }

    const KtDbLeaderObjectContextDataImp &context() const { return m_context; }

    KtGeVector3d annotationOffset() const;
    Tavo::ErrorStatus setAnnotationOffset(const KtGeVector3d &offset);

    // The annotation.
    Tavo::ErrorStatus attachAnnotation(const KtDbObjectId &id);
    Tavo::ErrorStatus detachAnnotation();
    Tavo::ErrorStatus evaluateLeader();
    /// Drops the present annotation's reactor, then classifies and binds the object of id (the
    /// null id leaves the leader without annotation); a block reference sets the block offset
    /// of context.
    void setAnnotation(KtDbLeaderObjectContextDataImp &context, const KtDbObjectId &id);
    /// Places the last vertex of context against annotation; the hook line is derived again.
    Tavo::ErrorStatus evaluateLeader(KtDbLeaderObjectContextDataImp &context,
                                     KtDbEntity *annotation);
    /// The hook line flag from the last segment, the annotation kind and the path kind.
    void updateHookLine();
    /// The annotation type a class of object takes (kNoAnnotation for other classes).
    static std::uint8_t annotationTypeOf(const KtDbObject *object);

    // Reactions to the annotation.
    void modified(const KtDbObject *object) override;
    void erased(const KtDbObject *object, bool erasing) override;
    void goodbye(const KtDbObject *object) override;
    void copied(const KtDbObject *object, const KtDbObject *newObject) override;

    // Dimension variables.
    double dimasz() const;
    double dimgap() const;
    double dimscale() const;
    double dimtxt() const;
    int dimlwd() const;
    bool dimsah() const;
    int dimtad() const;
    /// DIMSCALE, with any value within 1e-10 of zero counting as 1.
    double actualScale() const;
    /// |DIMASZ x actual scale|.
    double arrowSize() const;
    /// Fills record with the style and this leader's overrides.
    void getDimstyleData(KtDbDimStyleTableRecord *record) const;
    Tavo::ErrorStatus setDimstyleData(KtDbDimStyleTableRecord *record);
    Tavo::ErrorStatus setDimstyleData(KtDbObjectId recordId);
    /// DIMSCALE x DIMASZ of record, with the scale rule.
    static double dimSize(const KtDbDimStyleTableRecord &record);

    // Drawing.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// The box of the vertices; false without any.
    bool getExtents(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// The working points of the path: the hook knee and the text underline added to points (a
    /// copy of the vertices) as drawing adds them, with hookLength for the knee.
    void updatePointArrayForHook(KtArray<KtGePoint3d> &points, double hookLength, int tad,
                                 double gap, double scale) const;
    /// The spline of the path through points (consecutive equal points dropped); false with
    /// fewer than two distinct points.
    bool createNurbs(KtArray<KtGePoint3d> &points, KtGeNurbCurve3d &curve) const;

    // Entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    /// The points snap tracking extends from: the text box of a negative DIMGAP into boxPoints,
    /// otherwise the point past the text for DIMTAD into points.
    void getExtendVertex(KtArray<KtGePoint3d> &points, KtArray<KtGePoint3d> &boxPoints) const;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;

    // Curve protocol.
    bool isClosed() const override { return false; }

    bool isPeriodic() const override { return false; }

    Tavo::ErrorStatus getStartParam(double &param) const override;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getFirstDeriv;
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    Tavo::ErrorStatus getSecondDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const override;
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
    /// The spline of the path for a spline leader; eDegenerateGeometry when it cannot be fitted.
    Tavo::ErrorStatus pathCurve(KtGeNurbCurve3d &curve) const;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;

    /// The spline through the vertices that object snap and intersections ask; null with fewer
    /// than two vertices. The caller owns it.
    KtDbSpline *temporarySpline() const;
    /// The straight path's working points for intersections: the vertices and the hook knee;
    /// none when the horizontal direction is not of unit length.
    KtArray<KtGePoint3d> intersectionPoints() const;
    /// The straight path's working points for object snap: vertices, knee and underline.
    KtArray<KtGePoint3d> snapPoints() const;

private:
    void removeAnnotationReactor();

    KtDbLeaderObjectContextDataImp m_context;
    double m_annoHeight = 0.0;
    double m_annoWidth = 0.0;
    KtDbObjectId m_annotationId;
    KtGePoint3d m_planeOrigin;
    KtGeVector3d m_normal = KtGeVector3d::kZAxis;
    short m_byBlockColor = -1;
    std::uint8_t m_annotationType = kNoAnnotation;
    bool m_splined = false;
    bool m_arrowHead = true;
    bool m_hookLine = false;
    /// Set while the leader lays itself out: the annotation it writes then tells it of a change
    /// it made itself.
    bool m_inLayout = false;
};

/// After a load: a DWG load (file type 0) hands the leader to the current context of the
/// database's annotation scales.
PVDATABASE_EXPORT void syncDefaultAnnotationContextData(KtDbObject *object, int fileType);
