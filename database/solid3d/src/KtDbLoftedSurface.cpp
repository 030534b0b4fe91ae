// The lofted surface: its runtime class, facade and the filing of its loft data.

#include "KtDbLoftedSurface.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpSweepOptions.h"
#include "KtDbLoftOptions.h"
#include "KtDbLoftedSurfaceImp.h"
#include "KtDbObjectBlock.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <limits>

namespace {
KtRxObject *makeKtDbLoftedSurface()
{
    return ktdbMakeInOneBlock<KtDbLoftedSurface, KtDbLoftedSurfaceImp>();
}

KtDbLoftedSurfaceImp *loftedImpOf(const KtDbLoftedSurface *surface)
{
    return static_cast<KtDbLoftedSurfaceImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLoftedSurface *>(surface)));
}

/// Whether the counts of cross sections and guides can be records still to come: each takes
/// one Int32 at least. A negative count or one beyond the data left sets
/// eDwgObjectImproperlyRead.
bool loftedCountsFit(KtDbDwgFiler *filer, int sections, int guides)
{
    if (filer->filerStatus() != Tavo::eOk)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    const long long both = static_cast<long long>(sections) + guides;
    if (sections < 0 || guides < 0 || both > std::numeric_limits<int>::max()
        || (left >= 0 && both > left)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    return true;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLoftedSurface, KtDbSurface, L"AcDbLoftedSurface", L"AcDbSurface", 26, 0, 0,
                  makeKtDbLoftedSurface, L"LOFTEDSURFACE", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

KtDbLoftedSurface::KtDbLoftedSurface() : KtDbSurface(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbLoftedSurfaceImp>(this));
}

KtDbLoftedSurface::~KtDbLoftedSurface() = default;

Tavo::ErrorStatus KtDbLoftedSurface::createLoftedSurface(KtArray<KtDbEntity *> &,
                                                         KtArray<KtDbEntity *> &, KtDbEntity *,
                                                         KtDbLoftOptions &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbLoftedSurface::isDependent() const
{
    return false;
}

int KtDbLoftedSurface::numCrossSections() const
{
    return 0;
}

KtDbEntity *KtDbLoftedSurface::getCrossSection(int) const
{
    return nullptr;
}

int KtDbLoftedSurface::numGuideCurves() const
{
    return 0;
}

KtDbEntity *KtDbLoftedSurface::getGuideCurve(int) const
{
    return nullptr;
}

KtDbEntity *KtDbLoftedSurface::getPathEntity() const
{
    return nullptr;
}

void KtDbLoftedSurface::getLoftOptions(KtDbLoftOptions &) const {}

Tavo::ErrorStatus KtDbLoftedSurface::setLoftOptions(const KtDbLoftOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftedSurface::dwgInFields(KtDbDwgFiler *filer)
{
    return loftedImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbLoftedSurface::dwgOutFields(KtDbDwgFiler *filer) const
{
    return loftedImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbLoftedSurface::dxfInFields(KtDbDxfFiler *filer)
{
    return loftedImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbLoftedSurface::dxfOutFields(KtDbDxfFiler *filer) const
{
    return loftedImpOf(this)->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbLoftedSurface::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbLoftedSurface::list() const {}

Tavo::ErrorStatus KtDbLoftedSurface::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                   KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftedSurface::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                   const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftedSurface::moveGripPointsAt(const KtDbVoidPtrArray &,
                                                      const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftedSurface::moveStretchPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLoftedSurface::getGripEntityUCS(const void *, KtGeVector3d &, KtGePoint3d &,
                                                      KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation -----------------------------------------------------------------------

KtDbLoftedSurfaceImp::KtDbLoftedSurfaceImp(KtDbObject *owner)
    : KtDbSurfaceImp(owner), m_crossSections(0, 8), m_guideCurves(0, 8)
{}

KtDbLoftedSurfaceImp::~KtDbLoftedSurfaceImp()
{
    freeEntities();
}

void KtDbLoftedSurfaceImp::freeEntities()
{
    delete m_pathEntity;
    m_pathEntity = nullptr;
    for (int i = 0; i < m_crossSections.length(); ++i)
        delete m_crossSections[i];
    for (int i = 0; i < m_guideCurves.length(); ++i)
        delete m_guideCurves[i];
    m_crossSections.setLogicalLength(0);
    m_guideCurves.setLogicalLength(0);
}

void KtDbLoftedSurfaceImp::list() const {}

Tavo::ErrorStatus KtDbLoftedSurfaceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)KtDbImpSweepOptions::writeMatrix(filer, m_loftedEntityTransform);
    (void)filer->writeInt32(m_crossSections.length());
    (void)filer->writeInt32(m_guideCurves.length());
    (void)filer->writeBool(m_pathEntity != nullptr);
    (void)filer->writeDouble(m_loftOptions.draftStart());
    (void)filer->writeDouble(m_loftOptions.draftEnd());
    (void)filer->writeDouble(m_loftOptions.draftStartMag());
    (void)filer->writeDouble(m_loftOptions.draftEndMag());
    (void)filer->writeBool(m_loftOptions.arcLengthParam());
    (void)filer->writeBool(m_loftOptions.noTwist());
    (void)filer->writeBool(m_loftOptions.alignDirection());
    (void)filer->writeBool(m_solid);
    (void)filer->writeBool(m_loftOptions.simplify());
    (void)filer->writeBool(m_loftOptions.closed());
    (void)filer->writeBool(m_loftOptions.ruled());
    (void)filer->writeBool(m_loftOptions.virtualGuide());
    (void)filer->writeInt16(static_cast<short>(m_loftOptions.normal()));
    for (int i = 0; i < m_crossSections.length(); ++i)
        (void)KtDbSurfaceImp::writeSubEntity(filer, m_crossSections[i]);
    for (int i = 0; i < m_guideCurves.length(); ++i)
        (void)KtDbSurfaceImp::writeSubEntity(filer, m_guideCurves[i]);
    if (m_pathEntity)
        (void)KtDbSurfaceImp::writeSubEntity(filer, m_pathEntity);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLoftedSurfaceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    freeEntities();
    (void)KtDbImpSweepOptions::readMatrix(filer, m_loftedEntityTransform);
    int sections = 0;
    int guides = 0;
    bool pathPresent = false;
    (void)filer->readInt32(&sections);
    (void)filer->readInt32(&guides);
    (void)filer->readBool(&pathPresent);
    if (!loftedCountsFit(filer, sections, guides))
        return filer->filerStatus();
    double value = 0.0;
    (void)filer->readDouble(&value);
    m_loftOptions.setDraftStart(value);
    (void)filer->readDouble(&value);
    m_loftOptions.setDraftEnd(value);
    (void)filer->readDouble(&value);
    m_loftOptions.setDraftStartMag(value);
    (void)filer->readDouble(&value);
    m_loftOptions.setDraftEndMag(value);
    bool flag = false;
    (void)filer->readBool(&flag);
    m_loftOptions.setArcLengthParam(flag);
    (void)filer->readBool(&flag);
    m_loftOptions.setNoTwist(flag);
    (void)filer->readBool(&flag);
    m_loftOptions.setAlignDirection(flag);
    (void)filer->readBool(&m_solid);
    (void)filer->readBool(&flag);
    m_loftOptions.setSimplify(flag);
    (void)filer->readBool(&flag);
    m_loftOptions.setClosed(flag);
    (void)filer->readBool(&flag);
    m_loftOptions.setRuled(flag);
    (void)filer->readBool(&flag);
    m_loftOptions.setVirtualGuide(flag);
    short normal = 0;
    (void)filer->readInt16(&normal);
    m_loftOptions.setNormal(static_cast<KtDbLoftOptions::NormalOption>(normal));
    m_crossSections.setPhysicalLength(sections);
    for (int i = 0; i < sections && filer->filerStatus() == Tavo::eOk; ++i) {
        KtDbEntity *entity = nullptr;
        (void)KtDbSurfaceImp::readSubEntity(filer, entity);
        m_crossSections.append(entity);
    }
    m_guideCurves.setPhysicalLength(guides);
    for (int i = 0; i < guides && filer->filerStatus() == Tavo::eOk; ++i) {
        KtDbEntity *entity = nullptr;
        (void)KtDbSurfaceImp::readSubEntity(filer, entity);
        m_guideCurves.append(entity);
    }
    if (pathPresent && filer->filerStatus() == Tavo::eOk)
        (void)KtDbSurfaceImp::readSubEntity(filer, m_pathEntity);
    // A record that runs past the data is reported; what came before it stays.
    return filer->filerStatus() == Tavo::eDwgObjectImproperlyRead ? filer->filerStatus()
                                                                  : Tavo::eOk;
}

Tavo::ErrorStatus KtDbLoftedSurfaceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbLoftedSurface");
    (void)KtDbImpSweepOptions::wrMatrix(filer, 40, m_loftedEntityTransform);
    for (int i = 0; i < m_crossSections.length(); ++i)
        (void)KtDbSurfaceImp::writeSubEntity(filer, 90, m_crossSections[i]);
    for (int i = 0; i < m_guideCurves.length(); ++i)
        (void)KtDbSurfaceImp::writeSubEntity(filer, 91, m_guideCurves[i]);
    if (m_pathEntity)
        (void)KtDbSurfaceImp::writeSubEntity(filer, 92, m_pathEntity);
    (void)filer->writeInt16(70, static_cast<short>(m_loftOptions.normal()));
    (void)filer->writeDouble(41, m_loftOptions.draftStart());
    (void)filer->writeDouble(42, m_loftOptions.draftEnd());
    (void)filer->writeDouble(43, m_loftOptions.draftStartMag());
    (void)filer->writeDouble(44, m_loftOptions.draftEndMag());
    (void)filer->writeBool(290, m_loftOptions.arcLengthParam());
    (void)filer->writeBool(291, m_loftOptions.noTwist());
    (void)filer->writeBool(292, m_loftOptions.alignDirection());
    (void)filer->writeBool(293, m_loftOptions.simplify());
    (void)filer->writeBool(294, m_loftOptions.closed());
    (void)filer->writeBool(295, m_solid);
    (void)filer->writeBool(296, m_loftOptions.ruled());
    (void)filer->writeBool(297, m_loftOptions.virtualGuide());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLoftedSurfaceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbLoftedSurface"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 40:
            (void)filer->pushBackItem();
            if (KtDbImpSweepOptions::rdMatrix(filer, 40, m_loftedEntityTransform) != Tavo::eOk) {
                // A broken transform ends the lofted surface's groups: the group that broke it
                // is taken, the rest of the record is not read.
                (void)filer->readResBuf(&rb);
                return filer->filerStatus();
            }
            break;
        case 41:
            m_loftOptions.setDraftStart(rb.resval.rreal);
            break;
        case 42:
            m_loftOptions.setDraftEnd(rb.resval.rreal);
            break;
        case 43:
            m_loftOptions.setDraftStartMag(rb.resval.rreal);
            break;
        case 44:
            m_loftOptions.setDraftEndMag(rb.resval.rreal);
            break;
        case 70:
            m_loftOptions.setNormal(static_cast<KtDbLoftOptions::NormalOption>(rb.resval.rint));
            break;
        case 90:
        case 91: {
            // A record that fails leaves its slot empty and the reading goes on.
            KtDbEntity *entity = nullptr;
            (void)KtDbSurfaceImp::readSubEntity(filer, entity, static_cast<int>(rb.resval.rlong));
            (rb.restype == 90 ? m_crossSections : m_guideCurves).append(entity);
            break;
        }
        case 92: {
            KtDbEntity *entity = nullptr;
            (void)KtDbSurfaceImp::readSubEntity(filer, entity, static_cast<int>(rb.resval.rlong));
            delete m_pathEntity;
            m_pathEntity = entity;
            break;
        }
        case 290:
            m_loftOptions.setArcLengthParam(rb.resval.rint != 0);
            break;
        case 291:
            m_loftOptions.setNoTwist(rb.resval.rint != 0);
            break;
        case 292:
            m_loftOptions.setAlignDirection(rb.resval.rint != 0);
            break;
        case 293:
            m_loftOptions.setSimplify(rb.resval.rint != 0);
            break;
        case 294:
            m_loftOptions.setClosed(rb.resval.rint != 0);
            break;
        case 295:
            m_solid = rb.resval.rint != 0;
            break;
        case 296:
            m_loftOptions.setRuled(rb.resval.rint != 0);
            break;
        case 297:
            m_loftOptions.setVirtualGuide(rb.resval.rint != 0);
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}
