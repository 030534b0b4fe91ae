// The box of a transformed box, as KtGeExtents3d::transformBy gives it, without the general
// matrix sums where the matrix only scales each axis and moves.

#pragma once

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"

#include <cmath>

/// Whether matrix scales each axis by a finite positive factor of its own and then moves by a
/// finite translation that holds no negative zero (the identity and a plain translation are
/// such): the other entries of its linear part and its last row are those of the identity,
/// compared by value.
inline bool pvGiIsAxisScaling(const KtGeMatrix3d &matrix)
{
    const auto &e = matrix.entry;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            if (row == column ? !(e[row][column] > 0.0) || !std::isfinite(e[row][column])
                              : e[row][column] != 0.0)
                return false;
        const double move = e[row][3];
        if (!std::isfinite(move) || (move == 0.0 && std::signbit(move)))
            return false;
    }
    return e[3][0] == 0.0 && e[3][1] == 0.0 && e[3][2] == 0.0 && e[3][3] == 1.0;
}

/// box.transformBy(matrix), bit for bit. Where the matrix scales each axis and moves, and the box
/// is finite and not reversed, the general sums reduce to these. A product by zero of a finite
/// coordinate is a zero, and zero terms leave a nonzero sum as it is; a sum of zero terms and the
/// translation is the translation, or a positive zero when that is zero (never a negative one),
/// as the scaled coordinate plus the translation is. The weight is one. Each axis's sweep adds
/// its scaled extent to that axis alone, a positive one, so the minimum corner stays where the
/// first step put it. Anything else, or a result that is not finite, takes the general sums.
inline void pvGiTransformBox(KtGeExtents3d &box, const KtGeMatrix3d &matrix)
{
    const KtGePoint3d &low = box.minPoint();
    const KtGePoint3d &high = box.maxPoint();
    const double extent[3] = {high.x - low.x, high.y - low.y, high.z - low.z};
    bool plain = pvGiIsAxisScaling(matrix);
    for (int axis = 0; plain && axis < 3; ++axis)
        plain = std::isfinite(low[axis]) && std::isfinite(extent[axis]) && extent[axis] >= 0.0;
    if (plain) {
        const auto &e = matrix.entry;
        KtGePoint3d moved;
        KtGePoint3d reach;
        for (int axis = 0; plain && axis < 3; ++axis) {
            const double scale = e[axis][axis];
            moved[axis] = scale * low[axis] + e[axis][3];
            const double d = extent[axis];
            reach[axis] = d > 1e-200 ? moved[axis] + scale * d : moved[axis];
            plain = std::isfinite(reach[axis]) && std::isfinite(scale * d);
        }
        if (plain) {
            box = KtGeExtents3d(moved, reach);
            return;
        }
    }
    box.transformBy(matrix);
}
