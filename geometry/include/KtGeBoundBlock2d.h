// A 2D bounding block: an axis-aligned rectangle or a parallelogram in the plane z = 0.
#pragma once

#include "KtGeEntity2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

/// Type id kBoundBlock2d; runs on the 3D block implementation with z = 0 and a zero third edge.
class PVGEOMETRY_EXPORT KtGeBoundBlock2d : public KtGeEntity2d
{
public:
    /// The empty box.
    KtGeBoundBlock2d();
    /// The box with minimum p1 and maximum p2 as passed; corners are not sorted.
    KtGeBoundBlock2d(const KtGePoint2d &p1, const KtGePoint2d &p2);
    /// The parallelogram from base spanned by the two edges.
    KtGeBoundBlock2d(const KtGePoint2d &base, const KtGeVector2d &dir1, const KtGeVector2d &dir2);
    KtGeBoundBlock2d(const KtGeBoundBlock2d &source);
    KtGeBoundBlock2d &operator=(const KtGeBoundBlock2d &source);

    void getMinMaxPoints(KtGePoint2d &p1, KtGePoint2d &p2) const;
    void get(KtGePoint2d &base, KtGeVector2d &dir1, KtGeVector2d &dir2) const;
    KtGeBoundBlock2d &set(const KtGePoint2d &p1, const KtGePoint2d &p2);
    KtGeBoundBlock2d &set(const KtGePoint2d &base, const KtGeVector2d &dir1,
                          const KtGeVector2d &dir2);
    /// Grows the block to hold the point; an empty box becomes that point.
    KtGeBoundBlock2d &extend(const KtGePoint2d &point);
    /// Moves every side outwards by distance (inwards when negative).
    KtGeBoundBlock2d &swell(double distance);
    /// Under KtGeContext::gTol, sides included.
    bool contains(const KtGePoint2d &point) const;
    /// Under KtGeContext::gTol.
    bool isDisjoint(const KtGeBoundBlock2d &block) const;
    bool isBox() const;
    KtGeBoundBlock2d &setToBox(bool toBox);
};
