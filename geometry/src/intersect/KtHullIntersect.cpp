// Hull-subdivision intersection of planar curves.
#include "KtHullIntersect.h"

#include "KtGeConvert.h"
#include "KtGeCurve3dImp.h"
#include "KtGeCurveIntData.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtHullConstants.h"
#include "KtHullPool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kThinEps = 1e-4;
constexpr double kHullTestTol = 1e-9;
constexpr int kLeafLimit = 10;
constexpr int kNearLimit = 20;
constexpr int kNewPointsPerPiecePair = 5;
constexpr int kNoCrossing = 14;

bool hasPoints(const KtHULLBOX &hull)
{
    return hull.m_pCtrlPoints != nullptr && !hull.m_pCtrlPoints->isEmpty();
}

template <class T> KtArray<T> *copyArray(const KtArray<T> *src)
{
    if (src == nullptr)
        return nullptr;
    if (KtHULLBOX::IsUsingPool())
        return const_cast<KtArray<T> *>(src); // pool arrays are shared, never freed singly
    return new KtArray<T>(*src);
}

struct HullBox
{
    double xMin = DBL_MAX;
    double xMax = -DBL_MAX;
    double yMin = DBL_MAX;
    double yMax = -DBL_MAX;

    void add(const KtHULLBOX &hull)
    {
        xMin = std::min(xMin, hull.m_xMin);
        xMax = std::max(xMax, hull.m_xMax);
        yMin = std::min(yMin, hull.m_yMin);
        yMax = std::max(yMax, hull.m_yMax);
    }

    // Each side moves out by twice the diagonal.
    void enlarge()
    {
        const double grow = 2.0 * std::hypot(xMax - xMin, yMax - yMin);
        xMin -= grow;
        yMin -= grow;
        xMax += grow;
        yMax += grow;
    }

    bool contains(const KtGePoint2d &p) const
    {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
};

// The estimate for a set of thin pairs: the mean chord end of all their hulls, kept only when
// it lies near both curves' stretches.
bool nearPairsPoint(const std::vector<KtHullPair> &nearPairs, KtGePoint2d &point)
{
    double x = 0.0;
    double y = 0.0;
    int count = 0;
    HullBox first;
    HullBox second;
    for (const KtHullPair &pair : nearPairs) {
        first.add(pair.first);
        second.add(pair.second);
        for (const KtHULLBOX *hull : {&pair.first, &pair.second}) {
            if (!hasPoints(*hull))
                continue;
            x += hull->m_pCtrlPoints->first().x + hull->m_pCtrlPoints->last().x;
            y += hull->m_pCtrlPoints->first().y + hull->m_pCtrlPoints->last().y;
            count += 2;
        }
    }
    if (count == 0)
        return false;
    point.set(x / count, y / count);
    first.enlarge();
    second.enlarge();
    return first.contains(point) && second.contains(point);
}

// Replaces a listed point equal to point under the global tolerance; else appends it.
// Answers whether it appended.
bool mergePoint(KtArray<KtGePoint2d> &points, const KtGePoint2d &point)
{
    for (int i = 0; i < points.length(); ++i) {
        if (points[i].isEqualTo(point, KtGeContext::gTol)) {
            points[i] = point;
            return false;
        }
    }
    points.append(point);
    return true;
}

} // namespace

int IsHullIntersect(const KtHULLBOX &h1, const KtHULLBOX &h2, double tol)
{
    if (h2.m_xMin > h1.m_xMax || h1.m_xMin > h2.m_xMax || h2.m_yMin > h1.m_yMax
        || h1.m_yMin > h2.m_yMax)
        return 0;
    // The lower hull's pivot sees the other hull's points within an angular sector.
    const bool firstIsLower = h2.m_yMin > h1.m_yMin;
    const KtHULLBOX &a = firstIsLower ? h1 : h2;
    const KtHULLBOX &b = firstIsLower ? h2 : h1;
    const double pivotX = a.m_pivotX;
    const double pivotY = a.m_yMin;
    double greatest = -1.0;
    double least = 1.0;
    if (hasPoints(b)) {
        for (const KtGePoint2d &p : *b.m_pCtrlPoints) {
            const double dx = p.x - pivotX;
            const double dy = p.y - pivotY;
            if (dx * dx + dy * dy < tol * tol)
                return 1;
            const double value = similarAngle(dx, dy);
            greatest = std::max(greatest, value);
            least = std::min(least, value);
        }
    } else {
        least = 0.9999999999;
    }
    if (h1.m_nSplitLimit != 0 && h2.m_nSplitLimit != 0 && std::fabs(greatest - least) <= kThinEps
        && std::fabs(h1.m_greatestAngle - h1.m_leastAngle) <= kThinEps
        && std::fabs(h2.m_greatestAngle - h2.m_leastAngle) <= kThinEps
        && std::fabs(h1.m_leastAngle - h2.m_leastAngle) <= kThinEps)
        return 2;
    if (greatest < a.m_leastAngle - kAngleEps || least - kAngleEps > a.m_greatestAngle)
        return 0;
    return 1;
}

void SpltUntil(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2, const KtHULLBOX &h1,
               const KtHULLBOX &h2, std::vector<KtHullPair> &leafPairs,
               std::vector<KtHullPair> &nearPairs, double tol, int limit)
{
    if (static_cast<int>(leafPairs.size()) > limit
        || static_cast<int>(nearPairs.size()) > kNearLimit)
        return;
    KtHULLBOX a1, b1, a2, b2;
    bool split1 = false;
    bool split2 = false;
    if (h1.m_nSplitDepth < h1.m_nSplitLimit) {
        split1 = curve1.UnitPlt(const_cast<KtHULLBOX &>(h1), a1, b1, kSmartHull);
        a1.m_nSplitLimit = b1.m_nSplitLimit = h1.m_nSplitLimit;
        a1.m_nSplitDepth = b1.m_nSplitDepth = h1.m_nSplitDepth + 1;
    }
    if (h2.m_nSplitDepth < h2.m_nSplitLimit) {
        split2 = curve2.UnitPlt(const_cast<KtHULLBOX &>(h2), a2, b2, kSmartHull);
        a2.m_nSplitLimit = b2.m_nSplitLimit = h2.m_nSplitLimit;
        a2.m_nSplitDepth = b2.m_nSplitDepth = h2.m_nSplitDepth + 1;
    }
    if (!split1 && !split2) {
        AddIntersectHullPair(h1, h2, leafPairs);
    } else {
        std::vector<std::pair<const KtHULLBOX *, const KtHULLBOX *>> combos;
        if (!split1)
            combos = {{&h1, &a2}, {&h1, &b2}};
        else if (!split2)
            combos = {{&a1, &h2}, {&b1, &h2}};
        else
            combos = {{&a1, &a2}, {&a1, &b2}, {&b1, &a2}, {&b1, &b2}};
        for (const auto &combo : combos) {
            const int r = IsHullIntersect(*combo.first, *combo.second, kHullTestTol);
            if (r == 2)
                AddIntersectHullPair(*combo.first, *combo.second, nearPairs);
            else if (r == 1)
                SpltUntil(curve1, curve2, *combo.first, *combo.second, leafPairs, nearPairs, tol,
                          kLeafLimit);
        }
    }
    // Halves of a failed halving are freed too: one of them may have been built.
    FreeHullArrays(a1);
    FreeHullArrays(b1);
    FreeHullArrays(a2);
    FreeHullArrays(b2);
}

int GetHullInterction(const KtHULLBOX &h1, const KtHULLBOX &h2, KtGePoint3d &point, const KtGeTol &)
{
    if (!hasPoints(h1) || !hasPoints(h2))
        return kNoCrossing;
    const KtGePoint2d &s1 = h1.m_pCtrlPoints->first();
    const KtGePoint2d &e1 = h1.m_pCtrlPoints->last();
    const KtGePoint2d &s2 = h2.m_pCtrlPoints->first();
    const KtGePoint2d &e2 = h2.m_pCtrlPoints->last();
    KtGeLinearEnt3dImp line1;
    KtGeLinearEnt3dImp line2;
    line1.set(KtGePoint3d(s1.x, s1.y, 0), KtGeVector3d(e1.x - s1.x, e1.y - s1.y, 0), false, false);
    line2.set(KtGePoint3d(s2.x, s2.y, 0), KtGeVector3d(e2.x - s2.x, e2.y - s2.y, 0), false, false);
    KtGePoint3d crossing;
    if (line1.intersectWith(line2, crossing, KtGeContext::gTol)) {
        point = crossing;
        return 0;
    }
    if (std::fabs(h1.m_leastAngle - h2.m_leastAngle) > kThinEps)
        return kNoCrossing;
    point.set((s1.x + e1.x) / 2.0, (s1.y + e1.y) / 2.0, 0.0);
    return 0;
}

bool CheckStartEnd(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                   KtArray<KtGePoint2d> &points, KtGeCurveIntData &data, const KtGeTol &tol)
{
    KtGeTol matchTol;
    matchTol.setPointTol(tol.pointTol() * 10.0);
    matchTol.setVectorTol(tol.pointTol() * 10.0);
    bool added = false;
    auto check = [&](bool has, const KtGePoint3d &end, const KtGeCurve3dImp &other) {
        if (!has || !other.isOn(end, tol))
            return;
        const KtGePoint2d end2d(end.x, end.y);
        for (int i = 0; i < points.length(); ++i) {
            if (points[i].isEqualTo(end2d, matchTol)) {
                points[i] = end2d;
                return;
            }
        }
        points.append(end2d);
        data.addIntPoint(end, 0.0, 0.0, KtGe::kXConfigUndetermined, KtGe::kXConfigUndetermined,
                         tol.pointTol());
        added = true;
    };
    KtGePoint3d end;
    bool has = curve1.hasStartPoint(end);
    check(has, end, curve2);
    has = curve1.hasEndPoint(end);
    check(has, end, curve2);
    has = curve2.hasStartPoint(end);
    check(has, end, curve1);
    has = curve2.hasEndPoint(end);
    check(has, end, curve1);
    return added;
}

void CopyHull(KtHULLBOX &dst, const KtHULLBOX &src)
{
    dst.m_xMin = src.m_xMin;
    dst.m_xMax = src.m_xMax;
    dst.m_yMin = src.m_yMin;
    dst.m_yMax = src.m_yMax;
    dst.m_pivotX = src.m_pivotX;
    dst.m_leastAngle = src.m_leastAngle;
    dst.m_greatestAngle = src.m_greatestAngle;
    dst.m_tol = src.m_tol;
    dst.m_nSplitLimit = src.m_nSplitLimit;
    dst.m_nSplitDepth = src.m_nSplitDepth;
    dst.m_pHullPoints = copyArray(src.m_pHullPoints);
    dst.m_pCtrlPoints = copyArray(src.m_pCtrlPoints);
}

void AddIntersectHullPair(const KtHULLBOX &h1, const KtHULLBOX &h2, std::vector<KtHullPair> &pairs)
{
    KtHullPair pair;
    CopyHull(pair.first, h1);
    CopyHull(pair.second, h2);
    pairs.push_back(pair);
}

void FreeHullArrays(KtHULLBOX &hull)
{
    const int useCount = KtHULLBOX::s_nPoolUsingRef;
    ktHullFreeArray(useCount, hull.m_pHullPoints);
    ktHullFreeArray(useCount, hull.m_pCtrlPoints);
    // Rational pieces own their weights as well; leaving them would leak every halving.
    ktHullFreeArray(useCount, hull.m_pWeights);
}

void ClearHullGroup(std::vector<KtHULLBOX> &group)
{
    for (KtHULLBOX &hull : group)
        FreeHullArrays(hull);
    group.clear();
}

void ClearHullPairGroup(std::vector<KtHullPair> &pairs)
{
    for (KtHullPair &pair : pairs) {
        FreeHullArrays(pair.first);
        FreeHullArrays(pair.second);
    }
    pairs.clear();
}

bool IsTooNear(const KtHULLBOX &h1, const KtHULLBOX &h2, double x)
{
    const double terms[] = {h1.m_yMax - h2.m_yMax,
                            h1.m_yMin - h2.m_yMin,
                            h1.m_xMax - h2.m_xMax,
                            h1.m_xMin - h2.m_xMin,
                            h1.m_leastAngle - h2.m_leastAngle,
                            h1.m_greatestAngle - h2.m_greatestAngle};
    double sum = 0.0;
    for (double term : terms) {
        sum += std::fabs(term);
        if (sum > x)
            return false;
    }
    return true;
}

void GetMaxMinAngle(const KtArray<KtGePoint2d> &points, const KtGePoint2d &centre, double &least,
                    double &greatest)
{
    least = 7.0;
    greatest = -1.0;
    for (const KtGePoint2d &p : points) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        double angle = 0.0;
        if (std::fabs(dx) > kAngleEps || std::fabs(dy) > kAngleEps) {
            angle = std::atan2(dy, dx);
            if (angle < 0.0)
                angle += 2.0 * kPi;
        }
        least = std::min(least, angle);
        greatest = std::max(greatest, angle);
    }
}

bool KtHullIntersectCurves(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                           bool bothNurbs, KtGeCurveIntData &data, const KtGeTol &tol)
{
    std::vector<KtHULLBOX> group1;
    std::vector<KtHULLBOX> group2;
    curve1.SetupHullGroup(group1, kSmartHull, KtGeContext::gTol.pointTol());
    curve2.SetupHullGroup(group2, kSmartHull, KtGeContext::gTol.pointTol());
    std::vector<KtHullPair> leafPairs;
    std::vector<KtHullPair> nearPairs;
    KtArray<KtGePoint2d> points;
    size_t failures = 0;
    for (const KtHULLBOX &piece1 : group1) {
        for (const KtHULLBOX &piece2 : group2) {
            ClearHullPairGroup(leafPairs);
            ClearHullPairGroup(nearPairs);
            if (bothNurbs && IsTooNear(piece1, piece2, std::min(piece1.m_tol, piece2.m_tol))) {
                // Identical pieces cannot be told apart by halving.
                ++failures;
                continue;
            }
            if (IsHullIntersect(piece1, piece2, kHullTestTol) == 1)
                SpltUntil(curve1, curve2, piece1, piece2, leafPairs, nearPairs, tol.pointTol(),
                          kLeafLimit);
            if (static_cast<int>(leafPairs.size()) > kLeafLimit
                || static_cast<int>(nearPairs.size()) > kNearLimit) {
                ++failures;
                continue;
            }
            int appended = 0;
            for (const KtHullPair &leaf : leafPairs) {
                KtGePoint3d crossing(0, 0, 0);
                if (GetHullInterction(leaf.first, leaf.second, crossing) != 0)
                    continue;
                if (appended >= kNewPointsPerPiecePair) {
                    ++failures;
                    break;
                }
                if (mergePoint(points, KtGePoint2d(crossing.x, crossing.y)))
                    ++appended;
            }
            KtGePoint2d nearPoint;
            if (!nearPairs.empty() && nearPairsPoint(nearPairs, nearPoint))
                points.append(nearPoint);
        }
    }
    ClearHullPairGroup(leafPairs);
    ClearHullPairGroup(nearPairs);
    const size_t pieces = std::max(group1.size(), group2.size());
    ClearHullGroup(group1);
    ClearHullGroup(group2);
    if (failures > pieces)
        return false;

    for (const KtGePoint2d &p : points)
        data.addIntPoint(KtGePoint3d(p.x, p.y, 0.0), 0.0, 0.0, KtGe::kXConfigUndetermined,
                         KtGe::kXConfigUndetermined, tol.pointTol());
    KtGeTol endTol = tol;
    if (std::fabs(tol.pointTol() - 1e-10) <= 1e-10)
        endTol.setPointTol(tol.pointTol() * 1000.0);
    const bool endsAdded = CheckStartEnd(curve1, curve2, points, data, endTol);
    return !points.isEmpty() || endsAdded;
}
