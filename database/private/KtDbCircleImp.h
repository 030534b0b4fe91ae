#pragma once

// Not public: the data of a circle and its operations, shared by the arc.

#include "KtDbCurveImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cstdint>

class KtDbCircle;
class KtGeCircArc3d;
class KtGeEllipArc3d;
class KtGiWorldDraw;

/// Radius and centre (world coordinates); thickness and normal take a presence bit and are
/// kept only while they differ from 0 and (0, 0, 1). Files carry the centre in the
/// arbitrary-axis frame of the normal.
class PVDATABASE_EXPORT KtDbCircleImp : public KtDbCurveImp
{
public:
    explicit KtDbCircleImp(KtDbObject *facade);
    ~KtDbCircleImp() override;

    /// The ellipse entity of an elliptical arc (a circle or arc copied through a matrix that
    /// does not keep circles, or projected onto a tilted plane); null for a degenerate arc.
    static KtDbCurve *makeEllipse(const KtGeEllipArc3d &arc);

    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &center);
    double radius() const;
    Tavo::ErrorStatus setRadius(double radius);
    double thickness() const override;
    /// Exactly 0 removes the stored thickness.
    Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    /// A normal equal to the Z axis (global tolerance) removes the stored one.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    /// The centre in the frame of the normal.
    KtGePoint3d ocsCenter() const;
    /// Takes the stored centre as given in the frame of the normal and moves it to world.
    void toWcsCenter();
    Tavo::ErrorStatus setOcsCenter(const KtGePoint3d &center);
    /// The point at angle in the circle's plane, at radius.
    KtGePoint3d pointAtAngle(double angle) const;

    /// A new full geometry circle; eOk.
    virtual Tavo::ErrorStatus getGeCurveData(KtGeCircArc3d *&curve) const;
    void getGeCircleData(KtGeCircArc3d &arc) const;
    /// Takes centre and radius of the geometry circle and the given normal, or the geometry
    /// circle's own normal when none is given; eOk.
    Tavo::ErrorStatus setFromGeCircleData(const KtGeCircArc3d &arc,
                                          const KtGeVector3d *normal = nullptr);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Never casts or receives shadows.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    virtual Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const override;
    Tavo::ErrorStatus moveStretchPointsAt(const KtArray<int> &indices,
                                          const KtGeVector3d &offset) override;
    virtual Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints) const;
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void list() const override;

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
    Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                      double distance,
                                                      KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getArea(double &area) const override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;

protected:
    /// A clone of the curve, or a new one with its properties and data when cloning fails.
    virtual KtDbCurve *copyOfCurve() const;
    /// |thickness| and the normal's length both above 1e-10.
    bool isThick() const;
    /// thickness times normal.
    KtGeVector3d raise() const;

    /// The frame of the normal.
    KtGeMatrix3d ocsToWorld() const { return KtGeMatrix3d::planeToWorld(normal()); }

    /// The tangent points from lastPoint in the circle's plane, each followed by its raised
    /// copy when the circle has a thickness; accept filters the candidates.
    void appendTangentPoints(const KtGePoint3d &lastPoint, KtArray<KtGePoint3d> &snapPoints,
                             bool (*accept)(const KtDbCircleImp &, const KtGePoint3d &)) const;
    /// The perpendicular points from lastPoint, filtered by accept as above.
    void appendPerpendicularPoints(const KtGePoint3d &lastPoint, KtArray<KtGePoint3d> &snapPoints,
                                   bool (*accept)(const KtDbCircleImp &,
                                                  const KtGePoint3d &)) const;
    /// Closest point seen along the view direction, then its raised copy.
    void appendNearestPoint(const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                            KtArray<KtGePoint3d> &snapPoints) const;
    /// The matrix keeps circles: uniformly scaled and orthogonal, and the frame's axes keep
    /// equal lengths at right angles.
    bool keepsCircles(const KtGeMatrix3d &xform) const;
    /// The elliptical arc from angle start to end of the circle under xform.
    KtGeEllipArc3d transformedEllipse(const KtGeMatrix3d &xform, double start, double end) const;
    /// The circle's DXF groups, shared with the arc.
    Tavo::ErrorStatus readCircleGroups_R12(KtDbDxfFiler *filer, double *startAngle,
                                           double *endAngle);
    Tavo::ErrorStatus writeCircleGroups_R12(KtDbDxfFiler *filer, const double *startAngle,
                                            const double *endAngle) const;

private:
    double m_radius = 0.0;
    KtGePoint3d m_center;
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
