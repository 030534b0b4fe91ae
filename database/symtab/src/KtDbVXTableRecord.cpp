// KtDbVXTableRecord: forwarding, the viewport links and DWG filing.

#include "KtDbVXTableRecord.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTableImp.h"
#include "KtRxClass.h"

namespace {
// Holds what a VX record adds to a generic symbol table record: an on state and two ids, one for
// its viewport and one for the previously active record. The facade reaches its implementation
// through vxRecordImp; getters assert read access in the facade, while setters assert write access
// in the implementation before they change anything. dwgOutFields writes the base data and then
// these three values, and dwgInFields reads them back in the same order, so the two must be
// changed together.
KtRxObject *makeKtDbVXTableRecord()
{
    return new KtDbVXTableRecord;
}

KtDbVXTableRecordImp *vxRecordImp(const KtDbVXTableRecord *record)
{
    // The cast is not checked, so it holds only for a record whose implementation is of this type,
    // as the public constructor attaches it. The const_cast lets the const getters share the
    // helper.
    return static_cast<KtDbVXTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbVXTableRecord *>(record)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbVXTableRecord, KtDbSymbolTableRecord, L"AcDbVXTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbVXTableRecord, L"VX",
                  L"VuzoduDED Classes")

// ---- The public record ----------------------------------------------------------------------

KtDbVXTableRecord::KtDbVXTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbVXTableRecordImp(this));
}

KtDbVXTableRecord::KtDbVXTableRecord(KtDbSystemInternals *internals)
    : KtDbSymbolTableRecord(internals)
{}

KtDbVXTableRecord::~KtDbVXTableRecord() = default;

KtDbObjectId KtDbVXTableRecord::viewportEntityId() const
{
    vxRecordImp(this)->assertReadEnabled();
    return vxRecordImp(this)->viewportEntityId();
}

void KtDbVXTableRecord::setViewportEntityId(const KtDbObjectId &id)
{
    vxRecordImp(this)->setViewportEntityId(id);
}

KtDbObjectId KtDbVXTableRecord::prevActiveRecordId() const
{
    vxRecordImp(this)->assertReadEnabled();
    return vxRecordImp(this)->prevActiveRecordId();
}

void KtDbVXTableRecord::setPrevActiveRecordId(const KtDbObjectId &id)
{
    vxRecordImp(this)->setPrevActiveRecordId(id);
}

bool KtDbVXTableRecord::isViewportOn() const
{
    vxRecordImp(this)->assertReadEnabled();
    return vxRecordImp(this)->isViewportOn();
}

void KtDbVXTableRecord::setViewportOn(bool on)
{
    vxRecordImp(this)->setViewportOn(on);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbVXTableRecordImp::KtDbVXTableRecordImp(KtDbObject *facade) : KtDbSymbolTableRecordImp(facade) {}

KtDbVXTableRecordImp::~KtDbVXTableRecordImp() = default;

void KtDbVXTableRecordImp::setViewportEntityId(const KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    m_viewportEntityId = id;
}

void KtDbVXTableRecordImp::setPrevActiveRecordId(const KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    m_prevActiveRecordId = id;
}

void KtDbVXTableRecordImp::setViewportOn(bool on)
{
    (void)assertWriteEnabled(true, true);
    // The on state is one bit of the record's flags, so the current flags are read first and the
    // other bits are written back unchanged. The bit operations are done in a wider integer, hence
    // the cast back to 16 bits.
    const std::uint16_t current = flags();
    (void)setFlags(
            static_cast<std::uint16_t>(on ? (current | kViewportOn) : (current & ~kViewportOn)));
}

Tavo::ErrorStatus KtDbVXTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    bool on = false;
    KtDbSoftPointerId entity;
    KtDbHardPointerId previous;
    // If this read fails, the flags and both ids keep their former values. The ids are read into
    // locals and assigned after the flags, and the filer's own status is what the caller gets at
    // the end.
    if ((es = filer->readBool(&on)) != Tavo::eOk)
        return es;
    (void)filer->readSoftPointerId(&entity);
    (void)filer->readHardPointerId(&previous);
    const std::uint16_t current = flags();
    (void)setFlags(
            static_cast<std::uint16_t>(on ? (current | kViewportOn) : (current & ~kViewportOn)));
    m_viewportEntityId = entity;
    m_prevActiveRecordId = previous;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbVXTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeBool(isViewportOn());
    (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_viewportEntityId));
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_prevActiveRecordId));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbVXTableRecordImp::verifyName(KtDbAuditInfo *)
{
    // Accepts whatever name the record has. createAndAddVXTableRecord adds records without giving
    // them a name, so a check for empty names here would object to them.
    return Tavo::eOk;
}

KtDbObjectId KtDbVXTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    // A null database gives a null id, so callers need not test the database first.
    return db ? db->VXTableId() : KtDbObjectId();
}
