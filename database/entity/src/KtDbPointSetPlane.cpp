// The plane through a small set of points.

#include "KtDbPointSetPlane.h"

#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

// Fits a plane through a point set and then proves the fit. The two extreme points on the widest
// axis give a base line, the point farthest from that line fixes the normal, and each point is
// then tested against the result. The return is 0 for success and 1 for no points, coincident or
// collinear points, or a point off the plane; plane may already be set when 1 comes back.
// geCalculateNormal builds on this and passes the status through.
int geCalculatePlane(const KtGePoint3d *points, unsigned int count, KtGePlane &plane,
                     const KtGeTol &tol)
{
    if (!points || count == 0)
        return 1;
    // The first point with the smallest and the largest coordinate on each axis.
    unsigned int lowest[3] = {0, 0, 0};
    unsigned int highest[3] = {0, 0, 0};
    for (unsigned int i = 1; i < count; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            if (points[i][axis] < points[lowest[axis]][axis])
                lowest[axis] = i;
            if (points[i][axis] > points[highest[axis]][axis])
                highest[axis] = i;
        }
    }
    double extent[3];
    for (int axis = 0; axis < 3; ++axis)
        extent[axis] = points[highest[axis]][axis] - points[lowest[axis]][axis];
    // Equal extents fall to the later axis.
    int axis = 2;
    if (extent[0] > extent[1] && extent[0] > extent[2])
        axis = 0;
    else if (extent[0] <= extent[1] && extent[1] > extent[2])
        axis = 1;
    const KtGePoint3d &a = points[lowest[axis]];
    const KtGePoint3d &b = points[highest[axis]];
    if (a.isEqualTo(b))
        return 1;

    const KtGeVector3d d = b - a;
    double largest = -1.0;
    KtGeVector3d cross;
    for (unsigned int i = 0; i < count; ++i) {
        const KtGeVector3d c = d.crossProduct(points[i] - a);
        const double squared = c.lengthSqrd();
        if (squared > largest) {
            largest = squared;
            cross = c;
        }
    }
    const double e = tol.pointTol();
    // The cross product is |d| times a point's distance from the line, so this compares that
    // distance with e: for |d| = 10 and e = 0.001, a point 0.001 off the line gives 0.0001 on both
    // sides and counts as collinear.
    if (largest <= d.lengthSqrd() * e * e)
        return 1;

    KtGeTol unitTol;
    unitTol.setVectorTol(d.length() * e);
    plane.set(a + 0.5 * d, cross.normal(unitTol));
    for (unsigned int i = 0; i < count; ++i) {
        if (!plane.isOn(points[i], tol))
            return 1;
    }
    return 0;
}

int geCalculateNormal(const KtGePoint3d *points, unsigned int count, KtGeVector3d *normal,
                      const KtGeTol &tol)
{
    KtGePlane plane;
    const int status = geCalculatePlane(points, count, plane, tol);
    if (status != 0)
        return status;
    KtGeVector3d result = plane.normal();
    // A normal within tolerance of +Z becomes exactly Z; one close to -Z keeps its direction.
    if (result.isEqualTo(KtGeVector3d::kZAxis, tol))
        result = KtGeVector3d::kZAxis;
    if (normal)
        *normal = result;
    return 0;
}
