// The visual style object in older files: the newer properties and every operation ride in a
// round-trip record of the extension dictionary and come back when the file is read again, and
// what a save put into the object for the file comes out again once the file is written.

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpVisualStyle.h"
#include "KtDbImpXrecord.h"
#include "KtDbXrecord.h"
#include "KtGiVariant.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cwchar>

namespace {

using VsRtProperty = KtGiVisualStyleProperties::Property;
using VsRtOperation = KtGiVisualStyleOperations::Operation;

// Except for the version marker, which goes into the "ACAD" extended data, these names spell out
// the record. Each entry is a 102 key, made of a prefix, a property number and for colours a
// suffix, followed by one item holding the value or operation. Writer and reader share them, so a
// changed name makes records already in files unreadable.
const wchar_t kVsRtRecord[] = L"ACAD_XREC_ROUNDTRIP";
const wchar_t kVsRtVersionMarker[] = L"AcDbSavedByObjectVersion";
const wchar_t kVsRtOperation[] = L"RTVSPropertyOp";
const wchar_t kVsRtNewerOperation[] = L"RTVSPost2010PropOp";
const wchar_t kVsRtNewerValue[] = L"RTVSPost2010Prop";
const wchar_t kVsRtColorIndex[] = L"ColorIndex";
const wchar_t kVsRtColorRgb[] = L"ColorRGB";
// A colour given by index or by colour book: no red, green and blue of its own.
constexpr std::uint32_t kVsRtNoRgb = 0xFF000000u;
// Valid property numbers run from 0 to one below this count. applyRoundTripItems tests against it
// before it casts a number to a property or indexes the type table.
constexpr int kVsRtPropertyCount = KtGiVisualStyleProperties::kPropertyCount;
// From this number on the record carries values as well; for lower numbers it carries the
// operation alone.
constexpr int kVsRtFirstNewer = 28;

// The string pointer is tested before the comparison, so a 1000 item without text simply does not
// match.
bool vsRtIsMarker(const resbuf *rb)
{
    return rb && rb->restype == 1000 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, kVsRtVersionMarker) == 0;
}

// Appends the items of code and value to the chain's tail.
void vsRtAppend(resbuf *&head, resbuf *&tail, resbuf *items)
{
    // A null list leaves the chain as it was, so callers can pass the result of ktutBuildList
    // unchecked.
    if (!items)
        return;
    if (!head)
        head = items;
    else
        tail->rbnext = items;
    // The items may be several nodes long, so tail walks on to the last one. The next append
    // relies on tail having no successor.
    tail = items;
    while (tail->rbnext)
        tail = tail->rbnext;
}

// For example, property 30 with the colour index suffix gives RTVSPost2010Prop30ColorIndex. The
// returned string is a temporary that lives to the end of the calling expression, which covers the
// ktutBuildList call using its pointer.
KtString vsRtKey(const wchar_t *prefix, int property, const wchar_t *suffix = L"")
{
    KtString key;
    key.format(L"%ls%d%ls", prefix, property, suffix);
    return key;
}

// The number after prefix in key, and where its digits end; false when key does not start with
// prefix followed by a digit. Numbers past three digits count as out of range.
bool vsRtNumberAfter(const wchar_t *key, const wchar_t *prefix, int &number, const wchar_t *&rest)
{
    const std::size_t length = std::wcslen(prefix);
    if (std::wcsncmp(key, prefix, length) != 0)
        return false;
    const wchar_t *c = key + length;
    // The digit test also tells the prefixes apart: RTVSPost2010Prop is the start of
    // RTVSPost2010PropOp30, but the character after it is O, so that key is not taken for a value.
    if (*c < L'0' || *c > L'9')
        return false;
    number = 0;
    int digits = 0;
    for (; *c >= L'0' && *c <= L'9'; ++c) {
        // Three digits reach at most 999, so the sum cannot overflow. With "1234" the number is
        // 123 after three digits, and the fourth replaces it with one above the property count.
        // Leading zeros count as digits too.
        if (++digits <= 3)
            number = number * 10 + (*c - L'0');
        else
            number = kVsRtPropertyCount + 1000;
    }
    rest = c;
    return true;
}

} // namespace

// ---- Decompose for save -----------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpVisualStyle::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                       KtDbObject *&replaceObj,
                                                       KtDbObjectId &replaceId, bool &exchangeXData)
{
    // Both outputs are cleared first, so the early return below hands back no replacement object.
    replaceObj = nullptr;
    replaceId.setNull();
    // An unreferenced anonymous custom style has no place in the older file; the drawing
    // keeps it all the same, since a save never changes what is open.
    if (type() == KtGiVisualStyle::kCustom && isAnonimousVisualStyle()
        && !doesVisualStyleHaveReferences(database(), objectId()))
        return Tavo::eNotHandled;
    Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    // The version number picks the parts: up to 21 the marker pair alone, 22 to 25 the pair and
    // the record, 26 and 27 the record with every operation, 28 and 29 the record with the newer
    // properties alone, above 29 neither.
    const int value = static_cast<int>(version);
    bool added = false;

    if (value <= 25) {
        resbuf *acad = xData(L"ACAD");
        bool present = false;
        for (const resbuf *rb = acad; rb && !present; rb = rb->rbnext)
            present = vsRtIsMarker(rb);
        // Added once: every further save finds it and adds nothing.
        if (!present) {
            // The application name must lead the list, since vsRtRemoveVersionPair never looks for
            // the marker in the first item.
            if (!acad)
                acad = ktutBuildList(1001, L"ACAD", RB_NONE);
            resbuf *tail = acad;
            while (tail && tail->rbnext)
                tail = tail->rbnext;
            if (tail) {
                tail->rbnext = ktutBuildList(1000, kVsRtVersionMarker, 1070, 0, RB_NONE);
                // The flag is set only when the data was accepted, so the take-back does not
                // remove a pair that was there before the save.
                if (setXData(acad, false) == Tavo::eOk) {
                    m_saveAddedVersionPair = true;
                    added = true;
                }
            }
        }
        (void)ktutRelRb(acad);
    }

    if (value >= 22 && value <= 29) {
        resbuf *head = nullptr;
        resbuf *tail = nullptr;
        if (value <= 27) {
            for (int n = 0; n < kVsRtPropertyCount; ++n)
                vsRtAppend(head, tail,
                           ktutBuildList(102, vsRtKey(kVsRtOperation, n).kwszPtr(), 70,
                                         static_cast<int>(operation(static_cast<VsRtProperty>(n))),
                                         RB_NONE));
        }
        // The value goes in before its operation because reading a value sets the operation to
        // kSet. The RTVSPost2010PropOp entry that follows then puts the real one back, even where
        // the general operations were written earlier.
        for (int n = kVsRtFirstNewer; n < kVsRtPropertyCount; ++n) {
            const auto p = static_cast<VsRtProperty>(n);
            VsRtOperation op = KtGiVisualStyleOperations::kSet;
            const KtGiVariant &item = *trait(p, &op);
            switch (item.type()) {
            case KtGiVariant::kColor: {
                const KtCmColor color = item.asColor();
                // Red 255, green 128 and blue 0 pack to 0xFF8000. A colour given another way gets
                // the marker above 0xFFFFFF, which the reader skips, so that the index entry read
                // just before it stands.
                const std::uint32_t rgb =
                        color.isByColor()
                                ? (static_cast<std::uint32_t>(color.red()) << 16)
                                          | (static_cast<std::uint32_t>(color.green()) << 8)
                                          | color.blue()
                                : kVsRtNoRgb;
                vsRtAppend(head, tail,
                           ktutBuildList(102,
                                         vsRtKey(kVsRtNewerValue, n, kVsRtColorIndex).kwszPtr(), 90,
                                         static_cast<int>(color.colorIndex()), 102,
                                         vsRtKey(kVsRtNewerValue, n, kVsRtColorRgb).kwszPtr(), 90,
                                         static_cast<int>(rgb), RB_NONE));
                break;
            }
            case KtGiVariant::kBoolean:
                vsRtAppend(head, tail,
                           ktutBuildList(102, vsRtKey(kVsRtNewerValue, n).kwszPtr(), 280,
                                         item.asBoolean() ? 1 : 0, RB_NONE));
                break;
            case KtGiVariant::kInt:
                vsRtAppend(head, tail,
                           ktutBuildList(102, vsRtKey(kVsRtNewerValue, n).kwszPtr(), 90,
                                         item.asInt(), RB_NONE));
                break;
            case KtGiVariant::kDouble:
                vsRtAppend(head, tail,
                           ktutBuildList(102, vsRtKey(kVsRtNewerValue, n).kwszPtr(), 140,
                                         item.asDouble(), RB_NONE));
                break;
            case KtGiVariant::kString: {
                const KtString text = item.asString();
                vsRtAppend(head, tail,
                           ktutBuildList(102, vsRtKey(kVsRtNewerValue, n).kwszPtr(), 1,
                                         text.kwszPtr() ? text.kwszPtr() : L"", RB_NONE));
                break;
            }
            // A property of another type gets no value entry, but its operation is still written
            // below.
            default:
                break;
            }
            vsRtAppend(head, tail,
                       ktutBuildList(102, vsRtKey(kVsRtNewerOperation, n).kwszPtr(), 70,
                                     static_cast<int>(op), RB_NONE));
        }

        // What stood in the record before this save comes back after it.
        const bool hadDictionary = !extensionDictionary().isNull();
        KtDbObjectId existing;
        if (hadDictionary) {
            KtDbObject *dictObject = nullptr;
            if (ktdbOpenKtDbObject(dictObject, extensionDictionary(), KtDb::kForRead) == Tavo::eOk
                && dictObject) {
                if (auto *dictionary = KtDbDictionary::cast(dictObject))
                    (void)dictionary->getAt(kVsRtRecord, existing);
                (void)dictObject->close();
            }
        }
        // The record counts as this object's own when an earlier save created it and has not been
        // taken back yet.
        const bool ours = m_savePending && m_saveAddedRoundTrip;
        // The earlier content is read before createXrecord and setFromRbChain replace it. Several
        // saves may come before one take-back, and the last two tests keep a later save from
        // storing what an earlier save wrote as if it were the original.
        if (!existing.isNull() && !ours && !m_priorRoundTrip) {
            KtDbObject *entry = nullptr;
            if (ktdbOpenKtDbObject(entry, existing, KtDb::kForRead) == Tavo::eOk && entry) {
                if (const auto *xrecord = KtDbXrecord::cast(entry))
                    (void)xrecord->rbChain(&m_priorRoundTrip, database());
                (void)entry->close();
            }
        }
        KtDbXrecord *xrecord = head ? createXrecord(facade(), kVsRtRecord) : nullptr;
        if (xrecord) {
            es = xrecord->setFromRbChain(*head, database());
            (void)xrecord->close();
            // A record that was already there is overwritten, not added. The flag then stays
            // false, and the take-back restores the content instead of erasing the record.
            if (existing.isNull()) {
                m_saveAddedRoundTrip = true;
                // The or keeps a true from an earlier save, by which time the dictionary already
                // exists.
                m_saveMadeDictionary = m_saveMadeDictionary || !hadDictionary;
            }
            added = true;
        }
        (void)ktutRelRb(head);
    }

    if (added) {
        // composeForLoad reads this flag to tell the call after a save from a real load.
        m_savePending = true;
        takeBackAfterSave();
    }
    return Tavo::eOk;
}

// ---- Compose for load -------------------------------------------------------------------------

namespace {

// Removes the first version marker and the item after it from the "ACAD" extended data; true
// when there was one.
bool vsRtRemoveVersionPair(KtDbImpVisualStyle &imp)
{
    resbuf *acad = imp.xData(L"ACAD");
    bool removed = false;
    // The search holds the node before the marker so that it can be unlinked. With ACAD, marker, 0
    // and X in the list, before stops at ACAD and the list becomes ACAD and X.
    for (resbuf *before = acad; before && before->rbnext; before = before->rbnext) {
        resbuf *marker = before->rbnext;
        if (!vsRtIsMarker(marker))
            continue;
        // The rest of the list is cut off behind the pair first; otherwise releasing the marker
        // would release those items as well.
        resbuf *after = marker->rbnext ? marker->rbnext->rbnext : nullptr;
        if (marker->rbnext)
            marker->rbnext->rbnext = nullptr;
        else
            marker->rbnext = nullptr;
        before->rbnext = after;
        (void)ktutRelRb(marker);
        (void)imp.setXData(acad, false);
        removed = true;
        break;
    }
    (void)ktutRelRb(acad);
    return removed;
}

} // namespace

// Undoes what decomposeForSave recorded in its flags: the version pair, the record and the
// dictionary. Property values are not touched.
void KtDbImpVisualStyle::takeBackSaveData()
{
    if (m_saveAddedVersionPair)
        (void)vsRtRemoveVersionPair(*this);
    if (m_saveAddedRoundTrip || m_priorRoundTrip) {
        KtDbObject *dictObject = nullptr;
        if (!extensionDictionary().isNull()
            && ktdbOpenKtDbObject(dictObject, extensionDictionary(), KtDb::kForWrite) == Tavo::eOk
            && dictObject) {
            KtDbObject *entry = nullptr;
            if (auto *dictionary = KtDbDictionary::cast(dictObject))
                (void)dictionary->getAt(kVsRtRecord, entry, KtDb::kForWrite);
            (void)dictObject->close();
            if (entry) {
                auto *xrecord = KtDbXrecord::cast(entry);
                // A record made by the save is erased; one that existed before gets its stored
                // content back.
                if (m_saveAddedRoundTrip)
                    (void)entry->erase();
                else if (xrecord && m_priorRoundTrip)
                    (void)xrecord->setFromRbChain(*m_priorRoundTrip, database());
                (void)entry->close();
            }
            // This comes after the record is erased and both objects are closed, and only for a
            // dictionary that was absent before the save.
            if (m_saveMadeDictionary)
                (void)releaseExtensionDictionary();
        }
    }
    (void)ktutRelRb(m_priorRoundTrip);
    // Pointer and flags go back to their resting state together. The next save then stores the
    // earlier content anew, and the next composeForLoad is treated as a load.
    m_priorRoundTrip = nullptr;
    m_savePending = false;
    m_saveAddedVersionPair = false;
    m_saveAddedRoundTrip = false;
    m_saveMadeDictionary = false;
}

// Reads the chain in pairs of key and item and applies each pair at once. False means a malformed
// or unknown entry; the pairs before it stay applied, and composeForLoad then keeps the record.
bool KtDbImpVisualStyle::applyRoundTripItems(const resbuf *chain)
{
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype != 102 || !rb->resval.rstring)
            return false;
        const wchar_t *key = rb->resval.rstring;
        const resbuf *item = rb->rbnext;
        int n = 0;
        const wchar_t *rest = nullptr;
        if (vsRtNumberAfter(key, kVsRtOperation, n, rest)) {
            if (n >= kVsRtPropertyCount) {
                // An operation of a property this system does not know: skipped.
                if (!item)
                    return false;
                rb = item;
                continue;
            }
            if (!item || item->restype != 70)
                return false;
            (void)setTrait(static_cast<VsRtProperty>(n),
                           static_cast<VsRtOperation>(item->resval.rint));
            // Moving to the item makes the loop's own step land on the next key.
            rb = item;
            continue;
        }
        if (vsRtNumberAfter(key, kVsRtNewerOperation, n, rest)) {
            // Unlike the general operations above, an unknown number here ends the reading, so the
            // record is kept.
            if (n >= kVsRtPropertyCount || !item || item->restype != 70)
                return false;
            (void)setTrait(static_cast<VsRtProperty>(n),
                           static_cast<VsRtOperation>(item->resval.rint));
            rb = item;
            continue;
        }
        if (!vsRtNumberAfter(key, kVsRtNewerValue, n, rest) || n >= kVsRtPropertyCount || !item)
            return false;
        const auto p = static_cast<VsRtProperty>(n);
        switch (item->restype) {
        case 1: {
            const KtGiVariant value(item->resval.rstring ? item->resval.rstring : L"");
            (void)setTrait(p, &value, KtGiVisualStyleOperations::kSet);
            break;
        }
        case 140:
            (void)setTrait(p, item->resval.rreal, KtGiVisualStyleOperations::kSet);
            break;
        case 280:
            (void)setTrait(p, item->resval.rint != 0, KtGiVisualStyleOperations::kSet);
            break;
        case 90: {
            const std::int32_t number = item->resval.rlong;
            // Code 90 serves whole numbers and both halves of a colour, so the property's declared
            // type decides which is meant.
            if (g_giVisualStylePropTypes[n] == KtGiVariant::kInt) {
                (void)setTrait(p, static_cast<int>(number), KtGiVisualStyleOperations::kSet);
                break;
            }
            // Each half starts from the colour held now, so the second entry builds on what the
            // first one stored.
            KtCmColor color = trait(p)->asColor();
            if (std::wcscmp(rest, kVsRtColorIndex) == 0) {
                (void)color.setColorIndex(static_cast<unsigned short>(number));
            } else if (std::wcscmp(rest, kVsRtColorRgb) == 0) {
                const auto bits = static_cast<std::uint32_t>(number);
                // This leaves the switch, not the loop: the colour stays as the index entry set it
                // and reading goes on with the next pair.
                if (bits > 0xFFFFFFu)
                    break;
                (void)color.setRGB(static_cast<unsigned char>(bits >> 16),
                                   static_cast<unsigned char>(bits >> 8),
                                   static_cast<unsigned char>(bits));
            } else {
                return false;
            }
            (void)setTrait(p, &color, KtGiVisualStyleOperations::kSet);
            break;
        }
        default:
            return false;
        }
        rb = item;
    }
    return true;
}

Tavo::ErrorStatus KtDbImpVisualStyle::composeForLoad(KtDbObject *object, int fileType,
                                                     KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus base = KtDbImpObject::composeForLoad(object, fileType, version);
    // A base class answer of eNotImplementedYet is no failure here, so the visual style's own part
    // still runs.
    if (base != Tavo::eOk && base != Tavo::eNotImplementedYet)
        return base;
    // After a save: only what that save put in comes out; the values never changed.
    if (m_savePending) {
        takeBackSaveData();
        return Tavo::eOk;
    }
    (void)vsRtRemoveVersionPair(*this);
    // These two values are set before the record is read, so an entry in the record overrides
    // them. The operation of each is passed back unchanged.
    if (type() == KtGiVisualStyle::k2DWireframe) {
        (void)setTrait(KtGiVisualStyleProperties::kPost2010Prop28, true,
                       operation(KtGiVisualStyleProperties::kPost2010Prop28));
        (void)setTrait(KtGiVisualStyleProperties::kPost2010Prop30, false,
                       operation(KtGiVisualStyleProperties::kPost2010Prop30));
    }

    // The object's own extension dictionary only.
    const KtDbObjectId dictionaryId = extensionDictionary();
    if (dictionaryId.isNull())
        return Tavo::eOk;
    KtDbObject *dictObject = nullptr;
    if (ktdbOpenKtDbObject(dictObject, dictionaryId, KtDb::kForWrite) != Tavo::eOk || !dictObject)
        return Tavo::eOk;
    KtDbObject *entry = nullptr;
    if (auto *dictionary = KtDbDictionary::cast(dictObject))
        (void)dictionary->getAt(kVsRtRecord, entry, KtDb::kForWrite);
    (void)dictObject->close();
    if (!entry)
        return Tavo::eOk;
    auto *xrecord = KtDbXrecord::cast(entry);
    resbuf *chain = nullptr;
    if (xrecord)
        (void)xrecord->rbChain(&chain, database());
    // A record that breaks off stays as it is, for whoever understands it.
    const bool complete = xrecord && applyRoundTripItems(chain);
    (void)ktutRelRb(chain);
    // The record is dropped once every pair was applied, since its content now lives in the
    // properties. The entry was opened for writing to allow this.
    if (complete)
        (void)entry->erase();
    (void)entry->close();
    if (complete)
        (void)releaseExtensionDictionary();
    return Tavo::eOk;
}
