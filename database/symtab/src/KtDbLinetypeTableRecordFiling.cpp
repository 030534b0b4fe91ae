// Linetype records: DWG fields with the text area, DXF groups, element flags restored from
// round-trip data, and the audit.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

int linetypeRecordDwgVersion(const KtDbDwgFiler *filer)
{
    // Both values start as the current version and the status is ignored. A filer that leaves them
    // alone is therefore treated as current.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int linetypeRecordDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// Looks at the text flag and not at the string, so an element with an empty text counts as well.
bool linetypeRecordHasText(const PvVector<KtGiLinetypeDash> &dashes)
{
    for (const KtGiLinetypeDash &dash : dashes) {
        if (dash.flags & KtGiLinetypeDash::kText)
            return true;
    }
    return false;
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // There are two layouts. File filers get fixed-size elements followed by a shared text area;
    // other filers get the compact form below, with each string next to its element. dwgInFields
    // branches on the same test.
    if (filer->filerType() == KtDb::kFileFiler)
        return dwgOutFile(filer);
    // The same limit applies in both layouts, and dwgOutHead writes the count as a single byte.
    const int count = std::min(m_dashes.length(), kMaxFiledDashes);
    dwgOutHead(filer, count);
    for (int i = 0; i < count; ++i) {
        const KtGiLinetypeDash &dash = m_dashes[i];
        (void)filer->writeDouble(dash.length);
        (void)filer->writeInt8(static_cast<char>(dash.flags & 0xFF));
        // A plain dash ends after its length and flags. dwgInFields has to skip the same fields on
        // the same test, or the stream goes out of step.
        if ((dash.flags & (KtGiLinetypeDash::kText | KtGiLinetypeDash::kShape)) == 0)
            continue;
        (void)filer->writeVector2d(dash.offset);
        (void)filer->writeDouble(dash.scale);
        (void)filer->writeDouble(dash.rotation);
        (void)filer->writeHardPointerId(KtDbHardPointerId(dash.style));
        // The shape bit is tested first. Should both bits be set, the number is filed and the
        // string is not, and the reader decides in the same order.
        if (dash.flags & KtGiLinetypeDash::kShape)
            (void)filer->writeInt16(static_cast<short>(dash.shapeNumber));
        else
            (void)filer->writeString(dash.text);
    }
    return filer->filerStatus();
}

// Reads the fields in the order in which dwgOutHead writes them. They go into locals first, so a
// failed read leaves the record's own values as they were.
Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dwgInHead(KtDbDwgFiler *filer, int &count)
{
    KtString description;
    double patternLength = 0.0;
    unsigned char alignment = 0;
    unsigned char filed = 0;
    Tavo::ErrorStatus es = Tavo::eOk;
    if ((es = filer->readString(description)) != Tavo::eOk
        || (es = filer->readDouble(&patternLength)) != Tavo::eOk
        || (es = filer->readUInt8(&alignment)) != Tavo::eOk
        || (es = filer->readUInt8(&filed)) != Tavo::eOk)
        return es;
    m_description = description;
    m_patternLength = patternLength;
    m_alignment = alignment;
    count = filed;
    // Dashes held before the read are dropped and each new one starts blank. Fields that the
    // compact layout leaves out for plain dashes therefore have their default values.
    setDashCount(count, false);
    return Tavo::eOk;
}

void KtDbLinetypeTableRecordImp::dwgOutHead(KtDbDwgFiler *filer, int count) const
{
    (void)filer->writeString(m_description);
    (void)filer->writeDouble(m_patternLength);
    (void)filer->writeUInt8(m_alignment);
    (void)filer->writeUInt8(static_cast<unsigned char>(count));
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dwgOutFile(KtDbDwgFiler *filer) const
{
    // Versions after AC1018 hold the texts as 16-bit units, earlier ones as single bytes. This
    // also sets the size of the area and the unit in which places are counted.
    const bool wide = linetypeRecordDwgVersion(filer) > KtDb::kDwgAC1018;
    const int areaSize = wide ? kTextAreaSize16 : kTextAreaSize8;
    const int count = std::min(m_dashes.length(), kMaxFiledDashes);
    const bool anyText = linetypeRecordHasText(m_dashes);

    // The texts go into the area first: each text element files its place there.
    std::vector<unsigned char> area(static_cast<std::size_t>(areaSize), 0);
    // One 16-bit field per element serves two uses: the place of its text in the area for a text
    // element, the shape number for any other.
    std::vector<std::uint16_t> places(static_cast<std::size_t>(count), 0);
    // The offset in bytes of the next free position in the area.
    int p = 0;
    for (int i = 0; i < count; ++i) {
        const KtGiLinetypeDash &dash = m_dashes[i];
        if ((dash.flags & KtGiLinetypeDash::kText) == 0) {
            places[i] = dash.shapeNumber;
            continue;
        }
        // The place is counted in characters, so the wide layout halves the byte offset. After a
        // first text "GAS" the second one gets place 4 in both layouts: 8 bytes used and halved
        // when wide, 4 bytes used when narrow.
        places[i] = static_cast<std::uint16_t>(wide ? p / 2 : p);
        if (wide) {
            const wchar_t *text = dash.text.kwszPtr();
            const int length = static_cast<int>(std::wcslen(text));
            if (p + 2 * length + 2 >= areaSize)
                continue;
            for (int c = 0; c < length; ++c) {
                const auto unit = static_cast<std::uint16_t>(static_cast<std::uint32_t>(text[c]));
                // Units are stored low byte first, whatever the byte order of the machine: 'A'
                // becomes 41 00 in hex.
                area[p + 2 * c] = static_cast<unsigned char>(unit & 0xFF);
                area[p + 2 * c + 1] = static_cast<unsigned char>(unit >> 8);
            }
            // The two extra bytes are the terminator. They are already zero because the area was
            // filled with zeros, so only p has to move.
            p += 2 * length + 2;
        } else {
            const char *bytes = dash.text.kszPtr();
            // A missing narrow string counts as empty and still takes up its one terminating byte.
            const int length = bytes ? static_cast<int>(std::strlen(bytes)) : 0;
            if (p + length + 1 >= areaSize)
                continue;
            if (length > 0)
                std::memcpy(&area[p], bytes, static_cast<std::size_t>(length));
            p += length + 1;
        }
    }

    // The area had to be laid out before this point because the elements carry the places, but in
    // the stream it comes after them.
    dwgOutHead(filer, count);
    for (int i = 0; i < count; ++i) {
        const KtGiLinetypeDash &dash = m_dashes[i];
        (void)filer->writeDouble(dash.length);
        (void)filer->writeInt16(static_cast<short>(places[i]));
        (void)filer->writeVector2d(dash.offset);
        (void)filer->writeDouble(dash.scale);
        (void)filer->writeDouble(dash.rotation);
        (void)filer->writeInt16(static_cast<short>(dash.flags));
        (void)filer->writeHardPointerId(KtDbHardPointerId(dash.style));
    }
    // The narrow layout has the area in every record, the wide one only if some element has text.
    // dwgInFile works out from the flags whether to expect it, so both conditions must agree.
    if (!wide || anyText)
        (void)filer->writeBytes(area.data(), static_cast<unsigned int>(areaSize));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // From here on the layout depends on the filer, as in dwgOutFields. The base fields come first
    // in both.
    if (filer->filerType() == KtDb::kFileFiler)
        return dwgInFile(filer);
    int count = 0;
    if ((es = dwgInHead(filer, count)) != Tavo::eOk)
        return es;
    for (int i = 0; i < count; ++i) {
        KtGiLinetypeDash &dash = m_dashes[i];
        char flags = 0;
        if ((es = filer->readDouble(&dash.length)) != Tavo::eOk
            || (es = filer->readInt8(&flags)) != Tavo::eOk)
            return es;
        // The cast to unsigned char stops a set top bit from spreading: 0x80 stays 0x80 and does
        // not become 0xFF80.
        dash.flags = static_cast<unsigned char>(flags);
        if ((dash.flags & (KtGiLinetypeDash::kText | KtGiLinetypeDash::kShape)) == 0)
            continue;
        KtDbHardPointerId style;
        if ((es = filer->readVector2d(&dash.offset)) != Tavo::eOk
            || (es = filer->readDouble(&dash.scale)) != Tavo::eOk
            || (es = filer->readDouble(&dash.rotation)) != Tavo::eOk
            || (es = filer->readHardPointerId(&style)) != Tavo::eOk)
            return es;
        dash.style = style;
        // Tests the bits in the writer's order, so an element with both set is read as a number.
        if (dash.flags & KtGiLinetypeDash::kShape) {
            short number = 0;
            if ((es = filer->readInt16(&number)) != Tavo::eOk)
                return es;
            dash.shapeNumber = static_cast<std::uint16_t>(number);
        } else {
            KtString text;
            if ((es = filer->readString(text)) != Tavo::eOk)
                return es;
            dash.text = text;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dwgInFile(KtDbDwgFiler *filer)
{
    const bool wide = linetypeRecordDwgVersion(filer) > KtDb::kDwgAC1018;
    int count = 0;
    Tavo::ErrorStatus es = dwgInHead(filer, count);
    if (es != Tavo::eOk)
        return es;
    // The texts come after all the elements, so the indexes of the text elements are noted here
    // and resolved once the area has been read.
    std::vector<int> texts;
    for (int i = 0; i < count; ++i) {
        KtGiLinetypeDash &dash = m_dashes[i];
        short number = 0;
        short flags = 0;
        KtDbHardPointerId style;
        if ((es = filer->readDouble(&dash.length)) != Tavo::eOk
            || (es = filer->readInt16(&number)) != Tavo::eOk
            || (es = filer->readVector2d(&dash.offset)) != Tavo::eOk
            || (es = filer->readDouble(&dash.scale)) != Tavo::eOk
            || (es = filer->readDouble(&dash.rotation)) != Tavo::eOk
            || (es = filer->readInt16(&flags)) != Tavo::eOk
            || (es = filer->readHardPointerId(&style)) != Tavo::eOk)
            return es;
        // For a text element this is not a shape number yet but the place of its text. It is held
        // here until the area is available.
        dash.shapeNumber = static_cast<std::uint16_t>(number);
        dash.flags = static_cast<std::uint16_t>(flags);
        dash.style = style;
        if (dash.flags & KtGiLinetypeDash::kText)
            texts.push_back(i);
    }
    // With no text element a wide record ends here. Reading an area anyway would consume data that
    // does not belong to it.
    if (wide && texts.empty())
        return filer->filerStatus();

    const int areaSize = wide ? kTextAreaSize16 : kTextAreaSize8;
    std::vector<unsigned char> area(static_cast<std::size_t>(areaSize), 0);
    if ((es = filer->readBytes(area.data(), static_cast<unsigned int>(areaSize))) != Tavo::eOk)
        return es;
    for (const int i : texts) {
        KtGiLinetypeDash &dash = m_dashes[i];
        if (wide) {
            KtString text;
            // The place counts characters, so it is doubled to get a byte offset: place 4 starts
            // at byte 8. The test on at + 1 keeps both bytes of a unit inside the area, and a
            // place beyond the end gives an empty text.
            for (int at = 2 * dash.shapeNumber; at + 1 < areaSize; at += 2) {
                const auto unit = static_cast<wchar_t>(area[at] | (area[at + 1] << 8));
                if (unit == 0)
                    break;
                text.append(KtString(unit));
            }
            dash.text = text;
        } else {
            std::vector<char> bytes;
            for (int at = dash.shapeNumber; at < areaSize && area[at] != 0; ++at)
                bytes.push_back(static_cast<char>(area[at]));
            // A text may run up to the end of the area without a zero byte, so the terminator is
            // added here.
            bytes.push_back('\0');
            dash.text = KtString(bytes.data()).kwszPtr();
        }
        // The place means nothing once the text is resolved. Left in, it could later be taken for
        // a shape number.
        dash.shapeNumber = 0;
    }
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                                     unsigned char *regAppTable) const
{
    // R12 knows ByBlock and ByLayer only as words: their records stay out.
    if (linetypeRecordDxfVersion(filer) <= KtDb::kDwgAC1009) {
        const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
        const wchar_t *name = nullptr;
        // The record is left out only if its name can be read and is one of the two. Success is
        // returned so that the caller carries on with the next record.
        if (getName(name) == Tavo::eOk && name != nullptr
            && (services->isLinetypeByBlockName(name) || services->isLinetypeByLayerName(name)))
            return Tavo::eOk;
    }
    return KtDbSymbolTableRecordImp::dxfOut(filer, allXdFlag, regAppTable);
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(3, m_description);
    (void)filer->writeInt16(72, static_cast<short>(m_alignment));
    (void)filer->writeInt16(73, static_cast<short>(m_dashes.length()));
    (void)filer->writeDouble(40, m_patternLength);
    // Group 49 opens each element and the groups after it belong to that element until the next
    // 49. dxfInFields depends on this order.
    for (const KtGiLinetypeDash &dash : m_dashes) {
        (void)filer->writeDouble(49, dash.length);
        (void)filer->writeInt16(74, static_cast<short>(dash.flags));
        // A plain dash has nothing beyond its length and zero flags, so its other groups are left
        // out and the reader keeps the defaults.
        if (dash.flags == 0)
            continue;
        // A text element writes 0 as its shape number and puts its string in group 9. An element
        // with only orientation bits set still writes the whole set of groups, without a string.
        const bool text = (dash.flags & KtGiLinetypeDash::kText) != 0;
        (void)filer->writeInt16(75, text ? 0 : static_cast<short>(dash.shapeNumber));
        (void)filer->writeObjectId(340, dash.style);
        (void)filer->writeDouble(46, dash.scale);
        (void)filer->writeDouble(50, dash.rotation);
        (void)filer->writeDouble(44, dash.offset.x);
        (void)filer->writeDouble(45, dash.offset.y);
        if (text)
            (void)filer->writeString(9, dash.text);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    (void)filer->writeString(3, m_description);
    (void)filer->writeInt16(72, static_cast<short>(m_alignment));
    (void)filer->writeInt16(73, static_cast<short>(m_dashes.length()));
    (void)filer->writeDouble(40, m_patternLength);
    // Only the lengths go out in this format. Flags, shapes and texts are not written, so a
    // complex linetype is reduced to its dashes and gaps.
    for (const KtGiLinetypeDash &dash : m_dashes)
        (void)filer->writeDouble(49, dash.length);
    return filer->filerStatus();
}

// Puts an element at its place and lengthens the array when more elements arrive than were
// announced. If group 73 said 2, an element at index 2 grows the array to 3 and keeps the first
// two. False means the index is outside what a file can carry.
bool KtDbLinetypeTableRecordImp::storeFiledDash(int index, const KtGiLinetypeDash &element)
{
    if (index < 0 || index >= kMaxFiledDashes)
        return false;
    if (index >= m_dashes.length())
        setDashCount(index + 1, true);
    m_dashes[index] = element;
    return true;
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without its subclass section the record keeps the values it had, and that is not an error.
    if (!filer->atSubclassData(L"AcDbLinetypeTableRecord"))
        return Tavo::eOk;
    // An element's groups gather in pending until the next 49, or the end of the data, shows that
    // it is complete. An index of -1 means that no element has been opened yet.
    KtGiLinetypeDash pending;
    int index = -1;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 2:
            // An empty or missing name is passed over, so the record keeps the name it had.
            if (rb.resval.rstring != nullptr && *rb.resval.rstring != L'\0')
                (void)_rawSetName(rb.resval.rstring);
            break;
        case 3:
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 70:
            (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint));
            break;
        case 72:
            // The group holds a character code: 65 is 'A' and 83 is 'S', the value isScaledToFit
            // looks for.
            m_alignment = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        // The array is resized with its content kept, so elements stored before the count arrives
        // survive. If fewer elements follow than announced, the rest stay blank.
        case 73:
            // A negative count cannot be taken; more than a file can carry is cut.
            if (rb.resval.rint >= 0)
                setDashCount(std::min<int>(rb.resval.rint, kMaxFiledDashes), true);
            break;
        case 40:
            m_patternLength = rb.resval.rreal;
            break;
        case 49:
            // A new 49 closes the element before it. With lengths 0.5 and -0.25, the second 49
            // stores 0.5 at index 0 and opens index 1.
            if (index >= 0)
                (void)storeFiledDash(index, pending);
            pending = KtGiLinetypeDash();
            ++index;
            pending.length = rb.resval.rreal;
            break;
        case 74:
            pending.flags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 75:
            pending.shapeNumber = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 340: {
            KtDbObjectId id;
            // A reference that cannot be resolved leaves the element's style at its default, and
            // the rest of the element is still read.
            if (ktdbGetObjectId(id, rb.resval.rlname) == Tavo::eOk)
                pending.style = id;
            break;
        }
        case 46:
            pending.scale = rb.resval.rreal;
            break;
        case 50:
            pending.rotation = rb.resval.rreal;
            break;
        case 44:
            pending.offset.x = rb.resval.rreal;
            break;
        case 45:
            pending.offset.y = rb.resval.rreal;
            break;
        case 9:
            pending.text = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        default:
            break;
        }
    }
    // No further 49 follows the last element, so it has to be stored here.
    if (index >= 0)
        (void)storeFiledDash(index, pending);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // Here index is the next free place and not the open element. An R12 element is only a length,
    // so it is stored at once and needs no pending copy.
    int index = 0;
    resbuf rb{};
    while (readR12Group(filer, L"AcDbLinetypeTableRecord", rb)) {
        switch (rb.restype) {
        case 2:
            if (rb.resval.rstring != nullptr && *rb.resval.rstring != L'\0')
                (void)_rawSetName(rb.resval.rstring);
            break;
        case 3:
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 40:
            m_patternLength = rb.resval.rreal;
            break;
        case 70:
            (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint & 0xFF));
            break;
        case 72:
            m_alignment = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 73:
            if (rb.resval.rint >= 0)
                setDashCount(std::min<int>(rb.resval.rint, kMaxFiledDashes), true);
            break;
        case 49: {
            KtGiLinetypeDash dash;
            dash.length = rb.resval.rreal;
            // The index moves on only after a successful store. Once the limit is reached, further
            // lengths are dropped.
            if (storeFiledDash(index, dash))
                ++index;
            break;
        }
        default:
            break;
        }
    }
    return filer->filerStatus();
}

// ---- Newer element flags through older formats ----------------------------------------------

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                             KtDb::KtDbDwgVersion version)
{
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::composeForLoad(object, fileType, version);
    // An eInvalidResBuf from the base does not stop the element flags from being restored; other
    // errors do.
    if (es != Tavo::eOk && es != Tavo::eInvalidResBuf)
        return es;
    const KtDbObjectId dictionaryId = getXDictionaryId();
    // The flags are kept in the extension dictionary, so without one there is nothing to restore.
    if (dictionaryId.isNull())
        return Tavo::eOk;
    KtDbObject *dictionaryObject = nullptr;
    if ((es = ktdbOpenKtDbObject(dictionaryObject, dictionaryId, KtDb::kForWrite)) != Tavo::eOk)
        return es;
    KtDbDictionary *dictionary = KtDbDictionary::cast(dictionaryObject);
    KtDbObject *entry = nullptr;
    if (dictionary == nullptr) {
        (void)dictionaryObject->close();
        return Tavo::eOk;
    }
    if ((es = dictionary->getAt(KtDbSymbolTableRecordImp::kRoundTripKey, entry, KtDb::kForWrite))
        != Tavo::eOk) {
        (void)dictionaryObject->close();
        return es;
    }
    KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
    // The chain is a copy that this method has to free. It stays null when the entry is not an
    // xrecord, and the search then has nothing to find.
    resbuf *chain = nullptr;
    if (xrecord != nullptr)
        (void)xrecord->rbChain(&chain, database());
    // Receives the node ahead of the marker, which is needed to unlink it. It is null when the
    // marker comes first.
    resbuf *before = nullptr;
    resbuf *marker = findRoundTripMarker(chain, L"ACAD_ROUNDTRIP_2011_LINETYPE", before);
    bool eraseRecord = false;
    if (marker != nullptr) {
        resbuf *chunk = marker->rbnext;
        // The flags must be in a binary group 310 directly after the marker.
        const bool hasChunk = chunk != nullptr && chunk->restype == 310;
        if (hasChunk) {
            const int bytes = chunk->resval.rbinary.clen;
            // Only whole 4-byte integers count: 14 bytes give 3, and the last 2 bytes are ignored.
            const int integers = bytes > 0 ? bytes / 4 : 0;
            const auto *data = reinterpret_cast<const unsigned char *>(chunk->resval.rbinary.buf);
            auto integerAt = [&](int i) {
                // Builds the number from single bytes, low byte first, so neither the alignment of
                // the data nor the machine's byte order matters. The bytes 01 02 00 00 give 513.
                const unsigned char *at = data + 4 * i;
                return static_cast<std::uint32_t>(at[0] | (at[1] << 8) | (at[2] << 16)
                                                  | (static_cast<std::uint32_t>(at[3]) << 24));
            };
            if (integers > 0 && data != nullptr) {
                // The first integer is the count of integers including itself, so m of 3 means two
                // flags, for dashes 0 and 1. The loop is also bound by the dashes present and by
                // the integers really there, since the stored count may not match either.
                const int m = static_cast<int>(integerAt(0));
                (void)assertWriteEnabled(true, true);
                for (int i = 0; i < m_dashes.length() && i < m - 1 && i + 1 < integers; ++i)
                    m_dashes[i].flags = static_cast<std::uint16_t>(integerAt(i + 1) & 0xFFFF);
            }
        }
        // The rest of the chain is noted and then cut off behind the marker and its data, because
        // ktutRelRb frees everything that is still linked.
        resbuf *after = hasChunk ? chunk->rbnext : marker->rbnext;
        if (hasChunk)
            chunk->rbnext = nullptr;
        else
            marker->rbnext = nullptr;
        // Closes the gap. When the marker was the first node, the chain now starts at what
        // followed it.
        if (before != nullptr)
            before->rbnext = after;
        else
            chain = after;
        ktutRelRb(marker);
        if (hasChunk) {
            if (chain != nullptr)
                (void)xrecord->setFromRbChain(*chain, database());
            else
                eraseRecord = true;
        }
    }
    // The xrecord takes its own copy in setFromRbChain, so the remaining chain is freed here in
    // either case.
    if (chain != nullptr)
        ktutRelRb(chain);
    // Nothing but the linetype data was in the xrecord, so it goes as a whole. The dictionary is
    // closed before the extension dictionary is released.
    if (eraseRecord) {
        dropRoundTrip(dictionaryObject, xrecord);
        (void)dictionaryObject->close();
        (void)releaseExtensionDictionary();
        return Tavo::eOk;
    }
    (void)entry->close();
    (void)dictionaryObject->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                               KtDbObject *&replaceObj,
                                                               KtDbObjectId &replaceId,
                                                               bool &exchangeXData)
{
    return KtDbSymbolTableRecordImp::decomposeForSave(version, replaceObj, replaceId,
                                                      exchangeXData);
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLinetypeTableRecordImp::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = KtDbImpObject::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || auditInfo == nullptr)
        return result;
    const bool fixing = auditInfo->fixErrors();
    KtDbObject *record = facade();
    int errors = 0;

    // Changes need write access: a record open for read is upgraded for them.
    auto change = [&](auto &&apply) {
        // Remembers how the record was open, so that only an upgrade made here is taken back. If
        // the upgrade fails, apply does not run and the record stays as it was.
        const bool wasReadOnly = !isWriteEnabled();
        if (wasReadOnly && record->upgradeOpen() != Tavo::eOk)
            return;
        (void)assertWriteEnabled(true, true);
        apply();
        if (wasReadOnly)
            (void)record->downgradeOpen();
    };

    // A single dash makes no pattern, so the repair turns the record into a continuous one: no
    // dashes and a length of zero. Resetting the length here also keeps the length check below
    // from reporting the same record again.
    if (m_dashes.length() == 1) {
        auditInfo->printError(record, L"Dash Count Less than 2", L"Invalid",
                              ktdbGetSymbolSvc()->linetypeContinuousName());
        ++errors;
        if (fixing)
            change([&] {
                setDashCount(0, false);
                m_patternLength = 0.0;
            });
    } else {
        // Any combination of the defined bits is valid, the upright bit included; only an
        // element with a bit beyond them is bad.
        constexpr int kDefinedFlags = KtGiLinetypeDash::kUcsOriented | KtGiLinetypeDash::kText
                                      | KtGiLinetypeDash::kShape | KtGiLinetypeDash::kUpright;
        for (int i = 0; i < m_dashes.length(); ++i) {
            // Comparing with the combined mask works only while the defined bits are the lowest
            // ones without a gap. A new flag must be added to kDefinedFlags, or elements that use
            // it will be reset.
            if (m_dashes[i].flags <= kDefinedFlags)
                continue;
            const KtString validation = ktdbFormatErrMessage(L"Not <= %d", kDefinedFlags);
            const KtString fix = ktdbFormatErrMessage(L"Set to %d", 0);
            auditInfo->printError(record, L"Bad complex linetype element type",
                                  validation.kwszPtr(), fix.kwszPtr());
            ++errors;
            // The whole element is blanked, its length, style and text included, and not only the
            // flags.
            if (fixing)
                change([&] { m_dashes[i] = KtGiLinetypeDash(); });
        }
    }
    // Runs after the dash checks, so it sees the dash count as repaired. A record with dashes may
    // have any length here.
    if (m_dashes.length() == 0 && (m_patternLength != 0.0 || std::isnan(m_patternLength))) {
        const KtString validation = ktdbFormatErrMessage(L"Not %g", 0.0);
        const KtString fix = ktdbFormatErrMessage(L"Set to %g", 0.0);
        auditInfo->printError(record, L"Continuous pattern length is not zero",
                              validation.kwszPtr(), fix.kwszPtr());
        ++errors;
        if (fixing)
            change([&] { m_patternLength = 0.0; });
    }
    const wchar_t *description = m_description.kwszPtr();
    bool unprintable = false;
    for (const wchar_t *c = description; *c != L'\0'; ++c) {
        // Control characters 1 to 31 count as unprintable, tab and line feed among them; a space
        // is 32 and passes.
        if (*c >= 1 && *c <= 31)
            unprintable = true;
    }
    if (unprintable) {
        ++errors;
        if (fixing) {
            // The cleaned text is built completely before it is assigned, because description
            // points into the string that the assignment replaces. "Gas" and "line" with a tab
            // between them become "Gasline".
            std::wstring cleaned;
            for (const wchar_t *c = description; *c != L'\0'; ++c) {
                if (*c > 31)
                    cleaned.push_back(*c);
            }
            change([&] { m_description = cleaned.c_str(); });
        }
        // Printed after the repair, so the message shows the cleaned description when fixing
        // succeeded and the stored one otherwise.
        auditInfo->printError(record, L"Description unprintable", m_description.kwszPtr(), nullptr);
    }

    if (errors == 0)
        return result;
    auditInfo->errorsFound(errors);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    // A base result that ranks at least as high as eFixedAllErrors is passed on, so a more serious
    // outcome is not hidden by the repairs made here.
    return result >= Tavo::eFixedAllErrors ? result : Tavo::eFixedAllErrors;
}
