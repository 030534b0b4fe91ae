// Free helpers of the renderer layer.

#include "PvGrRendererUtil.h"

#include "KtGeMatrix3d.h"
#include "PvGsViewImpl.h"

#include <cmath>

// Supplies stateless helpers that compare reals, match a point against a device position, and
// measure angles and matrix scale.
bool GrRealEqual(double a, double b, double tol)
{
    if (a == 0.0 && b == 0.0)
        return true;
    // When b is this close to zero, a relative bound would shrink to almost nothing, so tol serves
    // as an absolute bound on a.
    if (tol >= std::fabs(b))
        return std::fabs(a) <= tol;
    // The bound scales with b: for b = 200 and tol = 0.01, a may differ by up to 2.
    return std::fabs(a - b) <= std::fabs(b * tol);
}

void SetToMMTEXT(HDC, int &, bool &, tagPOINT &, tagPOINT &, tagSIZE &, tagSIZE &) {}

void ReCoverFromMMTEXT(HDC, int &, bool &, tagPOINT &, tagPOINT &, tagSIZE &, tagSIZE &) {}

bool GrMatchOneNode(KtGsView *view, KtGePoint3d point, KtGePoint3d &devicePoint, double tol)
{
    PvGsViewImpl *gsView = dynamic_cast<PvGsViewImpl *>(view);
    if (!gsView)
        return false;
    KtGePoint3d p = point;
    p.transformBy(gsView->worldToDeviceMatrix());
    if (std::fabs(devicePoint.x - p.x) < tol && std::fabs(devicePoint.y - p.y) < tol) {
        // A match overwrites the caller's device position with the untransformed point; a miss
        // leaves it alone.
        devicePoint = point;
        return true;
    }
    return false;
}

double PvGrGetAngle(KtGePoint3d from, KtGePoint3d to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (std::fabs(dx) <= 1e-10 && std::fabs(dy) <= 1e-10)
        return 0.0;
    const double a = std::atan2(dy, dx);
    // A full turn brings a negative angle into [0, 2 pi).
    return a >= 0.0 ? a : a + 2.0 * M_PI;
}

// Axis lengths 2 and 3 give 3; the z axis is ignored.
double PvGrGetMaxScaleXY(const KtGeMatrix3d &m)
{
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    const double lx = x.length();
    const double ly = y.length();
    return lx > ly ? lx : ly;
}
