// The revolved surface: its runtime class, facade and the filing of its revolution data.

#include "KtDbRevolvedSurface.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpSweepOptions.h"
#include "KtDbObjectBlock.h"
#include "KtDbRevolveOptions.h"
#include "KtDbRevolvedSurfaceImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
// Registers the revolved surface, connects its facade to the implementation and files the
// revolution data in DWG and DXF form. A filing call on the facade goes to the implementation,
// which checks access, lets the surface base file its part first and then handles its own fields.
// DWG data is told apart by position alone, so reader and writer must keep one order, whereas DXF
// data is told apart by group code. The implementation also owns the entity that was revolved and
// replaces it whenever a record is read.
KtRxObject *makeKtDbRevolvedSurface()
{
    return ktdbMakeInOneBlock<KtDbRevolvedSurface, KtDbRevolvedSurfaceImp>();
}

// Serves const and non-const callers alike by casting constness away. The downcast is unchecked
// and relies on the constructor or factory having attached this implementation type.
KtDbRevolvedSurfaceImp *revolvedImpOf(const KtDbRevolvedSurface *surface)
{
    return static_cast<KtDbRevolvedSurfaceImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbRevolvedSurface *>(surface)));
}
} // namespace

// The factory passed here builds the object for code that knows only the runtime class. The DXF
// name identifies the entity in files, so changing it would cut the link to drawings already
// written.
KTRX_DEFINE_CLASS(KtDbRevolvedSurface, KtDbSurface, L"AcDbRevolvedSurface", L"AcDbSurface", 26, 0,
                  0, makeKtDbRevolvedSurface, L"REVOLVEDSURFACE", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

KtDbRevolvedSurface::KtDbRevolvedSurface()
    : KtDbSurface(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The null internals pointer given to the base leaves the implementation to be attached here,
    // with this facade as its owner.
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbRevolvedSurfaceImp>(this));
}

KtDbRevolvedSurface::~KtDbRevolvedSurface() = default;

Tavo::ErrorStatus KtDbRevolvedSurface::createRevolvedSurface(KtDbEntity *, const KtGePoint3d &,
                                                             const KtGeVector3d &, double, double,
                                                             KtDbRevolveOptions &)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbRevolvedSurface::isDependent() const
{
    return false;
}

KtDbEntity *KtDbRevolvedSurface::getRevolveEntity() const
{
    return nullptr;
}

KtGePoint3d KtDbRevolvedSurface::getAxisPnt() const
{
    return KtGePoint3d::kOrigin;
}

Tavo::ErrorStatus KtDbRevolvedSurface::setAxisPnt(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGeVector3d KtDbRevolvedSurface::getAxisVec() const
{
    return KtGeVector3d(0.0, 0.0, 0.0);
}

Tavo::ErrorStatus KtDbRevolvedSurface::setAxisVec(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbRevolvedSurface::getRevolveAngle() const
{
    return 0.0;
}

Tavo::ErrorStatus KtDbRevolvedSurface::setRevolveAngle(double)
{
    return Tavo::eNotImplementedYet;
}

double KtDbRevolvedSurface::getStartAngle() const
{
    return 0.0;
}

void KtDbRevolvedSurface::getRevolveOptions(KtDbRevolveOptions &) const {}

Tavo::ErrorStatus KtDbRevolvedSurface::setRevolveOptions(const KtDbRevolveOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRevolvedSurface::setRevolve(const KtGePoint3d &, const KtGeVector3d &, double,
                                                  const KtDbRevolveOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRevolvedSurface::dwgInFields(KtDbDwgFiler *filer)
{
    // The implementation calls the base reader itself. Calling the base from the facade as well
    // would read the base fields twice and shift everything after them.
    return revolvedImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbRevolvedSurface::dwgOutFields(KtDbDwgFiler *filer) const
{
    return revolvedImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbRevolvedSurface::dxfInFields(KtDbDxfFiler *filer)
{
    return revolvedImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbRevolvedSurface::dxfOutFields(KtDbDxfFiler *filer) const
{
    return revolvedImpOf(this)->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbRevolvedSurface::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbRevolvedSurface::list() const {}

Tavo::ErrorStatus KtDbRevolvedSurface::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                     KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRevolvedSurface::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                     const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRevolvedSurface::moveGripPointsAt(const KtDbVoidPtrArray &,
                                                        const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRevolvedSurface::moveStretchPointsAt(const KtArray<int> &,
                                                           const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRevolvedSurface::getGripEntityUCS(const void *, KtGeVector3d &, KtGePoint3d &,
                                                        KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation -----------------------------------------------------------------------

KtDbRevolvedSurfaceImp::KtDbRevolvedSurfaceImp(KtDbObject *owner)
    : KtDbSurfaceImp(owner), m_axisVector(0.0, 0.0, 0.0)
{}

KtDbRevolvedSurfaceImp::~KtDbRevolvedSurfaceImp()
{
    // The surface is the sole owner of this entity. It may be null, for which delete does nothing.
    delete m_revolveEntity;
}

void KtDbRevolvedSurfaceImp::list() const {}

Tavo::ErrorStatus KtDbRevolvedSurfaceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The base fields must come first, because dwgInFields reads them first. If the base fails,
    // none of the fields below are written.
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeDouble(m_revolveOptions.draftAngle());
    (void)filer->writeDouble(m_startDraftDist);
    (void)filer->writeDouble(m_endDraftDist);
    (void)filer->writeDouble(m_revolveOptions.twistAngle());
    (void)filer->writeBool(m_solid);
    (void)filer->writeBool(m_revolveOptions.closeToAxis());
    (void)filer->writePoint3d(m_axisPoint);
    (void)filer->writeVector3d(m_axisVector);
    (void)filer->writeDouble(m_revolveAngle);
    (void)filer->writeDouble(m_startAngle);
    (void)KtDbImpSweepOptions::writeMatrix(filer, m_revolvedEntityTransform);
    (void)KtDbSurfaceImp::writeSubEntity(filer, m_revolveEntity);
    // The results of the single writes are dropped, so a failure among them reaches the caller
    // only through the filer's status.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRevolvedSurfaceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The reads below must follow dwgOutFields item by item, with the same types. DWG fields carry
    // no tags: were the two draft distances swapped here alone, a written pair of 1 and 2 would
    // come back as 2 and 1 without any error.
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The angles and the axis flag sit behind setters, so they are read into locals first; the
    // plain members are read in place.
    double value = 0.0;
    (void)filer->readDouble(&value);
    m_revolveOptions.setDraftAngle(value);
    (void)filer->readDouble(&m_startDraftDist);
    (void)filer->readDouble(&m_endDraftDist);
    (void)filer->readDouble(&value);
    m_revolveOptions.setTwistAngle(value);
    (void)filer->readBool(&m_solid);
    bool closeToAxis = false;
    (void)filer->readBool(&closeToAxis);
    m_revolveOptions.setCloseToAxis(closeToAxis);
    (void)filer->readPoint3d(&m_axisPoint);
    (void)filer->readVector3d(&m_axisVector);
    (void)filer->readDouble(&m_revolveAngle);
    (void)filer->readDouble(&m_startAngle);
    (void)KtDbImpSweepOptions::readMatrix(filer, m_revolvedEntityTransform);
    // Starts as null, so if the read yields no entity the surface ends up with none instead of a
    // stray pointer.
    KtDbEntity *entity = nullptr;
    (void)KtDbSurfaceImp::readSubEntity(filer, entity);
    // An object can be read into more than once. The entity from the earlier read has to be
    // deleted before its pointer is overwritten, or it would leak.
    delete m_revolveEntity;
    m_revolveEntity = entity;
    // A record that runs past the data is reported; what came before it stays.
    return filer->filerStatus() == Tavo::eDwgObjectImproperlyRead ? filer->filerStatus()
                                                                  : Tavo::eOk;
}

Tavo::ErrorStatus KtDbRevolvedSurfaceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // The base writes its groups before the subclass marker, which separates them from the ones
    // below. Group codes such as 40 and 90 may be used by other classes too, so without the marker
    // a reader could not tell whose they are. Every code written after it needs a matching case in
    // dxfInFields.
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbRevolvedSurface");
    (void)KtDbSurfaceImp::writeSubEntity(filer, 90, m_revolveEntity);
    (void)filer->writePoint3d(10, m_axisPoint);
    (void)filer->writeVector3d(11, m_axisVector);
    (void)filer->writeDouble(40, m_revolveAngle);
    (void)filer->writeDouble(41, m_startAngle);
    (void)KtDbImpSweepOptions::wrMatrix(filer, 42, m_revolvedEntityTransform);
    (void)filer->writeDouble(43, m_revolveOptions.draftAngle());
    (void)filer->writeDouble(44, m_startDraftDist);
    (void)filer->writeDouble(45, m_endDraftDist);
    (void)filer->writeDouble(46, m_revolveOptions.twistAngle());
    (void)filer->writeBool(290, m_solid);
    (void)filer->writeBool(291, m_revolveOptions.closeToAxis());
    // As in the DWG writer, failures of the single writes show only in this status.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRevolvedSurfaceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSurfaceImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the marker there is no revolution data to read. That is not an error: the members
    // keep their present values and the result is eOk.
    if (!filer->atSubclassData(L"AcDbRevolvedSurface"))
        return Tavo::eOk;
    resbuf rb{};
    // Groups may come in any sequence, since each is recognized by its code. One that is absent
    // leaves its member unchanged, and one that is repeated overwrites the earlier value.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            // A point arrives as one group with three coordinates, so no separate cases for Y and
            // Z are needed.
            m_axisPoint.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            m_axisVector.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            m_revolveAngle = rb.resval.rreal;
            break;
        case 41:
            m_startAngle = rb.resval.rreal;
            break;
        // The loop has already consumed the first element of the matrix. Unless it is put back,
        // rdMatrix would begin with the second: a run starting 1, 0, 0 would be taken as starting
        // 0, 0, and every element would land one place early.
        case 42:
            // Only 42 groups make the matrix: a shorter run keeps the elements it gave, and
            // the group that ended it is put back and read as itself.
            (void)filer->pushBackItem();
            (void)KtDbImpSweepOptions::rdMatrix(filer, 42, m_revolvedEntityTransform);
            break;
        case 43:
            m_revolveOptions.setDraftAngle(rb.resval.rreal);
            break;
        case 44:
            m_startDraftDist = rb.resval.rreal;
            break;
        case 45:
            m_endDraftDist = rb.resval.rreal;
            break;
        case 46:
            m_revolveOptions.setTwistAngle(rb.resval.rreal);
            break;
        // Unlike the matrix, the group just read is not put back; its value is passed to
        // readSubEntity, which continues from the groups that follow. The value must be used
        // before rb is filled again.
        case 90: {
            KtDbEntity *entity = nullptr;
            (void)KtDbSurfaceImp::readSubEntity(filer, entity, static_cast<int>(rb.resval.rlong));
            // Frees the entity from an earlier read, or from an earlier 90 group in the same
            // record, before the new one takes its place. If nothing was read, the surface is left
            // without an entity.
            delete m_revolveEntity;
            m_revolveEntity = entity;
            break;
        }
        case 290:
            // Flags arrive as integers: 0 is false and every other value counts as true.
            m_solid = rb.resval.rint != 0;
            break;
        case 291:
            m_revolveOptions.setCloseToAxis(rb.resval.rint != 0);
            break;
        // Unknown codes are skipped, so extra groups in the record do not stop the reading.
        default:
            break;
        }
    }
    return filer->filerStatus();
}
