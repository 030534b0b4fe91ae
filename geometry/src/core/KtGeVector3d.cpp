// Three-dimensional vector operations.
#include "KtGeVector3d.h"

#include "KtGeConvert.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"

#include <algorithm>
#include <cmath>

// Constant-initialised, so they are set before the world coordinate system is built from them.
const KtGeVector3d KtGeVector3d::kIdentity(0.0, 0.0, 0.0);
const KtGeVector3d KtGeVector3d::kXAxis(1.0, 0.0, 0.0);
const KtGeVector3d KtGeVector3d::kYAxis(0.0, 1.0, 0.0);
const KtGeVector3d KtGeVector3d::kZAxis(0.0, 0.0, 1.0);

namespace {

// One routine for both tests so that their zero-vector answers cannot drift apart.
bool isParallelOrCoDir(const KtGeVector3d &a, const KtGeVector3d &b, const KtGeTol &tol,
                       bool parallel, KtGe::ErrorCondition &flag)
{
    const double l1 = a.length();
    const double l2 = b.length();
    // Lengths are checked before the divisions below, and the receiver comes first: two zero
    // vectors report kThisZero. Both tests answer false for a zero vector.
    if (l1 <= tol.vectorTol()) {
        flag = KtGe::kThisZero;
        return false;
    }
    if (l2 <= tol.vectorTol()) {
        flag = KtGe::kArg1Zero;
        return false;
    }
    flag = KtGe::kOk;
    const KtGeVector3d u1 = a / l1;
    const KtGeVector3d u2 = b / l2;
    const double vt = tol.vectorTol();
    // Unit vectors are compared coordinate by coordinate, so the original lengths play no part.
    if (std::fabs(u1.x - u2.x) <= vt && std::fabs(u1.y - u2.y) <= vt
        && std::fabs(u1.z - u2.z) <= vt)
        return true;
    // Opposite directions make the sums vanish: (2, 0, 0) and (-3, 0, 0) are parallel but not
    // codirectional.
    return parallel && std::fabs(u1.x + u2.x) <= vt && std::fabs(u1.y + u2.y) <= vt
           && std::fabs(u1.z + u2.z) <= vt;
}
} // namespace

bool KtGeVector3d::operator==(const KtGeVector3d &v) const
{
    return isEqualTo(v, KtGeContext::gTol);
}

KtGeVector3d KtGeVector3d::crossProduct(const KtGeVector3d &v) const
{
    return KtGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

double KtGeVector3d::length() const
{
    // Along an axis (an entity's normal, most transforms' columns) the scaled sum below is
    // exactly 1 and the length that coordinate's size: no division is needed for it. A
    // coordinate that is not finite keeps the general way, which answers NaN for it.
    if (y == 0.0 && z == 0.0 && std::isfinite(x))
        return std::fabs(x);
    if (x == 0.0 && z == 0.0 && std::isfinite(y))
        return std::fabs(y);
    if (x == 0.0 && y == 0.0 && std::isfinite(z))
        return std::fabs(z);
    // Dividing by the largest coordinate keeps the squares from overflowing. For (3e200, 4e200, 0)
    // the scaled values are 0.75 and 1, their root sum is 1.25 and the result is 5e200, although
    // 4e200 squared does not fit a double.
    const double m = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    if (m == 0.0)
        return 0.0;
    const double a = x / m;
    const double b = y / m;
    const double c = z / m;
    return m * std::sqrt(a * a + b * b + c * c);
}

KtGeVector3d KtGeVector3d::normal(const KtGeTol &tol) const
{
    const double len = length();
    if (len > tol.vectorTol())
        return *this / len;
    // A vector no longer than the tolerance becomes the Z axis, so callers that must notice this
    // case need the normalize overload with a flag.
    return kZAxis;
}

KtGeVector3d &KtGeVector3d::normalize(const KtGeTol &tol)
{
    return *this = normal(tol);
}

KtGeVector3d &KtGeVector3d::normalize(const KtGeTol &tol, KtGe::ErrorCondition &flag)
{
    const double len = length();
    if (len > tol.vectorTol()) {
        *this /= len;
        flag = KtGe::kOk;
    } else {
        // The short vector is left as it was; no Z-axis fallback is stored.
        flag = KtGe::kThisZero;
    }
    return *this;
}

bool KtGeVector3d::isZeroLength(const KtGeTol &tol) const
{
    return lengthSqrd() <= tol.vectorTol() * tol.vectorTol();
}

bool KtGeVector3d::isUnitLength(const KtGeTol &tol) const
{
    return std::fabs(length() - 1.0) <= tol.vectorTol();
}

bool KtGeVector3d::isEqualTo(const KtGeVector3d &v, const KtGeTol &tol) const
{
    const double vt = tol.vectorTol();
    // Each coordinate has its own margin, unlike the 2D test on the length of the difference: with
    // a tolerance of 1, a difference of (0.8, 0.8, 0) still counts as equal.
    return std::fabs(x - v.x) <= vt && std::fabs(y - v.y) <= vt && std::fabs(z - v.z) <= vt;
}

bool KtGeVector3d::isParallelTo(const KtGeVector3d &v, const KtGeTol &tol) const
{
    KtGe::ErrorCondition flag;
    // The flag is dropped, so a false answer may mean either a zero vector or directions that
    // differ.
    return isParallelOrCoDir(*this, v, tol, true, flag);
}

bool KtGeVector3d::isParallelTo(const KtGeVector3d &v, const KtGeTol &tol,
                                KtGe::ErrorCondition &flag) const
{
    return isParallelOrCoDir(*this, v, tol, true, flag);
}

bool KtGeVector3d::isCodirectionalTo(const KtGeVector3d &v, const KtGeTol &tol) const
{
    KtGe::ErrorCondition flag;
    return isParallelOrCoDir(*this, v, tol, false, flag);
}

bool KtGeVector3d::isCodirectionalTo(const KtGeVector3d &v, const KtGeTol &tol,
                                     KtGe::ErrorCondition &flag) const
{
    return isParallelOrCoDir(*this, v, tol, false, flag);
}

bool KtGeVector3d::isPerpendicularTo(const KtGeVector3d &v, const KtGeTol &tol) const
{
    KtGe::ErrorCondition flag;
    return isPerpendicularTo(v, tol, flag);
}

bool KtGeVector3d::isPerpendicularTo(const KtGeVector3d &v, const KtGeTol &tol,
                                     KtGe::ErrorCondition &flag) const
{
    // A zero vector has no direction to disagree with, so it counts as perpendicular.
    const double l1 = length();
    if (l1 <= tol.vectorTol()) {
        flag = KtGe::kThisZero;
        return true;
    }
    const double l2 = v.length();
    if (l2 <= tol.vectorTol()) {
        flag = KtGe::kArg1Zero;
        return true;
    }
    flag = KtGe::kOk;
    // Both vectors are scaled to unit length first, so the tolerance bounds the cosine of the
    // angle and does not depend on their lengths.
    return std::fabs((*this / l1).dotProduct(v / l2)) <= tol.vectorTol();
}

double KtGeVector3d::angleTo(const KtGeVector3d &v) const
{
    const double f = std::sqrt(lengthSqrd() * v.lengthSqrd());
    // A zero vector has no angle; answering 0 also avoids the division by zero below.
    if (f <= 0.0)
        return 0.0;
    const double c = dotProduct(v) / f;
    // Rounding may carry the cosine slightly outside -1 to 1, where acos returns NaN.
    if (c > 1.0)
        return 0.0;
    if (c < -1.0)
        return kPi;
    return std::acos(c);
}

double KtGeVector3d::angleTo(const KtGeVector3d &v, const KtGeVector3d &reference) const
{
    const double h = angleTo(v);
    // The plain angle stops at pi; the reference tells which way the turn goes. From X to Y it is
    // pi / 2 with reference +Z, but 3 pi / 2 with -Z. When the triple product is zero, as for
    // parallel vectors, the plain angle stands.
    if (crossProduct(v).dotProduct(reference) < 0.0)
        return 2.0 * kPi - h;
    return h;
}

KtGeVector3d KtGeVector3d::perpVector() const
{
    // No direction is perpendicular to a zero vector in particular, so the zero vector is returned
    // and gOrthoVector is not called.
    if (isEqualTo(kIdentity, KtGeContext::gTol))
        return kIdentity;
    KtGeVector3d out;
    KtGeContext::gOrthoVector(*this, out);
    return out;
}

unsigned int KtGeVector3d::largestElement() const
{
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double az = std::fabs(z);
    // Returns the index of the coordinate largest in size. The strict comparisons let the later
    // index win a tie: (1, 1, 0) gives 1, and the zero vector gives 2.
    if (ax > ay)
        return ax > az ? 0 : 2;
    return ay > az ? 1 : 2;
}

KtGeVector3d &KtGeVector3d::mirror(const KtGeVector3d &normal)
{
    const KtGeVector3d n = normal.normal(KtGeContext::gTol);
    // Subtracting the part along the normal twice reflects through the plane: (1, 2, 3) with
    // normal Z becomes (1, 2, -3). A zero normal acts as Z through the fallback in normal().
    return *this -= 2.0 * dotProduct(n) * n;
}

KtGeVector3d KtGeVector3d::project(const KtGeVector3d &normal, const KtGeVector3d &direction) const
{
    // Slides the vector along direction until it is perpendicular to normal: (1, 2, 3) with normal
    // (0, 0, 1) and direction (0, 1, 1) has factor 3 / 1 and gives (1, -1, 0). The two arguments
    // must not be perpendicular, since their dot product is the divisor.
    return *this - (dotProduct(normal) / normal.dotProduct(direction)) * direction;
}

KtGeVector3d KtGeVector3d::project(const KtGeVector3d &normal, const KtGeVector3d &direction,
                                   const KtGeTol &tol, KtGe::ErrorCondition &flag) const
{
    flag = KtGe::kOk;
    const double tol2 = tol.vectorTol() * tol.vectorTol();
    // The zero checks must come before the perpendicular one, which also answers true for a zero
    // vector and would report kArgsPerpendicular instead.
    if (normal.lengthSqrd() <= tol2)
        flag = KtGe::kArg1Zero;
    else if (direction.lengthSqrd() <= tol2)
        flag = KtGe::kArg2Zero;
    else if (direction.isPerpendicularTo(normal, tol))
        flag = KtGe::kArgsPerpendicular;
    // On failure the vector comes back unprojected, so the caller has to look at the flag.
    if (flag != KtGe::kOk)
        return *this;
    return project(normal, direction);
}

KtGeVector3d KtGeVector3d::orthoProject(const KtGeVector3d &normal) const
{
    const KtGeVector3d n = normal.normal(KtGeContext::gTol);
    // Removes the part along the normal: (1, 2, 3) with normal (0, 0, 5) leaves (1, 2, 0). The
    // normal need not have unit length.
    return *this - dotProduct(n) * n;
}

KtGeVector3d KtGeVector3d::orthoProject(const KtGeVector3d &normal, const KtGeTol &tol,
                                        KtGe::ErrorCondition &flag) const
{
    const double len = normal.length();
    // Here a short normal leaves the vector unchanged, while the overload without a flag would
    // project along Z.
    if (len <= tol.vectorTol()) {
        flag = KtGe::kThisZero;
        return *this;
    }
    flag = KtGe::kOk;
    const KtGeVector3d n = normal / len;
    return *this - dotProduct(n) * n;
}

KtGeVector3d &KtGeVector3d::setToProduct(const KtGeMatrix3d &mat, const KtGeVector3d &v)
{
    return *this = mat * v;
}

KtGeVector3d &KtGeVector3d::transformBy(const KtGeMatrix3d &mat)
{
    // The product is a separate value finished before the assignment, so reading and overwriting
    // the same vector does not mix old and new coordinates.
    return *this = mat * *this;
}

KtGeVector3d &KtGeVector3d::rotateBy(double angle, const KtGeVector3d &axis)
{
    return transformBy(KtGeMatrix3d::rotation(angle, axis, KtGePoint3d::kOrigin));
}

KtGeMatrix3d KtGeVector3d::rotateTo(const KtGeVector3d &v, const KtGeVector3d &reference) const
{
    const KtGeTol &tol = KtGeContext::gTol;
    // Parallel vectors are handled apart because their cross product vanishes and cannot serve as
    // the rotation axis below.
    if (isParallelTo(v, tol)) {
        if (isCodirectionalTo(v, tol))
            return KtGeMatrix3d();
        // Opposite directions leave the axis of the half turn open: the reference settles it
        // when it can serve as one.
        if (reference.lengthSqrd() > tol.vectorTol() * tol.vectorTol()
            && isPerpendicularTo(reference, tol))
            return KtGeMatrix3d::rotation(kPi, reference, KtGePoint3d::kOrigin);
        // Without a usable reference, a vector perpendicular to this one serves as the axis; a
        // half turn about it still reverses the direction.
        return KtGeMatrix3d::rotation(kPi, perpVector(), KtGePoint3d::kOrigin);
    }
    double c = normal(tol).dotProduct(v.normal(tol));
    // Clamping keeps acos from returning NaN when rounding takes the cosine past 1 or -1.
    c = std::min(1.0, std::max(-1.0, c));
    // Turning about the cross product takes this direction to that of v the short way: X to Y is
    // pi / 2 about Z. Lengths are not matched.
    return KtGeMatrix3d::rotation(std::acos(c), crossProduct(v), KtGePoint3d::kOrigin);
}

KtGeVector3d::operator KtGeMatrix3d() const
{
    return KtGeMatrix3d::translation(*this);
}

KtGeVector3d operator*(const KtGeMatrix3d &mat, const KtGeVector3d &v)
{
    const auto &e = mat.entry;
    // The fourth column is left out, so translations do not move vectors.
    return KtGeVector3d(e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z,
                        e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
                        e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z);
}
