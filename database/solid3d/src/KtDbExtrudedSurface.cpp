// Extruded surfaces: the class, its stubs and the filing of what the file brought.

#include "KtDbExtrudedSurface.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtrudedSurfaceImp.h"
#include "KtDbImpSweepOptions.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvException.h"
#include "TavoResBuf.h"

namespace {
constexpr wchar_t kExtrudedSubclass[] = L"AcDbExtrudedSurface";

KtRxObject *makeKtDbExtrudedSurface()
{
    return new KtDbExtrudedSurface;
}

KtDbExtrudedSurfaceImp *extrudedImpOf(const KtDbExtrudedSurface *surface)
{
    return static_cast<KtDbExtrudedSurfaceImp *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(surface)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbExtrudedSurface, KtDbSurface, L"AcDbExtrudedSurface", L"AcDbSurface", 26, 0,
                  0, makeKtDbExtrudedSurface, L"EXTRUDEDSURFACE", L"VuzoduDED Classes")

// ---- Facade ---------------------------------------------------------------------------------

KtDbExtrudedSurface::KtDbExtrudedSurface()
    : KtDbSurface(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbExtrudedSurfaceImp(this));
}

KtDbExtrudedSurface::~KtDbExtrudedSurface() = default;

Tavo::ErrorStatus KtDbExtrudedSurface::createExtrudedSurface(KtDbEntity *, const KtGeVector3d &,
                                                             KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbExtrudedSurface::isDependent() const
{
    return false;
}

KtDbEntity *KtDbExtrudedSurface::getSweepEntity() const
{
    return nullptr;
}

KtGeVector3d KtDbExtrudedSurface::getSweepVec() const
{
    return KtGeVector3d(0.0, 0.0, 0.0);
}

Tavo::ErrorStatus KtDbExtrudedSurface::setSweepVec(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbExtrudedSurface::getHeight() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbExtrudedSurface::setHeight(double)
{
    return Tavo::eNotImplementedYet;
}

void KtDbExtrudedSurface::getSweepOptions(KtDbSweepOptions &) const {}

Tavo::ErrorStatus KtDbExtrudedSurface::setSweepOptions(const KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbExtrudedSurface::setExtrude(const KtGeVector3d &, const KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbExtrudedSurface::dwgInFields(KtDbDwgFiler *filer)
{
    return extrudedImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbExtrudedSurface::dwgOutFields(KtDbDwgFiler *filer) const
{
    return extrudedImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbExtrudedSurface::dxfInFields(KtDbDxfFiler *filer)
{
    return extrudedImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbExtrudedSurface::dxfOutFields(KtDbDxfFiler *filer) const
{
    return extrudedImpOf(this)->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbExtrudedSurface::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbExtrudedSurface::list() const {}

Tavo::ErrorStatus KtDbExtrudedSurface::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                     KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbExtrudedSurface::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                     const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbExtrudedSurface::moveGripPointsAt(const KtDbVoidPtrArray &,
                                                        const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbExtrudedSurface::moveStretchPointsAt(const KtArray<int> &,
                                                           const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbExtrudedSurface::getGripEntityUCS(const void *, KtGeVector3d &, KtGePoint3d &,
                                                        KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

// ---- Implementation -------------------------------------------------------------------------

KtDbExtrudedSurfaceImp::KtDbExtrudedSurfaceImp(KtDbObject *owner)
    : KtDbSurfaceImp(owner), m_sweepOptions(new KtDbSweepOptions)
{}

KtDbExtrudedSurfaceImp::~KtDbExtrudedSurfaceImp()
{
    delete m_sweepEntity;
    delete m_sweepOptions;
}

Tavo::ErrorStatus KtDbExtrudedSurfaceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)m_sweepOptions->impObject()->dwgInFields(filer);
    (void)filer->readVector3d(&m_sweepVector);
    (void)KtDbImpSweepOptions::readMatrix(filer, m_extrudedEntityTransform);
    delete m_sweepEntity;
    m_sweepEntity = nullptr;
    (void)readSubEntity(filer, m_sweepEntity);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbExtrudedSurfaceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)m_sweepOptions->impObject()->dwgOutFields(filer);
    (void)filer->writeVector3d(m_sweepVector);
    (void)KtDbImpSweepOptions::writeMatrix(filer, m_extrudedEntityTransform);
    (void)writeSubEntity(filer, m_sweepEntity);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbExtrudedSurfaceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kExtrudedSubclass))
        return Tavo::eOk;
    try {
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 10:
                m_sweepVector.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
                break;
            case 40:
                (void)filer->pushBackItem();
                (void)KtDbImpSweepOptions::rdMatrix(filer, 40, m_extrudedEntityTransform);
                break;
            case 42:
                (void)filer->pushBackItem();
                (void)m_sweepOptions->impObject()->dxfInFields(filer);
                break;
            case 90: {
                delete m_sweepEntity;
                m_sweepEntity = nullptr;
                if (readSubEntity(filer, m_sweepEntity, rb.resval.rlong) != Tavo::eOk)
                    return filer->filerStatus();
                break;
            }
            default:
                break;
            }
        }
    } catch (const PvErrorStatus &) {
        return Tavo::eBadDxfSequence;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbExtrudedSurfaceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kExtrudedSubclass);
    (void)writeSubEntity(filer, 90, m_sweepEntity);
    (void)filer->writeVector3d(10, m_sweepVector);
    (void)KtDbImpSweepOptions::wrMatrix(filer, 40, m_extrudedEntityTransform);
    (void)m_sweepOptions->impObject()->dxfOutFields(filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbExtrudedSurfaceImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                           KtDbObject *&replaceObj,
                                                           KtDbObjectId &replaceId,
                                                           bool &exchangeXData)
{
    (void)KtDbSurfaceImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    (void)addSavedByObjectVersion(version);
    return Tavo::eOk;
}
