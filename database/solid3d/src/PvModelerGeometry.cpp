// The small geometric functions of modeler bodies and the tolerance tests that decide whether
// cached display data is still good.

#include "KtDbExtents.h"
#include "KtGeContext.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvModelerDraw.h"

#include <algorithm>
#include <cmath>

namespace {

/// Below this in both x and y a normal counts as the z axis (the arbitrary-axis rule).
constexpr double kModelerGeometryArbitraryAxis = 1.0 / 64.0;
/// A line direction with a smaller component along the plane normal is parallel to the plane.
constexpr double kModelerGeometryParallel = 1e-10;
/// The absolute floor of the equality tests.
constexpr double kModelerGeometryFloor = 1e-9;

} // namespace

int getANewAxis(KtGeVector3d &axis, const KtGeVector3d &normal)
{
    if (std::fabs(normal.x) < kModelerGeometryArbitraryAxis
        && std::fabs(normal.y) < kModelerGeometryArbitraryAxis)
        axis = KtGeVector3d::kYAxis.crossProduct(normal);
    else
        axis = KtGeVector3d::kZAxis.crossProduct(normal);
    KtGe::ErrorCondition flag = KtGe::kOk;
    axis.normalize(KtGeContext::gTol, flag);
    return flag == KtGe::kOk ? 0 : -1;
}

int getInterPtByLinAndPlane(KtGePoint3d &result, const KtGePoint3d &linePoint,
                            const KtGeVector3d &lineDirection, double a, double b, double c,
                            double d)
{
    const double q = lineDirection.x * a + lineDirection.y * b + lineDirection.z * c;
    if (!(std::fabs(q) > kModelerGeometryParallel)) {
        result = linePoint;
        return -1;
    }
    const double t = -(a * linePoint.x + b * linePoint.y + c * linePoint.z + d) / q;
    result = linePoint + lineDirection * t;
    return 0;
}

bool pvSpaIsModelerEqual(double u, double v, double tolerance)
{
    const double difference = std::fabs(u - v);
    if ((u > 0.0 && v > 0.0) || (u < 0.0 && v < 0.0))
        return difference < std::max(kModelerGeometryFloor, std::fabs(u + v) / 2.0) * tolerance;
    return difference < kModelerGeometryFloor;
}

bool pvSpaIsModelerEqual(const KtGeVector3d &u, const KtGeVector3d &v)
{
    return pvSpaIsModelerEqual(u.x, v.x, kModelerGeometryFloor)
           && pvSpaIsModelerEqual(u.y, v.y, kModelerGeometryFloor)
           && pvSpaIsModelerEqual(u.z, v.z, kModelerGeometryFloor);
}

bool pvSpaIsModelerEqual(const KtGePoint3d &u, const KtGePoint3d &v)
{
    return pvSpaIsModelerEqual(u.x, v.x, kModelerGeometryFloor)
           && pvSpaIsModelerEqual(u.y, v.y, kModelerGeometryFloor)
           && pvSpaIsModelerEqual(u.z, v.z, kModelerGeometryFloor);
}

Tavo::ErrorStatus pvSpaGetNullMassProp(double &volume, KtGePoint3d &centroid, double momInertia[3],
                                       double prodInertia[3], double prinMoments[3],
                                       KtGeVector3d prinAxes[3], double radiiGyration[3],
                                       KtDbExtents &extents)
{
    volume = 0.0;
    centroid = KtGePoint3d::kOrigin;
    for (int i = 0; i < 3; ++i) {
        momInertia[i] = 0.0;
        prodInertia[i] = 0.0;
        prinMoments[i] = 0.0;
        radiiGyration[i] = 0.0;
    }
    prinAxes[0] = KtGeVector3d::kXAxis;
    prinAxes[1] = KtGeVector3d::kYAxis;
    prinAxes[2] = KtGeVector3d::kZAxis;
    (void)extents.set(KtGePoint3d::kOrigin, KtGePoint3d::kOrigin);
    return Tavo::eOk;
}
