// Geometry helpers used around the core value types by the database and application layers.
#include "KtGeUtility.h"

#include "KtGeCurve3d.h"
#include "KtGeCurve3dImp.h"
#include "KtGeCurveIntData.h"
#include "KtGeErrorCondition.h"
#include "KtGeFacadeBinding.h"
#include "KtGeImpEntity3d.h"
#include "KtGeLine3d.h"
#include "KtGePlane.h"
#include "KtGeScale3d.h"

#include <algorithm>
#include <cmath>

namespace {

// A normal this close to the Z axis in x and y keeps the world frame (arbitrary-axis rule).
constexpr double kAxisSnap = 1e-10;
// Callers pass chords and angles in drawing units; these margins are theirs, not a tolerance.
constexpr double kBulgeZero = 1e-6;
constexpr double kArcMargin = 1e-6;
constexpr double kNormalizeMinSqrd = 1e-20;
constexpr double kParallelDot = 1e-10;

KtGeVector3d columnOf(const KtGeMatrix3d &m, int col)
{
    return KtGeVector3d(m(0, col), m(1, col), m(2, col));
}

// The world frame for a normal along +Z; false, axes untouched, in that case.
bool arbitraryAxes(const KtGeVector3d &n, KtGeVector3d &xAxis, KtGeVector3d &yAxis)
{
    if (std::fabs(n.x) <= kAxisSnap && std::fabs(n.y) <= kAxisSnap && n.z > 0.0)
        return false;
    xAxis = n.perpVector();
    yAxis = n.crossProduct(xAxis).normalize(KtGeContext::gTol);
    return true;
}

const KtGeCurve3dImp *curveImpOf(const KtGeCurve3d &curve)
{
    return KtGeFacadeBinding::impOf<const KtGeCurve3dImp>(curve);
}

} // namespace

KtGeMatrix3d KtGeUtility::ktgeScaling(const KtGeScale3d &scale, const KtGePoint3d &center)
{
    KtGeMatrix3d m;
    for (unsigned int i = 0; i < 3; ++i) {
        m(i, i) = scale[i];
        m(i, 3) = center[i] - scale[i] * center[i];
    }
    return m;
}

KtGeVector3d KtGeUtility::getCsXAxis(const KtGeMatrix3d &mat)
{
    return columnOf(mat, 0);
}

KtGeVector3d KtGeUtility::getCsYAxis(const KtGeMatrix3d &mat)
{
    return columnOf(mat, 1);
}

KtGeVector3d KtGeUtility::getCsZAxis(const KtGeMatrix3d &mat)
{
    return columnOf(mat, 2);
}

void KtGeUtility::modifyMatrix(KtGeMatrix3d &mat, const KtGeVector3d &v, int index)
{
    // The index comes from the caller unchecked; outside the four columns it would write past
    // the matrix.
    if (index < 0 || index > 3)
        return;
    mat(0, index) = v.x;
    mat(1, index) = v.y;
    mat(2, index) = v.z;
}

void KtGeUtility::scaleVector(KtGeVector3d &out, const KtGeVector3d &in, double scale)
{
    out = in * scale;
}

void KtGeUtility::scaleVector(KtGeVector3d &v, double scale)
{
    v *= scale;
}

void KtGeUtility::rotateAxis(double angle, const KtGeVector3d &axis, KtGeVector3d &xAxis,
                             KtGeVector3d &yAxis)
{
    xAxis = KtGeVector3d::kXAxis;
    xAxis.rotateBy(angle, axis);
    yAxis = KtGeVector3d::kYAxis;
    yAxis.rotateBy(angle, axis);
}

int KtGeUtility::geCalculatePlane(const KtGePoint3d *points, unsigned int count, KtGePlane &plane,
                                  const KtGeTol &tol)
{
    if (!points || count == 0)
        return 2;

    // Extreme points per axis; the first one found wins a tie.
    unsigned int minIdx[3] = {0, 0, 0};
    unsigned int maxIdx[3] = {0, 0, 0};
    for (unsigned int i = 1; i < count; ++i) {
        for (unsigned int k = 0; k < 3; ++k) {
            if (points[i][k] < points[minIdx[k]][k])
                minIdx[k] = i;
            if (points[i][k] > points[maxIdx[k]][k])
                maxIdx[k] = i;
        }
    }
    double extent[3];
    for (unsigned int k = 0; k < 3; ++k)
        extent[k] = points[maxIdx[k]][k] - points[minIdx[k]][k];
    unsigned int axis = 2;
    if (extent[0] > extent[1] && extent[0] > extent[2])
        axis = 0;
    else if (extent[1] > extent[2])
        axis = 1;

    const KtGePoint3d &t = points[minIdx[axis]];
    const KtGePoint3d &r = points[maxIdx[axis]];
    if (t.isEqualTo(r, KtGeContext::gTol))
        return 3;

    const KtGeVector3d span = r - t;
    KtGeVector3d widest;
    double widestSqrd = -1.0;
    for (unsigned int i = 0; i < count; ++i) {
        const KtGeVector3d cross = span.crossProduct(points[i] - t);
        const double sqrd = cross.lengthSqrd();
        if (sqrd > widestSqrd) {
            widestSqrd = sqrd;
            widest = cross;
        }
    }
    // |span x (p - t)| is |span| times the distance of p from the line t-r.
    const double spanSqrd = span.lengthSqrd();
    if (widestSqrd <= spanSqrd * tol.pointTol() * tol.pointTol())
        return 2;

    const double scaledTol = std::sqrt(spanSqrd) * tol.pointTol();
    KtGeTol normalTol;
    normalTol.setPointTol(scaledTol);
    normalTol.setVectorTol(scaledTol);
    const KtGePoint3d mid(0.5 * (t.x + r.x), 0.5 * (t.y + r.y), 0.5 * (t.z + r.z));
    plane.set(mid, widest.normalize(normalTol));

    for (unsigned int i = 0; i < count; ++i) {
        if (!plane.isOn(points[i], tol))
            return 1;
    }
    return 0;
}

int KtGeUtility::geCalculateNormal(const KtGePoint3d *points, unsigned int count,
                                   KtGeVector3d *normal, const KtGeTol &tol)
{
    KtGePlane plane;
    const int status = geCalculatePlane(points, count, plane, tol);
    if (status != 0)
        return status;
    KtGeVector3d n = plane.normal();
    // Only +Z is snapped: callers compare against it to recognise the world plane exactly.
    if (n.isEqualTo(KtGeVector3d::kZAxis, tol))
        n = KtGeVector3d::kZAxis;
    if (normal)
        *normal = n;
    return 0;
}

bool KtGeUtility::calculateNormal(KtGeVector3d &normal, const KtGePoint3d &p0,
                                  const KtGePoint3d &p1, const KtGePoint3d &p2)
{
    KtGe::ErrorCondition flag = KtGe::kOk;
    KtGeVector3d u = p1 - p0;
    u.normalize(KtGeContext::gTol, flag);
    if (flag != KtGe::kOk)
        return false;
    KtGeVector3d v = p2 - p0;
    v.normalize(KtGeContext::gTol, flag);
    if (flag != KtGe::kOk)
        return false;
    KtGeVector3d n = u.crossProduct(v);
    n.normalize(KtGeContext::gTol, flag);
    if (flag != KtGe::kOk) {
        normal = KtGeVector3d::kZAxis;
        return false;
    }
    normal = n;
    return true;
}

bool KtGeUtility::TracePointBackToSimpleCrv(const KtGePoint3d &point, const KtGeVector3d &direction,
                                            const KtGeCurve3d &curve, KtGeCurveIntData &data,
                                            const KtGeTol &tol)
{
    // The curve base carries the trace itself; it reads the curve as a line only when the curve
    // says it is linear, so a curved outline seen edge-on is never taken for a line.
    const KtGeCurve3dImp *imp = curveImpOf(curve);
    if (!imp)
        return false;
    return KtGeCurve3dImp::TracePointBackToSimpleCrv(point, direction, *imp, data, tol);
}

void KtGeUtility::ktgeGetComplementaryCurves(const KtGeCurve3d &curve,
                                             KtArray<KtGeCurve3d *> &curves, ESideToComplement side)
{
    const KtGeCurve3dImp *imp = curveImpOf(curve);
    if (imp)
        imp->getComplementaryCurves(curves, side);
}

bool normalizeBy(double out[3], const double in[3])
{
    const double sqrd = in[0] * in[0] + in[1] * in[1] + in[2] * in[2];
    if (sqrd <= kNormalizeMinSqrd)
        return false;
    const double len = std::sqrt(sqrd);
    out[0] = in[0] / len;
    out[1] = in[1] / len;
    out[2] = in[2] / len;
    return true;
}

void ktgeArbitaryToWcsMatrix(KtGeMatrix3d &m, const KtGeVector3d &n)
{
    KtGeVector3d xAxis, yAxis;
    if (!arbitraryAxes(n, xAxis, yAxis)) {
        m = KtGeMatrix3d::kIdentity;
        return;
    }
    const KtGeVector3d cols[3] = {xAxis, yAxis, n};
    for (unsigned int c = 0; c < 3; ++c) {
        m(0, c) = cols[c].x;
        m(1, c) = cols[c].y;
        m(2, c) = cols[c].z;
    }
    m(0, 3) = 0.0;
    m(1, 3) = 0.0;
    m(2, 3) = 0.0;
}

void ktgeWcsToArbitaryMatrix(KtGeMatrix3d &m, const KtGeVector3d &n)
{
    KtGeVector3d xAxis, yAxis;
    if (!arbitraryAxes(n, xAxis, yAxis)) {
        m = KtGeMatrix3d::kIdentity;
        return;
    }
    m.setCoordSystem(KtGePoint3d::kOrigin, xAxis, yAxis, n);
    m.invert();
}

bool ktgeGetProjectionPoint(KtGePoint3d &out, const KtGePoint3d &p, const KtGeVector3d &direction,
                            const KtGePlane &plane)
{
    if (std::fabs(direction.dotProduct(plane.normal())) > kParallelDot) {
        plane.intersectWith(KtGeLine3d(p, direction), out, KtGeContext::gTol);
        return true;
    }
    out = p;
    return false;
}

bool ktgeOnArc(double angle, double startAngle, double endAngle)
{
    if (startAngle < endAngle)
        return angle >= startAngle - kArcMargin && angle <= endAngle + kArcMargin;
    return angle >= startAngle - kArcMargin || angle <= endAngle + kArcMargin;
}

void ktgePtConvert2d(double cx, double cy, double angle, double distance, double &x, double &y)
{
    x = cx + distance * std::cos(angle);
    y = cy + distance * std::sin(angle);
}

double ktgeVec3dLength(const KtGeVector3d &v)
{
    return v.length();
}

void ktgeSumVec(double out[3], double a, const double v1[3], double b, const double v2[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = a * v1[i] + b * v2[i];
}

void ktgeSwap(double &a, double &b)
{
    std::swap(a, b);
}

double ktgeDotP(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double ktgeGetBulge(const double p1[2], const double p2[2], double radius, const double center[2],
                    int flag)
{
    const double sense = flag != 0 ? 1.0 : -1.0;
    const KtGePoint2d start(p1[0], p1[1]);
    const KtGePoint2d end(p2[0], p2[1]);
    const KtGeVector2d chord = end - start;
    const double half = chord.length() / 2.0;
    const double halfSqrd = half * half;
    if (std::fabs(halfSqrd) <= kBulgeZero)
        return 0.0;

    // A centre on the chord's midpoint: the half circle.
    const KtGePoint2d c(center[0], center[1]);
    if (end.isEqualTo(c + chord / 2.0, KtGeContext::gTol))
        return sense;

    // A radius below the half chord is taken as the half chord.
    const double x = (radius + std::sqrt(std::max(0.0, radius * radius - halfSqrd))) / half;
    if (std::fabs(x) <= kBulgeZero)
        return 0.0;

    const double side = chord.x * (c.y - start.y) - chord.y * (c.x - start.x);
    if (side * sense > 0.0)
        return sense / x; // minor arc: tan of a quarter of the included angle
    return sense * x;
}
