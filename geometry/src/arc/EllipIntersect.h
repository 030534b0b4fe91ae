// Numeric intersection of two plane curves, each an elliptical arc or a line segment (private).
#pragma once

#include "KtArray.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"

/// One curve of the intersector, in the common 2D frame of both curves.
struct ELLIPSEDATA
{
    KtGePoint2d center;       ///< arc: centre; segment: start point
    KtGeVector2d axis1;       ///< arc: major axis times major radius; segment: start to end
    KtGeVector2d axis2;       ///< arc: minor axis times minor radius; segment: unused
    double radiusRatio = 0.0; ///< minor / major (0 for a segment)
    double startParam = 0.0;  ///< start angle, or 0 for a segment
    double endParam = 0.0;    ///< end angle (may exceed 2pi), or 1 for a segment
    double majorRadius = 0.0;
    double minorRadius = 0.0;
    int isArc = 0; ///< 1 elliptical arc, 0 line segment

    KtGePoint2d pointAt(double param) const;
    /// The parameter within the monotone piece [lo, hi] whose point has abscissa x.
    double XToTheta(double lo, double hi, double x) const;
    /// The ordinate of the piece [lo, hi] at abscissa x.
    double XToY(double lo, double hi, double x) const;
    /// Unit tangent at param, oriented to a non-negative x component; a vertical tangent points
    /// up when the piece from pieceStart to pieceEnd rises as x grows, down otherwise.
    void ThetaToTan(double param, KtGeVector2d &tangent, const KtGePoint2d &pieceStart,
                    const KtGePoint2d &pieceEnd) const;
};

/// Intersection points of c1 and c2 (the array is emptied first). Answers 0 after the general
/// search; for two arcs of one ellipse 0 when they meet end to start, 255 when they overlap, are
/// apart, or one of them is a full ellipse (no point is then recorded).
int EllipIntersect(ELLIPSEDATA &c1, ELLIPSEDATA &c2, KtArray<KtGePoint2d> &points, double tol);

/// Cuts a curve into pieces monotone in x and y: piece k is [bounds[k], bounds[k + 1]].
void CurveSplit(ELLIPSEDATA curve, int &count, double (&bounds)[6]);

/// One root of y1(x) - y2(x) in [xLow, xHigh], where the difference is dLow and dHigh.
void SearchX(double &x, double &y, const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, double lo1,
             double hi1, double lo2, double hi2, double xLow, double xHigh, double dLow,
             double dHigh);

/// Whether the two monotone pieces may touch or cross twice.
bool IsXptWithin(const ELLIPSEDATA &c1, const ELLIPSEDATA &c2, double lo1, double hi1, double lo2,
                 double hi2);

/// Maps every point of points by xform, each taken at z = 0; the z that results is dropped.
void transformByPtarr(KtArray<KtGePoint2d> &points, const KtGeMatrix3d &xform);

/// The state of an intersection the search could not classify; it counts as one contact.
struct UNKNOW_INT_STATE
{
    int GetIntCont() const;
};
