#pragma once

// The nearest point of an ellipse or spline, and segments tangent to one or two curves.

#include "KtDb.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbCurve;
class KtDbEllipse;
class KtDbSpline;
class KtGeCurve3d;
class KtGePoint3d;

/// The point of curve nearest to point (with normalPoint, the foot of the normal from it) and
/// its parameter, param being the starting guess. On a periodic curve the parameter is brought
/// by whole periods into the curve's interval.
PVDATABASE_EXPORT void getClosestPtToCurve(const KtGeCurve3d *curve, const KtGePoint3d &point,
                                           KtGePoint3d &result, double &param, bool normalPoint);
/// The nearest point within the entity's parameter range, or the nearer end; nothing for null.
PVDATABASE_EXPORT void getEllipseClosestPt(const KtDbEllipse *ellipse, const KtGePoint3d &point,
                                           KtGePoint3d &result, double &param);
PVDATABASE_EXPORT void getSplineClosestPt(const KtDbSpline *spline, const KtGePoint3d &point,
                                          KtGePoint3d &result, double &param);
/// The parameter of a point on the entity: eDegenerateGeometry for null, eGeneralModelingFailure
/// when the point is more than 1e-9 off the curve.
PVDATABASE_EXPORT Tavo::ErrorStatus pointToParamByEllipse(const KtDbEllipse *ellipse,
                                                          const KtGePoint3d &point, double &param);
PVDATABASE_EXPORT Tavo::ErrorStatus pointToParamBySpline(const KtDbSpline *spline,
                                                         const KtGePoint3d &point, double &param);
/// The end points of a segment tangent to the given curves (from the other's point where one
/// curve is null); eOk without writing for two null curves, eGeneralModelingFailure when no
/// tangent is found.
PVDATABASE_EXPORT Tavo::ErrorStatus getTangentPntsFromTwoCurves(KtGeCurve3d *curve1, double param1,
                                                                double *point1, KtGeCurve3d *curve2,
                                                                double param2, double *point2);
/// The same for two ellipse or spline entities seeded at points; a null entry stands for its
/// point. Any other curve kind is refused with eGeneralModelingFailure, nothing written.
PVDATABASE_EXPORT Tavo::ErrorStatus getTangentPntsFromTwoCurves(KtDbCurve *curves[2],
                                                                double points[2][3],
                                                                double *tangent1, double *tangent2);
