// Three-dimensional point operations.
#include "KtGePoint3d.h"

#include "KtGeMatrix3d.h"

// Compares, moves and transforms 3D points. Comparison measures the difference vector, rotation
// goes through a KtGeMatrix3d, and scaling works on the offset from the center. The product of
// matrix and point at the end carries out the transforming methods and is where a projective row
// takes effect.
const KtGePoint3d KtGePoint3d::kOrigin(0.0, 0.0, 0.0);

bool KtGePoint3d::operator==(const KtGePoint3d &p) const
{
    return isEqualTo(p, KtGeContext::gTol);
}

double KtGePoint3d::distanceTo(const KtGePoint3d &p) const
{
    return (*this - p).length();
}

bool KtGePoint3d::isEqualTo(const KtGePoint3d &p, const KtGeTol &tol) const
{
    // The squared test of the difference vector, with the point tolerance as its limit.
    KtGeTol distTol;
    distTol.setVectorTol(tol.pointTol());
    return (*this - p).isZeroLength(distTol);
}

KtGePoint3d &KtGePoint3d::setToSum(const KtGePoint3d &p, const KtGeVector3d &v)
{
    return *this = p + v;
}

KtGePoint3d &KtGePoint3d::scaleBy(double factor, const KtGePoint3d &center)
{
    // A factor of 0 puts the point on the center, and a negative one carries it to the other side.
    return *this = center + factor * (*this - center);
}

KtGePoint3d &KtGePoint3d::rotateBy(double angle, const KtGeVector3d &axis,
                                   const KtGePoint3d &center)
{
    return transformBy(KtGeMatrix3d::rotation(angle, axis, center));
}

KtGePoint3d &KtGePoint3d::setToProduct(const KtGeMatrix3d &mat, const KtGePoint3d &p)
{
    return *this = mat * p;
}

KtGePoint3d &KtGePoint3d::transformBy(const KtGeMatrix3d &mat)
{
    return *this = mat * *this;
}

KtGePoint3d operator*(const KtGeMatrix3d &mat, const KtGePoint3d &p)
{
    const auto &e = mat.entry;
    // This is 1 for the bottom row (0, 0, 0, 1), so the divisions then change nothing; a w of 2
    // halves the coordinates. It must not be 0.
    const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    return KtGePoint3d((e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3]) / w,
                       (e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3]) / w,
                       (e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]) / w);
}
