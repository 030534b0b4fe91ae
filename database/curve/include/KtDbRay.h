#pragma once

// A half-infinite line.

#include "KtDbCurve.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// A half-infinite line from a base point along a direction. The parameter of a point is its
/// distance from the base point; a ray has a start but no end.
class PVDATABASE_EXPORT KtDbRay : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbRay)
public:
    /// Base point at the origin, direction (0, 0, 1).
    KtDbRay();
    ~KtDbRay() override;

    KtGePoint3d basePoint() const;
    Tavo::ErrorStatus setBasePoint(const KtGePoint3d &point);
    /// The direction as stored; a file may give one of any length.
    KtGeVector3d unitDir() const;
    /// Stores the direction made unit.
    Tavo::ErrorStatus setUnitDir(const KtGeVector3d &direction);

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// True.
    bool isPlanar() const override;
    /// A plane that holds the ray; linear.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// The base point (0) and the point 500 directions along (1).
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// The base point, the direction made unit.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// Perpendicular foot and nearest point, with the start point as end point for their other modes.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    /// False: being unbounded, it is drawn per viewport.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The ray primitive through the base point and the point one direction along.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

    /// False.
    bool isClosed() const override;
    /// False.
    bool isPeriodic() const override;
    /// 0.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus getEndParam(double &param) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus getArea(double &area) const override;

protected:
    explicit KtDbRay(KtDbSystemInternals *internals);
};
