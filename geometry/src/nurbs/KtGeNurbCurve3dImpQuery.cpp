// NURBS curves: queries.
#include "KtGeBoundBlock3dImp.h"
#include "KtGeEntityId.h"
#include "KtGeLine3dImp.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbCurve3dImpUtil.h"
#include "KtGePlaneImp.h"
#include "KtGePosition3dImp.h"
#include "PvHeap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sisl.h>

using KtGeNurbCurveUtil::rangeEnd;
using KtGeNurbCurveUtil::rangeStart;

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
    if (!ensureSislCurve())
        return 0.0;
    double coords[3] = {point.x, point.y, point.z};
    const int dim = m_pSislCurve->idim;
    const double t = tol.pointTol();
    double param = 0.0;
    double dist = 0.0;
    int status = 0;
    s1957(m_pSislCurve, coords, dim, 0.0, t, &param, &dist, &status);
    if (status >= 0 && dist <= t)
        return param;

    // The iteration may settle in a local minimum: ask for every closest point instead.
    int numPoints = 0;
    double *params = nullptr;
    int numCurves = 0;
    SISLIntcurve **curves = nullptr;
    s1953(m_pSislCurve, coords, dim, 0.0, t, &numPoints, &params, &numCurves, &curves, &status);
    if (numPoints > 0 && params)
        param = params[0];
    _pvFree(params);
    if (curves)
        freeIntcrvlist(curves, numCurves);
    return param;
}

double KtGeNurbCurve3dImp::length(double fromParam, double toParam, double tol) const
{
    if (!ensureSislCurve())
        return 0.0;
    KtGeNurbCurve3dImp piece(*this);
    piece.hardTrimByParams(fromParam, toParam);
    if (!piece.m_pSislCurve)
        return 0.0;
    double result = 0.0;
    int status = 0;
    s1240(piece.m_pSislCurve, std::max(1e-6, tol), &result, &status);
    return result;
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

// The operations below add nothing to the spline base's generic versions.
