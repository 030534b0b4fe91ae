// The implementation of symbol tables: the two orders of the records, lookups, adding,
// renaming, positional edits, and the iterators.

#include "KtDbSymbolTableImp.h"

#include "KtDbDatabase.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtRxClass.h"

namespace {

KtDbStub *tableStubOf(KtDbObjectId id)
{
    return static_cast<KtDbStub *>(id);
}

} // namespace

// The table holds its records twice: m_records in order of arrival, which gives a record its
// public position, and m_index in order of name, for searching. Most edits must change both, and
// the two positions of a record are unrelated. A slot in m_records may be null after removeEntry,
// so code that walks it must allow for that.
KtDbSymbolTableImp::KtDbSymbolTableImp(KtDbObject *facade, int capacity, int growth,
                                       bool compareThroughServices)
    : KtDbImpObject(facade),
      m_index(capacity, growth, compareThroughServices),
      m_iterators(0, 8),
      m_records(0, 8)
{}

KtDbSymbolTableImp::~KtDbSymbolTableImp()
{
    // An iterator may outlive its table. Those still attached to this one are told to let go
    // before its storage disappears, and the iterator methods treat a null table as the end of the
    // walk.
    for (KtDbSymbolTableIteratorImp *iterator : m_iterators) {
        if (iterator->table() == this)
            iterator->detach();
    }
}

KtDbObjectId KtDbSymbolTableImp::listEntry(int position) const
{
    // Any position is accepted, and one outside the list gives the same null id as an emptied
    // slot. Iterators rely on this when they test for a live record.
    if (position < 0 || position >= m_records.length())
        return KtDbObjectId();
    return m_records[position];
}

// ---- Lookups --------------------------------------------------------------------------------

bool KtDbSymbolTableImp::has(const wchar_t *name, bool openErased)
{
    if (name == nullptr || *name == L'\0')
        return false;
    KtDbObjectId id;
    return _getAt(name, id, openErased) == Tavo::eOk;
}

bool KtDbSymbolTableImp::has(KtDbObjectId id)
{
    assertReadEnabled();
    if (id.isNull())
        return false;
    // The answer comes from the name index and does not look at the erased state, so an erased
    // record that is still indexed counts as present. The overload by name reports such a record
    // as absent unless openErased is set.
    return m_index.getIndexByStub(tableStubOf(id)) >= 0;
}

// On failure id is null. The status tells a name that was not found from one held by erased
// records alone, and _add depends on that difference.
Tavo::ErrorStatus KtDbSymbolTableImp::_getAt(const wchar_t *name, KtDbObjectId &id, bool openErased)
{
    assertReadEnabled();
    id = KtDbObjectId();
    if (name == nullptr || *name == L'\0')
        return Tavo::eInvalidKey;
    int position = -1;
    if (!m_index.binarySearch(name, position))
        return Tavo::eKeyNotFound;
    KtDbStub *found = m_index.getStubByIndex(position);
    // The search may land on any one of several entries with equal names, so both directions are
    // tried. Equal names are adjacent, and the first different name ends that direction. With WALL
    // erased at 4 and 5 and live at 6, a hit on 5 looks at 4, stops at 3, then finds 6.
    if (!openErased && KtDbObjectId(found).isErased()) {
        // A live record of the same name may sit beside the erased one: it wins.
        for (int step : {-1, 1}) {
            for (int i = position + step; i >= 0 && i < m_index.count(); i += step) {
                KtDbStub *other = m_index.getStubByIndex(i);
                if (m_index.compareSymbol(other, name) != 0)
                    break;
                if (!KtDbObjectId(other).isErased()) {
                    id = other;
                    return Tavo::eOk;
                }
            }
        }
        return Tavo::eWasErased;
    }
    id = found;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSymbolTableImp::_getAt(int position, KtDbObjectId &id)
{
    assertReadEnabled();
    id = KtDbObjectId();
    // Negative positions never reach the list. They go to _getIdAtSpecialIndex, where a table kind
    // can answer for records it keeps outside the list.
    if (position < 0)
        id = _getIdAtSpecialIndex(position);
    else if (position < m_records.length())
        id = m_records[position];
    // A slot emptied by removeEntry is inside the range but null, so it gives the same status as a
    // position past the end.
    return id.isNull() ? Tavo::eRecordNotInTable : Tavo::eOk;
}

KtDbObjectId KtDbSymbolTableImp::_getIdAtSpecialIndex(int)
{
    // The plain table has no special records, so each negative position ends as eRecordNotInTable
    // in _getAt.
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbSymbolTableImp::getAt(const wchar_t *name, KtDbObjectId &id, bool openErased)
{
    return _getAt(name, id, openErased);
}

Tavo::ErrorStatus KtDbSymbolTableImp::getAt(const wchar_t *name, KtDbSymbolTableRecord *&record,
                                            KtDb::OpenMode mode, bool openErased)
{
    record = nullptr;
    KtDbObjectId id;
    Tavo::ErrorStatus es = _getAt(name, id, openErased);
    if (es != Tavo::eOk)
        return es;
    // openErased is used twice: above it decides whether an erased record may be found, and here
    // whether it may be opened.
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbSymbolTableImp::getAtIndex(int position, KtDbObjectId &id)
{
    return _getAt(position, id);
}

Tavo::ErrorStatus KtDbSymbolTableImp::getAtIndex(int position, KtDbSymbolTableRecord *&record,
                                                 KtDb::OpenMode mode, bool openErased)
{
    record = nullptr;
    KtDbObjectId id;
    Tavo::ErrorStatus es = getAtIndex(position, id);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbSymbolTableImp::getIndexById(int &position, KtDbObjectId id)
{
    return _getIdxAt(position, id);
}

Tavo::ErrorStatus KtDbSymbolTableImp::_getIdxAt(int &position, KtDbObjectId id)
{
    assertReadEnabled();
    // With an empty list position is left as the caller set it, while the other failures set it to
    // -1. Callers should therefore start it at -1, as makeRecordFirst and the seek methods do.
    if (m_records.isEmpty())
        return Tavo::eRecordNotInTable;
    position = -1;
    if (id.isNull())
        return Tavo::eRecordNotInTable;
    // A plain walk of the list, since the index knows name order and not list positions. The cost
    // grows with the table, so avoid calling it for each record in a loop.
    for (int i = 0; i < m_records.length(); ++i) {
        if (m_records[i] == id) {
            position = i;
            return Tavo::eOk;
        }
    }
    return Tavo::eRecordNotInTable;
}

bool KtDbSymbolTableImp::needNameUnicity(KtDbSymbolTableRecord *)
{
    return true;
}

bool KtDbSymbolTableImp::isValidRecordClass(const KtRxClass *cls)
{
    return cls != nullptr && cls->isDerivedFrom(KtDbSymbolTableRecord::desc());
}

// ---- Adding ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableImp::add(KtDbSymbolTableRecord *record)
{
    KtDbObjectId id;
    return _add(id, record, true, true);
}

Tavo::ErrorStatus KtDbSymbolTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    return _add(id, record, true, true);
}

Tavo::ErrorStatus KtDbSymbolTableImp::_add(KtDbObjectId &id, KtDbSymbolTableRecord *record,
                                           bool checkDuplicate, bool addToDatabase)
{
    // The id is cleared first and set after both orders hold the record, so a caller that gets an
    // error also gets a null id.
    id = KtDbObjectId();
    if (!isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    if (record == nullptr)
        return Tavo::eInvalidInput;
    const wchar_t *name = nullptr;
    if (record->getName(name) != Tavo::eOk || name == nullptr)
        name = L"";
    // A nameless record could never be found by name.
    if (checkDuplicate && *name == L'\0')
        return Tavo::eInvalidInput;

    // The name is checked before the record joins the database: a refused record is left
    // to its caller as it came.
    int indexPosition = 0;
    if (!checkDuplicate) {
        // Without the duplicate check the record goes to the end of the index whatever its name,
        // so the index is told that it needs sorting.
        m_index.needSorting();
    } else if (m_index.count() > 0) {
        KtDbObjectId existing;
        // Only a live record blocks the name. If the sole WALL is erased, _getAt gives eWasErased
        // and the add goes on, placing the new record beside the erased one. The neighbour search
        // in _getAt is what later finds it there.
        if (*name != L'\0' && _getAt(name, existing, false) == Tavo::eOk)
            return Tavo::eDuplicateRecordName;
        (void)m_index.binarySearch(name, indexPosition);
        if (indexPosition < 0)
            indexPosition = 0;
    }

    KtDbObjectId recordId = record->objectId();
    // A record that already has an id is in a database and is not added again. For a new one the
    // id is assigned by addKtDbObject, and the index and list below need it.
    if (recordId.isNull()) {
        if (!addToDatabase)
            return Tavo::eNullObjectId;
        KtDbDatabase *db = database();
        if (db == nullptr)
            return Tavo::eNoDatabase;
        const Tavo::ErrorStatus es = db->addKtDbObject(recordId, record);
        if (es != Tavo::eOk)
            return es;
    }
    // Set this late because the position is the end of the index, and the undo record below needs
    // the final value.
    if (!checkDuplicate)
        indexPosition = m_index.count();
    _recordUndoForAddRecord(indexPosition, recordId, m_records.length(), recordId);
    if (!m_index.insertRecordAt(indexPosition, tableStubOf(recordId)))
        return Tavo::eDuplicateRecordName;
    // A viewport record's number is its place among the records before it.
    if (KtDbViewportTableRecord::cast(record) != nullptr) {
        auto *viewportImp = static_cast<KtDbViewportTableRecordImp *>(
                KtDbSystemInternals::getImpObject(record));
        // The length is read before the append, so the first viewport gets VPNUMBER_BASE itself
        // and the third gets VPNUMBER_BASE + 2. Moving the append above this would shift the
        // numbers by one.
        viewportImp->setNumber(static_cast<std::int16_t>(KtDbViewportTableRecordImp::VPNUMBER_BASE
                                                         + m_records.length()));
    }
    m_records.append(recordId);
    id = recordId;
    // Ownership marks the record as belonging to this table. _renameRecord and the iterator's seek
    // methods refuse a record whose owner is another object.
    record->setOwnerId(objectId());
    return Tavo::eOk;
}

// Differs from _add in several ways: it does not test for write access, accepts an empty name,
// keeps the name order even without the duplicate check, and sets no viewport number. The last
// flag also has the opposite sense: true refuses a record without an id, where addToDatabase in
// _add lets it in.
Tavo::ErrorStatus KtDbSymbolTableImp::addRecord(KtDbObjectId &id, KtDbSymbolTableRecord *record,
                                                bool checkDuplicate, bool requireId)
{
    id = KtDbObjectId();
    if (record == nullptr)
        return Tavo::eInvalidInput;
    const wchar_t *name = nullptr;
    if (record->getName(name) != Tavo::eOk || name == nullptr)
        name = L"";
    int indexPosition = 0;
    const bool found = m_index.binarySearch(name, indexPosition);
    // The index search does not look at the erased state, so with checkDuplicate an erased record
    // of the same name blocks the addition here, though it would not in _add.
    if (found && checkDuplicate)
        return Tavo::eDuplicateRecordName;
    if (indexPosition < 0)
        indexPosition = 0;
    KtDbObjectId recordId = record->objectId();
    if (recordId.isNull()) {
        if (requireId)
            return Tavo::eNullObjectId;
        KtDbDatabase *db = database();
        if (db == nullptr)
            return Tavo::eNoDatabase;
        const Tavo::ErrorStatus es = db->addKtDbObject(recordId, record);
        if (es != Tavo::eOk)
            return es;
    }
    _recordUndoForAddRecord(indexPosition, recordId, m_records.length(), recordId);
    if (!m_index.insertRecordAt(indexPosition, tableStubOf(recordId)))
        return Tavo::eNotApplicable;
    m_records.append(recordId);
    id = recordId;
    record->setOwnerId(objectId());
    return Tavo::eOk;
}

// ---- Renaming and positional edits ----------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableImp::_renameRecord(KtDbSymbolTableRecordImp *record,
                                                    const wchar_t *oldName, const wchar_t *newName,
                                                    bool checkDuplicate)
{
    if (record == nullptr || oldName == nullptr || *oldName == L'\0' || newName == nullptr
        || *newName == L'\0')
        return Tavo::eNullObjectPointer;
    if (record->objectId().isNull())
        return Tavo::eNotInDatabase;
    if (record->ownerId() != objectId())
        return Tavo::eRecordNotInTable;
    // Names the index treats as equal, such as a change of case where case is ignored, keep their
    // place. The name is set directly, without a duplicate check that would find the record
    // itself.
    if (m_index.compareSymbol(oldName, newName) == 0)
        return record->_rawSetName(newName);
    int insertion = 0;
    // The search must run while the record still has its old name. Once the name changes, its
    // entry may be out of order and a binary search could miss.
    if (m_index.binarySearch(newName, insertion) && checkDuplicate)
        return Tavo::eDuplicateRecordName;
    KtDbStub *stub = tableStubOf(record->objectId());
    const int current = m_index.getIndexByStub(stub);
    int target = insertion;
    // The insertion point was found with the record still in the index, and taking it out moves
    // later entries down by one. From position 2 with insertion at 5 the target is 4. With
    // insertion at 3 the target is 2, so the record does not move. An insertion point before the
    // record needs no correction.
    if (current >= 0 && insertion > current)
        target = insertion == current + 1 ? current : insertion - 1;
    if (current >= 0)
        _recordUndoForSwapRecordIndex(current, target);
    const Tavo::ErrorStatus es = record->_rawSetName(newName);
    if (es != Tavo::eOk)
        return es;
    recordNameChanged();
    // A record missing from the index is inserted for the first time. Otherwise the entry is
    // removed before it is inserted, since the target was worked out for an index without it.
    if (current < 0) {
        (void)m_index.insertRecordAt(target, stub);
    } else if (target != current) {
        (void)m_index.remove(current);
        (void)m_index.insertRecordAt(target, stub);
    }
    return Tavo::eOk;
}

// Reports where the entry was in both orders, so that _insertAt can put another in the same
// places. Both positions are -1 when the name is not found.
Tavo::ErrorStatus KtDbSymbolTableImp::_removeAt(const wchar_t *name, int &indexPosition,
                                                int &listPosition)
{
    indexPosition = -1;
    listPosition = -1;
    int found = -1;
    if (name == nullptr || !m_index.binarySearch(name, found))
        return Tavo::eKeyNotFound;
    KtDbStub *stub = m_index.getStubByIndex(found);
    // The list position is found by id. It stays -1 if the index has an entry that the list lacks,
    // and then only the index changes.
    int inList = -1;
    (void)m_records.find(KtDbObjectId(stub), inList);
    _recordUndoForRemoveRecord(found, stub, inList,
                               inList >= 0 ? m_records[inList] : KtDbObjectId());
    (void)m_index.remove(found);
    if (inList >= 0)
        m_records.removeAt(inList);
    indexPosition = found;
    listPosition = inList;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSymbolTableImp::_insertAt(const wchar_t *, int indexPosition,
                                                KtDbObjectId indexId, int listPosition,
                                                KtDbObjectId listId)
{
    // A position equal to the length is allowed and appends. Both are checked before the undo
    // record is written, so a refused call leaves no trace.
    if (indexPosition < 0 || indexPosition > m_index.count() || listPosition < 0
        || listPosition > m_records.length())
        return Tavo::eInvalidInput;
    _recordUndoForAddRecord(indexPosition, indexId, listPosition, listId);
    (void)m_index.insertRecordAt(indexPosition, tableStubOf(indexId));
    m_records.insertAt(listPosition, listId);
    return Tavo::eOk;
}

// Puts another record in the place of the named one, in both orders, as a removal followed by an
// insertion, each with its own undo record. The index position is reused without looking at the
// new record's name, so that name must sort where the old one did.
Tavo::ErrorStatus KtDbSymbolTableImp::swapRecordAt(const wchar_t *name, KtDbObjectId id)
{
    if (name == nullptr || *name == L'\0' || id.isNull())
        return Tavo::eInvalidInput;
    int indexPosition = -1;
    int listPosition = -1;
    Tavo::ErrorStatus es = _removeAt(name, indexPosition, listPosition);
    if (es != Tavo::eOk)
        return es;
    // The old entry was in the index alone, so there is no list place to reuse and the new record
    // goes to the end.
    if (listPosition < 0)
        listPosition = m_records.length();
    return _insertAt(name, indexPosition, id, listPosition, id);
}

Tavo::ErrorStatus KtDbSymbolTableImp::_setAt(int position, KtDbObjectId &id,
                                             KtDbSymbolTableRecord *record, bool,
                                             bool addToDatabase)
{
    if (record == nullptr || position < 0 || position > m_records.length())
        return Tavo::eInvalidInput;
    KtDbObjectId recordId = record->objectId();
    if (recordId.isNull()) {
        if (!addToDatabase)
            return Tavo::eNullObjectId;
        KtDbDatabase *db = database();
        if (db == nullptr)
            return Tavo::eNoDatabase;
        const Tavo::ErrorStatus es = db->addKtDbObject(recordId, record);
        if (es != Tavo::eOk)
            return es;
        // Only a record that joins the database here gets this table as owner. One that came with
        // an id keeps the owner it had.
        record->setOwnerId(objectId());
    }
    // The list alone changes: the full state restores it.
    (void)assertWriteEnabled(true, true);
    // A position equal to the length appends and a smaller one overwrites. The list never gains a
    // gap, because larger positions were refused at the start.
    if (position == m_records.length())
        m_records.append(recordId);
    else
        m_records[position] = recordId;
    id = recordId;
    return Tavo::eOk;
}

// Despite the name, the record goes to the given position, and it does so by exchange. With the
// list A, B, C, moving C to position 0 gives C, B, A, and B stays where it was.
Tavo::ErrorStatus KtDbSymbolTableImp::makeRecordFirst(KtDbObjectId id, int position)
{
    int current = -1;
    Tavo::ErrorStatus es = _getIdxAt(current, id);
    if (es != Tavo::eOk)
        return es;
    if (position < 0 || position >= m_records.length())
        return Tavo::eInvalidInput;
    if (current == position)
        return Tavo::eOk;
    // Only the list changes (the name index stays): the full state restores it.
    (void)assertWriteEnabled(true, true);
    const KtDbObjectId other = m_records[position];
    m_records[current] = other;
    m_records[position] = id;
    return Tavo::eOk;
}

// Builds the name order again from the list alone, so entries the list does not hold are lost. It
// is needed after names were changed with the raw setter. Null slots are skipped.
void KtDbSymbolTableImp::rebuildIndex()
{
    m_index.clear();
    m_index.beginAdd();
    for (const KtDbObjectId &id : m_records) {
        if (!id.isNull())
            (void)m_index.addRecord(tableStubOf(id), true);
    }
    m_index.endAdd();
}

// The slot is emptied but kept, so the positions of the other records hold and a caller may go on
// walking the list. No undo record is written here. The position must be within the list, as it is
// not checked.
void KtDbSymbolTableImp::removeEntry(int position)
{
    const KtDbObjectId id = m_records[position];
    m_records[position] = KtDbObjectId();
    const int indexPosition = m_index.getIndexByStub(tableStubOf(id));
    if (indexPosition >= 0)
        (void)m_index.remove(indexPosition);
}

// ---- Iterators ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableImp::newIterator(KtDbSymbolTableIteratorImp *&iterator,
                                                  bool atBeginning, bool skipErased)
{
    // The caller owns the iterator and must delete it. Its constructor attaches it to this table,
    // so the destructor can reach it if the table goes first.
    iterator = new KtDbSymbolTableIteratorImp(this);
    iterator->start(atBeginning, skipErased);
    return Tavo::eOk;
}

void KtDbSymbolTableImp::_attachIterator(KtDbSymbolTableIteratorImp *iterator)
{
    m_iterators.append(iterator);
}

void KtDbSymbolTableImp::_detachIterator(KtDbSymbolTableIteratorImp *iterator)
{
    int position = -1;
    // An iterator that is not on the list is ignored, so detaching twice does no harm.
    if (m_iterators.find(iterator, position))
        m_iterators.removeAt(position);
}

KtDbSymbolTableIteratorImp::KtDbSymbolTableIteratorImp(KtDbSymbolTableImp *table) : m_table(table)
{
    if (m_table)
        m_table->_attachIterator(this);
}

KtDbSymbolTableIteratorImp::~KtDbSymbolTableIteratorImp()
{
    if (m_table)
        m_table->_detachIterator(this);
}

bool KtDbSymbolTableIteratorImp::atLiveRecord() const
{
    // The table is used without a test, so callers check done() or the pointer first.
    const KtDbObjectId id = m_table->listEntry(m_position);
    return !id.isNull() && !id.isErased();
}

void KtDbSymbolTableIteratorImp::start(bool atBeginning, bool skipErased)
{
    if (!m_table)
        return;
    // A backward walk of an empty table starts at -1, which done() already counts as the end, so
    // no special case is needed.
    m_position = atBeginning ? 0 : m_table->listCount() - 1;
    // The first position is tested separately because step always moves before it looks. Stepping
    // without the test would skip a live first record.
    if (skipErased && !done() && !atLiveRecord())
        step(atBeginning, true);
}

bool KtDbSymbolTableIteratorImp::done() const
{
    return m_table == nullptr || m_position < 0 || m_position >= m_table->listCount();
}

Tavo::ErrorStatus KtDbSymbolTableIteratorImp::getRecordId(KtDbObjectId &id) const
{
    if (done())
        return Tavo::eIteratorDone;
    // done() has ruled out negative positions, so this reads the list and never the special
    // records. A null slot is not the end: it gives eRecordNotInTable, and the walk can go on.
    return m_table->_getAt(m_position, id);
}

Tavo::ErrorStatus KtDbSymbolTableIteratorImp::getRecord(KtDbSymbolTableRecord *&record,
                                                        KtDb::OpenMode mode, bool openErased) const
{
    record = nullptr;
    if (done())
        return Tavo::eIteratorDone;
    return m_table->getAtIndex(m_position, record, mode, openErased);
}

void KtDbSymbolTableIteratorImp::step(bool forward, bool skipErased)
{
    // A finished iterator does not move, so it cannot be turned round by stepping the other way.
    // start or seek puts it back to work.
    if (done())
        return;
    // With skipErased the move repeats until a live record or the end. If positions 1 and 2 are
    // erased, a forward step from 0 stops at 3. Null slots are passed over in the same way.
    do {
        m_position += forward ? 1 : -1;
    } while (skipErased && !done() && !atLiveRecord());
}

Tavo::ErrorStatus KtDbSymbolTableIteratorImp::seek(KtDbObjectId id)
{
    if (id.isNull())
        return Tavo::eRecordNotInTable;
    if (!m_table)
        return Tavo::eIteratorDone;
    KtDbObject *object = nullptr;
    // The record is opened to read its owner. An erased one fails here, and the iterator then
    // stays where it was, as it does when the owner is another table.
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    const bool owned = object->ownerId() == m_table->objectId();
    (void)object->close();
    if (!owned)
        return Tavo::eRecordNotInTable;
    int position = -1;
    const Tavo::ErrorStatus found = m_table->_getIdxAt(position, id);
    // A record that names this table as owner but is not in the list sends the iterator to -1, so
    // done() is true afterwards.
    m_position = found == Tavo::eOk ? position : -1;
    return found;
}

Tavo::ErrorStatus KtDbSymbolTableIteratorImp::seek(const KtDbSymbolTableRecord *record)
{
    if (record == nullptr)
        return Tavo::eNullObjectPointer;
    if (!m_table)
        return Tavo::eIteratorDone;
    // The record is already open, so its owner is read directly. Unlike the overload by id, this
    // one does not refuse an erased record that is still in the list.
    if (record->ownerId() != m_table->objectId())
        return Tavo::eRecordNotInTable;
    int position = -1;
    const Tavo::ErrorStatus found = m_table->_getIdxAt(position, record->objectId());
    m_position = found == Tavo::eOk ? position : -1;
    return found;
}
