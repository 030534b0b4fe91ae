// Ray facades.
#include "KtGeRay2d.h"
#include "KtGeRay3d.h"
#include "KtGeRay3dImp.h"

namespace {

KtGePoint3d lift(const KtGePoint2d &p)
{
    return KtGePoint3d(p.x, p.y, 0.0);
}

KtGeVector3d lift(const KtGeVector2d &v)
{
    return KtGeVector3d(v.x, v.y, 0.0);
}

} // namespace

KtGeRay3d::KtGeRay3d()
{
    auto *imp = new KtGeRay3dImp();
    imp->setApiGeEntityAndTypeId(this, KtGe::kRay3d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeRay3d::KtGeRay3d(const KtGeRay3d &source) = default;

KtGeRay3d::KtGeRay3d(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    auto *imp = new KtGeRay3dImp(point, vector);
    imp->setApiGeEntityAndTypeId(this, KtGe::kRay3d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeRay3d::KtGeRay3d(const KtGePoint3d &point1, const KtGePoint3d &point2)
    : KtGeRay3d(point1, point2 - point1)
{}

KtGeRay3d &KtGeRay3d::operator=(const KtGeRay3d &source)
{
    KtGeLinearEnt3d::operator=(source);
    return *this;
}

KtGeRay3d &KtGeRay3d::set(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    if (m_pImpl)
        static_cast<KtGeRay3dImp *>(m_pImpl)->set(point, vector);
    return *this;
}

KtGeRay3d &KtGeRay3d::set(const KtGePoint3d &point1, const KtGePoint3d &point2)
{
    if (m_pImpl)
        static_cast<KtGeRay3dImp *>(m_pImpl)->set(point1, point2);
    return *this;
}

KtGeRay2d::KtGeRay2d()
{
    auto *imp = new KtGeRay3dImp();
    imp->setApiGeEntityAndTypeId(this, KtGe::kRay2d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeRay2d::KtGeRay2d(const KtGeRay2d &source) = default;

KtGeRay2d::KtGeRay2d(const KtGePoint2d &point, const KtGeVector2d &vector)
{
    auto *imp = new KtGeRay3dImp(lift(point), lift(vector));
    imp->setApiGeEntityAndTypeId(this, KtGe::kRay2d);
    m_pImpl = imp;
    m_nOwnImpl = 1;
}

KtGeRay2d::KtGeRay2d(const KtGePoint2d &point1, const KtGePoint2d &point2)
    : KtGeRay2d(point1, point2 - point1)
{}

KtGeRay2d &KtGeRay2d::operator=(const KtGeRay2d &source)
{
    KtGeLinearEnt2d::operator=(source);
    return *this;
}

KtGeRay2d &KtGeRay2d::set(const KtGePoint2d &point, const KtGeVector2d &vector)
{
    if (m_pImpl)
        static_cast<KtGeRay3dImp *>(m_pImpl)->set(lift(point), lift(vector));
    return *this;
}

KtGeRay2d &KtGeRay2d::set(const KtGePoint2d &point1, const KtGePoint2d &point2)
{
    if (m_pImpl)
        static_cast<KtGeRay3dImp *>(m_pImpl)->set(lift(point1), lift(point2));
    return *this;
}
