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
/// is finite and not reversed, the general sums reduce to these. A product by zero of a finite
/// coordinate is a zero, and zero terms leave a nonzero sum as it is: a coordinate whose scaled
/// value is not zero moves by the translation alone. One whose scaled value is zero takes the
/// sum of its row, whose zeros' signs decide the sign of the result. The weight is one. Each
/// axis's sweep adds its scaled extent, a positive one, to that axis alone (the other axes get a
/// positive zero, which leaves them as they are by value), so the minimum corner stays where the
/// first step put it. Anything else, or a result that is not finite, takes the general sums.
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
        const auto move = [&e, &low](int row, double scaled) {
            if (scaled != 0.0)
                return scaled + e[row][3];
            return ((e[row][0] * low.x + e[row][1] * low.y) + e[row][2] * low.z) + e[row][3];
        };
        const KtGePoint3d moved(move(0, e[0][0] * low.x), move(1, e[1][1] * low.y),
                                move(2, e[2][2] * low.z));
        const double sx = e[0][0] * dx;
        const double sy = e[1][1] * dy;
        const double sz = e[2][2] * dz;
        const KtGePoint3d reach(dx > 1e-200 ? moved.x + sx : moved.x,
                                dy > 1e-200 ? moved.y + sy : moved.y,
                                dz > 1e-200 ? moved.z + sz : moved.z);
        if (finite(sx) && finite(sy) && finite(sz) && finite(reach.x) && finite(reach.y)
            && finite(reach.z)) {
            box = KtGeExtents3d(moved, reach);
            return;
        }
    }
    box.transformBy(matrix);
}
