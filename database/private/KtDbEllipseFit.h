#pragma once

// Not public: refitting an elliptical arc through its centre and three points after a grip edit.

#include "PvDatabaseExport.h"

class KtDbEllipseImp;
class KtGeMatrix3d;
class KtGePoint3d;
class KtGeVector3d;

/// Residuals of the ellipse system for points[0..3] (centre, start, middle, end; plane
/// coordinates) and x = (axis direction x, y, 1/p^2, 1/q^2).
PVDATABASE_EXPORT void ff(const KtGePoint3d *points, const double x[4], double f[4]);
/// The Jacobian of ff, row-major.
PVDATABASE_EXPORT void fd(const KtGePoint3d *points, const double x[4], double j[16]);
/// In-place LU decomposition with row pivoting; 1 for a singular matrix, else 0.
PVDATABASE_EXPORT int doolicp(double j[16], int pivots[4]);
/// Solves the decomposed system in place; 1 for a vanishing diagonal element, else 0.
PVDATABASE_EXPORT int trilr(const double j[16], double b[4]);
/// Newton iteration; the step count, 0 for a singular Jacobian, maxSteps + 1 without convergence.
PVDATABASE_EXPORT int rnewtns(const KtGePoint3d *points, int maxSteps, int innerSteps, double x[4]);
/// Solves from x and stores the semi-axes into x[2] and x[3]; true for an accepted solution.
PVDATABASE_EXPORT bool sloveEquations(const KtGePoint3d *points, double x[4]);
/// Makes the ellipse the one about points[0] through points[1..3] (plane coordinates; start
/// and end are exchanged when the turn is clockwise). Without a solution: nothing changes when
/// keepOnFailure, else the circular arc through the three points replaces it.
PVDATABASE_EXPORT void setEllipticarcProp(KtGePoint3d *points, const KtGeVector3d &normal,
                                          double elevation, const KtGeMatrix3d &planeToWorld,
                                          KtDbEllipseImp *ellipse, bool keepOnFailure);
