// Layer records on file: DWG of every version, DXF and R12 DXF, and the round trip of newer
// properties through a save in an older version.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGiLineAttrUtils.h"
#include "KtString.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {

// These are the names as they stand after decomposeForSave has cut the leading asterisk.
// composeForLoad looks for them and puts the asterisk back, so "*ADSK_SYSTEM_LIGHTS" travels as
// "ADSK_SYSTEM_LIGHTS".
constexpr const wchar_t *kLayerFilingSystemLights = L"ADSK_SYSTEM_LIGHTS";
constexpr const wchar_t *kLayerFilingConstraints = L"ADSK_CONSTRAINTS";

/// The standard lineweights in index order.
constexpr short kLayerFilingStandardWeights[] = {0,  5,   9,   13,  15,  18,  20,  25,
                                                 30, 35,  40,  50,  53,  60,  70,  80,
                                                 90, 100, 106, 120, 140, 158, 200, 211};

/// Exact comparison.
bool layerFilingSameText(const wchar_t *a, const wchar_t *b)
{
    // A null pointer counts as empty text, so null and L"" compare as equal, and upper and lower
    // case differ.
    return std::wcscmp(a ? a : L"", b ? b : L"") == 0;
}

int layerFilingDwgVersion(const KtDbDwgFiler *filer)
{
    // The status of the call is ignored. If the filer leaves the variables alone, the record is
    // filed in the current layout.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int layerFilingDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

/// The round-trip index of a lineweight: 0 for 0 and for weights outside the table.
int layerRoundTripWeightIndex(int weight)
{
    // The two negative weights have slots of their own behind the table. -3 has none here:
    // decomposeForSave leaves the entry out for it.
    if (weight == -1)
        return 29;
    if (weight == -2)
        return 30;
    // Starts at 1 because slot 0 holds weight 0, which the fallback below answers as well. Weight
    // 30 gives 8; a weight such as 33 that is not in the table gives 0.
    for (int i = 1; i < 24; ++i) {
        if (kLayerFilingStandardWeights[i] == weight)
            return i;
    }
    return 0;
}

/// The lineweight of a round-trip index.
int layerRoundTripWeight(int index)
{
    // Undoes layerRoundTripWeightIndex for table weights: index 8 gives 30 again.
    if (index >= 0 && index < 24)
        return kLayerFilingStandardWeights[index];
    // The whole range 24 to 29 reads as -1, although the writing side produces just 29 for it.
    if (index >= 24 && index <= 29)
        return -1;
    if (index == 30)
        return -2;
    if (index == 31)
        return -3;
    // Reached for a negative index or one above 31, which can come from a damaged or foreign
    // entry.
    return -1;
}

/// Appends a (key, value) entry to a chain held by head and tail.
void layerFilingAppendEntry(resbuf *&head, resbuf *&tail, const wchar_t *key, resbuf *value)
{
    // The marker with the key has to come directly before its value, since the entries are later
    // looked up by key with the value item behind it.
    KtDbSymbolTableRecordImp::appendRoundTripMarker(head, tail, key);
    KtDbSymbolTableRecordImp::appendRoundTrip(head, tail, value);
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayerTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The base class part comes first. The order of the fields from here on is the file layout,
    // and dwgInFields must be changed in step with it.
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = layerFilingDwgVersion(filer);
    // Below 22 the layout has four separate booleans and no room for plottability, lineweight or
    // plot style. decomposeForSave puts those three into round-trip entries for targets up to 21.
    if (version < 22) {
        (void)filer->writeBool((flags() & kFrozen) != 0);
        (void)filer->writeBool((m_layerFlags & kOff) != 0);
        (void)filer->writeBool((flags() & kFrozenInNewViewports) != 0);
        (void)filer->writeBool((flags() & kLocked) != 0);
    } else {
        int index = KtGiLineAttrUtils::ktgiLineWeightToIndex(
                static_cast<KtDb::LineWeight>(m_lineWeight));
        // The index gets five bits in the word below. A value outside 0 to 31 would run into other
        // bits, so it is replaced by 31.
        if (index < 0 || index > 31)
            index = 31;
        // Bits 0 to 4 hold the flags and bits 5 to 9 the lineweight index. A locked, plottable
        // layer with index 8 gives 0x08 | 0x10 | 0x100 = 0x118. The largest value is 0x3FF, so the
        // cast to short loses nothing.
        int word = 0;
        if (flags() & kFrozen)
            word |= 0x01;
        if (m_layerFlags & kOff)
            word |= 0x02;
        if (flags() & kFrozenInNewViewports)
            word |= 0x04;
        if (flags() & kLocked)
            word |= 0x08;
        if (m_layerFlags & kPlottable)
            word |= 0x10;
        word |= index << 5;
        (void)filer->writeInt16(static_cast<short>(word));
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_plotStyleId));
    }
    (void)m_color.dwgOut(filer);
    // The material stands between the colour and the linetype, not at the end; a reader that skips
    // the version test would take it for the linetype.
    if (version >= 26)
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_materialId));
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_linetypeId));
    if (version >= 30)
        (void)filer->writeHardPointerId(KtDbHardPointerId(m_extraRef));
    // The results of the single writes are dropped above; a failure among them is reported through
    // the filer's own status.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    // Reads in exactly the order dwgOutFields writes, with the same tests on 22, 26 and 30. A read
    // that fails ends the method at once with its status.
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    const int version = layerFilingDwgVersion(filer);
    // Starts from the flags the record has, so a bit that the layout does not carry keeps its
    // value. Below 22 that is the case for kPlottable.
    std::uint8_t byte = flagByte();
    // Clears as well as sets: a flag that is off in the file must also go off in a record that had
    // it on.
    auto setBit = [&byte](std::uint8_t bit, bool on) {
        byte = static_cast<std::uint8_t>(on ? (byte | bit) : (byte & ~bit));
    };
    if (version < 22) {
        bool frozen = false, off = false, frozenNew = false, locked = false;
        if ((es = filer->readBool(&frozen)) != Tavo::eOk
            || (es = filer->readBool(&off)) != Tavo::eOk
            || (es = filer->readBool(&frozenNew)) != Tavo::eOk
            || (es = filer->readBool(&locked)) != Tavo::eOk)
            return es;
        // The bits are touched once the four reads have succeeded, so a failure halfway leaves the
        // flags as they were.
        setBit(kFrozen, frozen);
        setBit(kOff, off);
        setBit(kFrozenInNewViewports, frozenNew);
        setBit(kLocked, locked);
    } else {
        short word = 0;
        if ((es = filer->readInt16(&word)) != Tavo::eOk)
            return es;
        setBit(kFrozen, (word & 0x01) != 0);
        setBit(kOff, (word & 0x02) != 0);
        setBit(kFrozenInNewViewports, (word & 0x04) != 0);
        setBit(kLocked, (word & 0x08) != 0);
        setBit(kPlottable, (word & 0x10) != 0);
        // The mask drops the sign bits that the shift drags in when the word is negative. For
        // 0x118 the shift gives 8, the index that went in.
        m_lineWeight = KtGiLineAttrUtils::ktgiIndexToLineWeight(
                static_cast<signed char>((word >> 5) & 0x1F));
        KtDbHardPointerId plotStyle;
        if ((es = filer->readHardPointerId(&plotStyle)) != Tavo::eOk)
            return es;
        m_plotStyleId = plotStyle;
    }
    // The collected bits are applied in one go, after the branch for either layout has read its
    // values.
    applyFlagByte(byte);
    KtCmColor color;
    if ((es = color.dwgIn(filer)) != Tavo::eOk)
        return es;
    // ByBlock is not kept as a layer's colour; index 7 takes its place.
    if (color.isByBlock())
        (void)color.setColorIndex(7);
    // The colour is read into a local first, so a failed read does not disturb m_color.
    m_color = color;
    KtDbHardPointerId id;
    if (version >= 26) {
        if ((es = filer->readHardPointerId(&id)) != Tavo::eOk)
            return es;
        m_materialId = id;
    }
    if ((es = filer->readHardPointerId(&id)) != Tavo::eOk)
        return es;
    m_linetypeId = id;
    if (version >= 30) {
        if ((es = filer->readHardPointerId(&id)) != Tavo::eOk)
            return es;
        m_extraRef = id;
    }
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

namespace {
/// The name of the linetype record of id; empty when it does not open.
KtString layerFilingLinetypeName(KtDbObjectId id)
{
    KtString name;
    KtDbObject *object = nullptr;
    // On failure the empty name is returned and the DXF writers put it into group 6 as it is. An
    // object that did open is closed below even if it is no symbol table record.
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return name;
    if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}
} // namespace

Tavo::ErrorStatus KtDbLayerTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // Writes the groups that dxfInFields takes back. Readers go by group code, but 62 has to come
    // before 420: reading 62 replaces the colour by an index colour, and 420 then sets the true
    // colour over it.
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = layerFilingDxfVersion(filer);
    (void)filer->writeInt16(62, getLayerColorIndex(true));
    // Group 62 is written for every version; the true colour is added from 24 on, and just for
    // colours set by value. The mask removes the top byte of the colour word: 0xC2FF8000 is
    // written as 0x00FF8000, which is 16744448.
    if (version >= 24 && m_color.colorMethod() == KtCmEntityColor::kByColor) {
        (void)filer->writeInt32(420, static_cast<int>(m_color.color() & 0x00FFFFFF));
        const int keyLength = m_color.dictionaryKeyLength();
        if (keyLength > 0) {
            KtString key;
            // One character more than the key length, for the terminator. The buffer starts
            // zeroed, so a key that is not filled in reads as empty and group 430 is left out.
            std::wstring buffer(static_cast<size_t>(keyLength) + 1, L'\0');
            m_color.getDictionaryKey(&buffer[0]);
            if (buffer[0] != L'\0')
                (void)filer->writeString(430, buffer.c_str());
        }
    }
    (void)filer->writeString(6, layerFilingLinetypeName(m_linetypeId).kwszPtr());
    // The groups below start with version 22; an older target gets those properties through the
    // entries of decomposeForSave.
    if (version < 22)
        return filer->filerStatus();
    const bool plottable = isPlottable();
    // A plottable layer may go without group 290, unless the filer type is 3 or default values are
    // asked for. dxfInFields leaves the plottable bit alone when the group is missing. A layer
    // that does not plot has the group written in every case.
    if (filer->filerType() == 3 || !plottable || filer->includesDefaultValues())
        (void)filer->writeBool(290, plottable);
    (void)filer->writeInt16(370, static_cast<short>(m_lineWeight));
    (void)filer->writeObjectId(390, plotStyleNameId());
    if (version >= 26)
        (void)filer->writeObjectId(347, m_materialId);
    if (version >= 30)
        (void)filer->writeObjectId(348, m_extraRef);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    // This form carries just colour and linetype besides the base class groups; the reader for it
    // is dxfInFields_R12.
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(62, getLayerColorIndex(true));
    (void)filer->writeString(6, layerFilingLinetypeName(m_linetypeId).kwszPtr());
    return filer->filerStatus();
}

namespace {
/// The linetype called name in db's table; null when missing.
KtDbObjectId layerFilingLinetypeByName(KtDbDatabase *db, const wchar_t *name)
{
    KtDbObjectId id;
    KtDbSymbolTable *table = nullptr;
    // With no database, no name or no linetype table the null id is returned, which the caller
    // takes as "leave the linetype alone".
    if (!db || !name || db->getLinetypeTable(table) != Tavo::eOk)
        return id;
    (void)table->getAt(name, id, false);
    (void)table->close();
    return id;
}
} // namespace

// Handles the groups that both DXF readers share. True means the group is used up, even if its
// value was of no use; false lets dxfInFields try its own groups, while dxfInFields_R12 drops the
// group.
bool KtDbLayerTableRecordImp::readCommonDxfGroup(const resbuf &rb, KtDbDatabase *db)
{
    switch (rb.restype) {
    case 2:
        if (rb.resval.rstring)
            (void)_rawSetName(rb.resval.rstring);
        return true;
    case 6: {
        const KtDbObjectId id = layerFilingLinetypeByName(db, rb.resval.rstring);
        // A linetype name that is not in the table leaves the current linetype in place instead of
        // clearing it.
        if (!id.isNull())
            setLinetypeObjectId(id);
        return true;
    }
    case 62: {
        int index = rb.resval.rint;
        // The sign of group 62 carries the off state: -3 means colour 3 with the layer off, 3 the
        // same colour with the layer on. The sign must be read before it is removed.
        setIsOff(index < 0);
        if (index < 0)
            index = -index;
        // Checked after the sign is gone, so it covers both directions: 300 and -300 both end as
        // 256. The index is an int, so even -32768 can be negated without overflow.
        if (index > 257)
            index = 256;
        KtCmColor color = m_color;
        (void)color.setColorIndex(static_cast<unsigned short>(index));
        m_color = color;
        return true;
    }
    // The flags are taken from the low eight bits; higher bits of the group are cut off.
    case 70:
        (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint & 0xFF));
        return true;
    default:
        return false;
    }
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the layer's own subclass section there is nothing more to read. That is no error,
    // and the layer's fields keep their values.
    if (!filer->atSubclassData(L"AcDbLayerTableRecord"))
        return Tavo::eOk;
    // A record read from a file joins the database after its groups: its linetype is looked up
    // in the database being read.
    KtDbDatabase *db = database() ? database() : filer->database();
    resbuf rb{};
    // The loop ends at the first read that does not succeed, be it the end of the data or a
    // failure; the filer's status at the end tells the two apart.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (!readCommonDxfGroup(rb, db)) {
            switch (rb.restype) {
            case 290:
                setIsPlottableBit(rb.resval.rint != 0);
                break;
            case 347:
            case 348:
            case 390: {
                KtDbObjectId id;
                (void)ktdbGetObjectId(id, rb.resval.rlname);
                // The three references arrive in the same form and differ just in the member they
                // go to.
                if (rb.restype == 347)
                    m_materialId = id;
                else if (rb.restype == 348)
                    m_extraRef = id;
                else
                    m_plotStyleId = id;
                break;
            }
            case 370:
                // DXF holds the lineweight itself, not the table index that DWG packs into its
                // word.
                m_lineWeight = static_cast<short>(rb.resval.rint);
                break;
            // The loop has already consumed this group. It is put back so that the colour can read
            // it; otherwise dxfIn would start with the group after it.
            case 420:
                (void)filer->pushBackItem();
                (void)m_color.dxfIn(filer, 0);
                break;
            // Unknown groups are passed over, so a record with additional groups still loads.
            default:
                break;
            }
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *db = database() ? database() : filer->database();
    resbuf rb{};
    // Groups that readCommonDxfGroup does not know are dropped here, as its answer is ignored.
    while (readR12Group(filer, L"AcDbLayerTableRecord", rb)) {
        (void)readCommonDxfGroup(rb, db);
    }
    return filer->filerStatus();
}

// ---- Older versions -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayerTableRecordImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                            KtDbObject *&replaceObj,
                                                            KtDbObjectId &replaceId,
                                                            bool &exchangeXData)
{
    // Prepares the live record for an older layout in three steps: a name with a leading asterisk
    // is replaced, properties the target cannot hold go into a round-trip xrecord, and certain
    // xdata is reduced. composeForLoad undoes the first two, both on this same record after the
    // save and on one read from the file.
    const int target = static_cast<int>(version);
    if (target <= 25) {
        (void)assertWriteEnabled(true, true);
        KtString name;
        (void)getName(name);
        if (!name.isEmpty() && name.kwszPtr()[0] == L'*') {
            KtString rest(name.kwszPtr() + 1);
            // No RestoreNote is made for this case, so the generated name stays on the live record
            // as well.
            if (rest.isEmpty()) {
                // A layer named "*" alone gets a made-up name rather than being erased.
                (void)setName(ktdbAuditGenName(objectId()).kwszPtr());
            } else {
                // The note must be filled before the description and flags are changed below;
                // taken later, it would hold the replacements.
                RestoreNote note;
                note.name = name;
                note.flags = flagByte();
                wchar_t *oldDescription = description();
                // Kept apart from the text because "no description" and "empty description" are
                // restored in different ways.
                note.hasDescription = oldDescription != nullptr;
                if (oldDescription)
                    note.description = oldDescription;
                // The buffer from description() belongs to the caller and is released once the
                // text is copied.
                ktutDelBuffer(reinterpret_cast<void *&>(oldDescription));
                if (layerFilingSameText(rest.kwszPtr(), kLayerFilingSystemLights)) {
                    (void)setDescription(L"Special layer for system lights, do not use");
                    applyFlagByte(static_cast<std::uint8_t>(flagByte() | kFrozen | kLocked));
                }
                KtString candidate = rest;
                KtDbObject *owner = nullptr;
                KtDbSymbolTable *table = nullptr;
                const Tavo::ErrorStatus opened =
                        ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead);
                if (opened == Tavo::eOk)
                    table = KtDbSymbolTable::cast(owner);
                else if (!ownerId().isNull())
                    // The table may be open for write already: ask it as it is.
                    table = KtDbSymbolTable::cast(static_cast<KtDbStub *>(ownerId())->object());
                // Numbers are added to the original rest, not to the last try: with "Walls" and
                // "Walls1" taken the result is "Walls2", not "Walls11". Without a table the rest
                // is used as it is.
                for (int n = 1; table && table->has(candidate.kwszPtr()) && n < 100000; ++n)
                    candidate = ktdbFormatErrMessage(L"%ls%d", rest.kwszPtr(), n);
                // Closes the table just if it was opened here; one that was already open belongs
                // to whoever opened it.
                if (opened == Tavo::eOk)
                    (void)owner->close();
                // savedAs records the name that was really given, as composeForLoad compares
                // against it. If the rename is refused, no note is kept.
                if (setName(candidate.kwszPtr()) == Tavo::eOk) {
                    note.savedAs = candidate;
                    m_restore.reset(new RestoreNote(note));
                }
            }
        }

        resbuf *head = nullptr;
        resbuf *tail = nullptr;
        // Matches the test for versions below 22 in the writers, which leave out these three
        // properties.
        if (target <= 21) {
            // -3 gets no entry, and a missing entry leaves the lineweight alone on the way back.
            if (m_lineWeight != -3)
                layerFilingAppendEntry(head, tail, L"LINEWEIGHT", [&] {
                    resbuf *rb = ktutNewRb(280);
                    // Stores the round-trip index, not the weight: 30 is kept as 8 and -1 as 29.
                    rb->resval.rint = static_cast<short>(layerRoundTripWeightIndex(m_lineWeight));
                    return rb;
                }());
            wchar_t *styleName = plotStyleName();
            // The plot style "Normal" is not recorded, nor is a missing one.
            if (styleName && std::wcscmp(styleName, L"Normal") != 0)
                layerFilingAppendEntry(head, tail, L"PLOTSTYLENAMESTR",
                                       ktutBuildList(1, styleName, RB_NONE));
            ktutDelBuffer(reinterpret_cast<void *&>(styleName));
            // Recorded just for a layer that does not plot; the absence of the entry stands for
            // plottable.
            if (!isPlottable()) {
                resbuf *rb = ktutNewRb(280);
                rb->resval.rint = 0;
                layerFilingAppendEntry(head, tail, L"PLOTBIT", rb);
            }
        }
        if (target <= 23 && m_color.colorMethod() == KtCmEntityColor::kByColor) {
            resbuf *aci = ktutNewRb(70);
            // The index found for the true colour is kept beside it. On return composeForLoad
            // compares it with the layer's index to see whether the colour was edited in the
            // meantime.
            aci->resval.rint =
                    KtCmEntityColor::lookUpACI(m_color.red(), m_color.green(), m_color.blue());
            layerFilingAppendEntry(head, tail, L"COLORACI", aci);
            resbuf *word = ktutNewRb(90);
            // The complete colour word goes in, with the top byte that group 420 drops, as
            // setColor gets it back whole.
            word->resval.rlong = static_cast<std::int32_t>(m_color.color());
            layerFilingAppendEntry(head, tail, L"COLORTRUE", word);
            if (m_color.hasColorName() && m_color.colorName())
                layerFilingAppendEntry(head, tail, L"COLORNAME",
                                       ktutBuildList(1, m_color.colorName(), RB_NONE));
        }
        // The material reference is filed from 26 on, so it needs an entry for each target handled
        // here, not just the oldest ones.
        if (!m_materialId.isNull()) {
            resbuf *material = ktutNewRb(340);
            (void)ktdbGetHqsName(material->resval.rlname, m_materialId);
            layerFilingAppendEntry(head, tail, L"MATERIAL", material);
        }
        // With nothing to preserve, no extension dictionary is created for the record.
        if (head) {
            KtDbObject *dictionary = nullptr;
            KtDbXrecord *xrecord = nullptr;
            // A dictionary the record has already stays once the entries are taken back:
            // the note goes into the file too, for the drawing read back from it. One that
            // holds the round-trip xrecord of an earlier save keeps that save's note.
            if (isOwnExtensionDictionary(extensionDictionary())) {
                resbuf *kept = ktutNewRb(280);
                kept->resval.rint = 1;
                layerFilingAppendEntry(head, tail, kKeptDictionaryKey, kept);
            }
            if (openRoundTrip(true, dictionary, xrecord) == Tavo::eOk) {
                mergeRoundTripEntries(xrecord, head, database());
                // The chain now belongs to the xrecord. Clearing head keeps the release below from
                // freeing it a second time; that release is for the case where the xrecord did not
                // open.
                head = nullptr;
                (void)xrecord->close();
                (void)dictionary->close();
            }
            (void)ktutRelRb(head);
        }
    }
    (void)KtDbSymbolTableRecordImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (target <= 21) {
        // xData() returns a list the caller must release, even though it serves here just to see
        // whether the data exists.
        resbuf *exempt = xData(L"ACAD_EXEMPT_FROM_CAD_STANDARDS");
        if (exempt) {
            (void)ktutRelRb(exempt);
            // A list with the application name and nothing after it replaces the full data.
            resbuf *bare = ktutBuildList(1001, L"ACAD_EXEMPT_FROM_CAD_STANDARDS", RB_NONE);
            (void)setXData(bare, false);
            (void)ktutRelRb(bare);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerTableRecordImp::composeForLoad(KtDbObject *object, int fileType,
                                                          KtDb::KtDbDwgVersion version)
{
    (void)KtDbSymbolTableRecordImp::composeForLoad(object, fileType, version);
    (void)assertWriteEnabled(true, true);

    // A live record renamed for a save in an older version takes its own state back.
    if (m_restore) {
        // The note is copied and then dropped before use, so it serves once, even if the name no
        // longer matches.
        const RestoreNote note = *m_restore;
        m_restore.reset();
        KtString name;
        (void)getName(name);
        // If the layer was given another name since the save, that name and the present state win.
        // The flags and description go back just when the old name could be set.
        if (layerFilingSameText(name.kwszPtr(), note.savedAs.kwszPtr())
            && setName(note.name.kwszPtr()) == Tavo::eOk) {
            applyFlagByte(note.flags);
            if (note.hasDescription) {
                (void)setDescription(note.description.kwszPtr());
            } else {
                // The layer had no description before the save, so the data is removed rather than
                // set to an empty text.
                resbuf *bare = ktutBuildList(1001, L"AcAecLayerStandard", RB_NONE);
                if (resbuf *had = xData(L"AcAecLayerStandard")) {
                    (void)ktutRelRb(had);
                    (void)setXData(bare, false);
                }
                (void)ktutRelRb(bare);
            }
        }
    }

    KtString name;
    (void)getName(name);
    if (layerFilingSameText(name.kwszPtr(), L"*LayerNameForDynamicConstraint")) {
        (void)setName(L"*ADSK_CONSTRAINTS");
    } else if (layerFilingSameText(name.kwszPtr(), kLayerFilingSystemLights)
               || layerFilingSameText(name.kwszPtr(), kLayerFilingConstraints)) {
        (void)setDescription(L"");
        // Reverses what the save did to the system lights layer, for a record read from a file,
        // which has no RestoreNote. A live record restored above already has its asterisk again
        // and does not match these names.
        applyFlagByte(static_cast<std::uint8_t>(flagByte() & ~(kFrozen | kLocked)));
        KtString hidden(L"*");
        hidden.append(name);
        (void)setName(hidden.kwszPtr());
    }

    KtDbObject *dictionary = nullptr;
    KtDbXrecord *xrecord = nullptr;
    // The annotation scale is kept in the same dictionary, so without one there is no scale to
    // follow either.
    if (getXDictionaryId().isNull())
        return Tavo::eOk;
    // A dictionary without the round-trip xrecord is the drawing's own, even when empty.
    if (openRoundTrip(false, dictionary, xrecord) != Tavo::eOk) {
        followAnnotationScale();
        return Tavo::eOk;
    }
    Tavo::ErrorStatus result = Tavo::eOk;
    // Takes the value item of key out of the data; null when the key is absent; sets result
    // and answers null for a value of another group.
    auto take = [&](const wchar_t *key, short group, bool &found) -> resbuf * {
        resbuf *value = takeRoundTripEntry(xrecord, database(), key, group, found);
        // A key that is found but yields no value item had one of the wrong group; the error stops
        // the later steps.
        if (value == nullptr && found)
            result = Tavo::eInvalidResBuf;
        return value;
    };
    // Fetches the chain anew at each call, because every take may have shortened it.
    auto dataLeft = [&] {
        resbuf *chain = nullptr;
        (void)xrecord->rbChain(&chain, database());
        const bool left = chain != nullptr;
        (void)ktutRelRb(chain);
        return left;
    };

    bool found = false;
    bool keepDictionary = false;
    // Taken first, so that the decision about the dictionary is known even if a later entry is
    // faulty, and so that the marker does not count as data left over.
    if (resbuf *value = take(kKeptDictionaryKey, 280, found)) {
        keepDictionary = value->resval.rint != 0;
        (void)ktutRelRb(value);
    }
    if (resbuf *value = take(L"LINEWEIGHT", 280, found)) {
        // The index written by the save is turned back into a weight: 8 becomes 30, 29 becomes -1.
        m_lineWeight = layerRoundTripWeight(static_cast<unsigned char>(value->resval.rint));
        (void)ktutRelRb(value);
    }
    if (result == Tavo::eOk) {
        if (resbuf *value = take(L"PLOTSTYLENAMESTR", 1, found)) {
            (void)setPlotStyleName(value->resval.rstring);
            (void)ktutRelRb(value);
        }
    }
    if (result == Tavo::eOk) {
        if (resbuf *value = take(L"PLOTBIT", 280, found)) {
            setIsPlottableBit(value->resval.rint != 0);
            (void)ktutRelRb(value);
        }
    }
    if (result == Tavo::eOk && dataLeft()) {
        // Without a COLORACI entry the saved index equals the present one, and the colour counts
        // as unchanged.
        int savedIndex = colorIndex();
        if (resbuf *value = take(L"COLORACI", 70, found)) {
            savedIndex = value->resval.rint;
            (void)ktutRelRb(value);
        }
        // If the save recorded index 30 and the layer still has 30, the true colour is restored.
        // If it now has 5, someone chose 5 and it stays; the entries are taken out all the same so
        // that they do not linger.
        const bool unchanged = savedIndex == colorIndex();
        if (result == Tavo::eOk) {
            if (resbuf *value = take(L"COLORTRUE", 90, found)) {
                if (unchanged) {
                    KtCmColor color;
                    (void)color.setColor(static_cast<unsigned int>(value->resval.rlong));
                    m_color = color;
                }
                (void)ktutRelRb(value);
            }
        }
        if (result == Tavo::eOk) {
            if (resbuf *value = take(L"COLORNAME", 1, found)) {
                // The name has to follow COLORTRUE, since that step replaces m_color as a whole
                // and would wipe out a name set earlier.
                if (unchanged)
                    (void)m_color.setNames(value->resval.rstring, nullptr);
                (void)ktutRelRb(value);
            }
        }
        if (result == Tavo::eOk) {
            if (resbuf *value = take(L"MATERIAL", 340, found)) {
                KtDbObjectId id;
                (void)ktdbGetObjectId(id, value->resval.rlname);
                m_materialId = id;
                (void)ktutRelRb(value);
            }
        }
    }
    // The xrecord is dropped when it is empty and no entry was faulty. Otherwise it is closed and
    // keeps what is left in it.
    if (result == Tavo::eOk && !dataLeft())
        dropRoundTrip(dictionary, xrecord, !keepDictionary);
    else
        (void)xrecord->close();
    (void)dictionary->close();
    // The dictionary that held only the round-trip xrecord goes with it, unless the record
    // had it before the save that put the xrecord there.
    if (!keepDictionary)
        (void)releaseExtensionDictionary();
    // Skipped after a faulty entry, so that the current layer of the drawing is not switched on
    // the strength of a partial load.
    if (result == Tavo::eOk)
        followAnnotationScale();
    return result;
}

// Moves the drawing off a layer that belongs to an annotation scale: if this record is the current
// layer, the layer noted beside the scale becomes current.
void KtDbLayerTableRecordImp::followAnnotationScale()
{
    KtDbDatabase *db = database();
    KtDbObjectId kept;
    if (!db || KtdbGetScaleFromLayer(facade(), &kept).isNull() || !isCurrentLayer())
        return;
    // The noted layer may be absent or erased by now; layer zero is then made current.
    if (kept.isValid() && !kept.isErased())
        (void)db->setClayer(kept);
    else
        (void)db->setClayer(db->layerZero());
}

// Answers the scale id noted in the object's extension dictionary, or null if a step on the way
// fails. layerId is optional and is left untouched unless a layer is noted after a valid scale, so
// callers should pass in a null id.
KtDbObjectId KtdbGetScaleFromLayer(KtDbObject *object, KtDbObjectId *layerId)
{
    KtDbObjectId scale;
    if (!object)
        return scale;
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    KtDbObject *dictionary = nullptr;
    if (dictionaryId.isNull() || dictionaryId.isErased()
        || ktdbOpenKtDbObject(dictionary, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return scale;
    KtDbObject *entry = nullptr;
    KtDbDictionary *entries = KtDbDictionary::cast(dictionary);
    if (entries
        && entries->getAt(L"ASDK_XREC_ANNO_SCALE_INFO", entry, KtDb::kForRead) == Tavo::eOk) {
        resbuf *chain = nullptr;
        if (const KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
            (void)xrecord->rbChain(&chain, object->database());
        // The first item of the chain is skipped; the second holds the scale and the third, if
        // present, the layer.
        const resbuf *second = chain ? chain->rbnext : nullptr;
        // The order of the tests matters: the call in the middle fills scale, and the null test
        // and the layer lookup depend on it.
        if (second && ktdbGetObjectId(scale, second->resval.rlname) == Tavo::eOk && !scale.isNull()
            && layerId && second->rbnext)
            (void)ktdbGetObjectId(*layerId, second->rbnext->resval.rlname);
        (void)ktutRelRb(chain);
        (void)entry->close();
    }
    (void)dictionary->close();
    return scale;
}
