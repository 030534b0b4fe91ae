// Three-dimensional location value.
#pragma once

#include "KtGeContext.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeMatrix3d;
class KtGePlanarEnt;
class KtGePlane;
class KtGePoint2d;

/// A point of three doubles.
class PVGEOMETRY_EXPORT KtGePoint3d
{
public:
    constexpr KtGePoint3d() : x(0.0), y(0.0), z(0.0) {}

    constexpr KtGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    /// origin + u * uAxis + v * vAxis of the plane.
    KtGePoint3d(const KtGePlanarEnt &plane, const KtGePoint2d &point);

    static const KtGePoint3d kOrigin; ///< (0, 0, 0)

    KtGePoint3d &set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    double &operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

    KtGePoint3d operator+(const KtGeVector3d &v) const { return {x + v.x, y + v.y, z + v.z}; }

    KtGePoint3d operator-(const KtGeVector3d &v) const { return {x - v.x, y - v.y, z - v.z}; }

    KtGeVector3d operator-(const KtGePoint3d &p) const { return {x - p.x, y - p.y, z - p.z}; }

    KtGePoint3d &operator+=(const KtGeVector3d &v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }

    KtGePoint3d &operator-=(const KtGeVector3d &v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }

    KtGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }

    KtGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }

    KtGePoint3d &operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    KtGePoint3d &operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    /// Equality under KtGeContext::gTol (isEqualTo).
    bool operator==(const KtGePoint3d &p) const;

    bool operator!=(const KtGePoint3d &p) const { return !(*this == p); }

    KtGeVector3d asVector() const { return KtGeVector3d(x, y, z); }

    double distanceTo(const KtGePoint3d &p) const;
    /// Squared distance not above the squared point tolerance.
    bool isEqualTo(const KtGePoint3d &p, const KtGeTol &tol = KtGeContext::gTol) const;

    KtGePoint3d &setToSum(const KtGePoint3d &p, const KtGeVector3d &v);
    KtGePoint3d &scaleBy(double factor, const KtGePoint3d &center = KtGePoint3d::kOrigin);
    /// Right-handed rotation about the axis through the centre (KtGeMatrix3d::rotation).
    KtGePoint3d &rotateBy(double angle, const KtGeVector3d &axis,
                          const KtGePoint3d &center = KtGePoint3d::kOrigin);

    /// Projective product: divides by the transformed w, which is not tested for zero.
    KtGePoint3d &setToProduct(const KtGeMatrix3d &mat, const KtGePoint3d &p);
    KtGePoint3d &transformBy(const KtGeMatrix3d &mat);

    KtGePoint3d &set(const KtGePlanarEnt &plane, const KtGePoint2d &point);
    /// Plain dot products with the plane's stored axes (exact parameters for perpendicular axes).
    KtGePoint2d convert2d(const KtGePlanarEnt &plane) const;
    KtGePoint3d &mirror(const KtGePlane &plane);
    /// The point itself when direction is parallel to the plane.
    KtGePoint3d project(const KtGePlane &plane, const KtGeVector3d &direction) const;
    KtGePoint3d orthoProject(const KtGePlane &plane) const;

    double x;
    double y;
    double z;
};

inline KtGePoint3d operator*(double s, const KtGePoint3d &p)
{
    return KtGePoint3d(s * p.x, s * p.y, s * p.z);
}

/// Projective product: divides by the transformed w, which is not tested for zero.
PVGEOMETRY_EXPORT KtGePoint3d operator*(const KtGeMatrix3d &mat, const KtGePoint3d &p);
