// A 3D bounding block: an axis-aligned box or a parallelepiped.
#pragma once

#include "KtGeEntity3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

/// Type id kBoundBlock3d. The default block is the empty box; a box whose minimum exceeds its
/// maximum on any axis is empty and contains nothing.
class PVGEOMETRY_EXPORT KtGeBoundBlock3d : public KtGeEntity3d
{
public:
    /// The empty box.
    KtGeBoundBlock3d();
    /// The box with minimum p1 and maximum p2 as passed; corners are not sorted.
    KtGeBoundBlock3d(const KtGePoint3d &p1, const KtGePoint3d &p2);
    /// The parallelepiped from base spanned by the three edges.
    KtGeBoundBlock3d(const KtGePoint3d &base, const KtGeVector3d &dir1, const KtGeVector3d &dir2,
                     const KtGeVector3d &dir3);
    KtGeBoundBlock3d(const KtGeBoundBlock3d &source);
    KtGeBoundBlock3d &operator=(const KtGeBoundBlock3d &source);

    void getMinMaxPoints(KtGePoint3d &p1, KtGePoint3d &p2) const;
    void get(KtGePoint3d &base, KtGeVector3d &dir1, KtGeVector3d &dir2, KtGeVector3d &dir3) const;
    KtGeBoundBlock3d &set(const KtGePoint3d &p1, const KtGePoint3d &p2);
    KtGeBoundBlock3d &set(const KtGePoint3d &base, const KtGeVector3d &dir1,
                          const KtGeVector3d &dir2, const KtGeVector3d &dir3);
    /// Grows the block to hold the point; an empty box becomes that point.
    KtGeBoundBlock3d &extend(const KtGePoint3d &point);
    /// Moves every face outwards by distance (inwards when negative).
    KtGeBoundBlock3d &swell(double distance);
    /// Under KtGeContext::gTol, faces included.
    bool contains(const KtGePoint3d &point) const;
    /// Under KtGeContext::gTol.
    bool isDisjoint(const KtGeBoundBlock3d &block) const;
    bool isBox() const;
    KtGeBoundBlock3d &setToBox(bool toBox);
};
