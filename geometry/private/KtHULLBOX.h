// Not public: shared by the geometry library, its tests and the libraries built on it.
// Planar hull box around the control polygon of one curve piece.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "PvGeometryExport.h"

#include <cmath>

/// How much of a hull is built: 0 convex, 1 smart (the control polygon serves as hull), any
/// other value simple (control points only).
enum HULLTYPE : int { kConvexHull = 0, kSmartHull = 1, kSimpleHull = 2 };

/// A plain value without virtual operations. It does not free its arrays: their owner does
/// (ClearHullGroup, ClearHullPairGroup), or they vanish with the pools.
class PVGEOMETRY_EXPORT KtHULLBOX
{
public:
    /// No arrays, split limit -1, depth 0, the global point tolerance; the box stays empty
    /// until BuildAuxiData.
    KtHULLBOX();

    /// Pool window: arrays taken while it is open vanish with the pools at the last end.
    static void BeginPoolAllo();
    static void EndPoolAllo();
    static bool IsUsingPool();

    /// Gives the hull fresh empty hull-point and control-point arrays (pool or heap); null when
    /// a pool cannot supply one.
    KtArray<KtGePoint2d> *Alloc();
    void AcceptWeights(const KtArray<double> &weights);

    /// All three answer false for an empty array and leave the hull as it was.
    bool BuildConvextHull(const KtArray<KtGePoint2d> &points);
    bool BuildSmartHull(const KtArray<KtGePoint2d> &points);
    bool BuildSimpleHull(const KtArray<KtGePoint2d> &points);

    /// Box padded by 1e-9, pivot and angle range of the points.
    void BuildAuxiData(const KtArray<KtGePoint2d> &points);
    static void GetMaxMinSimilarAngle(const KtArray<KtGePoint2d> &points, int pivotIndex,
                                      double &least, double &greatest);

    double m_xMin;
    double m_xMax;
    double m_yMin;
    double m_yMax;
    double m_pivotX;
    double m_leastAngle;
    double m_greatestAngle;
    double m_tol;                        // global point tolerance until group setup
    KtArray<KtGePoint2d> *m_pHullPoints; // convex kind only; may be null
    KtArray<KtGePoint2d> *m_pCtrlPoints; // may be null
    KtArray<double> *m_pWeights;         // null for non-rational pieces
    int m_nSplitLimit;                   // -1 as set up
    int m_nSplitDepth;                   // 0 as set up

    /// Array pools open while above 0 (opaque here: the pool type belongs to the hull code).
    static int s_nPoolUsingRef;
    static void *s_pPointArrPool;
    static void *s_pWeighsPool;
};

/// Flatness measure of a control polygon (a length); a negated squared length marks a straight
/// cubic piece. Shared by the planar and the spatial hulls.
template <class PointArray> double GetMaxLenSqdOfCtrlPts(const PointArray &points)
{
    const int n = points.length();
    double greatest = -1.0;
    for (int i = 0; i + 2 < n; ++i) {
        const double d =
                ((points[i] - points[i + 1]) - (points[i + 1] - points[i + 2])).lengthSqrd();
        if (d > greatest) {
            greatest = d;
        } else if (n == 4 && greatest - d <= 1e-10 && points[0].isEqualTo(points[1])
                   && points[2].isEqualTo(points[3])) {
            // A cubic with doubled ends is a straight piece: the negated square tells the
            // caller not to halve it.
            return -greatest;
        }
    }
    return std::sqrt(greatest);
}
