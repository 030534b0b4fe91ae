// Not public: shared by the geometry library, its tests and the libraries built on it.
// Spatial hull box around the control polygon of one curve piece.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtHULLBOX.h"
#include "PvGeometryExport.h"

#include <utility>
#include <vector>

class KtGeLinearEnt3dImp;

/// A value without virtual operations. Its destructor frees only the face and vertex lists;
/// the point and weight arrays belong to whoever owns the hull, or vanish with the pools.
class PVGEOMETRY_EXPORT KtHULLBOX3d
{
public:
    /// A polygon of control-point indices with its outward unit normal.
    using Face = std::pair<std::vector<int>, KtGeVector3d>;
    using Edge = std::pair<int, int>;

    struct DIST_TO_HULLBOX3D
    {
        double farDist;
        double nearDist;
        bool inside;
    };

    KtHULLBOX3d();
    KtHULLBOX3d(const KtHULLBOX3d &source);
    /// Copies the box, tolerance, array pointers (shared), split limit and depth only.
    KtHULLBOX3d &operator=(const KtHULLBOX3d &source);
    ~KtHULLBOX3d();

    static void BeginPoolAllo();
    static void EndPoolAllo();
    static bool IsUsingPool();

    /// Fresh empty control-point array stored in the hull; null when a pool cannot supply one.
    KtArray<KtGePoint3d> *Alloc();
    KtArray<KtGePoint3d> *SingleAlloc();
    /// Makes sure the hull has a weight array and copies weights into it.
    void AcceptWeights(const KtArray<double> &weights);

    /// All answer false for an empty array; the convex build also when no horizon is found.
    bool BuildConvextHull(const KtArray<KtGePoint3d> &points);
    bool BuildSmartHull(const KtArray<KtGePoint3d> &points);
    bool BuildSimpleHull(const KtArray<KtGePoint3d> &points);
    /// Padded box of the points named by the vertex list.
    void BuildAuxiData(const KtArray<KtGePoint3d> &points);

    bool MakeConvexHull3d(bool removeDuplicates);
    void BuildOnlyOnePln(const KtGeVector3d &normal);

    bool IsInInclusiveBox(const KtGePoint3d &point) const;
    bool IsInHull3d(const KtGePoint3d &point) const;
    bool IsInLineSeg(const KtGeLinearEnt3dImp &line, const KtGePoint3d &point) const;
    void MakeDistToHullbox(const KtGePoint3d &point, DIST_TO_HULLBOX3D &result,
                           const KtGeTol &tol) const;
    bool ProjectPntIsInSidePlane(const KtGePoint3d &point, KtGePoint3d &foot,
                                 const std::vector<int> &face, const KtGeVector3d &normal,
                                 const KtGeTol &tol) const;
    bool GetCenterPoint(const std::vector<int> &indices, KtGePoint3d &centre) const;
    void MakeLine(KtGeLinearEnt3dImp &line) const;

    static bool IsSameEdge(const Edge &e1, const Edge &e2);
    static bool HasSameEdge(const std::vector<Edge> &edges, const Edge &e);
    static bool HasSamePoint(const std::vector<int> &indices, int i);

    std::vector<Face> m_faces;
    double m_xMin;
    double m_xMax;
    double m_yMin;
    double m_yMax;
    double m_zMin;
    double m_zMax;
    double m_tol;
    bool m_bFlat;
    bool m_bCollinear;
    std::vector<int> m_vertices;
    KtArray<KtGePoint3d> *m_pCtrlPoints;
    KtArray<double> *m_pWeights;
    KtGePoint3d m_centre;
    int m_nSplitLimit;
    int m_nSplitDepth;

    static int s_nPoolUsingRef;
    static void *s_pPointArrPool;
    static void *s_pWeighsPool;
};
