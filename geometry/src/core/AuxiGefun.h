// Small angle and intersection routines shared by the curve implementations (private).
#pragma once

#include "KtGeContext.h"
#include "KtGePoint2d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

class KtGePlanarEntImp;

namespace AUXI_GE_FUN {

/// Brings first into [0, 2pi) and, when second is given, second into [first, first + 2pi):
/// the pair then describes a counter-clockwise range. Comparisons use a band of 1e-10.
void NormAng(double *first, double *second);

/// Solves a cos x + b sin x + c = 0. Answers -1 when a and b both vanish, else 0; count is 2
/// (x1 = x2 for a double root) or 0 when there is no solution.
int SolveTrigEquation(double a, double b, double c, int &count, double &x1, double &x2);

/// Whether angle, moved by whole turns, lies in [start - tol, end + tol]; the moved angle is
/// stored back. A non-finite angle answers false and is left as it is.
bool KtGe_isCircularBetween(double start, double end, double &angle, double tol);

/// |a - b| <= tol.
bool KtaAngleEqual(double a, double b, double tol);

/// Intersects two counter-clockwise circular arcs (radii taken by magnitude). Answers -1 when the
/// circles give no usable intersection, else a mask: 1 p1 on arc 1, 2 p1 on arc 2, 4 p2 on arc 1,
/// 8 p2 on arc 2. count is the number of points on both arcs; a single common point is p1,
/// except for two arcs of one circle, whose end-to-start contacts go to p1 (s1 = e2) and p2
/// (s2 = e1).
short ArcxArc(const KtGePoint2d &c1, double r1, double s1, double e1, const KtGePoint2d &c2,
              double r2, double s2, double e2, int &count, KtGePoint2d &p1, KtGePoint2d &p2,
              const KtGeTol &tol = KtGeContext::gTol);

/// Distance from p to the line through a and b, and the foot of the perpendicular. Answers -1
/// when a and b coincide (foot a, distance to a), 1 when the foot lies within the segment, else 0.
/// distance may be null.
signed char PtLineDist(const KtGePoint2d &p, const KtGePoint2d &a, const KtGePoint2d &b,
                       double *distance, KtGePoint2d &foot);

/// The image of v when projected along direction onto the plane (difference of the projections
/// of the origin and of the point v). False, with result unchanged, when either projection fails.
/// Defined beside the planar entities, whose directed projection it calls.
bool ProjectVector(const KtGePlanarEntImp &plane, const KtGeVector3d &v,
                   const KtGeVector3d &direction, KtGeVector3d &result,
                   const KtGeTol &tol = KtGeContext::gTol);

} // namespace AUXI_GE_FUN
