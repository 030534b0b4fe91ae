// NURBS surface facade: every operation forwards to the implementation.
#include "KtGeNurbSurface.h"

#include "KtGeFacadeBinding.h"
#include "KtGeKnotVector.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbSurfaceImp.h"
#include "PvAssert.h"

namespace {

// The curve's implementation when it is a NURBS curve; null for an empty facade or another kind.
KtGeNurbCurve3dImp *curveImp(KtGeNurbCurve3d &curve)
{
    // The result of getImpl goes straight into dynamic_cast, which passes a null pointer through
    // as null, so callers need a single test for both cases.
    KtGeImpEntity3d *imp = KtGeImpEntity3d::getImpl(&curve);
    return dynamic_cast<KtGeNurbCurve3dImp *>(imp);
}

} // namespace

KtGeNurbSurface::KtGeNurbSurface()
{
    KtGeFacadeBinding::bindNew<KtGeNurbSurfaceImp>(this, m_pImpl, m_nOwnImpl, KtGe::kNurbSurface);
}

// The raw arrays carry no length: controlPoints must hold numControlPointsInU *
// numControlPointsInV entries, and weights must hold as many or be null for a non-rational
// surface. A 3 by 4 net needs 12 of each, with the V index running fastest. A definition the
// implementation refuses raises no error here; the surface then reports degree 0 and no control
// points.
KtGeNurbSurface::KtGeNurbSurface(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                 int numControlPointsInU, int numControlPointsInV,
                                 const KtGePoint3d controlPoints[], const double weights[],
                                 const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                                 const KtGeTol &tol)
{
    KtGeFacadeBinding::bindNew<KtGeNurbSurfaceImp>(
            this, m_pImpl, m_nOwnImpl, KtGe::kNurbSurface, degreeInU, degreeInV, propsInU, propsInV,
            numControlPointsInU, numControlPointsInV, controlPoints, weights, uKnots, vKnots, tol);
}

// Copying is left wholly to the base class; this class adds no copy step of its own.
KtGeNurbSurface::KtGeNurbSurface(const KtGeNurbSurface &source) : KtGeSurface(source) {}

KtGeNurbSurface &KtGeNurbSurface::operator=(const KtGeNurbSurface &source)
{
    KtGeSurface::operator=(source);
    return *this;
}

bool KtGeNurbSurface::isRationalInU() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->isRationalInU();
}

// Use period only when the result is true: the implementation may write it and still return false,
// and it leaves it untouched for a surface without a definition.
bool KtGeNurbSurface::isPeriodicInU(double &period) const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->isPeriodicInU(period);
}

bool KtGeNurbSurface::isRationalInV() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->isRationalInV();
}

bool KtGeNurbSurface::isPeriodicInV(double &period) const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->isPeriodicInV(period);
}

// Returns the whole packed set of U flags (closure, rationality and poles), not the poles alone.
// They come from calculateNURBSProperties or from the last setsingularityInU.
int KtGeNurbSurface::singularityInU() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->singularityInU();
}

int KtGeNurbSurface::singularityInV() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->singularityInV();
}

// A surface without a definition gives 0, which is also a valid degree, so check the control point
// count to tell the two apart.
int KtGeNurbSurface::degreeInU() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->degreeInU();
}

int KtGeNurbSurface::numControlPointsInU() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->numControlPointsInU();
}

int KtGeNurbSurface::degreeInV() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->degreeInV();
}

int KtGeNurbSurface::numControlPointsInV() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->numControlPointsInV();
}

// Points come out row by row with V running fastest, the order loc computes. The array comes back
// empty while raw edits have left the stored points at another count than the net.
void KtGeNurbSurface::getControlPoints(KtArray<KtGePoint3d> &controlPoints) const
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->getControlPoints(controlPoints);
}

// An empty array means a non-rational surface, or weights that do not match the present net after
// a raw edit.
void KtGeNurbSurface::getWeights(KtArray<double> &weights) const
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->getWeights(weights);
}

int KtGeNurbSurface::numKnotsInU() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->numKnotsInU();
}

void KtGeNurbSurface::getUKnots(KtGeKnotVector &uKnots) const
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->getUKnots(uKnots);
}

int KtGeNurbSurface::numKnotsInV() const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->numKnotsInV();
}

void KtGeNurbSurface::getVKnots(KtGeKnotVector &vKnots) const
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->getVKnots(vKnots);
}

void KtGeNurbSurface::getDefinition(int &degreeInU, int &degreeInV, int &propsInU, int &propsInV,
                                    int &numControlPointsInU, int &numControlPointsInV,
                                    KtArray<KtGePoint3d> &controlPoints, KtArray<double> &weights,
                                    KtGeKnotVector &uKnots, KtGeKnotVector &vKnots) const
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->getDefinition(
            degreeInU, degreeInV, propsInU, propsInV, numControlPointsInU, numControlPointsInV,
            controlPoints, weights, uKnots, vKnots);
}

// Replaces the whole definition. Refused input leaves the surface empty rather than keeping the
// former shape, and the returned reference does not show it, so check numControlPointsInU
// afterwards.
KtGeNurbSurface &KtGeNurbSurface::set(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                      int numControlPointsInU, int numControlPointsInV,
                                      const KtGePoint3d controlPoints[], const double weights[],
                                      const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                                      const KtGeTol &tol)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->set(
            degreeInU, degreeInV, propsInU, propsInV, numControlPointsInU, numControlPointsInV,
            controlPoints, weights, uKnots, vKnots, tol);
    return *this;
}

void KtGeNurbSurface::setsingularityInU(int props)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setsingularityInU(props);
}

void KtGeNurbSurface::setsingularityInV(int props)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setsingularityInV(props);
}

// Changes the order alone and leaves the knots as they are. The surface evaluates again once
// setUknots supplies a vector of the matching length.
void KtGeNurbSurface::setdegreeInU(int degree)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setdegreeInU(degree);
}

void KtGeNurbSurface::setdegreeInV(int degree)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setdegreeInV(degree);
}

// Set the counts before the arrays: setControlPoints, setWeights and setUknots measure their input
// against the counts in force, and ignore input that does not fit.
void KtGeNurbSurface::setnumControlPointsInU(int count)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setnumControlPointsInU(count);
}

void KtGeNurbSurface::setnumControlPointsInV(int count)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setnumControlPointsInV(count);
}

void KtGeNurbSurface::setControlPoints(const KtArray<KtGePoint3d> &controlPoints)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setControlPoints(controlPoints);
}

// Has an effect only on a surface that is already rational; turning a plain one rational takes a
// call to set with weights.
void KtGeNurbSurface::setWeights(const KtArray<double> &weights)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setWeights(weights);
}

void KtGeNurbSurface::setUknots(const KtGeKnotVector &uKnots)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setUknots(uKnots);
}

void KtGeNurbSurface::setVknots(const KtGeKnotVector &vKnots)
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->setVknots(vKnots);
}

int KtGeNurbSurface::loc(int i, int j) const
{
    return KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->loc(i, j);
}

// Measures the flags anew from the present geometry. The raw setters do not do this, so call it
// once a series of edits is complete.
void KtGeNurbSurface::calculateNURBSProperties()
{
    KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->calculateNURBSProperties();
}

// The curve is left as it was when it is not a NURBS curve or when the surface cannot supply the
// line.
void KtGeNurbSurface::computeUIsoLine(double u, KtGeNurbCurve3d &curve) const
{
    if (KtGeNurbCurve3dImp *imp = curveImp(curve))
        KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->computeUIsoLine(u, *imp);
}

void KtGeNurbSurface::computeVIsoLine(double v, KtGeNurbCurve3d &curve) const
{
    if (KtGeNurbCurve3dImp *imp = curveImp(curve))
        KtGeFacadeBinding::imp<KtGeNurbSurfaceImp>(m_pImpl)->computeVIsoLine(v, *imp);
}
