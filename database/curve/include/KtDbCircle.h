#pragma once

// A full circle in its plane.

#include "KtDbCurve.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// A full circle given by centre (world coordinates), radius and normal, extruded by its
/// thickness along the normal. The parameter is the angle in the circle's own plane, measured
/// from the X axis of the arbitrary-axis frame of the normal, from 0 to 2 pi.
class PVDATABASE_EXPORT KtDbCircle : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbCircle)
public:
    /// Radius 0 at the origin, normal (0, 0, 1).
    KtDbCircle();
    /// The arguments are stored unchecked.
    KtDbCircle(const KtGePoint3d &center, const KtGeVector3d &normal, double radius);
    ~KtDbCircle() override;

    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &center);
    double radius() const;
    /// Stored unchecked: zero and negative radii are taken.
    Tavo::ErrorStatus setRadius(double radius);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    /// Stored as passed, not normalized.
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// True.
    bool isPlanar() const override;
    /// The plane through the centre with the normal; planar.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// The quadrants 0 to 3 and the centre 4; a thick circle adds their raised copies 5 to 9.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet: callers use the point form.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// Centre, quadrant, perpendicular, tangent and nearest points; tangent points are taken in
    /// the circle's own plane.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// A transformed clone for a uniform matrix; any other gives an ellipse.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    void gripStatus(KtDb::GripStat status) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;

    // The curve protocol.
    /// True.
    bool isClosed() const override;
    /// True.
    bool isPeriodic() const override;
    /// 0.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;
    /// eNotApplicable: a circle has no ends.
    Tavo::ErrorStatus extend(double newParam) override;
    /// eNotApplicable.
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbCircle(KtDbSystemInternals *internals);
};
