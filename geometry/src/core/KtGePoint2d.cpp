// Two-dimensional point operations.
#include "KtGePoint2d.h"

#include "KtGeMatrix2d.h"

#include <cmath>

const KtGePoint2d KtGePoint2d::kOrigin(0.0, 0.0);

bool KtGePoint2d::operator==(const KtGePoint2d &p) const
{
    return isEqualTo(p, KtGeContext::gTol);
}

double KtGePoint2d::distanceTo(const KtGePoint2d &p) const
{
    return (*this - p).length();
}

bool KtGePoint2d::isEqualTo(const KtGePoint2d &p, const KtGeTol &tol) const
{
    // Points twice the tolerance apart along an axis are farther apart than it whatever the
    // rounding of the distance: most points asked about are, and need no square root.
    const double limit = tol.pointTol();
    if (std::fabs(x - p.x) > 2.0 * limit || std::fabs(y - p.y) > 2.0 * limit)
        return false;
    return distanceTo(p) <= limit;
}

KtGePoint2d &KtGePoint2d::setToSum(const KtGePoint2d &p, const KtGeVector2d &v)
{
    return *this = p + v;
}

KtGePoint2d &KtGePoint2d::rotateBy(double angle, const KtGePoint2d &center)
{
    KtGeVector2d d = *this - center;
    return *this = center + d.rotateBy(angle);
}

KtGePoint2d &KtGePoint2d::scaleBy(double factor, const KtGePoint2d &center)
{
    return *this = center + factor * (*this - center);
}

KtGePoint2d &KtGePoint2d::setToProduct(const KtGeMatrix2d &mat, const KtGePoint2d &p)
{
    return *this = mat * p;
}

KtGePoint2d &KtGePoint2d::transformBy(const KtGeMatrix2d &mat)
{
    return *this = mat * *this;
}

KtGePoint2d operator*(const KtGeMatrix2d &mat, const KtGePoint2d &p)
{
    const auto &e = mat.entry;
    return KtGePoint2d(e[0][0] * p.x + e[0][1] * p.y + e[0][2],
                       e[1][0] * p.x + e[1][1] * p.y + e[1][2]);
}
