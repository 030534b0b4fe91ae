// The box of a transformed box, as KtGeExtents3d::transformBy gives it, without the general
// matrix sums where the matrix only scales each axis and moves.

#pragma once

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"

#include <cmath>

/// Whether matrix scales each axis by a finite positive factor of its own and then moves by a
/// finite translation (the identity and a plain translation are such): the other entries of its
/// linear part and its last row are those of the identity, compared by value.
inline bool pvGiIsAxisScaling(const KtGeMatrix3d &matrix)
{
    const auto &e = matrix.entry;
    constexpr double kMost = 1.7976931348623157e308;
    const auto finite = [](double v) { return v >= -kMost && v <= kMost; };
    return e[0][0] > 0.0 && e[0][0] <= kMost && e[1][1] > 0.0 && e[1][1] <= kMost && e[2][2] > 0.0
           && e[2][2] <= kMost && e[0][1] == 0.0 && e[0][2] == 0.0 && e[1][0] == 0.0
           && e[1][2] == 0.0 && e[2][0] == 0.0 && e[2][1] == 0.0 && e[3][0] == 0.0 && e[3][1] == 0.0
           && e[3][2] == 0.0 && e[3][3] == 1.0 && finite(e[0][3]) && finite(e[1][3])
           && finite(e[2][3]);
}

/// box.transformBy(matrix), bit for bit. Where the matrix scales each axis and moves, and the box
/// is finite and not reversed, the general sums reduce to these. The minimum corner is the
/// matrix times it, the same sums in the same order; its weight is one, so the division leaves
/// it as it is. Each axis's sweep adds its scaled extent, never negative, to that axis alone
/// (the other axes get a positive zero, which changes them by value nowhere), so the minimum
/// corner stays, and the maximum takes the sum only where it lies above, as adding a point does.
/// Anything else, or a result that is not finite, takes the general sums.
inline void pvGiTransformBox(KtGeExtents3d &box, const KtGeMatrix3d &matrix)
{
    constexpr double kMost = 1.7976931348623157e308;
    const auto finite = [](double v) { return v >= -kMost && v <= kMost; };
    const KtGePoint3d &low = box.minPoint();
    const KtGePoint3d &high = box.maxPoint();
    const double dx = high.x - low.x;
    const double dy = high.y - low.y;
    const double dz = high.z - low.z;
    // Not finite or reversed: the comparisons fail for a NaN too.
    if (finite(low.x) && finite(low.y) && finite(low.z) && dx >= 0.0 && dx <= kMost && dy >= 0.0
        && dy <= kMost && dz >= 0.0 && dz <= kMost && pvGiIsAxisScaling(matrix)) {
        const auto &e = matrix.entry;
        const KtGePoint3d moved(((e[0][0] * low.x + e[0][1] * low.y) + e[0][2] * low.z) + e[0][3],
                                ((e[1][0] * low.x + e[1][1] * low.y) + e[1][2] * low.z) + e[1][3],
                                ((e[2][0] * low.x + e[2][1] * low.y) + e[2][2] * low.z) + e[2][3]);
        const double ax = moved.x + e[0][0] * dx;
        const double ay = moved.y + e[1][1] * dy;
        const double az = moved.z + e[2][2] * dz;
        const KtGePoint3d reach(dx > 1e-200 && ax > moved.x ? ax : moved.x,
                                dy > 1e-200 && ay > moved.y ? ay : moved.y,
                                dz > 1e-200 && az > moved.z ? az : moved.z);
        if (finite(reach.x) && finite(reach.y) && finite(reach.z)) {
            box = KtGeExtents3d(moved, reach);
            return;
        }
    }
    box.transformBy(matrix);
}
