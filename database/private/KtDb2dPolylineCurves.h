#pragma once

// Not public: cutting, reversing and measuring 2D polylines, and the spline of a control polygon.

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDb2dPolyline;
class KtDb2dVertex;
class KtDbSpline;

/// A new polyline outside any database for the part of polyline between the parameters from and
/// to. vertices are the polyline's vertices that are not spline control vertices, in chain
/// order, opened by the caller. A decreasing pair gives the piece reversed (open polyline) or the
/// piece through the closing vertex (closed polyline). false, and nothing made, for a null
/// polyline, no vertices, parameters within 1e-10 of each other or outside the polyline.
PVDATABASE_EXPORT bool getSub2dPolyline(const KtDb2dPolyline *polyline,
                                        const KtArray<KtDb2dVertex *> &vertices, double from,
                                        double to, KtDb2dPolyline *&piece);

/// Reverses the drawn vertices in place: each segment keeps its shape and widths and is walked
/// the other way, the closing segment included. Spline control vertices stay as they are. true.
PVDATABASE_EXPORT bool Reverse2dPoly(KtDb2dPolyline *polyline);

/// A new spline of degree through the control polygon points (changed in place: a closed
/// polygon, its first point repeated at the end, wraps by the degree). eInvalidInput without
/// enough points for the degree; the spline belongs to the caller.
PVDATABASE_EXPORT Tavo::ErrorStatus createSplineFromCtrlPoints(KtDbSpline *&spline,
                                                               KtArray<KtGePoint3d> &points,
                                                               bool closed, int degree);

/// count + degree + 1 knots: clamped integers, or for a periodic spline -degree .. count. eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus getKnots(KtArray<double> &knots, int count, int degree,
                                             bool periodic);

/// Centre, radius and angles (both in [0, 2π), counter-clockwise from start to end) of the arc
/// from p0 to p1 with bulge b. 0 on success; 1 for a straight segment, -1 for a chord of no
/// length, -2 for end points at different heights, writing nothing then.
PVDATABASE_EXPORT std::int16_t pv_bulge2arc(const double p0[3], const double p1[3], double b,
                                            double centre[3], double &radius, double &startAngle,
                                            double &endAngle);

/// The angle of (x, y) in (-π, π], answering ±π/2 where y / x would overflow and 0 for the
/// origin.
PVDATABASE_EXPORT double pv_atan2(double y, double x);
