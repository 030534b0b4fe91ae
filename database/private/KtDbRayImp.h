#pragma once

// Not public: the data of a ray and its operations.

#include "KtDbCurveImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDbRay;

/// Base point and direction; the direction is unit when set through the setter.
class PVDATABASE_EXPORT KtDbRayImp : public KtDbCurveImp
{
public:
    explicit KtDbRayImp(KtDbObject *facade);
    ~KtDbRayImp() override;

    KtGePoint3d basePoint() const;
    Tavo::ErrorStatus setBasePoint(const KtGePoint3d &point);
    KtGeVector3d unitDir() const;
    Tavo::ErrorStatus setUnitDir(const KtGeVector3d &direction);

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

    Tavo::ErrorStatus getStartParam(double &param) const override;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    /// The parameter of the point, then the derivative there, written whatever the first
    /// step answered.
    Tavo::ErrorStatus getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const override;
    Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getSecondDeriv;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                        bool extend) const override;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    /// eInvalidInput for a ray perpendicular to the plane.
    Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                             KtDbCurve *&projected) const override;
    /// eInvalidInput for a direction parallel to the plane or to the ray.
    Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane, const KtGeVector3d &direction,
                                        KtDbCurve *&projected) const override;
    Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                      double distance,
                                                      KtArray<void *> &curves) const override;
    /// Lines between the parameters, then a ray from the last one.
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;
    /// Moves the base point to the point at newParam.
    Tavo::ErrorStatus extend(double newParam) override;
    /// The end: eInvalidInput. The start: the base point moves to a point on the ray's line.
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    Tavo::ErrorStatus getArea(double &area) const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    /// A clone of the ray, or a new ray with its properties when cloning fails.
    KtDbRay *copyOfRay() const;

    KtGePoint3d m_base;
    KtGeVector3d m_direction = KtGeVector3d::kZAxis;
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
