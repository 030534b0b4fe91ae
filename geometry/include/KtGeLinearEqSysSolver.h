// Static solvers for the small linear systems of spline fitting.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

class KtGeMatrix;
class KtGeVector;
struct KtGeTriDiagonalMatrix;

/// Each right-hand point stands for three independent right-hand sides solved with one matrix.
/// The solvers neither pivot nor test their denominators: a zero one gives non-finite values.
class PVGEOMETRY_EXPORT KtGeLinearEqSysSolver
{
public:
    /// The Thomas algorithm. The solution array must already hold n points and is written in
    /// place; nothing happens when either array holds fewer than n points.
    static void solveThomas(const KtGeTriDiagonalMatrix &m, const KtArray<KtGePoint3d> &rhs,
                            KtArray<KtGePoint3d> &solution);
    /// Removes decoupled corner equations from copies of m and rhs, then runs the Thomas
    /// algorithm on the three central bands of what remains. Size rules as above.
    static void solveThomas(const KtGeMatrix &m, const KtArray<KtGePoint3d> &rhs,
                            KtArray<KtGePoint3d> &solution);
    /// Solves and removes one corner equation whose off-diagonal entries are exactly 0: the top
    /// one (both positions then advance by one point) or else the bottom one. m shrinks by one.
    /// rhs and solution point at the current first point of n-point arrays.
    static bool cornerSimplify(KtGeMatrix &m, KtGePoint3d *&rhs, KtGePoint3d *&solution);
    /// Relaxed Jacobi iteration for a diagonally dominant a: at most 501 steps, stopping once no
    /// element changes by more than epsilon. x holds the last iterate, converged or not.
    static void solveSequentalRelaxation(const KtGeMatrix &a, const KtGeVector &b, double omega,
                                         double epsilon, KtGeVector &x);
};
