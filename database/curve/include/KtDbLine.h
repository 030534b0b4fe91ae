#pragma once

// A straight segment between two points.

#include "KtDbCurve.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// A straight segment between two points in world coordinates, extruded by its thickness along
/// its normal. The parameter of a point is its distance from the start point.
class PVDATABASE_EXPORT KtDbLine : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbLine)
public:
    /// Both points at the origin, thickness 0, normal (0, 0, 1).
    KtDbLine();
    KtDbLine(const KtGePoint3d &start, const KtGePoint3d &end);
    ~KtDbLine() override;

    KtGePoint3d startPoint() const;
    Tavo::ErrorStatus setStartPoint(const KtGePoint3d &point);
    KtGePoint3d endPoint() const;
    Tavo::ErrorStatus setEndPoint(const KtGePoint3d &point);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    /// Stored as passed, not normalized.
    KtGeVector3d normal() const;
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// True.
    bool isPlanar() const override;
    /// The plane through the start point with the normal; linear.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// Start 0, end 1, midpoint 2; a thick line adds their raised copies 3 to 5.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// eNotImplementedYet: callers use the point form.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// End points, midpoint, perpendicular foot and nearest point, with their raised copies
    /// for a thick line; other modes add nothing. eOk.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// Any matrix; the thickness follows the stretch of the normal.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    void gripStatus(KtDb::GripStat status) override;
    /// One polyline from start to end with the normal; true.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;

    // The curve protocol.
    /// False.
    bool isClosed() const override;
    /// False.
    bool isPeriodic() const override;
    /// 0.
    Tavo::ErrorStatus getStartParam(double &param) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;
};
