#pragma once

// A three- or four-sided face in space.

#include "KtDbEntity.h"
#include "KtGePoint3d.h"

class KtGiWorldDraw;

/// A three- or four-sided face in space, given by four corners in world coordinates. Each edge,
/// from corner i to corner (i + 1) mod 4, can be made invisible; a triangle repeats its third
/// corner as the fourth.
class PVDATABASE_EXPORT KtDbFace : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFace)
public:
    /// Four corners at the origin, every edge visible.
    KtDbFace();
    /// Each visibility flag that is false makes its edge invisible.
    KtDbFace(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
             const KtGePoint3d &pt3, bool e0vis = true, bool e1vis = true, bool e2vis = true,
             bool e3vis = true);
    /// A triangle: corner 3 is corner 2.
    KtDbFace(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
             bool e0vis = true, bool e1vis = true, bool e2vis = true, bool e3vis = true);
    ~KtDbFace() override;

    /// {426AE393-F4E7-4325-BF47-F5DBD0A79DC6}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// The edges, or a 2 by 2 mesh outside the standard display; true.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The four corners in order, equal ones included; the other arrays are left alone.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// End, middle, perpendicular and nearest points of the four edges; eOk.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// The corners and the extended data; eOk for any matrix.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

    /// Corner 0 to 3; eInvalidIndex above 3, the point untouched.
    Tavo::ErrorStatus getVertexAt(unsigned short index, KtGePoint3d &point) const;
    /// Needs write; eInvalidIndex above 3, nothing changed.
    Tavo::ErrorStatus setVertexAt(unsigned short index, const KtGePoint3d &point);
    /// True when the edge from corner index to the next one is visible; eInvalidIndex above 3.
    Tavo::ErrorStatus isEdgeVisibleAt(unsigned short index, bool &visible) const;
    /// Needs write; eInvalidIndex above 3.
    Tavo::ErrorStatus makeEdgeVisibleAt(unsigned short index);
    /// Needs write; eInvalidIndex above 3.
    Tavo::ErrorStatus makeEdgeInvisibleAt(unsigned short index);

protected:
    explicit KtDbFace(KtDbSystemInternals *internals);
};
