// NURBS surface facade: every operation forwards to the implementation.
#include "KtGeNurbSurface.h"

#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbSurfaceImp.h"
#include "PvAssert.h"

namespace {

KtGeNurbSurfaceImp &nurbImp(KtGeImpEntity3d *imp)
{
    PV_ASSERT(imp && "NURBS surface facade without an implementation");
    return *static_cast<KtGeNurbSurfaceImp *>(imp);
}

// The curve's implementation when it is a NURBS curve; null for an empty facade or another kind.
KtGeNurbCurve3dImp *curveImp(KtGeNurbCurve3d &curve)
{
    KtGeImpEntity3d *imp = KtGeImpEntity3d::getImpl(&curve);
    return dynamic_cast<KtGeNurbCurve3dImp *>(imp);
}

} // namespace

KtGeNurbSurface::KtGeNurbSurface()
{
    auto *imp = new KtGeNurbSurfaceImp();
    imp->setApiGeEntityAndTypeId(this, KtGe::kNurbSurface);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeNurbSurface::KtGeNurbSurface(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                 int numControlPointsInU, int numControlPointsInV,
                                 const KtGePoint3d controlPoints[], const double weights[],
                                 const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                                 const KtGeTol &tol)
{
    auto *imp = new KtGeNurbSurfaceImp(degreeInU, degreeInV, propsInU, propsInV,
                                       numControlPointsInU, numControlPointsInV, controlPoints,
                                       weights, uKnots, vKnots, tol);
    imp->setApiGeEntityAndTypeId(this, KtGe::kNurbSurface);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeNurbSurface::KtGeNurbSurface(const KtGeNurbSurface &source) : KtGeSurface(source) {}

KtGeNurbSurface &KtGeNurbSurface::operator=(const KtGeNurbSurface &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

bool KtGeNurbSurface::isRationalInU() const
{
    return nurbImp(m_pImpl).isRationalInU();
}

bool KtGeNurbSurface::isPeriodicInU(double &period) const
{
    return nurbImp(m_pImpl).isPeriodicInU(period);
}

bool KtGeNurbSurface::isRationalInV() const
{
    return nurbImp(m_pImpl).isRationalInV();
}

bool KtGeNurbSurface::isPeriodicInV(double &period) const
{
    return nurbImp(m_pImpl).isPeriodicInV(period);
}

int KtGeNurbSurface::singularityInU() const
{
    return nurbImp(m_pImpl).singularityInU();
}

int KtGeNurbSurface::singularityInV() const
{
    return nurbImp(m_pImpl).singularityInV();
}

int KtGeNurbSurface::degreeInU() const
{
    return nurbImp(m_pImpl).degreeInU();
}

int KtGeNurbSurface::numControlPointsInU() const
{
    return nurbImp(m_pImpl).numControlPointsInU();
}

int KtGeNurbSurface::degreeInV() const
{
    return nurbImp(m_pImpl).degreeInV();
}

int KtGeNurbSurface::numControlPointsInV() const
{
    return nurbImp(m_pImpl).numControlPointsInV();
}

void KtGeNurbSurface::getControlPoints(KtArray<KtGePoint3d> &controlPoints) const
{
    nurbImp(m_pImpl).getControlPoints(controlPoints);
}

void KtGeNurbSurface::getWeights(KtArray<double> &weights) const
{
    nurbImp(m_pImpl).getWeights(weights);
}

int KtGeNurbSurface::numKnotsInU() const
{
    return nurbImp(m_pImpl).numKnotsInU();
}

void KtGeNurbSurface::getUKnots(KtGeKnotVector &uKnots) const
{
    nurbImp(m_pImpl).getUKnots(uKnots);
}

int KtGeNurbSurface::numKnotsInV() const
{
    return nurbImp(m_pImpl).numKnotsInV();
}

void KtGeNurbSurface::getVKnots(KtGeKnotVector &vKnots) const
{
    nurbImp(m_pImpl).getVKnots(vKnots);
}

void KtGeNurbSurface::getDefinition(int &degreeInU, int &degreeInV, int &propsInU, int &propsInV,
                                    int &numControlPointsInU, int &numControlPointsInV,
                                    KtArray<KtGePoint3d> &controlPoints, KtArray<double> &weights,
                                    KtGeKnotVector &uKnots, KtGeKnotVector &vKnots) const
{
    nurbImp(m_pImpl).getDefinition(degreeInU, degreeInV, propsInU, propsInV, numControlPointsInU,
                                   numControlPointsInV, controlPoints, weights, uKnots, vKnots);
}

KtGeNurbSurface &KtGeNurbSurface::set(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                      int numControlPointsInU, int numControlPointsInV,
                                      const KtGePoint3d controlPoints[], const double weights[],
                                      const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                                      const KtGeTol &tol)
{
    nurbImp(m_pImpl).set(degreeInU, degreeInV, propsInU, propsInV, numControlPointsInU,
                         numControlPointsInV, controlPoints, weights, uKnots, vKnots, tol);
    return *this;
}

void KtGeNurbSurface::setsingularityInU(int props)
{
    nurbImp(m_pImpl).setsingularityInU(props);
}

void KtGeNurbSurface::setsingularityInV(int props)
{
    nurbImp(m_pImpl).setsingularityInV(props);
}

void KtGeNurbSurface::setdegreeInU(int degree)
{
    nurbImp(m_pImpl).setdegreeInU(degree);
}

void KtGeNurbSurface::setdegreeInV(int degree)
{
    nurbImp(m_pImpl).setdegreeInV(degree);
}

void KtGeNurbSurface::setnumControlPointsInU(int count)
{
    nurbImp(m_pImpl).setnumControlPointsInU(count);
}

void KtGeNurbSurface::setnumControlPointsInV(int count)
{
    nurbImp(m_pImpl).setnumControlPointsInV(count);
}

void KtGeNurbSurface::setControlPoints(const KtArray<KtGePoint3d> &controlPoints)
{
    nurbImp(m_pImpl).setControlPoints(controlPoints);
}

void KtGeNurbSurface::setWeights(const KtArray<double> &weights)
{
    nurbImp(m_pImpl).setWeights(weights);
}

void KtGeNurbSurface::setUknots(const KtGeKnotVector &uKnots)
{
    nurbImp(m_pImpl).setUknots(uKnots);
}

void KtGeNurbSurface::setVknots(const KtGeKnotVector &vKnots)
{
    nurbImp(m_pImpl).setVknots(vKnots);
}

int KtGeNurbSurface::loc(int i, int j) const
{
    return nurbImp(m_pImpl).loc(i, j);
}

void KtGeNurbSurface::calculateNURBSProperties()
{
    nurbImp(m_pImpl).calculateNURBSProperties();
}

void KtGeNurbSurface::computeUIsoLine(double u, KtGeNurbCurve3d &curve) const
{
    if (KtGeNurbCurve3dImp *imp = curveImp(curve))
        nurbImp(m_pImpl).computeUIsoLine(u, *imp);
}

void KtGeNurbSurface::computeVIsoLine(double v, KtGeNurbCurve3d &curve) const
{
    if (KtGeNurbCurve3dImp *imp = curveImp(curve))
        nurbImp(m_pImpl).computeVIsoLine(v, *imp);
}
