#pragma once

// A wide line segment kept as four corners.

#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtGiViewportDraw;
class KtGiWorldDraw;

/// A flat band given by four corners in one plane, with an optional thickness along its
/// normal; drawn filled while FILLMODE is on. The corners are kept in world coordinates; the
/// outline runs through them in the order 0, 1, 3, 2.
class PVDATABASE_EXPORT KtDbTrace : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbTrace)
public:
    /// Four corners at the origin, thickness 0, normal (0, 0, 1).
    KtDbTrace();
    /// The corners in stored order (world coordinates).
    KtDbTrace(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
              const KtGePoint3d &pt3);
    ~KtDbTrace() override;

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// True.
    bool isPlanar() const override;
    /// The plane through corner 0 with the normal; planar.
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    void list() const override;

    /// Corner 0 to 3; eInvalidIndex above 3, the point untouched.
    Tavo::ErrorStatus getPointAt(unsigned short index, KtGePoint3d &point) const;
    /// Stores corner 0 to 3; eInvalidIndex above 3. The caller keeps the corners coplanar.
    Tavo::ErrorStatus setPointAt(unsigned short index, const KtGePoint3d &point);
    double thickness() const;
    Tavo::ErrorStatus setThickness(double thickness);
    KtGeVector3d normal() const;
    /// Stored as given; the corners do not move.
    Tavo::ErrorStatus setNormal(const KtGeVector3d &normal);

protected:
    explicit KtDbTrace(KtDbSystemInternals *internals);
};
