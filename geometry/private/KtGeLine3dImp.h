// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the unbounded line.
#pragma once

#include "KtGeLinearEnt3dImp.h"
#include "PvGeometryExport.h"

/// Ignores its stored interval: it always reports itself unbounded and has no end points.
class PVGEOMETRY_EXPORT KtGeLine3dImp : public KtGeLinearEnt3dImp
{
public:
    KtGeLine3dImp();
    KtGeLine3dImp(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeLine3dImp(const KtGePoint3d &p0, const KtGePoint3d &p1);
    KtGeLine3dImp(const KtGeLine3dImp &source);
    KtGeLine3dImp &operator=(const KtGeLine3dImp &source);

    ~KtGeLine3dImp() override;
    /// Own type, then the linear level with the dimension check.
    bool isKindOf(KtGe::EntityId id) const override;
    using KtGeLinearEnt3dImp::isKindOf;
    KtGeImpEntity3d *copy() const override;
    using KtGeLinearEnt3dImp::isOn;
    /// Distance from the line through P along V normalised (the Z axis for a zero V).
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeLinearEnt3dImp::getInterval;
    void getInterval(KtGeInterval &range) const override;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    void getClosestPointTo(const KtGeCurve3dImp &curve, KtGePointOnCurve3dImp &pntOnThis,
                           KtGePointOnCurve3dImp &pntOnOther,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;

    // Appended operations, in slot order.
    virtual KtGeLine3dImp &set(const KtGePoint3d &point, const KtGeVector3d &vector);
    virtual KtGeLine3dImp &set(const KtGePoint3d &p0, const KtGePoint3d &p1);
};
