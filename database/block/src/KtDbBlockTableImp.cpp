// The implementation of the block table: the two space slots, adding by the name rules,
// lookups by stored name, filing, partial undo, audit and the preparation of R12 DXF output.

#include "KtDbBlockTableImp.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <cwchar>

namespace {

/// The names the two spaces carry in R12 files.
constexpr const wchar_t *kBlockTableR12ModelSpace = L"$MODEL_SPACE";
constexpr const wchar_t *kBlockTableR12PaperSpace = L"$PAPER_SPACE";

const KtDbSymbolUtilities::Services *blockTableSvc()
{
    return ktdbGetSymbolSvc();
}

// The cast is unchecked, so record must be a symbol table record that already has its
// implementation attached.
KtDbSymbolTableRecordImp *blockTableRecordImpOf(KtDbSymbolTableRecord *record)
{
    return static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

/// The stored name of record: the name before any index is appended; "" when it has none.
const wchar_t *blockTableStoredName(KtDbSymbolTableRecord *record)
{
    const wchar_t *name = nullptr;
    // The qualified call goes to the base getName even where the block implementation has its own,
    // so an index appended for presentation does not come back here.
    if (blockTableRecordImpOf(record)->KtDbSymbolTableRecordImp::getName(name) != Tavo::eOk
        || name == nullptr)
        return L"";
    // The pointer is handed out as it is. Callers compare it or copy it into a KtString before
    // they close the record.
    return name;
}

/// Whether name is a reserved space name: 1 model space, 2 paper space, 0 neither.
int blockTableReservedKind(const wchar_t *name)
{
    // A null or empty name is sorted out here, so the name services are not asked about it.
    if (name == nullptr || *name == L'\0')
        return 0;
    if (blockTableSvc()->isBlockModelSpaceName(name))
        return 1;
    if (blockTableSvc()->isBlockPaperSpaceName(name))
        return 2;
    return 0;
}

KtDbImpBlockTableRecord *blockTableBlockImpOf(KtDbSymbolTableRecord *record)
{
    // A record of another class gives null, which the callers test before they touch the presented
    // name.
    if (KtDbBlockTableRecord::cast(record) == nullptr)
        return nullptr;
    return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
}

/// Presents an added block whose name carries an index with index appended to its stored name.
void ktdbBlockTablePresentWithIndex(KtDbSymbolTableRecord *record, int index)
{
    KtDbImpBlockTableRecord *recordImp = blockTableBlockImpOf(record);
    // Blocks without index bits keep the name they have; their stored name is also the one shown.
    if (recordImp == nullptr || !recordImp->hasIndexBits())
        return;
    // The presented name is built from the stored name and not from the former presented one, so
    // an old index cannot pile up: "*U" with index 7 gives "*U7", and later with index 6 gives
    // "*U6".
    KtString presented(blockTableStoredName(record));
    KtString number;
    number.format(L"%d", index);
    presented.append(number);
    recordImp->setIndexedName(presented);
}

/// Sets the name a block presents to name.
void ktdbBlockTableSetPresentedName(KtDbSymbolTableRecord *record, const wchar_t *name)
{
    if (KtDbImpBlockTableRecord *recordImp = blockTableBlockImpOf(record))
        recordImp->setIndexedName(KtString(name));
}

/// Refreshes the names of record, open for write, for its index in table.
void ktdbBlockTableAdjustIndex(KtDbBlockTableRecord *record, KtDbBlockTableImp *table, int index)
{
    KtDbImpBlockTableRecord::adjustNameWithIndex(
            record, static_cast<KtDbBlockTable *>(table->facade()), index);
}

bool blockTableEqualsNoCase(const wchar_t *first, const wchar_t *second)
{
    // A null on either side counts as no match, even when both are null.
    return first != nullptr && second != nullptr && KtString(first).compareNoCase(second) == 0;
}

} // namespace

KtDbBlockTableImp::KtDbBlockTableImp(KtDbObject *facade)
    : KtDbSymbolTableImp(facade, 32, 8, true), m_leftOutOfR12Dxf(0, 8)
{}

KtDbBlockTableImp::~KtDbBlockTableImp() = default;

bool KtDbBlockTableImp::isSpaceId(KtDbObjectId id) const
{
    // The null test comes first because a slot may be empty: a null id would otherwise equal the
    // empty slot and pass for a space.
    return !id.isNull() && (id == m_modelSpaceId || id == m_paperSpaceId);
}

// ---- Lookups --------------------------------------------------------------------------------

bool KtDbBlockTableImp::has(const wchar_t *name, bool openErased)
{
    // A reserved name is reported as present without a look at the slots. True therefore does not
    // promise a record: the id that _getAt gives for the same name may be null.
    if (blockTableReservedKind(name) != 0)
        return true;
    return KtDbSymbolTableImp::has(name, openErased);
}

bool KtDbBlockTableImp::has(KtDbObjectId id)
{
    assertReadEnabled();
    if (id.isNull())
        return false;
    // The slots are asked before the list, so a space is found even when it has no list entry.
    if (isSpaceId(id))
        return true;
    return KtDbSymbolTableImp::has(id);
}

Tavo::ErrorStatus KtDbBlockTableImp::_getAt(const wchar_t *name, KtDbObjectId &id, bool openErased)
{
    // Reserved names are answered from the slots with eOk, also when the slot is empty. A caller
    // has to test the id for null and not rely on the status alone.
    switch (blockTableReservedKind(name)) {
    case 1:
        id = m_modelSpaceId;
        return Tavo::eOk;
    case 2:
        id = m_paperSpaceId;
        return Tavo::eOk;
    default:
        return KtDbSymbolTableImp::_getAt(name, id, openErased);
    }
}

KtDbObjectId KtDbBlockTableImp::_getIdAtSpecialIndex(int position)
{
    // The two special positions of the iterator stand for the slots, which is how a walk reaches
    // spaces that are not list entries.
    if (position == KtDbBlockTableIteratorImp::kPaperSpacePosition)
        return m_paperSpaceId;
    if (position == KtDbBlockTableIteratorImp::kModelSpacePosition)
        return m_modelSpaceId;
    return KtDbSymbolTableImp::_getIdAtSpecialIndex(position);
}

// Finds a block by its stored name, walking the table record by record. A name that is not found
// also returns eOk and leaves id untouched, so the caller passes in a null id and tests it
// afterwards, as add does.
Tavo::ErrorStatus KtDbBlockTableImp::getAtOrdinary(const wchar_t *name, KtDbObjectId &id,
                                                   bool getErased)
{
    assertReadEnabled();
    switch (blockTableReservedKind(name)) {
    case 1:
        id = m_modelSpaceId;
        return Tavo::eOk;
    case 2:
        id = m_paperSpaceId;
        return Tavo::eOk;
    default:
        break;
    }
    if (name == nullptr)
        return Tavo::eOk;
    KtDbBlockTableIteratorImp iterator(this);
    // Erased records are left out by the iterator unless getErased is set.
    for (iterator.start(true, !getErased); !iterator.done(); iterator.step(true, !getErased)) {
        KtDbObjectId recordId;
        if (iterator.getRecordId(recordId) != Tavo::eOk || recordId.isNull())
            continue;
        KtDbSymbolTableRecord *record = nullptr;
        // Erased records may be opened here, because the iterator has already decided which of
        // them belong to the walk.
        const Tavo::ErrorStatus es = ktdbOpenSymbolRecord(recordId, record, KtDb::kForRead, true);
        // A record that is open for write or for undo cannot be read now and is passed over,
        // whereas another open failure ends the lookup with its status.
        if (es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForUndo)
            continue;
        if (es != Tavo::eOk)
            return es;
        // The comparison is made before the close, while the pointer to the stored name still
        // belongs to an open record.
        const bool match =
                blockTableSvc()->compareSymbolName(blockTableStoredName(record), name) == 0;
        (void)record->close();
        if (match) {
            id = recordId;
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

const wchar_t *KtDbBlockTableImp::dxfTableTypeName() const
{
    return L"BLOCK_RECORD";
}

Tavo::ErrorStatus KtDbBlockTableImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockTableImp::newIterator(KtDbSymbolTableIteratorImp *&iterator,
                                                 bool atBeginning, bool skipErased)
{
    // The iterator is already started when it is handed over, and the table keeps no pointer to
    // it, so its lifetime is the caller's concern.
    iterator = new KtDbBlockTableIteratorImp(this);
    iterator->start(atBeginning, skipErased);
    return Tavo::eOk;
}

// ---- Adding ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbBlockTableImp::add(KtDbSymbolTableRecord *record)
{
    KtDbObjectId id;
    return add(id, record);
}

Tavo::ErrorStatus KtDbBlockTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    if (record == nullptr)
        return Tavo::eInvalidInput;
    // Nothing is changed on a record a table open for read would refuse.
    if (!isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    (void)assertWriteEnabled(true, true);
    // The name is copied because it is needed again after _add, when it is noted for the load
    // check.
    const KtString name = blockTableStoredName(record);
    // Names that do not begin with an asterisk need none of the rules below and go to the base
    // with its duplicate check on.
    if (name.isEmpty() || name.kwszPtr()[0] != L'*')
        return _add(id, record, true, true);

    const int length = name.length();
    const int reserved = blockTableReservedKind(name.kwszPtr());
    bool checkDuplicate = true;
    // A name of two characters such as "*U", or one with a bar in third place such as "*U|A", may
    // be shared by many blocks, so it gets flag 0x1 and no duplicate check. "*U7" has three
    // characters and a digit in third place, so it falls through to the check further down.
    if (length == 2 || (length >= 3 && name.kwszPtr()[2] == L'|')) {
        KtDbSymbolTableRecordImp *recordImp = blockTableRecordImpOf(record);
        (void)recordImp->setFlags(static_cast<std::uint16_t>(recordImp->flags() | 0x1));
        checkDuplicate = false;
    } else if ((reserved == 1 && m_modelSpaceId.isNull())
               || (reserved == 2 && m_paperSpaceId.isNull())) {
        // The lookup by a reserved name answers the (empty) slot: the list is asked itself.
        KtDbObjectId existing;
        // With eOk an entry of that name is already in the list, though the slot is empty, and a
        // second one is refused.
        if (KtDbSymbolTableImp::_getAt(name.kwszPtr(), existing, false) == Tavo::eOk)
            return Tavo::eDuplicateRecordName;
        // The duplicate check is off because the list has just been asked.
        const Tavo::ErrorStatus es = _add(id, record, false, true);
        if (es != Tavo::eOk)
            return es;
        // The slot is filled after _add has succeeded, since the id is not settled before that and
        // a refused record must not become a space.
        setSpaceId(reserved == 1, id);
        // The header variables are told of the model space here; a paper space changes just its
        // slot.
        if (reserved == 1) {
            if (KtDbImpDatabase *db = KtDbImpDatabase::of(database()))
                db->headerVar()._setmodelSpace(id);
        }
        // The name is not noted for the load check on this path. The changed slot id makes
        // mayHoldStoredName gather the names again.
        return es;
    } else if (reserved != 0) {
        // Further paper spaces share the stored name, told apart by their index as anonymous
        // blocks are.
        checkDuplicate = false;
    }
    // The cheap test comes first: when it says no, the walk through all records is saved.
    if (checkDuplicate && mayHoldStoredName(name.kwszPtr())) {
        // The presented names of indexed blocks differ by their index: two blocks are the same
        // block name when their stored names are.
        KtDbObjectId existing;
        // An eOk here does not mean a match; the null test on existing decides.
        const Tavo::ErrorStatus es = getAtOrdinary(name.kwszPtr(), existing, false);
        if (es != Tavo::eOk)
            return es;
        if (!existing.isNull())
            return Tavo::eDuplicateRecordName;
    }
    // Before _add the count is the position the new record takes at the end of the list. With 5
    // entries, at 0 to 4, a block stored as "*U" that has index bits presents itself as "*U5".
    ktdbBlockTablePresentWithIndex(record, listCount());
    const Tavo::ErrorStatus es = _add(id, record, checkDuplicate, true);
    // A refused record must not leave its name in the set, so the name is noted on success alone.
    if (es == Tavo::eOk)
        noteLoadStoredName(name.kwszPtr());
    return es;
}

bool KtDbBlockTableImp::LoadStoredNameLess::operator()(const KtString &first,
                                                       const KtString &second) const
{
    // The set is ordered by the comparison that getAtOrdinary uses. With another order the set
    // could miss a name that the walk would match, and a duplicate would get in.
    return blockTableSvc()->compareSymbolName(first.kwszPtr(), second.kwszPtr()) < 0;
}

// Tells whether a walk for name is worth while. False means that no gathered record has the name;
// true means only that the walk has to decide.
bool KtDbBlockTableImp::mayHoldStoredName(const wchar_t *name)
{
    // A file of many anonymous blocks would otherwise walk the table once for each of them.
    KtDbDatabase *db = database();
    // The names are kept just while a drawing loads. At other times the set is dropped and the
    // answer sends the caller to the walk.
    if (db == nullptr || !db->isDatabaseLoading()) {
        m_loadStoredNames.clear();
        m_loadStoredNamesValid = false;
        return true;
    }
    // The list count and both slot ids serve as the stamp of the set. If one of them differs from
    // what was gathered, the set no longer describes the table.
    if (!m_loadStoredNamesValid || m_loadStoredNamesCount != listCount()
        || m_loadStoredModelSpace != m_modelSpaceId || m_loadStoredPaperSpace != m_paperSpaceId) {
        // Without a full set a "no" could be wrong, so a failed gathering also leads to the walk.
        if (!gatherLoadStoredNames())
            return true;
    }
    return m_loadStoredNames.find(KtString(name)) != m_loadStoredNames.end();
}

bool KtDbBlockTableImp::gatherLoadStoredNames()
{
    m_loadStoredNames.clear();
    m_loadStoredNamesValid = false;
    // The slots are read as well as the list because a space may have no list entry. A record that
    // stands in both adds its name once, as the set drops repeats.
    std::vector<KtDbObjectId> ids{m_modelSpaceId, m_paperSpaceId};
    for (int i = 0; i < listCount(); ++i)
        ids.push_back(listEntry(i));
    for (const KtDbObjectId &recordId : ids) {
        if (recordId.isNull())
            continue;
        // Erased records are gathered too: the walk that confirms a match passes them over.
        KtDbSymbolTableRecord *record = nullptr;
        // One record that cannot be read spoils the whole set: its name would be missing and a
        // duplicate of it would be let through.
        if (ktdbOpenSymbolRecord(recordId, record, KtDb::kForRead, true) != Tavo::eOk) {
            m_loadStoredNames.clear();
            return false;
        }
        m_loadStoredNames.insert(KtString(blockTableStoredName(record)));
        (void)record->close();
    }
    // The set becomes valid after the last record has been read, together with the stamp that
    // mayHoldStoredName compares.
    m_loadStoredNamesValid = true;
    m_loadStoredNamesCount = listCount();
    m_loadStoredModelSpace = m_modelSpaceId;
    m_loadStoredPaperSpace = m_paperSpaceId;
    return true;
}

void KtDbBlockTableImp::noteLoadStoredName(const wchar_t *name)
{
    // The set is extended only when the table has grown by exactly one record since the stamp.
    // With names gathered at count 10, a count of 11 adds the name and moves the stamp to 11; at
    // 12 nothing is noted, and the next question gathers anew.
    if (!m_loadStoredNamesValid || m_loadStoredNamesCount + 1 != listCount())
        return;
    m_loadStoredNames.insert(KtString(name));
    m_loadStoredNamesCount = listCount();
}

void KtDbBlockTableImp::recordNameChanged()
{
    // A rename changes neither the count nor the slots, so the stamp would not show it and the set
    // has to be dropped here.
    m_loadStoredNames.clear();
    m_loadStoredNamesValid = false;
}

// ---- Slots and their undo -------------------------------------------------------------------

void KtDbBlockTableImp::_recordSpaceModify(bool modelSpace)
{
    // The class descriptor and the slot code are what applyPartialUndo uses to find its way back
    // to the right slot, so both sides must keep the same codes.
    recordSlotModify(KtDbBlockTable::desc(), modelSpace ? kUndoModelSpace : kUndoPaperSpace,
                     modelSpace ? m_modelSpaceId : m_paperSpaceId);
}

void KtDbBlockTableImp::setSpaceId(bool modelSpace, KtDbObjectId id)
{
    // The old id is recorded before the assignment; afterwards it would be lost and undo would
    // bring back the new one.
    _recordSpaceModify(modelSpace);
    (modelSpace ? m_modelSpaceId : m_paperSpaceId) = id;
}

// Moves the first list entry with the reserved name into its empty slot. True means that a record
// was moved; a filled slot is left alone.
bool KtDbBlockTableImp::takeSpaceFromList(bool modelSpace)
{
    if (!(modelSpace ? m_modelSpaceId : m_paperSpaceId).isNull())
        return false;
    for (int i = 0; i < listCount(); ++i) {
        const KtDbObjectId id = listEntry(i);
        KtDbSymbolTableRecord *record = nullptr;
        if (id.isNull() || ktdbOpenSymbolRecord(id, record, KtDb::kForRead, false) != Tavo::eOk)
            continue;
        const int kind = blockTableReservedKind(blockTableStoredName(record));
        (void)record->close();
        if (kind != (modelSpace ? 1 : 2))
            continue;
        (void)assertWriteEnabled(true, true);
        // The entry leaves the list before the slot is filled, so the list does not hold the space
        // a second time. The loop ends here, so the shifted positions do no harm to the walk.
        removeEntry(i);
        setSpaceId(modelSpace, id);
        return true;
    }
    return false;
}

Tavo::ErrorStatus KtDbBlockTableImp::_removeAt(const wchar_t *name, int &indexPosition,
                                               int &listPosition)
{
    const int reserved = blockTableReservedKind(name);
    if (reserved == 0)
        return KtDbSymbolTableImp::_removeAt(name, indexPosition, listPosition);
    // A space has no position to remember, so both are given as -1, and _insertAt puts it back by
    // its id alone.
    indexPosition = -1;
    listPosition = -1;
    // The slot is emptied through setSpaceId so that this change can be undone too.
    setSpaceId(reserved == 1, KtDbObjectId());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockTableImp::_insertAt(const wchar_t *name, int indexPosition,
                                               KtDbObjectId indexId, int listPosition,
                                               KtDbObjectId listId)
{
    const int reserved = blockTableReservedKind(name);
    if (reserved == 0)
        return KtDbSymbolTableImp::_insertAt(name, indexPosition, indexId, listPosition, listId);
    // For a space the positions and indexId are not used; listId is the record that returns to the
    // slot.
    setSpaceId(reserved == 1, listId);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockTableImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    // Records written by _recordSpaceModify carry the descriptor of the block table. What belongs
    // to another class is for the base to read.
    if (classObj != KtDbBlockTable::desc())
        return KtDbSymbolTableImp::applyPartialUndo(undoFiler, classObj);
    return applySlotUndo(undoFiler, classObj, kUndoModelSpace, kUndoPaperSpace, m_modelSpaceId,
                         m_paperSpaceId);
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbBlockTableImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The model space goes before the paper space, and dwgInFields must read them in the same
    // order or the two would change places.
    return dwgOutFieldsWithSlots(filer, m_modelSpaceId, m_paperSpaceId);
}

Tavo::ErrorStatus KtDbBlockTableImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    return dwgInFieldsWithSlots(filer, m_modelSpaceId, m_paperSpaceId);
}

// ---- R12 DXF output -------------------------------------------------------------------------

bool KtDbBlockTableImp::renameSpaceRecord(KtDbObjectId id, const wchar_t *name,
                                          const wchar_t *presented, KtString *formerName,
                                          KtString *formerPresented)
{
    KtDbSymbolTableRecord *record = nullptr;
    // A null id or a record that cannot be opened for write gives false, and the former names are
    // not written.
    if (id.isNull() || ktdbOpenSymbolRecord(id, record, KtDb::kForWrite, false) != Tavo::eOk)
        return false;
    // The former names are taken before the new ones are set, as the record keeps no copy of them.
    if (formerName != nullptr)
        *formerName = blockTableStoredName(record);
    KtDbImpBlockTableRecord *block = blockTableBlockImpOf(record);
    if (formerPresented != nullptr && block != nullptr)
        *formerPresented = block->indexedName();
    (void)blockTableRecordImpOf(record)->_rawSetName(name);
    // The presented name is set apart from the stored one, because after a load the two may differ
    // in spelling.
    ktdbBlockTableSetPresentedName(record, presented);
    (void)record->close();
    return true;
}

bool KtDbBlockTableImp::isLeftOutOfR12Dxf(KtDbObjectId id) const
{
    // The list of blocks to leave out counts just between prepareR12DxfSave and
    // restoreAfterR12DxfSave.
    if (!m_r12DxfPrepared || id.isNull())
        return false;
    int position = -1;
    return m_leftOutOfR12Dxf.find(id, position);
}

Tavo::ErrorStatus KtDbBlockTableImp::prepareR12DxfSave()
{
    // A preparation that is still in force is taken back first. Otherwise "$MODEL_SPACE" would be
    // saved as the former name and the real one would be lost.
    if (m_r12DxfPrepared)
        restoreAfterR12DxfSave();
    m_leftOutOfR12Dxf.removeAll();
    // Blocks the file cannot hold: one named as a space is named in the file, and paper
    // spaces besides the current one. They stay in the drawing; the writer passes them over.
    for (int i = 0; i < listCount(); ++i) {
        const KtDbObjectId id = listEntry(i);
        // The records in the slots are renamed further down and belong in the file, so they must
        // not reach the list of blocks left out.
        if (id.isNull() || id.isErased() || isSpaceId(id))
            continue;
        KtDbSymbolTableRecord *record = nullptr;
        if (ktdbOpenSymbolRecord(id, record, KtDb::kForRead, false) != Tavo::eOk)
            continue;
        const wchar_t *name = blockTableStoredName(record);
        // The comparison ignores case, so a block called "$model_space" is left out as well. The
        // last test catches space records that are in the list but not in a slot.
        if (blockTableEqualsNoCase(name, kBlockTableR12ModelSpace)
            || blockTableEqualsNoCase(name, kBlockTableR12PaperSpace)
            || blockTableReservedKind(name) != 0)
            m_leftOutOfR12Dxf.append(id);
        (void)record->close();
    }
    // The names are emptied first: if a space cannot be opened, its name stays empty, and the
    // restoring step takes that as nothing to put back.
    m_modelSpaceName.setEmpty();
    m_paperSpaceName.setEmpty();
    (void)renameSpaceRecord(m_modelSpaceId, kBlockTableR12ModelSpace, kBlockTableR12ModelSpace,
                            &m_modelSpaceName, &m_modelSpacePresented);
    (void)renameSpaceRecord(m_paperSpaceId, kBlockTableR12PaperSpace, kBlockTableR12PaperSpace,
                            &m_paperSpaceName, &m_paperSpacePresented);
    m_r12DxfPrepared = true;
    return Tavo::eOk;
}

void KtDbBlockTableImp::restoreAfterR12DxfSave()
{
    // A call without a preparation does nothing, so it may be made after a save of another kind.
    if (!m_r12DxfPrepared)
        return;
    m_r12DxfPrepared = false;
    // Both names come back as they were: a space read from a file stores its name in capitals
    // and presents it as the file spelt it.
    if (!m_modelSpaceName.isEmpty())
        (void)renameSpaceRecord(m_modelSpaceId, m_modelSpaceName.kwszPtr(),
                                m_modelSpacePresented.kwszPtr());
    // An empty former name means that this space was not renamed.
    if (!m_paperSpaceName.isEmpty())
        (void)renameSpaceRecord(m_paperSpaceId, m_paperSpaceName.kwszPtr(),
                                m_paperSpacePresented.kwszPtr());
    m_modelSpaceName.setEmpty();
    m_paperSpaceName.setEmpty();
    m_modelSpacePresented.setEmpty();
    m_paperSpacePresented.setEmpty();
    m_leftOutOfR12Dxf.removeAll();
}

Tavo::ErrorStatus KtDbBlockTableImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                      KtDbObject *&replaceObj,
                                                      KtDbObjectId &replaceId, bool &exchangeXData)
{
    // This step does not take the renaming back: the spaces carry their R12 names until
    // restoreAfterR12DxfSave runs.
    if (version <= KtDb::kDwgAC1009) {
        const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
        if (db != nullptr && db->saveFileType() != 0)
            (void)prepareR12DxfSave();
    }
    return KtDbSymbolTableImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbBlockTableImp::audit(KtDbAuditInfo *auditInfo)
{
    // The base audit goes first. The checks below are left out when it finds the table beyond
    // repair or when there is no auditInfo to report to.
    Tavo::ErrorStatus result = KtDbSymbolTableImp::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    const bool fixing = auditInfo->fixErrors();
    KtDbObject *table = facade();
    int errors = 0;

    // Edits need write access; a table open for read is upgraded for them.
    auto withWrite = [&](auto &&edit) {
        // The access found here is restored after the edit. If the upgrade fails, the edit is not
        // carried out.
        const bool wasReadOnly = !isWriteEnabled();
        if (wasReadOnly && table->upgradeOpen() != Tavo::eOk)
            return;
        (void)assertWriteEnabled(true, true);
        edit();
        if (wasReadOnly)
            (void)table->downgradeOpen();
    };

    for (int i = 0; i < listCount(); ++i) {
        const KtDbObjectId id = listEntry(i);
        if (id.isNull() || id.isErased())
            continue;
        KtDbObject *object = nullptr;
        const bool opened = ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) == Tavo::eOk;
        // A null record covers two cases: the object could not be opened, or it is not a block
        // record.
        KtDbBlockTableRecord *record = opened ? KtDbBlockTableRecord::cast(object) : nullptr;
        if (record == nullptr) {
            // An object that did not open has no handle to ask for, so the text is then made from
            // the id.
            const KtString handle = opened ? ktdbGetObjectHName(object) : ktdbGetObjectHNameI(id);
            if (opened)
                (void)object->close();
            const KtString message = ktdbFormatErrMessage(L"Entry object %ls", handle.kwszPtr());
            auditInfo->printError(table, message.kwszPtr(), L"Invalid", L"Removed");
            ++errors;
            if (fixing)
                withWrite([&] { removeEntry(i); });
            continue;
        }
        // After a removal the indexes that later records present are stale, and so are the
        // lists of their references, which the references' own audit builds again.
        if (errors > 0 && fixing) {
            // The record gets back the access it had, as withWrite does for the table.
            const bool wasReadOnly = !record->isWriteEnabled();
            if (!wasReadOnly || record->upgradeOpen() == Tavo::eOk) {
                ktdbBlockTableAdjustIndex(record, this, i);
                if (KtDbImpBlockTableRecord *recordImp = blockTableBlockImpOf(record))
                    recordImp->clearBlockReferences();
                if (wasReadOnly)
                    (void)record->downgradeOpen();
            }
        }
        (void)record->close();
    }

    // Pairs each slot with the name its record is given on repair and with the kind that
    // blockTableReservedKind must answer for it.
    const struct
    {
        KtDbObjectId id;
        const wchar_t *canonical;
        int kind;
    } slots[] = {{m_modelSpaceId, blockTableSvc()->blockModelSpaceName(), 1},
                 {m_paperSpaceId, blockTableSvc()->blockPaperSpaceName(), 2}};

    bool renamed = false;
    for (const auto &slot : slots) {
        KtDbBlockTableRecord *record = nullptr;
        if (slot.id.isNull()
            || ktdbOpenSymbolRecord(slot.id, record, KtDb::kForRead, false) != Tavo::eOk)
            continue;
        const KtString name = blockTableStoredName(record);
        // The kind has to fit the slot, not merely be reserved: a paper space name in the model
        // space slot gives 2 where 1 is expected and is repaired.
        if (blockTableReservedKind(name.kwszPtr()) != slot.kind) {
            const KtString message = ktdbFormatErrMessage(L"\"%ls\" record name \"%ls\"",
                                                          slot.canonical, name.kwszPtr());
            auditInfo->printError(table, message.kwszPtr(), L"Invalid", L"Repaired");
            ++errors;
            if (fixing && record->upgradeOpen() == Tavo::eOk) {
                (void)blockTableRecordImpOf(record)->_rawSetName(slot.canonical);
                // Both names are replaced, or the block would go on presenting the wrong one.
                ktdbBlockTableSetPresentedName(record, slot.canonical);
                (void)record->downgradeOpen();
                renamed = true;
            }
        }
        (void)record->close();
    }
    // A space record added through add is in the name index too.
    if (renamed)
        withWrite([&] { rebuildIndex(); });

    // Without errors of its own this audit passes on what the base found.
    if (errors == 0)
        return result;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // The later of the two status values wins, so a base result that ranks above eFixedAllErrors
    // is not hidden by the repairs made here.
    return result > Tavo::eFixedAllErrors ? result : Tavo::eFixedAllErrors;
}

std::vector<KtDbObjectId> KtDbBlockTableImp::recordIds(KtDbDatabase *db)
{
    std::vector<KtDbObjectId> ids;
    KtDbBlockTable *table = nullptr;
    // A null database or a table that cannot be opened gives an empty list, which looks the same
    // as a table without records.
    if (!db || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return ids;
    KtDbBlockTableIterator *walk = nullptr;
    if (table->newIterator(walk, true, true) == Tavo::eOk && walk) {
        for (; !walk->done(); walk->step(true, true)) {
            KtDbObjectId id;
            if (walk->getRecordId(id) == Tavo::eOk && !id.isErased())
                ids.push_back(id);
        }
        // The iterator belongs to this method and is deleted before the table it walks is closed.
        delete walk;
    }
    (void)table->close();
    return ids;
}
