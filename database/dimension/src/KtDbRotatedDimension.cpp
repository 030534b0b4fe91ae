// The rotated dimension: its data, filing and listing.

#include "KtDbRotatedDimension.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtRotatedDimRecomputor.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRotatedDimension()
{
    return new KtDbRotatedDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRotatedDimension, KtDbDimension, L"AcDbRotatedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbRotatedDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbRotatedDimension::KtDbRotatedDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRotatedDimensionImp(this));
}

KtDbRotatedDimension::KtDbRotatedDimension(double rotation, const KtGePoint3d &xLine1Point,
                                           const KtGePoint3d &xLine2Point,
                                           const KtGePoint3d &dimLinePoint, const wchar_t *dimText,
                                           KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRotatedDimensionImp(this, rotation, xLine1Point,
                                                                        xLine2Point, dimLinePoint,
                                                                        dimText, dimStyle));
}

KtDbRotatedDimension::KtDbRotatedDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbRotatedDimension::~KtDbRotatedDimension() = default;

KtDbRotatedDimensionImp::KtDbRotatedDimensionImp(KtDbObject *facade)
    : KtDbAlignedDimensionImp(facade)
{}

KtDbRotatedDimensionImp::KtDbRotatedDimensionImp(KtDbObject *facade, double rotation,
                                                 const KtGePoint3d &xLine1Point,
                                                 const KtGePoint3d &xLine2Point,
                                                 const KtGePoint3d &dimLinePoint,
                                                 const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbAlignedDimensionImp(facade, xLine1Point, xLine2Point, dimLinePoint, text, styleId),
      m_rotation(rotation)
{}

KtDbRotatedDimensionImp::~KtDbRotatedDimensionImp() = default;

KtGePoint3d KtDbRotatedDimension::xLine1Point() const
{
    return {};
}

Tavo::ErrorStatus KtDbRotatedDimension::setXLine1Point(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbRotatedDimension::xLine2Point() const
{
    return {};
}

Tavo::ErrorStatus KtDbRotatedDimension::setXLine2Point(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbRotatedDimension::dimLinePoint() const
{
    return {};
}

Tavo::ErrorStatus KtDbRotatedDimension::setDimLinePoint(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbRotatedDimension::oblique() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbRotatedDimension::setOblique(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbRotatedDimension::rotation() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbRotatedDimension::setRotation(double)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbRotatedDimension::jogSymbolOn() const
{
    return false;
}

Tavo::ErrorStatus KtDbRotatedDimension::setJogSymbolOn(bool)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbRotatedDimension::jogSymbolPosition() const
{
    return {};
}

Tavo::ErrorStatus KtDbRotatedDimension::setJogSymbolPosition(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRotatedDimension::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

KtDbRotatedDimensionImp *KtDbRotatedDimensionImp::of(KtDbRotatedDimension *dimension)
{
    return static_cast<KtDbRotatedDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbRotatedDimensionImp *KtDbRotatedDimensionImp::of(const KtDbRotatedDimension *dimension)
{
    return static_cast<const KtDbRotatedDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

double KtDbRotatedDimensionImp::rotation() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::setRotation(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dwgInFields(KtDbDwgFiler *a0)
{
    return KtDbAlignedDimensionImp::dwgInFields(a0);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dwgOutFields(KtDbDwgFiler *a0) const
{
    return KtDbAlignedDimensionImp::dwgOutFields(a0);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfInFields(KtDbDxfFiler *a0)
{
    return KtDbAlignedDimensionImp::dxfInFields(a0);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfOutFields(KtDbDxfFiler *a0) const
{
    return KtDbAlignedDimensionImp::dxfOutFields(a0);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::getClassID(_GUID *a0) const
{
    return KtDbAlignedDimensionImp::getClassID(a0);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfInFields_R12(KtDbDxfFiler *a0)
{
    return KtDbAlignedDimensionImp::dxfInFields_R12(a0);
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfOutFields_R12(KtDbDxfFiler *a0) const
{
    return KtDbAlignedDimensionImp::dxfOutFields_R12(a0);
}

void KtDbRotatedDimensionImp::list() const
{
    KtDbAlignedDimensionImp::list();
}

KtDimRecomputor *KtDbRotatedDimensionImp::createRecomputor()
{
    return KtDbAlignedDimensionImp::createRecomputor();
}
