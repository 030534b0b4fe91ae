#pragma once

// Not public: the data of an ellipse and its operations.

#include "KtDbCurveImp.h"
#include "KtGeContext.h"
#include "KtGeEllipArc3d.h"
#include "KtGeTol.h"

class KtDbEllipse;
class KtDbEllipseCurvePE;

/// One elliptical arc of the geometry library holds everything: centre, axis directions, both
/// radii and the parameter interval.
class PVDATABASE_EXPORT KtDbEllipseImp : public KtDbCurveImp
{
public:
    explicit KtDbEllipseImp(KtDbObject *facade);
    ~KtDbEllipseImp() override;

    /// The constructor's rule: replaces the unit circle only for sound input, without a report.
    void init(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
              const KtGeVector3d &majorAxis, double radiusRatio, double startAngle,
              double endAngle);
    Tavo::ErrorStatus set(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                          const KtGeVector3d &majorAxis, double radiusRatio, double startAngle,
                          double endAngle);
    Tavo::ErrorStatus get(KtGePoint3d &center, KtGeVector3d &unitNormal, KtGeVector3d &majorAxis,
                          double &radiusRatio, double &startAngle, double &endAngle) const;
    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &center);
    KtGeVector3d normal() const;
    KtGeVector3d majorAxis() const;
    KtGeVector3d minorAxis() const;
    double radiusRatio() const;
    Tavo::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const;
    double endAngle() const;
    Tavo::ErrorStatus setStartAngle(double angle);
    Tavo::ErrorStatus setEndAngle(double angle);
    Tavo::ErrorStatus setStartParam(double param);
    Tavo::ErrorStatus setEndParam(double param);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;

    double majorRadius() const { return m_arc.majorRadius(); }

    double minorRadius() const { return m_arc.minorRadius(); }

    /// A new copy of the stored arc, owned by the caller.
    KtGeEllipArc3d *copy() const;
    /// A new copy of the stored arc into curve, owned by the caller; eOk.
    Tavo::ErrorStatus getGeCurveData(KtGeCurve3d *&curve) const;
    Tavo::ErrorStatus getGeEllipseData(KtGeEllipArc3d &arc) const;
    /// Takes the geometry of arc, its parameter direction reversed first when its normal points
    /// against the given one; eDegenerateGeometry, nothing changed, for a shape the ellipse
    /// cannot hold (radius ratio outside (0, 1], axes not perpendicular, empty interval).
    Tavo::ErrorStatus setFromGeEllipseData(const KtGeEllipArc3d &arc,
                                           const KtGeVector3d *normal = nullptr,
                                           const KtGeTol &tol = KtGeContext::gTol);
    /// Extends the arc into its gap up to param; eInvalidInput for a closed ellipse or a
    /// parameter beyond the gap.
    Tavo::ErrorStatus SubExtend(bool extendStart, double param);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Never casts or receives shadows.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void list() const override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // The curve protocol.
    bool isClosed() const override;
    bool isPeriodic() const override;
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
    using KtDbCurveImp::getSecondDeriv;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                        bool extend) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus extend(double newParam) override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    Tavo::ErrorStatus getArea(double &area) const override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    /// Points along the ellipse in its plane, closed for a full ellipse.
    bool getR12Polyline(PvDbR12Polyline &polyline) const override;

private:
    /// The extension attached to the ellipse's class, or null.
    const KtDbEllipseCurvePE *curvePE() const;
    /// A clone of the ellipse, or a new ellipse with its properties and geometry.
    KtDbEllipse *copyOfEllipse() const;
    /// Start and end angles differ by a whole turn or coincide.
    bool isFullForGrips() const;

    KtGeEllipArc3d m_arc;
    // Intersection through the shared curve functions.
public:
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
};
