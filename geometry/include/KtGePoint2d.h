// Two-dimensional location value.
#pragma once

#include "KtGeContext.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeLine2d;
class KtGeMatrix2d;

/// A point of two doubles.
class PVGEOMETRY_EXPORT KtGePoint2d
{
public:
    constexpr KtGePoint2d() : x(0.0), y(0.0) {}

    constexpr KtGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const KtGePoint2d kOrigin; ///< (0, 0)

    KtGePoint2d &set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    double operator[](unsigned int i) const { return i == 0 ? x : y; }

    double &operator[](unsigned int i) { return i == 0 ? x : y; }

    KtGePoint2d operator+(const KtGeVector2d &v) const { return KtGePoint2d(x + v.x, y + v.y); }

    KtGePoint2d operator-(const KtGeVector2d &v) const { return KtGePoint2d(x - v.x, y - v.y); }

    KtGeVector2d operator-(const KtGePoint2d &p) const { return KtGeVector2d(x - p.x, y - p.y); }

    KtGePoint2d &operator+=(const KtGeVector2d &v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }

    KtGePoint2d &operator-=(const KtGeVector2d &v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    KtGePoint2d operator*(double s) const { return KtGePoint2d(x * s, y * s); }

    KtGePoint2d operator/(double s) const { return KtGePoint2d(x / s, y / s); }

    KtGePoint2d &operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    KtGePoint2d &operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    /// Equality under KtGeContext::gTol (isEqualTo).
    bool operator==(const KtGePoint2d &p) const;

    bool operator!=(const KtGePoint2d &p) const { return !(*this == p); }

    KtGeVector2d asVector() const { return KtGeVector2d(x, y); }

    double distanceTo(const KtGePoint2d &p) const;
    /// Distance not above the point tolerance.
    bool isEqualTo(const KtGePoint2d &p, const KtGeTol &tol = KtGeContext::gTol) const;

    KtGePoint2d &setToSum(const KtGePoint2d &p, const KtGeVector2d &v);
    /// Counter-clockwise about the centre.
    KtGePoint2d &rotateBy(double angle, const KtGePoint2d &center = KtGePoint2d::kOrigin);
    KtGePoint2d &scaleBy(double factor, const KtGePoint2d &center = KtGePoint2d::kOrigin);

    /// Affine product; the last row of the matrix is ignored.
    KtGePoint2d &setToProduct(const KtGeMatrix2d &mat, const KtGePoint2d &p);
    KtGePoint2d &transformBy(const KtGeMatrix2d &mat);
    /// Reflection across the line.
    KtGePoint2d &mirror(const KtGeLine2d &line);

    double x;
    double y;
};

inline KtGePoint2d operator*(double s, const KtGePoint2d &p)
{
    return KtGePoint2d(s * p.x, s * p.y);
}

/// Affine product; the last row of the matrix is ignored.
PVGEOMETRY_EXPORT KtGePoint2d operator*(const KtGeMatrix2d &mat, const KtGePoint2d &p);
