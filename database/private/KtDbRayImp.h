#pragma once

// Not public: the data of a ray and its operations.

#include "KtDbUnboundedLineImp.h"

class KtGeCurve3d;
class KtGeRay3d;
class KtGeTol;

/// Base point and direction, kept by the shared base.
class PVDATABASE_EXPORT KtDbRayImp : public KtDbUnboundedLineImp
{
public:
    explicit KtDbRayImp(KtDbObject *facade);
    ~KtDbRayImp() override;

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// Base point, direction, the angle in the UCS XY plane and the one out of it.
    void list() const override;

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
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    using KtDbUnboundedLineImp::getClosestPointTo;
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

    /// A new geometry ray (the caller's) from getGeRayData.
    Tavo::ErrorStatus getGeCurveData(KtGeCurve3d *&curve, const KtGeTol &tol) const;
    /// ray = the base point and the stored direction.
    Tavo::ErrorStatus getGeRayData(KtGeRay3d &ray, const KtGeTol &tol) const;
    /// The start and direction of ray; a ray bounded only above is turned round to start at its
    /// end. normal is not used.
    Tavo::ErrorStatus setFromGeRayData(const KtGeRay3d &ray, const KtGeVector3d *normal,
                                       const KtGeTol &tol);

    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    KtDbCurve *newOfSameClass() const override;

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
