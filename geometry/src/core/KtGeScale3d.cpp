// Three-dimensional scale factors and their matrices.
#include "KtGeScale3d.h"

#include "KtGeMatrix3d.h"

#include <cmath>

// Converts between three axis factors and the linear part of a 3D matrix. extractScale only reads
// its matrix, while removeScale also divides the axes by the factors it found and keeps the
// origin. Both overwrite the factors held before the call.
const KtGeScale3d KtGeScale3d::kIdentity(1.0, 1.0, 1.0);

bool KtGeScale3d::isProportional(const KtGeTol &tol) const
{
    const double vt = tol.vectorTol();
    // Only neighbours are compared, so sx and sz may differ in size by up to twice the tolerance.
    return std::fabs(std::fabs(sx) - std::fabs(sy)) <= vt
           && std::fabs(std::fabs(sy) - std::fabs(sz)) <= vt;
}

bool KtGeScale3d::isEqualTo(const KtGeScale3d &s, const KtGeTol &tol) const
{
    const double vt = tol.vectorTol();
    return std::fabs(sx - s.sx) <= vt && std::fabs(sy - s.sy) <= vt && std::fabs(sz - s.sz) <= vt;
}

const KtGeScale3d &KtGeScale3d::getMatrix(KtGeMatrix3d &mat) const
{
    // Only the 3x3 block is written; a translation already in mat stays.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mat.entry[i][j] = 0.0;
    mat.entry[0][0] = sx;
    mat.entry[1][1] = sy;
    mat.entry[2][2] = sz;
    return *this;
}

KtGeScale3d &KtGeScale3d::extractScale(const KtGeMatrix3d &mat)
{
    KtGePoint3d origin;
    KtGeVector3d xAxis, yAxis, zAxis;
    mat.getCoordSystem(origin, xAxis, yAxis, zAxis);
    set(xAxis.length(), yAxis.length(), zAxis.length());
    // Lengths cannot show mirroring, the determinant does: a diagonal of -2, 3, 4 gives (2, 3,
    // -4).
    if (mat.det() < 0.0)
        sz = -sz;
    return *this;
}

KtGeScale3d &KtGeScale3d::removeScale(KtGeMatrix3d &mat)
{
    KtGePoint3d origin;
    KtGeVector3d xAxis, yAxis, zAxis;
    mat.getCoordSystem(origin, xAxis, yAxis, zAxis);
    set(xAxis.length(), yAxis.length(), zAxis.length());
    // Unlike extractScale the sign goes to X, and a zero determinant counts as mirroring too.
    if (mat.det() <= 0.0)
        sx = -sx;
    mat.setCoordSystem(origin, xAxis / sx, yAxis / sy, zAxis / sz);
    return *this;
}

KtGeScale3d::operator KtGeMatrix3d() const
{
    KtGeMatrix3d mat;
    getMatrix(mat);
    return mat;
}
