#include "KtGeFacadeBinding.h"
#include "KtGeOffsetCurve2d.h"
#include "KtGeOffsetCurve3d.h"
#include "KtGeOffsetCurve3dImp.h"

namespace {
KtGeOffsetCurve3dImp *makeOffset(const KtGeImpEntity3d *base, const KtGeVector3d &planeNormal,
                                 double offsetDistance)
{
    const auto *curve = dynamic_cast<const KtGeCurve3dImp *>(base);
    if (!curve) {
        auto *offset = new KtGeOffsetCurve3dImp();
        offset->setNormal(planeNormal.normal(KtGeContext::gTol));
        offset->setOffsetDistance(offsetDistance);
        return offset;
    }
    return new KtGeOffsetCurve3dImp(*curve, planeNormal, offsetDistance);
}

const KtGeCurve3dImp *curveImp(const KtGeImpEntity3d *imp)
{
    return dynamic_cast<const KtGeCurve3dImp *>(imp);
}
} // namespace

// 3D facade

KtGeOffsetCurve3d::KtGeOffsetCurve3d(const KtGeCurve3d &baseCurve, const KtGeVector3d &planeNormal,
                                     double offsetDistance)
{
    KtGeFacadeBinding::adopt(
            this, m_pImpl, m_nOwnImpl, KtGe::kOffsetCurve3d,
            makeOffset(KtGeImpEntity3d::getImpl(&baseCurve), planeNormal, offsetDistance));
}

KtGeOffsetCurve3d::KtGeOffsetCurve3d(const KtGeOffsetCurve3d &source) = default;

KtGeOffsetCurve3d &KtGeOffsetCurve3d::operator=(const KtGeOffsetCurve3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

const KtGeCurve3d *KtGeOffsetCurve3d::curve() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->curveFacade3d();
}

KtGeVector3d KtGeOffsetCurve3d::normal() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->normal();
}

double KtGeOffsetCurve3d::offsetDistance() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->offsetDistance();
}

bool KtGeOffsetCurve3d::paramDirection() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->paramDirection();
}

KtGeMatrix3d KtGeOffsetCurve3d::transformation() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->transformation();
}

KtGeOffsetCurve3d &KtGeOffsetCurve3d::setCurve(const KtGeCurve3d &baseCurve)
{
    if (const KtGeCurve3dImp *curve = curveImp(KtGeImpEntity3d::getImpl(&baseCurve)))
        KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setCurve(*curve);
    return *this;
}

KtGeOffsetCurve3d &KtGeOffsetCurve3d::setNormal(const KtGeVector3d &planeNormal)
{
    KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setNormal(planeNormal);
    return *this;
}

KtGeOffsetCurve3d &KtGeOffsetCurve3d::setOffsetDistance(double offsetDistance)
{
    KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setOffsetDistance(offsetDistance);
    return *this;
}

// 2D facade

KtGeOffsetCurve2d::KtGeOffsetCurve2d(const KtGeCurve2d &baseCurve, double offsetDistance)
{
    KtGeFacadeBinding::adopt(
            this, m_pImpl, m_nOwnImpl, KtGe::kOffsetCurve2d,
            makeOffset(KtGeImpEntity3d::getImpl(&baseCurve), KtGeVector3d::kZAxis, offsetDistance));
}

KtGeOffsetCurve2d::KtGeOffsetCurve2d(const KtGeOffsetCurve2d &source) = default;

KtGeOffsetCurve2d &KtGeOffsetCurve2d::operator=(const KtGeOffsetCurve2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

const KtGeCurve2d *KtGeOffsetCurve2d::curve() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->curveFacade2d();
}

double KtGeOffsetCurve2d::offsetDistance() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->offsetDistance();
}

bool KtGeOffsetCurve2d::paramDirection() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->paramDirection();
}

KtGeMatrix2d KtGeOffsetCurve2d::transformation() const
{
    return KtGeMatrix2d::kIdentity;
}

KtGeOffsetCurve2d &KtGeOffsetCurve2d::setCurve(const KtGeCurve2d &baseCurve)
{
    if (const KtGeCurve3dImp *curve = curveImp(KtGeImpEntity3d::getImpl(&baseCurve)))
        KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setCurve(*curve);
    return *this;
}

KtGeOffsetCurve2d &KtGeOffsetCurve2d::setOffsetDistance(double offsetDistance)
{
    KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setOffsetDistance(offsetDistance);
    return *this;
}
