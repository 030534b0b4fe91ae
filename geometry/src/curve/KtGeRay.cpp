// Ray facades.
#include "KtGeConvert.h"
#include "KtGeFacadeBinding.h"
#include "KtGeRay2d.h"
#include "KtGeRay3d.h"
#include "KtGeRay3dImp.h"

KtGeRay3d::KtGeRay3d()
{
    // The binding helper is given the facade, its implementation pointer and ownership field, and
    // the entity id; with no further arguments the ray uses the default KtGeRay3dImp constructor.
    KtGeFacadeBinding::bindNew<KtGeRay3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kRay3d);
}

KtGeRay3d::KtGeRay3d(const KtGeRay3d &source) = default;

KtGeRay3d::KtGeRay3d(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    KtGeFacadeBinding::bindNew<KtGeRay3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kRay3d, point,
                                             vector);
}

// Delegates with point1 as base and the difference as direction: (1,0,0) and (4,0,0) give
// direction (3,0,0), which is not normalised here.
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
    // Without an implementation the call changes nothing and still returns *this, so chained calls
    // keep working.
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeRay3dImp>(m_pImpl)->set(point, vector);
    return *this;
}

KtGeRay3d &KtGeRay3d::set(const KtGePoint3d &point1, const KtGePoint3d &point2)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeRay3dImp>(m_pImpl)->set(point1, point2);
    return *this;
}

KtGeRay2d::KtGeRay2d()
{
    // The 2D ray runs on the same KtGeRay3dImp as the 3D one; passing kRay2d matters because that
    // class's own constructor marks itself kRay3d.
    KtGeFacadeBinding::bindNew<KtGeRay3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kRay2d);
}

KtGeRay2d::KtGeRay2d(const KtGeRay2d &source) = default;

KtGeRay2d::KtGeRay2d(const KtGePoint2d &point, const KtGeVector2d &vector)
{
    KtGeFacadeBinding::bindNew<KtGeRay3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kRay2d, lift(point),
                                             lift(vector));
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
        KtGeFacadeBinding::imp<KtGeRay3dImp>(m_pImpl)->set(lift(point), lift(vector));
    return *this;
}

KtGeRay2d &KtGeRay2d::set(const KtGePoint2d &point1, const KtGePoint2d &point2)
{
    // Here the points are lifted first and subtracted in 3D, while the two-point constructor
    // subtracts in 2D and lifts the result.
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeRay3dImp>(m_pImpl)->set(lift(point1), lift(point2));
    return *this;
}
