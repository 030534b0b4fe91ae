#pragma once

// A circular arc in its plane.

#include "KtDbCurve.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// The part of a circle that runs counter-clockwise about the normal from the start angle to
/// the end angle, both in radians in the circle's own plane. Angles set through the setters are
/// brought into [0, 2 pi]; equal angles describe an arc of length 0, not a full circle.
class PVDATABASE_EXPORT KtDbArc : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbArc)
public:
    /// Radius 0 at the origin, normal (0, 0, 1), both angles 0.
    KtDbArc();
    /// Normal (0, 0, 1).
    KtDbArc(const KtGePoint3d &center, double radius, double startAngle, double endAngle);
    KtDbArc(const KtGePoint3d &center, const KtGeVector3d &normal, double radius, double startAngle,
            double endAngle);
    ~KtDbArc() override;

    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &center);
    double radius() const;
    /// Stored unchecked.
    Tavo::ErrorStatus setRadius(double radius);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    /// Stored as passed, not normalized.
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);
    double startAngle() const;
    /// Brought into [0, 2 pi]: -pi/2 is stored as 3 pi/2, 2 pi as 0.
    Tavo::ErrorStatus setStartAngle(double angle);
    double endAngle() const;
    /// Brought into [0, 2 pi] as the start angle.
    Tavo::ErrorStatus setEndAngle(double angle);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// True.
    bool isPlanar() const override;
    /// The plane through the centre with the normal; planar.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// Start 0, end 1, middle 2 and centre 3; a thick arc adds their raised copies 4 to 7.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet: callers use the point form.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// End, middle, centre, quadrant, perpendicular, tangent and nearest points on the arc.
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
    /// A transformed clone for a uniform matrix; any other gives the elliptical arc between the
    /// transformed end points.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    void gripStatus(KtDb::GripStat status) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;

    // The curve protocol.
    /// False.
    bool isClosed() const override;
    /// False.
    bool isPeriodic() const override;
    Tavo::ErrorStatus getStartParam(double &param) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;

protected:
    explicit KtDbArc(KtDbSystemInternals *internals);
};
