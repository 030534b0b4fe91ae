// Helpers shared by the surfaces of revolution.
#include "KtGeRevolvedSurfaceUtil.h"

#include "KtGeContext.h"
#include "KtGeMatrix3d.h"

namespace KtGeRevolution {

bool keepsShape(const KtGeMatrix3d &xform, double &scale)
{
    // The bottom row is compared exactly, with no tolerance.
    if (xform(3, 0) != 0.0 || xform(3, 1) != 0.0 || xform(3, 2) != 0.0 || xform(3, 3) != 1.0)
        return false;
    if (!xform.isUniScaledOrtho(KtGeContext::gTol))
        return false;
    // scale is written only once both tests above have passed; a value that is not positive is
    // still stored, but the answer is false.
    scale = xform.scale();
    return scale > 0.0;
}

void transformFrame(const KtGeMatrix3d &xform, KtGePoint3d &origin, KtGeVector3d &axis,
                    KtGeVector3d &refAxis)
{
    origin.transformBy(xform);
    // Normalising removes the scale factor: under a uniform scaling by 2 the product has length 2.
    axis = (xform * axis).normal(KtGeContext::gTol);
    refAxis = (xform * refAxis).normal(KtGeContext::gTol);
}

KtGeVector3d axisPerpendicularTo(const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis)
{
    // The double product is the part of the axis perpendicular to refAxis. For refAxis (1, 0, 0)
    // and axis (0.6, 0, 0.8) it is (0, 0, 0.8), normalised to (0, 0, 1).
    const KtGeVector3d axis = axisOfSymmetry.isParallelTo(refAxis, KtGeContext::gTol)
                                      ? refAxis.perpVector()
                                      : refAxis.crossProduct(axisOfSymmetry).crossProduct(refAxis);
    return axis.normal(KtGeContext::gTol);
}

int quadraticRoots(double a, double b, double c, double tol, double roots[2])
{
    // b is half the linear coefficient: t² - 6t + 8 = 0 comes in as 1, -3, 8, giving disc = 1 and
    // the roots 2 and 4.
    const double disc = b * b - a * c;
    if (disc < -tol)
        return 0;
    // roots[1] stays unwritten here, so callers must go by the returned count.
    if (disc <= tol) {
        roots[0] = -b / a;
        return 1;
    }
    const double root = std::sqrt(disc);
    const double t1 = (-b - root) / a;
    const double t2 = (root - b) / a;
    // With a negative a the roots come out the other way round.
    roots[0] = std::fmin(t1, t2);
    roots[1] = std::fmax(t1, t2);
    return 2;
}

} // namespace KtGeRevolution
