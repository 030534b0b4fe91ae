// B-spline basis functions, the binomial table and small numeric helpers.
#include "KtGeNurbsUt.h"

#include "KtGeKnotVector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <sisl.h>

namespace {

// Span search snaps a parameter this close to either end of the range onto it.
constexpr double kSpanEndTol = 1e-10;
// Knot differences this small are treated as zero-length spans in the derivative table.
constexpr double kZeroKnotSpan = 1e-10;
// a / b overflows once the binary exponents differ by more than this.
constexpr int kMaxExponentGap = 996;
constexpr double kHuge = 1e300;

// The quotient, or 0 when the denominator is within tol of zero: the term of a basis function
// over an empty span vanishes.
double guarded(double numerator, double denominator, double tol)
{
    return std::fabs(denominator) <= tol ? 0.0 : numerator / denominator;
}

// Whether N(i, p) reads only knots of U.
bool basisInRange(const KtGeKnotVector &U, int i, int p)
{
    return p >= 0 && i >= 0 && int64_t(i) + p + 1 < U.length();
}

} // namespace

int KtGeNurbsUt::lookForSpan(double u, const KtGeKnotVector &U, int p)
{
    const int n = U.length();
    // Both ends of the range and at least one span between them must exist.
    if (p < 0 || int64_t(n) < 2 * int64_t(p) + 2)
        return -1;
    const double a = U[p];
    const double b = U[n - p - 1];
    if (std::fabs(u - b) <= kSpanEndTol)
        return n - p - 2;
    if (std::fabs(u - a) <= kSpanEndTol) {
        u = a;
        if (std::fabs(u - b) <= kSpanEndTol)
            return n - p - 2;
    }
    if (!(a <= u && u <= b)) // also rejects NaN
        return -1;
    int low = p;
    int high = n - p - 1;
    // Sorted knots end the bisection within log2(n) rounds; the bound only stops unsorted ones.
    for (int round = 0; round <= n; ++round) {
        const int mid = (low + high) / 2;
        if (u < U[mid])
            high = mid;
        else if (u < U[mid + 1])
            return mid;
        else
            low = mid;
    }
    return -1;
}

void KtGeNurbsUt::basisFunctions(int span, double u, int p, const KtGeKnotVector &U,
                                 KtArray<double> &N)
{
    if (p < 0) {
        N.setLogicalLength(0);
        return;
    }
    N.setLogicalLength(p + 1);
    if (span + 1 - p < 0 || int64_t(span) + p >= U.length()) {
        for (double &v : N)
            v = 0.0;
        return;
    }
    KtArray<double> left(p + 1), right(p + 1);
    left.setLogicalLength(p + 1);
    right.setLogicalLength(p + 1);
    N[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - U[span + 1 - j];
        right[j] = U[span + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

int KtGeNurbsUt::dersBasisFunctions(const KtGeKnotVector &U, int p, double u, int n, double **&ders)
{
    const int span = lookForSpan(u, U, p);
    if (span < 0)
        return -1;
    // Derivatives above the degree vanish and have no row to go to.
    n = std::max(0, std::min(n, p));
    const int size = p + 1;
    ders = new2DArrayD(size, size);
    std::fill(ders[0], ders[0] + size * size, 0.0);

    double **ndu = new2DArrayD(size, size);
    double **a = new2DArrayD(2, size);
    KtArray<double> left(size), right(size);
    left.setLogicalLength(size);
    right.setLogicalLength(size);

    // ndu holds the basis functions in its upper triangle and the knot differences below.
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - U[span + 1 - j];
        right[j] = U[span + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            const double temp = guarded(ndu[r][j - 1], ndu[j][r], kZeroKnotSpan);
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= p; ++j)
        ders[0][j] = ndu[j][p];

    for (int r = 0; r <= p; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = 1.0;
        for (int k = 1; k <= n; ++k) {
            double d = 0.0;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k) {
                a[s2][0] = guarded(a[s1][0], ndu[pk + 1][rk], kZeroKnotSpan);
                d = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = guarded(a[s1][j] - a[s1][j - 1], ndu[pk + 1][rk + j], kZeroKnotSpan);
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = guarded(-a[s1][k - 1], ndu[pk + 1][r], kZeroKnotSpan);
                d += a[s2][k] * ndu[r][pk];
            }
            ders[k][r] = d;
            std::swap(s1, s2);
        }
    }
    double factor = p; // p! / (p - k)!
    for (int k = 1; k <= n; ++k) {
        for (int j = 0; j <= p; ++j)
            ders[k][j] *= factor;
        factor *= p - k;
    }
    delete2DArrayD(ndu);
    delete2DArrayD(a);
    return span;
}

double KtGeNurbsUt::deBoor(const KtGeKnotVector &U, int i, int p, double u)
{
    if (!basisInRange(U, i, p))
        return 0.0;
    if (p == 0) {
        if (U[i] <= u && u < U[i + 1])
            return 1.0;
        // The end of the range belongs to the last span.
        return u == U[i + 1] && u == U.endParam() ? 1.0 : 0.0;
    }
    const double tol = U.tolerance();
    return guarded(u - U[i], U[i + p] - U[i], tol) * deBoor(U, i, p - 1, u)
           + guarded(U[i + p + 1] - u, U[i + p + 1] - U[i + 1], tol) * deBoor(U, i + 1, p - 1, u);
}

double KtGeNurbsUt::deBoorDer(const KtGeKnotVector &U, int i, int p, double u)
{
    if (!basisInRange(U, i, p) || p == 0)
        return 0.0;
    const double tol = U.tolerance();
    return guarded((u - U[i]) * deBoorDer(U, i, p - 1, u) + deBoor(U, i, p - 1, u), U[i + p] - U[i],
                   tol)
           + guarded((U[i + p + 1] - u) * deBoorDer(U, i + 1, p - 1, u)
                             - deBoor(U, i + 1, p - 1, u),
                     U[i + p + 1] - U[i + 1], tol);
}

double KtGeNurbsUt::deBoor2Der(const KtGeKnotVector &U, int i, int p, double u)
{
    if (!basisInRange(U, i, p) || p <= 1)
        return 0.0;
    const double tol = U.tolerance();
    return guarded((u - U[i]) * deBoor2Der(U, i, p - 1, u) + 2.0 * deBoorDer(U, i, p - 1, u),
                   U[i + p] - U[i], tol)
           + guarded((U[i + p + 1] - u) * deBoor2Der(U, i + 1, p - 1, u)
                             - 2.0 * deBoorDer(U, i + 1, p - 1, u),
                     U[i + p + 1] - U[i + 1], tol);
}

int KtGeNurbsUt::binCoef(KtArray<int> &table, int &rows, int n, int k)
{
    const int m = std::max(n, k);
    if (m <= 0)
        return -1;
    // Outside Pascal's triangle: the entry would belong to another row or lie before the table.
    if (k > n || k < 0)
        return 0;
    const int64_t needed = (int64_t(m) + 6) * (int64_t(m) + 7) / 2;
    if (needed > INT_MAX)
        return -1;
    // A row count the table cannot hold is treated as a fresh table.
    if (rows >= 0 && int64_t(table.length()) < (int64_t(rows) + 1) * (int64_t(rows) + 2) / 2)
        rows = -1;
    if (rows < m) {
        if (table.length() < needed)
            table.setLogicalLength(int(needed));
        if (rows < 0) {
            table[0] = table[1] = table[2] = 1;
            rows = 1;
        }
        for (int r = rows + 1; r <= m + 5; ++r) {
            const int start = r * (r + 1) / 2;
            const int above = (r - 1) * r / 2;
            table[start] = table[start + r] = 1;
            // Entries beyond int saturate instead of overflowing.
            for (int c = 1; c < r; ++c)
                table[start + c] = int(std::min<int64_t>(
                        int64_t(table[above + c - 1]) + table[above + c], INT_MAX));
        }
        rows = m + 5;
    }
    return table[n * (n + 1) / 2 + k];
}

double KtGeNurbsUt::safeDivide(double a, double b)
{
    if (a == 0.0)
        return 0.0;
    if (b != 0.0) {
        int ea = 0, eb = 0;
        std::frexp(a, &ea);
        std::frexp(b, &eb);
        if (ea - eb <= kMaxExponentGap)
            return a / b;
    }
    return (a < 0.0) != (b < 0.0) ? -kHuge : kHuge;
}

double **KtGeNurbsUt::new2DArrayD(int rows, int columns)
{
    if (rows < 1 || columns < 1)
        return nullptr;
    double **m = new double *[size_t(rows) + 1];
    double *block = new double[size_t(rows) * size_t(columns)];
    for (int i = 0; i < rows; ++i)
        m[i] = block + size_t(columns) * size_t(i);
    m[rows] = nullptr;
    return m;
}

void KtGeNurbsUt::delete2DArrayD(double **&m)
{
    if (m != nullptr) {
        delete[] m[0];
        delete[] m;
    }
    m = nullptr;
}

void getSislCurveDefinitionData(const SISLCurve *c, int &degree, KtArray<double> &knots,
                                KtArray<KtGePoint3d> &points, KtArray<double> &weights)
{
    // Only three-dimensional curves are read; anything else leaves the outputs as they were.
    if (!c || c->idim != 3 || c->ik < 1 || c->in < 0 || !c->et || (c->in > 0 && !c->ecoef))
        return;
    const int order = c->ik;
    const int count = c->in;
    knots.setLogicalLength(order + count);
    for (int k = 0; k < order + count; ++k)
        knots[k] = c->et[k];
    points.setLogicalLength(count);
    for (int k = 0; k < count; ++k)
        points[k].set(c->ecoef[3 * k], c->ecoef[3 * k + 1], c->ecoef[3 * k + 2]);
    if (c->ikind == 2 && c->rcoef) {
        weights.setLogicalLength(count);
        for (int k = 0; k < count; ++k)
            weights[k] = c->rcoef[4 * k + 3];
    }
    degree = order - 1;
}
