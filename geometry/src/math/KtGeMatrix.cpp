// Dense square matrix of the linear solvers.
#include "KtGeMatrix.h"

#include "KtGePoint3d.h"

#include <cmath>
#include <utility>

namespace {

// Below this a pivot counts as zero: the matrix is singular.
constexpr double kSingularPivot = 1e-99;
// What a failed inversion leaves in the rows and columns it did not reach.
constexpr double kSingularMarker = 1e300;

} // namespace

KtGeMatrix::KtGeMatrix() : m_dim(0) {}

KtGeMatrix::KtGeMatrix(int n) : m_dim(n > 0 ? n : 0)
{
    m_data.setLogicalLength(m_dim * m_dim);
}

KtGeMatrix::~KtGeMatrix() = default;

KtGeMatrix &KtGeMatrix::MakeI()
{
    for (int r = 0; r < m_dim; ++r)
        for (int c = 0; c < m_dim; ++c)
            m_data[r * m_dim + c] = r == c ? 1.0 : 0.0;
    return *this;
}

KtGeMatrix &KtGeMatrix::operator+=(const KtGeMatrix &other)
{
    if (other.m_dim != m_dim)
        return *this;
    for (int i = 0; i < m_dim * m_dim; ++i)
        m_data[i] += other.m_data[i];
    return *this;
}

bool KtGeMatrix::inverse()
{
    const int n = m_dim;
    auto a = [this, n](int r, int c) -> double & { return m_data[r * n + c]; };
    KtArray<int> pivotRow(n), pivotCol(n);
    KtArray<bool> used(n);
    pivotRow.setLogicalLength(n);
    pivotCol.setLogicalLength(n);
    used.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        used[i] = false;

    for (int step = 0; step < n; ++step) {
        // Full pivoting: the largest entry among the rows and columns not yet used; on a tie
        // the one found first (highest indexes) stays.
        double big = 0.0;
        int row = -1, col = -1;
        for (int c = n - 1; c >= 0; --c) {
            if (used[c])
                continue;
            for (int r = n - 1; r >= 0; --r) {
                if (!used[r] && std::fabs(a(r, c)) > big) {
                    big = std::fabs(a(r, c));
                    row = r;
                    col = c;
                }
            }
        }
        if (row < 0 || big < kSingularPivot) {
            for (int k = 0; k < n; ++k) {
                if (used[k])
                    continue;
                for (int t = 0; t < n; ++t) {
                    a(k, t) = kSingularMarker;
                    a(t, k) = kSingularMarker;
                }
            }
            return false;
        }
        used[col] = true;
        if (row != col)
            for (int t = 0; t < n; ++t)
                std::swap(a(row, t), a(col, t));
        pivotRow[step] = row;
        pivotCol[step] = col;

        const double p = a(col, col);
        a(col, col) = 1.0;
        for (int t = 0; t < n; ++t)
            a(col, t) /= p;
        for (int r = 0; r < n; ++r) {
            if (r == col)
                continue;
            const double f = a(r, col);
            a(r, col) = 0.0;
            for (int t = 0; t < n; ++t)
                a(r, t) -= a(col, t) * f;
        }
    }
    // Undo the row swaps as column swaps, last first.
    for (int step = n - 1; step >= 0; --step) {
        if (pivotRow[step] != pivotCol[step])
            for (int r = 0; r < n; ++r)
                std::swap(a(r, pivotRow[step]), a(r, pivotCol[step]));
    }
    return true;
}

bool KtGeMatrix::mult(const KtArray<KtGePoint3d> &in, KtArray<KtGePoint3d> &out) const
{
    const int n = m_dim;
    if (in.length() != n || out.length() != n)
        return false;
    KtArray<KtGePoint3d> result(n); // in and out may be one array
    result.setLogicalLength(n);
    for (int i = 0; i < n; ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        for (int j = 0; j < n; ++j) {
            const double m = m_data[i * n + j];
            x += m * in[j].x;
            y += m * in[j].y;
            z += m * in[j].z;
        }
        result[i].set(x, y, z);
    }
    for (int i = 0; i < n; ++i)
        out[i] = result[i];
    return true;
}
