// Two-dimensional scale factors and their matrices.
#include "KtGeScale2d.h"

#include "KtGeMatrix2d.h"
#include "KtGeScale3d.h"

#include <cmath>

// Holds one factor per axis and converts between such factors and matrices: getMatrix writes them
// on the diagonal, while extractScale and removeScale recover them as the lengths of the matrix
// axes.
const KtGeScale2d KtGeScale2d::kIdentity(1.0, 1.0);

bool KtGeScale2d::isProportional(const KtGeTol &tol) const
{
    // Only magnitudes are compared, so (2, -2) is proportional.
    return std::fabs(std::fabs(sx) - std::fabs(sy)) <= tol.vectorTol();
}

bool KtGeScale2d::isEqualTo(const KtGeScale2d &s, const KtGeTol &tol) const
{
    return std::fabs(sx - s.sx) <= tol.vectorTol() && std::fabs(sy - s.sy) <= tol.vectorTol();
}

const KtGeScale2d &KtGeScale2d::getMatrix(KtGeMatrix2d &mat) const
{
    mat = KtGeMatrix2d();
    mat.entry[0][0] = sx;
    mat.entry[1][1] = sy;
    return *this;
}

KtGeScale2d &KtGeScale2d::extractScale(const KtGeMatrix2d &mat)
{
    KtGePoint2d origin;
    KtGeVector2d xAxis, yAxis;
    mat.getCoordSystem(origin, xAxis, yAxis);
    // Lengths carry no sign: a diagonal of -2, 3 yields (2, 3) here but (-2, 3) in removeScale.
    return set(xAxis.length(), yAxis.length());
}

KtGeScale2d &KtGeScale2d::removeScale(KtGeMatrix2d &mat)
{
    KtGePoint2d origin;
    KtGeVector2d xAxis, yAxis;
    mat.getCoordSystem(origin, xAxis, yAxis);
    set(xAxis.length(), yAxis.length());
    // A mirroring matrix keeps a proper rotation once the X factor carries the sign.
    if (mat.det() <= 0.0)
        sx = -sx;
    // Dividing by the signed factor turns the axis round: (-2, 0) / -2 leaves (1, 0).
    mat.setCoordSystem(origin, xAxis / sx, yAxis / sy);
    return *this;
}

KtGeScale2d::operator KtGeMatrix2d() const
{
    KtGeMatrix2d mat;
    getMatrix(mat);
    return mat;
}

KtGeScale2d::operator KtGeScale3d() const
{
    return KtGeScale3d(sx, sy, 1.0);
}
