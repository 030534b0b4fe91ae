// Symbol table records: DWG and DXF fields, the audit of name and xref dependence, and
// joining a destination table as a clone.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolNameRules.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// Separates drawing files, whose flag layout depends on the version, from the other filers, which
// carry the flag byte whole.
bool isFileFiler(const KtDbDwgFiler *filer)
{
    return filer->filerType() == KtDb::kFileFiler;
}

/// Position of the first vertical bar; -1 for none.
int firstBar(const wchar_t *name)
{
    const wchar_t *bar = name ? std::wcschr(name, L'|') : nullptr;
    return bar ? static_cast<int>(bar - name) : -1;
}

// Both ends belong to the range, so a single code point has first equal to last.
struct CodeRange
{
    unsigned first;
    unsigned last;
};

// The code points a record name may hold; everything above U+FFFF is allowed too.
constexpr CodeRange kValidNameRanges[] = {
        {0x0020, 0x0021}, {0x0023, 0x0029}, {0x002B, 0x002B}, {0x002D, 0x002E}, {0x0030, 0x0039},
        {0x0040, 0x005B}, {0x005D, 0x005F}, {0x0061, 0x007E}, {0x00A0, 0x070E}, {0x0710, 0x180A},
        {0x180F, 0x200B}, {0x2010, 0x2029}, {0x202F, 0x2069}, {0x2070, 0x207E}, {0x2080, 0x2101},
        {0x2103, 0x2106}, {0x2108, 0x2109}, {0x2114, 0x2114}, {0x2116, 0x2118}, {0x211E, 0x2123},
        {0x2125, 0x2125}, {0x2127, 0x2127}, {0x2129, 0x2129}, {0x212E, 0x212E}, {0x2132, 0x2132},
        {0x213A, 0x215F}, {0x2184, 0xFEFE}, {0xFF00, 0xFFF8}, {0xFFFC, 0xFFFF}};

// Tests one code unit against the table. The asterisk, 0x2A, falls in the gap between 0x29 and
// 0x2B and is refused. The vertical bar, 0x7C, lies within 0x61 to 0x7E and passes, so verifyName
// treats it separately at the ends of a name.
bool isValidNameCharacter(wchar_t c)
{
    const auto code = static_cast<unsigned>(c);
    if (code > 0xFFFF)
        return true;
    for (const CodeRange &range : kValidNameRanges) {
        if (code >= range.first && code <= range.last)
            return true;
    }
    return false;
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(m_name.kwszPtr());
    // There are three flag layouts, and dwgInFields must branch on the same conditions and read
    // the same widths. Other filers get one byte; files up to AC1018 get a bool, a short and a
    // bool; later files get one short in which 0x100 marks dependence.
    if (!isFileFiler(filer)) {
        (void)filer->writeUInt8(static_cast<unsigned char>(m_flags & 0xFF));
    } else if (filerVersion(filer) <= KtDb::kDwgAC1018) {
        (void)filer->writeBool(true);
        (void)filer->writeInt16((m_flags & kResolved) ? 1 : 0);
        (void)filer->writeBool((m_flags & kDependent) != 0);
    } else {
        (void)filer->writeInt16((m_flags & kDependent) ? 0x100 : 0);
    }
    // The block id goes out just for dependent records; for the others a null id takes its place,
    // so the field is present either way and the reader stays in step.
    const KtDbObjectId xref = isDependent() ? m_xrefBlockId : KtDbObjectId();
    // A wblock clone follows hard pointers, so a soft one keeps the xref block from being pulled
    // into the destination along with the record.
    if (filer->filerType() == KtDb::kWblockCloneFiler)
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(xref));
    else
        (void)filer->writeHardPointerId(KtDbHardPointerId(xref));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base part comes first, as dwgOutFields wrote it; a changed order would shift every later
    // field.
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtString name;
    if ((es = filer->readString(name)) != Tavo::eOk)
        return es;
    m_name = name;
    const bool fileRead = isFileFiler(filer);
    if (!fileRead) {
        unsigned char flags = 0;
        if ((es = filer->readUInt8(&flags)) != Tavo::eOk)
            return es;
        m_flags = flags;
    } else if (filerVersion(filer) <= KtDb::kDwgAC1018) {
        bool referenced = false;
        short xrefIndex = 0;
        bool dependent = false;
        if ((es = filer->readBool(&referenced)) != Tavo::eOk
            || (es = filer->readInt16(&xrefIndex)) != Tavo::eOk
            || (es = filer->readBool(&dependent)) != Tavo::eOk)
            return es;
        // Replaces just these three bits and keeps the others. The writer stores 1 or 0 in the
        // short, so its lowest bit is the resolved state.
        m_flags = static_cast<std::uint16_t>(
                (m_flags & ~(kReferenced | kResolved | kDependent)) | (referenced ? kReferenced : 0)
                | ((xrefIndex & 1) ? kResolved : 0) | (dependent ? kDependent : 0));
    } else {
        short word = 0;
        if ((es = filer->readInt16(&word)) != Tavo::eOk)
            return es;
        // This layout carries dependence alone: 0x100 sets the bit, 0 clears it, and the remaining
        // flags keep their values.
        if (word & 0x100)
            m_flags |= kDependent;
        else
            m_flags &= static_cast<std::uint16_t>(~kDependent);
    }
    KtDbHardPointerId xref;
    if ((es = filer->readHardPointerId(&xref)) != Tavo::eOk)
        return es;
    m_xrefBlockId = xref;
    // What follows concerns dependent records read from a drawing file. Undo, cloning and other
    // filers must give the state back exactly as it was written.
    if (!fileRead || !isDependent())
        return Tavo::eOk;
    // A dependent record starts out unresolved after a load, even if an older file had the
    // resolved bit set.
    m_flags &= static_cast<std::uint16_t>(~kResolved);
    // The test below 1 covers both no bar (-1) and a leading bar (0), neither of which gives an
    // xref prefix. With a null block id as well, nothing ties the record to a reference, and it
    // becomes an ordinary one.
    if (m_xrefBlockId.isNull() && firstBar(m_name.kwszPtr()) < 1) {
        m_flags &= static_cast<std::uint16_t>(~kDependent);
        return Tavo::eOk;
    }
    // Without visretain, dependent records are not kept from the file. eWasErased reports that the
    // record was dropped, not that reading failed.
    if (database() != nullptr && !database()->visretain()) {
        (void)facade()->erase(true);
        return Tavo::eWasErased;
    }
    return Tavo::eOk;
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbSymbolTableRecord");
    (void)filer->writeString(100, facade()->isA()->name());
    // A text style with flag 0x01 stands for a shape file and may have no name. For other records
    // an empty name ends the output with an error, after the subclass markers have gone out.
    const bool shapeFile = facade()->isA()->isDerivedFrom(KtDbTextStyleTableRecord::desc())
                           && (m_flags & 0x01) != 0;
    if (m_name.isEmpty() && !shapeFile)
        return Tavo::eInvalidSymbolTableName;
    // The name as the record presents it: a block record's carries its index (*Paper_Space0),
    // as its BLOCK entity's does.
    const wchar_t *name = nullptr;
    (void)getName(name);
    (void)filer->writeString(2, name ? name : m_name.kwszPtr());
    // The block record class is looked up by name. Records derived from it get no group 70 here;
    // the others get their flags with kReferenced masked out.
    const KtRxClass *blockRecord = ktrxFindClass(L"AcDbBlockTableRecord");
    if (blockRecord == nullptr || !facade()->isA()->isDerivedFrom(blockRecord))
        (void)filer->writeInt16(70, static_cast<short>(flags() & ~kReferenced));
    return filer->filerStatus();
}

// Returns the first marker with the key and, in before, the item ahead of it, so that the caller
// can unlink the entry. A null before means the marker heads the chain. When no marker is found,
// before is left on the last item, so test the result first.
resbuf *KtDbSymbolTableRecordImp::findRoundTripMarker(resbuf *chain, const wchar_t *key,
                                                      resbuf *&before)
{
    before = nullptr;
    resbuf *marker = chain;
    while (marker != nullptr && !isRoundTripMarker(marker, key)) {
        before = marker;
        marker = marker->rbnext;
    }
    return marker;
}

// An entry in the chain opens with a group 102 string naming it, and its values follow up to the
// next 102. A null key matches whichever marker is there.
bool KtDbSymbolTableRecordImp::isRoundTripMarker(const resbuf *rb, const wchar_t *key)
{
    return rb != nullptr && rb->restype == 102 && rb->resval.rstring != nullptr
           && (key == nullptr || std::wcscmp(rb->resval.rstring, key) == 0);
}

// Takes ownership of head: it is joined to the stored chain and released with it, so the caller
// must not free it. Entries under other keys survive, in their old order, ahead of the new ones.
void KtDbSymbolTableRecordImp::mergeRoundTripEntries(KtDbXrecord *xrecord, resbuf *head,
                                                     KtDbDatabase *db)
{
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    // Entries of an earlier save are replaced, not repeated.
    dropRoundTripEntries(chain, head);
    if (chain != nullptr)
        ktutLastResBuf(chain)->rbnext = head;
    else
        chain = head;
    if (chain != nullptr) {
        (void)xrecord->setFromRbChain(*chain, db);
        (void)ktutRelRb(chain);
    }
}

// Removes the entries whose key also occurs in head. With EXTNAMES in head, a chain of 102
// EXTNAMES, 1, 2, 102 OTHER, 280 is cut to 102 OTHER, 280. Items before the first marker are kept.
void KtDbSymbolTableRecordImp::dropRoundTripEntries(resbuf *&chain, const resbuf *head)
{
    resbuf *kept = nullptr;
    resbuf *keptTail = nullptr;
    bool dropping = false;
    for (resbuf *rb = chain; rb != nullptr;) {
        resbuf *next = rb->rbnext;
        // Detached first, because ktutRelRb frees a whole chain and would otherwise take the items
        // not yet looked at.
        rb->rbnext = nullptr;
        if (isRoundTripMarker(rb)) {
            // Each marker decides afresh, so a dropped entry ends where the next one begins.
            dropping = false;
            for (const resbuf *h = head; h != nullptr; h = h->rbnext) {
                if (isRoundTripMarker(h, rb->resval.rstring))
                    dropping = true;
            }
        }
        if (dropping)
            (void)ktutRelRb(rb);
        else
            appendRoundTrip(kept, keptTail, rb);
        rb = next;
    }
    chain = kept;
}

// Adds one item and moves tail to it. The item must stand alone, since the next append overwrites
// its rbnext. A null item is ignored, which lets the helpers below pass on a failed allocation
// without a test of their own.
void KtDbSymbolTableRecordImp::appendRoundTrip(resbuf *&head, resbuf *&tail, resbuf *item)
{
    if (item == nullptr)
        return;
    (tail != nullptr ? tail->rbnext : head) = item;
    tail = item;
}

void KtDbSymbolTableRecordImp::appendRoundTripMarker(resbuf *&head, resbuf *&tail,
                                                     const wchar_t *key)
{
    resbuf *rb = ktutNewRb(102);
    if (rb != nullptr)
        ktutBuildRbString(rb, key);
    appendRoundTrip(head, tail, rb);
}

void KtDbSymbolTableRecordImp::appendRoundTripShort(resbuf *&head, resbuf *&tail, short code,
                                                    short value)
{
    resbuf *rb = ktutNewRb(code);
    if (rb != nullptr)
        rb->resval.rint = value;
    appendRoundTrip(head, tail, rb);
}

void KtDbSymbolTableRecordImp::appendRoundTripReal(resbuf *&head, resbuf *&tail, short code,
                                                   double value)
{
    resbuf *rb = ktutNewRb(code);
    if (rb != nullptr)
        rb->resval.rreal = value;
    appendRoundTrip(head, tail, rb);
}

void KtDbSymbolTableRecordImp::appendRoundTripPoint(resbuf *&head, resbuf *&tail, double x,
                                                    double y, double z)
{
    resbuf *rb = ktutNewRb(10);
    if (rb != nullptr) {
        rb->resval.rpoint[0] = x;
        rb->resval.rpoint[1] = y;
        rb->resval.rpoint[2] = z;
    }
    appendRoundTrip(head, tail, rb);
}

void KtDbSymbolTableRecordImp::appendRoundTripId(resbuf *&head, resbuf *&tail, short code,
                                                 const KtDbObjectId &id)
{
    resbuf *rb = ktutNewRb(code);
    if (rb != nullptr)
        (void)ktdbGetHqsName(rb->resval.rlname, id);
    appendRoundTrip(head, tail, rb);
}

// Feeds the groups of one R12 record to readGroup. The same rb is refilled each time, so the
// callback must copy whatever it wants to keep.
Tavo::ErrorStatus
KtDbSymbolTableRecordImp::dxfInGroups_R12(KtDbDxfFiler *filer,
                                          const std::function<void(const resbuf &)> &readGroup)
{
    // R12 data has no subclass markers to stop at, so the halt is switched off for the loop and
    // must be switched on again after it, whichever way the loop ends.
    filer->haltAtClassBoundries(false);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Group 0 opens the next record and 1001 opens extended data. Neither belongs to this
        // loop, so the item is pushed back for the next reader.
        if (rb.restype == 0 || rb.restype == 1001) {
            (void)filer->pushBackItem();
            break;
        }
        readGroup(rb);
    }
    filer->haltAtClassBoundries(true);
    return filer->filerStatus();
}

// The R12 form has no subclass markers, and it writes the stored m_name, where dxfOutFields writes
// the name as the record presents it.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbImpObject::dxfOutFields_R12(filer);
    (void)filer->writeString(2, m_name.kwszPtr());
    (void)filer->writeInt16(70, static_cast<short>(flags() & ~kReferenced));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                                   unsigned char *regAppTable) const
{
    // Up to AC1009 the caller's extended data choice is set aside: the base receives false and no
    // application table.
    if (filerVersion(filer) <= KtDb::kDwgAC1009)
        return KtDbImpObject::dxfOut(filer, false, nullptr);
    return KtDbImpObject::dxfOut(filer, allXdFlag, regAppTable);
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (filer->atSubclassData(L"AcDbSymbolTableRecord")) {
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
        }
    }
    (void)assertWriteEnabled(true, true);
    // The resolved state is not taken from DXF; the record starts out unresolved.
    m_flags &= static_cast<std::uint16_t>(~(kResolved | 0x100));
    return filer->filerStatus();
}

// ---- Long names through older formats ------------------------------------------------------

bool KtDbSymbolTableRecordImp::readR12Group(KtDbDxfFiler *filer, const wchar_t *subclass,
                                            resbuf &rb)
{
    // A failed read can just mean the end of a subclass section. If the next section is the common
    // one or the one named by subclass, reading goes on there, so the caller sees the groups of
    // both as one run. Otherwise false ends the caller's loop.
    while (filer->readResBuf(&rb) != Tavo::eOk) {
        if (!filer->atSubclassData(L"AcDbSymbolTableRecord") && !filer->atSubclassData(subclass))
            return false;
    }
    return true;
}

// On eOk both the dictionary and the xrecord are open for write, and the caller must close them.
// On an error neither is left open. Without create, a missing dictionary or entry gives
// eKeyNotFound, which composeForLoad treats as nothing to do.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::openRoundTrip(bool create, KtDbObject *&dictionary,
                                                          KtDbXrecord *&xrecord)
{
    dictionary = nullptr;
    xrecord = nullptr;
    // The dictionary an earlier save or load released is taken back, under its own handle.
    if (create && (getXDictionaryId().isNull() || getXDictionaryId().isErased()))
        (void)createExtensionDictionary();
    const KtDbObjectId dictionaryId = getXDictionaryId();
    if (dictionaryId.isNull())
        return Tavo::eKeyNotFound;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(dictionary, dictionaryId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *entries = KtDbDictionary::cast(dictionary);
    KtDbObject *entry = nullptr;
    if (entries
        && entries->getAt(KtDbSymbolTableRecordImp::kRoundTripKey, entry, KtDb::kForWrite)
                   == Tavo::eOk) {
        xrecord = KtDbXrecord::cast(entry);
        // Something other than an xrecord sits under the key. It is closed and left alone, and the
        // call ends in eKeyNotFound.
        if (!xrecord)
            (void)entry->close();
    } else if (entries && create) {
        xrecord = new KtDbXrecord;
        KtDbObjectId id;
        // Once setAt succeeds the dictionary owns the new xrecord; until then it belongs to this
        // method, which deletes it on failure.
        if (entries->setAt(KtDbSymbolTableRecordImp::kRoundTripKey, xrecord, id) != Tavo::eOk) {
            delete xrecord;
            xrecord = nullptr;
        }
    }
    if (!xrecord) {
        (void)dictionary->close();
        dictionary = nullptr;
        return Tavo::eKeyNotFound;
    }
    return Tavo::eOk;
}

// Tells whether a dictionary was there for reasons other than the round trip, judged by the
// absence of kRoundTripKey. It must therefore be asked before openRoundTrip adds that key. Null,
// erased and unopenable ids give false.
bool KtDbSymbolTableRecordImp::isOwnExtensionDictionary(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || id.isErased() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbDictionary *dictionary = KtDbDictionary::cast(object);
    const bool own = dictionary != nullptr && !dictionary->has(kRoundTripKey);
    (void)object->close();
    return own;
}

// Leaves a note of one marker and a group 280 with value 1. takeKeptDictionaryNote reads it and
// removes it, so it counts once.
void KtDbSymbolTableRecordImp::noteKeptDictionary(KtDbXrecord *xrecord, KtDbDatabase *db)
{
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    appendRoundTripMarker(head, tail, kKeptDictionaryKey);
    resbuf *kept = ktutNewRb(280);
    if (kept != nullptr)
        kept->resval.rint = 1;
    appendRoundTrip(head, tail, kept);
    mergeRoundTripEntries(xrecord, head, db);
}

bool KtDbSymbolTableRecordImp::takeKeptDictionaryNote(KtDbXrecord *xrecord, KtDbDatabase *db)
{
    bool found = false;
    resbuf *value = takeRoundTripEntry(xrecord, db, kKeptDictionaryKey, 280, found);
    const bool keep = value != nullptr && value->resval.rint != 0;
    (void)ktutRelRb(value);
    return keep;
}

// Takes an entry of one value out of the xrecord and returns the value, which the caller must
// release. found tells a missing marker from one followed by the wrong group; in the second case
// the result is null too and the stored entry stays.
resbuf *KtDbSymbolTableRecordImp::takeRoundTripEntry(KtDbXrecord *xrecord, KtDbDatabase *db,
                                                     const wchar_t *key, short group, bool &found)
{
    found = false;
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    resbuf *before = nullptr;
    resbuf *marker = findRoundTripMarker(chain, key, before);
    if (marker == nullptr) {
        (void)ktutRelRb(chain);
        return nullptr;
    }
    found = true;
    resbuf *value = marker->rbnext;
    if (value == nullptr || value->restype != group) {
        (void)ktutRelRb(chain);
        return nullptr;
    }
    // The marker and its value are cut out together. From 102 A, 280, 102 B, 280, taking A leaves
    // before null, so the chain now starts at 102 B.
    resbuf *after = value->rbnext;
    value->rbnext = nullptr;
    marker->rbnext = nullptr;
    (before != nullptr ? before->rbnext : chain) = after;
    (void)ktutRelRb(marker);
    if (chain != nullptr) {
        (void)xrecord->setFromRbChain(*chain, db);
    } else {
        // setFromRbChain takes a reference, so an emptied chain is written as a single RB_NONE
        // item.
        resbuf empty{};
        empty.restype = static_cast<short>(RB_NONE);
        (void)xrecord->setFromRbChain(empty, db);
    }
    (void)ktutRelRb(chain);
    return value;
}

// Erases the xrecord and closes it. If it is the dictionary's sole entry and the dictionary may
// go, the dictionary is erased instead, and its entry with it. The dictionary stays open on both
// paths, for the caller to close.
void KtDbSymbolTableRecordImp::dropRoundTrip(KtDbObject *dictionary, KtDbXrecord *xrecord,
                                             bool dictionaryMayGo)
{
    KtDbDictionary *entries = KtDbDictionary::cast(dictionary);
    const bool alone = dictionaryMayGo && entries != nullptr && entries->numEntries() == 1
                       && entries->has(xrecord->objectId());
    if (alone) {
        (void)xrecord->close();
        (void)dictionary->erase();
        return;
    }
    (void)xrecord->erase();
    (void)xrecord->close();
    if (entries != nullptr)
        (void)entries->remove(kRoundTripKey);
}

// Sets the name directly, without the table's rename or an undo entry. The table's index still has
// the old position, so it must be told to sort again.
void KtDbSymbolTableRecordImp::takeBackName(const KtString &name, KtDb::KtDbDwgVersion, bool)
{
    m_name = name;
    resortOwnerIndex();
}

void KtDbSymbolTableRecordImp::resortOwnerIndex()
{
    // The index entry sits where the short name sorted.
    KtDbObject *owner = nullptr;
    const KtDbObjectId ownerTable = ownerId();
    KtDbSymbolTable *table = nullptr;
    const bool opened = ktdbOpenKtDbObject(owner, ownerTable, KtDb::kForWrite) == Tavo::eOk;
    if (opened)
        table = KtDbSymbolTable::cast(owner);
    else if (!ownerTable.isNull())
        table = KtDbSymbolTable::cast(static_cast<KtDbStub *>(ownerTable)->object());
    if (table != nullptr)
        static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table))->needSorting();
    if (opened)
        (void)owner->close();
}

namespace {

// The table owning object, open for read in owner, or as it is when it is open already
// (owner stays null then); null when there is none.
KtDbSymbolTable *symtabFilingOwnerTable(KtDbObject *object, KtDbObject *&owner)
{
    owner = nullptr;
    const KtDbObjectId ownerTable = object ? object->ownerId() : KtDbObjectId();
    if (ownerTable.isNull())
        return nullptr;
    // owner is set even when the opened object turns out not to be a symbol table. Callers must
    // close it whenever it is non-null, whatever the result.
    if (ktdbOpenKtDbObject(owner, ownerTable, KtDb::kForRead) == Tavo::eOk)
        return KtDbSymbolTable::cast(owner);
    return KtDbSymbolTable::cast(static_cast<KtDbStub *>(ownerTable)->object());
}

code_page_id symtabFilingCodePage(const KtDbDatabase *db)
{
    // Without a database there is no drawing code page, and 0 is passed on.
    const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    return imp ? imp->drawingCodePage() : static_cast<code_page_id>(0);
}

// The counter of adjustRecordName one step on: 0 … 9, A … Z, then a carry.
void symtabFilingNextCounter(std::wstring &counter)
{
    // Works from the last digit: "9" becomes "A", and "0Z" becomes "10" by a carry. When the carry
    // runs off the front the string grows, so "Z" becomes "00".
    for (std::size_t i = counter.size(); i-- > 0;) {
        wchar_t &digit = counter[i];
        if (digit == L'9') {
            digit = L'A';
            return;
        }
        if (digit != L'Z') {
            ++digit;
            return;
        }
        digit = L'0';
    }
    counter.insert(counter.begin(), L'0');
}

} // namespace

// True for a dependent record with an xref block whose name has 32 characters or more in the
// drawing's code page. decomposeForSave then keeps 4 characters of it instead of 26. A record that
// cannot be opened gives false.
bool truncateXRefName(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return false;
    bool truncate = false;
    if (KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object)) {
        auto *imp =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
        KtString name;
        (void)imp->getName(name);
        const PvNameIterator characters(name, symtabFilingCodePage(object->database()));
        truncate = imp->isDependent() && characters.length() >= 32 && !imp->xrefBlockId().isNull();
    }
    (void)object->close();
    return truncate;
}

// Finds a name that is free in the object's table, trying the given one first. If "DOOR" is taken,
// counters "0", "1" and so on are tried. Without a table the name comes back unchanged.
void adjustRecordName(KtDbObject *object, KtString &name, code_page_id codePage)
{
    KtDbObject *owner = nullptr;
    KtDbSymbolTable *table = symtabFilingOwnerTable(object, owner);
    if (table != nullptr) {
        // Stays on the original name, so a new counter replaces the last one instead of piling up
        // behind it.
        const PvNameIterator characters(name, codePage);
        std::wstring counter = L"0";
        KtString candidate = name;
        // Four counter digits give over a million names: more than any table holds.
        while (table->has(candidate.kwszPtr()) && counter.size() <= 4) {
            // Up to 25 characters the counter is added to the name. A 24-character name can take
            // "0", but one of 25 would reach 26, so there the counter replaces its last
            // characters.
            candidate = characters.length() + static_cast<int>(counter.size()) <= 25
                                ? characters.add(counter.c_str())
                                : characters.replaceLastChars(counter.c_str());
            symtabFilingNextCounter(counter);
        }
        name = candidate;
    }
    if (owner != nullptr)
        (void)owner->close();
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                             KtDbObject *&replaceObj,
                                                             KtDbObjectId &replaceId,
                                                             bool &exchangeXData)
{
    (void)KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // Later formats hold long names, so the record is left as it is.
    if (static_cast<int>(version) > KtDb::kDwgAC1014)
        return Tavo::eOk;
    // The name as the record presents it: a block record's carries its index.
    KtString name;
    (void)getName(name);
    const code_page_id codePage = symtabFilingCodePage(database());
    PvNameIterator characters(name, codePage);
    const int bar = characters.find(L'|');
    KtString shortName;
    // No bar, or a leading one: this is a plain name, cut to 26 characters, which leaves
    // adjustRecordName room below the 31-character limit.
    if (bar <= 0) {
        // The cut to 4 applies when truncateXRefName finds a long dependent name.
        shortName = characters.left(truncateXRefName(objectId()) ? 4 : 26);
    } else if (bar <= 4) {
        shortName = characters.left(31);
    } else {
        // An xref-dependent name: the xref block's name, a bar and the symbol's own name.
        KtString prefix;
        KtDbObject *block = nullptr;
        if (ktdbOpenKtDbObject(block, m_xrefBlockId, KtDb::kForRead) == Tavo::eOk) {
            KtString whole;
            if (KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(block))
                (void)record->getName(whole);
            (void)block->close();
            prefix = PvNameIterator(whole, codePage).left(truncateXRefName(m_xrefBlockId) ? 4 : 26);
        } else {
            // The xref block cannot be opened, so the first characters of the record's own name
            // stand in for the prefix.
            prefix = characters.left(4);
        }
        const int prefixLength = PvNameIterator(prefix, codePage).length();
        const KtString after = characters.right(characters.length() - bar - 1);
        // Keeps prefix, bar and suffix within 31 characters. A prefix of 26 leaves 4 for the
        // suffix, and 26 + 1 + 4 is 31; a prefix of 4 allows the full 26, and 4 + 1 + 26 is 31
        // again.
        const KtString suffix =
                PvNameIterator(after, codePage).left(std::min(26, 30 - prefixLength));
        shortName = prefix;
        shortName.append(L"|");
        shortName.append(suffix);
    }
    PvNameIterator shortCharacters(shortName, codePage);
    shortName = shortCharacters.convertToR14Name();
    const KtString upper = characters.makeUpper();
    // If shortening did no more than change the case, the name is still this record's own, and a
    // search for a free one would meet the record itself.
    if (std::wcscmp(shortName.kwszPtr(), upper.kwszPtr()) != 0)
        adjustRecordName(facade(), shortName, codePage);
    if (std::wcscmp(shortName.kwszPtr(), name.kwszPtr()) == 0)
        return Tavo::eOk;
    (void)setName(shortName.kwszPtr());
    // The long name is remembered together with what the record holds after the rename.
    // m_nameForSave is read back from m_name, so composeForLoad compares with the name really in
    // place, even if setName did not take the short one.
    m_nameBeforeSave = name;
    m_nameForSave = m_name;
    // Must be noted before openRoundTrip below, which may create the dictionary. Afterwards there
    // would be no telling whether the drawing had one of its own.
    m_dictionaryBeforeSave = !extensionDictionary().isNull() && !extensionDictionary().isErased();
    const KtDbImpDatabase *db =
            database() ? KtDbSystemInternals::getImpDatabase(database()) : nullptr;
    // The long name also travels in the drawing, for versions above AC1009 and save type 0. The
    // entry is a marker EXTNAMES, the short name in group 1 and the long name in group 2.
    if (static_cast<int>(version) > KtDb::kDwgAC1009 && db != nullptr && db->saveFileType() == 0) {
        KtDbObject *dictionary = nullptr;
        KtDbXrecord *xrecord = nullptr;
        if (openRoundTrip(true, dictionary, xrecord) == Tavo::eOk) {
            resbuf *head = nullptr;
            resbuf *tail = nullptr;
            appendRoundTripMarker(head, tail, L"EXTNAMES");
            appendRoundTrip(head, tail, ktutBuildList(1, shortName.kwszPtr(), RB_NONE));
            appendRoundTrip(head, tail, ktutBuildList(2, name.kwszPtr(), RB_NONE));
            mergeRoundTripEntries(xrecord, head, database());
            (void)xrecord->close();
            (void)dictionary->close();
        }
    }
    return Tavo::eOk;
}

// Undoes decomposeForSave. After a save in this session the long name comes from m_nameBeforeSave;
// for a drawing just loaded it comes from the EXTNAMES entry. Either way the entry is then
// removed, and the dictionary too if nothing else needs it.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                           KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbImpObject::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    // A name shortened for a save comes back whether or not the file kept the long one; the
    // entry that save left is the drawing's own and only goes.
    const bool shortenedBySave = !m_nameBeforeSave.isEmpty();
    // Worked out before the two flags are cleared, since each holds for one call. Clearing them
    // here also covers the early return when there is no entry.
    const bool keepDictionary =
            (shortenedBySave && m_dictionaryBeforeSave) || m_keepDictionaryOnLoad;
    m_dictionaryBeforeSave = false;
    m_keepDictionaryOnLoad = false;
    if (shortenedBySave) {
        // The name is restored only while the record still has the one the save gave it; a rename
        // made since then stands.
        if (std::wcscmp(m_name.kwszPtr(), m_nameForSave.kwszPtr()) == 0)
            takeBackName(m_nameBeforeSave, version, true);
        m_nameBeforeSave = KtString();
        m_nameForSave = KtString();
    }
    KtDbObject *dictionaryObject = nullptr;
    KtDbXrecord *xrecord = nullptr;
    if (openRoundTrip(false, dictionaryObject, xrecord) != Tavo::eOk)
        return Tavo::eOk;
    KtDbDictionary *dictionary = KtDbDictionary::cast(dictionaryObject);
    Tavo::ErrorStatus result = Tavo::eOk;
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, database());
    resbuf *before = nullptr;
    bool emptied = false;
    resbuf *marker = findRoundTripMarker(chain, L"EXTNAMES", before);
    if (marker != nullptr) {
        resbuf *shortName = marker->rbnext;
        resbuf *longName = shortName ? shortName->rbnext : nullptr;
        // The entry must be exactly group 1 and then group 2, both with text. Anything else is
        // reported as eInvalidResBuf and left in the xrecord.
        if (shortName == nullptr || shortName->restype != 1 || longName == nullptr
            || longName->restype != 2 || shortName->resval.rstring == nullptr
            || longName->resval.rstring == nullptr) {
            result = Tavo::eInvalidResBuf;
        } else {
            // If the record no longer has the short name, it was renamed after the entry was
            // written, and the long name is out of date. The entry goes all the same.
            if (!shortenedBySave && std::wcscmp(m_name.kwszPtr(), shortName->resval.rstring) == 0
                && longName->resval.rstring[0] != L'\0') {
                takeBackName(longName->resval.rstring, version, false);
            }
            resbuf *after = longName->rbnext;
            // Cutting behind the long name makes marker, short and long name a chain of their own,
            // freed in one call. The strings are used before that point, not after.
            longName->rbnext = nullptr;
            if (before != nullptr)
                before->rbnext = after;
            else
                chain = after;
            (void)ktutRelRb(marker);
            if (chain != nullptr)
                (void)xrecord->setFromRbChain(*chain, database());
            else
                emptied = true;
        }
    }
    // An xrecord with nothing left in it is erased; one with other entries stays and is just
    // closed.
    if (emptied)
        dropRoundTrip(dictionaryObject, xrecord, !keepDictionary);
    else
        (void)xrecord->close();
    (void)ktutRelRb(chain);
    // Counted while the dictionary is still open, since the entry may have been its last.
    const bool empty = dictionary->numEntries() == 0;
    (void)dictionaryObject->close();
    // An empty dictionary is released only if the entry was sound and the drawing did not have the
    // dictionary beforehand.
    if (empty && result == Tavo::eOk && !keepDictionary)
        (void)releaseExtensionDictionary();
    return result;
}

// ---- Audit ----------------------------------------------------------------------------------

int KtDbSymbolTableRecordImp::verifyName(const wchar_t *name)
{
    // Returns the index of the first bad character, or -1 for none. Null, empty and asterisk names
    // also give -1, so a caller must test for an empty name itself.
    if (name == nullptr || *name == L'\0' || *name == L'*')
        return -1;
    const int length = static_cast<int>(std::wcslen(name));
    for (int i = 0; i < length; ++i) {
        const wchar_t c = name[i];
        // A space or a bar is refused at either end but allowed inside: "Wall " gives 4 and "|X"
        // gives 0, while "Plan|Door" passes.
        if ((i == 0 || i == length - 1) && (c == L' ' || c == L'|'))
            return i;
        if (!isValidNameCharacter(c))
            return i;
    }
    return -1;
}

// Checks the characters first, then whether the bar in the name agrees with the dependence flag.
// Both can fail in one call, so the errors are counted and reported together at the end.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::verifyName(KtDbAuditInfo *auditInfo)
{
    if (auditInfo == nullptr)
        return Tavo::eOk;
    const bool fixing = auditInfo->fixErrors();
    KtDbObject *record = facade();
    int errors = 0;
    // A working copy that takes on each proposal even when nothing is being fixed, so the bar
    // check judges the proposed name and not the one already reported. m_name changes only when
    // fixing.
    KtString name = m_name;
    auto propose = [&](const KtString &proposal, const wchar_t *message) {
        auditInfo->printError(record, message, L"Invalid", proposal.kwszPtr());
        ++errors;
        name = proposal;
        if (fixing) {
            (void)assertWriteEnabled(true, true);
            m_name = proposal;
        }
    };
    if (name.isEmpty())
        propose(ktdbAuditGenName(objectId()), L"Record name is empty");
    else if (verifyName(name.kwszPtr()) >= 0)
        propose(ktdbAuditGenName(objectId()), L"Character(s) in record name");

    const int bar = firstBar(name.kwszPtr());
    if (isDependent()) {
        KtDbObject *block = nullptr;
        KtString blockName;
        bool blockOpened = false;
        // Only a block can lend the name its prefix: an id of another kind of object is the
        // dependence audit's finding.
        if (bar < 0 && !m_xrefBlockId.isNull()
            && ktdbOpenKtDbObject(block, m_xrefBlockId, KtDb::kForRead, false) == Tavo::eOk) {
            if (const KtDbBlockTableRecord *blockRecord = KtDbBlockTableRecord::cast(block)) {
                (void)blockRecord->getName(blockName);
                blockOpened = true;
            }
            (void)block->close();
        }
        if (blockOpened) {
            // For a block "Plan" and a record "Door" the proposal is "Plan|Door".
            KtString proposal = blockName;
            proposal.append(L"|");
            proposal.append(name);
            const KtString message = ktdbFormatErrMessage(
                    L"Is externally dependent on an Xref, but name (%ls) has no vertical bar",
                    name.kwszPtr());
            propose(proposal, message.kwszPtr());
        }
    } else if (bar >= 1) {
        propose(ktdbAuditGenName(objectId()), L"Non Xref-dependent record contains vertical bar.");
    }
    if (errors == 0)
        return Tavo::eOk;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    return Tavo::eFixedAllErrors;
}

// Brings the dependence flag and the xref block id into agreement. A dependent record needs the id
// of a real xref block, and an independent one needs a null id. At most one error is reported per
// call.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::verifyXrefDependence(KtDbAuditInfo *auditInfo)
{
    if (auditInfo == nullptr || (!isDependent() && m_xrefBlockId.isNull()))
        return Tavo::eOk;
    const bool fixing = auditInfo->fixErrors();
    const int bar = firstBar(m_name.kwszPtr());
    // "Plan|Door" gives "Plan". With no bar, or a leading one, the prefix is empty and the
    // searches by name are skipped.
    const KtString prefix =
            bar >= 1 ? KtString(
                    std::wstring(m_name.kwszPtr(), static_cast<std::size_t>(bar)).c_str())
                     : KtString();
    // A block that an external or overlay reference brought, with the path of its drawing.
    auto isXrefBlock = [](const KtDbBlockTableRecord *block) {
        const wchar_t *path = nullptr;
        return (block->isFromExternalReference() || block->isFromOverlayReference())
               && block->pathName(path) == Tavo::eOk && path != nullptr && *path != L'\0';
    };
    bool reported = false;
    if (isDependent()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_xrefBlockId, KtDb::kForRead, false) == Tavo::eOk) {
            const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
            // An id that opens but is not an xref block does not lead to the search by name; the
            // dependence is removed further down.
            const bool sound = block != nullptr && isXrefBlock(block);
            (void)object->close();
            if (sound)
                return Tavo::eOk;
        } else if (!prefix.isEmpty() && database() != nullptr) {
            // The id is lost: the block of the name's prefix may still be the reference.
            KtDbBlockTable *blocks = nullptr;
            KtDbObjectId found;
            if (database()->getBlockTable(blocks, KtDb::kForRead) == Tavo::eOk) {
                (void)blocks->getAt(prefix.kwszPtr(), found, false);
                (void)blocks->close();
            }
            if (!found.isNull()
                && ktdbOpenKtDbObject(object, found, KtDb::kForRead, false) == Tavo::eOk) {
                const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
                const bool sound = block != nullptr && isXrefBlock(block);
                (void)object->close();
                if (sound) {
                    // The block found by name qualifies, so the lost id is repaired and the record
                    // stays dependent.
                    const KtString message = ktdbFormatErrMessage(
                            L"Is externally dependent on an Xref, but XRefBlockId (%ls)",
                            prefix.kwszPtr());
                    auditInfo->printError(facade(), message.kwszPtr(), L"Invalid", L"Created");
                    if (fixing) {
                        (void)assertWriteEnabled(true, true);
                        m_xrefBlockId = found;
                    }
                    reported = true;
                }
            }
        }
        // Neither the id nor the prefix leads to an xref block. Flags and id are cleared together,
        // since either one alone would be a fresh mismatch for the next audit.
        if (!reported) {
            const KtString message = ktdbFormatErrMessage(
                    L"Is externally dependent on an Xref, but Xref BlockRecord (%ls)",
                    ktdbGetObjectHNameI(m_xrefBlockId).kwszPtr());
            auditInfo->printError(facade(), message.kwszPtr(), L"Invalid", L"Removed dependence");
            if (fixing) {
                (void)assertWriteEnabled(true, true);
                m_flags &= static_cast<std::uint16_t>(~(kDependent | kResolved));
                m_xrefBlockId = KtDbObjectId();
            }
        }
    } else {
        // The record is independent but has a block id. The name decides which of the two is
        // wrong.
        KtDbObject *object = nullptr;
        bool named = false;
        KtString blockText;
        if (ktdbOpenKtDbObject(object, m_xrefBlockId, KtDb::kForRead, false) == Tavo::eOk) {
            KtString blockName;
            if (const KtDbSymbolTableRecord *block = KtDbSymbolTableRecord::cast(object))
                (void)block->getName(blockName);
            // "Plan|Door" with the id of block "Plan" fits an xref-dependent record, so the
            // missing flag is set. In other cases the id is the stray part and becomes null.
            named = !prefix.isEmpty() && blockName.compare(prefix.kwszPtr()) == 0;
            blockText = ktdbGetObjectHName(object);
            (void)object->close();
        }
        if (named) {
            const KtString message =
                    ktdbFormatErrMessage(L"Is not externally dependent on an Xref, but "
                                         L"XRefBlockId (%ls) is valid and name has vertical bar",
                                         blockText.kwszPtr());
            auditInfo->printError(facade(), message.kwszPtr(), L"Invalid", L"Set to True");
            if (fixing) {
                (void)assertWriteEnabled(true, true);
                m_flags |= kDependent;
            }
        } else {
            const KtString message = ktdbFormatErrMessage(
                    L"Is not externally dependent on an Xref, but XRefBlockId (%ls) is not Null",
                    ktdbGetObjectHNameI(m_xrefBlockId).kwszPtr());
            auditInfo->printError(facade(), message.kwszPtr(), L"Invalid", L"Set to Null");
            if (fixing) {
                (void)assertWriteEnabled(true, true);
                m_xrefBlockId = KtDbObjectId();
            }
        }
    }
    auditInfo->errorsFound(1);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(1);
    return Tavo::eFixedAllErrors;
}

// ---- Cloning --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSymbolTableRecordImp::wblockClone(KtRxObject *owner,
                                                        KtDbObject *&clonedObject,
                                                        KtDbIdMapping &idMap, bool isPrimary) const
{
    // Null together with eOk tells the caller that no clone was made: the record was cloned
    // before, or the destination's own record serves.
    clonedObject = nullptr;
    if (owner == nullptr)
        return Tavo::eInvalidOwnerObject;
    KtDbObject *ownerObject = KtDbObject::cast(owner);
    KtDbDatabase *destDb = nullptr;
    (void)idMap.destDb(destDb);
    // The mapping names the destination; failing that, it is the owner's database, or the owner
    // itself when that is a database.
    if (destDb == nullptr)
        destDb = ownerObject != nullptr ? ownerObject->database() : KtDbDatabase::cast(owner);
    if (destDb == nullptr)
        return Tavo::eInvalidOwnerObject;

    // The destination table: the owner itself, or the clone of this record's table.
    KtDbSymbolTable *table = nullptr;
    KtDbObject *opened = nullptr;
    if (ownerObject != nullptr) {
        table = KtDbSymbolTable::cast(ownerObject);
        if (table == nullptr)
            return Tavo::eInvalidOwnerObject;
    } else {
        // The owner is a database, so the table is the one this record's table was mapped to,
        // provided it lies in the destination. If none is found, table stays null and the clone is
        // made with the database as its owner.
        KtDbIdPair tablePair(ownerId(), KtDbObjectId(), false);
        if (idMap.compute(tablePair) && !tablePair.value().isNull()
            && tablePair.value().database() == destDb
            && ktdbOpenKtDbObject(opened, tablePair.value(), KtDb::kForWrite) == Tavo::eOk) {
            table = KtDbSymbolTable::cast(opened);
            if (table == nullptr) {
                (void)opened->close();
                opened = nullptr;
            }
        }
    }
    // Closes only a table opened here, not one passed in as owner. Each return from here on must
    // come after a call to it, and a second call does nothing.
    auto closeTable = [&opened]() {
        if (opened != nullptr)
            (void)opened->close();
        opened = nullptr;
    };

    const int context = idMap.deepCloneContext();
    const int rule = idMap.duplicateRecordCloning();
    // The handling below is for context 11, and for context 7 with a nonzero rule. Contexts 3 and
    // 9 are refused, and the rest go to the base with the caller's own arguments.
    if (context != 11 && (context != 7 || rule == 0)) {
        closeTable();
        if (context == 3 || context == 9)
            return Tavo::eNotImplementedYet;
        return KtDbImpObject::wblockClone(owner, clonedObject, idMap, isPrimary);
    }

    KtDbIdPair self(objectId(), KtDbObjectId(), false);
    const bool known = idMap.compute(self);
    // An earlier step already made the clone, and a second one would give the record two copies.
    if (known && self.isCloned() && !self.value().isNull()) {
        closeTable();
        return Tavo::eOk;
    }
    // Shape files and applications are kept as the destination has them.
    const auto *style = KtDbTextStyleTableRecord::cast(facade());
    // Rule 1 is forced for these two kinds, so a record of the same name in the destination is
    // used in place of a clone.
    const int effective = (style != nullptr && style->isShapeFile())
                                          || KtDbRegAppTableRecord::cast(facade()) != nullptr
                                  ? 1
                                  : rule;
    KtDbObjectId found;
    // The lookup serves rules 1 and 2. Names that start with an asterisk are left out, since such
    // a name does not identify one particular block.
    if (!m_name.isEmpty() && m_name.kwszPtr()[0] != L'*' && (effective == 1 || effective == 2)
        && table != nullptr) {
        (void)table->getAt(m_name.kwszPtr(), found, false);
        // A table that is itself a clone can still list source records. Such an entry is no record
        // of the destination and must not count as a match.
        if (!found.isNull() && found.database() != destDb)
            found = KtDbObjectId();
    }
    // The source id is mapped to the existing record and marked as not cloned, so references go
    // there. A pair already in the map has to be changed, a new one assigned.
    if (effective == 1 && !found.isNull()) {
        KtDbIdPair kept(objectId(), found, false, isPrimary);
        if (known)
            (void)idMap.change(kept);
        else
            (void)idMap.assign(kept);
        closeTable();
        return Tavo::eOk;
    }

    KtRxObject *cloneOwner = table != nullptr ? static_cast<KtRxObject *>(table) : destDb;
    const Tavo::ErrorStatus es = KtDbImpObject::wblockClone(cloneOwner, clonedObject, idMap, false);
    // The table is closed as soon as the base has used it. From here on the pointer is tested for
    // null but not followed.
    closeTable();
    if (es != Tavo::eOk || clonedObject == nullptr)
        return es;
    // With a table and no record of the same name, the base has done everything. The rest is for a
    // clone that meets its namesake under rule 2, or that has no table yet.
    if (found.isNull() && table != nullptr)
        return Tavo::eOk;
    KtDbIdPair cloned(objectId(), KtDbObjectId(), false);
    if (idMap.compute(cloned) && cloned.isCloned()) {
        // The clone is not in its final place, so the map records its owner as not yet translated.
        cloned.setIsOwnerXlated(false);
        (void)idMap.change(cloned);
    }
    if (table == nullptr) {
        const KtDbObjectId cloneId = clonedObject->objectId();
        (void)idMap.assign(KtDbIdPair(cloneId, cloneId, true));
    }
    return Tavo::eOk;
}

namespace {

// An anonymous block presents its stored name with its place in the table's list, as the
// block table names the blocks it adds.
void strPresentWithIndex(KtDbSymbolTableRecord *record, int index)
{
    auto *imp = static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    const wchar_t *stored = nullptr;
    // The base getName is named explicitly, because it gives the stored name without an index; a
    // name already indexed would end up with two. Stored "*D" at place 12 is presented as "*D12".
    if (!imp->hasIndexBits() || imp->KtDbSymbolTableRecordImp::getName(stored) != Tavo::eOk
        || stored == nullptr)
        return;
    KtString presented(stored);
    KtString number;
    number.format(L"%d", index);
    presented.append(number);
    imp->setIndexedName(presented);
}

} // namespace

// Puts a cloned record into its table and settles a clash of names by the rule of the mapping.
// False means the table did not take the record; under rule 4 appendToOwner answers that with
// another name.
bool KtDbSymbolTableRecord_appendToOwner(KtDbIdPair &pair, KtDbSymbolTable *table,
                                         KtDbIdMapping &idMap, KtDbSymbolTableRecord *record)
{
    KtDbDatabase *destDb = nullptr;
    (void)idMap.destDb(destDb);
    if (destDb == nullptr)
        destDb = table->database();
    if (destDb == nullptr || record == nullptr)
        return false;
    auto *tableImp = static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table));
    // An anonymous block takes a new index in the table whatever its name was. A table that is
    // itself a clone still lists the source record, which its translation turns into this one:
    // added again, the block would be listed twice.
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(record);
    if (block != nullptr && block->isAnonymous() && KtDbBlockTable::cast(table) != nullptr) {
        for (int i = 0; i < tableImp->listCount(); ++i) {
            const KtDbObjectId entry = tableImp->listEntry(i);
            // The table lists this record already, either under its own id or under its source's
            // id, so just its presented name is brought up to date.
            if (entry == record->objectId() || (!pair.key().isNull() && entry == pair.key())) {
                strPresentWithIndex(record, i);
                return true;
            }
        }
        (void)table->add(record);
        return true;
    }
    // The name the record holds of itself: a block would present it with its place in the
    // table it still names as owner.
    KtDbImpObject *recordImp = KtDbSystemInternals::getImpObject(record);
    // The owner is taken away while the name is read and put back right after. The text is copied
    // in between, because the pointer may not outlast the change.
    const KtDbObjectId formerOwner = record->ownerId();
    (void)recordImp->setOwnerId(KtDbObjectId(), false);
    const wchar_t *text = nullptr;
    (void)record->getName(text);
    const KtString name = text ? text : L"";
    (void)recordImp->setOwnerId(formerOwner, false);
    KtDbObjectId found;
    // An empty name, or one the table does not know, cannot clash, so the record is simply added.
    if (name.isEmpty() || tableImp->getAt(name.kwszPtr(), found, true) != Tavo::eOk)
        return table->add(record) == Tavo::eOk;
    // The entry of that name is still a source record, left in a cloned table. The clone takes
    // over its place instead of being added beside it.
    if (found.database() != destDb) {
        if (tableImp->swapRecordAt(name.kwszPtr(), record->objectId()) != Tavo::eOk)
            return false;
        record->setOwnerId(table->objectId());
        return true;
    }
    const int rule = idMap.duplicateRecordCloning();
    if (rule == 3 || rule == 4)
        return false;
    if (rule == 2) {
        // Under rule 2 the new record replaces the old one by trading ids. References to the
        // existing id now reach the clone, and the pair must name that id as well.
        if (record->swapIdWith(found, false, false) != Tavo::eOk)
            return false;
        pair.setValue(found);
        return idMap.change(pair);
    }
    const int context = idMap.deepCloneContext();
    // The existing record stays and the source is mapped to it, marked as not cloned.
    if (context == 6 || context == 10) {
        pair.setValue(found);
        pair.setIsCloned(false);
        return idMap.change(pair);
    }
    // For other rules and contexts the existing record keeps its place, and true is returned with
    // table and map unchanged.
    return true;
}

// Joins a clone to its new table. Rule 5 strips a numbered prefix first, rule 4 adds such prefixes
// until the name is free, and the other rules keep the name. An owner that is not a symbol table
// is left to the base.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                                          KtDbIdMapping &idMap)
{
    KtDbSymbolTable *table = KtDbSymbolTable::cast(owner);
    if (table == nullptr)
        return KtDbImpObject::appendToOwner(pair, owner, idMap);
    (void)assertWriteEnabled(true, true);
    auto *record = static_cast<KtDbSymbolTableRecord *>(facade());
    const int context = idMap.deepCloneContext();
    const int rule = idMap.duplicateRecordCloning();
    if (rule == 5) {
        (void)mangleName(context, rule, nullptr, 0, L"");
        (void)KtDbSymbolTableRecord_appendToOwner(pair, table, idMap, record);
        return Tavo::eOk;
    }
    if (rule != 4) {
        (void)KtDbSymbolTableRecord_appendToOwner(pair, table, idMap, record);
        return Tavo::eOk;
    }
    // Each round prefixes the name again until the table takes it; the rounds are bounded,
    // and a refusal that is not about the name ends them.
    for (int round = 0; round < kMaxMangleRounds; ++round) {
        (void)mangleName(context, rule, nullptr, round, L"");
        // The prefixes add up: "Door" is tried as "$0$Door" and, if that is taken, as
        // "$1$$0$Door".
        if (KtDbSymbolTableRecord_appendToOwner(pair, table, idMap, record))
            return Tavo::eOk;
        KtDbObjectId taken;
        // The name is free and the record was refused all the same, so further prefixes would not
        // help.
        if (table->getAt(m_name.kwszPtr(), taken, true) != Tavo::eOk)
            return Tavo::eOk;
    }
    // Reached when all kMaxMangleRounds names were taken; the record keeps the last one tried.
    return Tavo::eDuplicateRecordName;
}
