// The aligned dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbAlignedDimension.h"

#include "KtAlignedDimRecomputor.h"
#include "KtDbAlignedDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAlignedDimension()
{
    return new KtDbAlignedDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAlignedDimension, KtDbDimension, L"AcDbAlignedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbAlignedDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbAlignedDimension::KtDbAlignedDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbAlignedDimensionImp(this));
}

KtDbAlignedDimension::KtDbAlignedDimension(const KtGePoint3d &xLine1Point,
                                           const KtGePoint3d &xLine2Point,
                                           const KtGePoint3d &dimLinePoint, const wchar_t *dimText,
                                           KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this,
                                      new KtDbAlignedDimensionImp(this, xLine1Point, xLine2Point,
                                                                  dimLinePoint, dimText, dimStyle));
}

KtDbAlignedDimension::KtDbAlignedDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbAlignedDimension::~KtDbAlignedDimension() = default;

KtDbAlignedDimensionImp::KtDbAlignedDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

KtDbAlignedDimensionImp::KtDbAlignedDimensionImp(KtDbObject *facade, const KtGePoint3d &xLine1Point,
                                                 const KtGePoint3d &xLine2Point,
                                                 const KtGePoint3d &dimLinePoint,
                                                 const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, dimLinePoint, text, styleId),
      m_xLine1Point(xLine1Point),
      m_xLine2Point(xLine2Point)
{}

KtDbAlignedDimensionImp::~KtDbAlignedDimensionImp() = default;

KtGePoint3d KtDbAlignedDimension::xLine1Point() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimension::setXLine1Point(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbAlignedDimension::xLine2Point() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimension::setXLine2Point(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbAlignedDimension::dimLinePoint() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimension::setDimLinePoint(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbAlignedDimension::oblique() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbAlignedDimension::setOblique(double)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbAlignedDimension::jogSymbolOn() const
{
    return false;
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolOn(bool)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbAlignedDimension::jogSymbolPosition() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolPosition(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbAlignedDimension::jogSymbolIsUserDefPos() const
{
    return false;
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolIsUserDefPos(bool)
{
    return Tavo::eNotImplementedYet;
}

double KtDbAlignedDimension::jogSymbolHeight() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbAlignedDimension::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

KtDbAlignedDimensionImp *KtDbAlignedDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbAlignedDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbAlignedDimensionImp *KtDbAlignedDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbAlignedDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbAlignedDimensionImp::xLine1Point() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setXLine1Point(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbAlignedDimensionImp::xLine2Point() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setXLine2Point(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbAlignedDimensionImp::dimLinePoint() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setDimLinePoint(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbAlignedDimensionImp::oblique() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setOblique(double)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbAlignedDimensionImp::jogSymbolOn() const
{
    return false;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolOn(bool)
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbAlignedDimensionImp::jogSymbolPosition() const
{
    return {};
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolPosition(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbAlignedDimensionImp::jogSymbolIsUserDefPos() const
{
    return false;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolIsUserDefPos(bool)
{
    return Tavo::eNotImplementedYet;
}

double KtDbAlignedDimensionImp::jogSymbolHeight() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dwgInFields(KtDbDwgFiler *a0)
{
    return KtDbDimensionImp::dwgInFields(a0);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dwgOutFields(KtDbDwgFiler *a0) const
{
    return KtDbDimensionImp::dwgOutFields(a0);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfInFields(KtDbDxfFiler *a0)
{
    return KtDbDimensionImp::dxfInFields(a0);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfOutFields(KtDbDxfFiler *a0) const
{
    return KtDbDimensionImp::dxfOutFields(a0);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::getClassID(_GUID *a0) const
{
    return KtDbDimensionImp::getClassID(a0);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfInFields_R12(KtDbDxfFiler *a0)
{
    return KtDbDimensionImp::dxfInFields_R12(a0);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfOutFields_R12(KtDbDxfFiler *a0) const
{
    return KtDbDimensionImp::dxfOutFields_R12(a0);
}

Tavo::ErrorStatus
KtDbAlignedDimensionImp::getOsnapPoints(KtDb::OsnapMode a0, std::intptr_t a1, const KtGePoint3d &a2,
                                        const KtGePoint3d &a3, const KtGeMatrix3d &a4,
                                        KtArray<KtGePoint3d> &a5, KtArray<int> &a6) const
{
    return KtDbDimensionImp::getOsnapPoints(a0, a1, a2, a3, a4, a5, a6);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::getGripPoints(KtArray<KtGePoint3d> &a0, KtArray<int> &a1,
                                                         KtArray<int> &a2) const
{
    return KtDbDimensionImp::getGripPoints(a0, a1, a2);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::moveGripPointsAt(const KtArray<int> &a0,
                                                            const KtGeVector3d &a1)
{
    return KtDbDimensionImp::moveGripPointsAt(a0, a1);
}

void KtDbAlignedDimensionImp::list() const
{
    KtDbDimensionImp::list();
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::transformBy(const KtGeMatrix3d &a0)
{
    return KtDbDimensionImp::transformBy(a0);
}

KtDimRecomputor *KtDbAlignedDimensionImp::createRecomputor()
{
    return KtDbDimensionImp::createRecomputor();
}

double KtDbAlignedDimensionImp::calObliqueByMat(const KtGeMatrix3d &) const
{
    return 0.0;
}

void KtDbAlignedDimensionImp::resetOblique(double) {}
