#pragma once

// An elliptical arc or full ellipse.

#include "KtDbCurve.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// An elliptical arc or full ellipse in any plane. The point at parameter t is
/// center + cos t * majorAxis + sin t * minorAxis; angles are polar angles in the ellipse's plane
/// measured from the major axis towards the minor one (paramAtAngle and angleAtParam convert).
/// Files store parameters; set, get and the angle accessors speak angles.
class PVDATABASE_EXPORT KtDbEllipse : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbEllipse)
public:
    /// The unit circle about the origin in the XY plane, parameters 0 to 2 pi.
    KtDbEllipse();
    /// Builds the ellipse when the input is sound (non-zero normal and major axis, the axis
    /// perpendicular to the normal, distinct angles); otherwise keeps the unit circle silently.
    /// The ratio is not checked here.
    KtDbEllipse(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                const KtGeVector3d &majorAxis, double radiusRatio, double startAngle = 0.0,
                double endAngle = 6.283185307179586);
    ~KtDbEllipse() override;

    KtGePoint3d center() const;
    Tavo::ErrorStatus setCenter(const KtGePoint3d &center);
    KtGeVector3d normal() const;
    KtGeVector3d majorAxis() const;
    KtGeVector3d minorAxis() const;
    double radiusRatio() const;
    /// eDegenerateGeometry for a ratio outside [1e-6, 1]; the major axis stays.
    Tavo::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const;
    double endAngle() const;
    Tavo::ErrorStatus setStartAngle(double angle);
    Tavo::ErrorStatus setEndAngle(double angle);
    /// eDegenerateGeometry when the parameter equals the end; otherwise brought into the turn
    /// before the end.
    Tavo::ErrorStatus setStartParam(double param);
    /// eDegenerateGeometry when the parameter equals the start; otherwise brought into the turn
    /// after the start.
    Tavo::ErrorStatus setEndParam(double param);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;
    Tavo::ErrorStatus get(KtGePoint3d &center, KtGeVector3d &unitNormal, KtGeVector3d &majorAxis,
                          double &radiusRatio, double &startAngle, double &endAngle) const;
    /// Validates first and changes nothing on failure (eDegenerateGeometry): a ratio outside
    /// [1e-6, 1], a zero normal or axis, an axis not perpendicular to the normal, or angles
    /// less than 1e-6 apart.
    Tavo::ErrorStatus set(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                          const KtGeVector3d &majorAxis, double radiusRatio,
                          double startAngle = 0.0, double endAngle = 6.283185307179586);
    /// False.
    bool isNull() const;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// Does nothing: an ellipse casts and receives no shadows.
    Tavo::ErrorStatus setCastShadows(bool on) override;
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
    /// True.
    bool isPlanar() const override;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// Full ellipse: the four axis ends and the centre; arc: centre, start, middle, end.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet: callers use the point form.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// Any matrix, non-uniform and mirroring ones included.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    void gripStatus(KtDb::GripStat status) override;
    /// One polyline along the arc; true.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
};
