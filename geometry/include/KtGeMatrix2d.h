// 3 by 3 transformation matrix of the 2D geometry.
#pragma once

#include "KtGeContext.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeLine2d;

/// Row-major 3 by 3 matrix acting on column vectors, translation in the last column. Column 0
/// is the image of the X axis, column 1 of the Y axis, column 2 of the origin.
class PVGEOMETRY_EXPORT KtGeMatrix2d
{
public:
    constexpr KtGeMatrix2d() : entry{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

    static const KtGeMatrix2d kIdentity;

    double operator()(unsigned int row, unsigned int col) const { return entry[row][col]; }

    double &operator()(unsigned int row, unsigned int col) { return entry[row][col]; }

    KtGeMatrix2d &setToIdentity();
    /// Every entry within the vector tolerance.
    bool isEqualTo(const KtGeMatrix2d &m, const KtGeTol &tol = KtGeContext::gTol) const;

    bool operator==(const KtGeMatrix2d &m) const { return isEqualTo(m); }

    bool operator!=(const KtGeMatrix2d &m) const { return !isEqualTo(m); }

    /// this = a b.
    KtGeMatrix2d &setToProduct(const KtGeMatrix2d &a, const KtGeMatrix2d &b);
    KtGeMatrix2d operator*(const KtGeMatrix2d &m) const;
    KtGeMatrix2d &operator*=(const KtGeMatrix2d &m);
    KtGeMatrix2d &postMultBy(const KtGeMatrix2d &m);
    KtGeMatrix2d &preMultBy(const KtGeMatrix2d &m);

    /// Determinant of the upper-left 2 by 2 block.
    double det() const;
    /// The affine inverse, or the identity when |det| <= 1e-100.
    KtGeMatrix2d inverse() const;
    KtGeMatrix2d &invert();
    /// |det| not above the POINT tolerance.
    bool isSingular(const KtGeTol &tol = KtGeContext::gTol) const;
    KtGeMatrix2d &transposeIt();
    KtGeMatrix2d transpose() const;

    bool isUniScaledOrtho(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isScaledOrtho(const KtGeTol &tol = KtGeContext::gTol) const;
    /// The larger axis-column length.
    double scale() const;
    /// True for a uniform scale with a rotation (angle) or a reflection (isMirror, mirrorLine).
    /// scale is always written.
    bool isConformal(double &scale, double &angle, bool &isMirror, KtGeVector2d &mirrorLine) const;

    KtGeMatrix2d &setTranslation(const KtGeVector2d &v);
    KtGeVector2d translation() const;
    KtGeMatrix2d &setToTranslation(const KtGeVector2d &v);
    static KtGeMatrix2d translation(const KtGeVector2d &v);

    KtGeMatrix2d &setCoordSystem(const KtGePoint2d &origin, const KtGeVector2d &xAxis,
                                 const KtGeVector2d &yAxis);
    void getCoordSystem(KtGePoint2d &origin, KtGeVector2d &xAxis, KtGeVector2d &yAxis) const;

    KtGeMatrix2d &setToScaling(double scale, const KtGePoint2d &center = KtGePoint2d::kOrigin);
    static KtGeMatrix2d scaling(double scale, const KtGePoint2d &center = KtGePoint2d::kOrigin);
    /// Counter-clockwise about the centre, for any angle.
    KtGeMatrix2d &setToRotation(double angle, const KtGePoint2d &center = KtGePoint2d::kOrigin);
    static KtGeMatrix2d rotation(double angle, const KtGePoint2d &center = KtGePoint2d::kOrigin);
    /// Reflection in a point.
    KtGeMatrix2d &setToMirroring(const KtGePoint2d &point);
    static KtGeMatrix2d mirroring(const KtGePoint2d &point);
    /// Reflection across the line.
    KtGeMatrix2d &setToMirroring(const KtGeLine2d &line);
    static KtGeMatrix2d mirroring(const KtGeLine2d &line);
    /// Maps the source system onto the target; a degenerate source acts as the identity.
    KtGeMatrix2d &setToAlignCoordSys(const KtGePoint2d &fromOrigin, const KtGeVector2d &fromXAxis,
                                     const KtGeVector2d &fromYAxis, const KtGePoint2d &toOrigin,
                                     const KtGeVector2d &toXAxis, const KtGeVector2d &toYAxis);
    static KtGeMatrix2d alignCoordSys(const KtGePoint2d &fromOrigin, const KtGeVector2d &fromXAxis,
                                      const KtGeVector2d &fromYAxis, const KtGePoint2d &toOrigin,
                                      const KtGeVector2d &toXAxis, const KtGeVector2d &toYAxis);

    double entry[3][3];
};
