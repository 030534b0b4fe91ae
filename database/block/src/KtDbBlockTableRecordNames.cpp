// Names, simple properties and block-reference bookkeeping of block table records.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgVersion.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {
// An empty name gives false, and that test comes first so that the last character is not read at
// position -1.
bool blockRecordEndsInDigit(const KtString &name)
{
    const int length = name.length();
    return length > 0 && std::iswdigit(static_cast<wint_t>(name.kwszPtr()[length - 1]));
}

// The cast is unchecked: it relies on the implementation object behind a block table being a
// KtDbSymbolTableImp.
KtDbSymbolTableImp *blockRecordTableImp(KtDbBlockTable *table)
{
    return static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table));
}

// Converts one character at a time with towupper, so the outcome follows the C locale. A null text
// gives an empty string.
KtString blockRecordUpper(const wchar_t *text)
{
    KtString result;
    for (const wchar_t *p = text; p && *p; ++p)
        result.append(static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p))));
    return result;
}

// The comparison is case-sensitive, so verifyNameWithIndex brings both sides to upper case before
// it asks. An empty prefix matches every name.
bool blockRecordStartsWith(const KtString &name, const KtString &prefix)
{
    return name.length() >= prefix.length()
           && std::wcsncmp(name.kwszPtr(), prefix.kwszPtr(), static_cast<size_t>(prefix.length()))
                      == 0;
}

// True when the record stands for a space of the table and so carries no index: the model
// space record always, a paper space record when it is the table's paper space slot or while
// that slot is empty.
bool blockRecordIsSpaceSlot(KtDbBlockTable *table, KtDbObjectId recordId, const wchar_t *stored)
{
    // A null record id is turned away before the slots are read. Otherwise it would equal an empty
    // slot's null id and pass for a space.
    KtDbSymbolTableImp *tableImp = blockRecordTableImp(table);
    if (!tableImp || recordId.isNull())
        return false;
    const KtDbObjectId modelSlot = tableImp->_getIdAtSpecialIndex(-3);
    const KtDbObjectId paperSlot = tableImp->_getIdAtSpecialIndex(-2);
    if (modelSlot == recordId || paperSlot == recordId)
        return true;
    // The slots did not settle it, so the stored name decides. This catches a space record that
    // the table has not put in its slot.
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    if (!services || !stored)
        return false;
    if (services->isBlockModelSpaceName(stored))
        return true;
    // With the paper space slot held by another record, a further record stored under the paper
    // space name is an ordinary one and gets an index.
    return services->isBlockPaperSpaceName(stored) && paperSlot.isNull();
}
} // namespace

// ---- Names ------------------------------------------------------------------------------------

bool KtDbImpBlockTableRecord::verifyNameWithIndex(KtString &name, KtString &presented, int version)
{
    // Splits a "*" name into the base to be stored (name) and the full text to be shown
    // (presented). True means that name needs no more cutting; false means that it still holds the
    // whole text in upper case, which the callers remember through the index bits. A name without
    // a leading "*" passes through unchanged and gives true.
    presented = name;
    if (name.find(L'*') != 0)
        return true;
    // From here on name is in upper case while presented keeps the spelling it came with: "*u12"
    // is shown as "*u12" but stored from "*U12".
    name = blockRecordUpper(name.kwszPtr());
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    const bool old = version <= KtDb::kDwgAC1009;
    const KtString paper = blockRecordUpper(
            old ? L"$PAPER_SPACE" : (services ? services->blockPaperSpaceName() : L"*PAPER_SPACE"));
    if (blockRecordStartsWith(name, paper)) {
        name = name.substr(paper.length());
        return true;
    }
    const KtString model = blockRecordUpper(
            old ? L"$MODEL_SPACE" : (services ? services->blockModelSpaceName() : L"*MODEL_SPACE"));
    if (blockRecordStartsWith(name, model)) {
        name = name.substr(model.length());
        return true;
    }
    // A lone "*" becomes "*U" in both strings, so that a letter stands between the star and an
    // index added later.
    if (presented.compare(L"*") == 0) {
        presented.append(L'U');
        name.append(L'U');
    }
    int firstDigit = -1;
    for (int i = 0; i < name.length(); ++i) {
        if (std::iswdigit(static_cast<wint_t>(name.kwszPtr()[i]))) {
            firstDigit = i;
            break;
        }
    }
    // In "*U12" the first digit is at position 2, so the name is cut to its two-character base
    // "*U", to which presentedName can join the table's index. In "*AB3" the digit is at position
    // 3: nothing is cut, and the answer depends on the version alone.
    if (firstDigit == 2) {
        name = name.substr(2);
        return true;
    }
    return old;
}

// On means that the stored name was not split into base and index; adjustNameWithIndex then splits
// it. Write access is not checked here.
void KtDbImpBlockTableRecord::setIndexBits(bool on)
{
    if (on)
        m_blockFlags |= kIndexBits;
    else
        m_blockFlags &= static_cast<std::uint16_t>(~kIndexBits);
}

// Neither checks write access nor files undo, unlike setName, so the caller must already be free
// to change the record. The name is taken by value because verifyNameWithIndex rewrites it.
Tavo::ErrorStatus KtDbImpBlockTableRecord::setNameFromDXF(KtString name, int version)
{
    KtString presented;
    // The split has to run before the name is stored: it reduces name to the base and fills
    // presented, which becomes the cached full name below.
    setIndexBits(!verifyNameWithIndex(name, presented, version));
    (void)_rawSetName(name.kwszPtr());
    m_indexedName = presented;
    return Tavo::eOk;
}

// Builds the shown name from a base and the record's table index: base "*U" with index 7 gives
// "*U7". Without a usable table, or for a space record, presented stays equal to the base.
void KtDbImpBlockTableRecord::getNameWithIndex(const KtString &baseName, KtString &presented,
                                               KtDbBlockTable *table, int index) const
{
    presented = baseName;
    KtDbObject *opened = nullptr;
    // Without a table from the caller the owner is opened for read. Only that open is paired with
    // the close at the end; a table passed in stays as the caller had it.
    if (!table) {
        if (ktdbOpenKtDbObject(opened, ownerId(), KtDb::kForRead, true) != Tavo::eOk)
            return;
        table = KtDbBlockTable::cast(opened);
    }
    if (table && blockRecordTableImp(table)
        && !blockRecordIsSpaceSlot(table, objectId(), baseName.kwszPtr())) {
        // An index of -1 asks for a lookup by object id; any other value is taken as given,
        // without checking it against the table.
        if (index == -1)
            (void)blockRecordTableImp(table)->getIndexById(index, objectId());
        KtString number;
        number.format(L"%d", index);
        presented.append(number);
    }
    if (opened)
        (void)opened->close();
}

// Refreshes the cached shown name once the record's place in the table is known. Names that do not
// start with "*" carry no index and are left alone.
void KtDbImpBlockTableRecord::adjustNameWithIndex(KtDbBlockTable *table, int index)
{
    const wchar_t *stored = nullptr;
    (void)KtDbSymbolTableRecordImp::getName(stored);
    if (!stored || *stored != L'*')
        return;
    // The stored name may still hold the whole text, so it is split again, this time by the
    // version of the file the database came from. If the split gives false, the first two
    // characters are taken as the base.
    if (hasIndexBits()) {
        KtString copy(stored);
        KtDbDatabase *db = database();
        const int version = db ? db->originalFileVersion() : KtDb::kDwgCurrent;
        if (verifyNameWithIndex(copy, m_indexedName, version))
            (void)_rawSetName(copy.kwszPtr());
        else
            (void)_rawSetName(copy.substr(2).kwszPtr());
        (void)KtDbSymbolTableRecordImp::getName(stored);
    }
    // The stored name is fetched again after _rawSetName, as the earlier pointer may refer to
    // replaced text. The base is then copied before the shown name is built from it.
    const KtString base(stored);
    getNameWithIndex(base, m_indexedName, table, index);
}

// Static entry for callers that hold the public record object; a null record is ignored.
void KtDbImpBlockTableRecord::adjustNameWithIndex(KtDbBlockTableRecord *record,
                                                  KtDbBlockTable *table, int index)
{
    if (record)
        static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record))
                ->adjustNameWithIndex(table, index);
}

// Returns the cached shown name and completes it on demand, which is why a const method changes
// m_indexedName. The result is a reference to that member, so its text holds only until the name
// next changes.
const KtString &KtDbImpBlockTableRecord::presentedName() const
{
    const wchar_t *stored = nullptr;
    (void)KtDbSymbolTableRecordImp::getName(stored);
    // A record named before the presented name was set (the base's setName, a reader) shows its
    // stored name.
    if (m_indexedName.isEmpty() && stored && *stored)
        m_indexedName = stored;
    // A "*" name that ends in a digit already has its index: once "*U" has become "*U12", later
    // calls stop here and do not open the table. A space name without a digit goes through the
    // lookup on each call.
    if (m_indexedName.find(L'*') != 0 || blockRecordEndsInDigit(m_indexedName))
        return m_indexedName;

    KtDbObject *opened = nullptr;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(opened, ownerId(), KtDb::kForRead, true);
    if (es == Tavo::eOk) {
        table = KtDbBlockTable::cast(opened);
    } else if (es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForNotify
               || es == Tavo::eAtMaxReaders) {
        // The table is busy (it may be adding this very record): read it as it is.
        table = KtDbBlockTable::cast(static_cast<KtDbStub *>(ownerId())->object());
    } else if (!ownerId().isValid() && database()) {
        // A record whose owner is not set yet can still find its table through its database.
        es = ktdbOpenKtDbObject(opened, database()->blockTableId(), KtDb::kForRead, true);
        if (es == Tavo::eOk)
            table = KtDbBlockTable::cast(opened);
    }
    // The index is joined to the stored base, not to the cached text, so a repeated call cannot
    // add it twice. If the table does not know the record, the cache stays without an index and
    // the next call tries again.
    if (table && !blockRecordIsSpaceSlot(table, objectId(), stored)) {
        int index = -1;
        KtDbSymbolTableImp *tableImp = blockRecordTableImp(table);
        if (tableImp && tableImp->getIndexById(index, objectId()) == Tavo::eOk) {
            KtString number;
            number.format(L"%d", index);
            m_indexedName = KtString(stored).concat(number);
        }
    }
    if (opened)
        (void)opened->close();
    return m_indexedName;
}

// The pointer handed out belongs to m_indexedName: the caller must not free it, nor keep it across
// a rename.
Tavo::ErrorStatus KtDbImpBlockTableRecord::getName(const wchar_t *&name) const
{
    assertReadEnabled();
    name = presentedName().kwszPtr();
    return Tavo::eOk;
}

// Gives the caller a string made from the shown name by ktutNewString, whose status is passed on.
Tavo::ErrorStatus KtDbImpBlockTableRecord::getName(wchar_t *&name) const
{
    assertReadEnabled();
    return ktutNewString(presentedName().kwszPtr(), name);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getName(KtString &name) const
{
    assertReadEnabled();
    name = presentedName();
    return Tavo::eOk;
}

// Gives the stored name without the table's index, such as "*U" where getName gives "*U12".
Tavo::ErrorStatus KtDbImpBlockTableRecord::getOrdinaryName(const wchar_t *&name) const
{
    return KtDbSymbolTableRecordImp::getName(name);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setName(const wchar_t *name)
{
    Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    if (!name)
        return Tavo::eInvalidInput;
    // Setting the name already shown changes nothing and files no undo. The shortcut also requires
    // a stored name, since a record whose stored name is empty must still go through the base's
    // setName.
    if (m_indexedName.compare(name) == 0) {
        const wchar_t *stored = nullptr;
        (void)KtDbSymbolTableRecordImp::getName(stored);
        if (stored && *stored)
            return Tavo::eOk;
    }
    // The former shown name is copied first but filed only after the base has accepted the new
    // one, so a refused name leaves no kUndoName entry and m_indexedName as it was.
    const KtString former = m_indexedName;
    es = KtDbSymbolTableRecordImp::setName(name);
    if (es != Tavo::eOk)
        return es;
    if (KtDbDwgFiler *filer = beginUndo(kUndoName))
        (void)filer->writeString(former);
    m_indexedName = name;
    return Tavo::eOk;
}

// A null database gives a null id.
KtDbObjectId KtDbImpBlockTableRecord::_getOwnerTableId(KtDbDatabase *db) const
{
    return db ? db->blockTableId() : KtDbObjectId();
}

// ---- Properties -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpBlockTableRecord::setComments(const wchar_t *comments)
{
    // The setters that file their own undo entry ask for write access with false, false; those
    // without an opcode, such as setRecordFlag, pass true, true. The old value must be filed
    // before the assignment. When beginUndo gives no filer, the value is set all the same.
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    if (KtDbDwgFiler *filer = beginUndo(kUndoComments))
        (void)filer->writeString(m_comments);
    // Null is stored as an empty text. There is no test for an equal text, so each call that gets
    // write access asks for an undo entry.
    m_comments = comments ? comments : L"";
    return Tavo::eOk;
}

// Returns whether anything was replaced. Each break character becomes one space, so "a\r\nb" turns
// into "a", two spaces and "b". The two arguments must be different strings, because cleaned is
// emptied before comments is read.
bool KtDbImpBlockTableRecord::commentsWithoutLineBreaks(const KtString &comments, KtString &cleaned)
{
    // A description is one line in every file format: line breaks would end the group.
    bool replaced = false;
    cleaned = KtString();
    for (const wchar_t *p = comments.kwszPtr(); p && *p; ++p) {
        if (*p == L'\r' || *p == L'\n') {
            cleaned.append(L' ');
            replaced = true;
        } else {
            cleaned.append(*p);
        }
    }
    if (!replaced)
        cleaned = comments;
    return replaced;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setPathName(const wchar_t *path)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    // The current path is held by reference, so it is filed for undo before setFileName replaces
    // it. Null clears the path, and clearing an empty path counts as no change.
    const KtString &current = m_xrefPath.fileName();
    if ((path && current.compare(path) == 0) || (!path && current.isEmpty()))
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = beginUndo(kUndoPathName))
        (void)filer->writeString(current);
    m_xrefPath.setFileName(path, path ? database() : nullptr, path != nullptr);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setOrigin(const KtGePoint3d &origin)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    // Whatever isEqualTo accepts as the same point leaves the stored origin untouched and files
    // nothing.
    if (origin.isEqualTo(m_origin))
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = beginUndo(kUndoOrigin))
        (void)filer->writePoint3d(m_origin);
    m_origin = origin;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setPreviewIcon(const KtArray<std::uint8_t> &previewIcon)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    // Lengths are compared first, so memcmp reads the same number of bytes on both sides. Two
    // empty icons count as equal without calling memcmp on their array pointers.
    if (previewIcon.length() == m_previewIcon.length()
        && (previewIcon.isEmpty()
            || std::memcmp(previewIcon.asArrayPtr(), m_previewIcon.asArrayPtr(),
                           static_cast<size_t>(previewIcon.length()))
                       == 0))
        return Tavo::eOk;
    // The length goes before the bytes so that the entry can be read back; an empty icon files
    // just the length 0. Whatever reads kUndoPreviewIcon must keep this order.
    if (KtDbDwgFiler *filer = beginUndo(kUndoPreviewIcon)) {
        (void)filer->writeInt32(m_previewIcon.length());
        if (!m_previewIcon.isEmpty())
            (void)filer->writeBytes(m_previewIcon.asArrayPtr(),
                                    static_cast<unsigned int>(m_previewIcon.length()));
    }
    m_previewIcon = previewIcon;
    return Tavo::eOk;
}

KtDb::UnitsValue KtDbImpBlockTableRecord::blockInsertUnits() const
{
    assertReadEnabled();
    return static_cast<KtDb::UnitsValue>(m_insertUnits);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setBlockInsertUnits(KtDb::UnitsValue units)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    // The value is narrowed to the 16 bits of the member before the comparison, so equality is
    // judged on what would be stored.
    const auto value = static_cast<std::int16_t>(units);
    if (value == m_insertUnits)
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = beginUndo(kUndoInsertUnits))
        (void)filer->writeInt16(m_insertUnits);
    m_insertUnits = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setBlockScaling(std::uint8_t scaling)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    if (scaling == m_blockScaling)
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = beginUndo(kUndoBlockScaling))
        (void)filer->writeUInt8(m_blockScaling);
    m_blockScaling = scaling;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setExplodable(bool explodable)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    if (explodable == m_explodable)
        return Tavo::eOk;
    // The flag is filed as one byte, 1 or 0, and the reader of this opcode has to take it as such.
    if (KtDbDwgFiler *filer = beginUndo(kUndoExplodable))
        (void)filer->writeUInt8(m_explodable ? 1 : 0);
    m_explodable = explodable;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setLayoutId(KtDbObjectId layoutId)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    if (layoutId == m_layoutId)
        return Tavo::eOk;
    // The old layout id is filed as a hard pointer, so the undo reader must read the same kind of
    // id.
    if (KtDbDwgFiler *filer = beginUndo(kUndoLayoutId))
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_layoutId));
    m_layoutId = layoutId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setRecordFlag(std::uint16_t bit, bool on)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Sets or clears just the given bits and keeps the others: flags 5 with bit 4 off become 1,
    // and 1 with bit 4 on becomes 5.
    const std::uint16_t current = flags();
    (void)setFlags(static_cast<std::uint16_t>(on ? (current | bit) : (current & ~bit)));
    return Tavo::eOk;
}

// Changes m_blockFlags without a write check or an undo entry; callers such as setIsUnloaded see
// to both first.
void KtDbImpBlockTableRecord::setBlockFlag(std::uint16_t bit, bool on)
{
    if (on)
        m_blockFlags |= bit;
    else
        m_blockFlags &= static_cast<std::uint16_t>(~bit);
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setIsUnloaded(bool unloaded)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(false, false);
    if (es != Tavo::eOk)
        return es;
    // Equal states return here, so past this point the old state is the opposite of the new one.
    // That is why !unloaded is the value filed for undo.
    if (unloaded == ((m_blockFlags & kUnloaded) != 0))
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = beginUndo(kUndoUnloaded))
        (void)filer->writeBool(!unloaded);
    setBlockFlag(kUnloaded, unloaded);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::setXrefDatabase(KtDbDatabase *xrefDatabase)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Only the pointer is kept, and the database it replaces is not deleted here. The kResolved
    // flag follows the pointer, on for a database and off for null, so the two must change
    // together, as xrefStatus reads the flag.
    m_xrefDatabase = xrefDatabase;
    const std::uint16_t current = flags();
    (void)setFlags(static_cast<std::uint16_t>(xrefDatabase ? (current | kResolved)
                                                           : (current & ~kResolved)));
    setBlockFlag(kXrefStateStale, false);
    return Tavo::eOk;
}

// ---- Block references ---------------------------------------------------------------------

bool KtDbImpBlockTableRecord::hasBlockReference() const
{
    // Null entries are the places of removed references, and erased ones are still listed, so a
    // list with entries can still mean that there is no live reference.
    for (const KtDbObjectId &id : m_blockReferenceIds) {
        if (!id.isNull() && !id.isErased())
            return true;
    }
    return false;
}

// Appends to ids without emptying it first, unlike getErasedBlockReferenceIds. With directOnly it
// gives this record's live references; otherwise it also follows each reference to the block that
// holds it and adds the references to that block.
Tavo::ErrorStatus KtDbImpBlockTableRecord::getBlockReferenceIds(KtDbObjectIdArray &ids,
                                                                bool directOnly,
                                                                bool forceValidity) const
{
    if (forceValidity) {
        if (!database())
            return Tavo::eNoDatabase;
        // Every reference registers itself when it is read: what is still in the file comes
        // in first (the file stays open).
        (void)const_cast<KtDbImpBlockTableRecord *>(this)->assertWriteEnabled(true, true);
        (void)database()->closeInput(false);
    }
    assertReadEnabled();
    if (directOnly) {
        for (const KtDbObjectId &id : m_blockReferenceIds) {
            if (!id.isNull() && !id.isErased())
                ids.append(id);
        }
        return Tavo::eOk;
    }
    // The work list grows while it is walked. If this block is inserted in B and B in model space,
    // the first round gives the reference inside B and queues B, the second gives B's reference
    // and queues model space. Queuing each owner once also ends the walk when blocks refer to each
    // other in a circle.
    KtDbObjectIdArray work;
    work.append(objectId());
    for (int i = 0; i < work.length(); ++i) {
        const KtDbImpBlockTableRecord *record = nullptr;
        KtDbObject *opened = nullptr;
        // This record is read directly and not opened again. With a null id of its own it is the
        // sole entry handled, and the loop stops after it.
        if (work[i] == objectId() || objectId().isNull()) {
            record = this;
        } else if (ktdbOpenKtDbObject(opened, work[i], KtDb::kForRead, false) == Tavo::eOk) {
            if (KtDbBlockTableRecord::cast(opened))
                record = static_cast<const KtDbImpBlockTableRecord *>(
                        KtDbSystemInternals::getImpObject(opened));
        }
        if (record) {
            for (const KtDbObjectId &refId : record->m_blockReferenceIds) {
                if (refId.isNull() || refId.isErased())
                    continue;
                // The id is reported before the reference is opened, so one that cannot be opened
                // is still listed; only the step up to its owner is lost.
                ids.append(refId);
                KtDbObject *reference = nullptr;
                if (ktdbOpenKtDbObject(reference, refId, KtDb::kForRead, false) != Tavo::eOk)
                    continue;
                if (KtDbBlockReference::cast(reference)) {
                    const KtDbObjectId owner = reference->ownerId();
                    if (!owner.isNull() && !work.contains(owner))
                        work.append(owner);
                }
                (void)reference->close();
            }
        }
        if (opened)
            (void)opened->close();
        if (objectId().isNull())
            break;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::getErasedBlockReferenceIds(KtDbObjectIdArray &ids) const
{
    assertReadEnabled();
    // The result replaces what ids held. Removed references, being null, are left out.
    ids.removeAll();
    for (const KtDbObjectId &id : m_blockReferenceIds) {
        if (!id.isNull() && id.isErased())
            ids.append(id);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbImpBlockTableRecord::appendBlockReferences(const KtDbImpBlockTableRecord *other)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // While object ids are in flux nothing is merged, and the call still reports success.
    if (!other || isKtDbObjectIdsInFlux())
        return Tavo::eOk;
    // Removal leaves null entries behind: they stand for nothing and are passed over.
    for (int i = other->m_blockReferenceIds.length() - 1; i >= 0; --i) {
        // The other list is walked from its end, so 10, 20, 30 arrive as 30, 20, 10. They join the
        // part past m_blockReferenceIdsSorted, which therefore stays valid unchanged; hasReference
        // keeps duplicates out.
        const KtDbObjectId id = other->m_blockReferenceIds[i];
        if (!id.isNull() && !hasReference(id))
            m_blockReferenceIds.append(id);
    }
    return Tavo::eOk;
}

// Drops the references that belong to db and closes up the list. Null entries and those of other
// databases keep their relative order. With a1, b1, a2, b2 and the first three ascending, removing
// b leaves a1, a2 and an ascending part of 2.
void KtDbImpBlockTableRecord::removeBlockReferences(const KtDbDatabase *db)
{
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    KtArray<KtDbObjectId> kept;
    int keptSorted = 0;
    for (int i = 0; i < m_blockReferenceIds.length(); ++i) {
        const KtDbObjectId &id = m_blockReferenceIds[i];
        if (id.isNull() || id.database() != db) {
            kept.append(id);
            // What stays of the ascending part is ascending still.
            if (i < m_blockReferenceIdsSorted)
                ++keptSorted;
        }
    }
    // List and ascending count must be replaced together. The hash is dropped because it still
    // holds the removed ids and counts positions in the former list.
    m_blockReferenceIds = kept;
    m_blockReferenceIdsSorted = keptSorted;
    dropReferenceHash();
}

// For each nested xref record, passes erase on to the references that lie in this record's xref
// database; references from other databases are left alone.
Tavo::ErrorStatus KtDbImpBlockTableRecord::eraseBlockReferences(bool erase)
{
    assertReadEnabled();
    if (!m_xrefDatabase)
        return Tavo::eNoDatabase;
    for (const KtDbObjectId &nestedId : m_nestedXrefIds) {
        KtDbObject *opened = nullptr;
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(opened, nestedId, KtDb::kForWrite, true);
        if (es != Tavo::eOk)
            return opened ? es : Tavo::eOk;
        auto *nested = KtDbBlockTableRecord::cast(opened);
        if (!nested) {
            (void)opened->close();
            continue;
        }
        // A copy of the list is walked, so changes to the nested record's own list while its
        // references are erased cannot disturb the loop.
        const KtArray<KtDbObjectId> refs =
                static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(nested))
                        ->m_blockReferenceIds;
        for (const KtDbObjectId &refId : refs) {
            if (refId.isNull() || refId.database() != m_xrefDatabase)
                continue;
            KtDbObject *reference = nullptr;
            if (ktdbOpenKtDbObject(reference, refId, KtDb::kForWrite, true) != Tavo::eOk)
                continue;
            (void)reference->erase(erase);
            (void)reference->close();
        }
        (void)opened->close();
    }
    return Tavo::eOk;
}

// The record stays open: closing it is up to the caller, in contrast to removeReferenceId. A null
// record or id gives false; an id already listed gives true.
bool KtDbImpBlockTableRecord::addReferenceId(KtDbBlockTableRecord *record, KtDbObjectId referenceId)
{
    if (!record || referenceId.isNull())
        return false;
    auto *imp = static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    return imp->addReference(referenceId, false);
}

// Quiet adding does not ask for write access; it just marks the record's stub as modified.
bool KtDbImpBlockTableRecord::addReferenceIdQuietly(KtDbObjectId referenceId)
{
    return !referenceId.isNull() && addReference(referenceId, true);
}

// Keeps two parts in one list: an ascending front of m_blockReferenceIdsSorted entries and an
// unordered rest. Adding 30 to an all-ascending 10, 20 makes the front 3 long; adding 15 then
// leaves it at 3 of 4, and a later 40 joins the rest.
bool KtDbImpBlockTableRecord::addReference(KtDbObjectId referenceId, bool quiet)
{
    KtDbImpBlockTableRecord *imp = this;
    const KtArray<KtDbObjectId> &ids = imp->m_blockReferenceIds;
    const int length = ids.length();
    int sorted = std::min(std::max(imp->m_blockReferenceIdsSorted, 0), length);
    // An id greater than the last of a fully ascending list cannot be a duplicate, so no search is
    // needed. The length test keeps last() from being called on an empty list.
    if (sorted == length && (length == 0 || ids.last() < referenceId)) {
        ++sorted; // after every id: it extends the ascending part
    } else if (hasReference(referenceId)) {
        return true;
    }
    // No partial-undo opcode restores the reference list: the change is only marked. The
    // references register again when undo brings them back.
    if (quiet) {
        if (KtDbStub *own = objectId())
            own->resolved()->setBits(KtDbStub::kModified);
    } else if (imp->database()) {
        (void)imp->assertWriteEnabled(false, true);
    }
    // The front length is stored after the append, so it does not count an entry that is not there
    // yet.
    imp->m_blockReferenceIds.append(referenceId);
    imp->m_blockReferenceIdsSorted = sorted;
    return true;
}

namespace {

// Below this many entries past the ascending part, a walk is cheaper than a hash.
constexpr int kReferenceHashFrom = 32;

// The mask must be a power of two minus one, which holds because the table starts at 64 slots and
// only doubles.
inline std::size_t btrReferenceSlot(const KtDbStub *stub, std::size_t mask)
{
    // Stubs are a few words apart: the product's high bits mix the address's middle ones.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stub));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

// Looks in the ascending front by binary search, then in the rest by a walk or, from 32 entries
// on, through a hash of stubs. The hash is filled here on demand, so the method is not const. Ask
// with a non-null id: a null one would match a removed entry during the walk.
bool KtDbImpBlockTableRecord::hasReference(KtDbObjectId referenceId)
{
    const KtDbObjectId *first = m_blockReferenceIds.asArrayPtr();
    const int length = m_blockReferenceIds.length();
    const int sorted = std::min(std::max(m_blockReferenceIdsSorted, 0), length);
    if (std::binary_search(first, first + sorted, referenceId))
        return true;
    if (length - sorted < kReferenceHashFrom) {
        if (!m_referenceHash.empty())
            dropReferenceHash();
        return std::find(first + sorted, first + length, referenceId) != first + length;
    }
    // Starts the hash afresh when it is empty or its progress mark lies outside the unordered
    // part. This test sees counts alone, so code that overwrites or removes an entry has to call
    // dropReferenceHash itself.
    if (m_referenceHash.empty() || m_referenceHashed < sorted || m_referenceHashed > length) {
        m_referenceHash.assign(std::size_t{2} * kReferenceHashFrom, nullptr);
        m_referenceHashed = sorted;
        m_referenceHashCount = 0;
    }
    std::size_t mask = m_referenceHash.size() - 1;
    // The mask is captured by reference because the table can double between insertions.
    // Collisions move on to the next slot, and a stub already present is not counted again.
    const auto insert = [this, &mask](KtDbStub *stub) {
        std::size_t slot = btrReferenceSlot(stub, mask);
        while (m_referenceHash[slot] && m_referenceHash[slot] != stub)
            slot = (slot + 1) & mask;
        if (!m_referenceHash[slot]) {
            m_referenceHash[slot] = stub;
            ++m_referenceHashCount;
        }
    };
    // Takes in just the entries appended since the last call, so a run of additions does not
    // rebuild the table each time. Null entries are skipped because null marks a free slot.
    for (; m_referenceHashed < length; ++m_referenceHashed) {
        KtDbStub *stub = first[m_referenceHashed];
        if (!stub)
            continue; // a removed reference's place
        // Keeps the table at most half full: with 64 slots the 32nd stub still fits (32 * 2 = 64),
        // while one more gives 66 and doubles the table to 128. The free slots are what ends the
        // probing loops.
        if (std::size_t(m_referenceHashCount + 1) * 2 > m_referenceHash.size()) {
            std::vector<KtDbStub *> old(m_referenceHash.size() * 2, nullptr);
            // After the swap old holds the former stubs and the member the larger empty table.
            // Mask and count must be reset before they are inserted again, since each slot depends
            // on the mask.
            old.swap(m_referenceHash);
            mask = m_referenceHash.size() - 1;
            m_referenceHashCount = 0;
            for (KtDbStub *kept : old) {
                if (kept)
                    insert(kept);
            }
        }
        insert(stub);
    }
    const KtDbStub *wanted = referenceId;
    for (std::size_t slot = btrReferenceSlot(wanted, mask); m_referenceHash[slot];
         slot = (slot + 1) & mask) {
        if (m_referenceHash[slot] == wanted)
            return true;
    }
    return false;
}

// Closes the record on every path where it is not null and returns the status of that close, so
// the caller must not close it again.
Tavo::ErrorStatus KtDbImpBlockTableRecord::removeReferenceId(KtDbBlockTableRecord *record,
                                                             KtDbObjectId referenceId)
{
    if (!record)
        return Tavo::eOk;
    auto *imp = static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    int position = -1;
    if (!referenceId.isNull() && imp->m_blockReferenceIds.find(referenceId, position)) {
        if (imp->database())
            (void)imp->assertWriteEnabled(false, true);
        // The entry is set to null and not taken out, so the others keep their positions. A null
        // inside the ascending front would break binary search, so the front ends before it:
        // removing 20 from 10, 20, 30 leaves a front of 1.
        imp->m_blockReferenceIds[position] = KtDbObjectId();
        if (position < imp->m_blockReferenceIdsSorted)
            imp->m_blockReferenceIdsSorted = position;
        imp->dropReferenceHash();
    }
    return record->close();
}

void KtDbImpBlockTableRecord::removeReferenceId(KtDbObjectId recordId, KtDbObjectId referenceId)
{
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, recordId, KtDb::kForWrite, false) != Tavo::eOk)
        return;
    // The called overload closes the record, hence the return without a close; an object of
    // another type is closed below.
    if (auto *record = KtDbBlockTableRecord::cast(opened)) {
        (void)removeReferenceId(record, referenceId);
        return;
    }
    (void)opened->close();
}

// Makes sure that a live record lists the reference. True means that the record could be opened,
// whether the id was added or already there; an erased record gives false.
bool KtDbImpBlockTableRecord::verifyReferenceId(KtDbObjectId recordId, KtDbObjectId referenceId)
{
    if (recordId.isNull() || referenceId.isNull())
        return false;
    if (recordId.isErased()) {
        removeReferenceId(recordId, referenceId);
        return false;
    }
    // The list changes: the record is opened for write, so that the change is seen and filed.
    KtDbObject *opened = nullptr;
    if (ktdbOpenKtDbObject(opened, recordId, KtDb::kForWrite, false) != Tavo::eOk)
        return false;
    auto *record = KtDbBlockTableRecord::cast(opened);
    if (!record) {
        (void)opened->close();
        return false;
    }
    (void)addReferenceId(record, referenceId);
    (void)record->close();
    return true;
}

// The order of the tests decides when several flags are set: unloaded wins over resolved, and
// resolved over the rest. A record without kReferenced still does not count as unreferenced while
// it has a live block reference.
KtDb::XrefStatus KtDbImpBlockTableRecord::xrefStatus() const
{
    assertReadEnabled();
    if (!hasRecordFlag(kFromXref))
        return KtDb::kXrefNone;
    if (m_blockFlags & kUnloaded)
        return KtDb::kXrefUnloaded;
    if (hasRecordFlag(kResolved))
        return KtDb::kXrefResolved;
    if (!hasRecordFlag(kReferenced) && !hasBlockReference())
        return KtDb::kXrefUnreferenced;
    return (m_blockFlags & kXrefFileNotFound) ? KtDb::kXrefFileNotFound : KtDb::kXrefUnresolved;
}

void ktdbCleanXrefLayerStates(KtDbDatabase *, KtDbDatabase *, bool, bool) {}
