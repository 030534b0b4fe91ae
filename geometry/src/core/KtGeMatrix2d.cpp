// 3 by 3 transformation matrix of the 2D geometry.
#include "KtGeMatrix2d.h"

#include <algorithm>
#include <cmath>

// Builds, combines, inverts and classifies 3 by 3 matrices that hold a 2D linear map in the upper
// left block and a translation in the third column. Points are multiplied as columns, so in a * b
// the map b acts first. The setTo methods overwrite the matrix and return it, and the static
// factories run them on a fresh local. The determinant, the inverse and the shape tests read the
// top two rows only and take the bottom row as (0, 0, 1), which the builders get from the identity
// they start with.
const KtGeMatrix2d KtGeMatrix2d::kIdentity;

namespace {
// Columns 0 and 1 are the images of the X and Y axes. The third row is left out and j is not
// checked.
KtGeVector2d column(const KtGeMatrix2d &m, int j)
{
    return KtGeVector2d(m.entry[0][j], m.entry[1][j]);
}
} // namespace

KtGeMatrix2d &KtGeMatrix2d::setToIdentity()
{
    return *this = KtGeMatrix2d();
}

// One absolute limit, the vector tolerance, covers all nine entries, the translation included.
bool KtGeMatrix2d::isEqualTo(const KtGeMatrix2d &m, const KtGeTol &tol) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.vectorTol())
                return false;
    return true;
}

KtGeMatrix2d &KtGeMatrix2d::setToProduct(const KtGeMatrix2d &a, const KtGeMatrix2d &b)
{
    // a or b may be this matrix.
    KtGeMatrix2d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            // The bottom row takes part like the others, so the product also holds for a matrix
            // that transposeIt has changed.
            for (int k = 0; k < 3; ++k)
                s += a.entry[i][k] * b.entry[k][j];
            r.entry[i][j] = s;
        }
    return *this = r;
}

KtGeMatrix2d KtGeMatrix2d::operator*(const KtGeMatrix2d &m) const
{
    KtGeMatrix2d r;
    return r.setToProduct(*this, m);
}

KtGeMatrix2d &KtGeMatrix2d::operator*=(const KtGeMatrix2d &m)
{
    return setToProduct(*this, m);
}

// The new map m acts on a point before the current one does.
KtGeMatrix2d &KtGeMatrix2d::postMultBy(const KtGeMatrix2d &m)
{
    return setToProduct(*this, m);
}

// Here m acts after the current map. With this matrix scaling by 2 about the origin and m moving
// by (1, 0), the point (3, 0) goes to (7, 0); postMultBy would send it to (8, 0).
KtGeMatrix2d &KtGeMatrix2d::preMultBy(const KtGeMatrix2d &m)
{
    return setToProduct(m, *this);
}

// The determinant of the 2 by 2 block, which is that of the whole matrix while the bottom row is
// (0, 0, 1). It is negative when the map flips orientation.
double KtGeMatrix2d::det() const
{
    return entry[0][0] * entry[1][1] - entry[1][0] * entry[0][1];
}

// A failed inversion returns the identity with no other sign, so a caller that must tell the cases
// apart has to test the matrix first.
KtGeMatrix2d KtGeMatrix2d::inverse() const
{
    KtGeMatrix2d r;
    const double d = det();
    // Only a practically exact zero fails; isSingular is the tolerance-based test.
    if (std::fabs(d) <= 1e-100)
        return r;
    r.entry[0][0] = entry[1][1] / d;
    r.entry[0][1] = -entry[0][1] / d;
    r.entry[1][0] = -entry[1][0] / d;
    r.entry[1][1] = entry[0][0] / d;
    const double tx = entry[0][2];
    const double ty = entry[1][2];
    // Undoing p' = A * p + t gives a translation of minus the inverse block times t, so the four
    // entries above must be ready. For a scale of 2 and tx = 6 the result is 0.5 and -3, which
    // takes the image 8 of x = 1 back to 1.
    r.entry[0][2] = -(r.entry[0][0] * tx + r.entry[0][1] * ty);
    r.entry[1][2] = -(r.entry[1][0] * tx + r.entry[1][1] * ty);
    return r;
}

// A matrix that cannot be inverted becomes the identity; it does not keep its old value.
KtGeMatrix2d &KtGeMatrix2d::invert()
{
    return *this = inverse();
}

// The determinant measures area, so a uniform scale of 0.001 is weighed against the tolerance as
// 0.000001.
bool KtGeMatrix2d::isSingular(const KtGeTol &tol) const
{
    return std::fabs(det()) <= tol.pointTol();
}

KtGeMatrix2d &KtGeMatrix2d::transposeIt()
{
    // Starting j past the diagonal swaps each pair once; a full loop would swap it back. The
    // translation ends up in the bottom row, where det and inverse do not look.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            std::swap(entry[i][j], entry[j][i]);
    return *this;
}

KtGeMatrix2d KtGeMatrix2d::transpose() const
{
    KtGeMatrix2d r(*this);
    return r.transposeIt();
}

// Asks for a right angle between the axes only; their lengths may differ.
bool KtGeMatrix2d::isScaledOrtho(const KtGeTol &tol) const
{
    return column(*this, 0).isPerpendicularTo(column(*this, 1), tol);
}

bool KtGeMatrix2d::isUniScaledOrtho(const KtGeTol &tol) const
{
    const KtGeVector2d x = column(*this, 0);
    const KtGeVector2d y = column(*this, 1);
    if (x.isZeroLength(tol) || y.isZeroLength(tol))
        return false;
    if (!x.isPerpendicularTo(y, tol))
        return false;
    // The limit is an absolute difference in length, not a ratio.
    return std::fabs(x.length() - y.length()) <= tol.vectorTol();
}

double KtGeMatrix2d::scale() const
{
    return std::max(column(*this, 0).length(), column(*this, 1).length());
}

// Accepts a uniform scale combined with a rotation or a mirroring. The scale is written even when
// the answer is false, angle and isMirror on success only, and mirrorLine only for a mirroring.
bool KtGeMatrix2d::isConformal(double &scale, double &angle, bool &isMirror,
                               KtGeVector2d &mirrorLine) const
{
    const auto &e = entry;
    scale = std::sqrt(e[0][0] * e[0][0] + e[1][0] * e[1][0]);
    // Written as a negation so that a NaN scale is refused along with a tiny one.
    if (!(scale >= 1e-7))
        return false;
    // Relative to the scale, so large and small drawings are judged alike.
    const double t = scale * 1e-7;
    if (std::fabs(e[0][0] * e[0][1] + e[1][0] * e[1][1]) > t)
        return false;
    // Equal off-diagonal entries with opposite diagonal ones are the pattern of a reflection.
    if (std::fabs(e[1][0] - e[0][1]) < t && std::fabs(e[0][0] + e[1][1]) < t) {
        angle = 0.0;
        isMirror = true;
        // The bisector of the X axis and its image; the other form avoids cancellation when the
        // X axis is nearly reversed.
        if (e[0][0] < 0.0)
            mirrorLine = KtGeVector2d(e[1][0], scale - e[0][0]);
        else
            mirrorLine = KtGeVector2d(e[0][0] + scale, e[1][0]);
        // Mirroring about the Y axis has e[0][0] = -1 and e[1][0] = 0 at scale 1: the first form
        // gives (0, 2), hence (0, 1), where the second would give a zero vector.
        mirrorLine.normalize(KtGeContext::gTol);
        return true;
    }
    // The pattern of a rotation. The scale is common to both arguments of atan2 and cancels out,
    // and the angle lies between -pi and pi.
    if (std::fabs(e[0][1] + e[1][0]) < t && std::fabs(e[0][0] - e[1][1]) < t) {
        angle = std::atan2(e[1][0], e[0][0]);
        isMirror = false;
        return true;
    }
    return false;
}

KtGeMatrix2d &KtGeMatrix2d::setTranslation(const KtGeVector2d &v)
{
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}

KtGeVector2d KtGeMatrix2d::translation() const
{
    return KtGeVector2d(entry[0][2], entry[1][2]);
}

KtGeMatrix2d &KtGeMatrix2d::setToTranslation(const KtGeVector2d &v)
{
    setToIdentity();
    return setTranslation(v);
}

KtGeMatrix2d KtGeMatrix2d::translation(const KtGeVector2d &v)
{
    KtGeMatrix2d r;
    return r.setToTranslation(v);
}

// The axes become columns as they are, neither normalized nor checked for a right angle, so their
// lengths and skew turn into part of the map.
KtGeMatrix2d &KtGeMatrix2d::setCoordSystem(const KtGePoint2d &origin, const KtGeVector2d &xAxis,
                                           const KtGeVector2d &yAxis)
{
    setToIdentity();
    entry[0][0] = xAxis.x;
    entry[1][0] = xAxis.y;
    entry[0][1] = yAxis.x;
    entry[1][1] = yAxis.y;
    entry[0][2] = origin.x;
    entry[1][2] = origin.y;
    return *this;
}

void KtGeMatrix2d::getCoordSystem(KtGePoint2d &origin, KtGeVector2d &xAxis,
                                  KtGeVector2d &yAxis) const
{
    xAxis = column(*this, 0);
    yAxis = column(*this, 1);
    origin.set(entry[0][2], entry[1][2]);
}

KtGeMatrix2d &KtGeMatrix2d::setToScaling(double scale, const KtGePoint2d &center)
{
    setToIdentity();
    entry[0][0] = scale;
    entry[1][1] = scale;
    // Chosen so that the center stays put: scaling by 3 about (2, 1) gives the translation (-4,
    // -2), and 3 * 2 - 4 is 2 again.
    entry[0][2] = center.x - scale * center.x;
    entry[1][2] = center.y - scale * center.y;
    return *this;
}

KtGeMatrix2d KtGeMatrix2d::scaling(double scale, const KtGePoint2d &center)
{
    KtGeMatrix2d r;
    return r.setToScaling(scale, center);
}

KtGeMatrix2d &KtGeMatrix2d::setToRotation(double angle, const KtGePoint2d &center)
{
    setToIdentity();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
    // The center minus its rotated image, which keeps the center fixed. A quarter turn about (1,
    // 0) gives the translation (1, -1).
    entry[0][2] = center.x - c * center.x + s * center.y;
    entry[1][2] = center.y - s * center.x - c * center.y;
    return *this;
}

KtGeMatrix2d KtGeMatrix2d::rotation(double angle, const KtGePoint2d &center)
{
    KtGeMatrix2d r;
    return r.setToRotation(angle, center);
}

// In the plane this is a half turn, so the determinant stays positive and isConformal reports a
// rotation by pi, not a mirroring.
KtGeMatrix2d &KtGeMatrix2d::setToMirroring(const KtGePoint2d &point)
{
    setToIdentity();
    entry[0][0] = -1.0;
    entry[1][1] = -1.0;
    entry[0][2] = 2.0 * point.x;
    entry[1][2] = 2.0 * point.y;
    return *this;
}

KtGeMatrix2d KtGeMatrix2d::mirroring(const KtGePoint2d &point)
{
    KtGeMatrix2d r;
    return r.setToMirroring(point);
}

KtGeMatrix2d &
KtGeMatrix2d::setToAlignCoordSys(const KtGePoint2d &fromOrigin, const KtGeVector2d &fromXAxis,
                                 const KtGeVector2d &fromYAxis, const KtGePoint2d &toOrigin,
                                 const KtGeVector2d &toXAxis, const KtGeVector2d &toYAxis)
{
    KtGeMatrix2d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis);
    KtGeMatrix2d to;
    to.setCoordSystem(toOrigin, toXAxis, toYAxis);
    // Reads right to left: the inverse turns a point into coordinates of the source frame, and to
    // places them in the target frame. If the source axes are degenerate, the inverse is the
    // identity and the result is just to.
    return setToProduct(to, from.inverse());
}

KtGeMatrix2d KtGeMatrix2d::alignCoordSys(const KtGePoint2d &fromOrigin,
                                         const KtGeVector2d &fromXAxis,
                                         const KtGeVector2d &fromYAxis, const KtGePoint2d &toOrigin,
                                         const KtGeVector2d &toXAxis, const KtGeVector2d &toYAxis)
{
    KtGeMatrix2d r;
    return r.setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, toOrigin, toXAxis, toYAxis);
}
