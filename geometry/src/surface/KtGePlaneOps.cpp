// Operations of the core value types and the entity root that take planes or lines.
#include "KtGeBoundBlock3dImp.h"
#include "KtGeEntity3d.h"
#include "KtGeFacadeBinding.h"
#include "KtGeImpEntity3d.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlanarEnt.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

namespace {

// Threshold of the inversions of plane and line frames.
constexpr double kFrameInverseTol = 1e-300;

// Gives the implementation behind the facade by reference, without a copy, which keeps the address
// comparison in mirroringOf meaningful. The facade must hold a planar implementation, because the
// pointer is dereferenced directly.
const KtGePlanarEntImp &planarOf(const KtGePlanarEnt &plane)
{
    return *KtGeFacadeBinding::impOf<const KtGePlanarEntImp>(plane);
}

// The matrix takes plane coordinates to world coordinates: local (1, 0, 0) lands on origin +
// uAxis, and the third local coordinate runs along the normal.
KtGeMatrix3d planeFrame(const KtGePlanarEntImp &plane)
{
    KtGePoint3d origin;
    KtGeVector3d uAxis, vAxis;
    plane.get(origin, uAxis, vAxis);
    KtGeMatrix3d frame;
    frame.setCoordSystem(origin, uAxis, vAxis, plane.normal());
    return frame;
}

// A matrix that cannot be inverted yields the identity instead of an error, so callers get no
// signal of the failure.
KtGeMatrix3d inverseOrIdentity(const KtGeMatrix3d &m)
{
    KtGeMatrix3d inverse;
    if (!m.inverse(inverse, kFrameInverseTol))
        return KtGeMatrix3d::kIdentity;
    return inverse;
}

// The three plane constants are recognised by object identity only; any other plane, even an
// equal one, goes through its frame.
KtGeMatrix3d mirroringOf(const KtGePlanarEntImp &plane)
{
    // Each branch changes a single diagonal entry, which relies on a default-constructed matrix
    // being the identity.
    KtGeMatrix3d m;
    if (&plane == KtGeImpEntity3d::getImpl(&KtGePlane::kYZPlane)) {
        m(0, 0) = -1.0;
        return m;
    }
    if (&plane == KtGeImpEntity3d::getImpl(&KtGePlane::kZXPlane)) {
        m(1, 1) = -1.0;
        return m;
    }
    // Flipping z serves twice: it is the whole answer for the XY plane, and for other planes it
    // flips the normal coordinate inside the plane's own frame.
    m(2, 2) = -1.0;
    if (&plane == KtGeImpEntity3d::getImpl(&KtGePlane::kXYPlane))
        return m;
    const KtGeMatrix3d frame = planeFrame(plane);
    // Read from right to left: world to plane, flip, plane to world. For the plane z = 5 the point
    // (1, 2, 7) has normal coordinate 2, which becomes -2, and it lands on (1, 2, 3).
    return frame * m * inverseOrIdentity(frame);
}

} // namespace

KtGeMatrix3d &KtGeMatrix3d::setToMirroring(const KtGePlane &plane)
{
    return *this = mirroringOf(planarOf(plane));
}

KtGeMatrix3d KtGeMatrix3d::mirroring(const KtGePlane &plane)
{
    return mirroringOf(planarOf(plane));
}

// Mirroring in a line is a half turn about it. The frame has its first axis along the line, so
// negating the other two axes leaves points of the line fixed; for the X axis, (1, 2, 3) goes to
// (1, -2, -3).
KtGeMatrix3d &KtGeMatrix3d::setToMirroring(const KtGeLine3d &line)
{
    const KtGeVector3d d = line.direction();
    const KtGeVector3d e = d.perpVector();
    KtGeMatrix3d frame;
    frame.setCoordSystem(line.pointOnLine(), d, e, d.crossProduct(e));
    KtGeMatrix3d halfTurn;
    halfTurn(1, 1) = -1.0;
    halfTurn(2, 2) = -1.0;
    return *this = frame * halfTurn * inverseOrIdentity(frame);
}

KtGeMatrix3d KtGeMatrix3d::mirroring(const KtGeLine3d &line)
{
    return KtGeMatrix3d().setToMirroring(line);
}

// Writes p - v (n.p + d) / k as a matrix, with k = n.v. The length and sign of direction cancel
// out, but it must not be parallel to the plane, since k is the divisor. For z = 5, that is (0, 0,
// 1, -5), and direction (1, 0, 1), k is 1 and the point (0, 0, 7) goes to (-2, 0, 5).
KtGeMatrix3d &KtGeMatrix3d::setToProjection(const KtGePlane &plane, const KtGeVector3d &direction)
{
    double a, b, c, d;
    plane.getCoefficients(a, b, c, d);
    const double n[3] = {a, b, c};
    const double v[3] = {direction.x, direction.y, direction.z};
    const double k = a * v[0] + b * v[1] + c * v[2];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            entry[i][j] = (i == j ? 1.0 : 0.0) - v[i] * n[j] / k;
        entry[i][3] = -v[i] * d / k;
    }
    return *this;
}

KtGeMatrix3d KtGeMatrix3d::projection(const KtGePlane &plane, const KtGeVector3d &direction)
{
    return KtGeMatrix3d().setToProjection(plane, direction);
}

KtGeMatrix3d &KtGeMatrix3d::setToPlaneToWorld(const KtGePlanarEnt &plane)
{
    return *this = planeFrame(planarOf(plane));
}

KtGeMatrix3d KtGeMatrix3d::planeToWorld(const KtGePlanarEnt &plane)
{
    return planeFrame(planarOf(plane));
}

KtGeMatrix3d &KtGeMatrix3d::setToWorldToPlane(const KtGePlanarEnt &plane)
{
    return *this = inverseOrIdentity(planeFrame(planarOf(plane)));
}

KtGeMatrix3d KtGeMatrix3d::worldToPlane(const KtGePlanarEnt &plane)
{
    return inverseOrIdentity(planeFrame(planarOf(plane)));
}

KtGePoint3d::KtGePoint3d(const KtGePlanarEnt &plane, const KtGePoint2d &point) : KtGePoint3d()
{
    set(plane, point);
}

KtGePoint3d &KtGePoint3d::set(const KtGePlanarEnt &plane, const KtGePoint2d &point)
{
    KtGePoint3d origin;
    KtGeVector3d uAxis, vAxis;
    plane.get(origin, uAxis, vAxis);
    return *this = origin + point.x * uAxis + point.y * vAxis;
}

// The dot products drop the component along the normal, so a point off the plane gets the
// coordinates of its foot. This undoes set only for unit, perpendicular axes.
KtGePoint2d KtGePoint3d::convert2d(const KtGePlanarEnt &plane) const
{
    KtGePoint3d origin;
    KtGeVector3d uAxis, vAxis;
    plane.get(origin, uAxis, vAxis);
    const KtGeVector3d offset = *this - origin;
    return KtGePoint2d(offset.dotProduct(uAxis), offset.dotProduct(vAxis));
}

KtGePoint3d &KtGePoint3d::mirror(const KtGePlane &plane)
{
    const KtGePoint3d origin = plane.pointOnPlane();
    // The vector mirror knows only a direction, so the point is first measured from a point of the
    // plane and moved back afterwards. Mirroring the raw coordinates would be right only for
    // planes through the world origin.
    KtGeVector3d offset = *this - origin;
    offset.mirror(plane.normal());
    return *this = origin + offset;
}

// Crosses the plane with the unbounded line through this point, so the plane may lie on either
// side along direction. When no crossing is found, as for a line parallel to the plane, the point
// comes back unchanged.
KtGePoint3d KtGePoint3d::project(const KtGePlane &plane, const KtGeVector3d &direction) const
{
    KtGePoint3d result;
    if (plane.intersectWith(KtGeLine3d(*this, direction), result, KtGeContext::gTol))
        return result;
    return *this;
}

KtGePoint3d KtGePoint3d::orthoProject(const KtGePlane &plane) const
{
    return project(plane, plane.normal());
}

KtGeVector3d::KtGeVector3d(const KtGePlanarEnt &plane, const KtGeVector2d &v) : KtGeVector3d()
{
    set(plane, v);
}

KtGeVector3d &KtGeVector3d::set(const KtGePlanarEnt &plane, const KtGeVector2d &v)
{
    KtGePoint3d origin;
    KtGeVector3d uAxis, vAxis;
    plane.get(origin, uAxis, vAxis);
    // The origin is left out on purpose: a vector has no position, so parallel planes with equal
    // axes give the same result.
    return *this = v.x * uAxis + v.y * vAxis;
}

KtGeVector2d KtGeVector3d::convert2d(const KtGePlanarEnt &plane) const
{
    KtGePoint3d origin;
    KtGeVector3d axis1, axis2;
    plane.getCoordSystem(origin, axis1, axis2);
    return KtGeVector2d(dotProduct(axis1), dotProduct(axis2));
}

// The angle is that of the in-plane part, since convert2d discards the component along the normal
// first.
double KtGeVector3d::angleOnPlane(const KtGePlanarEnt &plane) const
{
    return convert2d(plane).angle();
}

KtGeEntity3d &KtGeEntity3d::mirror(const KtGePlane &plane)
{
    // The implementation is changed in place. Its mirror builds a matrix and passes it to
    // transformBy, so the entity's own transformBy decides how it reacts.
    m_pImpl->mirror(planarOf(plane));
    return *this;
}

KtGeImpEntity3d &KtGeImpEntity3d::mirror(const KtGePlanarEntImp &plane)
{
    // The mirror matrix is built from the planar implementation directly, without binding it to
    // a temporary facade that would outlive the call in its back pointer.
    return transformBy(mirroringOf(plane));
}

KtGeBoundBlock3dImp &KtGeBoundBlock3dImp::mirror(const KtGePlane &plane)
{
    transformBy(KtGeMatrix3d::mirroring(plane));
    return *this;
}
