#pragma once

// Not public: the data of a construction line and its operations.

#include "KtDbUnboundedLineImp.h"

class KtGeCurve3d;
class KtGeLine3d;
class KtGeTol;

/// Base point and direction, kept by the shared base.
class PVDATABASE_EXPORT KtDbXlineImp : public KtDbUnboundedLineImp
{
public:
    explicit KtDbXlineImp(KtDbObject *facade);
    ~KtDbXlineImp() override;

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// Base point, direction and its angle in the UCS XY plane.
    void list() const override;
    /// With H the height of the active view: the base point (0) and the points 0.1 H
    /// directions ahead (1) and behind (2).
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    /// Grip 1 or 2 alone turns the line about the base point; any other choice moves it.
    /// eInvalidInput for no index or a zero offset.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;

    Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const override;
    Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const override;
    Tavo::ErrorStatus getDistAtParam(double param, double &dist) const override;
    Tavo::ErrorStatus getParamAtDist(double dist, double &param) const override;
    Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const override;
    using KtDbCurveImp::getFirstDeriv;
    Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, const KtGeVector3d &direction,
                                        KtGePoint3d &closest, bool extend) const override;
    using KtDbUnboundedLineImp::getClosestPointTo;
    /// A ray backwards from the first parameter, lines between the parameters, a ray from the
    /// last one.
    Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                     KtArray<void *> &curves) const override;
    Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                     KtArray<void *> &curves) const override;

    /// A new geometry line (the caller's) from getGeLineData.
    Tavo::ErrorStatus getGeCurveData(KtGeCurve3d *&curve, const KtGeTol &tol) const;
    /// line = the line through the base point along the stored direction.
    Tavo::ErrorStatus getGeLineData(KtGeLine3d &line, const KtGeTol &tol) const;
    /// The point and unit direction of line; normal is not used.
    Tavo::ErrorStatus setFromGeLineData(const KtGeLine3d &line, const KtGeVector3d *normal,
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
