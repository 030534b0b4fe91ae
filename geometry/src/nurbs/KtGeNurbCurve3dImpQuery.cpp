// NURBS curves: queries.
#include "KtGeBoundBlock3dImp.h"
#include "KtGeEntityId.h"
#include "KtGeLine3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbCurve3dImpUtil.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGePosition3dImp.h"
#include "KtGeScaledTol.h"
#include "PvHeap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <sisl.h>

using KtGeNurbCurveUtil::rangeEnd;
using KtGeNurbCurveUtil::rangeStart;

namespace {

// Samples per knot span that seed the closest-point search next to SISL's extremal points.
constexpr int kNurbClosestSeedsPerSpan = 4;

// The span sampler: how often it looks at the bend of a span whose C'' is not linear, the margin
// it keeps on what it saw, and the most steps it gives one span.
constexpr int kNurbBendProbes = 6;
constexpr double kNurbBendMargin = 1.5;
constexpr double kNurbMaxSpanSteps = 20000.0;

// Chords per knot span that measure a curve whose weights change sign.
constexpr int kNurbPoleChords = 256;

// Evaluates the SISL curve straight, keeping SISL's knot-interval hint between calls.
class NurbProbe
{
public:
    explicit NurbProbe(const SISLCurve &curve) : m_curve(curve) {}

    int dim() const { return m_curve.idim; }

    /// Point then numDeriv derivatives into out (dim values each); false on a SISL error.
    bool eval(double t, int numDeriv, double *out)
    {
        int status = 0;
        s1221(const_cast<SISLCurve *>(&m_curve), numDeriv, t, &m_left, out, &status);
        return status >= 0;
    }

    double gap(double t, const double *point)
    {
        double at[3] = {0.0, 0.0, 0.0};
        if (!eval(t, 0, at))
            return std::numeric_limits<double>::infinity();
        double sum = 0.0;
        for (int k = 0; k < dim(); ++k)
            sum += (at[k] - point[k]) * (at[k] - point[k]);
        return sum;
    }

private:
    const SISLCurve &m_curve;
    int m_left = 0;
};

// Arc length by adaptive Gauss-Legendre quadrature of the speed: a piece is halved until the
// two halves agree with it within its share of the tolerance. The evaluations are budgeted over
// the whole curve and the depth bounded, so a hostile curve gets a bounded answer instead of an
// endless subdivision.
class NurbArcLength
{
public:
    explicit NurbArcLength(NurbProbe &probe) : m_probe(probe) {}

    /// The length of [a, b] within tol.
    double over(double a, double b, double tol)
    {
        const double whole = piece(a, b);
        return refine(a, b, whole, tol, 0);
    }

private:
    static constexpr int kMaxDepth = 40;
    static constexpr int kBudget = 100000;

    double speed(double t)
    {
        double out[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        ++m_evaluations;
        if (!m_probe.eval(t, 1, out))
            return 0.0;
        const int dim = m_probe.dim();
        double sum = 0.0;
        for (int k = 0; k < dim; ++k)
            sum += out[dim + k] * out[dim + k];
        const double v = std::sqrt(sum);
        return std::isfinite(v) ? v : 0.0;
    }

    // Eight-point rule on [a, b].
    double piece(double a, double b)
    {
        static const double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                         0.9602898564975363};
        static const double kWeights[4] = {0.3626837833783620, 0.3137066458778873,
                                           0.2223810344533745, 0.1012285362903763};
        const double mid = 0.5 * (a + b);
        const double half = 0.5 * (b - a);
        double sum = 0.0;
        for (int i = 0; i < 4; ++i)
            sum += kWeights[i] * (speed(mid - half * kNodes[i]) + speed(mid + half * kNodes[i]));
        return sum * half;
    }

    double refine(double a, double b, double whole, double tol, int depth)
    {
        const double mid = 0.5 * (a + b);
        const double left = piece(a, mid);
        const double right = piece(mid, b);
        const double both = left + right;
        if (!(mid > a && mid < b) || depth >= kMaxDepth || m_evaluations > kBudget
            || std::fabs(both - whole) <= tol)
            return both;
        return refine(a, mid, left, 0.5 * tol, depth + 1)
               + refine(mid, b, right, 0.5 * tol, depth + 1);
    }

    NurbProbe &m_probe;
    int m_evaluations = 0;
};

// Newton on (C(t) - P) . C'(t) = 0 from seed, kept inside [lo, hi]; the parameter of the
// least distance met on the way, so that a wild step never makes the answer worse.
double nurbRefineClosest(NurbProbe &probe, const double *point, double seed, double lo, double hi,
                         double &bestGap)
{
    const int dim = probe.dim();
    double t = std::min(std::max(seed, lo), hi);
    double best = t;
    bestGap = std::numeric_limits<double>::infinity();
    const double stall = 4.0 * DBL_EPSILON * std::max({1.0, std::fabs(lo), std::fabs(hi)});
    double values[9];
    for (int iteration = 0; iteration < 30; ++iteration) {
        if (!probe.eval(t, 2, values))
            break;
        double gap = 0.0;
        double g = 0.0;
        double h = 0.0;
        for (int k = 0; k < dim; ++k) {
            const double d = values[k] - point[k];
            gap += d * d;
            g += d * values[dim + k];
            h += values[dim + k] * values[dim + k] + d * values[2 * dim + k];
        }
        if (gap < bestGap) {
            bestGap = gap;
            best = t;
        }
        if (!(h > 0.0) || !std::isfinite(g))
            break;
        const double next = std::min(std::max(t - g / h, lo), hi);
        if (std::fabs(next - t) <= stall)
            break;
        t = next;
    }
    return best;
}

} // namespace

double KtGeNurbCurve3dImp::getExtentsSize() const
{
    // Callers ensure the curve first; without one there is no extent to measure.
    if (!m_pSislCurve)
        return 0.0;
    const SISLCurve *c = m_pSislCurve;
    double lo[3] = {1e20, 1e20, 1e20};
    double hi[3] = {-1e20, -1e20, -1e20};
    const int dim = c->idim;
    for (int i = 0; i < c->in; ++i) {
        for (int k = 0; k < 3; ++k) {
            const double v = k < dim ? c->ecoef[i * dim + k] : 0.0;
            lo[k] = std::min(lo[k], v);
            hi[k] = std::max(hi[k], v);
        }
    }
    return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
}

void KtGeNurbCurve3dImp::getCtrlPntsExtents(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const
{
    const double inf = std::numeric_limits<double>::infinity();
    minPoint.set(inf, inf, inf);
    maxPoint.set(-inf, -inf, -inf);
    ensureSislCurve();
    const int n = numControlPoints();
    for (int i = 0; i < n; ++i) {
        const KtGePoint3d p = controlPointAt(i);
        minPoint.set(std::min(minPoint.x, p.x), std::min(minPoint.y, p.y),
                     std::min(minPoint.z, p.z));
        maxPoint.set(std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y),
                     std::max(maxPoint.z, p.z));
    }
}

KtGeBoundBlock3dImp *KtGeNurbCurve3dImp::orthoBoundBlock() const
{
    KtArray<KtGePoint3d> samples;
    appendSamplePoints(startParam(), endParam(), 1e-6, samples, nullptr);
    if (samples.isEmpty())
        return nullptr;
    auto *block = new KtGeBoundBlock3dImp(samples[0], samples[0]);
    for (int i = 1; i < samples.logicalLength(); ++i)
        block->extend(samples[i]);
    return block;
}

bool KtGeNurbCurve3dImp::appendSpanSamples(double fromParam, double toParam, double eps,
                                           KtArray<KtGePoint3d> &pointArray,
                                           KtArray<double> *paramArray) const
{
    // Each knot span is sampled at even steps short enough for its curvature: a chord of
    // parameter length h strays at most h^2/8 * max|C''| from the curve, so the deviation asked
    // for sets the step directly, with no test evaluations beyond a few per span.
    const SISLCurve &curve = *m_pSislCurve;
    if (!(fromParam <= toParam) || fromParam < rangeStart(&curve) || toParam > rangeEnd(&curve)
        || !(eps > 0.0))
        return false;
    NurbProbe probe(curve);
    const int dim = probe.dim();
    const bool exactBound = curve.ikind == 1 && curve.ik <= 4; // C'' linear on each span
    double values[9];
    const auto append = [&](double t) {
        if (!probe.eval(t, 0, values))
            values[0] = values[1] = values[2] = 0.0;
        pointArray.append(KtGePoint3d(values[0], values[1], dim > 2 ? values[2] : 0.0));
        if (paramArray)
            paramArray->append(t);
    };
    append(fromParam);
    for (int k = curve.ik - 1; k < curve.in; ++k) {
        const double a = std::max(curve.et[k], fromParam);
        const double b = std::min(curve.et[k + 1], toParam);
        if (!(b > a))
            continue;
        double bend = 0.0;
        const int probes = exactBound ? 1 : kNurbBendProbes;
        for (int j = 0; j <= probes; ++j) {
            if (!probe.eval(a + (b - a) * j / probes, 2, values))
                return false;
            double sum = 0.0;
            for (int c = 0; c < dim; ++c)
                sum += values[2 * dim + c] * values[2 * dim + c];
            bend = std::max(bend, std::sqrt(sum));
        }
        if (!exactBound)
            bend *= kNurbBendMargin;
        const double steps = std::ceil((b - a) * std::sqrt(bend / (8.0 * eps)));
        const int n = std::isfinite(steps)
                              ? static_cast<int>(std::min(std::max(steps, 1.0), kNurbMaxSpanSteps))
                              : 1;
        for (int i = 1; i < n; ++i)
            append(a + (b - a) * i / n);
        append(b);
    }
    return true;
}

void KtGeNurbCurve3dImp::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                            KtArray<KtGePoint3d> &pointArray,
                                            KtArray<double> *paramArray) const
{
    if (!ensureSislCurve())
        return;

    double eps;
    bool adaptive = true;
    if (approxEps < 0.0) {
        eps = -approxEps;
    } else {
        // The tolerance follows the size of the control polygon, so that huge and tiny
        // drawings get a comparable number of points.
        const double size = getExtentsSize();
        eps = approxEps == 0.0 ? size / 1000.0 : std::max(approxEps, size * 1e-8);
        eps = std::max(eps, 5e-10);
        adaptive = size != 0.0;
    }

    const double period = rangeEnd(m_pSislCurve) - rangeStart(m_pSislCurve);
    if (period < 0.0 || std::fabs(period) <= 1e-10)
        return;

    if (fromParam > toParam) {
        double unused = 0.0;
        int closed = 0;
        if (!isPeriodic(unused))
            s1364(m_pSislCurve, eps, &closed);
        if (isPeriodic(unused) || closed == 1) {
            // Sampling across the seam of a closed curve: evaluation wraps the parameters.
            while (toParam < fromParam)
                toParam += period;
        }
    }

    if (adaptive) {
        if (!appendSpanSamples(fromParam, toParam, eps, pointArray, paramArray))
            KtGeCurve3dImp::appendSamplePoints(fromParam, toParam, eps, pointArray, paramArray);
        return;
    }
    // Every vertex coincides: the curve is a point, and its ends say all there is.
    pointArray.append(evalPoint(fromParam));
    pointArray.append(evalPoint(toParam));
    if (paramArray) {
        paramArray->append(fromParam);
        paramArray->append(toParam);
    }
}

bool KtGeNurbCurve3dImp::isClosed(const KtGeTol &tol) const
{
    if (!ensureSislCurve())
        return false;
    if (!m_interval.isBounded() && !m_fitPoints.isEmpty()
        && m_fitPoints.first().isEqualTo(m_fitPoints.last(), tol))
        return true;
    return startPoint().isEqualTo(endPoint(), tol);
}

bool KtGeNurbCurve3dImp::isClosedInGeneral(const KtGeTol &tol) const
{
    if (!ensureSislCurve())
        return false;
    double period = 0.0;
    if (isPeriodic(period))
        return true;
    int closed = 0;
    s1364(m_pSislCurve, tol.pointTol(), &closed);
    return closed == 1;
}

bool KtGeNurbCurve3dImp::isPeriodic(double &period) const
{
    if (m_isPeriodic) {
        period = endParam() - startParam();
        return true;
    }
    period = 0.0;
    return false;
}

bool KtGeNurbCurve3dImp::isOn(double param, const KtGeTol &tol) const
{
    const double t = tol.pointTol();
    return param > startParam() + t && param < endParam() - t;
}

bool KtGeNurbCurve3dImp::isLinear(KtGeLine3dImp &line, const KtGeTol &tol) const
{
    if (isClosed(KtGeContext::gTol))
        return false;
    const KtGeLine3dImp candidate(startPoint(), endPoint());
    const int n = numControlPoints();
    for (int i = 0; i < n; ++i) {
        if (!candidate.isOn(controlPointAt(i), tol))
            return false;
    }
    line = candidate;
    return true;
}

bool KtGeNurbCurve3dImp::isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol) const
{
    // The curve lies in the convex hull of its control points, and a curve on a line has every
    // control point on it: the control points decide without sampling the curve.
    if (!ensureSislCurve())
        return false;
    const KtGePoint3d from = startPoint();
    const KtGePoint3d to = endPoint();
    const KtGeTol scaled = KtGeScaledTol::scaledNear(from, to, tol);
    if (from.isEqualTo(to, scaled))
        return false;
    KtGeLinearEnt3dImp candidate;
    candidate.set(from, to, false, false);
    const int n = numControlPoints();
    for (int i = 0; i < n; ++i) {
        if (!candidate.isOn(controlPointAt(i), scaled))
            return false;
    }
    line.set(from, to, false, false);
    return true;
}

bool KtGeNurbCurve3dImp::isPlanar(KtGePlaneImp &plane, const KtGeTol &tol) const
{
    if (m_dimension == 2)
        return true;
    auto [degree, rational, periodic, knots, points, weights] = definitionData();
    const int n = points.logicalLength();
    if (n == 0)
        return false;

    // The extreme points along the axis of the largest spread span the curve best.
    int lo[3] = {0, 0, 0};
    int hi[3] = {0, 0, 0};
    for (int i = 1; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (points[i][k] < points[lo[k]][k])
                lo[k] = i;
            if (points[i][k] > points[hi[k]][k])
                hi[k] = i;
        }
    }
    double spread[3];
    for (int k = 0; k < 3; ++k)
        spread[k] = points[hi[k]][k] - points[lo[k]][k];
    int axis = 2;
    if (spread[0] > spread[1] && spread[0] > spread[2])
        axis = 0;
    else if (spread[1] > spread[2])
        axis = 1;
    const KtGePoint3d a = points[lo[axis]];
    const KtGePoint3d b = points[hi[axis]];
    if (a.isEqualTo(b, KtGeContext::gTol))
        return false;

    const KtGeVector3d d = b - a;
    KtGeVector3d best;
    double bestLen = -1.0;
    for (int i = 0; i < n; ++i) {
        const KtGeVector3d c = d.crossProduct(points[i] - a);
        const double len = c.lengthSqrd();
        if (len > bestLen) {
            bestLen = len;
            best = c;
        }
    }
    const double t = tol.pointTol();
    // Every control point within t of the line AB: a line has no plane of its own.
    if (bestLen <= d.lengthSqrd() * t * t)
        return false;

    const double r = d.length() * t;
    KtGeTol planeTol;
    planeTol.setPointTol(r);
    planeTol.setVectorTol(r);
    plane.set(a + d / 2.0, best.normal(planeTol));
    for (int i = 0; i < n; ++i) {
        if (!plane.isOn(points[i], planeTol))
            return false;
    }
    return true;
}

bool KtGeNurbCurve3dImp::isDegenerate(KtGeImpEntity3d *&degenerateEntity, const KtGeTol &tol) const
{
    // A null placeholder is treated like any other: callers (the facade, the id form) pass
    // null and still need the answer. What the pointer held stays the caller's.
    if (!ensureSislCurve() || m_pSislCurve->in <= 0)
        return true;
    int degenerate = 0;
    int status = 0;
    s1451(m_pSislCurve, tol.pointTol(), &degenerate, &status);
    if (status < 0 || degenerate != 1)
        return false;
    auto *position = new KtGePosition3dImp(controlPointAt(0));
    // The point takes the curve's side: a 2D curve collapses to a 2D position.
    KtGeImpEntity3d::setEntityType(
            *position, isKindOf(KtGe::kEntity3d, true) ? KtGe::kEntity3d : KtGe::kEntity2d,
            KtGe::kPosition3d);
    degenerateEntity = position;
    return true;
}

bool KtGeNurbCurve3dImp::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    // A curve that cannot be built has no degenerate form to name.
    if (!ensureSislCurve())
        return false;
    KtGeImpEntity3d *entity = nullptr;
    if (!isDegenerate(entity, tol) || !entity)
        return false;
    degenerateType = entity->type();
    delete entity;
    return true;
}

double KtGeNurbCurve3dImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    // The parameter of the nearest point of the curve: SISL lists every extremal point of the
    // distance, and the first of them need not be the nearest one.
    return closestParamTo(point, tol);
}

double KtGeNurbCurve3dImp::closestParamTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!ensureSislCurve())
        return 0.0;
    const double lo = startParam();
    const double hi = endParam();
    if (!(lo <= hi) || !std::isfinite(point.x) || !std::isfinite(point.y)
        || !std::isfinite(point.z))
        return lo;
    // A range beyond the knots (a periodic curve read across its seam) takes the general way.
    if (lo < rangeStart(m_pSislCurve) || hi > rangeEnd(m_pSislCurve)) {
        KtGePointOnCurve3dImp onThis;
        KtGeCurve3dImp::getClosestPointTo(point, onThis, tol);
        return onThis.parameter();
    }

    // The search runs on a copy moved near the origin, where SISL keeps its digits.
    double shift[3] = {0.0, 0.0, 0.0};
    const int dim = m_pSislCurve->idim;
    const double coordsFar[3] = {point.x, point.y, point.z};
    for (int k = 0; k < dim; ++k)
        shift[k] = std::round(coordsFar[k]);
    KtGeNurbCurveUtil::SislCurveHolder nearCopy(
            KtGeNurbCurveUtil::shiftedCopy(m_pSislCurve, shift));
    SISLCurve *nearCurve = nearCopy.get() ? nearCopy.get() : m_pSislCurve;
    if (!nearCopy.get())
        shift[0] = shift[1] = shift[2] = 0.0;
    double coords[3] = {point.x - shift[0], point.y - shift[1], point.z - shift[2]};
    NurbProbe probe(*nearCurve);
    // The ends first: the nearest point may be one of them.
    double best = lo;
    double bestGap = probe.gap(lo, coords);
    const double endGap = probe.gap(hi, coords);
    if (endGap < bestGap) {
        bestGap = endGap;
        best = hi;
    }

    KtArray<double> seeds;
    // SISL's extremal points of the distance, from a tolerance scaled to the coordinates.
    const double eps = KtGeScaledTol::equalPoint(
            std::max(KtGeScaledTol::magnitude(point), getExtentsSize()), tol);
    int numPoints = 0;
    double *params = nullptr;
    int numCurves = 0;
    SISLIntcurve **curves = nullptr;
    int status = 0;
    s1953(nearCurve, coords, dim, 0.0, eps, &numPoints, &params, &numCurves, &curves, &status);
    if (status >= 0 && params) {
        for (int i = 0; i < numPoints; ++i)
            seeds.append(params[i]);
    }
    _pvFree(params);
    if (curves)
        freeIntcrvlist(curves, numCurves);

    // A few samples per span guard against an extremum the subdivision missed: the best of
    // them is refined too.
    const int order = m_pSislCurve->ik;
    const double *knots = m_pSislCurve->et;
    double bestSample = lo;
    double bestSampleGap = bestGap;
    for (int k = order - 1; k < m_pSislCurve->in; ++k) {
        const double a = std::max(knots[k], lo);
        const double b = std::min(knots[k + 1], hi);
        if (!(b > a))
            continue;
        for (int j = 1; j < kNurbClosestSeedsPerSpan; ++j) {
            const double t = a + (b - a) * j / kNurbClosestSeedsPerSpan;
            const double gap = probe.gap(t, coords);
            if (gap < bestSampleGap) {
                bestSampleGap = gap;
                bestSample = t;
            }
        }
    }
    seeds.append(bestSample);

    const double same = 1e-9 * (hi - lo);
    for (int i = 0; i < seeds.length(); ++i) {
        bool repeated = false;
        for (int j = 0; j < i && !repeated; ++j)
            repeated = std::fabs(seeds[j] - seeds[i]) <= same;
        if (repeated)
            continue;
        double gap = 0.0;
        const double t = nurbRefineClosest(probe, coords, seeds[i], lo, hi, gap);
        if (gap < bestGap) {
            bestGap = gap;
            best = t;
        }
    }
    return best;
}

bool KtGeNurbCurve3dImp::isOn(const KtGePoint3d &point, double &param, const KtGeTol &tol) const
{
    // The nearest point decides, with the tolerance widened to the rounding of the coordinates.
    param = closestParamTo(point, tol);
    if (!ensureSislCurve())
        return false;
    const KtGeTol scaled = KtGeScaledTol::scaled(KtGeScaledTol::magnitude(point), tol);
    return evalPoint(param).isEqualTo(point, scaled);
}

double KtGeNurbCurve3dImp::length(double fromParam, double toParam, double tol) const
{
    if (!ensureSislCurve())
        return 0.0;
    KtGeNurbCurve3dImp piece(*this);
    piece.hardTrimByParams(fromParam, toParam);
    if (!piece.m_pSislCurve)
        return 0.0;
    // SISL measures by subdividing until polygon and chord agree. Far from the origin the
    // rounding of the coordinates keeps them apart (the recursion then runs until SISL fails
    // on its own subdivision), and on a curve shrunk to a point they never agree at all: the
    // length is taken on a copy moved to the origin, and a polygon of no length answers itself.
    const SISLCurve *c = piece.m_pSislCurve;
    const int dim = c->idim;
    double shift[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < dim; ++k)
        shift[k] = std::round(c->ecoef[k]);
    KtGeNurbCurveUtil::SislCurveHolder nearCopy(KtGeNurbCurveUtil::shiftedCopy(c, shift));
    SISLCurve *nearCurve = nearCopy.get() ? nearCopy.get() : piece.m_pSislCurve;
    double polygon = 0.0;
    double scale = 1.0;
    for (int i = 0; i < nearCurve->in; ++i) {
        double leg = 0.0;
        for (int k = 0; k < dim; ++k) {
            const double v = nearCurve->ecoef[static_cast<size_t>(i) * dim + k];
            scale = std::max(scale, std::fabs(v));
            if (i > 0) {
                const double d = v - nearCurve->ecoef[static_cast<size_t>(i - 1) * dim + k];
                leg += d * d;
            }
        }
        polygon += std::sqrt(leg);
    }
    if (!std::isfinite(polygon))
        return 0.0;
    // Below the rounding of the coordinates the polygon is as good an answer as any.
    if (polygon <= 64.0 * DBL_EPSILON * scale)
        return polygon;
    // Weights of both signs (or a zero one) let the curve run through infinity, where SISL's
    // subdivision never settles: such a curve is measured along a fixed number of chords.
    if (nearCurve->ikind == 2 || nearCurve->ikind == 4) {
        bool positive = true;
        bool negative = true;
        for (int i = 0; i < nearCurve->in; ++i) {
            const double w = nearCurve->rcoef[static_cast<size_t>(i) * (dim + 1) + dim];
            positive = positive && w > 0.0;
            negative = negative && w < 0.0;
        }
        if (!positive && !negative) {
            NurbProbe probe(*nearCurve);
            double sum = 0.0;
            double prev[3] = {0.0, 0.0, 0.0};
            bool havePrev = false;
            for (int k = nearCurve->ik - 1; k < nearCurve->in; ++k) {
                const double a = nearCurve->et[k];
                const double b = nearCurve->et[k + 1];
                if (!(b > a))
                    continue;
                for (int j = 0; j <= kNurbPoleChords; ++j) {
                    double at[3] = {0.0, 0.0, 0.0};
                    if (!probe.eval(a + (b - a) * j / kNurbPoleChords, 0, at)
                        || !std::isfinite(at[0] + at[1] + at[2])) {
                        havePrev = false;
                        continue;
                    }
                    if (havePrev) {
                        double leg = 0.0;
                        for (int c = 0; c < dim; ++c)
                            leg += (at[c] - prev[c]) * (at[c] - prev[c]);
                        sum += std::sqrt(leg);
                    }
                    std::copy_n(at, 3, prev);
                    havePrev = true;
                }
            }
            return std::isfinite(sum) ? sum : 0.0;
        }
    }
    // The speed is integrated span by span (it may kink at a knot), each span taking its share
    // of the tolerance.
    NurbProbe probe(*nearCurve);
    const double lo = nearCurve->et[nearCurve->ik - 1];
    const double hi = nearCurve->et[nearCurve->in];
    const double absTol = std::max(tol, 1e-12 * polygon);
    double result = 0.0;
    NurbArcLength measure(probe);
    for (int k = nearCurve->ik - 1; k < nearCurve->in; ++k) {
        const double a = nearCurve->et[k];
        const double b = nearCurve->et[k + 1];
        if (!(b > a))
            continue;
        result += measure.over(a, b, absTol * (b - a) / (hi - lo));
    }
    return std::isfinite(result) ? result : 0.0;
}

bool KtGeNurbCurve3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *that = dynamic_cast<const KtGeNurbCurve3dImp *>(&other);
    if (!that || that->m_dimension != m_dimension)
        return false;
    if (!m_interval.isEqualAtLower(that->m_interval)
        || !m_interval.isEqualAtUpper(that->m_interval))
        return false;
    if (m_isPeriodic != that->m_isPeriodic || m_evalMode != that->m_evalMode)
        return false;
    const double t = tol.pointTol();

    if (!hasFitData()) {
        const KtGeNurbDefinition a = definitionData();
        const KtGeNurbDefinition b = that->definitionData();
        if (a.degree != b.degree || a.points.logicalLength() != b.points.logicalLength())
            return false;
        for (int i = 0; i < a.points.logicalLength(); ++i) {
            if (!a.points[i].isEqualTo(b.points[i], KtGeContext::gTol))
                return false;
        }
        if (a.weights.logicalLength() != b.weights.logicalLength())
            return false;
        for (int i = 0; i < a.weights.logicalLength(); ++i) {
            if (a.weights[i] != b.weights[i])
                return false;
        }
        if (a.knots.length() != b.knots.length())
            return false;
        for (int i = 0; i < a.knots.length(); ++i) {
            if (std::fabs(a.knots[i] - b.knots[i]) > t)
                return false;
        }
        return true;
    }

    if (!that->hasFitData() || m_fitPoints.logicalLength() != that->m_fitPoints.logicalLength())
        return false;
    for (int i = 0; i < m_fitPoints.logicalLength(); ++i) {
        if (!m_fitPoints[i].isEqualTo(that->m_fitPoints[i], KtGeContext::gTol))
            return false;
    }
    return m_startTangent.isEqualTo(that->m_startTangent, tol)
           && m_endTangent.isEqualTo(that->m_endTangent, tol)
           && std::fabs(m_fitTolerance.pointTol() - that->m_fitTolerance.pointTol()) <= t
           && m_startTangentDefined == that->m_startTangentDefined
           && m_endTangentDefined == that->m_endTangentDefined && m_knotParam == that->m_knotParam;
}

KtGeEntity3d *KtGeNurbCurve3dImp::project(const KtGePlaneImp &projPlane,
                                          const KtGeVector3d &projDir, const KtGeTol &) const
{
    if (!ensureSislCurve())
        return nullptr;
    if (std::fabs(projDir.dotProduct(projPlane.normal())) <= 1e-10)
        return nullptr;

    const int n = numControlPoints();
    KtArray<KtGePoint3d> points(n);
    for (int i = 0; i < n; ++i) {
        const KtGePoint3d p = controlPointAt(i);
        KtGePoint3d image = p;
        if (!projPlane.intersectWith(KtGeLine3dImp(p, projDir), image, KtGeContext::gTol))
            image = p;
        points.append(image);
    }
    KtArray<double> weights;
    const int numW = numWeights();
    for (int i = 0; i < numW; ++i)
        weights.append(weightAt(i));
    try {
        return new KtGeNurbCurve3d(degree(), knots(), points, weights, m_isPeriodic);
    } catch (...) {
        // Queries report no errors: a definition the facade refuses is no projection.
        return nullptr;
    }
}

KtGePoint3d KtGeNurbCurve3dImp::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (!ensureSislCurve())
        return KtGePoint3d::kOrigin;
    return evalPoint(closestParamTo(point, tol));
}

void KtGeNurbCurve3dImp::getClosestPointTo(const KtGePoint3d &point,
                                           KtGePointOnCurve3dImp &pntOnCrv,
                                           const KtGeTol &tol) const
{
    pntOnCrv.setCurve(*this);
    pntOnCrv.setParameter(closestParamTo(point, tol));
}
