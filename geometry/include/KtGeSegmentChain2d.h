// A 2D chain of straight and bulge-arc segments whose bulges live in its implementation.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeSplineEnt2d.h"
#include "PvGeometryExport.h"

class KtGeKnotVector;

/// Its interval and sampler follow the arcs; evaluation and the other curve queries follow the
/// straight polyline through the vertices.
class PVGEOMETRY_EXPORT KtGeSegmentChain2d : public KtGeSplineEnt2d
{
public:
    KtGeSegmentChain2d();
    KtGeSegmentChain2d(const KtGeSegmentChain2d &source);
    /// Closed when the first vertex equals the last; no bulges.
    explicit KtGeSegmentChain2d(const KtArray<KtGePoint3d> &points);
    /// Empty chains: the inputs are not used.
    KtGeSegmentChain2d(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points);
    KtGeSegmentChain2d(const KtGeCurve2d &curve, double approxEps);
    virtual ~KtGeSegmentChain2d() = default;
    KtGeSegmentChain2d &operator=(const KtGeSegmentChain2d &source);

    KtGeSegmentChain2d &setClosed(bool closed);
    KtArray<double> &bulges();
    const KtArray<double> &getBulges() const;
    KtArray<KtGePoint3d> &vertices();
    const KtArray<KtGePoint3d> &getVertices() const;
    /// Any bulge of magnitude above 1e-10.
    bool hasBulges() const;
    void updateLengths();
    /// Appends the samples of [from, to] with z dropped; paramArray is not touched.
    virtual void appendSamplePoints(double fromParam, double toParam, double approxEps,
                                    KtArray<KtGePoint2d> &pointArray,
                                    KtArray<double> *paramArray = nullptr) const;
};
