// 4 by 4 transformation matrix.
#pragma once

#include "KtGeContext.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLine3d;
class KtGeMatrix2d;
class KtGePlanarEnt;
class KtGePlane;

/// Row-major 4 by 4 matrix acting on column vectors (p' = M p), translation in the last column.
/// Columns 0 to 2 are the images of the axes and column 3 that of the origin.
class PVGEOMETRY_EXPORT KtGeMatrix3d
{
public:
    constexpr KtGeMatrix3d()
        : entry{{1.0, 0.0, 0.0, 0.0},
                {0.0, 1.0, 0.0, 0.0},
                {0.0, 0.0, 1.0, 0.0},
                {0.0, 0.0, 0.0, 1.0}}
    {}

    static const KtGeMatrix3d kIdentity;

    double operator()(unsigned int row, unsigned int col) const { return entry[row][col]; }

    double &operator()(unsigned int row, unsigned int col) { return entry[row][col]; }

    KtGeMatrix3d &setToIdentity();
    /// Every entry within the vector tolerance.
    bool isEqualTo(const KtGeMatrix3d &m, const KtGeTol &tol = KtGeContext::gTol) const;

    bool operator==(const KtGeMatrix3d &m) const { return isEqualTo(m); }

    bool operator!=(const KtGeMatrix3d &m) const { return !isEqualTo(m); }

    /// this = a b.
    KtGeMatrix3d &setToProduct(const KtGeMatrix3d &a, const KtGeMatrix3d &b);
    KtGeMatrix3d operator*(const KtGeMatrix3d &m) const;
    KtGeMatrix3d &operator*=(const KtGeMatrix3d &m);
    KtGeMatrix3d &postMultBy(const KtGeMatrix3d &m);
    KtGeMatrix3d &preMultBy(const KtGeMatrix3d &m);

    /// Determinant of the upper-left 3 by 3 block.
    double det() const;
    /// Affine inverse into out (whose last row is not written); false, out untouched, when
    /// |det| is below the tolerance.
    bool inverse(KtGeMatrix3d &out, double tolerance) const;
    /// The affine inverse, or the identity for a singular matrix.
    KtGeMatrix3d inverse() const;
    KtGeMatrix3d &invert();
    /// A zero or a pair of parallel axis columns; coplanar columns are not detected.
    bool isSingular(const KtGeTol &tol = KtGeContext::gTol) const;
    KtGeMatrix3d &transposeIt();
    KtGeMatrix3d transpose() const;

    bool isUniScaledOrtho(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isScaledOrtho(const KtGeTol &tol = KtGeContext::gTol) const;
    /// The largest axis-column length.
    double scale() const;
    /// The largest absolute entry of the upper-left 3 by 3 block.
    double norm() const;

    KtGeMatrix3d &setTranslation(const KtGeVector3d &v);
    KtGeVector3d translation() const;
    KtGeMatrix3d &setToTranslation(const KtGeVector3d &v);
    static KtGeMatrix3d translation(const KtGeVector3d &v);

    KtGeMatrix3d &setCoordSystem(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                 const KtGeVector3d &yAxis, const KtGeVector3d &zAxis);
    void getCoordSystem(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                        KtGeVector3d &zAxis) const;

    KtGeMatrix3d &setToScaling(double scale, const KtGePoint3d &center = KtGePoint3d::kOrigin);
    static KtGeMatrix3d scaling(double scale, const KtGePoint3d &center = KtGePoint3d::kOrigin);
    /// Right-handed rotation about the axis through the centre; |angle| below 1e-10 or above
    /// 1e10 gives the identity, a zero axis acts as the Z axis.
    KtGeMatrix3d &setToRotation(double angle, const KtGeVector3d &axis,
                                const KtGePoint3d &center = KtGePoint3d::kOrigin);
    static KtGeMatrix3d rotation(double angle, const KtGeVector3d &axis,
                                 const KtGePoint3d &center = KtGePoint3d::kOrigin);
    /// Reflection in a point: x' = 2p - x.
    KtGeMatrix3d &setToMirroring(const KtGePoint3d &point);
    static KtGeMatrix3d mirroring(const KtGePoint3d &point);
    /// The arbitrary-axis frame of the normal: columns X, Y, normal, origin.
    KtGeMatrix3d &setToPlaneToWorld(const KtGeVector3d &normal);
    static KtGeMatrix3d planeToWorld(const KtGeVector3d &normal);
    KtGeMatrix3d &setToWorldToPlane(const KtGeVector3d &normal);
    static KtGeMatrix3d worldToPlane(const KtGeVector3d &normal);

    /// Reflection in the plane; the three plane constants (by object identity) take a shortcut.
    KtGeMatrix3d &setToMirroring(const KtGePlane &plane);
    static KtGeMatrix3d mirroring(const KtGePlane &plane);
    /// The half-turn about the line.
    KtGeMatrix3d &setToMirroring(const KtGeLine3d &line);
    static KtGeMatrix3d mirroring(const KtGeLine3d &line);
    /// Parallel projection along direction onto the plane; row 3 is kept. A direction parallel
    /// to the plane gives non-finite entries.
    KtGeMatrix3d &setToProjection(const KtGePlane &plane, const KtGeVector3d &direction);
    static KtGeMatrix3d projection(const KtGePlane &plane, const KtGeVector3d &direction);
    /// Columns: the two axes, the unit normal and the origin of the plane.
    KtGeMatrix3d &setToPlaneToWorld(const KtGePlanarEnt &plane);
    static KtGeMatrix3d planeToWorld(const KtGePlanarEnt &plane);
    KtGeMatrix3d &setToWorldToPlane(const KtGePlanarEnt &plane);
    static KtGeMatrix3d worldToPlane(const KtGePlanarEnt &plane);
    /// Maps the source system onto the target; a degenerate source acts as the identity.
    KtGeMatrix3d &setToAlignCoordSys(const KtGePoint3d &fromOrigin, const KtGeVector3d &fromXAxis,
                                     const KtGeVector3d &fromYAxis, const KtGeVector3d &fromZAxis,
                                     const KtGePoint3d &toOrigin, const KtGeVector3d &toXAxis,
                                     const KtGeVector3d &toYAxis, const KtGeVector3d &toZAxis);
    static KtGeMatrix3d alignCoordSys(const KtGePoint3d &fromOrigin, const KtGeVector3d &fromXAxis,
                                      const KtGeVector3d &fromYAxis, const KtGeVector3d &fromZAxis,
                                      const KtGePoint3d &toOrigin, const KtGeVector3d &toXAxis,
                                      const KtGeVector3d &toYAxis, const KtGeVector3d &toZAxis);

    /// Carries this transform over to a planar object stored in its normal's coordinate system:
    /// updates the normal and the elevation and returns the in-plane 2D transform.
    KtGeMatrix2d convertToLocal(KtGeVector3d &normal, double &elev) const;

    double entry[4][4];
};
