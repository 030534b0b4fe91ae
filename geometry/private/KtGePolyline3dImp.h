// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of 2D and 3D polylines.
#pragma once

#include "KtArray.h"
#include "KtGeInterval.h"
#include "KtGePoint3d.h"
#include "KtGeSplineEnt3dImp.h"
#include "PvGeometryExport.h"

class KtGeCurve3dImp;
class KtGeKnotVector;
class KtGePlanarEntImp;

/// Straight segments through the vertices, parameterised by arc length from the first vertex:
/// the interval is [0, total length] after every rebuild of the lengths. The spline data of the
/// base stays empty; start and end parameters and points answer the interval and the first and
/// last vertices instead.
class PVGEOMETRY_EXPORT KtGePolyline3dImp : public KtGeSplineEnt3dImp
{
public:
    /// No vertices; the interval stays unbounded until updateLengths.
    KtGePolyline3dImp();
    explicit KtGePolyline3dImp(const KtArray<KtGePoint3d> &points);
    /// The knots play no part in a polyline; the points become the vertices.
    KtGePolyline3dImp(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points);
    /// count points from points; a negative count or a null pointer gives an empty polyline.
    KtGePolyline3dImp(int count, const KtGePoint3d *points);
    /// Samples a bounded curve with approxEps; an unbounded one gives an empty polyline.
    KtGePolyline3dImp(const KtGeCurve3dImp &curve, double approxEps);
    KtGePolyline3dImp(const KtGePolyline3dImp &source);
    KtGePolyline3dImp &operator=(const KtGePolyline3dImp &source);

    // Overrides of inherited slots, in slot order.
    ~KtGePolyline3dImp() override;
    bool isKindOf(KtGe::EntityId id) const override;
    using KtGeSplineEnt3dImp::isKindOf;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Transforms the vertices and rebuilds the lengths.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    void getInterval(KtGeInterval &range) const override;
    void getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                     KtGePoint3d &endPoint) const override;
    /// Explodes into segments and intersects each with curve.
    bool intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                       KtGeCurveIntData &data,
                       const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Reverses the vertex order and rebuilds the lengths.
    KtGeCurve3dImp &reverseParam() override;
    KtGeBoundBlock3dImp *orthoBoundBlock() const override;
    using KtGeSplineEnt3dImp::orthoBoundBlock;
    /// The arc length of the projection of point onto the nearest segment.
    double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Through the first and last vertex, true when every vertex between lies on that line.
    bool isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isPeriodic(double &period) const override;
    double length(double fromParam, double toParam, double tol = 1.e-10) const override;
    using KtGeSplineEnt3dImp::length;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = 1.e-10) const override;
    /// False for a polyline that is not planar (value untouched) or a range that runs backwards.
    bool area(double startParam, double endParam, double &value,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Linear pieces from lo to hi (clipped by range); the caller owns each piece.
    bool explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                 const KtGeInterval *range = nullptr) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;
    /// The origin below 0, past the end by more than the point tolerance, or when empty.
    KtGePoint3d evalPoint(double param) const override;
    /// Unit segment direction as first derivative, zero higher ones.
    KtGePoint3d evalPoint(double param, int numDeriv,
                          KtArray<KtGeVector3d> &derivArray) const override;
    using KtGeSplineEnt3dImp::appendSamplePoints;
    /// The vertices within [from, to] and the two ends; approxEps is not read.
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;
    double startParam() const override;
    double endParam() const override;
    KtGePoint3d startPoint() const override;
    KtGePoint3d endPoint() const override;

    // Appended in this order.
    virtual int numFitPoints() const;
    /// The origin for an index outside the vertices.
    virtual KtGePoint3d fitPointAt(int index) const;
    /// Lengths and interval stay as they were; ignored for an index outside the vertices.
    virtual KtGePolyline3dImp &setFitPointAt(int index, const KtGePoint3d &point);
    /// Writes the plane of the vertices into plane; false when empty or when a vertex is off it.
    virtual bool isPlanar(KtGePlanarEntImp &plane, const KtGeTol &tol = KtGeContext::gTol) const;
    using KtGeSplineEnt3dImp::isPlanar;

    /// Recomputes every segment length and sets the interval to [0, total].
    void updateLengths();
    /// As evalPoint (param); segment gets the index of the segment param fell on.
    KtGePoint3d evalPointSeg(double param, int &segment) const;

    const KtArray<KtGePoint3d> &vertices() const { return m_vertices; }

protected:
    KtGeInterval m_interval;
    KtArray<KtGePoint3d> m_vertices;
    KtArray<double> m_lengths;
};

/// Half the length of the vector area of the closed outline through points; 0 below 3 points.
PVGEOMETRY_EXPORT double calculateArea(const KtArray<KtGePoint3d> &points);
