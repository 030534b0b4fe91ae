// Symbol tables: DWG and DXF fields, partial undo, loading for other formats, erasing and
// audit.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLinetypeTable.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbViewportTable.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <map>

namespace {

KtDbStub *filingStubOf(KtDbObjectId id)
{
    return static_cast<KtDbStub *>(id);
}

// The downcast is valid because the argument is already typed as a symbol table record, whose
// implementation object derives from KtDbSymbolTableRecordImp. It performs no check of its own, so
// pass a non-null, open record.
KtDbSymbolTableRecordImp *recordImpOf(KtDbSymbolTableRecord *record)
{
    return static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

KtDbObjectId KtDbSymbolTableImp::fileEntry(const KtDbDwgFiler *filer, int position) const
{
    // The result stands in for the entry in the output: the id itself, or null when the record is
    // not to be kept. A null still takes up its slot, so the count dwgOutFields has already
    // written stays right.
    const KtDbObjectId entry = m_records[position];
    const int type = filer->filerType();
    // The filtering below applies to file and id filers alone. Undo, cloning and other filers get
    // the list exactly as it stands, nulls and erased ids included.
    if (type != KtDb::kFileFiler && type != KtDb::kIdFiler)
        return entry;
    KtDbObject *object = nullptr;
    // Erased records are not asked for, so an erased entry fails to open and goes out as null,
    // just like an empty slot.
    if (entry.isNull() || ktdbOpenKtDbObject(object, entry, KtDb::kForRead, false) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object);
    const bool dependent = record != nullptr && record->isDependent();
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    const bool fromXref = block != nullptr && block->isFromExternalReference();
    // Everything the later tests need from the record is taken before the close, since the pointer
    // must not be used after it.
    const KtDbDatabase *recordDb = object->database();
    (void)object->close();
    if (!dependent)
        return entry;
    // An id filer drops all dependent records, whatever the kind of table. The rules by table kind
    // below are for saving to a file.
    if (type == KtDb::kIdFiler)
        return KtDbObjectId();
    const KtDbObject *table = facade();
    // Of the dependent blocks, those that are external references themselves stay. The ordinary
    // blocks that came in with a reference go out as null.
    if (table->isA()->isDerivedFrom(KtDbBlockTable::desc()))
        return fromXref ? entry : KtDbObjectId();
    // This test must come before the VISRETAIN one: registered application names are kept even
    // when the variable is off.
    if (table->isA()->isDerivedFrom(KtDbRegAppTable::desc()))
        return entry;
    // Without VISRETAIN the records an external reference brings are not kept with the file.
    if (database() != nullptr && !database()->visretain())
        return KtDbObjectId();
    // Reaching this point means VISRETAIN is on or the table has no database. Dependent layers are
    // then all kept, wherever the record lives.
    if (table->isA()->isDerivedFrom(KtDbLayerTable::desc()))
        return entry;
    // A dependent linetype or text style is kept when its record lives in the table's own
    // database. One that still belongs to another database is written as null, as its id would
    // mean nothing in this file.
    if (table->isA()->isDerivedFrom(KtDbLinetypeTable::desc())
        || table->isA()->isDerivedFrom(KtDbTextStyleTable::desc()))
        return recordDb == database() ? entry : KtDbObjectId();
    return KtDbObjectId();
}

// The layout is the base fields, a 32-bit count, then that many soft ownership ids, and
// dwgInFields must read the same. The count is the length of the list, not the number of ids kept:
// with five entries of which two are filtered out, it writes 5, three ids and two nulls, and
// reading gives a table of three.
Tavo::ErrorStatus KtDbSymbolTableImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(m_records.length());
    for (int i = 0; i < m_records.length(); ++i)
        (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(fileEntry(filer, i)));
    // The extra references are for a wblock of the viewport table. They travel through
    // addReferences, so the field layout is unchanged and dwgInFields has nothing more to read.
    if (filer->filerType() == KtDb::kWblockCloneFiler
        && facade()->isA()->isDerivedFrom(KtDbViewportTable::desc()))
        addActiveViewportReferences(filer);
    // The results of the single writes are dropped, so the filer's own status is the one place
    // where a failed write shows.
    return filer->filerStatus();
}

// The ids in the table go out as soft ownership. This adds hard pointer references to the records
// that make up the active viewport configuration. The loop does not stop at the first match,
// because several records may share the active name.
void KtDbSymbolTableImp::addActiveViewportReferences(KtDbDwgFiler *filer) const
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    KtDbIdRefQueue queue(KtDbIdRefQueue::kPaged);
    for (int i = 0; i < m_records.length(); ++i) {
        KtDbSymbolTableRecord *record = nullptr;
        if (m_records[i].isNull()
            || ktdbOpenObjectAs(m_records[i], record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const wchar_t *name = nullptr;
        // The name is tested while the record is still open. Without symbol services no name
        // counts as active, so the queue stays empty and no references are added.
        const bool active = record->getName(name) == Tavo::eOk && name != nullptr
                            && services != nullptr && services->isViewportActiveName(name);
        (void)record->close();
        if (active)
            (void)queue.enqueue(m_records[i], KtDb::kHardPointerRef);
    }
    if (!queue.isEmpty())
        (void)filer->addReferences(queue);
}

// The base fields and the count are read before the old content is cleared, so a failure in either
// returns with the list and index not yet touched. A failure among the ids leaves a table holding
// those read up to that point.
Tavo::ErrorStatus KtDbSymbolTableImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    int count = 0;
    if ((es = filer->readInt32(&count)) != Tavo::eOk)
        return es;
    m_index.clear();
    m_records.removeAll();
    // beginAdd and endAdd bracket the bulk load, in which entries arrive in list order and not by
    // name. They must stay paired.
    m_index.beginAdd();
    for (int i = 0; i < count; ++i) {
        KtDbSoftOwnershipId id;
        // A break, not a return: endAdd must still run for the ids already added. The error is
        // kept in es and returned after it.
        if ((es = filer->readSoftOwnershipId(&id)) != Tavo::eOk)
            break;
        // Slots written as null close up here, so positions can change over a save and load. A
        // list saved as A, null, B comes back with B at position 1, not 2.
        if (id.isNull())
            continue;
        m_records.append(id);
        (void)m_index.addRecord(filingStubOf(id), true);
    }
    m_index.endAdd();
    return es;
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // No record ids go out through this method, just the subclass marker and the length of the
    // list, in which null slots and erased records count as well.
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbSymbolTable");
    (void)filer->writeInt16(70, static_cast<short>(m_records.length()));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSymbolTableImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbImpObject::dxfOutFields_R12(filer);
    // The R12 form has no subclass marker. The table is told apart by its type name in group 2,
    // which is written as an empty string if the table kind gives none.
    const wchar_t *typeName = static_cast<const KtDbSymbolTable *>(facade())->dxfTableTypeName();
    (void)filer->writeString(2, typeName ? typeName : L"");
    (void)filer->writeInt16(70, static_cast<short>(m_records.length()));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSymbolTableImp::dxfInFields(KtDbDxfFiler *filer)
{
    m_index.clear();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (filer->atSubclassData(L"AcDbSymbolTable")) {
        // The count is not used: records join the table as they are read.
        resbuf rb{};
        // The empty loop moves the filer past the remaining groups of this subclass. Its end is
        // signalled by a status other than eOk, which is not an error here, so the filer's own
        // status is returned instead.
        while (filer->readResBuf(&rb) == Tavo::eOk) {
        }
    }
    return filer->filerStatus();
}

// ---- Partial undo ---------------------------------------------------------------------------

KtDbDwgFiler *KtDbSymbolTableImp::beginUndoRecord(UndoOp op)
{
    // The class given here is the tag applyPartialUndo compares to recognise its own records, and
    // the operation code is what it reads first. A null result means nothing is to be recorded,
    // and callers then skip their writes.
    return beginPartialUndoRecord(KtDbSymbolTable::desc(), static_cast<short>(op));
}

// Call this before the change, with the positions the record will take. The two positions differ
// because the index is ordered by name and the list by arrival: a third record whose name sorts
// first has index position 0 and list position 2. The four values must keep the order in which
// applyPartialUndo reads them.
void KtDbSymbolTableImp::_recordUndoForAddRecord(int indexPosition, KtDbObjectId indexId,
                                                 int listPosition, KtDbObjectId listId)
{
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoRecordAdded)) {
        (void)filer->writeInt32(indexPosition);
        (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(indexId));
        (void)filer->writeInt32(listPosition);
        (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(listId));
    }
}

// The layout is that of an added record, so one read sequence serves both. The ids matter more
// here: undoing a removal has nothing else from which to put the entries back.
void KtDbSymbolTableImp::_recordUndoForRemoveRecord(int indexPosition, KtDbObjectId indexId,
                                                    int listPosition, KtDbObjectId listId)
{
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoRecordRemoved)) {
        (void)filer->writeInt32(indexPosition);
        (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(indexId));
        (void)filer->writeInt32(listPosition);
        (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(listId));
    }
}

void KtDbSymbolTableImp::_recordUndoForSwapRecordIndex(int oldPosition, int newPosition)
{
    // A rename that leaves the record at its place in the name order needs no record of a move.
    if (oldPosition == newPosition)
        return;
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoIndexMoved)) {
        (void)filer->writeInt32(oldPosition);
        (void)filer->writeInt32(newPosition);
    }
}

Tavo::ErrorStatus KtDbSymbolTableImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    // A record tagged with another class was not written by beginUndoRecord, so its content is
    // left unread for the base class to handle.
    if (classObj != KtDbSymbolTable::desc())
        return KtDbImpObject::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eInvalidInput;
    short op = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&op);
    if (es != Tavo::eOk)
        return es;
    if (op != kUndoRecordAdded && op != kUndoRecordRemoved)
        return Tavo::eNotApplicable;
    int indexPosition = 0;
    int listPosition = 0;
    KtDbSoftOwnershipId indexId;
    KtDbSoftOwnershipId listId;
    // All four values are read and checked before anything changes, so a truncated or damaged
    // record leaves the table as it was.
    if ((es = undoFiler->readInt32(&indexPosition)) != Tavo::eOk
        || (es = undoFiler->readSoftOwnershipId(&indexId)) != Tavo::eOk
        || (es = undoFiler->readInt32(&listPosition)) != Tavo::eOk
        || (es = undoFiler->readSoftOwnershipId(&listId)) != Tavo::eOk)
        return es;
    if (op == kUndoRecordAdded) {
        // Undoing an addition takes an entry out, so both positions must name an existing one and
        // a position equal to the length is refused.
        if (indexPosition < 0 || indexPosition >= m_index.count() || listPosition < 0
            || listPosition >= m_records.length())
            return Tavo::eFilerError;
        // The opposite operation is recorded before the change, which is what makes the undo
        // itself reversible. The ids come from the table's present content, not from the record
        // just read.
        _recordUndoForRemoveRecord(indexPosition, m_index.getStubByIndex(indexPosition),
                                   listPosition, m_records[listPosition]);
        (void)m_index.remove(indexPosition);
        m_records.removeAt(listPosition);
        return Tavo::eOk;
    }
    // Putting an entry back may also append, so a position equal to the length is allowed. If the
    // last of five entries was removed, four are left and position 4 is valid.
    if (indexPosition < 0 || indexPosition > m_index.count() || indexId.isNull() || listPosition < 0
        || listPosition > m_records.length() || listId.isNull())
        return Tavo::eFilerError;
    _recordUndoForAddRecord(indexPosition, indexId, listPosition, listId);
    (void)m_index.insertRecordAt(indexPosition, filingStubOf(indexId));
    m_records.insertAt(listPosition, listId);
    return Tavo::eOk;
}

// ---- Other formats, erasing -----------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableImp::composeForLoad(KtDbObject *object, int fileType,
                                                     KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbImpObject::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    // Records converted one by one as they are read compose themselves.
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    if (db != nullptr && db->isPerObjectConverting())
        return Tavo::eOk;
    // The table kind's own iterator: the linetype table's ByBlock and ByLayer records are
    // composed as well, as the save's walk decomposed them.
    KtDbSymbolTableIteratorImp *iterator = nullptr;
    if (newIterator(iterator, true, true) != Tavo::eOk || iterator == nullptr)
        return Tavo::eOk;
    // Both newIterator and step skip erased records. Records are opened for write because
    // composing may change them, and one that cannot be opened is passed over without failing the
    // load.
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        if (iterator->getRecord(record, KtDb::kForWrite, false) != Tavo::eOk)
            continue;
        (void)recordImpOf(record)->composeForLoad(record, fileType, version);
        (void)record->close();
    }
    // newIterator hands the iterator over to its caller. Deleting it also takes it off the table's
    // list of attached iterators.
    delete iterator;
    return Tavo::eOk;
}

// The flag is ignored, so a request to unerase the table is refused in the same way as one to
// erase it.
Tavo::ErrorStatus KtDbSymbolTableImp::subErase(bool)
{
    return Tavo::eCannotBeErasedByCaller;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableImp::audit(KtDbAuditInfo *auditInfo)
{
    // The audit first walks the list for repeated and invalid entries, then walks the name index
    // for clashing names, then rebuilds the index if records were renamed and settles the counts.
    // When not fixing, the same problems are reported but neither the list nor the names are
    // changed.
    Tavo::ErrorStatus result = KtDbImpObject::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    const bool fixing = auditInfo->fixErrors();
    // Taken before the record checks, so that fixes they count in auditInfo show up in the
    // comparison after the name pass.
    const int fixesBefore = auditInfo->numFixes();
    int errors = 0;
    KtDbObject *table = facade();

    // Removing an entry needs write access; a table open for read is upgraded for it.
    auto removeWithWrite = [&](int position) {
        // The access found on entry is restored afterwards, so a table opened for read is for read
        // again before the loop goes on.
        const bool wasReadOnly = !isWriteEnabled();
        if (wasReadOnly && table->upgradeOpen() != Tavo::eOk)
            return;
        removeEntry(position);
        if (wasReadOnly)
            (void)table->downgradeOpen();
    };

    std::map<KtDbStub *, int> occurrences;
    for (const KtDbObjectId &id : m_records) {
        // Null and erased entries are left out here and in the loop below alike, so the lookup
        // there finds a count for each id it handles.
        if (!id.isNull() && !id.isErased())
            ++occurrences[filingStubOf(id)];
    }
    // removeEntry empties a slot without shortening the list, so the loop needs no correction of i
    // after a removal.
    for (int i = 0; i < m_records.length(); ++i) {
        const KtDbObjectId id = m_records[i];
        if (id.isNull() || id.isErased())
            continue;
        int &count = occurrences[filingStubOf(id)];
        // The last occurrence is the one that stays. With one id at positions 0, 3 and 7 the count
        // starts at 3: position 0 is reported and leaves 2, position 3 leaves 1, and position 7
        // goes on to the ordinary checks.
        if (count >= 2) {
            --count;
            const KtString name = ktdbFormatErrMessage(L"Multiple entries of reference %ls",
                                                       ktdbGetObjectHNameI(id).kwszPtr());
            auditInfo->printError(table, name.kwszPtr(), L"Invalid", L"Removed");
            ++errors;
            if (fixing)
                removeWithWrite(i);
            continue;
        }
        KtDbObject *object = nullptr;
        const bool opened = ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) == Tavo::eOk;
        KtDbSymbolTableRecord *record = opened ? KtDbSymbolTableRecord::cast(object) : nullptr;
        // Two cases meet here: an id that does not open, and an object that opens but is not a
        // symbol table record. In the second the object is still open, so its handle is read first
        // and then it is closed.
        if (record == nullptr) {
            const KtString handle = opened ? ktdbGetObjectHName(object) : ktdbGetObjectHNameI(id);
            if (opened)
                (void)object->close();
            const KtString name = ktdbFormatErrMessage(L"Entry object %ls", handle.kwszPtr());
            auditInfo->printError(table, name.kwszPtr(), L"Invalid", L"Removed");
            ++errors;
            if (fixing)
                removeWithWrite(i);
            continue;
        }
        // These checks report to auditInfo themselves. Their findings are not added to the local
        // errors count, which covers the table's own problems.
        KtDbSymbolTableRecordImp *recordImp = recordImpOf(record);
        (void)recordImp->verifyXrefDependence(auditInfo);
        (void)recordImp->verifyName(auditInfo);
        (void)record->close();
    }

    // Names the index cannot tell apart: the later one in index order is renamed.
    bool renamed = false;
    // With null the question is about the table as a whole. It is asked again below for each
    // record, since single records can be exempt.
    if (needNameUnicity(nullptr)) {
        KtString previous;
        // Index order puts equal names next to each other, so comparing each name with the one
        // before it finds all clashes in one pass.
        for (int i = 0; i < m_index.count(); ++i) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, m_index.getStubByIndex(i), KtDb::kForRead, false)
                != Tavo::eOk)
                continue;
            KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object);
            if (record == nullptr || !needNameUnicity(record)) {
                (void)object->close();
                continue;
            }
            KtString name;
            (void)record->getName(name);
            // Names that begin with an asterisk may repeat and are exempt. On a clash, previous
            // keeps its value, so of three records called WALL the first keeps its name and the
            // other two are both renamed.
            if (!name.isEmpty() && name.kwszPtr()[0] != L'*' && !previous.isEmpty()
                && name.compareNoCase(previous) == 0) {
                const KtString fresh = ktdbAuditGenName(record->objectId());
                const KtString message =
                        ktdbFormatErrMessage(L"Duplicate record name \"%ls\"", name.kwszPtr());
                auditInfo->printError(record, message.kwszPtr(), L"Invalid", fresh.kwszPtr());
                ++errors;
                // The raw setter leaves the index alone. Moving the entry now would shift
                // positions under the loop, so the new order waits for the rebuild below.
                if (fixing && record->upgradeOpen() == Tavo::eOk) {
                    record->assertWriteEnabled();
                    (void)recordImpOf(record)->_rawSetName(fresh.kwszPtr());
                    renamed = true;
                }
            } else {
                previous = name;
            }
            (void)record->close();
        }
    }
    // Repairs rename records behind the index's back (here and in the records' own name
    // audit): after any of them the index is rebuilt.
    if (renamed || (fixing && auditInfo->numFixes() > fixesBefore))
        rebuildIndex();

    if (errors > 0) {
        auditInfo->errorsFound(errors);
        if (fixing) {
            auditInfo->errorsFixed(errors);
            // The status is only ever raised: a more serious result from the base audit is kept
            // even though the errors found here were fixed.
            if (result < Tavo::eFixedAllErrors)
                result = Tavo::eFixedAllErrors;
        } else {
            result = Tavo::eLeftErrorsUnfixed;
        }
    }
    return result;
}

// For table kinds that keep two extra records outside the list. The call names its class, so an
// override of dwgOutFields that uses this helper does not end up calling itself. The two ids
// follow the list as hard ownership, first before second.
Tavo::ErrorStatus KtDbSymbolTableImp::dwgOutFieldsWithSlots(KtDbDwgFiler *filer, KtDbObjectId first,
                                                            KtDbObjectId second) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(first));
    (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(second));
    return filer->filerStatus();
}

// The counterpart of dwgOutFieldsWithSlots, reading in the same order. Each slot is set as soon as
// its id is read, so a failure on the second leaves first already replaced and second unchanged.
Tavo::ErrorStatus KtDbSymbolTableImp::dwgInFieldsWithSlots(KtDbDwgFiler *filer, KtDbObjectId &first,
                                                           KtDbObjectId &second)
{
    Tavo::ErrorStatus es = KtDbSymbolTableImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtDbHardOwnershipId firstRead;
    KtDbHardOwnershipId secondRead;
    if ((es = filer->readHardOwnershipId(&firstRead)) != Tavo::eOk)
        return es;
    first = firstRead;
    if ((es = filer->readHardOwnershipId(&secondRead)) != Tavo::eOk)
        return es;
    second = secondRead;
    return filer->filerStatus();
}

// Pass the value the slot holds now and call this before changing it, since that value is what an
// undo puts back. When no partial record can be started, the call still asserts write access.
void KtDbSymbolTableImp::recordSlotModify(const KtRxClass *cls, short code, KtDbObjectId slot)
{
    if (KtDbDwgFiler *filer = beginPartialUndoRecord(cls, code))
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(slot));
    else
        (void)assertWriteEnabled(false, false);
}

Tavo::ErrorStatus KtDbSymbolTableImp::applySlotUndo(KtDbDwgFiler *undoFiler, const KtRxClass *cls,
                                                    short firstCode, short secondCode,
                                                    KtDbObjectId &first, KtDbObjectId &second)
{
    if (undoFiler == nullptr)
        return Tavo::eInvalidInput;
    short code = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&code);
    if (es != Tavo::eOk)
        return es;
    // A code that belongs to neither slot changes nothing and is answered with eOk. Its id is left
    // unread.
    if (code != firstCode && code != secondCode)
        return Tavo::eOk;
    KtDbObjectId &slot = code == firstCode ? first : second;
    // The current value is recorded before the old one is restored, so the undo can be reversed in
    // turn. The id is read into a local, and a failed read therefore leaves the slot as it was.
    recordSlotModify(cls, code, slot);
    KtDbHardOwnershipId id;
    if ((es = undoFiler->readHardOwnershipId(&id)) != Tavo::eOk)
        return es;
    slot = id;
    return Tavo::eOk;
}
