// Hull groups of NURBS curves and the halving of hull pieces (private to the library).
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtHULLBOX.h"
#include "KtHULLBOX3d.h"

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

/// Point type of each hull class and the mapping of a curve's 3D control point into it (the
/// planar hull works in XY).
template <class Hull> struct KtHullTraits;

template <> struct KtHullTraits<KtHULLBOX>
{
    using Point = KtGePoint2d;

    static Point from(const KtGePoint3d &p) { return KtGePoint2d(p.x, p.y); }
};

template <> struct KtHullTraits<KtHULLBOX3d>
{
    using Point = KtGePoint3d;

    static Point from(const KtGePoint3d &p) { return p; }
};

/// De Casteljau halving at 1/2: left receives the first half's control points, right the
/// second half's.
template <class Point>
void UnitPltTemplate(const KtArray<Point> &parent, KtArray<Point> &left, KtArray<Point> &right)
{
    right = parent;
    left.removeAll();
    const int k = parent.length();
    if (k == 0)
        return;
    left.append(parent[0]);
    for (int i = 1; i < k; ++i) {
        for (int j = 0; j < k - i; ++j)
            right[j] = right[j] + (right[j + 1] - right[j]) * 0.5;
        left.append(right[0]);
    }
}

/// The same in homogeneous form; the weight arrays must match their point arrays in length.
template <class Point>
void UnitPltTemplateWithWeight(const KtArray<Point> &parent, KtArray<Point> &left,
                               KtArray<Point> &right, const KtArray<double> &parentWeights,
                               KtArray<double> &leftWeights, KtArray<double> &rightWeights)
{
    right = parent;
    rightWeights = parentWeights;
    left.removeAll();
    leftWeights.removeAll();
    const int k = parent.length();
    if (k == 0 || parentWeights.length() != k)
        return;
    left.append(parent[0]);
    leftWeights.append(parentWeights[0]);
    for (int i = 1; i < k; ++i) {
        for (int j = 0; j < k - i; ++j) {
            const double w0 = rightWeights[j];
            const double w1 = rightWeights[j + 1];
            const double sum = w0 + w1;
            // Weights of a valid rational curve are positive; a zero sum keeps the plain mean.
            const double t = std::fabs(sum) > 0.0 ? w1 / sum : 0.5;
            right[j] = right[j] + (right[j + 1] - right[j]) * t;
            rightWeights[j] = sum * 0.5;
        }
        left.append(right[0]);
        leftWeights.append(rightWeights[0]);
    }
}

/// Builds hull from points by kind (1 smart, 0 convex, other simple).
template <class Hull, class Point>
bool ktBuildHullByKind(Hull &hull, const KtArray<Point> &points, HULLTYPE kind)
{
    if (kind == kSmartHull)
        return hull.BuildSmartHull(points);
    if (kind == kConvexHull)
        return hull.BuildConvextHull(points);
    return hull.BuildSimpleHull(points);
}

/// Halves parent into left and right; answers (left built, right built). Split limit, depth
/// and piece tolerance of the halves are left to the caller.
template <class Hull>
std::pair<bool, bool> UnitPltHull(const Hull &parent, Hull &left, Hull &right, HULLTYPE kind,
                                  bool withWeights)
{
    using Point = typename KtHullTraits<Hull>::Point;
    if (parent.m_pCtrlPoints == nullptr)
        return {false, false};
    if (kind == kConvexHull) {
        left.Alloc();
        right.Alloc();
    }
    KtArray<Point> leftPoints;
    KtArray<Point> rightPoints;
    // A piece handed over without matching weights is halved as a polynomial one.
    const bool weighted = withWeights && parent.m_pWeights != nullptr
                          && parent.m_pWeights->length() == parent.m_pCtrlPoints->length();
    KtArray<double> leftWeights;
    KtArray<double> rightWeights;
    if (weighted)
        UnitPltTemplateWithWeight(*parent.m_pCtrlPoints, leftPoints, rightPoints,
                                  *parent.m_pWeights, leftWeights, rightWeights);
    else
        UnitPltTemplate(*parent.m_pCtrlPoints, leftPoints, rightPoints);
    const bool leftBuilt = ktBuildHullByKind(left, leftPoints, kind);
    const bool rightBuilt = ktBuildHullByKind(right, rightPoints, kind);
    if (weighted) {
        if (leftBuilt)
            left.AcceptWeights(leftWeights);
        if (rightBuilt)
            right.AcceptWeights(rightWeights);
    }
    return {leftBuilt, rightBuilt};
}

/// Split limit and piece tolerance of a piece of degree n from its flatness measure.
template <class Hull, class Point>
void ktSetPieceLimits(Hull &hull, const KtArray<Point> &piece, int degree, double tol)
{
    const double measure = GetMaxLenSqdOfCtrlPts(piece);
    if (measure < 0.0) {
        hull.m_nSplitLimit = 0;
        hull.m_tol = -measure * 1e-8;
        return;
    }
    // Each halving divides second differences by 4: this many halvings bring
    // n(n-1)M/4 below tol.
    const double halvings =
            std::log10(degree * (degree - 1) * measure / (4.0 * tol)) * 1.660964047443681;
    if (std::isnan(halvings))
        hull.m_nSplitLimit = -1;
    else if (halvings <= static_cast<double>(INT_MIN))
        hull.m_nSplitLimit = INT_MIN; // a point-like piece is never halved
    else if (halvings >= static_cast<double>(INT_MAX))
        hull.m_nSplitLimit = INT_MAX;
    else
        hull.m_nSplitLimit = static_cast<int>(halvings);
    hull.m_tol = measure * 1e-8;
}

/// Cuts curve into one hull per Bezier piece appended to group. Curve supplies degree(),
/// numControlPoints(), controlPointAt(i), weightAt(i) and Bezier(out), which creates a new
/// curve with every interior knot at full multiplicity (or gives null) that the caller frees.
template <class Hull, class Curve>
void ktSetupHullGroup(const Curve &curve, std::vector<Hull> &group, HULLTYPE kind, double tol,
                      bool withWeights)
{
    using Traits = KtHullTraits<Hull>;
    using Point = typename Traits::Point;
    const int degree = curve.degree();
    if (degree < 1)
        return;
    if (degree == 1) {
        for (int i = 0; i + 1 < curve.numControlPoints(); ++i) {
            KtArray<Point> piece;
            piece.append(Traits::from(curve.controlPointAt(i)));
            piece.append(Traits::from(curve.controlPointAt(i + 1)));
            Hull hull;
            if (!ktBuildHullByKind(hull, piece, kind))
                continue;
            if (withWeights) {
                KtArray<double> weights;
                weights.append(curve.weightAt(i));
                weights.append(curve.weightAt(i + 1));
                hull.AcceptWeights(weights);
            }
            hull.m_nSplitLimit = 0; // a straight piece is never halved
            group.push_back(hull);
        }
        return;
    }
    Curve *bezier = nullptr;
    curve.Bezier(bezier);
    if (bezier == nullptr)
        return;
    const int count = bezier->numControlPoints();
    group.reserve(group.size() + static_cast<size_t>(count / degree + 1));
    KtArray<Point> piece;
    KtArray<double> weights;
    for (int i = 0; i < count; ++i) {
        const Point p = Traits::from(bezier->controlPointAt(i));
        const double w = withWeights ? bezier->weightAt(i) : 1.0;
        piece.append(p);
        if (withWeights)
            weights.append(w);
        if (piece.length() < degree + 1)
            continue;
        Hull hull;
        if (ktBuildHullByKind(hull, piece, kind)) {
            if (withWeights)
                hull.AcceptWeights(weights);
            ktSetPieceLimits(hull, piece, degree, tol);
            group.push_back(hull);
        }
        piece.removeAll();
        weights.removeAll();
        // A doubled joint starts the next piece at its second copy.
        if (i + 1 < count && p.isEqualTo(Traits::from(bezier->controlPointAt(i + 1))))
            continue;
        piece.append(p);
        if (withWeights)
            weights.append(w);
    }
    delete bezier;
}

template <class Hull, class Curve>
void SetupHullGroupTemplate(const Curve &curve, std::vector<Hull> &group, HULLTYPE kind, double tol)
{
    ktSetupHullGroup(curve, group, kind, tol, false);
}

template <class Hull, class Curve>
void SetupHullGroupTemplateWithWeight(const Curve &curve, std::vector<Hull> &group, HULLTYPE kind,
                                      double tol)
{
    ktSetupHullGroup(curve, group, kind, tol, true);
}

template <class Hull, class Curve>
void SetupHullGroupTemplate3D(const Curve &curve, std::vector<Hull> &group, HULLTYPE kind,
                              double tol)
{
    ktSetupHullGroup(curve, group, kind, tol, false);
}

template <class Hull, class Curve>
void SetupHullGroupTemplateWithWeight3D(const Curve &curve, std::vector<Hull> &group, HULLTYPE kind,
                                        double tol)
{
    ktSetupHullGroup(curve, group, kind, tol, true);
}
