// Two-dimensional direction and displacement value.
#pragma once

#include "KtGeContext.h"
#include "KtGeErrorCondition.h"
#include "PvGeometryExport.h"

class KtGeMatrix2d;

/// A vector of two doubles with the tolerance-aware tests of the 2D geometry.
class PVGEOMETRY_EXPORT KtGeVector2d
{
public:
    constexpr KtGeVector2d() : x(0.0), y(0.0) {}

    constexpr KtGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const KtGeVector2d kIdentity; ///< (0, 0)
    static const KtGeVector2d kXAxis;    ///< (1, 0)
    static const KtGeVector2d kYAxis;    ///< (0, 1)

    KtGeVector2d &set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    double operator[](unsigned int i) const { return i == 0 ? x : y; }

    double &operator[](unsigned int i) { return i == 0 ? x : y; }

    KtGeVector2d operator+(const KtGeVector2d &v) const { return KtGeVector2d(x + v.x, y + v.y); }

    KtGeVector2d operator-(const KtGeVector2d &v) const { return KtGeVector2d(x - v.x, y - v.y); }

    KtGeVector2d operator-() const { return KtGeVector2d(-x, -y); }

    KtGeVector2d operator*(double s) const { return KtGeVector2d(x * s, y * s); }

    KtGeVector2d operator/(double s) const { return KtGeVector2d(x / s, y / s); }

    KtGeVector2d &operator+=(const KtGeVector2d &v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }

    KtGeVector2d &operator-=(const KtGeVector2d &v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    KtGeVector2d &operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    KtGeVector2d &operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    KtGeVector2d &negate()
    {
        x = -x;
        y = -y;
        return *this;
    }

    /// Equality under KtGeContext::gTol (isEqualTo).
    bool operator==(const KtGeVector2d &v) const;

    bool operator!=(const KtGeVector2d &v) const { return !(*this == v); }

    double dotProduct(const KtGeVector2d &v) const { return x * v.x + y * v.y; }

    double lengthSqrd() const { return x * x + y * y; }

    double length() const;

    /// The unit vector, or kXAxis when the length is not above the vector tolerance.
    KtGeVector2d normal(const KtGeTol &tol = KtGeContext::gTol) const;
    /// In place, with the same fallback to kXAxis.
    KtGeVector2d &normalize(const KtGeTol &tol = KtGeContext::gTol);
    /// kThisZero (vector unchanged) when the length is not above the vector tolerance.
    KtGeVector2d &normalize(const KtGeTol &tol, KtGe::ErrorCondition &flag);

    bool isZeroLength(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isUnitLength(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isEqualTo(const KtGeVector2d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    /// Zero vectors normalise to the X axis here, so they count as parallel to it.
    bool isParallelTo(const KtGeVector2d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    /// False with kThisZero or kArg1Zero for a zero vector.
    bool isParallelTo(const KtGeVector2d &v, const KtGeTol &tol, KtGe::ErrorCondition &flag) const;
    bool isCodirectionalTo(const KtGeVector2d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isCodirectionalTo(const KtGeVector2d &v, const KtGeTol &tol,
                           KtGe::ErrorCondition &flag) const;
    /// Tests the dot product of the vectors as they are (not normalised).
    bool isPerpendicularTo(const KtGeVector2d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    /// False with kThisZero or kArg1Zero for a zero vector.
    bool isPerpendicularTo(const KtGeVector2d &v, const KtGeTol &tol,
                           KtGe::ErrorCondition &flag) const;

    /// Polar angle in [0, 2 pi); the zero vector answers 3 pi / 2.
    double angle() const;
    /// Unsigned angle in [0, pi].
    double angleTo(const KtGeVector2d &v) const;

    /// Counter-clockwise rotation.
    KtGeVector2d &rotateBy(double angle);
    /// Reflection across the line through the origin with the given direction.
    KtGeVector2d &mirror(const KtGeVector2d &line);

    /// Linear part of the matrix only; the translation is ignored.
    KtGeVector2d &setToProduct(const KtGeMatrix2d &mat, const KtGeVector2d &v);
    KtGeVector2d &transformBy(const KtGeMatrix2d &mat);

    double x;
    double y;
};

inline KtGeVector2d operator*(double s, const KtGeVector2d &v)
{
    return KtGeVector2d(s * v.x, s * v.y);
}

/// Linear part of the matrix only.
PVGEOMETRY_EXPORT KtGeVector2d operator*(const KtGeMatrix2d &mat, const KtGeVector2d &v);
