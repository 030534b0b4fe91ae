#pragma once

// Not public: the data of a construction line and its operations.

#include "KtDbUnboundedLineImp.h"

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
