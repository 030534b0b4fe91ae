/*
 * Runs the linear solvers on small systems whose solutions are known. Tridiagonal systems are
 * given as a packed band or as a dense matrix, and their unknowns are points, so one solve carries
 * three independent right-hand sides. The corner reduction is also tested by itself, including the
 * way it shrinks the matrix and moves the caller's pointers. The relaxation solver is tested once
 * on a system that converges and once on one that can only end at the step limit.
 */
#include "KtGeLinearEqSysSolver.h"

#include "KtGeMatrix.h"
#include "KtGeMatrixTestUtil.h"
#include "KtGeTriDiagonalMatrix.h"
#include "KtGeVector.h"

#include <gtest/gtest.h>

namespace {

constexpr double kLinearEqSysSolverTol = 1e-12;

// Each right-hand side as the same value in all three coordinates.
KtArray<KtGePoint3d> points(std::initializer_list<double> values)
{
    KtArray<KtGePoint3d> out;
    for (double v : values)
        out.append(KtGePoint3d(v, v, v));
    return out;
}

void expectSolution(const KtArray<KtGePoint3d> &x, std::initializer_list<double> expected)
{
    // A failed assertion leaves this helper but not the calling test. The length is checked first
    // because the loop indexes x by the number of expected values.
    ASSERT_EQ(x.length(), int(expected.size()));
    int i = 0;
    for (double e : expected) {
        EXPECT_NEAR(x[i].x, e, 1e-12) << i;
        EXPECT_NEAR(x[i].y, e, 1e-12) << i;
        EXPECT_NEAR(x[i].z, e, 1e-12) << i;
        ++i;
    }
}

} // namespace

TEST(KtGeLinearEqSysSolver, ThomasOnBand)
{
    // b = 2, a = c = 1: rows (2 1 0), (1 2 1), (0 1 2).
    const double band[] = {2, 1, 1, 2, 1, 1, 2};
    KtGeTriDiagonalMatrix m;
    // n and band have to change together: n rows take 3n - 2 numbers, so 7 for three rows and 1
    // for a single row. The diagonal entries here are at positions 0, 3 and 6.
    m.n = 3;
    m.band = band;
    // The solution array must already have n elements, since the solver fills elements and does
    // not add them.
    KtArray<KtGePoint3d> x = points({0, 0, 0});
    KtGeLinearEqSysSolver::solveThomas(m, points({3, 4, 3}), x);
    expectSolution(x, {1, 1, 1});

    // Coordinates are independent right-hand sides.
    KtArray<KtGePoint3d> rhs;
    rhs.append(KtGePoint3d(3, 2, 0));
    rhs.append(KtGePoint3d(4, 4, 0));
    rhs.append(KtGePoint3d(3, 6, 0));
    KtGeLinearEqSysSolver::solveThomas(m, rhs, x);
    EXPECT_NEAR(x[0].y, 1.0, kLinearEqSysSolverTol); // (1, 0, 3) solves 2, 4, 6
    EXPECT_NEAR(x[1].y, 0.0, kLinearEqSysSolverTol);
    EXPECT_NEAR(x[2].y, 3.0, kLinearEqSysSolverTol);
    EXPECT_NEAR(x[2].z, 0.0, kLinearEqSysSolverTol);

    // One row has no neighbours, so the solution is simply 2 / 4 = 0.5.
    const double single[] = {4};
    m.n = 1;
    m.band = single;
    KtArray<KtGePoint3d> one = points({0});
    KtGeLinearEqSysSolver::solveThomas(m, points({2}), one);
    expectSolution(one, {0.5});

    // A solution array that is too short is left alone rather than written past its end.
    m.n = 3;
    m.band = band;
    KtArray<KtGePoint3d> shortX = points({7});
    KtGeLinearEqSysSolver::solveThomas(m, points({3, 4, 3}), shortX);
    expectSolution(shortX, {7});
}

TEST(KtGeLinearEqSysSolver, ThomasOnDenseMatrix)
{
    struct Case
    {
        const char *name;
        int n;
        std::initializer_list<double> matrix;
        std::initializer_list<double> rhs;
        std::initializer_list<double> solution;
    };

    // In the off-band row the 7 would belong to the last unknown: with it the second equation
    // would sum to 1 + 2 + 1 + 7 = 11, without it to the given 4. In the last row 3 / 3 = 1 is
    // solved first, which leaves the right-hand side 4 - 1 = 3 for the row above.
    const Case cases[] = {
            {"tridiagonal", 3, {2, 1, 0, 1, 2, 1, 0, 1, 2}, {3, 4, 3}, {1, 1, 1}},
            {"diagonal, corners only", 3, {2, 0, 0, 0, 4, 0, 0, 0, 5}, {2, 8, 15}, {1, 2, 3}},
            // Entries off the three bands are ignored once the corners are gone.
            {"decoupled first row, off-band entry",
             4,
             {1, 0, 0, 0, 1, 2, 1, 7, 0, 1, 2, 1, 0, 0, 1, 2},
             {1, 4, 4, 3},
             {1, 1, 1, 1}},
            {"decoupled last row", 3, {2, 1, 0, 1, 2, 1, 0, 0, 3}, {3, 4, 3}, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeMatrix m = makeMatrix(c.n, c.matrix);
        const KtArray<KtGePoint3d> rhs = points(c.rhs);
        KtArray<KtGePoint3d> x;
        // x starts empty and needs its length set here; a solution array that is too short would
        // be left as it is.
        x.setLogicalLength(c.n);
        KtGeLinearEqSysSolver::solveThomas(m, rhs, x);
        expectSolution(x, c.solution);
        EXPECT_EQ(m.dim(), c.n); // works on copies
        EXPECT_EQ(rhs[0].x, *c.rhs.begin());
    }
}

TEST(KtGeLinearEqSysSolver, CornerSimplify)
{
    KtArray<KtGePoint3d> rhs = points({10, 3, 8});
    KtArray<KtGePoint3d> x = points({0, 0, 0});
    KtGePoint3d *pr = rhs.asArrayPtr();
    KtGePoint3d *px = x.asArrayPtr();

    // The first row has nothing beside its diagonal, so x0 = 10 / 5 = 2 at once. The column below
    // it is then moved to the right-hand side, and both pointers step past the solved unknown to
    // match the smaller matrix.
    KtGeMatrix top = makeMatrix(3, {5, 0, 0, 1, 1, 0, 2, 0, 1});
    ASSERT_TRUE(KtGeLinearEqSysSolver::cornerSimplify(top, pr, px));
    EXPECT_EQ(x[0].x, 2.0);
    EXPECT_EQ(pr, rhs.asArrayPtr() + 1);
    EXPECT_EQ(px, x.asArrayPtr() + 1);
    EXPECT_EQ(top.dim(), 2);
    EXPECT_EQ(rhs[1].x, 1.0); // 3 - 1·2
    EXPECT_EQ(rhs[2].x, 4.0); // 8 - 2·2

    rhs = points({3, 4, 8});
    x = points({0, 0, 0});
    // The pointers have to be taken again: the first call advanced them, and the assignments may
    // have replaced the storage.
    pr = rhs.asArrayPtr();
    px = x.asArrayPtr();
    // Here the last row stands alone: x2 = 8 / 4 = 2. The remaining unknowns still begin at the
    // same place, so the pointers do not move.
    KtGeMatrix bottom = makeMatrix(3, {2, 1, 0, 1, 2, 1, 0, 0, 4});
    ASSERT_TRUE(KtGeLinearEqSysSolver::cornerSimplify(bottom, pr, px));
    EXPECT_EQ(x[2].x, 2.0);
    EXPECT_EQ(pr, rhs.asArrayPtr());
    EXPECT_EQ(px, x.asArrayPtr());
    EXPECT_EQ(bottom.dim(), 2);
    EXPECT_EQ(rhs[1].x, 2.0); // 4 - 1·2
    EXPECT_EQ(bottom.at(1, 1), 2.0);

    // Three inputs that cannot be reduced: no row stands alone, the diagonal to divide by is zero,
    // and there is no row at all.
    KtGeMatrix coupled = makeMatrix(2, {1, 1, 1, 1});
    EXPECT_FALSE(KtGeLinearEqSysSolver::cornerSimplify(coupled, pr, px));
    KtGeMatrix zeroDiagonal = makeMatrix(1, {0});
    EXPECT_FALSE(KtGeLinearEqSysSolver::cornerSimplify(zeroDiagonal, pr, px));
    KtGeMatrix empty(0);
    EXPECT_FALSE(KtGeLinearEqSysSolver::cornerSimplify(empty, pr, px));
}

TEST(KtGeLinearEqSysSolver, SequentalRelaxation)
{
    const KtGeMatrix dominant = makeMatrix(2, {4, 1, 1, 3});
    KtGeVector b(2);
    b[0] = 5;
    b[1] = 4;
    KtGeVector x;
    // x is passed in empty and sized by the solver. Each diagonal entry outweighs the other entry
    // in its row, 4 > 1 and 3 > 1, so the steps converge to (1, 1).
    KtGeLinearEqSysSolver::solveSequentalRelaxation(dominant, b, 1.0, 1e-14, x);
    ASSERT_EQ(x.length(), 2);
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);

    // x_k = 1 + k·omega keeps changing, so epsilon 0 runs all 501 steps.
    const KtGeMatrix drifting = makeMatrix(2, {1, -1, -1, 1});
    // The rows ask for x0 - x1 = 1 and x1 - x0 = 1, which contradict each other, so the steps
    // cannot settle.
    KtGeVector ones(2);
    ones[0] = ones[1] = 1;
    KtGeLinearEqSysSolver::solveSequentalRelaxation(drifting, ones, 1.0, 0.0, x);
    // From 1, 501 steps of 1 give 502. Equal values also show that a step computes both unknowns
    // from the previous ones; updating in place would give 2 and 3 after the first step.
    EXPECT_EQ(x[0], 502.0);
    EXPECT_EQ(x[1], 502.0);
}
