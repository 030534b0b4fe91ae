// The viewport table's round trip through R14, 2000 and 2004: the newer values of its records
// kept in the table's round-trip xrecord under keys made from each record's corners.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXrecord.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

/// The key prefix of a record: "VTR_" and its four corner coordinates.
std::wstring viewportTablePrefix(const KtDbViewportTableRecordImp *record)
{
    // Corners are written with three decimals: (0, 0) and (0.5, 1) give
    // "VTR_0.000_0.000_0.500_1.000_". Save and load both build their keys here, so a changed
    // format would no longer match the keys in files already written. Corners that differ only
    // beyond the rounding share a prefix.
    wchar_t text[160] = {};
    const KtGePoint2d &ll = record->lowerLeftCorner();
    const KtGePoint2d &ur = record->upperRightCorner();
    (void)std::swprintf(text, sizeof(text) / sizeof(text[0]), L"VTR_%04.3f_%04.3f_%04.3f_%04.3f_",
                        ll.x, ll.y, ur.x, ur.y);
    return text;
}

/// Whether id names an object that opens.
bool viewportTableOpens(const KtDbObjectId &id)
{
    // The object is opened for read only as a test and closed at once; a null id is answered
    // without trying.
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return false;
    (void)object->close();
    return true;
}

bool viewportTableIsOwnKey(const resbuf *rb)
{
    // The marker test comes first because only a marker is known to hold a string; rstring must
    // not be read from other entries.
    return KtDbSymbolTableRecordImp::isRoundTripMarker(rb)
           && std::wcsncmp(rb->resval.rstring, L"VTR_", 4) == 0;
}

KtDbViewportTableRecordImp *viewportTableRecordImp(KtDbSymbolTableRecord *record)
{
    // The cast is unchecked, so callers first make sure with KtDbViewportTableRecord::cast that
    // the record is a viewport table record.
    return static_cast<KtDbViewportTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}
} // namespace

// Collects the newer values of each record as marker and value pairs, then merges them into the
// table's round-trip xrecord. The base class's status is ignored and every path returns eOk, so
// trouble with the round-trip data does not stop the save.
Tavo::ErrorStatus KtDbViewportTableImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                         KtDbObject *&replaceObj,
                                                         KtDbObjectId &replaceId,
                                                         bool &exchangeXData)
{
    (void)KtDbAbstractViewTableImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // R13 files have no place for these either: without the round trip the sun a record owns
    // would be left out of them.
    const int target = static_cast<int>(version);
    // Both ends are included: 20 and 25 go on, 19 and 26 return here.
    if (target < 20 || target > 25)
        return Tavo::eOk;
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    std::vector<std::wstring> prefixes;
    KtDbSymbolTableIteratorImp iterator(this);
    for (iterator.start(true, true); !iterator.done(); iterator.step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        if (iterator.getRecord(record, KtDb::kForRead, false) != Tavo::eOk)
            continue;
        if (KtDbViewportTableRecord::cast(record) == nullptr) {
            (void)record->close();
            continue;
        }
        const KtDbViewportTableRecordImp *imp = viewportTableRecordImp(record);
        const std::wstring prefix = viewportTablePrefix(imp);
        bool seen = false;
        // Records with equal corners would produce equal keys, so only the first one met is
        // written. Two records that both cover (0, 0) to (1, 1) yield one set of entries, and on
        // load the first record with that prefix takes it.
        for (const std::wstring &p : prefixes)
            seen = seen || p == prefix;
        if (seen) {
            (void)record->close();
            continue;
        }
        prefixes.push_back(prefix);
        const KtDbViewInfo &info = imp->viewInfo();
        // An id that does not open gets neither marker nor value, so loading finds no key and
        // leaves that field alone. The group codes passed to these helpers must equal those
        // composeForLoad asks for, or the value is not taken.
        auto appendId = [&](const wchar_t *key, short code, const KtDbObjectId &id) {
            if (!viewportTableOpens(id))
                return;
            KtDbSymbolTableRecordImp::appendRoundTripMarker(head, tail, (prefix + key).c_str());
            KtDbSymbolTableRecordImp::appendRoundTripId(head, tail, code, id);
        };
        auto appendShort = [&](const wchar_t *key, short code, short value) {
            KtDbSymbolTableRecordImp::appendRoundTripMarker(head, tail, (prefix + key).c_str());
            KtDbSymbolTableRecordImp::appendRoundTripShort(head, tail, code, value);
        };
        auto appendReal = [&](const wchar_t *key, short code, double value) {
            KtDbSymbolTableRecordImp::appendRoundTripMarker(head, tail, (prefix + key).c_str());
            KtDbSymbolTableRecordImp::appendRoundTripReal(head, tail, code, value);
        };
        appendId(L"BACKGROUND", 330, info.m_backgroundId);
        appendId(L"VISUALSTYLE", 340, info.m_visualStyleId);
        // The cast to short may turn the value negative, but the bits survive: 0x8000 is stored as
        // -32768, and the cast to uint16_t on load gives 0x8000 back.
        appendShort(L"GRIDDISPLAY", 70, static_cast<short>(imp->gridFlags()));
        appendShort(L"GRIDMAJOR", 70, info.m_gridMajor);
        appendShort(L"DEFAULTLIGHTING", 280, info.m_defaultLightingOn ? 1 : 0);
        appendShort(L"DEFAULTLIGHTINGTYPE", 70, static_cast<short>(info.m_defaultLightingType));
        appendReal(L"BRIGHTNESS", 141, info.m_brightness);
        appendReal(L"CONTRAST", 142, info.m_contrast);
        appendId(L"SUNID", 360, info.m_sunId);
        (void)record->close();
    }
    // With no entries collected, no xrecord is created and the table keeps its extension
    // dictionary as it is.
    if (head == nullptr)
        return Tavo::eOk;
    // A dictionary an earlier save or load released does not count as the drawing's.
    m_xDictionaryBeforeSave = !getXDictionaryId().isNull() && !getXDictionaryId().isErased();
    // Asked before createXrecord, like the flag above, because that call can itself give the table
    // a dictionary and the answer would then describe the wrong state.
    const bool ownDictionary =
            KtDbSymbolTableRecordImp::isOwnExtensionDictionary(getXDictionaryId());
    KtDbXrecord *xrecord = createXrecord(facade(), KtDbSymbolTableRecordImp::kRoundTripKey);
    // The collected chain still belongs to this method, so it is released before the save goes on
    // without round-trip data.
    if (xrecord == nullptr) {
        (void)ktutRelRb(head);
        return Tavo::eOk;
    }
    // The entries of an earlier save are replaced, not repeated.
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, database());
    resbuf *kept = nullptr;
    resbuf *keptTail = nullptr;
    bool dropping = false;
    // Each entry is unlinked before it is released or moved, otherwise releasing one would free
    // the rest of the chain. A 102 entry decides the fate of everything up to the next 102: for
    // VTR_ marker, 70, foreign marker, 70, the first two go and the last two stay. Entries ahead
    // of the first 102 are kept.
    for (resbuf *rb = chain; rb != nullptr;) {
        resbuf *next = rb->rbnext;
        rb->rbnext = nullptr;
        if (rb->restype == 102)
            dropping = viewportTableIsOwnKey(rb);
        if (dropping)
            (void)ktutRelRb(rb);
        else
            KtDbSymbolTableRecordImp::appendRoundTrip(kept, keptTail, rb);
        rb = next;
    }
    // New entries follow the kept ones. head is not null here, so the merged chain has content
    // even when nothing was kept.
    KtDbSymbolTableRecordImp::appendRoundTrip(kept, keptTail, head);
    (void)xrecord->setFromRbChain(*kept, database());
    (void)ktutRelRb(kept);
    // A reader of the file learns from the note that the dictionary is the table's own.
    if (ownDictionary)
        KtDbSymbolTableRecordImp::noteKeptDictionary(xrecord, database());
    (void)xrecord->close();
    return Tavo::eOk;
}

// Reverses decomposeForSave: finds the xrecord, gives each record the values stored under its
// corner prefix, then removes what was used up. A table without the dictionary or the entry
// returns an error status before any record is touched.
Tavo::ErrorStatus KtDbViewportTableImp::composeForLoad(KtDbObject *object, int fileType,
                                                       KtDb::KtDbDwgVersion version)
{
    Tavo::ErrorStatus es = KtDbAbstractViewTableImp::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId dictionaryId = getXDictionaryId();
    if (dictionaryId.isNull())
        return Tavo::eKeyNotFound;
    KtDbObject *dictionaryObject = nullptr;
    // Opened for write because the entry may be removed from the dictionary at the end.
    if ((es = ktdbOpenKtDbObject(dictionaryObject, dictionaryId, KtDb::kForWrite)) != Tavo::eOk)
        return es;
    KtDbDictionary *dictionary = KtDbDictionary::cast(dictionaryObject);
    KtDbObject *entry = nullptr;
    es = dictionary != nullptr ? dictionary->getAt(KtDbSymbolTableRecordImp::kRoundTripKey, entry,
                                                   KtDb::kForWrite)
                               : Tavo::eNotThatKindOfClass;
    KtDbXrecord *xrecord = es == Tavo::eOk ? KtDbXrecord::cast(entry) : nullptr;
    // Reached when the object is no dictionary, the key is missing, or the entry is no xrecord.
    // Whatever was opened is closed; in the last case es is still eOk, so eNotThatKindOfClass is
    // returned instead.
    if (xrecord == nullptr) {
        if (entry != nullptr)
            (void)entry->close();
        (void)dictionaryObject->close();
        return es != Tavo::eOk ? es : Tavo::eNotThatKindOfClass;
    }
    // The call stands left of the || so that it runs even when m_xDictionaryBeforeSave is already
    // true.
    const bool dictionaryStays =
            KtDbSymbolTableRecordImp::takeKeptDictionaryNote(xrecord, database())
            || m_xDictionaryBeforeSave;
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, database());

    // Takes the value after the first key equal to key out of chain; false when the key is
    // missing. A key whose value has another group goes alone.
    auto takeValue = [&chain](const std::wstring &key, short code, resbuf *&value) {
        value = nullptr;
        resbuf *before = nullptr;
        resbuf *marker = KtDbSymbolTableRecordImp::findRoundTripMarker(chain, key.c_str(), before);
        if (marker == nullptr)
            return false;
        resbuf *next = marker->rbnext;
        resbuf *after = next;
        // Example: in A, 70, B with A as the wanted marker and code 70, the 70 entry is detached
        // for the caller, who must release it, and B closes the gap. With code 280 only A is
        // removed, the 70 entry stays in the chain and the result is false.
        if (next != nullptr && next->restype == code) {
            value = next;
            after = next->rbnext;
            next->rbnext = nullptr;
        }
        marker->rbnext = nullptr;
        (void)ktutRelRb(marker);
        (before != nullptr ? before->rbnext : chain) = after;
        return value != nullptr;
    };
    auto idOf = [](const resbuf *rb) {
        KtDbObjectId id;
        (void)ktdbGetObjectId(id, rb->resval.rlname);
        return id;
    };

    KtDbSymbolTableIteratorImp iterator(this);
    // Stops early once the chain is used up, as no later record could find a key.
    for (iterator.start(true, true); !iterator.done() && chain != nullptr;
         iterator.step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        if (iterator.getRecord(record, KtDb::kForWrite, false) != Tavo::eOk)
            continue;
        if (KtDbViewportTableRecord::cast(record) == nullptr) {
            (void)record->close();
            continue;
        }
        KtDbViewportTableRecordImp *imp = viewportTableRecordImp(record);
        (void)imp->assertWriteEnabled(true, true);
        KtDbViewInfo &info = imp->viewInfo();
        // Built from the corners as loaded. If they were changed while the drawing was in the
        // older format, the prefix no longer matches, the record keeps its loaded values and the
        // entries remain in the chain.
        const std::wstring prefix = viewportTablePrefix(imp);
        // takeValue resets this on each call, so an entry released after one key is not seen again
        // under the next.
        resbuf *value = nullptr;
        if (takeValue(prefix + L"BACKGROUND", 330, value))
            info.m_backgroundId = idOf(value);
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"VISUALSTYLE", 340, value))
            info.m_visualStyleId = idOf(value);
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"GRIDDISPLAY", 70, value))
            imp->setGridFlags(static_cast<std::uint16_t>(value->resval.rint));
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"GRIDMAJOR", 70, value))
            imp->setGridMajor(value->resval.rint);
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"DEFAULTLIGHTING", 280, value))
            info.m_defaultLightingOn = value->resval.rint != 0;
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"DEFAULTLIGHTINGTYPE", 70, value))
            info.m_defaultLightingType = static_cast<std::uint8_t>(value->resval.rint);
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"BRIGHTNESS", 141, value))
            info.m_brightness = value->resval.rreal;
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"CONTRAST", 142, value))
            info.m_contrast = value->resval.rreal;
        (void)ktutRelRb(value);
        if (takeValue(prefix + L"SUNID", 360, value))
            info.m_sunId = idOf(value);
        (void)ktutRelRb(value);
        (void)record->close();
    }
    // Entries no record claimed are written back, which keeps the xrecord and so its dictionary.
    // Only when everything was taken is the xrecord dropped.
    if (chain != nullptr) {
        (void)xrecord->setFromRbChain(*chain, database());
        (void)ktutRelRb(chain);
        (void)xrecord->close();
    } else {
        KtDbSymbolTableRecordImp::dropRoundTrip(dictionaryObject, xrecord, !dictionaryStays);
    }
    // Counted while the dictionary is still open, and before the release below, which must wait
    // until it is closed. dictionary cannot be null here, since an xrecord was found through it.
    const bool empty = dictionary->numEntries() == 0;
    (void)dictionaryObject->close();
    // A dictionary made for the save goes again; one the drawing had stays.
    if (empty && !dictionaryStays)
        (void)releaseExtensionDictionary();
    // The flag describes one save only; clearing it keeps it from deciding about the dictionary in
    // a later load.
    m_xDictionaryBeforeSave = false;
    return Tavo::eOk;
}
