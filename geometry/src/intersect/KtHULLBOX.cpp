// Planar hull boxes: arrays, builds and the measures used by hull subdivision.
#include "KtHULLBOX.h"

#include "KtGeContext.h"
#include "KtGeCurve3dImp.h"
#include "KtHullConstants.h"
#include "KtHullPool.h"

#include <cfloat>
#include <cmath>

int KtHULLBOX::s_nPoolUsingRef = 0;
void *KtHULLBOX::s_pPointArrPool = nullptr;
void *KtHULLBOX::s_pWeighsPool = nullptr;

namespace {

using PointPool = KtHullArrayPool<KtGePoint2d>;
using WeightPool = KtHullArrayPool<double>;

} // namespace

KtHULLBOX::KtHULLBOX()
    : m_xMin(DBL_MAX),
      m_xMax(-DBL_MAX),
      m_yMin(DBL_MAX),
      m_yMax(-DBL_MAX),
      m_pivotX(0.0),
      m_leastAngle(1.0),
      m_greatestAngle(-1.0),
      m_tol(KtGeContext::gTol.pointTol()),
      m_pHullPoints(nullptr),
      m_pCtrlPoints(nullptr),
      m_pWeights(nullptr),
      m_nSplitLimit(-1),
      m_nSplitDepth(0)
{}

void KtHULLBOX::BeginPoolAllo()
{
    ktHullBeginPools<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool, s_pWeighsPool);
}

void KtHULLBOX::EndPoolAllo()
{
    ktHullEndPools<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool, s_pWeighsPool);
}

bool KtHULLBOX::IsUsingPool()
{
    return s_nPoolUsingRef > 0;
}

KtArray<KtGePoint2d> *KtHULLBOX::Alloc()
{
    m_pHullPoints = ktHullNewArray<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool);
    m_pCtrlPoints = ktHullNewArray<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool);
    if (m_pHullPoints == nullptr || m_pCtrlPoints == nullptr)
        return nullptr;
    return m_pCtrlPoints;
}

void KtHULLBOX::AcceptWeights(const KtArray<double> &weights)
{
    if (m_pWeights == nullptr)
        m_pWeights = ktHullNewArray<double>(s_nPoolUsingRef, s_pWeighsPool);
    if (m_pWeights != nullptr)
        *m_pWeights = weights;
}

bool KtHULLBOX::BuildConvextHull(const KtArray<KtGePoint2d> &points)
{
    if (points.isEmpty())
        return false;
    if (m_pHullPoints == nullptr)
        m_pHullPoints = ktHullNewArray<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool);
    if (m_pCtrlPoints == nullptr)
        m_pCtrlPoints = ktHullNewArray<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool);
    if (m_pHullPoints == nullptr || m_pCtrlPoints == nullptr)
        return false;
    *m_pCtrlPoints = points;
    *m_pHullPoints = points;
    KtGeCurve3dImp::MakeConvexHull(*m_pHullPoints);
    BuildAuxiData(*m_pHullPoints);
    return true;
}

bool KtHULLBOX::BuildSmartHull(const KtArray<KtGePoint2d> &points)
{
    if (points.isEmpty())
        return false;
    if (m_pCtrlPoints == nullptr)
        m_pCtrlPoints = ktHullNewArray<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool);
    if (m_pCtrlPoints == nullptr)
        return false;
    *m_pCtrlPoints = points;
    BuildAuxiData(*m_pCtrlPoints);
    return true;
}

bool KtHULLBOX::BuildSimpleHull(const KtArray<KtGePoint2d> &points)
{
    if (points.isEmpty())
        return false;
    if (m_pCtrlPoints == nullptr)
        m_pCtrlPoints = ktHullNewArray<KtGePoint2d>(s_nPoolUsingRef, s_pPointArrPool);
    if (m_pCtrlPoints == nullptr)
        return false;
    *m_pCtrlPoints = points;
    return true;
}

void KtHULLBOX::BuildAuxiData(const KtArray<KtGePoint2d> &points)
{
    m_xMin = DBL_MAX;
    m_yMin = DBL_MAX;
    m_xMax = -DBL_MAX;
    m_yMax = -DBL_MAX;
    if (points.isEmpty())
        return;
    int pivot = 0;
    for (int i = 0; i < points.length(); ++i) {
        const KtGePoint2d &p = points[i];
        if (p.x < m_xMin)
            m_xMin = p.x;
        if (p.x > m_xMax)
            m_xMax = p.x;
        if (p.y < m_yMin) {
            m_yMin = p.y;
            pivot = i;
        }
        if (p.y > m_yMax)
            m_yMax = p.y;
    }
    m_xMin -= kBoxMargin;
    m_yMin -= kBoxMargin;
    m_xMax += kBoxMargin;
    m_yMax += kBoxMargin;
    m_pivotX = points[pivot].x;
    GetMaxMinSimilarAngle(points, pivot, m_leastAngle, m_greatestAngle);
}

void KtHULLBOX::GetMaxMinSimilarAngle(const KtArray<KtGePoint2d> &points, int pivotIndex,
                                      double &least, double &greatest)
{
    least = 1.0;
    greatest = -1.0;
    if (pivotIndex < 0 || pivotIndex >= points.length())
        return;
    const KtGePoint2d &pivot = points[pivotIndex];
    for (int i = 0; i < points.length(); ++i) {
        if (i == pivotIndex)
            continue;
        const double dx = points[i].x - pivot.x;
        const double dy = points[i].y - pivot.y;
        double value;
        if (std::fabs(dx) > 1e-10)
            value = similarAngle(dx, dy);
        else if (std::fabs(dy) > 1e-10)
            value = 0.0;
        else
            continue;
        if (value < least)
            least = value;
        if (value > greatest)
            greatest = value;
    }
}
