// 4 by 4 transformation matrix.
#include "KtGeMatrix3d.h"

#include "KtGeMatrix2d.h"

#include <algorithm>
#include <cmath>

// Builds, combines, inverts and classifies 4 by 4 matrices with a linear map in the upper left 3
// by 3 block and a translation in the fourth column. In a * b the map b acts first. The frame made
// by setToPlaneToWorld is the shared base for rotation about a free axis, for its inverse
// worldToPlane and for convertToLocal, so a change in how it picks its axes reaches all of them.
// Determinant, inverse and shape tests ignore the bottom row, while products carry it along.
const KtGeMatrix3d KtGeMatrix3d::kIdentity;

namespace {
// Every internal inversion uses this threshold, so only an exactly singular block fails;
// isSingular is the tolerance-based test.
const double kInverseThreshold = 1e-300;

// Returns the top three rows; columns 0 to 2 are the axis images and column 3 is the translation.
KtGeVector3d column(const KtGeMatrix3d &m, int j)
{
    return KtGeVector3d(m.entry[0][j], m.entry[1][j], m.entry[2][j]);
}
} // namespace

KtGeMatrix3d &KtGeMatrix3d::setToIdentity()
{
    return *this = KtGeMatrix3d();
}

bool KtGeMatrix3d::isEqualTo(const KtGeMatrix3d &m, const KtGeTol &tol) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.vectorTol())
                return false;
    return true;
}

// The result maps a point by b first and by a second.
KtGeMatrix3d &KtGeMatrix3d::setToProduct(const KtGeMatrix3d &a, const KtGeMatrix3d &b)
{
    // a or b may be this matrix.
    KtGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            // All four rows and columns are multiplied out, so a projective bottom row survives
            // the product.
            for (int k = 0; k < 4; ++k)
                s += a.entry[i][k] * b.entry[k][j];
            r.entry[i][j] = s;
        }
    return *this = r;
}

KtGeMatrix3d KtGeMatrix3d::operator*(const KtGeMatrix3d &m) const
{
    KtGeMatrix3d r;
    return r.setToProduct(*this, m);
}

KtGeMatrix3d &KtGeMatrix3d::operator*=(const KtGeMatrix3d &m)
{
    return setToProduct(*this, m);
}

// Applies m before the current map, where preMultBy applies it after.
KtGeMatrix3d &KtGeMatrix3d::postMultBy(const KtGeMatrix3d &m)
{
    return setToProduct(*this, m);
}

KtGeMatrix3d &KtGeMatrix3d::preMultBy(const KtGeMatrix3d &m)
{
    return setToProduct(m, *this);
}

// Expansion along the first row of the 3 by 3 block. The value is the signed volume of the three
// axes, negative when the map mirrors.
double KtGeMatrix3d::det() const
{
    const auto &e = entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1])
           - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0])
           + e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

// On failure out is untouched. On success only its top three rows are written, so the caller must
// supply the bottom row. The tolerance has to be positive: with 0, a zero determinant would pass
// the test and be divided by. Both b and t are complete before the first write, so out may be this
// matrix.
bool KtGeMatrix3d::inverse(KtGeMatrix3d &out, double tolerance) const
{
    const double d = det();
    if (tolerance > std::fabs(d))
        return false;
    const auto &e = entry;
    // Adjugate of the 3 by 3 block; the projective row is treated as (0, 0, 0, 1).
    double b[3][3];
    // Each entry is the cofactor of the mirrored position, and its sign is folded into the order
    // of the subtraction.
    b[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
    b[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
    b[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
    b[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
    b[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
    b[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
    b[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
    b[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
    b[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
    const double t[3] = {e[0][3], e[1][3], e[2][3]};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.entry[i][j] = b[i][j];
        // Minus the inverse block times the old translation. For axis scales 2, 4, 5 and the
        // translation (6, 8, 10) this column becomes (-3, -2, -2).
        out.entry[i][3] = -(b[i][0] * t[0] + b[i][1] * t[1] + b[i][2] * t[2]);
    }
    return true;
}

KtGeMatrix3d KtGeMatrix3d::inverse() const
{
    // The identity serves twice: it provides the bottom row that the other overload leaves alone,
    // and it is the answer when that overload fails.
    KtGeMatrix3d r;
    (void)inverse(r, kInverseThreshold);
    return r;
}

KtGeMatrix3d &KtGeMatrix3d::invert()
{
    return *this = inverse();
}

// Looks at the lengths and directions of the axes instead of the determinant, which shrinks with
// the cube of the scale: at a uniform scale of 0.001 the axes are still 0.001 long, but the
// determinant is 1e-9.
bool KtGeMatrix3d::isSingular(const KtGeTol &tol) const
{
    const KtGeVector3d x = column(*this, 0);
    const KtGeVector3d y = column(*this, 1);
    const KtGeVector3d z = column(*this, 2);
    if (x.isZeroLength(tol) || y.isZeroLength(tol) || z.isZeroLength(tol))
        return true;
    return x.isParallelTo(y, tol) || y.isParallelTo(z, tol) || z.isParallelTo(x, tol);
}

// The translation moves to the bottom row, where multiplying a point would use it as part of the
// divisor.
KtGeMatrix3d &KtGeMatrix3d::transposeIt()
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(entry[i][j], entry[j][i]);
    return *this;
}

KtGeMatrix3d KtGeMatrix3d::transpose() const
{
    KtGeMatrix3d r(*this);
    return r.transposeIt();
}

// Lengths play no part here; isUniScaledOrtho adds that condition.
bool KtGeMatrix3d::isScaledOrtho(const KtGeTol &tol) const
{
    const KtGeVector3d x = column(*this, 0);
    const KtGeVector3d y = column(*this, 1);
    const KtGeVector3d z = column(*this, 2);
    return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol)
           && z.isPerpendicularTo(x, tol);
}

bool KtGeMatrix3d::isUniScaledOrtho(const KtGeTol &tol) const
{
    const double lx = column(*this, 0).length();
    const double ly = column(*this, 1).length();
    const double lz = column(*this, 2).length();
    const double vt = tol.vectorTol();
    // All three pairs are needed because closeness does not carry over: lengths 1, 1 + 0.9 vt and
    // 1 + 1.8 vt pass for neighbours but fail for the outer two.
    if (std::fabs(lx - ly) > vt || std::fabs(ly - lz) > vt || std::fabs(lz - lx) > vt)
        return false;
    return isScaledOrtho(tol);
}

double KtGeMatrix3d::scale() const
{
    // Comparing squares leaves a single square root for the longest axis.
    const double m = std::max({column(*this, 0).lengthSqrd(), column(*this, 1).lengthSqrd(),
                               column(*this, 2).lengthSqrd()});
    return std::sqrt(m);
}

// The largest absolute entry of the 3 by 3 block, without the translation. It is not the scale: an
// X axis of (3, 4, 0) beside unit Y and Z axes has norm 4 but scale 5.
double KtGeMatrix3d::norm() const
{
    double m = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m = std::max(m, std::fabs(entry[i][j]));
    return m;
}

// The linear part is kept; setToTranslation is the one that clears it.
KtGeMatrix3d &KtGeMatrix3d::setTranslation(const KtGeVector3d &v)
{
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

KtGeVector3d KtGeMatrix3d::translation() const
{
    return KtGeVector3d(entry[0][3], entry[1][3], entry[2][3]);
}

KtGeMatrix3d &KtGeMatrix3d::setToTranslation(const KtGeVector3d &v)
{
    setToIdentity();
    return setTranslation(v);
}

KtGeMatrix3d KtGeMatrix3d::translation(const KtGeVector3d &v)
{
    KtGeMatrix3d r;
    return r.setToTranslation(v);
}

// Writes all sixteen entries, so no reset to the identity is needed first. The axes are used as
// given, without normalizing or checking them.
KtGeMatrix3d &KtGeMatrix3d::setCoordSystem(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                           const KtGeVector3d &yAxis, const KtGeVector3d &zAxis)
{
    const KtGeVector3d cols[4] = {xAxis, yAxis, zAxis, origin.asVector()};
    for (int j = 0; j < 4; ++j) {
        entry[0][j] = cols[j].x;
        entry[1][j] = cols[j].y;
        entry[2][j] = cols[j].z;
        entry[3][j] = j == 3 ? 1.0 : 0.0;
    }
    return *this;
}

void KtGeMatrix3d::getCoordSystem(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                                  KtGeVector3d &zAxis) const
{
    xAxis = column(*this, 0);
    yAxis = column(*this, 1);
    zAxis = column(*this, 2);
    const KtGeVector3d o = column(*this, 3);
    origin.set(o.x, o.y, o.z);
}

KtGeMatrix3d &KtGeMatrix3d::setToScaling(double scale, const KtGePoint3d &center)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][i] = scale;
        // Keeps the center fixed, since scale * center plus this term is the center again.
        entry[i][3] = center[i] - scale * center[i];
    }
    return *this;
}

KtGeMatrix3d KtGeMatrix3d::scaling(double scale, const KtGePoint3d &center)
{
    KtGeMatrix3d r;
    return r.setToScaling(scale, center);
}

// The angle is in radians. The identity is set first because it is also the result of the early
// return.
KtGeMatrix3d &KtGeMatrix3d::setToRotation(double angle, const KtGeVector3d &axis,
                                          const KtGePoint3d &center)
{
    setToIdentity();
    // Angles this small or this large carry no usable rotation.
    if (std::fabs(angle) < 1e-10 || std::fabs(angle) > 1e10)
        return *this;
    KtGeMatrix3d rot;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    rot.entry[0][0] = c;
    rot.entry[0][1] = -s;
    rot.entry[1][0] = s;
    rot.entry[1][1] = c;
    const KtGeVector3d toCenter = center.asVector();
    // The axis is compared together with its length, so (0, 0, 5) takes the longer path, where
    // planeToWorld normalizes it and the same rotation results.
    if (!axis.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol)) {
        // Conjugating with the plane frame of the axis turns the Z rotation into one about the
        // axis; a zero axis yields the identity frame.
        const KtGeMatrix3d frame = planeToWorld(axis);
        rot = frame * rot * frame.inverse();
    }
    // From right to left: move the center to the origin, rotate, move back.
    return *this = translation(toCenter) * rot * translation(-toCenter);
}

KtGeMatrix3d KtGeMatrix3d::rotation(double angle, const KtGeVector3d &axis,
                                    const KtGePoint3d &center)
{
    KtGeMatrix3d r;
    return r.setToRotation(angle, axis, center);
}

// Three sign changes make the determinant -1, so in space this reverses orientation.
KtGeMatrix3d &KtGeMatrix3d::setToMirroring(const KtGePoint3d &point)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][i] = -1.0;
        entry[i][3] = 2.0 * point[i];
    }
    return *this;
}

KtGeMatrix3d KtGeMatrix3d::mirroring(const KtGePoint3d &point)
{
    KtGeMatrix3d r;
    return r.setToMirroring(point);
}

// Makes a right-handed frame of unit axes at the origin, with the normalized normal as its Z axis.
// The X axis depends on the normal alone, so equal normals give equal frames.
KtGeMatrix3d &KtGeMatrix3d::setToPlaneToWorld(const KtGeVector3d &normal)
{
    // Nearly every entity lies in the world's own plane: for the positive Z axis itself the
    // axes below come out as the world's, so the matrix is the identity, bit for bit.
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0 && !std::signbit(normal.x)
        && !std::signbit(normal.y))
        return setToIdentity();
    const KtGeVector3d n = normal.normal(KtGeContext::gTol);
    // Same 1/64 rule as ortho_vector, so both pick the same X axis for a plane.
    const double arbitraryAxisLimit = 1.0 / 64.0;
    // Close to the Z axis a cross product with Z would nearly vanish and lose its direction, so Y
    // stands in. The normal (0, 0, -1) thus gets the X axis (-1, 0, 0).
    KtGeVector3d ax;
    if (std::fabs(n.x) < arbitraryAxisLimit && std::fabs(n.y) < arbitraryAxisLimit)
        ax = KtGeVector3d::kYAxis.crossProduct(n);
    else
        ax = KtGeVector3d::kZAxis.crossProduct(n);
    // The cross product is as long as the sine of the angle between its inputs, so it needs
    // scaling to 1. For n = (0.6, 0, 0.8) it is (0, 0.6, 0), which becomes (0, 1, 0).
    ax.normalize(KtGeContext::gTol);
    // This order makes the frame right-handed, and two perpendicular unit vectors need no further
    // normalizing. In the same example ay is (-0.8, 0, 0.6).
    const KtGeVector3d ay = n.crossProduct(ax);
    return setCoordSystem(KtGePoint3d::kOrigin, ax, ay, n);
}

KtGeMatrix3d KtGeMatrix3d::planeToWorld(const KtGeVector3d &normal)
{
    KtGeMatrix3d r;
    return r.setToPlaneToWorld(normal);
}

KtGeMatrix3d &KtGeMatrix3d::setToWorldToPlane(const KtGeVector3d &normal)
{
    return *this = planeToWorld(normal).inverse();
}

KtGeMatrix3d KtGeMatrix3d::worldToPlane(const KtGeVector3d &normal)
{
    KtGeMatrix3d r;
    return r.setToWorldToPlane(normal);
}

KtGeMatrix3d &
KtGeMatrix3d::setToAlignCoordSys(const KtGePoint3d &fromOrigin, const KtGeVector3d &fromXAxis,
                                 const KtGeVector3d &fromYAxis, const KtGeVector3d &fromZAxis,
                                 const KtGePoint3d &toOrigin, const KtGeVector3d &toXAxis,
                                 const KtGeVector3d &toYAxis, const KtGeVector3d &toZAxis)
{
    KtGeMatrix3d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    KtGeMatrix3d to;
    to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    // Source coordinates first, then placement in the target frame. A source frame that cannot be
    // inverted counts as the identity.
    return setToProduct(to, from.inverse());
}

KtGeMatrix3d KtGeMatrix3d::alignCoordSys(const KtGePoint3d &fromOrigin,
                                         const KtGeVector3d &fromXAxis,
                                         const KtGeVector3d &fromYAxis,
                                         const KtGeVector3d &fromZAxis, const KtGePoint3d &toOrigin,
                                         const KtGeVector3d &toXAxis, const KtGeVector3d &toYAxis,
                                         const KtGeVector3d &toZAxis)
{
    KtGeMatrix3d r;
    return r.setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                toYAxis, toZAxis);
}

// Reduces this transformation to a 2D one for geometry lying in a plane. Both arguments go in with
// the old normal and elevation and come out with the new ones.
KtGeMatrix2d KtGeMatrix3d::convertToLocal(KtGeVector3d &normal, double &elev) const
{
    // Saved because the next line overwrites normal, while the matrix below still needs the old
    // plane.
    const KtGeVector3d oldNormal = normal;
    normal = (*this * normal).normal(KtGeContext::gTol);
    // From right to left: old plane to world, this transformation, world to new plane.
    const KtGeMatrix3d a = worldToPlane(normal) * *this * planeToWorld(oldNormal);
    // The plane's own origin at the old elevation. Its image supplies the new elevation and the 2D
    // translation.
    const KtGePoint3d p = a * KtGePoint3d(0.0, 0.0, elev);
    elev = p.z;
    KtGeMatrix2d r;
    r.entry[0][0] = a.entry[0][0];
    r.entry[0][1] = a.entry[0][1];
    // Taken from p and not from the fourth column of a, so that any shift caused by the elevation
    // is included. With both normals on Z, a move by (1, 2, 5) and elevation 3 give the
    // translation (1, 2) and elevation 8.
    r.entry[0][2] = p.x;
    r.entry[1][0] = a.entry[1][0];
    r.entry[1][1] = a.entry[1][1];
    r.entry[1][2] = p.y;
    return r;
}
