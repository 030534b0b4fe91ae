// Dictionaries: the facade, the entry container and the implementation's operations.

#include "KtDbDictionary.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDictionary.h"
#include "KtDbReactorCollection.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

#include <cwchar>
#include <vector>

namespace {
KtRxObject *makeKtDbDictionary()
{
    return new KtDbDictionary;
}
} // namespace

// Ties the C++ class to its runtime class AcDbDictionary, a child of AcDbObject, and to the DXF
// name DICTIONARY. makeKtDbDictionary is the factory through which the runtime class can create an
// instance.
KTRX_DEFINE_CLASS(KtDbDictionary, KtDbObject, L"AcDbDictionary", L"AcDbObject", 19, 0, 0,
                  makeKtDbDictionary, L"DICTIONARY", L"VuzoduDED Classes")

// The key order.

namespace {

// The index of the first decimal digit, or -1.
int dictFirstDigit(const wchar_t *text)
{
    // For "*A12" the result is 2, the position of the 1.
    for (int i = 0; text[i] != L'\0'; ++i) {
        if (text[i] >= L'0' && text[i] <= L'9')
            return i;
    }
    return -1;
}

// The leading decimal number of text, low 32 bits, as a C library reads a long.
std::uint32_t dictLeadingNumber(const wchar_t *text)
{
    // Unsigned arithmetic wraps on overflow: the digits 4294967297, which is 2^32 + 1, give 1.
    // Text that does not begin with a digit gives 0.
    std::uint32_t value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text)
        value = value * 10u + static_cast<std::uint32_t>(*text - L'0');
    return value;
}

} // namespace

// Defines which keys count as the same: two keys that are not less than each other share one
// entry, so "Abc" and "ABC" are one key. Changing this order changes lookup, duplicate checks and
// the sequence of entries together.
bool KtDbDictContainer::lessNoCase::operator()(const KtString &a, const KtString &b) const
{
    const wchar_t *ta = a.kwszPtr();
    const wchar_t *tb = b.kwszPtr();
    if (ta[0] == L'*' && tb[0] == L'*') {
        const int i = dictFirstDigit(ta);
        // The number rule applies only if both starred keys have their first digit at the same
        // index. Otherwise, as with "*A1" (index 2) and "*AB1" (index 3), the plain comparison at
        // the end decides.
        if (i >= 0 && i == dictFirstDigit(tb)) {
            const int prefix = a.substr(i).compareNoCase(b.substr(i));
            if (prefix != 0)
                return prefix < 0;
            // Compares by value and not by character: 2 is less than 10, although the character 2
            // sorts after 1.
            return dictLeadingNumber(ta + i) < dictLeadingNumber(tb + i);
        }
    }
    return a.compareNoCase(b) < 0;
}

// The entry container.

KtDbDictContainer::const_iterator KtDbDictContainer::find(const wchar_t *key) const
{
    // Null and empty keys are never stored, so both lookups by key answer end() without building a
    // KtString from the pointer.
    if (key == nullptr || *key == L'\0')
        return m_map.end();
    return m_map.find(KtString(key));
}

KtDbDictContainer::iterator KtDbDictContainer::find(const wchar_t *key)
{
    if (key == nullptr || *key == L'\0')
        return m_map.end();
    return m_map.find(KtString(key));
}

// The map is ordered by key, so a search by id walks the entries one after another and its cost
// grows with their number. If an id is stored under two keys, the first in key order is found.
KtDbDictContainer::const_iterator KtDbDictContainer::find(KtDbObjectId id) const
{
    for (auto it = m_map.begin(); it != m_map.end(); ++it) {
        if (it->second == id)
            return it;
    }
    return m_map.end();
}

KtDbDictContainer::iterator KtDbDictContainer::find(KtDbObjectId id)
{
    for (auto it = m_map.begin(); it != m_map.end(); ++it) {
        if (it->second == id)
            return it;
    }
    return m_map.end();
}

KtDbObjectId KtDbDictContainer::getAt(const wchar_t *key) const
{
    const auto it = find(key);
    return it == m_map.end() ? KtDbObjectId() : it->second;
}

// Returns a reference, not a copy. For a found id it refers to the key inside the map and dies
// with that entry; otherwise it refers to a static empty string.
const KtString &KtDbDictContainer::getKeyAt(KtDbObjectId id) const
{
    static const KtString empty;
    const auto it = find(id);
    return it == m_map.end() ? empty : it->first;
}

bool KtDbDictContainer::insert(const wchar_t *key, KtDbObjectId id)
{
    if (key == nullptr || *key == L'\0' || id.isNull())
        return false;
    // An existing key gets the new id and keeps its stored spelling: inserting "ABC" over "Abc"
    // leaves "Abc". True therefore means stored, not newly added; callers that care test has or
    // find first.
    m_map[KtString(key)] = id;
    return true;
}

KtDbObjectId KtDbDictContainer::removeAt(const wchar_t *key)
{
    const auto it = find(key);
    return it == m_map.end() ? KtDbObjectId() : removeAt(it);
}

KtDbObjectId KtDbDictContainer::removeAt(KtDbObjectId id)
{
    const auto it = find(id);
    return it == m_map.end() ? KtDbObjectId() : removeAt(it);
}

KtDbObjectId KtDbDictContainer::removeAt(iterator position)
{
    if (position == m_map.end())
        return KtDbObjectId();
    // The id is copied out first because erase destroys the entry that position refers to.
    const KtDbObjectId id = position->second;
    m_map.erase(position);
    return id;
}

// A map key cannot be changed in place, so the entry is erased and put back under the new key with
// the same id. The new key must be free, and since case is ignored, renaming "abc" to "ABC" finds
// the entry itself and returns false.
bool KtDbDictContainer::renameKey(const wchar_t *oldKey, const wchar_t *newKey)
{
    if (newKey == nullptr || *newKey == L'\0')
        return false;
    const auto it = find(oldKey);
    if (it == m_map.end() || has(newKey))
        return false;
    const KtDbObjectId id = it->second;
    m_map.erase(it);
    m_map.emplace(KtString(newKey), id);
    return true;
}

// The facade.

KtDbDictionary::KtDbDictionary() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null internals pointer and the implementation is attached only now,
    // because it needs the address of its facade.
    KtDbSystemInternals::setImpObject(this, new KtDbImpDictionary(this));
}

// Creates no implementation object itself: internals goes to the base as it is. The forwarding
// methods need a KtDbImpDictionary to be in place before they are called.
KtDbDictionary::KtDbDictionary(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbDictionary::~KtDbDictionary() = default;

// The cast is unchecked, so the implementation object behind this facade must be a
// KtDbImpDictionary. The const_cast lets const methods of the facade share this accessor with
// those that change the dictionary.
KtDbImpDictionary *KtDbDictionary::imp() const
{
    return static_cast<KtDbImpDictionary *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(this)));
}

Tavo::ErrorStatus KtDbDictionary::getAt(const wchar_t *key, KtDbObjectId &id) const
{
    return imp()->getAt(key, id);
}

Tavo::ErrorStatus KtDbDictionary::getAt(const wchar_t *key, KtDbObject *&object,
                                        KtDb::OpenMode mode) const
{
    return imp()->getAt(key, object, mode);
}

Tavo::ErrorStatus KtDbDictionary::nameAt(KtDbObjectId id, wchar_t *&name) const
{
    return imp()->nameAt(id, name);
}

Tavo::ErrorStatus KtDbDictionary::nameAt(KtDbObjectId id, KtString &name) const
{
    return imp()->nameAt(id, name);
}

bool KtDbDictionary::has(const wchar_t *key) const
{
    return imp()->has(key);
}

bool KtDbDictionary::has(KtDbObjectId id) const
{
    return imp()->has(id);
}

int KtDbDictionary::numEntries() const
{
    return imp()->numEntries();
}

Tavo::ErrorStatus KtDbDictionary::remove(const wchar_t *key)
{
    KtDbObjectId id;
    return imp()->remove(key, id);
}

Tavo::ErrorStatus KtDbDictionary::remove(const wchar_t *key, KtDbObjectId &id)
{
    return imp()->remove(key, id);
}

Tavo::ErrorStatus KtDbDictionary::remove(KtDbObjectId id)
{
    return imp()->remove(id);
}

bool KtDbDictionary::setName(const wchar_t *oldKey, const wchar_t *newKey)
{
    return imp()->setName(oldKey, newKey);
}

Tavo::ErrorStatus KtDbDictionary::setAt(const wchar_t *key, KtDbObject *object, KtDbObjectId &id)
{
    return imp()->setAt(key, object, id);
}

bool KtDbDictionary::isTreatElementsAsHard() const
{
    return imp()->isTreatElementsAsHard();
}

void KtDbDictionary::setTreatElementsAsHard(bool doIt)
{
    imp()->setTreatElementsAsHard(doIt);
}

KtDbDictionaryIterator *KtDbDictionary::newIterator() const
{
    return imp()->newIterator();
}

Tavo::ErrorStatus KtDbDictionary::subErase(bool erasing)
{
    return imp()->subErase(erasing);
}

Tavo::ErrorStatus KtDbDictionary::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbDictionary::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbDictionary::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDictionary::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

KtDb::DuplicateRecordCloning KtDbDictionary::mergeStyle() const
{
    return imp()->mergeStyle();
}

void KtDbDictionary::erased(const KtDbObject *dbObj, bool erasing)
{
    imp()->erased(dbObj, erasing);
}

void KtDbDictionary::goodbye(const KtDbObject *dbObj)
{
    imp()->goodbye(dbObj);
}

Tavo::ErrorStatus KtDbDictionary::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                   KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                   bool &exchangeXData)
{
    return imp()->decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

Tavo::ErrorStatus KtDbDictionary::getClassID(GUID *classId) const
{
    return imp()->getClassID(classId);
}

void KtDbDictionary::setMergeStyle(KtDb::DuplicateRecordCloning style)
{
    imp()->setMergeStyle(style);
}

// The implementation: lookups.

KtDbImpDictionary::KtDbImpDictionary(KtDbObject *facade) : KtDbImpObject(facade)
{
    m_iterators.reserve(8);
}

// The list holds plain pointers to iterators that belong to others, so they are told to let go and
// are not deleted here.
KtDbImpDictionary::~KtDbImpDictionary()
{
    // An iterator may outlive its dictionary; it then answers as done.
    for (KtDbDictionaryIteratorImp *iterator : m_iterators)
        iterator->detachOwnerDict(this);
    m_iterators.clear();
}

Tavo::ErrorStatus KtDbImpDictionary::getAt(const wchar_t *key, KtDbObjectId &id) const
{
    assertReadEnabled();
    // id is cleared first, so a caller that ignores the status holds a null id and not an old
    // value. A null or empty key gives eInvalidKey; a well-formed but unknown one gives
    // eKeyNotFound.
    id.setNull();
    if (key == nullptr || *key == L'\0')
        return Tavo::eInvalidKey;
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return Tavo::eKeyNotFound;
    id = it->second;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDictionary::getAt(const wchar_t *key, KtDbObject *&object,
                                           KtDb::OpenMode mode) const
{
    object = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = getAt(key, id);
    if (es != Tavo::eOk)
        return es;
    // Finding the key is not enough for success: the status is that of the open, so an entry can
    // exist and the call still fail.
    return ktdbOpenKtDbObject(object, id, mode, false);
}

Tavo::ErrorStatus KtDbImpDictionary::nameAt(KtDbObjectId id, wchar_t *&name) const
{
    assertReadEnabled();
    name = nullptr;
    const auto it = m_entries.find(id);
    if (id.isNull() || it == m_entries.end())
        return Tavo::eKeyNotFound;
    // Passes the key's text through ktutNewString, so the status returned is that call's. On an
    // unknown id name stays null.
    return ktutNewString(it->first.kwszPtr(), name);
}

Tavo::ErrorStatus KtDbImpDictionary::nameAt(KtDbObjectId id, KtString &name) const
{
    assertReadEnabled();
    // A null id is turned away before the search, which would otherwise walk the whole map for it.
    const auto it = id.isNull() ? m_entries.end() : m_entries.find(id);
    if (it == m_entries.end()) {
        name.setEmpty();
        return Tavo::eKeyNotFound;
    }
    name = it->first;
    return Tavo::eOk;
}

bool KtDbImpDictionary::has(const wchar_t *key) const
{
    assertReadEnabled();
    return m_entries.has(key);
}

bool KtDbImpDictionary::has(KtDbObjectId id) const
{
    assertReadEnabled();
    return !id.isNull() && m_entries.has(id);
}

int KtDbImpDictionary::numEntries() const
{
    assertReadEnabled();
    return m_entries.count();
}

bool KtDbImpDictionary::isTreatElementsAsHard() const
{
    assertReadEnabled();
    return m_treatElementsAsHard;
}

KtDb::DuplicateRecordCloning KtDbImpDictionary::mergeStyle() const
{
    assertReadEnabled();
    return m_mergeStyle;
}

Tavo::ErrorStatus KtDbImpDictionary::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbImpDictionary::goodbye(const KtDbObject *) {}

// Partial undo records.

KtDbDwgFiler *KtDbImpDictionary::beginUndoRecord(UndoOpcode opcode)
{
    // The result may be null, in which case no partial record is being written; callers must test
    // it before writing. The fields written after the opcode must match, in type and order, what
    // applyPartialUndo reads.
    return beginPartialUndoRecord(KtDbDictionary::desc(), static_cast<short>(opcode));
}

void KtDbImpDictionary::recordAdded(const wchar_t *key)
{
    // The key alone is enough, because undoing an addition means removing by key. A removal must
    // also store the id, since nothing else would tell which object to put back.
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoAdded))
        (void)filer->writeString(key);
}

void KtDbImpDictionary::recordRemoved(const wchar_t *key, KtDbObjectId id)
{
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoRemoved)) {
        (void)filer->writeString(key);
        (void)filer->writeHardOwnershipId(id);
    }
}

void KtDbImpDictionary::recordRenamed(const wchar_t *oldKey, const wchar_t *newKey)
{
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoRenamed)) {
        (void)filer->writeString(oldKey);
        (void)filer->writeString(newKey);
    }
}

void KtDbImpDictionary::recordSwapped(const wchar_t *key, KtDbObjectId oldId)
{
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoSwapped)) {
        (void)filer->writeString(key);
        (void)filer->writeHardOwnershipId(oldId);
    }
}

// Reads one record and applies its opposite. The changes made here write records of their own, so
// that an undo can itself be undone. Records of another class go to the base class, before
// anything is read from the filer.
Tavo::ErrorStatus KtDbImpDictionary::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    if (classObj != KtDbDictionary::desc())
        return KtDbImpObject::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eNullPtr;
    short opcode = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&opcode);
    if (es != Tavo::eOk)
        return es;
    KtString key;
    KtString other;
    KtDbHardOwnershipId id;
    switch (opcode) {
    case kUndoAdded: {
        if ((es = undoFiler->readString(key)) != Tavo::eOk)
            return es;
        // remove writes a kUndoRemoved record with the key and id, so no record is written here.
        KtDbObjectId removed;
        (void)remove(key.kwszPtr(), removed);
        return Tavo::eOk;
    }
    case kUndoRemoved:
        if ((es = undoFiler->readString(key)) != Tavo::eOk)
            return es;
        if ((es = undoFiler->readHardOwnershipId(&id)) != Tavo::eOk)
            return es;
        // A key that has been taken in the meantime is left alone, since insert would overwrite
        // its id. The new record is written only if the entry really went in; a null id is refused
        // by insert.
        if (!m_entries.has(key.kwszPtr()) && m_entries.insert(key.kwszPtr(), id))
            recordAdded(key.kwszPtr());
        return Tavo::eOk;
    case kUndoRenamed:
        if ((es = undoFiler->readString(key)) != Tavo::eOk)
            return es;
        if ((es = undoFiler->readString(other)) != Tavo::eOk)
            return es;
        // The record holds the old key first and the new one second. For a rename from "A" to "B",
        // key is "A" and other is "B", so this renames "B" back to "A" and records that step.
        if (m_entries.renameKey(other.kwszPtr(), key.kwszPtr()))
            recordRenamed(other.kwszPtr(), key.kwszPtr());
        return Tavo::eOk;
    case kUndoSwapped: {
        if ((es = undoFiler->readString(key)) != Tavo::eOk)
            return es;
        if ((es = undoFiler->readHardOwnershipId(&id)) != Tavo::eOk)
            return es;
        const auto it = m_entries.find(key.kwszPtr());
        if (it != m_entries.end() && !id.isNull()) {
            const KtDbObjectId had = it->second;
            // The present id is recorded before it is overwritten; afterwards it could no longer
            // be recovered from the entry.
            recordSwapped(key.kwszPtr(), had);
            it->second = id;
        }
        return Tavo::eOk;
    }
    case kUndoTreatAsHard: {
        char flag = 0;
        if ((es = undoFiler->readInt8(&flag)) != Tavo::eOk)
            return es;
        setTreatElementsAsHard(flag != 0);
        return Tavo::eOk;
    }
    case kUndoMergeStyle: {
        char style = 0;
        if ((es = undoFiler->readInt8(&style)) != Tavo::eOk)
            return es;
        setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(style));
        return Tavo::eOk;
    }
    // An unknown opcode is skipped and reported as success, with the rest of its data unread.
    default:
        return Tavo::eOk;
    }
}

// The implementation: changes.

void KtDbImpDictionary::setTreatElementsAsHard(bool doIt)
{
    // Setting the value it already has writes no partial record, so there is nothing extra to
    // undo.
    if (doIt == m_treatElementsAsHard) {
        (void)assertWriteEnabled(true, true);
        return;
    }
    // The record carries the old flag, 1 or 0, so it must be written before the assignment below.
    // If there is no filer, the general write check is made instead.
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoTreatAsHard))
        (void)filer->writeInt8(m_treatElementsAsHard ? 1 : 0);
    else
        (void)assertWriteEnabled(true, true);
    m_treatElementsAsHard = doIt;
}

void KtDbImpDictionary::setMergeStyle(KtDb::DuplicateRecordCloning style)
{
    if (style == m_mergeStyle) {
        (void)assertWriteEnabled(true, true);
        return;
    }
    // The old style is stored as a single char and read back with readInt8, so its values have to
    // fit in one.
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoMergeStyle))
        (void)filer->writeInt8(static_cast<char>(m_mergeStyle));
    else
        (void)assertWriteEnabled(true, true);
    m_mergeStyle = style;
}

KtString KtDbImpDictionary::generateAnonyName()
{
    // After a load the counter may name a key read from the file: skip to a free number.
    KtString key;
    // The counter moves on with each try, so a number is not offered twice. With the counter at 5
    // and "*A5" in use, the loop tries "*A5", then returns "*A6" and leaves the counter at 7.
    do {
        key.format(L"*A%d", static_cast<int>(m_anonymousCounter));
        ++m_anonymousCounter;
    } while (m_entries.has(key.kwszPtr()));
    return key;
}

Tavo::ErrorStatus KtDbImpDictionary::_setAt(const wchar_t *key, KtDbObjectId id)
{
    (void)assertWriteEnabled(true, true);
    if (!m_entries.insert(key, id))
        return Tavo::eDuplicateKey;
    recordAdded(key);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDictionary::_swapValue(const wchar_t *key, KtDbObjectId id)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return Tavo::eKeyNotFound;
    // The old id goes into the undo record first, as the next line overwrites it. This method
    // changes only the entry; ownership and reactors of the two objects are untouched.
    recordSwapped(key, it->second);
    it->second = id;
    return Tavo::eOk;
}

namespace {

// Adds object to db unless it has an id; its id then.
Tavo::ErrorStatus dictAddToDatabase(KtDbDatabase *db, KtDbObject *object, KtDbObjectId &id,
                                    bool &added)
{
    added = false;
    id = object->objectId();
    if (!id.isNull())
        return Tavo::eOk;
    const Tavo::ErrorStatus es = db->addKtDbObject(id, object);
    added = es == Tavo::eOk;
    return es;
}

} // namespace

// Stores object under key in one of three ways: under a generated name if key starts with a star,
// as a new entry, or in place of the old value. An object without an id joins the database first.
// The entry is written before ownership is settled, so a status from maintainOwnerShip does not
// undo it.
Tavo::ErrorStatus KtDbImpDictionary::setAt(const wchar_t *key, KtDbObject *object, KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    id.setNull();
    if (key == nullptr || *key == L'\0')
        return Tavo::eInvalidKey;
    if (object == nullptr)
        return Tavo::eNullEntityPointer;
    // An object already in a database must be open for write, because its owner and reactors are
    // changed below. A new object has no id yet and passes.
    if (!object->objectId().isNull() && !object->isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;

    KtDbObjectId storedId;
    bool added = false;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (key[0] == L'*') {
        // Only the star of the caller's key matters: "*U" is stored as "*A0" if the counter is at
        // 0 and that name is free. The caller learns the id but not the name, and can get it from
        // nameAt.
        const KtString generated = generateAnonyName();
        es = dictAddToDatabase(db, object, storedId, added);
        if (es != Tavo::eOk)
            return es;
        recordAdded(generated.kwszPtr());
        (void)m_entries.insert(generated.kwszPtr(), storedId);
    } else {
        const auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            es = dictAddToDatabase(db, object, storedId, added);
            if (es != Tavo::eOk)
                return es;
            (void)m_entries.insert(key, storedId);
            recordAdded(key);
        } else {
            const KtDbObjectId oldId = it->second;
            // An old object that is already erased needs no opening or erasing; its entry is
            // simply given the new id.
            if (!oldId.isErased()) {
                KtDbObject *old = nullptr;
                es = ktdbOpenKtDbObject(old, oldId, KtDb::kForWrite, false);
                if (es != Tavo::eOk)
                    return es;
                // This dictionary's reactor comes off before the erase. Otherwise the erase notice
                // would reach erased(), which removes the entry while the iterator still points to
                // it.
                if (old != object) {
                    (void)old->removePersistentReactor(objectId());
                    (void)old->erase(true);
                }
                (void)old->close();
            }
            es = dictAddToDatabase(db, object, storedId, added);
            if (es != Tavo::eOk)
                return es;
            // The record uses the spelling in the map and not the caller's: if "Abc" is stored and
            // "ABC" is passed, the entry and the undo record both keep "Abc".
            const KtString stored = it->first;
            recordSwapped(stored.kwszPtr(), oldId);
            it->second = storedId;
        }
    }
    // id is set before ownership is settled, so it is valid even when the return value is not eOk.
    id = storedId;
    return maintainOwnerShip(object, storedId, true);
}

// Makes this dictionary the owner and a persistent reactor of object, so that erased() hears when
// the object goes. With take false it only removes the reactor and leaves the owner as it is.
// object must be open for write.
Tavo::ErrorStatus KtDbImpDictionary::maintainOwnerShip(KtDbObject *object, KtDbObjectId id,
                                                       bool take)
{
    const KtDbObjectId self = objectId();
    if (!take) {
        (void)object->removePersistentReactor(self);
        return Tavo::eOk;
    }
    // The test keeps a dictionary from becoming its own owner.
    if (id != self)
        object->setOwnerId(self);
    const KtDbReactorCollection *list = object->reactors();
    if (!list) {
        if (!self.isNull())
            object->addPersistentReactor(self);
        return Tavo::eOk;
    }
    // Another dictionary that held the object gives it up.
    std::vector<KtDbObjectId> former;
    Tavo::ErrorStatus last = Tavo::eOk;
    for (int i = 0; i < list->length(); ++i) {
        const KtDbObjectReactorAdapter *entry = list->entry(i);
        if (!entry || !entry->isPersistent() || entry->persistentId() == self)
            continue;
        KtDbObject *reactor = nullptr;
        last = ktdbOpenKtDbObject(reactor, entry->persistentId(), KtDb::kForRead, false);
        if (last != Tavo::eOk)
            continue;
        // Only reactors that are dictionaries are dropped; persistent reactors of other classes
        // stay attached.
        if (KtDbDictionary::cast(reactor))
            former.push_back(entry->persistentId());
        (void)reactor->close();
    }
    for (const KtDbObjectId &dict : former)
        (void)object->removePersistentReactor(dict);
    if (!self.isNull() && !object->hasPersistentReactor(self))
        object->addPersistentReactor(self);
    return last == Tavo::eOk ? Tavo::eOk : Tavo::eOtherObjectsBusy;
}

// Shared end of both remove methods. The order matters: the undo record and the notice to
// iterators need the entry still in place, then the entry goes, and last the object loses its
// reactor. The object itself is not erased; a caller that wants that does it afterwards, as the
// group and mline remove rules do.
Tavo::ErrorStatus KtDbImpDictionary::removeEntry(KtDbDictContainer::iterator position,
                                                 KtDbObjectId &id)
{
    const KtString key = position->first;
    // Copied by value because position is invalid once the entry has been removed, while the id is
    // still needed to open the object.
    const KtDbObjectId removed = position->second;
    recordRemoved(key.kwszPtr(), removed);
    _notifyIteratorsForItemRemove(removed);
    (void)m_entries.removeAt(position);
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, removed, KtDb::kForWrite, true);
    if (es != Tavo::eOk)
        return es;
    (void)object->removePersistentReactor(objectId());
    (void)object->close();
    id = removed;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDictionary::remove(const wchar_t *key, KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    id.setNull();
    // find answers end() for a null or empty key, so such a key gives eKeyNotFound here and not
    // the eInvalidKey of getAt and setAt.
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return Tavo::eKeyNotFound;
    return removeEntry(it, id);
}

Tavo::ErrorStatus KtDbImpDictionary::remove(KtDbObjectId id)
{
    (void)assertWriteEnabled(true, true);
    const auto it = id.isNull() ? m_entries.end() : m_entries.find(id);
    if (it == m_entries.end())
        return Tavo::eKeyNotFound;
    KtDbObjectId removed;
    return removeEntry(it, removed);
}

bool KtDbImpDictionary::setName(const wchar_t *oldKey, const wchar_t *newKey)
{
    (void)assertWriteEnabled(true, true);
    const auto it = m_entries.find(oldKey);
    if (it == m_entries.end())
        return false;
    // Copies the stored spelling before the rename, which destroys the entry. The undo record then
    // restores that spelling and not the caller's.
    const KtString from = it->first;
    if (!m_entries.renameKey(oldKey, newKey))
        return false;
    recordRenamed(from.kwszPtr(), newKey);
    return true;
}

// Reached when an object that this dictionary watches reports an erase; it drops the matching
// entry so that no key refers to the object. If write access cannot be gained, it returns with
// nothing changed.
void KtDbImpDictionary::erased(const KtDbObject *dbObj, bool)
{
    if (!dbObj || dbObj->objectId().isNull())
        return;
    bool wasWritable = false;
    if (upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    const KtDbObjectId id = dbObj->objectId();
    const auto it = m_entries.find(id);
    if (it != m_entries.end()) {
        // The key is read from the entry here, so the record must come before removeAt, which
        // destroys it. Iterators are also told while the entry is still in the map.
        recordRemoved(it->first.kwszPtr(), id);
        (void)const_cast<KtDbObject *>(dbObj)->removePersistentReactor(objectId());
        _notifyIteratorsForItemRemove(id);
        (void)m_entries.removeAt(it);
    }
    (void)downgradeToNotify(wasWritable);
}

// Passes erasing on to the object of each entry, then empties the map and lets the base class do
// its part. It stops at the first object that cannot be opened or erased and returns that status;
// the map is then not cleared.
Tavo::ErrorStatus KtDbImpDictionary::subErase(bool erasing)
{
    (void)assertWriteEnabled(true, true);
    for (auto &entry : m_entries) {
        KtDbObject *object = nullptr;
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, entry.second, KtDb::kForWrite, true);
        if (es != Tavo::eOk)
            return es;
        (void)object->removePersistentReactor(objectId());
        // The reactor was taken off just before, so this erase does not call back into erased(),
        // which would remove an entry from the map while the loop is walking it.
        es = object->erase(erasing);
        (void)object->close();
        if (es != Tavo::eOk)
            return es;
    }
    m_entries.clear();
    return KtDbImpObject::subErase(erasing);
}

// Iterators.

KtDbDictionaryIterator *KtDbImpDictionary::newIterator() const
{
    assertReadEnabled();
    // The iterator takes a non-const dictionary, hence the cast, although the call itself needs
    // only read access. The iterator is allocated here and not deleted by the dictionary.
    return new KtDbDictionaryIteratorImp(const_cast<KtDbImpDictionary *>(this));
}

void KtDbImpDictionary::_attachNewIterator(KtDbDictionaryIteratorImp *iterator)
{
    m_iterators.push_back(iterator);
}

void KtDbImpDictionary::_detachIterator(KtDbDictionaryIteratorImp *iterator)
{
    for (auto it = m_iterators.begin(); it != m_iterators.end(); ++it) {
        if (*it == iterator) {
            m_iterators.erase(it);
            // Erasing from the vector invalidates the loop's iterator, so the search must stop
            // here. An iterator that is not in the list is ignored.
            return;
        }
    }
}

// Called before the entry leaves the map, so that an iterator standing on it can still move off.
// dictItemRemoveNotify must not attach or detach iterators, as that would change m_iterators
// during this loop.
void KtDbImpDictionary::_notifyIteratorsForItemRemove(KtDbObjectId id)
{
    for (KtDbDictionaryIteratorImp *iterator : m_iterators)
        iterator->dictItemRemoveNotify(id);
}
