// Small helpers around the core geometry values: coordinate-system axes of a matrix, scaling
// about a point, arbitrary-axis matrices, planes through point clouds, normals and bulges.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGeCurveEnums.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;
class KtGeCurveIntData;
class KtGePlane;
class KtGeScale3d;

/// Static operations only; the defaults of the tolerance arguments are KtGeContext::gTol.
class PVGEOMETRY_EXPORT KtGeUtility
{
public:
    KtGeUtility() = delete;

    /// Identity with the diagonal (sx, sy, sz, 1), keeping centre fixed.
    static KtGeMatrix3d ktgeScaling(const KtGeScale3d &scale, const KtGePoint3d &center);

    /// Columns 0, 1 and 2 of the upper 3 by 3 block, not normalised.
    static KtGeVector3d getCsXAxis(const KtGeMatrix3d &mat);
    static KtGeVector3d getCsYAxis(const KtGeMatrix3d &mat);
    static KtGeVector3d getCsZAxis(const KtGeMatrix3d &mat);
    /// Replaces the upper three entries of column index (0 to 3); another index does nothing.
    static void modifyMatrix(KtGeMatrix3d &mat, const KtGeVector3d &v, int index);

    static void scaleVector(KtGeVector3d &out, const KtGeVector3d &in, double scale);
    static void scaleVector(KtGeVector3d &v, double scale);
    /// The world X and Y axes rotated by angle about axis.
    static void rotateAxis(double angle, const KtGeVector3d &axis, KtGeVector3d &xAxis,
                           KtGeVector3d &yAxis);

    /// 0: the plane is set and holds every point; 1: set, but some point is off it; 2: no points
    /// or all on one line; 3: the extreme points coincide. The plane is untouched for 2 and 3.
    static int geCalculatePlane(const KtGePoint3d *points, unsigned int count, KtGePlane &plane,
                                const KtGeTol &tol = KtGeContext::gTol);
    /// geCalculatePlane's status; on 0 the unit normal (a normal within tol of +Z becomes exactly
    /// +Z) is written when normal is not null.
    static int geCalculateNormal(const KtGePoint3d *points, unsigned int count,
                                 KtGeVector3d *normal, const KtGeTol &tol = KtGeContext::gTol);
    /// True when the points span a plane; normal then is the unit (p1 - p0) x (p2 - p0). Coincident
    /// points leave normal untouched, collinear ones set it to +Z.
    static bool calculateNormal(KtGeVector3d &normal, const KtGePoint3d &p0, const KtGePoint3d &p1,
                                const KtGePoint3d &p2);

    /// Records in data the point of curve that projects along direction onto point; true when
    /// one was recorded.
    static bool TracePointBackToSimpleCrv(const KtGePoint3d &point, const KtGeVector3d &direction,
                                          const KtGeCurve3d &curve, KtGeCurveIntData &data,
                                          const KtGeTol &tol = KtGeContext::gTol);
    /// Appends the curves that continue curve beyond the chosen end; the caller deletes them.
    static void ktgeGetComplementaryCurves(const KtGeCurve3d &curve, KtArray<KtGeCurve3d *> &curves,
                                           ESideToComplement side);
};

/// out = in / |in|; false, out untouched, when |in|^2 <= 1e-20.
PVGEOMETRY_EXPORT bool normalizeBy(double out[3], const double in[3]);

/// Entity-to-world matrix of the plane with normal n (not necessarily unit) by the arbitrary-axis
/// rule; row 3 of m is kept.
PVGEOMETRY_EXPORT void ktgeArbitaryToWcsMatrix(KtGeMatrix3d &m, const KtGeVector3d &n);
/// The inverse of ktgeArbitaryToWcsMatrix.
PVGEOMETRY_EXPORT void ktgeWcsToArbitaryMatrix(KtGeMatrix3d &m, const KtGeVector3d &n);

/// The point p moved along direction onto the plane; false, out = p, for a direction parallel to
/// the plane.
PVGEOMETRY_EXPORT bool ktgeGetProjectionPoint(KtGePoint3d &out, const KtGePoint3d &p,
                                              const KtGeVector3d &direction,
                                              const KtGePlane &plane);

/// Whether angle lies on the arc from startAngle to endAngle (across zero when start >= end),
/// with a margin of 1e-6.
PVGEOMETRY_EXPORT bool ktgeOnArc(double angle, double startAngle, double endAngle);

/// The point at distance from (cx, cy) in the direction angle.
PVGEOMETRY_EXPORT void ktgePtConvert2d(double cx, double cy, double angle, double distance,
                                       double &x, double &y);

PVGEOMETRY_EXPORT double ktgeVec3dLength(const KtGeVector3d &v);

/// out = a * v1 + b * v2.
PVGEOMETRY_EXPORT void ktgeSumVec(double out[3], double a, const double v1[3], double b,
                                  const double v2[3]);

PVGEOMETRY_EXPORT void ktgeSwap(double &a, double &b);

PVGEOMETRY_EXPORT double ktgeDotP(const double a[3], const double b[3]);

/// Bulge of the arc about center with the given radius from p1 to p2; flag nonzero selects the
/// counter-clockwise sense. 0 for a chord too short to tell.
PVGEOMETRY_EXPORT double ktgeGetBulge(const double p1[2], const double p2[2], double radius,
                                      const double center[2], int flag);
