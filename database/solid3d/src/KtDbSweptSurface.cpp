// Swept surfaces: the class, its stubs and the filing of what the file brought.

#include "KtDbSweptSurface.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpSweepOptions.h"
#include "KtDbSweptSurfaceImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvException.h"
#include "TavoResBuf.h"

namespace {
// Represents a swept surface as a facade whose filing calls go to a KtDbSweptSurfaceImp, which
// holds two sub-entities, their matrices and the sweep options. Both formats start with the base
// surface's data and stop if that fails. The swept part follows: DWG relies on a fixed order, DXF
// on the subclass marker and group codes. Options and matrices are filed through
// KtDbImpSweepOptions, and in DXF the options must come last because their reader runs to the end
// of the data.
constexpr wchar_t kSweptSubclass[] = L"AcDbSweptSurface";

KtRxObject *makeKtDbSweptSurface()
{
    return new KtDbSweptSurface;
}

// Strips the const so that const and non-const methods can share it. The downcast is unchecked and
// relies on the constructor having installed a KtDbSweptSurfaceImp.
KtDbSweptSurfaceImp *sweptImpOf(const KtDbSweptSurface *surface)
{
    return static_cast<KtDbSweptSurfaceImp *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(surface)));
}
} // namespace

// Ties the class name, its parent, the factory and the DXF name together for the runtime class
// system. The class name has the same text as kSweptSubclass, the marker looked for in DXF data.
KTRX_DEFINE_CLASS(KtDbSweptSurface, KtDbSurface, L"AcDbSweptSurface", L"AcDbSurface", 26, 0, 0,
                  makeKtDbSweptSurface, L"SWEPTSURFACE", L"VuzoduDED Classes")

// ---- Facade ---------------------------------------------------------------------------------

KtDbSweptSurface::KtDbSweptSurface() : KtDbSurface(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base class was given only a null pointer, cast to pick the overload, so the
    // implementation object is installed here. Each filing method depends on it.
    KtDbSystemInternals::setImpObject(this, new KtDbSweptSurfaceImp(this));
}

KtDbSweptSurface::~KtDbSweptSurface() = default;

Tavo::ErrorStatus KtDbSweptSurface::createSweptSurface(KtDbEntity *, KtDbEntity *,
                                                       KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbSweptSurface::isDependent() const
{
    return false;
}

KtDbEntity *KtDbSweptSurface::getSweepEntity() const
{
    return nullptr;
}

KtDbEntity *KtDbSweptSurface::getPathEntity() const
{
    return nullptr;
}

void KtDbSweptSurface::getSweepOptions(KtDbSweepOptions &) const {}

Tavo::ErrorStatus KtDbSweptSurface::setSweepOptions(const KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSweptSurface::getPathLength(double &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSweptSurface::dwgInFields(KtDbDwgFiler *filer)
{
    return sweptImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSweptSurface::dwgOutFields(KtDbDwgFiler *filer) const
{
    return sweptImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSweptSurface::dxfInFields(KtDbDxfFiler *filer)
{
    return sweptImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSweptSurface::dxfOutFields(KtDbDxfFiler *filer) const
{
    return sweptImpOf(this)->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbSweptSurface::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbSweptSurface::list() const {}

Tavo::ErrorStatus KtDbSweptSurface::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                  KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSweptSurface::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                  const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSweptSurface::moveGripPointsAt(const KtDbVoidPtrArray &, const KtGeVector3d &,
                                                     int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSweptSurface::moveStretchPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSweptSurface::getGripEntityUCS(const void *, KtGeVector3d &, KtGePoint3d &,
                                                     KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

// ---- Implementation -------------------------------------------------------------------------

KtDbSweptSurfaceImp::KtDbSweptSurfaceImp(KtDbObject *owner)
    : KtDbSurfaceImp(owner), m_sweepOptions(new KtDbSweepOptions)
{}

// The implementation owns both sub-entities and the options, so nothing else may delete them.
// Either entity may still be null, which delete accepts.
KtDbSweptSurfaceImp::~KtDbSweptSurfaceImp()
{
    delete m_sweepEntity;
    delete m_pathEntity;
    delete m_sweepOptions;
}

Tavo::ErrorStatus KtDbSweptSurfaceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    // The base data comes first in the stream. If it fails, the swept fields are left untouched.
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)m_sweepOptions->impObject()->dwgInFields(filer);
    (void)KtDbImpSweepOptions::readMatrix(filer, m_sweepEntityMatrix);
    (void)KtDbImpSweepOptions::readMatrix(filer, m_pathEntityMatrix);
    // Drops the entities of an earlier read before new ones arrive. Without the reset to null, a
    // failed read could leave a pointer to a deleted entity, which the destructor would delete
    // again.
    delete m_sweepEntity;
    m_sweepEntity = nullptr;
    delete m_pathEntity;
    m_pathEntity = nullptr;
    // The path entity follows the sweep entity directly in the stream, so it is tried only when
    // the first read succeeded and the position can be relied on.
    if (readSubEntity(filer, m_sweepEntity) == Tavo::eOk)
        (void)readSubEntity(filer, m_pathEntity);
    return filer->filerStatus();
}

// Writes in the order dwgInFields reads: base data, options, sweep matrix, path matrix, sweep
// entity, path entity. A change here needs the same change there.
Tavo::ErrorStatus KtDbSweptSurfaceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)m_sweepOptions->impObject()->dwgOutFields(filer);
    (void)KtDbImpSweepOptions::writeMatrix(filer, m_sweepEntityMatrix);
    (void)KtDbImpSweepOptions::writeMatrix(filer, m_pathEntityMatrix);
    (void)writeSubEntity(filer, m_sweepEntity);
    (void)writeSubEntity(filer, m_pathEntity);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSweptSurfaceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without the swept subclass marker is accepted, and the fields keep their present
    // values.
    if (!filer->atSubclassData(kSweptSubclass))
        return Tavo::eOk;
    try {
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 90:
            case 91: {
                // The reference makes one branch serve both members: 90 selects the sweep entity
                // and 91 the path entity. Deleting through it first means that a repeated group
                // replaces the earlier entity instead of leaking it.
                KtDbEntity *&slot = rb.restype == 90 ? m_sweepEntity : m_pathEntity;
                delete slot;
                slot = nullptr;
                if (readSubEntity(filer, slot, rb.resval.rlong) != Tavo::eOk)
                    return filer->filerStatus();
                break;
            }
            // Pushed back because rdMatrix wants to read all 16 groups itself. Its result is
            // dropped, so after a matrix that is cut short the loop carries on with the group that
            // interrupted it.
            case 40:
                (void)filer->pushBackItem();
                (void)KtDbImpSweepOptions::rdMatrix(filer, 40, m_sweepEntityMatrix);
                break;
            case 41:
                (void)filer->pushBackItem();
                (void)KtDbImpSweepOptions::rdMatrix(filer, 41, m_pathEntityMatrix);
                break;
            // Group 42 is the first one the options write. It is pushed back so that their reader
            // sees the draft angle, and that reader then consumes everything left, which also ends
            // this loop.
            case 42:
                (void)filer->pushBackItem();
                (void)m_sweepOptions->impObject()->dxfInFields(filer);
                break;
            default:
                break;
            }
        }
    } catch (const PvErrorStatus &) {
        // A PvErrorStatus thrown while the swept groups are read becomes an ordinary status here.
        // Fields already filled stay filled.
        return Tavo::eBadDxfSequence;
    }
    return filer->filerStatus();
}

// The marker has to precede the swept groups, since dxfInFields looks for it before reading them.
// The options go last: a matrix or entity written after them would be swallowed by the options'
// reader.
Tavo::ErrorStatus KtDbSweptSurfaceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kSweptSubclass);
    (void)writeSubEntity(filer, 90, m_sweepEntity);
    (void)writeSubEntity(filer, 91, m_pathEntity);
    (void)KtDbImpSweepOptions::wrMatrix(filer, 40, m_sweepEntityMatrix);
    (void)KtDbImpSweepOptions::wrMatrix(filer, 41, m_pathEntityMatrix);
    (void)m_sweepOptions->impObject()->dxfOutFields(filer);
    return filer->filerStatus();
}

// Lets the base class do its part, then passes the version to addSavedByObjectVersion. Both
// results are dropped, so the caller gets eOk in every case.
Tavo::ErrorStatus KtDbSweptSurfaceImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                        KtDbObject *&replaceObj,
                                                        KtDbObjectId &replaceId,
                                                        bool &exchangeXData)
{
    (void)KtDbSurfaceImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    (void)addSavedByObjectVersion(version);
    return Tavo::eOk;
}
