// Point-on-curve facades (2D and 3D) and the point-on-surface facade.
#include "KtGeConvert.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurve3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGePointOnCurve2d.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGePointOnSurface.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeSurface.h"
#include "KtGeSurfaceImp.h"

namespace {

// A facade without an implementation stands for no curve (or surface).
KtGePointOnCurve3dImp *makePoc(const KtGeCurve3dImp *curve, double param)
{
    // Without a curve the parameter passed is not used, and the point starts at parameter 0.0.
    return curve ? new KtGePointOnCurve3dImp(*curve, param) : new KtGePointOnCurve3dImp();
}

// Unlike makePoc, this keeps the parameter when there is no surface, so that a surface set later
// finds it in place. The caller takes over the new object.
KtGePointOnSurfaceImp *makePos(const KtGeSurfaceImp *surface, const KtGePoint2d &param)
{
    if (!surface) {
        auto *imp = new KtGePointOnSurfaceImp();
        imp->setParameter(param);
        return imp;
    }
    return new KtGePointOnSurfaceImp(*surface, param);
}

} // namespace

// ---- 3D point on a curve ---------------------------------------------------------------------

KtGePointOnCurve3d::KtGePointOnCurve3d()
{
    // A point without a curve is usable from the start: point() gives the origin and deriv() gives
    // kIdentity until a curve is set.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnCurve3d,
                             makePoc(nullptr, 0.0));
}

KtGePointOnCurve3d::KtGePointOnCurve3d(const KtGeCurve3d &curve)
{
    // The implementation keeps the address of the curve's implementation and takes no share of it,
    // so the curve has to outlive this point or be replaced through setCurve first.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnCurve3d,
                             makePoc(KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), 0.0));
}

KtGePointOnCurve3d::KtGePointOnCurve3d(const KtGeCurve3d &curve, double param)
{
    // The parameter is stored as given, with no check against the curve's interval.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnCurve3d,
                             makePoc(KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), param));
}

// The base class is named explicitly because a copy constructor written out without it would
// default-construct that part and lose the source's implementation.
KtGePointOnCurve3d::KtGePointOnCurve3d(const KtGePointOnCurve3d &source) : KtGePointEnt3d(source) {}

// Has no members of its own to copy; the base class assignment does the whole work.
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
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->parameter();
}

// The point is evaluated afresh from curve and parameter on each call; no earlier result is kept.
KtGePoint3d KtGePointOnCurve3d::point() const
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point();
}

// Not const, because the parameter is stored before evaluating: after point(2.5), parameter()
// returns 2.5 and later calls to point() or deriv() work there.
KtGePoint3d KtGePointOnCurve3d::point(double param)
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point(param);
}

// Moves this point to the curve and parameter given, and both stay set after the call.
KtGePoint3d KtGePointOnCurve3d::point(const KtGeCurve3d &curve, double param)
{
    const KtGeCurve3dImp *imp = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve);
    // A curve facade without an implementation leaves the stored curve in place, but the new
    // parameter still takes effect and the result comes from the stored curve.
    if (!imp)
        return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point(param);
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point(*imp, param);
}

// Order 1 is the first derivative. An order below 1, or a point without a curve, gives kIdentity.
KtGeVector3d KtGePointOnCurve3d::deriv(int order) const
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order);
}

// The parameter given is kept, just as in point(param), so asking for a derivative elsewhere also
// moves the point.
KtGeVector3d KtGePointOnCurve3d::deriv(int order, double param)
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order, param);
}

// Rebinds the point as the matching form of point() does, then differentiates. The order is not
// stored.
KtGeVector3d KtGePointOnCurve3d::deriv(int order, const KtGeCurve3d &curve, double param)
{
    const KtGeCurve3dImp *imp = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve);
    // The same fallback as in point(): the old curve is used at the new parameter.
    if (!imp)
        return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order, param);
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order, *imp, param);
}

bool KtGePointOnCurve3d::isSingular(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->isSingular(tol);
}

bool KtGePointOnCurve3d::curvature(double &res)
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->curvature(res);
}

bool KtGePointOnCurve3d::curvature(double param, double &res)
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->curvature(param, res);
}

// The parameter is kept, so a point at 2.5 on the old curve is at 2.5 on the new one. A curve
// without an implementation changes nothing.
KtGePointOnCurve3d &KtGePointOnCurve3d::setCurve(const KtGeCurve3d &curve)
{
    if (const KtGeCurve3dImp *imp = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve))
        KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->setCurve(*imp);
    return *this;
}

// Just stores the value; the curve is not evaluated until a point or derivative is asked for.
KtGePointOnCurve3d &KtGePointOnCurve3d::setParameter(double param)
{
    KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->setParameter(param);
    return *this;
}

// ---- 2D point on a curve ---------------------------------------------------------------------

KtGePointOnCurve2d::KtGePointOnCurve2d()
{
    // The 2D facade uses the same implementation class as the 3D one; the type id passed to adopt
    // is what differs.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnCurve2d,
                             makePoc(nullptr, 0.0));
}

KtGePointOnCurve2d::KtGePointOnCurve2d(const KtGeCurve2d &curve)
{
    // A 2D curve facade is also backed by a KtGeCurve3dImp, so it goes to makePoc directly, with
    // no conversion of the curve. As in 3D, the curve must outlive the point.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnCurve2d,
                             makePoc(KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), 0.0));
}

KtGePointOnCurve2d::KtGePointOnCurve2d(const KtGeCurve2d &curve, double param)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnCurve2d,
                             makePoc(KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve), param));
}

// As in 3D, the base class has to be named for the source's implementation to be passed on.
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
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->parameter();
}

// The implementation works in 3D; drop turns its result into the 2D type. The other evaluating
// methods of this class do the same just before returning.
KtGePoint2d KtGePointOnCurve2d::point() const
{
    return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point());
}

// Leaves the point at param, as the 3D form does.
KtGePoint2d KtGePointOnCurve2d::point(double param)
{
    return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point(param));
}

// Both the curve and the parameter remain set after the call when the facade passed has an
// implementation.
KtGePoint2d KtGePointOnCurve2d::point(const KtGeCurve2d &curve, double param)
{
    const KtGeCurve3dImp *imp = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve);
    // With no implementation to rebind to, just the parameter moves.
    if (!imp)
        return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point(param));
    return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->point(*imp, param));
}

// An order below 1 gives kIdentity from the implementation, which then passes through drop like
// any other vector.
KtGeVector2d KtGePointOnCurve2d::deriv(int order) const
{
    return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order));
}

KtGeVector2d KtGePointOnCurve2d::deriv(int order, double param)
{
    return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order, param));
}

// The arguments change order on the way down, because the implementation takes order, curve and
// parameter while the curve has first to be looked up from its facade.
KtGeVector2d KtGePointOnCurve2d::deriv(int order, const KtGeCurve2d &curve, double param)
{
    const KtGeCurve3dImp *imp = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve);
    if (!imp)
        return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order, param));
    return drop(KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->deriv(order, *imp, param));
}

bool KtGePointOnCurve2d::isSingular(const KtGeTol &tol) const
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->isSingular(tol);
}

bool KtGePointOnCurve2d::curvature(double &res)
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->curvature(res);
}

bool KtGePointOnCurve2d::curvature(double param, double &res)
{
    return KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->curvature(param, res);
}

// Does nothing for a curve without an implementation; otherwise the curve is swapped and the
// parameter stays.
KtGePointOnCurve2d &KtGePointOnCurve2d::setCurve(const KtGeCurve2d &curve)
{
    if (const KtGeCurve3dImp *imp = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve))
        KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->setCurve(*imp);
    return *this;
}

// A value outside the curve's interval is stored as well, since no range is checked here or in the
// implementation.
KtGePointOnCurve2d &KtGePointOnCurve2d::setParameter(double param)
{
    KtGeFacadeBinding::imp<KtGePointOnCurve3dImp>(m_pImpl)->setParameter(param);
    return *this;
}

// ---- point on a surface ----------------------------------------------------------------------

KtGePointOnSurface::KtGePointOnSurface()
{
    // Starts at parameter (0, 0) without a surface; setSurface and setParameter can supply both
    // later, in either order.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnSurface,
                             makePos(nullptr, KtGePoint2d(0.0, 0.0)));
}

KtGePointOnSurface::KtGePointOnSurface(const KtGeSurface &surface)
{
    // Without a parameter the point starts at (0, 0), whether or not that lies within the
    // surface's range.
    KtGeFacadeBinding::adopt(
            this, m_pImpl, m_nOwnImpl, KtGe::kPointOnSurface,
            makePos(KtGeFacadeBinding::impOf<KtGeSurfaceImp>(surface), KtGePoint2d(0.0, 0.0)));
}

KtGePointOnSurface::KtGePointOnSurface(const KtGeSurface &surface, const KtGePoint2d &param)
{
    // If the surface has no implementation, makePos still stores param.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kPointOnSurface,
                             makePos(KtGeFacadeBinding::impOf<KtGeSurfaceImp>(surface), param));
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
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->parameter();
}

// The forms with a surface keep the stored surface when the facade passed has none.
#define POS_WITH_SURFACE(call, callWithout)                                                        \
    const KtGeSurfaceImp *imp = KtGeFacadeBinding::impOf<KtGeSurfaceImp>(surface);                 \
    return imp ? KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->call                      \
               : KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->callWithout

KtGePoint3d KtGePointOnSurface::point() const
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->point();
}

KtGePoint3d KtGePointOnSurface::point(const KtGePoint2d &param)
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->point(param);
}

KtGePoint3d KtGePointOnSurface::point(const KtGeSurface &surface, const KtGePoint2d &param)
{
    // The macro expands to a declaration of imp and a complete return statement, so it must come
    // last in the body, and the parameter must be called surface. Its arguments are pasted after
    // the arrow: with an implementation this becomes point(*imp, param), otherwise point(param).
    // The commas inside the parentheses do not split the macro's arguments.
    POS_WITH_SURFACE(point(*imp, param), point(param));
}

KtGeVector3d KtGePointOnSurface::normal() const
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->normal();
}

KtGeVector3d KtGePointOnSurface::normal(const KtGePoint2d &param)
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->normal(param);
}

KtGeVector3d KtGePointOnSurface::normal(const KtGeSurface &surface, const KtGePoint2d &param)
{
    // The name imp in the first argument refers to the local variable that the macro itself
    // declares, so the argument makes sense only inside the expansion.
    POS_WITH_SURFACE(normal(*imp, param), normal(param));
}

KtGeVector3d KtGePointOnSurface::uDeriv(int order) const
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->uDeriv(order);
}

KtGeVector3d KtGePointOnSurface::uDeriv(int order, const KtGePoint2d &param)
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->uDeriv(order, param);
}

KtGeVector3d KtGePointOnSurface::uDeriv(int order, const KtGeSurface &surface,
                                        const KtGePoint2d &param)
{
    // Both arguments must yield the same type, as they are the two branches of one conditional
    // expression; here each is a KtGeVector3d.
    POS_WITH_SURFACE(uDeriv(order, *imp, param), uDeriv(order, param));
}

KtGeVector3d KtGePointOnSurface::vDeriv(int order) const
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->vDeriv(order);
}

KtGeVector3d KtGePointOnSurface::vDeriv(int order, const KtGePoint2d &param)
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->vDeriv(order, param);
}

KtGeVector3d KtGePointOnSurface::vDeriv(int order, const KtGeSurface &surface,
                                        const KtGePoint2d &param)
{
    // The order leads in both calls, and the surface is left out of the second, which falls back
    // to the stored one.
    POS_WITH_SURFACE(vDeriv(order, *imp, param), vDeriv(order, param));
}

KtGeVector3d KtGePointOnSurface::mixedPartial() const
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->mixedPartial();
}

KtGeVector3d KtGePointOnSurface::mixedPartial(const KtGePoint2d &param)
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->mixedPartial(param);
}

KtGeVector3d KtGePointOnSurface::mixedPartial(const KtGeSurface &surface, const KtGePoint2d &param)
{
    // With no surface implementation, the call goes to the form that takes the parameter alone.
    POS_WITH_SURFACE(mixedPartial(*imp, param), mixedPartial(param));
}

// Takes a vector with two components and returns one with three; inverseTangentVector goes the
// opposite way.
KtGeVector3d KtGePointOnSurface::tangentVector(const KtGeVector2d &vec) const
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->tangentVector(vec);
}

KtGeVector3d KtGePointOnSurface::tangentVector(const KtGeVector2d &vec, const KtGePoint2d &param)
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->tangentVector(vec, param);
}

KtGeVector3d KtGePointOnSurface::tangentVector(const KtGeVector2d &vec, const KtGeSurface &surface,
                                               const KtGePoint2d &param)
{
    // The vector goes first in both forms, ahead of the surface, matching the implementation's
    // argument order.
    POS_WITH_SURFACE(tangentVector(vec, *imp, param), tangentVector(vec, param));
}

KtGeVector2d KtGePointOnSurface::inverseTangentVector(const KtGeVector3d &vec) const
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->inverseTangentVector(vec);
}

KtGeVector2d KtGePointOnSurface::inverseTangentVector(const KtGeVector3d &vec,
                                                      const KtGePoint2d &param)
{
    return KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->inverseTangentVector(vec, param);
}

KtGeVector2d KtGePointOnSurface::inverseTangentVector(const KtGeVector3d &vec,
                                                      const KtGeSurface &surface,
                                                      const KtGePoint2d &param)
{
    // Here the two branches both give a KtGeVector2d, which is what the macro's return statement
    // hands back.
    POS_WITH_SURFACE(inverseTangentVector(vec, *imp, param), inverseTangentVector(vec, param));
}

// A surface facade without an implementation is ignored, so the stored surface stays in use.
KtGePointOnSurface &KtGePointOnSurface::setSurface(const KtGeSurface &surface)
{
    if (const KtGeSurfaceImp *imp = KtGeFacadeBinding::impOf<KtGeSurfaceImp>(surface))
        KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->setSurface(*imp);
    return *this;
}

KtGePointOnSurface &KtGePointOnSurface::setParameter(const KtGePoint2d &param)
{
    KtGeFacadeBinding::imp<KtGePointOnSurfaceImp>(m_pImpl)->setParameter(param);
    return *this;
}
