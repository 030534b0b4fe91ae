// NURBS curves: control-point editing and the direct data entry.
#include "KtGeMatrix2d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbsUt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Below this ratio of |det| to the product of the row lengths a 2 × 2 condition system counts
// as singular: its rows are parallel to within about 1e-12 radians.
constexpr double kSingularRatio = 1e-12;

// Builds the curve when it is missing and reads its definition; false when there is no curve.
bool readBack(const KtGeNurbCurve3dImp &curve, KtGeNurbDefinition &def)
{
    if (curve.numControlPoints() <= 0)
        return false;
    def = curve.definitionData();
    if (!def.rational)
        def.weights.setLogicalLength(0);
    else if (def.weights.length() != def.points.length())
        return false;
    return !def.points.isEmpty();
}

bool isFinite(const KtGeVector3d &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The inverse of the 2 × 2 matrix m; false when it is singular or not finite.
bool invert2x2(const double (&m)[2][2], double (&inv)[2][2])
{
    const double scale = std::hypot(m[0][0], m[0][1]) * std::hypot(m[1][0], m[1][1]);
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (!std::isfinite(det) || !std::isfinite(scale) || !(std::fabs(det) > kSingularRatio * scale))
        return false;
    KtGeMatrix2d block;
    block(0, 0) = m[0][0];
    block(0, 1) = m[0][1];
    block(1, 0) = m[1][0];
    block(1, 1) = m[1][1];
    block.invert();
    inv[0][0] = block(0, 0);
    inv[0][1] = block(0, 1);
    inv[1][0] = block(1, 0);
    inv[1][1] = block(1, 1);
    return true;
}

} // namespace

void KtGeNurbCurve3dImp::setData(int degree, const KtArray<KtGePoint3d> &controlPoints,
                                 const KtGeKnotVector &knots, const KtArray<double> &weights,
                                 const KtArray<KtGePoint3d> &fitPoints,
                                 const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                                 bool startTangentDefined, bool endTangentDefined, bool isPeriodic,
                                 const KtGeTol &fitTolerance)
{
    set(degree, knots, controlPoints, weights, isPeriodic);
    // The curve just built stays until something purges it; a rebuild then follows the fit data.
    adoptFitPoints(fitPoints);
    m_startTangent = startTangent;
    m_endTangent = endTangent;
    m_startTangentDefined = startTangentDefined;
    m_endTangentDefined = endTangentDefined;
    m_fitTolerance = fitTolerance;
}

void KtGeNurbCurve3dImp::setKnotTolerance(double) {}

bool KtGeNurbCurve3dImp::addControlPointAt(double newKnot, const KtGePoint3d &point, double weight)
{
    KtGeNurbDefinition def;
    if (!readBack(*this, def))
        return false;
    KtGeKnotVector &U = def.knots;
    const int p = def.degree;
    const int len = U.length();
    if (len == 0 || !(newKnot > U[0] && newKnot < U[len - 1]))
        return false;
    const int span = KtGeNurbsUt::lookForSpan(newKnot, U, p);
    if (span < 0)
        return false;
    // The point goes beside the span's control points, towards whichever end of the first or
    // last span the parameter lies closer to.
    int g = span - p + 1;
    const double third = (U[span + 1] - U[span]) / 3.0;
    if (span == p && newKnot - U[span] > third)
        g = span - p + 2;
    else if (span == len - p - 2 && third > U[len - p - 1] - newKnot)
        g = span - p + 2;
    g = std::max(0, std::min(g, def.points.length()));

    def.points.insertAt(g, point);
    if (def.rational)
        def.weights.insertAt(g, weight);
    U.insert(newKnot);
    purgeFitData();
    try {
        set(p, U, def.points, def.weights, def.periodic);
    } catch (const wchar_t *) {
        return false;
    }
    return true;
}

bool KtGeNurbCurve3dImp::deleteControlPointAt(int index)
{
    KtGeNurbDefinition def;
    if (!readBack(*this, def))
        return false;
    const int n = def.points.length();
    if (index < 0 || index >= n)
        return false;
    const int p = def.degree;
    const int len = def.knots.length();
    int b;
    if (index < 2)
        b = p + 1;
    else if (index + p < len - p - 2)
        b = index + p + 1;
    else
        b = len - p - 2;

    def.points.removeAt(index);
    if (def.rational)
        def.weights.removeAt(index);
    def.knots.removeAt(b);
    purgeFitData();
    try {
        set(p, def.knots, def.points, def.weights, def.periodic);
    } catch (const wchar_t *) {
        return false;
    }
    return true;
}

bool KtGeNurbCurve3dImp::modifyPositionAndTangent(double param, const KtGePoint3d &point,
                                                  const KtGeVector3d *tangent)
{
    KtGeNurbDefinition def;
    if (!readBack(*this, def))
        return false;
    const int p = def.degree;
    const int k = tangent != nullptr ? 2 : 1;
    if (p + 1 < k)
        return false;
    double **ders = nullptr;
    const int span = KtGeNurbsUt::dersBasisFunctions(def.knots, p, param, k - 1, ders);
    if (span < 0)
        return false;
    const int first = span - p;
    if (first < 0 || span >= def.points.length()) {
        KtGeNurbsUt::delete2DArrayD(ders);
        return false;
    }

    // Condition matrix: the basis functions at the parameter and, with a tangent, their
    // derivatives (the rational ones when the curve has weights).
    const int cols = p + 1;
    std::vector<double> A[2] = {std::vector<double>(cols, 0.0), std::vector<double>(cols, 0.0)};
    for (int j = 0; j < cols; ++j) {
        A[0][j] = ders[0][j];
        if (k == 2)
            A[1][j] = ders[1][j];
    }
    KtGeNurbsUt::delete2DArrayD(ders);
    if (def.rational) {
        double S0 = 0.0;
        double S1 = 0.0;
        for (int j = 0; j < cols; ++j) {
            S0 += A[0][j] * def.weights[first + j];
            S1 += A[1][j] * def.weights[first + j];
        }
        // Weights that cancel at the parameter leave the rational basis undefined there.
        if (!std::isfinite(S0) || S0 == 0.0)
            return false;
        for (int j = 0; j < cols; ++j) {
            const double w = def.weights[first + j];
            A[0][j] = A[0][j] * w / S0;
            A[1][j] = (A[1][j] * w - A[0][j] * S1) / S0;
        }
    }

    // B, the least-norm right inverse of A: A⁻¹ when A is square, else Aᵀ (A Aᵀ)⁻¹.
    std::vector<double> B[2] = {std::vector<double>(cols, 0.0), std::vector<double>(cols, 0.0)};
    const bool square = k == cols;
    if (k == 1) {
        double a = 0.0;
        if (square) {
            a = A[0][0];
        } else {
            for (int j = 0; j < cols; ++j)
                a += A[0][j] * A[0][j];
        }
        if (!std::isfinite(a) || a == 0.0)
            return false;
        for (int j = 0; j < cols; ++j)
            B[0][j] = (square ? 1.0 : A[0][j]) / a;
    } else {
        double M[2][2];
        if (square) {
            M[0][0] = A[0][0];
            M[0][1] = A[0][1];
            M[1][0] = A[1][0];
            M[1][1] = A[1][1];
        } else {
            for (int r = 0; r < 2; ++r) {
                for (int c = 0; c < 2; ++c) {
                    double sum = 0.0;
                    for (int j = 0; j < cols; ++j)
                        sum += A[r][j] * A[c][j];
                    M[r][c] = sum;
                }
            }
        }
        double inv[2][2];
        if (!invert2x2(M, inv))
            return false;
        // B[m][j] is the entry of row j, column m of the (p + 1) × k matrix.
        for (int j = 0; j < cols; ++j) {
            for (int m = 0; m < 2; ++m) {
                if (square) {
                    B[m][j] = inv[j][m];
                } else {
                    B[m][j] = A[0][j] * inv[0][m] + A[1][j] * inv[1][m];
                }
            }
        }
    }

    KtGeVector3d D[2];
    D[0] = point - evalPoint(param);
    if (k == 2) {
        KtArray<KtGeVector3d> derivs;
        evalPoint(param, 1, derivs);
        if (derivs.isEmpty())
            return false;
        D[1] = *tangent - derivs[0];
    }
    KtArray<KtGeVector3d> moves(cols);
    moves.setLogicalLength(cols);
    for (int j = 0; j < cols; ++j) {
        KtGeVector3d move(0, 0, 0);
        for (int m = 0; m < k; ++m)
            move += D[m] * B[m][j];
        // Refuse rather than write non-finite control points.
        if (!isFinite(move))
            return false;
        moves[j] = move;
    }
    for (int j = 0; j < cols; ++j)
        def.points[first + j] += moves[j];
    try {
        set(p, def.knots, def.points, def.weights, def.periodic);
    } catch (const wchar_t *) {
        return false;
    }
    return true;
}
