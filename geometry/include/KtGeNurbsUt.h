// B-spline basis functions and small numeric helpers of the NURBS classes.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

class KtGeKnotVector;
struct SISLCurve;

/// Static routines on a knot vector U with n knots for degree p. Matrices are row-pointer
/// arrays: rows + 1 pointers, the last null, into one block of rows × columns doubles; release
/// them with delete2DArrayD.
class PVGEOMETRY_EXPORT KtGeNurbsUt
{
public:
    /// The span index of u for degree p (u within 1e-10 of either end counts as on it); -1
    /// outside the range or when U has too few knots for p.
    static int lookForSpan(double u, const KtGeKnotVector &U, int p);
    /// The p + 1 nonzero basis functions at u on span into N. The span must come from
    /// lookForSpan; for one whose knots lie outside U, N gets p + 1 zeros.
    static void basisFunctions(int span, double u, int p, const KtGeKnotVector &U,
                               KtArray<double> &N);
    /// The span (or -1, ders untouched). ders becomes a new (p + 1) × (p + 1) matrix: row 0 the
    /// basis functions, row k their k-th derivatives for k up to min(n, p); other rows 0.
    static int dersBasisFunctions(const KtGeKnotVector &U, int p, double u, int n, double **&ders);
    /// The basis function N(i, p) at u and its first and second derivatives; 0 when i and p
    /// reach outside U.
    static double deBoor(const KtGeKnotVector &U, int i, int p, double u);
    static double deBoorDer(const KtGeKnotVector &U, int i, int p, double u);
    static double deBoor2Der(const KtGeKnotVector &U, int i, int p, double u);
    /// C(n, k) from a Pascal table kept by the caller (start with an empty table and rows < 0);
    /// -1 when max(n, k) <= 0, 0 when k > n or k < 0.
    static int binCoef(KtArray<int> &table, int &rows, int n, int k);
    /// a / b, or ±1e300 when b is 0 or the quotient would overflow; 0 when a is 0.
    static double safeDivide(double a, double b);
    /// Contents not initialised; null for a size below 1.
    static double **new2DArrayD(int rows, int columns);
    /// Frees both parts of m (either may be null) and sets m to null.
    static void delete2DArrayD(double **&m);
};

/// Reads a three-dimensional SISL curve into degree, knots, control points and, for a rational
/// curve, weights (left untouched otherwise).
PVGEOMETRY_EXPORT void getSislCurveDefinitionData(const SISLCurve *c, int &degree,
                                                  KtArray<double> &knots,
                                                  KtArray<KtGePoint3d> &points,
                                                  KtArray<double> &weights);
