// Per-axis scale factors in two dimensions.
#pragma once

#include "KtGeContext.h"
#include "PvGeometryExport.h"

class KtGeMatrix2d;
class KtGeScale3d;

/// Two scale factors; the default is (1, 1).
class PVGEOMETRY_EXPORT KtGeScale2d
{
public:
    constexpr KtGeScale2d() : sx(1.0), sy(1.0) {}

    constexpr explicit KtGeScale2d(double s) : sx(s), sy(s) {}

    constexpr KtGeScale2d(double xf, double yf) : sx(xf), sy(yf) {}

    static const KtGeScale2d kIdentity; ///< (1, 1)

    KtGeScale2d &set(double xf, double yf)
    {
        sx = xf;
        sy = yf;
        return *this;
    }

    double operator[](unsigned int i) const { return i == 0 ? sx : sy; }

    double &operator[](unsigned int i) { return i == 0 ? sx : sy; }

    KtGeScale2d operator*(const KtGeScale2d &s) const { return KtGeScale2d(sx * s.sx, sy * s.sy); }

    KtGeScale2d &operator*=(const KtGeScale2d &s) { return setToProduct(*this, s); }

    KtGeScale2d operator*(double f) const { return KtGeScale2d(sx * f, sy * f); }

    KtGeScale2d &operator*=(double f) { return setToProduct(*this, f); }

    KtGeScale2d &preMultBy(const KtGeScale2d &s) { return setToProduct(s, *this); }

    KtGeScale2d &postMultBy(const KtGeScale2d &s) { return setToProduct(*this, s); }

    KtGeScale2d &setToProduct(const KtGeScale2d &a, const KtGeScale2d &b)
    {
        sx = a.sx * b.sx;
        sy = a.sy * b.sy;
        return *this;
    }

    KtGeScale2d &setToProduct(const KtGeScale2d &s, double f)
    {
        sx = s.sx * f;
        sy = s.sy * f;
        return *this;
    }

    /// Reciprocal factors; a zero factor becomes infinite.
    KtGeScale2d inverse() const { return KtGeScale2d(1.0 / sx, 1.0 / sy); }

    KtGeScale2d &invert() { return *this = inverse(); }

    bool isProportional(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isEqualTo(const KtGeScale2d &s, const KtGeTol &tol = KtGeContext::gTol) const;

    bool operator==(const KtGeScale2d &s) const { return isEqualTo(s); }

    bool operator!=(const KtGeScale2d &s) const { return !isEqualTo(s); }

    /// The whole matrix becomes the scaling about the origin.
    const KtGeScale2d &getMatrix(KtGeMatrix2d &mat) const;
    /// Axis-column lengths of the matrix, without sign.
    KtGeScale2d &extractScale(const KtGeMatrix2d &mat);
    /// Takes the axis-column lengths out of the matrix; sx is negative when det <= 0.
    KtGeScale2d &removeScale(KtGeMatrix2d &mat);
    operator KtGeMatrix2d() const;
    /// (sx, sy, 1).
    operator KtGeScale3d() const;

    double sx;
    double sy;
};

inline KtGeScale2d operator*(double f, const KtGeScale2d &s)
{
    return KtGeScale2d(f * s.sx, f * s.sy);
}
