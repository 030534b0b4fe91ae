// Two-dimensional vector operations.
#include "KtGeVector2d.h"

#include "KtGeConvert.h"
#include "KtGeMatrix2d.h"

#include <cmath>

// Implements length, comparison, angle and transform operations on 2D vectors. Most direction
// tests go through normal(), which answers the X axis for a vector no longer than the tolerance.
// The overloads with an error condition check for such vectors first and report them through the
// flag.
const KtGeVector2d KtGeVector2d::kIdentity(0.0, 0.0);
const KtGeVector2d KtGeVector2d::kXAxis(1.0, 0.0);
const KtGeVector2d KtGeVector2d::kYAxis(0.0, 1.0);

bool KtGeVector2d::operator==(const KtGeVector2d &v) const
{
    // Equality is tolerant and follows the global tolerance, so vectors that compare equal may
    // differ in their stored coordinates.
    return isEqualTo(v, KtGeContext::gTol);
}

double KtGeVector2d::length() const
{
    return std::sqrt(x * x + y * y);
}

KtGeVector2d KtGeVector2d::normal(const KtGeTol &tol) const
{
    const double len = length();
    // (3, 4) has length 5 and becomes (0.6, 0.8); the test also keeps a zero length out of the
    // division.
    if (len > tol.vectorTol())
        return KtGeVector2d(x / len, y / len);
    return kXAxis;
}

KtGeVector2d &KtGeVector2d::normalize(const KtGeTol &tol)
{
    return *this = normal(tol);
}

KtGeVector2d &KtGeVector2d::normalize(const KtGeTol &tol, KtGe::ErrorCondition &flag)
{
    const double len = length();
    if (len > tol.vectorTol()) {
        x /= len;
        y /= len;
        flag = KtGe::kOk;
    } else {
        // The vector keeps its short value here, whereas the overload without a flag would turn it
        // into the X axis.
        flag = KtGe::kThisZero;
    }
    return *this;
}

bool KtGeVector2d::isZeroLength(const KtGeTol &tol) const
{
    return lengthSqrd() <= tol.vectorTol() * tol.vectorTol();
}

bool KtGeVector2d::isUnitLength(const KtGeTol &tol) const
{
    return std::fabs(length() - 1.0) <= tol.vectorTol();
}

bool KtGeVector2d::isEqualTo(const KtGeVector2d &v, const KtGeTol &tol) const
{
    // The length of the difference is tested, not each coordinate: with a tolerance of 1, vectors
    // differing by (0.8, 0.8) are about 1.13 apart and so unequal.
    return (*this - v).length() <= tol.vectorTol();
}

namespace {
// Without a condition the 2D tests normalise with the X-axis fallback, so zero vectors take part
// as (1, 0); callers rely on that.
bool parallelOrCodir(const KtGeVector2d &a, const KtGeVector2d &b, const KtGeTol &tol,
                     bool parallel)
{
    const KtGeVector2d u1 = a.normal(tol);
    const KtGeVector2d u2 = b.normal(tol);
    if ((u1 - u2).length() <= tol.vectorTol())
        return true;
    // Opposite unit vectors cancel in the sum, so (2, 0) and (-3, 0) are parallel but not
    // codirectional.
    return parallel && (u1 + u2).length() <= tol.vectorTol();
}

bool bothNonZero(const KtGeVector2d &a, const KtGeVector2d &b, const KtGeTol &tol,
                 KtGe::ErrorCondition &flag)
{
    flag = KtGe::kOk;
    const double tol2 = tol.vectorTol() * tol.vectorTol();
    // The receiver is tested first, so two zero vectors report kThisZero.
    if (a.lengthSqrd() <= tol2) {
        flag = KtGe::kThisZero;
        return false;
    }
    if (b.lengthSqrd() <= tol2) {
        flag = KtGe::kArg1Zero;
        return false;
    }
    return true;
}
} // namespace

bool KtGeVector2d::isParallelTo(const KtGeVector2d &v, const KtGeTol &tol) const
{
    return parallelOrCodir(*this, v, tol, true);
}

bool KtGeVector2d::isParallelTo(const KtGeVector2d &v, const KtGeTol &tol,
                                KtGe::ErrorCondition &flag) const
{
    // The short circuit matters: a zero vector answers false before the X-axis fallback can take
    // part.
    return bothNonZero(*this, v, tol, flag) && parallelOrCodir(*this, v, tol, true);
}

bool KtGeVector2d::isCodirectionalTo(const KtGeVector2d &v, const KtGeTol &tol) const
{
    return parallelOrCodir(*this, v, tol, false);
}

bool KtGeVector2d::isCodirectionalTo(const KtGeVector2d &v, const KtGeTol &tol,
                                     KtGe::ErrorCondition &flag) const
{
    return bothNonZero(*this, v, tol, flag) && parallelOrCodir(*this, v, tol, false);
}

bool KtGeVector2d::isPerpendicularTo(const KtGeVector2d &v, const KtGeTol &tol) const
{
    // The dot product is not normalised, so the result depends on the lengths as well as the
    // angle. A zero vector passes this test, but the overload with a flag answers false for it.
    return std::fabs(dotProduct(v)) <= tol.vectorTol();
}

bool KtGeVector2d::isPerpendicularTo(const KtGeVector2d &v, const KtGeTol &tol,
                                     KtGe::ErrorCondition &flag) const
{
    return bothNonZero(*this, v, tol, flag) && std::fabs(dotProduct(v)) <= tol.vectorTol();
}

double KtGeVector2d::angle() const
{
    double a = std::atan2(y, x);
    // atan2 gives negative angles below the X axis; a full turn brings them into 0 to 2 pi, so (0,
    // -1) goes from -pi / 2 to 3 pi / 2.
    if (a < 0.0)
        a += 2.0 * kPi;
    // atan2 answers exactly 0 only when y is zero; a vanishing x then means the zero vector,
    // whose angle is 3 pi / 2 by convention. The limit is a fixed literal, not the tolerance.
    if (a == 0.0 && std::fabs(x) <= 1e-10)
        return 1.5 * kPi;
    return a;
}

double KtGeVector2d::angleTo(const KtGeVector2d &v) const
{
    const double d = normal(KtGeContext::gTol).dotProduct(v.normal(KtGeContext::gTol));
    // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos would
    // return NaN. The result lies between 0 and pi and does not tell the turning direction.
    if (d >= 1.0)
        return 0.0;
    if (d <= -1.0)
        return kPi;
    return std::acos(d);
}

KtGeVector2d &KtGeVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both arguments are computed before set stores either, so the new x cannot leak into y. A
    // positive angle turns counterclockwise: (1, 0) by pi / 2 gives (0, 1).
    return set(x * c - y * s, x * s + y * c);
}

KtGeVector2d &KtGeVector2d::mirror(const KtGeVector2d &line)
{
    const KtGeVector2d u = line.normal(KtGeContext::gTol);
    // Keeps the part along the line and reverses the rest: (1, 2) mirrored on the X axis is (2, 0)
    // - (1, 2) = (1, -2).
    return *this = 2.0 * dotProduct(u) * u - *this;
}

KtGeVector2d &KtGeVector2d::setToProduct(const KtGeMatrix2d &mat, const KtGeVector2d &v)
{
    return *this = mat * v;
}

KtGeVector2d &KtGeVector2d::transformBy(const KtGeMatrix2d &mat)
{
    return *this = mat * *this;
}

KtGeVector2d operator*(const KtGeMatrix2d &mat, const KtGeVector2d &v)
{
    // Only the upper 2x2 block is used, so a translation in the matrix does not affect a vector.
    return KtGeVector2d(mat.entry[0][0] * v.x + mat.entry[0][1] * v.y,
                        mat.entry[1][0] * v.x + mat.entry[1][1] * v.y);
}
