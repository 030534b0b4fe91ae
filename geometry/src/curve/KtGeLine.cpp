// Line facades and the axis-line constants.
#include "KtGeConvert.h"
#include "KtGeFacadeBinding.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLine3dImp.h"

// Literal values: the constants must not depend on the order in which the library's other
// constants are built.
const KtGeLine3d KtGeLine3d::kXAxis(KtGePoint3d(0.0, 0.0, 0.0), KtGeVector3d(1.0, 0.0, 0.0));
const KtGeLine3d KtGeLine3d::kYAxis(KtGePoint3d(0.0, 0.0, 0.0), KtGeVector3d(0.0, 1.0, 0.0));
const KtGeLine3d KtGeLine3d::kZAxis(KtGePoint3d(0.0, 0.0, 0.0), KtGeVector3d(0.0, 0.0, 1.0));
const KtGeLine2d KtGeLine2d::kXAxis(KtGePoint2d(0.0, 0.0), KtGeVector2d(1.0, 0.0));
const KtGeLine2d KtGeLine2d::kYAxis(KtGePoint2d(0.0, 0.0), KtGeVector2d(0.0, 1.0));

KtGeLine3d::KtGeLine3d()
{
    KtGeFacadeBinding::bindNew<KtGeLine3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLine3d);
}

KtGeLine3d::KtGeLine3d(const KtGeLine3d &source) = default;

KtGeLine3d::KtGeLine3d(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    KtGeFacadeBinding::bindNew<KtGeLine3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLine3d, point,
                                              vector);
}

KtGeLine3d::KtGeLine3d(const KtGePoint3d &point1, const KtGePoint3d &point2)
    : KtGeLine3d(point1, point2 - point1)
{}

KtGeLine3d &KtGeLine3d::operator=(const KtGeLine3d &source)
{
    KtGeLinearEnt3d::operator=(source);
    return *this;
}

KtGeLine3d &KtGeLine3d::set(const KtGePoint3d &point, const KtGeVector3d &vector)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLine3dImp>(m_pImpl)->set(point, vector);
    return *this;
}

KtGeLine3d &KtGeLine3d::set(const KtGePoint3d &point1, const KtGePoint3d &point2)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLine3dImp>(m_pImpl)->set(point1, point2);
    return *this;
}

KtGeLine2d::KtGeLine2d()
{
    KtGeFacadeBinding::bindNew<KtGeLine3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLine2d);
}

KtGeLine2d::KtGeLine2d(const KtGeLine2d &source) = default;

KtGeLine2d::KtGeLine2d(const KtGePoint2d &point, const KtGeVector2d &vector)
{
    KtGeFacadeBinding::bindNew<KtGeLine3dImp>(this, m_pImpl, m_nOwnImpl, KtGe::kLine2d, lift(point),
                                              lift(vector));
}

KtGeLine2d::KtGeLine2d(const KtGePoint2d &point1, const KtGePoint2d &point2)
    : KtGeLine2d(point1, point2 - point1)
{}

KtGeLine2d &KtGeLine2d::operator=(const KtGeLine2d &source)
{
    KtGeLinearEnt2d::operator=(source);
    return *this;
}

KtGeLine2d &KtGeLine2d::set(const KtGePoint2d &point, const KtGeVector2d &vector)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLine3dImp>(m_pImpl)->set(lift(point), lift(vector));
    return *this;
}

KtGeLine2d &KtGeLine2d::set(const KtGePoint2d &point1, const KtGePoint2d &point2)
{
    if (m_pImpl)
        KtGeFacadeBinding::imp<KtGeLine3dImp>(m_pImpl)->set(lift(point1), lift(point2));
    return *this;
}
