// Point-on-curve facades (2D and 3D) and the point-on-surface facade.
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurve3dImp.h"
#include "KtGePointOnCurve2d.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGePointOnSurface.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeSurface.h"
#include "KtGeSurfaceImp.h"

namespace {

// A facade without an implementation stands for no curve (or surface).
const KtGeCurve3dImp *curveImp(const KtGeEntity3d &curve)
{
    return static_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

const KtGeCurve3dImp *curveImp(const KtGeEntity2d &curve)
{
    return static_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

const KtGeSurfaceImp *surfaceImp(const KtGeSurface &surface)
{
    return static_cast<const KtGeSurfaceImp *>(KtGeImpEntity3d::getImpl(&surface));
}

KtGePointOnCurve3dImp *makePoc(const KtGeCurve3dImp *curve, double param)
{
    return curve ? new KtGePointOnCurve3dImp(*curve, param) : new KtGePointOnCurve3dImp();
}

KtGePointOnSurfaceImp *makePos(const KtGeSurfaceImp *surface, const KtGePoint2d &param)
{
    if (!surface) {
        auto *imp = new KtGePointOnSurfaceImp();
        imp->setParameter(param);
        return imp;
    }
    return new KtGePointOnSurfaceImp(*surface, param);
}

KtGePoint2d drop(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

KtGeVector2d drop(const KtGeVector3d &v)
{
    return KtGeVector2d(v.x, v.y);
}

} // namespace

// ---- 3D point on a curve ---------------------------------------------------------------------

#define POC3 (static_cast<KtGePointOnCurve3dImp *>(m_pImpl))

KtGePointOnCurve3d::KtGePointOnCurve3d()
{
    m_pImpl = makePoc(nullptr, 0.0);
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnCurve3d);
    m_nOwnImpl = 1;
}

KtGePointOnCurve3d::KtGePointOnCurve3d(const KtGeCurve3d &curve)
{
    m_pImpl = makePoc(curveImp(curve), 0.0);
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnCurve3d);
    m_nOwnImpl = 1;
}

KtGePointOnCurve3d::KtGePointOnCurve3d(const KtGeCurve3d &curve, double param)
{
    m_pImpl = makePoc(curveImp(curve), param);
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnCurve3d);
    m_nOwnImpl = 1;
}

KtGePointOnCurve3d::KtGePointOnCurve3d(const KtGePointOnCurve3d &source) : KtGePointEnt3d(source) {}

KtGePointOnCurve3d &KtGePointOnCurve3d::operator=(const KtGePointOnCurve3d &source)
{
    KtGePointEnt3d::operator=(source);
    return *this;
}

const KtGeCurve3d *KtGePointOnCurve3d::curve() const
{
    return nullptr;
}

double KtGePointOnCurve3d::parameter() const
{
    return POC3->parameter();
}

KtGePoint3d KtGePointOnCurve3d::point() const
{
    return POC3->point();
}

KtGePoint3d KtGePointOnCurve3d::point(double param)
{
    return POC3->point(param);
}

KtGePoint3d KtGePointOnCurve3d::point(const KtGeCurve3d &curve, double param)
{
    const KtGeCurve3dImp *imp = curveImp(curve);
    if (!imp)
        return POC3->point(param);
    return POC3->point(*imp, param);
}

KtGeVector3d KtGePointOnCurve3d::deriv(int order) const
{
    return POC3->deriv(order);
}

KtGeVector3d KtGePointOnCurve3d::deriv(int order, double param)
{
    return POC3->deriv(order, param);
}

KtGeVector3d KtGePointOnCurve3d::deriv(int order, const KtGeCurve3d &curve, double param)
{
    const KtGeCurve3dImp *imp = curveImp(curve);
    if (!imp)
        return POC3->deriv(order, param);
    return POC3->deriv(order, *imp, param);
}

bool KtGePointOnCurve3d::isSingular(const KtGeTol &tol) const
{
    return POC3->isSingular(tol);
}

bool KtGePointOnCurve3d::curvature(double &res)
{
    return POC3->curvature(res);
}

bool KtGePointOnCurve3d::curvature(double param, double &res)
{
    return POC3->curvature(param, res);
}

KtGePointOnCurve3d &KtGePointOnCurve3d::setCurve(const KtGeCurve3d &curve)
{
    if (const KtGeCurve3dImp *imp = curveImp(curve))
        POC3->setCurve(*imp);
    return *this;
}

KtGePointOnCurve3d &KtGePointOnCurve3d::setParameter(double param)
{
    POC3->setParameter(param);
    return *this;
}

// ---- 2D point on a curve ---------------------------------------------------------------------

#define POC2 (static_cast<KtGePointOnCurve3dImp *>(m_pImpl))

KtGePointOnCurve2d::KtGePointOnCurve2d()
{
    m_pImpl = makePoc(nullptr, 0.0);
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnCurve2d);
    m_nOwnImpl = 1;
}

KtGePointOnCurve2d::KtGePointOnCurve2d(const KtGeCurve2d &curve)
{
    m_pImpl = makePoc(curveImp(curve), 0.0);
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnCurve2d);
    m_nOwnImpl = 1;
}

KtGePointOnCurve2d::KtGePointOnCurve2d(const KtGeCurve2d &curve, double param)
{
    m_pImpl = makePoc(curveImp(curve), param);
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnCurve2d);
    m_nOwnImpl = 1;
}

KtGePointOnCurve2d::KtGePointOnCurve2d(const KtGePointOnCurve2d &source) : KtGePointEnt2d(source) {}

KtGePointOnCurve2d &KtGePointOnCurve2d::operator=(const KtGePointOnCurve2d &source)
{
    KtGePointEnt2d::operator=(source);
    return *this;
}

const KtGeCurve2d *KtGePointOnCurve2d::curve() const
{
    return nullptr;
}

double KtGePointOnCurve2d::parameter() const
{
    return POC2->parameter();
}

KtGePoint2d KtGePointOnCurve2d::point() const
{
    return drop(POC2->point());
}

KtGePoint2d KtGePointOnCurve2d::point(double param)
{
    return drop(POC2->point(param));
}

KtGePoint2d KtGePointOnCurve2d::point(const KtGeCurve2d &curve, double param)
{
    const KtGeCurve3dImp *imp = curveImp(curve);
    if (!imp)
        return drop(POC2->point(param));
    return drop(POC2->point(*imp, param));
}

KtGeVector2d KtGePointOnCurve2d::deriv(int order) const
{
    return drop(POC2->deriv(order));
}

KtGeVector2d KtGePointOnCurve2d::deriv(int order, double param)
{
    return drop(POC2->deriv(order, param));
}

KtGeVector2d KtGePointOnCurve2d::deriv(int order, const KtGeCurve2d &curve, double param)
{
    const KtGeCurve3dImp *imp = curveImp(curve);
    if (!imp)
        return drop(POC2->deriv(order, param));
    return drop(POC2->deriv(order, *imp, param));
}

bool KtGePointOnCurve2d::isSingular(const KtGeTol &tol) const
{
    return POC2->isSingular(tol);
}

bool KtGePointOnCurve2d::curvature(double &res)
{
    return POC2->curvature(res);
}

bool KtGePointOnCurve2d::curvature(double param, double &res)
{
    return POC2->curvature(param, res);
}

KtGePointOnCurve2d &KtGePointOnCurve2d::setCurve(const KtGeCurve2d &curve)
{
    if (const KtGeCurve3dImp *imp = curveImp(curve))
        POC2->setCurve(*imp);
    return *this;
}

KtGePointOnCurve2d &KtGePointOnCurve2d::setParameter(double param)
{
    POC2->setParameter(param);
    return *this;
}

// ---- point on a surface ----------------------------------------------------------------------

#define POS (static_cast<KtGePointOnSurfaceImp *>(m_pImpl))

KtGePointOnSurface::KtGePointOnSurface()
{
    m_pImpl = makePos(nullptr, KtGePoint2d(0.0, 0.0));
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnSurface);
    m_nOwnImpl = 1;
}

KtGePointOnSurface::KtGePointOnSurface(const KtGeSurface &surface)
{
    m_pImpl = makePos(surfaceImp(surface), KtGePoint2d(0.0, 0.0));
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnSurface);
    m_nOwnImpl = 1;
}

KtGePointOnSurface::KtGePointOnSurface(const KtGeSurface &surface, const KtGePoint2d &param)
{
    m_pImpl = makePos(surfaceImp(surface), param);
    m_pImpl->setApiGeEntityAndTypeId(this, KtGe::kPointOnSurface);
    m_nOwnImpl = 1;
}

KtGePointOnSurface::KtGePointOnSurface(const KtGePointOnSurface &source) : KtGePointEnt3d(source) {}

KtGePointOnSurface &KtGePointOnSurface::operator=(const KtGePointOnSurface &source)
{
    KtGePointEnt3d::operator=(source);
    return *this;
}

const KtGeSurface *KtGePointOnSurface::surface() const
{
    return nullptr;
}

KtGePoint2d KtGePointOnSurface::parameter() const
{
    return POS->parameter();
}

// The forms with a surface keep the stored surface when the facade passed has none.
#define POS_WITH_SURFACE(call, callWithout)                                                        \
    const KtGeSurfaceImp *imp = surfaceImp(surface);                                               \
    return imp ? POS->call : POS->callWithout

KtGePoint3d KtGePointOnSurface::point() const
{
    return POS->point();
}

KtGePoint3d KtGePointOnSurface::point(const KtGePoint2d &param)
{
    return POS->point(param);
}

KtGePoint3d KtGePointOnSurface::point(const KtGeSurface &surface, const KtGePoint2d &param)
{
    POS_WITH_SURFACE(point(*imp, param), point(param));
}

KtGeVector3d KtGePointOnSurface::normal() const
{
    return POS->normal();
}

KtGeVector3d KtGePointOnSurface::normal(const KtGePoint2d &param)
{
    return POS->normal(param);
}

KtGeVector3d KtGePointOnSurface::normal(const KtGeSurface &surface, const KtGePoint2d &param)
{
    POS_WITH_SURFACE(normal(*imp, param), normal(param));
}

KtGeVector3d KtGePointOnSurface::uDeriv(int order) const
{
    return POS->uDeriv(order);
}

KtGeVector3d KtGePointOnSurface::uDeriv(int order, const KtGePoint2d &param)
{
    return POS->uDeriv(order, param);
}

KtGeVector3d KtGePointOnSurface::uDeriv(int order, const KtGeSurface &surface,
                                        const KtGePoint2d &param)
{
    POS_WITH_SURFACE(uDeriv(order, *imp, param), uDeriv(order, param));
}

KtGeVector3d KtGePointOnSurface::vDeriv(int order) const
{
    return POS->vDeriv(order);
}

KtGeVector3d KtGePointOnSurface::vDeriv(int order, const KtGePoint2d &param)
{
    return POS->vDeriv(order, param);
}

KtGeVector3d KtGePointOnSurface::vDeriv(int order, const KtGeSurface &surface,
                                        const KtGePoint2d &param)
{
    POS_WITH_SURFACE(vDeriv(order, *imp, param), vDeriv(order, param));
}

KtGeVector3d KtGePointOnSurface::mixedPartial() const
{
    return POS->mixedPartial();
}

KtGeVector3d KtGePointOnSurface::mixedPartial(const KtGePoint2d &param)
{
    return POS->mixedPartial(param);
}

KtGeVector3d KtGePointOnSurface::mixedPartial(const KtGeSurface &surface, const KtGePoint2d &param)
{
    POS_WITH_SURFACE(mixedPartial(*imp, param), mixedPartial(param));
}

KtGeVector3d KtGePointOnSurface::tangentVector(const KtGeVector2d &vec) const
{
    return POS->tangentVector(vec);
}

KtGeVector3d KtGePointOnSurface::tangentVector(const KtGeVector2d &vec, const KtGePoint2d &param)
{
    return POS->tangentVector(vec, param);
}

KtGeVector3d KtGePointOnSurface::tangentVector(const KtGeVector2d &vec, const KtGeSurface &surface,
                                               const KtGePoint2d &param)
{
    POS_WITH_SURFACE(tangentVector(vec, *imp, param), tangentVector(vec, param));
}

KtGeVector2d KtGePointOnSurface::inverseTangentVector(const KtGeVector3d &vec) const
{
    return POS->inverseTangentVector(vec);
}

KtGeVector2d KtGePointOnSurface::inverseTangentVector(const KtGeVector3d &vec,
                                                      const KtGePoint2d &param)
{
    return POS->inverseTangentVector(vec, param);
}

KtGeVector2d KtGePointOnSurface::inverseTangentVector(const KtGeVector3d &vec,
                                                      const KtGeSurface &surface,
                                                      const KtGePoint2d &param)
{
    POS_WITH_SURFACE(inverseTangentVector(vec, *imp, param), inverseTangentVector(vec, param));
}

KtGePointOnSurface &KtGePointOnSurface::setSurface(const KtGeSurface &surface)
{
    if (const KtGeSurfaceImp *imp = surfaceImp(surface))
        POS->setSurface(*imp);
    return *this;
}

KtGePointOnSurface &KtGePointOnSurface::setParameter(const KtGePoint2d &param)
{
    POS->setParameter(param);
    return *this;
}
