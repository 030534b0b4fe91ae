// The ordinate dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbOrdinateDimension.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbOrdinateDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtOrdinateDimRecomputor.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbOrdinateDimension()
{
    return new KtDbOrdinateDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbOrdinateDimension, KtDbDimension, L"AcDbOrdinateDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbOrdinateDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbOrdinateDimension::KtDbOrdinateDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbOrdinateDimensionImp(this));
}

KtDbOrdinateDimension::KtDbOrdinateDimension(bool useXAxis, const KtGePoint3d &definingPoint,
                                             const KtGePoint3d &leaderEndPoint,
                                             const wchar_t *dimText, KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDbOrdinateDimensionImp(this, useXAxis, definingPoint, leaderEndPoint,
                                               dimText, dimStyle));
}

KtDbOrdinateDimension::KtDbOrdinateDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbOrdinateDimension::~KtDbOrdinateDimension() = default;

KtDbOrdinateDimensionImp::KtDbOrdinateDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

KtDbOrdinateDimensionImp::KtDbOrdinateDimensionImp(KtDbObject *facade, bool useXAxis,
                                                   const KtGePoint3d &definingPoint,
                                                   const KtGePoint3d &leaderEndPoint,
                                                   const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, text, styleId),
      m_featurePoint(definingPoint),
      m_leaderEndPoint(leaderEndPoint)
{
    m_ordinateXType = useXAxis;
}

KtDbOrdinateDimensionImp::~KtDbOrdinateDimensionImp() = default;

bool KtDbOrdinateDimension::isUsingXAxis() const
{
    return false;
}

bool KtDbOrdinateDimension::isUsingYAxis() const
{
    return false;
}

Tavo::ErrorStatus KtDbOrdinateDimension::useXAxis()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOrdinateDimension::useYAxis()
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbOrdinateDimension::origin() const
{
    return {};
}

Tavo::ErrorStatus KtDbOrdinateDimension::setOrigin(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbOrdinateDimension::definingPoint() const
{
    return {};
}

Tavo::ErrorStatus KtDbOrdinateDimension::setDefiningPoint(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbOrdinateDimension::leaderEndPoint() const
{
    return {};
}

Tavo::ErrorStatus KtDbOrdinateDimension::setLeaderEndPoint(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOrdinateDimension::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

KtDbOrdinateDimensionImp *KtDbOrdinateDimensionImp::of(KtDbOrdinateDimension *dimension)
{
    return static_cast<KtDbOrdinateDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbOrdinateDimensionImp *KtDbOrdinateDimensionImp::of(const KtDbOrdinateDimension *dimension)
{
    return static_cast<const KtDbOrdinateDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::useXAxis()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::useYAxis()
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbOrdinateDimensionImp::origin() const
{
    return {};
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::setOrigin(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbOrdinateDimensionImp::definingPoint() const
{
    return {};
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::setDefiningPoint(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbOrdinateDimensionImp::leaderEndPoint() const
{
    return {};
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::setLeaderEndPoint(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dwgInFields(KtDbDwgFiler *a0)
{
    return KtDbDimensionImp::dwgInFields(a0);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dwgOutFields(KtDbDwgFiler *a0) const
{
    return KtDbDimensionImp::dwgOutFields(a0);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfInFields(KtDbDxfFiler *a0)
{
    return KtDbDimensionImp::dxfInFields(a0);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfOutFields(KtDbDxfFiler *a0) const
{
    return KtDbDimensionImp::dxfOutFields(a0);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::getClassID(_GUID *a0) const
{
    return KtDbDimensionImp::getClassID(a0);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfInFields_R12(KtDbDxfFiler *a0)
{
    return KtDbDimensionImp::dxfInFields_R12(a0);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::dxfOutFields_R12(KtDbDxfFiler *a0) const
{
    return KtDbDimensionImp::dxfOutFields_R12(a0);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::getOsnapPoints(
        KtDb::OsnapMode a0, std::intptr_t a1, const KtGePoint3d &a2, const KtGePoint3d &a3,
        const KtGeMatrix3d &a4, KtArray<KtGePoint3d> &a5, KtArray<int> &a6) const
{
    return KtDbDimensionImp::getOsnapPoints(a0, a1, a2, a3, a4, a5, a6);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::getGripPoints(KtArray<KtGePoint3d> &a0,
                                                          KtArray<int> &a1, KtArray<int> &a2) const
{
    return KtDbDimensionImp::getGripPoints(a0, a1, a2);
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::moveGripPointsAt(const KtArray<int> &a0,
                                                             const KtGeVector3d &a1)
{
    return KtDbDimensionImp::moveGripPointsAt(a0, a1);
}

void KtDbOrdinateDimensionImp::list() const
{
    KtDbDimensionImp::list();
}

Tavo::ErrorStatus KtDbOrdinateDimensionImp::transformBy(const KtGeMatrix3d &a0)
{
    return KtDbDimensionImp::transformBy(a0);
}

KtDimRecomputor *KtDbOrdinateDimensionImp::createRecomputor()
{
    return KtDbDimensionImp::createRecomputor();
}
