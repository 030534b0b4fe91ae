// The block table record facade and its entity iterator; both forward to their
// implementations.

#include "KtDbBlockTableRecord.h"

#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbEntity.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

namespace {
constexpr const wchar_t *kBlockRecordClassName = L"AcDbBlockTableRecord";

// Goes into the class definition below, so that the runtime class can create an empty record.
KtRxObject *makeKtDbBlockTableRecord()
{
    return new KtDbBlockTableRecord;
}
} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbBlockTableRecord, KtDbSymbolTableRecord, kBlockRecordClassName,
                                L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbBlockTableRecord,
                                L"BLOCK_RECORD", L"MORVA")

KtDbBlockTableRecord::KtDbBlockTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built without an implementation, and the block one is attached here with a
    // pointer back to this facade.
    KtDbSystemInternals::setImpObject(this, new KtDbImpBlockTableRecord(this));
}

// Builds a facade with no implementation attached. Whoever uses this constructor has to attach one
// before calling the methods, since they use imp() without a null test.
KtDbBlockTableRecord::KtDbBlockTableRecord(KtDbSystemInternals *)
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbBlockTableRecord::~KtDbBlockTableRecord() = default;

KtDbImpBlockTableRecord *KtDbBlockTableRecord::imp() const
{
    // The const_cast lets const methods reach the implementation, so the compiler does not stop
    // them from changing it. The static_cast relies on the attached object being a
    // KtDbImpBlockTableRecord, as the default constructor makes it.
    return static_cast<KtDbImpBlockTableRecord *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbBlockTableRecord *>(this)));
}

Tavo::ErrorStatus KtDbBlockTableRecord::appendKtDbEntity(KtDbEntity *entity)
{
    // For callers that do not need the new id; it is dropped on return.
    KtDbObjectId id;
    return imp()->appendKtDbEntity(id, entity);
}

Tavo::ErrorStatus KtDbBlockTableRecord::appendKtDbEntity(KtDbObjectId &id, KtDbEntity *entity)
{
    return imp()->appendKtDbEntity(id, entity);
}

Tavo::ErrorStatus KtDbBlockTableRecord::newIterator(KtDbBlockTableRecordIterator *&iterator,
                                                    bool atBeginning, bool skipDeleted) const
{
    // The caller gets an iterator object to delete, and deleting it also frees the implementation
    // behind it.
    return imp()->newIterator(iterator, atBeginning, skipDeleted);
}

Tavo::ErrorStatus KtDbBlockTableRecord::openBlockBegin(KtDbBlockBegin *&blockBegin,
                                                       KtDb::OpenMode mode)
{
    return imp()->openBlockBegin(blockBegin, mode);
}

Tavo::ErrorStatus KtDbBlockTableRecord::openBlockEnd(KtDbBlockEnd *&blockEnd, KtDb::OpenMode mode)
{
    return imp()->openBlockEnd(blockEnd, mode);
}

Tavo::ErrorStatus KtDbBlockTableRecord::assumeOwnershipOf(KtDbObjectIdArray entitiesToMove)
{
    return imp()->assumeOwnershipOf(entitiesToMove);
}

Tavo::ErrorStatus KtDbBlockTableRecord::comments(wchar_t *&comments) const
{
    imp()->assertReadEnabled();
    // This overload makes a new string, which the caller has to free. It is the one to use when
    // the text must outlast the record being open.
    return ktutNewString(imp()->comments().kwszPtr(), comments);
}

Tavo::ErrorStatus KtDbBlockTableRecord::comments(const wchar_t *&comments) const
{
    imp()->assertReadEnabled();
    // No copy is made here, so the caller must not free the text and should not rely on it after
    // the record has been changed or closed.
    comments = imp()->comments().kwszPtr();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockTableRecord::setComments(const wchar_t *comments)
{
    // Access is not checked at this level; the text goes straight to the implementation, and its
    // status is the answer.
    return imp()->setComments(comments);
}

Tavo::ErrorStatus KtDbBlockTableRecord::pathName(wchar_t *&path) const
{
    imp()->assertReadEnabled();
    // The path follows the same rule as the comments: the non-const overload gives a string of the
    // caller's own.
    return ktutNewString(imp()->pathName().kwszPtr(), path);
}

Tavo::ErrorStatus KtDbBlockTableRecord::pathName(const wchar_t *&path) const
{
    imp()->assertReadEnabled();
    // The pointer is lent and not copied, so it is not the caller's to free.
    path = imp()->pathName().kwszPtr();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockTableRecord::setPathName(const wchar_t *path)
{
    return imp()->setPathName(path);
}

KtGePoint3d KtDbBlockTableRecord::origin() const
{
    imp()->assertReadEnabled();
    return imp()->origin();
}

Tavo::ErrorStatus KtDbBlockTableRecord::setOrigin(const KtGePoint3d &origin)
{
    return imp()->setOrigin(origin);
}

bool KtDbBlockTableRecord::hasPreviewIcon() const
{
    imp()->assertReadEnabled();
    // There is no flag for the icon: a record has one exactly when the stored bytes are not empty.
    return !imp()->previewIcon().isEmpty();
}

Tavo::ErrorStatus KtDbBlockTableRecord::getPreviewIcon(KtArray<std::uint8_t> &previewIcon) const
{
    imp()->assertReadEnabled();
    // A record without an icon gives an empty array and eOk, so the status does not tell whether
    // there is one; hasPreviewIcon does.
    previewIcon = imp()->previewIcon();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockTableRecord::setPreviewIcon(const KtArray<std::uint8_t> &previewIcon)
{
    return imp()->setPreviewIcon(previewIcon);
}

KtDb::UnitsValue KtDbBlockTableRecord::blockInsertUnits() const
{
    return imp()->blockInsertUnits();
}

Tavo::ErrorStatus KtDbBlockTableRecord::setBlockInsertUnits(KtDb::UnitsValue units)
{
    return imp()->setBlockInsertUnits(units);
}

KtDbBlockTableRecord::BlockScaling KtDbBlockTableRecord::blockScaling() const
{
    imp()->assertReadEnabled();
    // The stored value is cast without a range check, so what comes out is whatever number the
    // implementation holds.
    return static_cast<BlockScaling>(imp()->blockScaling());
}

Tavo::ErrorStatus KtDbBlockTableRecord::setBlockScaling(BlockScaling scaling)
{
    // The value is narrowed to one byte, so the enumerators have to stay within 0 to 255; 256
    // would arrive as 0.
    return imp()->setBlockScaling(static_cast<std::uint8_t>(scaling));
}

bool KtDbBlockTableRecord::explodable() const
{
    imp()->assertReadEnabled();
    return imp()->explodable();
}

Tavo::ErrorStatus KtDbBlockTableRecord::setExplodable(bool explodable)
{
    return imp()->setExplodable(explodable);
}

KtDbObjectId KtDbBlockTableRecord::getLayoutId() const
{
    imp()->assertReadEnabled();
    return imp()->layoutId();
}

Tavo::ErrorStatus KtDbBlockTableRecord::setLayoutId(const KtDbObjectId &layoutId)
{
    return imp()->setLayoutId(layoutId);
}

bool KtDbBlockTableRecord::isLayout() const
{
    imp()->assertReadEnabled();
    // A block counts as a layout as soon as it has a layout id. No separate flag has to be kept in
    // step with setLayoutId.
    return !imp()->layoutId().isNull();
}

bool KtDbBlockTableRecord::isAnonymous() const
{
    return imp()->hasRecordFlag(KtDbImpBlockTableRecord::kAnonymous);
}

bool KtDbBlockTableRecord::hasAttributeDefinitions() const
{
    imp()->assertReadEnabled();
    // The answer is the flag as it stands; the entities are not searched for attribute definitions
    // here.
    return imp()->hasRecordFlag(KtDbImpBlockTableRecord::kHasAttributeDefinitions);
}

bool KtDbBlockTableRecord::isFromExternalReference() const
{
    imp()->assertReadEnabled();
    return imp()->hasRecordFlag(KtDbImpBlockTableRecord::kFromXref);
}

Tavo::ErrorStatus KtDbBlockTableRecord::setIsFromExternalReference(bool fromXref)
{
    // This changes the external reference flag and does not touch the overlay flag at this level,
    // so a caller that wants both sets both.
    return imp()->setRecordFlag(KtDbImpBlockTableRecord::kFromXref, fromXref);
}

bool KtDbBlockTableRecord::isFromOverlayReference() const
{
    imp()->assertReadEnabled();
    // The overlay flag is read by itself, without asking whether the external reference flag is
    // set too.
    return imp()->hasRecordFlag(KtDbImpBlockTableRecord::kFromOverlay);
}

Tavo::ErrorStatus KtDbBlockTableRecord::setIsFromOverlayReference(bool fromOverlay)
{
    return imp()->setRecordFlag(KtDbImpBlockTableRecord::kFromOverlay, fromOverlay);
}

bool KtDbBlockTableRecord::isUnloaded() const
{
    imp()->assertReadEnabled();
    // The unloaded state is kept in the block flags and not among the record flags, hence the mask
    // in place of hasRecordFlag.
    return (imp()->blockFlags() & KtDbImpBlockTableRecord::kUnloaded) != 0;
}

Tavo::ErrorStatus KtDbBlockTableRecord::setIsUnloaded(bool unloaded)
{
    // The state has its own setter in the implementation, because setRecordFlag serves the other
    // set of flags.
    return imp()->setIsUnloaded(unloaded);
}

KtDbDatabase *KtDbBlockTableRecord::xrefDatabase(bool) const
{
    imp()->assertReadEnabled();
    // The bool argument has no influence: true and false give the same database.
    return imp()->xrefDatabase();
}

Tavo::ErrorStatus KtDbBlockTableRecord::setXrefDatabase(KtDbDatabase *xrefDatabase)
{
    return imp()->setXrefDatabase(xrefDatabase);
}

Tavo::ErrorStatus KtDbBlockTableRecord::setTempXrefPath(const wchar_t *)
{
    const Tavo::ErrorStatus es = imp()->assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    imp()->assertReadEnabled();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockTableRecord::removeTempXrefPath()
{
    const Tavo::ErrorStatus es = imp()->assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    imp()->assertReadEnabled();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockTableRecord::postProcessAnnotativeBTR(int &, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockTableRecord::addAnnoScalestoBlkRefs(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockTableRecord::getBlockReferenceIds(KtDbObjectIdArray &ids,
                                                             bool directOnly,
                                                             bool forceValidity) const
{
    // The ids and the meaning of both switches come from the implementation. Table audits clear
    // the stored references when positions have moved, so they may have to be built again.
    return imp()->getBlockReferenceIds(ids, directOnly, forceValidity);
}

Tavo::ErrorStatus KtDbBlockTableRecord::getErasedBlockReferenceIds(KtDbObjectIdArray &ids)
{
    return imp()->getErasedBlockReferenceIds(ids);
}

KtDb::XrefStatus KtDbBlockTableRecord::xrefStatus() const
{
    return imp()->xrefStatus();
}

Tavo::ErrorStatus KtDbBlockTableRecord::getSortentsTable(KtDbObject *&sortents, KtDb::OpenMode mode,
                                                         bool createIfNecessary)
{
    return imp()->getSortentsTable(sortents, mode, createIfNecessary);
}

Tavo::ErrorStatus KtDbBlockTableRecord::getGeomExtents(KtDbExtents &extents) const
{
    return imp()->getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbBlockTableRecord::subGetClassID(_GUID *classId) const
{
    return imp()->getClassID(classId);
}

// ---- The entity iterator --------------------------------------------------------------------

KtDbBlockTableRecordIterator::KtDbBlockTableRecordIterator(KtDbImpBlockTableRecordIterator *imp)
    : m_pImp(imp)
{}

KtDbBlockTableRecordIterator::~KtDbBlockTableRecordIterator()
{
    // The iterator owns the implementation passed to its constructor, so that object must not be
    // shared with another iterator or deleted elsewhere.
    delete m_pImp;
}

void KtDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted)
{
    // Sets the walk to one end of the block. The usual order is start, then done before each read,
    // then step.
    m_pImp->start(atBeginning, skipDeleted);
}

bool KtDbBlockTableRecordIterator::done() const
{
    // Has to be asked before an entity is read, as a block without entities is at its end right
    // after start.
    return m_pImp->done();
}

Tavo::ErrorStatus KtDbBlockTableRecordIterator::getEntityId(KtDbObjectId &entityId) const
{
    return m_pImp->getEntityId(entityId);
}

Tavo::ErrorStatus KtDbBlockTableRecordIterator::getEntity(KtDbEntity *&entity, KtDb::OpenMode mode,
                                                          bool openErasedEntity) const
{
    // A walk that does not skip deleted entities can stand on an erased one, and openErasedEntity
    // says whether that one may be opened.
    return m_pImp->getEntity(entity, mode, openErasedEntity);
}

KtDbBlockTableRecord *KtDbBlockTableRecordIterator::blockTableRecord() const
{
    return m_pImp->blockTableRecord();
}

void KtDbBlockTableRecordIterator::step(bool forward, bool skipDeleted)
{
    // Direction and skipping are given anew with each step and are not remembered here from start,
    // so a loop should pass the same skipDeleted to both.
    m_pImp->step(forward, skipDeleted);
}

Tavo::ErrorStatus KtDbBlockTableRecordIterator::seek(KtDbObjectId id)
{
    // A null id is refused here with its own status, so that it can be told apart from an id the
    // block does not hold.
    if (id.isNull())
        return Tavo::eNullObjectId;
    return m_pImp->seek(id);
}

Tavo::ErrorStatus KtDbBlockTableRecordIterator::seek(const KtDbEntity *entity)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    // Seeking by entity is seeking by its object id; the pointer is not kept, and the entity may
    // be closed afterwards.
    return m_pImp->seek(entity->objectId());
}
