// Curve/curve intersection by hull subdivision of planar curve pieces (private to the library).
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtHULLBOX.h"

#include <utility>
#include <vector>

class KtGeCurve3dImp;
class KtGeCurveIntData;

/// First hull from the first curve, second from the second.
using KtHullPair = std::pair<KtHULLBOX, KtHULLBOX>;

/// 0 apart, 1 may meet, 2 thin (both too flat and alike to tell apart by halving).
int IsHullIntersect(const KtHULLBOX &h1, const KtHULLBOX &h2, double tol);

/// Halves h1 and h2 through their curves until pairs are apart, thin (nearPairs) or may not be
/// halved further (leafPairs). Stops once leafPairs holds more than limit pairs or nearPairs
/// more than 20. tol is handed down unchanged.
void SpltUntil(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2, const KtHULLBOX &h1,
               const KtHULLBOX &h2, std::vector<KtHullPair> &leafPairs,
               std::vector<KtHullPair> &nearPairs, double tol, int limit);

/// Crossing estimate of a leaf pair from the lines through the hulls' chords: 0 with point
/// set, 14 when there is none.
int GetHullInterction(const KtHULLBOX &h1, const KtHULLBOX &h2, KtGePoint3d &point,
                      const KtGeTol &tol = KtGeContext::gTol);

/// Adds the curve end points that lie on the other curve to points and data (an end point
/// near a listed point replaces it instead); true when any was added to data.
bool CheckStartEnd(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                   KtArray<KtGePoint2d> &points, KtGeCurveIntData &data, const KtGeTol &tol);

/// Deep copy of the hull's arrays (shared while a pool is open); the weights are not copied.
void CopyHull(KtHULLBOX &dst, const KtHULLBOX &src);
void AddIntersectHullPair(const KtHULLBOX &h1, const KtHULLBOX &h2, std::vector<KtHullPair> &pairs);
/// Frees every hull's arrays, weights included, unless a pool owns them; then empties.
void ClearHullGroup(std::vector<KtHULLBOX> &group);
void ClearHullPairGroup(std::vector<KtHullPair> &pairs);
/// Frees the arrays of one hull unless a pool owns them.
void FreeHullArrays(KtHULLBOX &hull);

bool IsTooNear(const KtHULLBOX &h1, const KtHULLBOX &h2, double x);
/// Range of the atan2 angles in [0, 2pi) of the points seen from centre.
void GetMaxMinAngle(const KtArray<KtGePoint2d> &points, const KtGePoint2d &centre, double &least,
                    double &greatest);

/// The whole hull-subdivision intersection of two planar curves: smart hull groups of both,
/// pairwise subdivision, leaf and near estimates, then the end-point check. bothNurbs enables
/// the identical-piece test. Points go into data as (x, y, 0); false when nothing was found
/// or when the failures outnumber the larger group's pieces.
bool KtHullIntersectCurves(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                           bool bothNurbs, KtGeCurveIntData &data,
                           const KtGeTol &tol = KtGeContext::gTol);
