// NURBS curves: the SISL curve, its rebuild and evaluation.
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbsUt.h"

#include <algorithm>
#include <cmath>
#include <sisl.h>
#include <vector>

namespace {

// The object whose curve is being rebuilt on this thread. A rebuild runs editors that ensure
// the curve again (dropping the fit data does), which must not start a second rebuild.
thread_local const KtGeNurbCurve3dImp *t_rebuilding = nullptr;

class RebuildGuard
{
public:
    explicit RebuildGuard(const KtGeNurbCurve3dImp *curve) : m_previous(t_rebuilding)
    {
        t_rebuilding = curve;
    }

    ~RebuildGuard() { t_rebuilding = m_previous; }

    RebuildGuard(const RebuildGuard &) = delete;
    RebuildGuard &operator=(const RebuildGuard &) = delete;

private:
    const KtGeNurbCurve3dImp *m_previous;
};

// The parameter range of a built curve; 0, 0 without one.
void sislRange(const SISLCurve *curve, double &start, double &end)
{
    start = 0.0;
    end = 0.0;
    if (curve == nullptr)
        return;
    int status = 0;
    s1363(const_cast<SISLCurve *>(curve), &start, &end, &status);
}

// Boehm insertion of u into a curve of degree p given as knots and coefficients of `stride`
// values per vertex (homogeneous for rational curves), until u is at least p-fold. The run of
// knots equal to u must lie inside the knot vector's full-support part; a run outside it, or
// a u that is no number, leaves the curve as it is.
void raiseMultiplicity(std::vector<double> &knots, std::vector<double> &coef, int stride, int p,
                       double u)
{
    if (!std::isfinite(u))
        return;
    // Each pass adds one knot to the run, so p passes are always enough.
    for (int pass = 0; pass <= p; ++pass) {
        const int count = static_cast<int>(knots.size());
        int first = -1;
        int last = -1;
        for (int i = 0; i < count; ++i) {
            if (knots[i] == u) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        const int s = (first < 0) ? 0 : last - first + 1;
        if (s >= p)
            return;
        int k = last; // the span holding u
        if (first < 0) {
            k = 0;
            while (k + 1 < count && knots[k + 1] <= u)
                ++k;
        }
        const int n = static_cast<int>(coef.size()) / stride;
        // Vertices k - p .. k - s and knots up to k - s + p take part: all must exist.
        if (k - s < 0 || k - s > n - 1 || k - s + p > count - 1)
            return;
        std::vector<double> out(static_cast<size_t>(n + 1) * stride);
        for (int i = 0; i <= n; ++i) {
            double *q = out.data() + static_cast<size_t>(i) * stride;
            if (i <= k - p) {
                std::copy_n(coef.data() + static_cast<size_t>(i) * stride, stride, q);
            } else if (i >= k - s + 1) {
                std::copy_n(coef.data() + static_cast<size_t>(i - 1) * stride, stride, q);
            } else {
                const double alpha = (u - knots[i]) / (knots[i + p] - knots[i]);
                const double *a = coef.data() + static_cast<size_t>(i) * stride;
                const double *b = coef.data() + static_cast<size_t>(i - 1) * stride;
                for (int c = 0; c < stride; ++c)
                    q[c] = alpha * a[c] + (1.0 - alpha) * b[c];
            }
        }
        coef.swap(out);
        knots.insert(knots.begin() + k + 1, u);
    }
}

// Cuts the curve down to [knots[p], knots[n]] with (p + 1)-fold end knots, the form in which a
// curve starts and ends on its control polygon. It also drops the vertices that excess end
// knots make superfluous, which SISL would otherwise shift within its own arrays.
void clampToFullSupport(std::vector<double> &knots, std::vector<double> &coef, int stride, int p)
{
    int n = static_cast<int>(coef.size()) / stride;
    if (n < p + 1)
        return;
    const double a = knots[p];
    raiseMultiplicity(knots, coef, stride, p, a);
    int last = 0;
    for (int i = 0; i < static_cast<int>(knots.size()); ++i) {
        if (knots[i] == a)
            last = i;
    }
    const int drop = last - p;
    if (drop > 0) {
        knots.erase(knots.begin(), knots.begin() + drop);
        coef.erase(coef.begin(), coef.begin() + static_cast<long>(drop) * stride);
    }
    for (int i = 0; i <= p; ++i)
        knots[i] = a;

    n = static_cast<int>(coef.size()) / stride;
    if (n < p + 1)
        return;
    const double b = knots[n];
    raiseMultiplicity(knots, coef, stride, p, b);
    int first = 0;
    const int numKnots = static_cast<int>(knots.size());
    while (first < numKnots && knots[first] != b)
        ++first;
    if (first == numKnots)
        return;
    // first vertices remain, and first + p + 1 knots ending in b repeated p + 1 times.
    coef.resize(static_cast<size_t>(first) * stride);
    knots.resize(static_cast<size_t>(first + p + 1));
    for (int i = first; i <= first + p; ++i)
        knots[i] = b;
}

KtGePoint3d vertexOf(const SISLCurve *curve, int index)
{
    const int dim = curve->idim;
    const double *v = curve->ecoef + static_cast<long>(index) * dim;
    return KtGePoint3d(v[0], dim > 1 ? v[1] : 0.0, dim > 2 ? v[2] : 0.0);
}

} // namespace

bool KtGeNurbCurve3dImp::ensureSislCurve() const
{
    if (m_pSislCurve == nullptr) {
        try {
            updateNurbsData();
        } catch (...) {
            // A definition that cannot be built reads as no curve.
        }
    }
    return m_pSislCurve != nullptr;
}

void KtGeNurbCurve3dImp::set(int degree, const double *knots, int numKnots,
                             const KtGePoint3d *controlPoints, int numControlPoints,
                             const double *weights, bool isPeriodic, bool purgeFit)
{
    // The arrays may belong to this object (the stored definition, the knot cache), and the
    // steps below change those members: work on copies.
    const int m = (knots != nullptr && numKnots > 0) ? numKnots : 0;
    const int n = (controlPoints != nullptr && numControlPoints > 0) ? numControlPoints : 0;
    const int p = degree;
    std::vector<double> U(knots, knots + m);
    std::vector<KtGePoint3d> P(controlPoints, controlPoints + n);
    std::vector<double> W;
    if (weights != nullptr && n > 0)
        W.assign(weights, weights + n);

    // A non-finite knot, point or weight describes no curve, and ordering tests let NaN
    // through: such a definition is refused before anything changes.
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!std::all_of(U.begin(), U.end(), finite) || !std::all_of(W.begin(), W.end(), finite)
        || !std::all_of(P.begin(), P.end(), [&finite](const KtGePoint3d &q) {
               return finite(q.x) && finite(q.y) && finite(q.z);
           }))
        return;

    if (purgeFit)
        purgeFitData();
    m_interval = KtGeInterval(1.e-12);

    if (n == 0) {
        purgeNurbsData();
        m_isKnotsOnly = true;
        m_knotsOnlyDegree = p;
        m_knots.set(m, U.data(), 1.e-9);
        return;
    }

    m_isKnotsOnly = false;
    if (p < 0)
        return;
    for (int i = 1; i < m; ++i) {
        if (U[i - 1] > U[i])
            return;
    }

    const bool rational = !W.empty();
    std::vector<double> sislKnots;
    std::vector<KtGePoint3d> sislPoints;
    std::vector<double> sislWeights;
    const long long lm = m;
    const long long ln = n;
    const long long lp = p;
    if (isPeriodic && lm == ln + 1) {
        // Unrolling repeats the last p points in front; with fewer than p points there is
        // nothing to repeat, so such a definition is refused like any other bad count.
        if (ln < lp)
            return;
        for (int i = n - p; i < n; ++i) {
            sislPoints.push_back(P[i]);
            if (rational)
                sislWeights.push_back(W[i]);
        }
        for (int i = 0; i < n; ++i) {
            sislPoints.push_back(P[i]);
            if (rational)
                sislWeights.push_back(W[i]);
        }
        sislKnots.assign(static_cast<size_t>(n + 2 * p + 1), 0.0);
        for (int i = 0; i <= n; ++i)
            sislKnots[p + i] = U[i];
        for (int j = 0; j < p; ++j) {
            sislKnots[n + p + 1 + j] = sislKnots[n + p + j] + (U[j + 1] - U[j]);
            sislKnots[p - 1 - j] = sislKnots[p - j] - (U[n - j] - U[n - 1 - j]);
        }
    } else if (lm == ln) {
        // Clamping keeps U[p .. n-2] as the inner knots, so it needs more points than the degree.
        if (ln < lp + 1)
            return;
        sislPoints = P;
        sislWeights = W;
        for (int i = 0; i <= p; ++i)
            sislKnots.push_back(U[0]);
        for (int i = p; i <= n - 2; ++i)
            sislKnots.push_back(U[i]);
        for (int i = 0; i <= p; ++i)
            sislKnots.push_back(U[n - 1]);
    } else if (lm == ln + lp + 1) {
        sislPoints = P;
        sislWeights = W;
        sislKnots = U;
    } else {
        return;
    }

    const int vertices = static_cast<int>(sislPoints.size());
    // Fewer vertices than the order describe no spline; SISL would read past the knots.
    if (vertices < p + 1)
        return;

    const int dim = (m_dimension == 2) ? 2 : 3;
    const int stride = rational ? dim + 1 : dim;
    std::vector<double> coef(static_cast<size_t>(vertices) * stride);
    for (int i = 0; i < vertices; ++i) {
        const double w = rational ? sislWeights[i] : 1.0;
        const KtGePoint3d &pt = sislPoints[i];
        double *c = coef.data() + static_cast<size_t>(i) * stride;
        c[0] = pt.x * w;
        c[1] = pt.y * w;
        if (dim == 3)
            c[2] = pt.z * w;
        if (rational)
            c[dim] = w;
    }

    // Unrolling a periodic definition and applying the weights can overflow finite input.
    if (!std::all_of(sislKnots.begin(), sislKnots.end(), finite)
        || !std::all_of(coef.begin(), coef.end(), finite))
        return;
    clampToFullSupport(sislKnots, coef, stride, p);

    if (m_pSislCurve != nullptr)
        freeCurve(m_pSislCurve);
    m_pSislCurve = nullptr;
    const int clampedVertices = static_cast<int>(coef.size()) / stride;
    if (clampedVertices < p + 1)
        return;
    // SISL refuses a first or last knot span of no length, and its error paths then leave their
    // work arrays behind: such a definition describes no curve here either.
    if (sislKnots.size() < static_cast<size_t>(clampedVertices + p + 1))
        return;
    const size_t last = static_cast<size_t>(clampedVertices);
    if (!(sislKnots[p] < sislKnots[p + 1]) || !(sislKnots[last - 1] < sislKnots[last]))
        return;
    m_pSislCurve = newCurve(clampedVertices, p + 1, sislKnots.data(), coef.data(), rational ? 2 : 1,
                            dim, 1);
    if (m_pSislCurve == nullptr)
        return;

    m_isPeriodic = isPeriodic;
    if (isPeriodic)
        makeClosed();
}

void KtGeNurbCurve3dImp::updateNurbsData() const
{
    if (t_rebuilding == this)
        return;
    RebuildGuard guard(this);
    auto *self = const_cast<KtGeNurbCurve3dImp *>(this);
    if (m_fitPoints.length() <= 1) {
        if (!m_defControlPoints.isEmpty())
            self->set(m_defDegree, m_defKnots, m_defControlPoints, m_defWeights, m_defPeriodic);
        return;
    }
    self->rebuildFromFitData();
}

KtGePoint3d KtGeNurbCurve3dImp::evalPoint(double param) const
{
    return evalPoint(param, 0);
}

KtGePoint3d KtGeNurbCurve3dImp::evalPoint(double param, int) const
{
    KtArray<KtGeVector3d> none;
    return evalPoint(param, 0, none);
}

KtGePoint3d KtGeNurbCurve3dImp::evalPoint(double param, int numDeriv,
                                          KtArray<KtGeVector3d> &derivArray) const
{
    derivArray.setLogicalLength(0);
    if (!ensureSislCurve())
        return KtGePoint3d();
    if (numDeriv < 0)
        numDeriv = 0;
    const double u = putParamInBounds(param);
    // SISL refuses a parameter it cannot place among the knots and then leaves its work arrays
    // behind.
    if (!std::isfinite(u))
        return KtGePoint3d();
    const int dim = m_pSislCurve->idim;
    std::vector<double> result(static_cast<size_t>(numDeriv + 1) * dim, 0.0);
    int left = 0;
    int status = 0;
    s1221(m_pSislCurve, numDeriv, u, &left, result.data(), &status);
    if (status < 0)
        return KtGePoint3d();
    auto block = [&](int i) {
        const double *v = result.data() + static_cast<size_t>(i) * dim;
        return KtGeVector3d(v[0], dim > 1 ? v[1] : 0.0, dim > 2 ? v[2] : 0.0);
    };
    const KtGeVector3d point = block(0);
    for (int i = 1; i <= numDeriv; ++i)
        derivArray.append(block(i));
    return KtGePoint3d(point.x, point.y, point.z);
}

double KtGeNurbCurve3dImp::putParamInBounds(double param) const
{
    double a = 0.0;
    double b = 0.0;
    sislRange(m_pSislCurve, a, b);
    if (a > b)
        return 0.0;
    if ((param < a || param > b) && ensureSislCurve()) {
        sislRange(m_pSislCurve, a, b);
        double period = 0.0;
        int closed = 0;
        const bool periodic = isPeriodic(period);
        if (!periodic)
            s1364(m_pSislCurve, m_fitTolerance.pointTol(), &closed);
        // An empty range has no period to wrap by.
        if ((periodic || closed == 1) && b > a)
            param += std::ceil((a - param) / (b - a)) * (b - a);
    }
    if (param < a)
        return a;
    if (param > b)
        return b;
    return param;
}

double KtGeNurbCurve3dImp::startParam() const
{
    if (m_interval.isBoundedBelow())
        return m_interval.lowerBound();
    return startKnotParam();
}

double KtGeNurbCurve3dImp::endParam() const
{
    if (m_interval.isBoundedAbove())
        return m_interval.upperBound();
    return endKnotParam();
}

double KtGeNurbCurve3dImp::startKnotParam() const
{
    double a = 0.0;
    double b = 0.0;
    if (ensureSislCurve())
        sislRange(m_pSislCurve, a, b);
    return a;
}

double KtGeNurbCurve3dImp::endKnotParam() const
{
    double a = 0.0;
    double b = 0.0;
    if (ensureSislCurve())
        sislRange(m_pSislCurve, a, b);
    return b;
}

KtGePoint3d KtGeNurbCurve3dImp::startPoint() const
{
    return evalPoint(startParam());
}

KtGePoint3d KtGeNurbCurve3dImp::endPoint() const
{
    return evalPoint(endParam());
}

void KtGeNurbCurve3dImp::getInterval(KtGeInterval &range) const
{
    range.set(startParam(), endParam());
}

void KtGeNurbCurve3dImp::getInterval(KtGeInterval &range, KtGePoint3d &startPt,
                                     KtGePoint3d &endPt) const
{
    getInterval(range);
    startPt = startPoint();
    endPt = endPoint();
}

bool KtGeNurbCurve3dImp::hasStartPoint(KtGePoint3d &point) const
{
    point = startPoint();
    return true;
}

bool KtGeNurbCurve3dImp::hasEndPoint(KtGePoint3d &point) const
{
    point = endPoint();
    return true;
}

int KtGeNurbCurve3dImp::degree() const
{
    if (m_isKnotsOnly)
        return m_knotsOnlyDegree;
    if (!ensureSislCurve())
        return 0;
    return m_pSislCurve->ik - 1;
}

int KtGeNurbCurve3dImp::order() const
{
    return degree() + 1;
}

int KtGeNurbCurve3dImp::numKnots() const
{
    if (m_isKnotsOnly)
        return m_knots.length();
    if (!ensureSislCurve())
        return 0;
    return m_pSislCurve->ik + m_pSislCurve->in;
}

const KtGeKnotVector &KtGeNurbCurve3dImp::knots() const
{
    if (m_isKnotsOnly)
        return m_knots;
    if (ensureSislCurve())
        m_knots.set(m_pSislCurve->ik + m_pSislCurve->in, m_pSislCurve->et, 1.e-9);
    else
        m_knots.setLogicalLength(0);
    return m_knots;
}

void KtGeNurbCurve3dImp::getKnots(KtGeKnotVector &out) const
{
    if (m_pSislCurve == nullptr) {
        out = m_knots;
        return;
    }
    out.set(m_pSislCurve->ik + m_pSislCurve->in, m_pSislCurve->et, 1.e-9);
}

double KtGeNurbCurve3dImp::knotAt(int index) const
{
    if (m_isKnotsOnly)
        return (index >= 0 && index < m_knots.length()) ? m_knots[index] : 0.0;
    if (!ensureSislCurve())
        return 0.0;
    if (index < 0 || index >= m_pSislCurve->ik + m_pSislCurve->in)
        return 0.0;
    return m_pSislCurve->et[index];
}

KtGeSplineEnt3dImp &KtGeNurbCurve3dImp::setKnotAt(int index, double value)
{
    if (!ensureSislCurve())
        return *this;
    purgeFitData();
    if (m_pSislCurve != nullptr && index >= 0 && index < m_pSislCurve->ik + m_pSislCurve->in)
        m_pSislCurve->et[index] = value;
    return *this;
}

int KtGeNurbCurve3dImp::numControlPoints() const
{
    return ensureSislCurve() ? m_pSislCurve->in : 0;
}

KtGePoint3d KtGeNurbCurve3dImp::controlPointAt(int index) const
{
    if (!ensureSislCurve() || index < 0 || index >= m_pSislCurve->in)
        return KtGePoint3d();
    return vertexOf(m_pSislCurve, index);
}

KtGeSplineEnt3dImp &KtGeNurbCurve3dImp::setControlPointAt(int index, const KtGePoint3d &point)
{
    if (!ensureSislCurve() || index < 0 || index >= m_pSislCurve->in)
        return *this;
    purgeFitData();
    SISLCurve *curve = m_pSislCurve;
    if (curve == nullptr || index >= curve->in)
        return *this;
    const int dim = curve->idim;
    const double coords[3] = {point.x, point.y, point.z};
    double *v = curve->ecoef + static_cast<long>(index) * dim;
    for (int k = 0; k < dim && k < 3; ++k)
        v[k] = coords[k];
    if (curve->ikind == 2 && curve->rcoef != nullptr) {
        double *h = curve->rcoef + static_cast<long>(index) * (dim + 1);
        const double w = h[dim];
        for (int k = 0; k < dim && k < 3; ++k)
            h[k] = coords[k] * w;
    }
    return *this;
}

bool KtGeNurbCurve3dImp::isRational() const
{
    return ensureSislCurve() && m_pSislCurve->ikind == 2;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::makeRational(double weight)
{
    ensureSislCurve();
    purgeFitData();
    if (m_pSislCurve == nullptr)
        return *this;
    auto [deg, rational, periodic, knotVector, points, weights] = definitionData();
    weights.setLogicalLength(points.length());
    for (int i = 0; i < points.length(); ++i)
        weights[i] = weight;
    set(deg, knotVector, points, weights, periodic);
    return *this;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::setWeightAt(int index, double weight)
{
    if (!ensureSislCurve() || index < 0 || index >= m_pSislCurve->in)
        return *this;
    purgeFitData();
    if (!isRational())
        makeRational(1.0);
    SISLCurve *curve = m_pSislCurve;
    if (curve == nullptr || curve->ikind != 2 || curve->rcoef == nullptr || index >= curve->in)
        return *this;
    const int dim = curve->idim;
    const double *v = curve->ecoef + static_cast<long>(index) * dim;
    double *h = curve->rcoef + static_cast<long>(index) * (dim + 1);
    for (int k = 0; k < dim; ++k)
        h[k] = v[k] * weight;
    h[dim] = weight;
    return *this;
}

bool KtGeNurbCurve3dImp::hasFitData() const
{
    return m_fitPoints.length() > 0;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::setEvalMode(bool evalMode)
{
    m_evalMode = evalMode;
    return *this;
}

bool KtGeNurbCurve3dImp::setFitKnotParameterization(KtGe::KnotParameterization knotParam)
{
    m_fitSegments.setLogicalLength(0);
    if (!hasFitData())
        return false;
    m_knotParam = knotParam;
    m_fitKnotParam = knotParam;
    purgeNurbsData();
    return true;
}

KtGeNurbCurve3dImp &KtGeNurbCurve3dImp::setFitData(const KtArray<KtGePoint3d> &fitPoints,
                                                   const KtGeVector3d &startTangent,
                                                   const KtGeVector3d &endTangent,
                                                   KtGe::KnotParameterization knotParam,
                                                   const KtGeTol &fitTolerance)
{
    setFitData(fitPoints, startTangent, endTangent, fitTolerance);
    setFitKnotParameterization(knotParam);
    return *this;
}

bool KtGeNurbCurve3dImp::basisFuns(int span, double param, int deg, KtArray<double> &basis) const
{
    const KtGeKnotVector &K = m_knots;
    basis.setLogicalLength(0);
    if (deg < 0)
        return true;
    for (int j = 0; j <= deg; ++j)
        basis.append(0.0);
    // Spans whose knots reach outside the vector have no basis functions to speak of.
    if (span - deg + 1 < 0 || span + deg >= K.length())
        return true;
    std::vector<double> left(static_cast<size_t>(deg) + 1, 0.0);
    std::vector<double> right(static_cast<size_t>(deg) + 1, 0.0);
    basis[0] = 1.0;
    for (int j = 1; j <= deg; ++j) {
        left[j] = param - K[span + 1 - j];
        right[j] = K[span + j] - param;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denominator = right[r + 1] + left[j - r];
            const double temp = (denominator == 0.0) ? 0.0 : basis[r] / denominator;
            basis[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        basis[j] = saved;
    }
    return true;
}

void KtGeNurbCurve3dImp::compute_Aders_wders(double param, int numDeriv,
                                             KtArray<KtGeVector3d> &aders,
                                             KtArray<double> &wders) const
{
    if (numDeriv < 0)
        numDeriv = 0;
    aders.setLogicalLength(0);
    wders.setLogicalLength(0);
    for (int k = 0; k <= numDeriv; ++k) {
        aders.append(KtGeVector3d(0.0, 0.0, 0.0));
        wders.append(0.0);
    }
    const int p = degree();
    const KtGeKnotVector &U = knots();
    double **ders = nullptr;
    const int span = KtGeNurbsUt::dersBasisFunctions(U, p, param, numDeriv, ders);
    if (span < 0 || ders == nullptr)
        return;
    const int top = numDeriv < p ? numDeriv : p;
    for (int k = 0; k <= top; ++k) {
        KtGeVector3d a(0.0, 0.0, 0.0);
        double w = 0.0;
        for (int j = 0; j <= p; ++j) {
            const int index = span - p + j;
            const KtGePoint3d pt = controlPointAt(index);
            const double wj = weightAt(index);
            a += KtGeVector3d(pt.x, pt.y, pt.z) * (ders[k][j] * wj);
            w += ders[k][j] * wj;
        }
        aders[k] = a;
        wders[k] = w;
    }
    KtGeNurbsUt::delete2DArrayD(ders);
}
