// Three-dimensional direction and displacement value.
#pragma once

#include "KtGeContext.h"
#include "KtGeErrorCondition.h"
#include "PvGeometryExport.h"

class KtGeMatrix3d;
class KtGePlanarEnt;
class KtGeVector2d;

/// A vector of three doubles with the tolerance-aware tests every curve and surface decides its
/// degenerate cases with.
class PVGEOMETRY_EXPORT KtGeVector3d
{
public:
    constexpr KtGeVector3d() : x(0.0), y(0.0), z(0.0) {}

    constexpr KtGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    /// v.x * uAxis + v.y * vAxis of the plane.
    KtGeVector3d(const KtGePlanarEnt &plane, const KtGeVector2d &v);

    static const KtGeVector3d kIdentity; ///< (0, 0, 0)
    static const KtGeVector3d kXAxis;    ///< (1, 0, 0)
    static const KtGeVector3d kYAxis;    ///< (0, 1, 0)
    static const KtGeVector3d kZAxis;    ///< (0, 0, 1)

    KtGeVector3d &set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    double &operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

    KtGeVector3d operator+(const KtGeVector3d &v) const { return {x + v.x, y + v.y, z + v.z}; }

    KtGeVector3d operator-(const KtGeVector3d &v) const { return {x - v.x, y - v.y, z - v.z}; }

    KtGeVector3d operator-() const { return {-x, -y, -z}; }

    KtGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }

    KtGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }

    KtGeVector3d &operator+=(const KtGeVector3d &v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }

    KtGeVector3d &operator-=(const KtGeVector3d &v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }

    KtGeVector3d &operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    KtGeVector3d &operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    KtGeVector3d &negate()
    {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }

    /// Equality under KtGeContext::gTol (isEqualTo).
    bool operator==(const KtGeVector3d &v) const;

    bool operator!=(const KtGeVector3d &v) const { return !(*this == v); }

    double dotProduct(const KtGeVector3d &v) const { return x * v.x + y * v.y + z * v.z; }

    KtGeVector3d crossProduct(const KtGeVector3d &v) const;

    double lengthSqrd() const { return x * x + y * y + z * z; }

    /// Computed scaled by the largest component, so it neither overflows nor underflows.
    double length() const;

    /// The unit vector, or kZAxis when the length is not above the vector tolerance.
    KtGeVector3d normal(const KtGeTol &tol = KtGeContext::gTol) const;
    /// In place, with the same fallback to kZAxis.
    KtGeVector3d &normalize(const KtGeTol &tol = KtGeContext::gTol);
    /// kThisZero (vector unchanged) when the length is not above the vector tolerance.
    KtGeVector3d &normalize(const KtGeTol &tol, KtGe::ErrorCondition &flag);

    bool isZeroLength(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isUnitLength(const KtGeTol &tol = KtGeContext::gTol) const;
    /// Component-wise within the vector tolerance.
    bool isEqualTo(const KtGeVector3d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    /// A zero vector is parallel to nothing.
    bool isParallelTo(const KtGeVector3d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    /// False with kThisZero or kArg1Zero for a zero vector.
    bool isParallelTo(const KtGeVector3d &v, const KtGeTol &tol, KtGe::ErrorCondition &flag) const;
    bool isCodirectionalTo(const KtGeVector3d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isCodirectionalTo(const KtGeVector3d &v, const KtGeTol &tol,
                           KtGe::ErrorCondition &flag) const;
    /// A zero vector is perpendicular to everything.
    bool isPerpendicularTo(const KtGeVector3d &v, const KtGeTol &tol = KtGeContext::gTol) const;
    /// True with kThisZero or kArg1Zero for a zero vector.
    bool isPerpendicularTo(const KtGeVector3d &v, const KtGeTol &tol,
                           KtGe::ErrorCondition &flag) const;

    /// Unsigned angle in [0, pi].
    double angleTo(const KtGeVector3d &v) const;
    /// Angle in [0, 2 pi], measured counter-clockwise seen from the tip of the reference.
    double angleTo(const KtGeVector3d &v, const KtGeVector3d &reference) const;
    /// A unit vector perpendicular to this one (through KtGeContext::gOrthoVector), or the zero
    /// vector for a zero vector.
    KtGeVector3d perpVector() const;
    /// Index (0, 1, 2) of the component of largest absolute value; ties go to the later one.
    unsigned int largestElement() const;

    /// Reflection in the plane through the origin with the given normal.
    KtGeVector3d &mirror(const KtGeVector3d &normal);
    /// Projection along the direction onto the plane through the origin; no checks.
    KtGeVector3d project(const KtGeVector3d &normal, const KtGeVector3d &direction) const;
    /// kArg1Zero, kArg2Zero or kArgsPerpendicular answer this vector unchanged.
    KtGeVector3d project(const KtGeVector3d &normal, const KtGeVector3d &direction,
                         const KtGeTol &tol, KtGe::ErrorCondition &flag) const;
    KtGeVector3d orthoProject(const KtGeVector3d &normal) const;
    /// kThisZero (the normal is zero) answers this vector unchanged.
    KtGeVector3d orthoProject(const KtGeVector3d &normal, const KtGeTol &tol,
                              KtGe::ErrorCondition &flag) const;

    /// Upper-left 3 by 3 part of the matrix only.
    KtGeVector3d &setToProduct(const KtGeMatrix3d &mat, const KtGeVector3d &v);
    KtGeVector3d &transformBy(const KtGeMatrix3d &mat);
    /// Right-handed rotation about the axis; angles below 1e-10 or above 1e10 do nothing.
    KtGeVector3d &rotateBy(double angle, const KtGeVector3d &axis);
    /// The rotation that turns this direction into v's; reference chooses the axis of a half turn.
    KtGeMatrix3d rotateTo(const KtGeVector3d &v,
                          const KtGeVector3d &reference = KtGeVector3d::kIdentity) const;
    /// The translation by this vector.
    operator KtGeMatrix3d() const;

    KtGeVector3d &set(const KtGePlanarEnt &plane, const KtGeVector2d &v);
    /// Dot products with the plane's coordinate-system axes.
    KtGeVector2d convert2d(const KtGePlanarEnt &plane) const;
    double angleOnPlane(const KtGePlanarEnt &plane) const;

    double x;
    double y;
    double z;
};

inline KtGeVector3d operator*(double s, const KtGeVector3d &v)
{
    return KtGeVector3d(s * v.x, s * v.y, s * v.z);
}

/// Upper-left 3 by 3 part of the matrix only.
PVGEOMETRY_EXPORT KtGeVector3d operator*(const KtGeMatrix3d &mat, const KtGeVector3d &v);
