// Per-axis scale factors in three dimensions.
#pragma once

#include "KtGeContext.h"
#include "PvGeometryExport.h"

class KtGeMatrix3d;

/// Three scale factors; the default is (1, 1, 1).
class PVGEOMETRY_EXPORT KtGeScale3d
{
public:
    constexpr KtGeScale3d() : sx(1.0), sy(1.0), sz(1.0) {}

    constexpr explicit KtGeScale3d(double s) : sx(s), sy(s), sz(s) {}

    constexpr KtGeScale3d(double xf, double yf, double zf) : sx(xf), sy(yf), sz(zf) {}

    static const KtGeScale3d kIdentity; ///< (1, 1, 1)

    KtGeScale3d &set(double xf, double yf, double zf)
    {
        sx = xf;
        sy = yf;
        sz = zf;
        return *this;
    }

    double operator[](unsigned int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }

    double &operator[](unsigned int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

    KtGeScale3d operator*(const KtGeScale3d &s) const
    {
        return KtGeScale3d(sx * s.sx, sy * s.sy, sz * s.sz);
    }

    KtGeScale3d &operator*=(const KtGeScale3d &s) { return setToProduct(*this, s); }

    KtGeScale3d operator*(double f) const { return KtGeScale3d(sx * f, sy * f, sz * f); }

    KtGeScale3d &operator*=(double f) { return setToProduct(*this, f); }

    KtGeScale3d &preMultBy(const KtGeScale3d &s) { return setToProduct(s, *this); }

    KtGeScale3d &postMultBy(const KtGeScale3d &s) { return setToProduct(*this, s); }

    KtGeScale3d &setToProduct(const KtGeScale3d &a, const KtGeScale3d &b)
    {
        sx = a.sx * b.sx;
        sy = a.sy * b.sy;
        sz = a.sz * b.sz;
        return *this;
    }

    KtGeScale3d &setToProduct(const KtGeScale3d &s, double f)
    {
        sx = s.sx * f;
        sy = s.sy * f;
        sz = s.sz * f;
        return *this;
    }

    /// Reciprocal factors; a zero factor becomes infinite.
    KtGeScale3d inverse() const { return KtGeScale3d(1.0 / sx, 1.0 / sy, 1.0 / sz); }

    KtGeScale3d &invert() { return *this = inverse(); }

    bool isProportional(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isEqualTo(const KtGeScale3d &s, const KtGeTol &tol = KtGeContext::gTol) const;

    bool operator==(const KtGeScale3d &s) const { return isEqualTo(s); }

    bool operator!=(const KtGeScale3d &s) const { return !isEqualTo(s); }

    /// Writes only the upper-left 3 by 3 part; translation and last row keep their values.
    const KtGeScale3d &getMatrix(KtGeMatrix3d &mat) const;
    /// Axis-column lengths; sz is negative when the matrix mirrors (det < 0).
    KtGeScale3d &extractScale(const KtGeMatrix3d &mat);
    /// Takes the axis-column lengths out of the matrix; sx is negative when det <= 0.
    KtGeScale3d &removeScale(KtGeMatrix3d &mat);
    /// The scaling about the origin.
    operator KtGeMatrix3d() const;

    double sx;
    double sy;
    double sz;
};

inline KtGeScale3d operator*(double f, const KtGeScale3d &s)
{
    return KtGeScale3d(f * s.sx, f * s.sy, f * s.sz);
}
