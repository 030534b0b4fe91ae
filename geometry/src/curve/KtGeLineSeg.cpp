// Line segment facades.
#include "KtGeConvert.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"

// 3D ----------------------------------------------------------------------------------------

KtGeLineSeg3d::KtGeLineSeg3d()
{
    KtGeFacadeBinding::bindNew<KtGeLineSeg3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLineSeg3d);
}

KtGeLineSeg3d::KtGeLineSeg3d(const KtGeLineSeg3d &source) = default;

KtGeLineSeg3d::KtGeLineSeg3d(const KtGePoint3d &point1, const KtGePoint3d &point2)
    : KtGeLineSeg3d(point1, point2 - point1)
{}

KtGeLineSeg3d::KtGeLineSeg3d(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    KtGeFacadeBinding::bindNew<KtGeLineSeg3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLineSeg3d, point,
                                                 vector);
}

KtGeLineSeg3d &KtGeLineSeg3d::operator=(const KtGeLineSeg3d &source)
{
    KtGeLinearEnt3d::operator=(source);
    return *this;
}

KtGeLineSeg3d &KtGeLineSeg3d::set(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(point, vector);
    return *this;
}

KtGeLineSeg3d &KtGeLineSeg3d::set(const KtGePoint3d &point1, const KtGePoint3d &point2)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(point1, point2);
    return *this;
}

KtGeLineSeg3d &KtGeLineSeg3d::set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                                  double &param1, double &param2, bool &success)
{
    const auto *c1 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1);
    const auto *c2 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2);
    if (m_pImpl && c1 && c2)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(*c1, *c2, param1, param2, success);
    return *this;
}

KtGeLineSeg3d &KtGeLineSeg3d::set(const KtGeCurve3d &curve, const KtGePoint3d &point, double &param,
                                  bool &success)
{
    const auto *c = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve);
    if (m_pImpl && c)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(*c, point, param, success);
    return *this;
}

void KtGeLineSeg3d::getBisector(KtGePlane &plane) const
{
    auto *planeImp = KtGeFacadeBinding::impOf<KtGePlaneImp>(plane);
    if (m_pImpl && planeImp)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->getBisector(*planeImp);
}

KtGePoint3d KtGeLineSeg3d::baryComb(double blendCoeff) const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->baryComb(blendCoeff)
                   : KtGePoint3d::kOrigin;
}

KtGePoint3d KtGeLineSeg3d::startPoint() const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->startPoint()
                   : KtGePoint3d::kOrigin;
}

KtGePoint3d KtGeLineSeg3d::midPoint() const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->midPoint()
                   : KtGePoint3d::kOrigin;
}

KtGePoint3d KtGeLineSeg3d::endPoint() const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->endPoint()
                   : KtGePoint3d::kOrigin;
}

double KtGeLineSeg3d::length() const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->length(
                   KtGeContext::gTol.pointTol())
                   : 0.0;
}

double KtGeLineSeg3d::length(double fromParam, double toParam, double tol) const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->length(fromParam, toParam,
                                                                               tol)
                   : 0.0;
}

// 2D ----------------------------------------------------------------------------------------

KtGeLineSeg2d::KtGeLineSeg2d()
{
    KtGeFacadeBinding::bindNew<KtGeLineSeg3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLineSeg2d);
}

KtGeLineSeg2d::KtGeLineSeg2d(const KtGeLineSeg2d &source) = default;

KtGeLineSeg2d::KtGeLineSeg2d(const KtGePoint2d &point1, const KtGePoint2d &point2)
    : KtGeLineSeg2d(point1, point2 - point1)
{}

KtGeLineSeg2d::KtGeLineSeg2d(const KtGePoint2d &point, const KtGeVector2d &vector)
{
    KtGeFacadeBinding::bindNew<KtGeLineSeg3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLineSeg2d,
                                                 lift(point), lift(vector));
}

KtGeLineSeg2d &KtGeLineSeg2d::operator=(const KtGeLineSeg2d &source)
{
    KtGeLinearEnt2d::operator=(source);
    return *this;
}

KtGeLineSeg2d &KtGeLineSeg2d::set(const KtGePoint2d &point, const KtGeVector2d &vector)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(lift(point), lift(vector));
    return *this;
}

KtGeLineSeg2d &KtGeLineSeg2d::set(const KtGePoint2d &point1, const KtGePoint2d &point2)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(lift(point1), lift(point2));
    return *this;
}

KtGeLineSeg2d &KtGeLineSeg2d::set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                                  double &param1, double &param2, bool &success)
{
    const auto *c1 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve1);
    const auto *c2 = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve2);
    if (m_pImpl && c1 && c2)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(*c1, *c2, param1, param2, success);
    return *this;
}

KtGeLineSeg2d &KtGeLineSeg2d::set(const KtGeCurve2d &curve, const KtGePoint2d &point, double &param,
                                  bool &success)
{
    const auto *c = KtGeFacadeBinding::impOf<KtGeCurve3dImp>(curve);
    if (m_pImpl && c)
        KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->set(*c, lift(point), param, success);
    return *this;
}

void KtGeLineSeg2d::getBisector(KtGeLine2d &line) const
{
    const KtGeVector2d d = direction();
    line.set(midPoint(), KtGeVector2d(-d.y, d.x));
}

KtGePoint2d KtGeLineSeg2d::baryComb(double blendCoeff) const
{
    return m_pImpl ? drop(KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->baryComb(blendCoeff))
                   : KtGePoint2d::kOrigin;
}

KtGePoint2d KtGeLineSeg2d::startPoint() const
{
    return m_pImpl ? drop(KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->startPoint())
                   : KtGePoint2d::kOrigin;
}

KtGePoint2d KtGeLineSeg2d::midPoint() const
{
    return m_pImpl ? drop(KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->midPoint())
                   : KtGePoint2d::kOrigin;
}

KtGePoint2d KtGeLineSeg2d::endPoint() const
{
    return m_pImpl ? drop(KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->endPoint())
                   : KtGePoint2d::kOrigin;
}

double KtGeLineSeg2d::length() const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->length(
                   KtGeContext::gTol.pointTol())
                   : 0.0;
}

double KtGeLineSeg2d::length(double fromParam, double toParam, double tol) const
{
    return m_pImpl ? KtGeFacadeBinding::imp<KtGeLineSeg3dImp>(m_pImpl)->length(fromParam, toParam,
                                                                               tol)
                   : 0.0;
}
