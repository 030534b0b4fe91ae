#pragma once

// An infinite construction line.

#include "KtDbCurve.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// The infinite line through a base point along a direction. The parameter of a point is its
/// signed distance from the base point; the line has neither start nor end.
class PVDATABASE_EXPORT KtDbXline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbXline)
public:
    /// Base point at the origin, direction (0, 0, 0) until one is set.
    KtDbXline();
    ~KtDbXline() override;

    KtGePoint3d basePoint() const;
    Tavo::ErrorStatus setBasePoint(const KtGePoint3d &point);
    /// The direction as stored; a file may give one of any length.
    KtGeVector3d unitDir() const;
    /// Stores the direction made unit.
    Tavo::ErrorStatus setUnitDir(const KtGeVector3d &direction);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// True.
    bool isPlanar() const override;
    /// A plane that holds the line; linear.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// The base point (0) and the points a tenth of the active view's height ahead (1) and
    /// behind (2); three equal points without an active view.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// The base point, the direction made unit; a direction that vanishes keeps the old one.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// Perpendicular foot and nearest point, with the base point as midpoint for their other modes.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    /// False: being unbounded, it is drawn per viewport.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The xline primitive through the base point and the point one direction along.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

    /// False.
    bool isClosed() const override;
    /// False.
    bool isPeriodic() const override;
    // eNotApplicable: the line has no ends, area or spline.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    Tavo::ErrorStatus getEndParam(double &param) const override;
    Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;
    Tavo::ErrorStatus extend(double newParam) override;
    Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint) override;
    Tavo::ErrorStatus getArea(double &area) const override;

protected:
    explicit KtDbXline(KtDbSystemInternals *internals);
};
