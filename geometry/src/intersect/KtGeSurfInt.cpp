#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurve3dImp.h"
#include "KtGeCurveSurfInt.h"
#include "KtGeFacadeBinding.h"
#include "KtGePointOnCurve3d.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGePointOnSurface.h"
#include "KtGePointOnSurfaceImp.h"
#include "KtGeSurfIntImp.h"
#include "KtGeSurfSurfInt.h"
#include "KtGeSurface.h"
#include "KtGeSurfaceImp.h"

namespace {

// Operands are optional on both sides: an unset one only equals another unset one.
bool sameOperand(const KtGeImpEntity3d *a, const KtGeImpEntity3d *b, const KtGeTol &tol)
{
    if (!a || !b)
        return a == b;
    return a == b || a->isEqualTo(*b, tol);
}

} // namespace

// ---- curve/surface implementation --------------------------------------------------------------

KtGeCurveSurfIntImp::KtGeCurveSurfIntImp()
    : m_pCurve(nullptr), m_pSurface(nullptr), m_tol(KtGeContext::gTol)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kCurveSurfInt);
}

KtGeCurveSurfIntImp::KtGeCurveSurfIntImp(const KtGeCurve3dImp &curve, const KtGeSurfaceImp &surface,
                                         const KtGeTol &tol)
    : KtGeCurveSurfIntImp()
{
    set(curve, surface, tol);
}

KtGeCurveSurfIntImp::KtGeCurveSurfIntImp(const KtGeCurveSurfIntImp &source) = default;
KtGeCurveSurfIntImp &KtGeCurveSurfIntImp::operator=(const KtGeCurveSurfIntImp &source) = default;
KtGeCurveSurfIntImp::~KtGeCurveSurfIntImp() = default;

KtGeImpEntity3d *KtGeCurveSurfIntImp::copy() const
{
    return new KtGeCurveSurfIntImp(*this);
}

bool KtGeCurveSurfIntImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *csi = dynamic_cast<const KtGeCurveSurfIntImp *>(&other);
    return csi && sameOperand(m_pCurve, csi->m_pCurve, tol)
           && sameOperand(m_pSurface, csi->m_pSurface, tol);
}

KtGeImpEntity3d &KtGeCurveSurfIntImp::transformBy(const KtGeMatrix3d &)
{
    return *this;
}

bool KtGeCurveSurfIntImp::isOn(const KtGePoint3d &, const KtGeTol &) const
{
    return false;
}

const KtGeCurve3dImp *KtGeCurveSurfIntImp::curve() const
{
    return m_pCurve;
}

const KtGeSurfaceImp *KtGeCurveSurfIntImp::surface() const
{
    return m_pSurface;
}

KtGeTol KtGeCurveSurfIntImp::tolerance() const
{
    return m_tol;
}

int KtGeCurveSurfIntImp::numIntPoints(KtGe::KtGeIntersectError &) const
{
    return 0;
}

KtGePoint3d KtGeCurveSurfIntImp::intPoint(int, KtGe::KtGeIntersectError &) const
{
    return KtGePoint3d::kOrigin;
}

void KtGeCurveSurfIntImp::getIntParams(int, double &, KtGePoint2d &,
                                       KtGe::KtGeIntersectError &) const
{}

void KtGeCurveSurfIntImp::getPointOnCurve(int, KtGePointOnCurve3dImp &,
                                          KtGe::KtGeIntersectError &) const
{}

void KtGeCurveSurfIntImp::getPointOnSurface(int, KtGePointOnSurfaceImp &,
                                            KtGe::KtGeIntersectError &) const
{}

void KtGeCurveSurfIntImp::getIntConfigs(int, KtGe::csiConfig &, KtGe::csiConfig &, bool &,
                                        KtGe::KtGeIntersectError &) const
{}

KtGeCurveSurfIntImp &KtGeCurveSurfIntImp::set(const KtGeCurve3dImp &curve,
                                              const KtGeSurfaceImp &surface, const KtGeTol &tol)
{
    m_pCurve = &curve;
    m_pSurface = &surface;
    m_tol = tol;
    return *this;
}

// ---- surface/surface implementation ------------------------------------------------------------

KtGeSurfSurfIntImp::KtGeSurfSurfIntImp()
    : m_pSurface1(nullptr), m_pSurface2(nullptr), m_tol(KtGeContext::gTol)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kSurfSurfInt);
}

KtGeSurfSurfIntImp::KtGeSurfSurfIntImp(const KtGeSurfaceImp &surface1,
                                       const KtGeSurfaceImp &surface2, const KtGeTol &tol)
    : KtGeSurfSurfIntImp()
{
    set(surface1, surface2, tol);
}

KtGeSurfSurfIntImp::KtGeSurfSurfIntImp(const KtGeSurfSurfIntImp &source) = default;
KtGeSurfSurfIntImp &KtGeSurfSurfIntImp::operator=(const KtGeSurfSurfIntImp &source) = default;
KtGeSurfSurfIntImp::~KtGeSurfSurfIntImp() = default;

KtGeImpEntity3d *KtGeSurfSurfIntImp::copy() const
{
    return new KtGeSurfSurfIntImp(*this);
}

bool KtGeSurfSurfIntImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *ssi = dynamic_cast<const KtGeSurfSurfIntImp *>(&other);
    return ssi && sameOperand(m_pSurface1, ssi->m_pSurface1, tol)
           && sameOperand(m_pSurface2, ssi->m_pSurface2, tol);
}

KtGeImpEntity3d &KtGeSurfSurfIntImp::transformBy(const KtGeMatrix3d &)
{
    return *this;
}

bool KtGeSurfSurfIntImp::isOn(const KtGePoint3d &, const KtGeTol &) const
{
    return false;
}

const KtGeSurfaceImp *KtGeSurfSurfIntImp::surface1() const
{
    return m_pSurface1;
}

const KtGeSurfaceImp *KtGeSurfSurfIntImp::surface2() const
{
    return m_pSurface2;
}

KtGeTol KtGeSurfSurfIntImp::tolerance() const
{
    return m_tol;
}

int KtGeSurfSurfIntImp::numResults(KtGe::KtGeIntersectError &) const
{
    return 0;
}

KtGeCurve3dImp *KtGeSurfSurfIntImp::intCurve(int, bool, KtGe::KtGeIntersectError &) const
{
    return nullptr;
}

KtGeCurve3dImp *KtGeSurfSurfIntImp::intParamCurve(int, bool, bool, KtGe::KtGeIntersectError &) const
{
    return nullptr;
}

KtGePoint3d KtGeSurfSurfIntImp::intPoint(int, KtGe::KtGeIntersectError &) const
{
    return KtGePoint3d::kOrigin;
}

void KtGeSurfSurfIntImp::getIntPointParams(int, KtGePoint2d &, KtGePoint2d &,
                                           KtGe::KtGeIntersectError &) const
{}

void KtGeSurfSurfIntImp::getIntConfigs(int, KtGe::ssiConfig &, KtGe::ssiConfig &, KtGe::ssiConfig &,
                                       KtGe::ssiConfig &, KtGe::ssiType &, int &,
                                       KtGe::KtGeIntersectError &) const
{}

int KtGeSurfSurfIntImp::getDimension(int, KtGe::KtGeIntersectError &) const
{
    return 0;
}

KtGe::ssiType KtGeSurfSurfIntImp::getType(int, KtGe::KtGeIntersectError &) const
{
    return KtGe::kSSITransverse;
}

KtGeSurfSurfIntImp &KtGeSurfSurfIntImp::set(const KtGeSurfaceImp &surface1,
                                            const KtGeSurfaceImp &surface2, const KtGeTol &tol)
{
    m_pSurface1 = &surface1;
    m_pSurface2 = &surface2;
    m_tol = tol;
    return *this;
}

// ---- facades -----------------------------------------------------------------------------------

namespace {

const KtGeCurve3dImp *curveImp(const KtGeCurve3d &curve)
{
    return dynamic_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
}

const KtGeSurfaceImp *surfaceImp(const KtGeSurface &surface)
{
    return dynamic_cast<const KtGeSurfaceImp *>(KtGeImpEntity3d::getImpl(&surface));
}

// The facade an operand is bound to, when it is a 3D one.
const KtGeEntity3d *boundFacade(const KtGeImpEntity3d *imp)
{
    if (!imp || !imp->is3d())
        return nullptr;
    return imp->entity3d(false);
}

} // namespace

KtGeCurveSurfInt::KtGeCurveSurfInt()
{
    KtGeFacadeBinding::bindNew<KtGeCurveSurfIntImp>(this, m_pImpl, m_nOwnImpl, KtGe::kCurveSurfInt);
}

KtGeCurveSurfInt::KtGeCurveSurfInt(const KtGeCurve3d &curve, const KtGeSurface &surface,
                                   const KtGeTol &tol)
    : KtGeCurveSurfInt()
{
    set(curve, surface, tol);
}

KtGeCurveSurfInt::KtGeCurveSurfInt(const KtGeCurveSurfInt &source) = default;

KtGeCurveSurfInt &KtGeCurveSurfInt::operator=(const KtGeCurveSurfInt &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

const KtGeCurve3d *KtGeCurveSurfInt::curve() const
{
    return static_cast<const KtGeCurve3d *>(
            boundFacade(KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->curve()));
}

const KtGeSurface *KtGeCurveSurfInt::surface() const
{
    return static_cast<const KtGeSurface *>(
            boundFacade(KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->surface()));
}

KtGeTol KtGeCurveSurfInt::tolerance() const
{
    return KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->tolerance();
}

int KtGeCurveSurfInt::numIntPoints(KtGe::KtGeIntersectError &error) const
{
    return KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->numIntPoints(error);
}

KtGePoint3d KtGeCurveSurfInt::intPoint(int index, KtGe::KtGeIntersectError &error) const
{
    return KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->intPoint(index, error);
}

void KtGeCurveSurfInt::getIntParams(int index, double &curveParam, KtGePoint2d &surfaceParams,
                                    KtGe::KtGeIntersectError &error) const
{
    KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->getIntParams(index, curveParam,
                                                                       surfaceParams, error);
}

void KtGeCurveSurfInt::getPointOnCurve(int index, KtGePointOnCurve3d &pointOnCurve,
                                       KtGe::KtGeIntersectError &error) const
{
    auto *poc = KtGeFacadeBinding::impOf<KtGePointOnCurve3dImp>(pointOnCurve);
    if (poc)
        KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->getPointOnCurve(index, *poc, error);
}

void KtGeCurveSurfInt::getPointOnSurface(int index, KtGePointOnSurface &pointOnSurface,
                                         KtGe::KtGeIntersectError &error) const
{
    auto *pos = KtGeFacadeBinding::impOf<KtGePointOnSurfaceImp>(pointOnSurface);
    if (pos)
        KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->getPointOnSurface(index, *pos, error);
}

void KtGeCurveSurfInt::getIntConfigs(int index, KtGe::csiConfig &lower, KtGe::csiConfig &higher,
                                     bool &smoothCross, KtGe::KtGeIntersectError &error) const
{
    KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->getIntConfigs(index, lower, higher,
                                                                        smoothCross, error);
}

KtGeCurveSurfInt &KtGeCurveSurfInt::set(const KtGeCurve3d &curve, const KtGeSurface &surface,
                                        const KtGeTol &tol)
{
    const KtGeCurve3dImp *c = curveImp(curve);
    const KtGeSurfaceImp *s = surfaceImp(surface);
    // A facade without an implementation has nothing to hold on to.
    if (c && s)
        KtGeFacadeBinding::imp<KtGeCurveSurfIntImp>(m_pImpl)->set(*c, *s, tol);
    return *this;
}

KtGeSurfSurfInt::KtGeSurfSurfInt()
{
    KtGeFacadeBinding::bindNew<KtGeSurfSurfIntImp>(this, m_pImpl, m_nOwnImpl, KtGe::kSurfSurfInt);
}

KtGeSurfSurfInt::KtGeSurfSurfInt(const KtGeSurface &surface1, const KtGeSurface &surface2,
                                 const KtGeTol &tol)
    : KtGeSurfSurfInt()
{
    set(surface1, surface2, tol);
}

KtGeSurfSurfInt::KtGeSurfSurfInt(const KtGeSurfSurfInt &source) = default;

KtGeSurfSurfInt &KtGeSurfSurfInt::operator=(const KtGeSurfSurfInt &source)
{
    KtGeEntity3d::operator=(source);
    return *this;
}

const KtGeSurface *KtGeSurfSurfInt::surface1() const
{
    return static_cast<const KtGeSurface *>(
            boundFacade(KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->surface1()));
}

const KtGeSurface *KtGeSurfSurfInt::surface2() const
{
    return static_cast<const KtGeSurface *>(
            boundFacade(KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->surface2()));
}

KtGeTol KtGeSurfSurfInt::tolerance() const
{
    return KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->tolerance();
}

int KtGeSurfSurfInt::numResults(KtGe::KtGeIntersectError &error) const
{
    return KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->numResults(error);
}

KtGeCurve3d *KtGeSurfSurfInt::intCurve(int index, bool isExternal,
                                       KtGe::KtGeIntersectError &error) const
{
    KtGeCurve3dImp *curve =
            KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->intCurve(index, isExternal, error);
    if (!curve)
        return nullptr;
    if (curve->is3d() && curve->entity3d(false))
        return static_cast<KtGeCurve3d *>(curve->entity3d(false));
    return new KtGeCurve3d(curve);
}

KtGeCurve2d *KtGeSurfSurfInt::intParamCurve(int index, bool isExternal, bool isFirst,
                                            KtGe::KtGeIntersectError &error) const
{
    KtGeCurve3dImp *curve = KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->intParamCurve(
            index, isExternal, isFirst, error);
    if (!curve)
        return nullptr;
    if (!curve->is3d() && curve->entity3d(false)) {
        // The recorded facade is kept untyped; for an object bound to a 2D facade it is one.
        void *facade = curve->entity3d(false);
        return static_cast<KtGeCurve2d *>(static_cast<KtGeEntity2d *>(facade));
    }
    return new KtGeCurve2d(curve);
}

KtGePoint3d KtGeSurfSurfInt::intPoint(int index, KtGe::KtGeIntersectError &error) const
{
    return KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->intPoint(index, error);
}

void KtGeSurfSurfInt::getIntPointParams(int index, KtGePoint2d &params1, KtGePoint2d &params2,
                                        KtGe::KtGeIntersectError &error) const
{
    KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->getIntPointParams(index, params1, params2,
                                                                           error);
}

void KtGeSurfSurfInt::getIntConfigs(int index, KtGe::ssiConfig &surf1Left,
                                    KtGe::ssiConfig &surf1Right, KtGe::ssiConfig &surf2Left,
                                    KtGe::ssiConfig &surf2Right, KtGe::ssiType &intType, int &dim,
                                    KtGe::KtGeIntersectError &error) const
{
    KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->getIntConfigs(
            index, surf1Left, surf1Right, surf2Left, surf2Right, intType, dim, error);
}

int KtGeSurfSurfInt::getDimension(int index, KtGe::KtGeIntersectError &error) const
{
    return KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->getDimension(index, error);
}

KtGe::ssiType KtGeSurfSurfInt::getType(int index, KtGe::KtGeIntersectError &error) const
{
    return KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->getType(index, error);
}

KtGeSurfSurfInt &KtGeSurfSurfInt::set(const KtGeSurface &surface1, const KtGeSurface &surface2,
                                      const KtGeTol &tol)
{
    const KtGeSurfaceImp *s1 = surfaceImp(surface1);
    const KtGeSurfaceImp *s2 = surfaceImp(surface2);
    // A facade without an implementation has nothing to hold on to.
    if (s1 && s2)
        KtGeFacadeBinding::imp<KtGeSurfSurfIntImp>(m_pImpl)->set(*s1, *s2, tol);
    return *this;
}
