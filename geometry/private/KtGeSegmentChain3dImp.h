// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of segment chains: a polyline that keeps bulges and a closed flag.
#pragma once

#include "KtGePolyline3dImp.h"

/// Evaluation stays the straight polyline's; the interval and the sampler follow the arcs of the
/// bulges (tan of a quarter of the included angle, positive counter-clockwise).
class PVGEOMETRY_EXPORT KtGeSegmentChain3dImp : public KtGePolyline3dImp
{
public:
    KtGeSegmentChain3dImp();
    explicit KtGeSegmentChain3dImp(const KtArray<KtGePoint3d> &points);
    KtGeSegmentChain3dImp(const KtGeSegmentChain3dImp &source);
    KtGeSegmentChain3dImp &operator=(const KtGeSegmentChain3dImp &source);

    ~KtGeSegmentChain3dImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type, equal polylines and closed flags; the bulges are not compared.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// [0, total length with arcs].
    void getInterval(KtGeInterval &range) const override;
    using KtGePolyline3dImp::getInterval;
    /// The closed flag; the tolerance is not used.
    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGePolyline3dImp::appendSamplePoints;
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;

    void setClosed(bool closed) { m_closed = closed; }

    bool hasBulges() const;

    KtArray<double> &bulges() { return m_bulges; }

    const KtArray<double> &getBulges() const { return m_bulges; }

    KtArray<KtGePoint3d> &verticesRef() { return m_vertices; }

private:
    bool m_closed = false;
    KtArray<double> m_bulges;
};
