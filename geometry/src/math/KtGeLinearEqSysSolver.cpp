// Thomas, corner-reduction and relaxation solvers of the spline fitting code.
#include "KtGeLinearEqSysSolver.h"

#include "KtGeMatrix.h"
#include "KtGePoint3d.h"
#include "KtGeTriDiagonalMatrix.h"
#include "KtGeVector.h"

#include <algorithm>
#include <cmath>

namespace {

// Iteration counter of the relaxation runs from 0 to this value inclusive.
constexpr int kLastRelaxationStep = 500;

KtGePoint3d scaled(const KtGePoint3d &p, double f)
{
    return KtGePoint3d(p.x * f, p.y * f, p.z * f);
}

// rhs - f·p, coordinate by coordinate.
KtGePoint3d minusScaled(const KtGePoint3d &rhs, double f, const KtGePoint3d &p)
{
    return KtGePoint3d(rhs.x - f * p.x, rhs.y - f * p.y, rhs.z - f * p.z);
}

// The Thomas elimination over n >= 1 rows whose bands a(i), b(i), c(i) the callers read from
// their own storage. One row is the plain quotient: the elimination proper needs two.
template <class A, class B, class C>
void thomas(int n, A a, B b, C c, const KtGePoint3d *rhs, KtGePoint3d *x)
{
    if (n == 1) {
        x[0] = scaled(rhs[0], 1.0 / b(0));
        return;
    }
    KtArray<double> cp(n);
    KtArray<KtGePoint3d> dp(n);
    cp.setLogicalLength(n);
    dp.setLogicalLength(n);
    cp[0] = -c(0) / b(0);
    dp[0] = scaled(rhs[0], 1.0 / b(0));
    for (int i = 1; i <= n - 2; ++i) {
        const double q = a(i) * cp[i - 1] + b(i);
        cp[i] = -c(i) / q;
        dp[i] = scaled(minusScaled(rhs[i], a(i), dp[i - 1]), 1.0 / q);
    }
    const int last = n - 1;
    x[last] = scaled(minusScaled(rhs[last], a(last), dp[last - 1]),
                     1.0 / (a(last) * cp[last - 1] + b(last)));
    for (int i = n - 2; i >= 0; --i) {
        const KtGePoint3d &next = x[i + 1];
        x[i] = KtGePoint3d(dp[i].x + cp[i] * next.x, dp[i].y + cp[i] * next.y,
                           dp[i].z + cp[i] * next.z);
    }
}

// Row r, column c (at() takes the column first).
double entry(const KtGeMatrix &m, int r, int c)
{
    return m.at(c, r);
}

// m without row and column k.
KtGeMatrix without(const KtGeMatrix &m, int k)
{
    const int n = m.dim();
    KtGeMatrix sub(n - 1);
    for (int r = 0, sr = 0; r < n; ++r) {
        if (r == k)
            continue;
        for (int c = 0, sc = 0; c < n; ++c) {
            if (c == k)
                continue;
            sub.at(sc, sr) = entry(m, r, c);
            ++sc;
        }
        ++sr;
    }
    return sub;
}

} // namespace

void KtGeLinearEqSysSolver::solveThomas(const KtGeTriDiagonalMatrix &m,
                                        const KtArray<KtGePoint3d> &rhs,
                                        KtArray<KtGePoint3d> &solution)
{
    const int n = m.n;
    if (n <= 0 || m.band == nullptr || rhs.length() < n || solution.length() < n)
        return;
    const double *band = m.band;
    // Row 0 is b0, c0; row i > 0 starts at 3i - 1 with a_i.
    auto a = [band](int i) { return band[3 * i - 1]; };
    auto b = [band](int i) { return i == 0 ? band[0] : band[3 * i]; };
    auto c = [band](int i) { return i == 0 ? band[1] : band[3 * i + 1]; };
    thomas(n, a, b, c, rhs.asArrayPtr(), solution.asArrayPtr());
}

void KtGeLinearEqSysSolver::solveThomas(const KtGeMatrix &m, const KtArray<KtGePoint3d> &rhs,
                                        KtArray<KtGePoint3d> &solution)
{
    const int n = m.dim();
    if (n <= 0 || rhs.length() < n || solution.length() < n)
        return;
    KtGeMatrix work(m);
    KtArray<KtGePoint3d> right(rhs);
    KtGePoint3d *pRight = right.asArrayPtr();
    KtGePoint3d *pSolution = solution.asArrayPtr();
    while (work.dim() > 0 && cornerSimplify(work, pRight, pSolution)) {
    }
    const int rest = work.dim();
    if (rest == 0)
        return;
    auto a = [&work](int i) { return entry(work, i, i - 1); };
    auto b = [&work](int i) { return entry(work, i, i); };
    auto c = [&work](int i) { return entry(work, i, i + 1); };
    thomas(rest, a, b, c, pRight, pSolution);
}

bool KtGeLinearEqSysSolver::cornerSimplify(KtGeMatrix &m, KtGePoint3d *&rhs, KtGePoint3d *&solution)
{
    const int n = m.dim();
    if (n == 0)
        return false;

    // Exact zeros on purpose: only an equation that is truly decoupled may be taken out.
    bool topDecoupled = entry(m, 0, 0) != 0.0;
    for (int c = 1; c < n && topDecoupled; ++c)
        topDecoupled = entry(m, 0, c) == 0.0;
    if (topDecoupled) {
        solution[0] = scaled(rhs[0], 1.0 / entry(m, 0, 0));
        for (int j = 1; j < n; ++j)
            rhs[j] = minusScaled(rhs[j], entry(m, j, 0), solution[0]);
        ++rhs;
        ++solution;
        m = without(m, 0);
        return true;
    }

    const int last = n - 1;
    for (int c = 0; c < last; ++c)
        if (entry(m, last, c) != 0.0)
            return false;
    if (entry(m, last, last) == 0.0)
        return false;
    solution[last] = scaled(rhs[last], 1.0 / entry(m, last, last));
    for (int i = 0; i < last; ++i)
        rhs[i] = minusScaled(rhs[i], entry(m, i, last), solution[last]);
    m = without(m, last);
    return true;
}

void KtGeLinearEqSysSolver::solveSequentalRelaxation(const KtGeMatrix &a, const KtGeVector &b,
                                                     double omega, double epsilon, KtGeVector &x)
{
    const int n = a.dim();
    if (b.length() < n)
        return;
    // x = B x + b' with B = -A / diag(A) off the diagonal and b' = b / diag(A).
    KtGeMatrix iter(n);
    KtGeVector shift(n);
    for (int i = 0; i < n; ++i) {
        const double d = entry(a, i, i);
        for (int k = 0; k < n; ++k)
            iter.at(k, i) = k == i ? 0.0 : -entry(a, i, k) / d;
        shift[i] = b[i] / d;
    }
    x.setLength(n);
    for (int i = 0; i < n; ++i)
        x[i] = b[i];

    for (int step = 0; step <= kLastRelaxationStep; ++step) {
        const KtGeVector previous(x);
        KtGeVector t(x);
        t *= iter;
        t += shift;
        double change = 0.0;
        for (int i = 0; i < n; ++i) {
            x[i] = omega * t[i] + (1.0 - omega) * previous[i];
            change = std::max(change, std::fabs(previous[i] - x[i]));
        }
        if (change <= epsilon)
            break;
    }
}
