// Entity properties older DWG versions have no field for (lineweight, true and colour-book
// colours, materials, shadow flags, visual styles) travel as round-trip records in the "ACAD"
// extended data, and are taken back from there after loading.

#include "KtCmColor.h"
#include "KtDbColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbOpenObjectAs.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <typeinfo>

namespace {

// The standard lineweights by their index in the round-trip code.
constexpr short kEntRtLineWeights[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                         53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

constexpr const wchar_t *kEntRtNoColorKey = L"$$NoName$$";

bool entRtIsMarker(const resbuf *rb, const wchar_t *marker)
{
    return rb && rb->restype == 1000 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, marker) == 0;
}

// The item before the first marker after the head; null when there is none.
resbuf *entRtBeforeMarker(resbuf *chain, const wchar_t *marker)
{
    for (resbuf *rb = chain; rb && rb->rbnext; rb = rb->rbnext)
        if (entRtIsMarker(rb->rbnext, marker))
            return rb;
    return nullptr;
}

// Unlinks and frees count items after before (fewer when the chain ends).
void entRtDropAfter(resbuf *before, int count)
{
    resbuf *first = before->rbnext;
    resbuf *last = first;
    for (int i = 1; i < count && last && last->rbnext; ++i)
        last = last->rbnext;
    if (!first)
        return;
    before->rbnext = last->rbnext;
    last->rbnext = nullptr;
    (void)ktutRelRb(first);
}

resbuf *entRtHandleItem(KtDbObjectId id)
{
    resbuf *rb = ktutNewRb(1005);
    if (rb != nullptr && ktdbSetObjectIdToResbuf(id, rb) != Tavo::eOk) {
        (void)ktutRelRb(rb);
        return nullptr;
    }
    return rb;
}

} // namespace

short KtDbEntityImp::roundTripLineWeightCode(int weight)
{
    if (weight == KtDb::kLnWtByBlock)
        return 128 + 30;
    if (weight == KtDb::kLnWtByLwDefault)
        return 128 + 31;
    for (int i = 0; i < 24; ++i)
        if (kEntRtLineWeights[i] == weight)
            return static_cast<short>(128 + i);
    return 128;
}

int KtDbEntityImp::lineWeightFromRoundTripCode(short code)
{
    const int index = (code & 0xFF) ^ 0x80;
    if (index < 24)
        return kEntRtLineWeights[index];
    if (index == 30)
        return KtDb::kLnWtByBlock;
    if (index == 31)
        return KtDb::kLnWtByLwDefault;
    return KtDb::kLnWtByLayer;
}

void KtDbEntityImp::appendRoundTripRecord(resbuf *items)
{
    if (items == nullptr)
        return;
    resbuf *acad = xData(L"ACAD");
    if (acad == nullptr)
        acad = ktutBuildList(1001, L"ACAD", RB_NONE);
    if (acad == nullptr) {
        (void)ktutRelRb(items);
        return;
    }
    ktutLastResBuf(acad)->rbnext = items;
    (void)setXData(acad, false);
    (void)ktutRelRb(acad);
}

bool KtDbEntityImp::needsRoundTripRecords(int version) const
{
    if (version < 17 || version > 27)
        return false;
    if (version <= 21 && m_lineWeight != KtDb::kLnWtByLayer)
        return true;
    if (version <= 23 && m_color.colorMethod() == KtCmEntityColor::kByColor)
        return true;
    // The material and visual styles are kept in the side record: an entity without one has
    // none of them.
    const RareData *rare = rarePointer();
    if (version <= 25
        && ((rare != nullptr && !rare->materialId.isNull()) || materialType() != 0
            || (m_flags & (kNoReceiveShadows | kNoCastShadows)) != 0))
        return true;
    if (rare != nullptr)
        for (int type = 0; type < 3; ++type)
            if (!rare->visualStyles[type].isNull())
                return true;
    return false;
}

bool KtDbEntityImp::leftAloneBySave(KtDb::KtDbDwgVersion version) const
{
    const int target = static_cast<int>(version);
    // An entity without the optional member holds no extension dictionary.
    return target > KtDb::kDwgAC1009
           && (!(presenceBits() & kHasXDictionary) || extensionDictionary().isNull())
           && heldContextData() == nullptr && !needsRoundTripRecords(target);
}

bool KtDbEntityImp::writeRoundTripRecords(int version)
{
    if (!needsRoundTripRecords(version))
        return false;
    KtDbDatabase *db = database();
    bool written = false;
    if (version >= 17 && version <= 21 && m_lineWeight != KtDb::kLnWtByLayer) {
        appendRoundTripRecord(ktutBuildList(1000, L"RTLwPs", 1070,
                                            roundTripLineWeightCode(m_lineWeight), RB_NONE));
        written = true;
    }
    if (version >= 17 && version <= 23 && m_color.colorMethod() == KtCmEntityColor::kByColor) {
        const bool book = !rareColorId().isNull();
        const unsigned char index =
                KtCmEntityColor::lookUpACI(m_color.red(), m_color.green(), m_color.blue());
        std::wstring key = kEntRtNoColorKey;
        if (book) {
            const KtCmColor named = color();
            const int length = named.dictionaryKeyLength();
            if (length > 0) {
                std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
                named.getDictionaryKey(&buffer[0]);
                key = buffer.c_str();
            }
        }
        appendRoundTripRecord(ktutBuildList(
                1000, L"RTTcAl", 1070, static_cast<short>(index | (book ? 0xD200 : 0x9200)), 1071,
                static_cast<long>(static_cast<int>(m_color.color())), 1000, key.c_str(), RB_NONE));
        written = true;
    }
    if (version >= 17 && version <= 25 && (!rareMaterialId().isNull() || materialType() != 0)) {
        const KtDbObjectId material = materialId();
        if (db == nullptr || material != db->byLayerMaterial()) {
            resbuf *record = ktutBuildList(1000, L"RTMaterial", RB_NONE);
            if (record != nullptr)
                record->rbnext = entRtHandleItem(material);
            appendRoundTripRecord(record);
            written = true;
        }
    }
    if (version >= 17 && version <= 25 && (m_flags & (kNoReceiveShadows | kNoCastShadows)) != 0) {
        appendRoundTripRecord(ktutBuildList(
                1000, L"RTShadowFlags", 1070,
                static_cast<short>(m_flags & (kNoReceiveShadows | kNoCastShadows)), RB_NONE));
        written = true;
    }
    static const wchar_t *const kStyleMarkers[3] = {L"RTVisualStyle", L"RTFaceStyle",
                                                    L"RTEdgeStyle"};
    for (int type = 0; type < 3; ++type) {
        if (version < 17 || version > 27 || rareVisualStyle(type).isNull())
            continue;
        resbuf *record = ktutBuildList(1000, kStyleMarkers[type], RB_NONE);
        if (record != nullptr)
            record->rbnext = entRtHandleItem(rareVisualStyle(type));
        appendRoundTripRecord(record);
        written = true;
    }
    return written;
}

Tavo::ErrorStatus KtDbEntityImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                  KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData)
{
    replaceObj = nullptr;
    replaceId.setNull();
    exchangeXData = false;
    const Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    const int fileType = db ? db->saveFileType() : 0;
    if (decomposeAnnotations(facade(), fileType, version))
        return Tavo::eOk;
    // A file that holds the per-scale data itself takes the records from the extension
    // dictionary: those added since the drawing was read are filed into it first.
    const int holdsFrom = fileType == 0 ? KtDb::kDwgAC1024 : KtDb::kDwgAC1021;
    if (static_cast<int>(version) >= holdsFrom && isAnnotative())
        (void)heldContextData()->saveToExtensionDictionary(facade());
    // DXF files of every version hold the properties themselves.
    if (static_cast<int>(version) >= 17 && db != nullptr && fileType == 0
        && writeRoundTripRecords(static_cast<int>(version)))
        takeBackAfterSave();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::composeForLoad(KtDbObject *object, int fileType,
                                                KtDb::KtDbDwgVersion version)
{
    // A stand-in that held an annotative entity's place in the file just written gives it
    // back and goes: only while the database takes a save back.
    if (const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
        db != nullptr && db->isTakingBackSave() && takeBackAnnotationsAfterSave())
        return Tavo::eOk;
    // Most entities read are of their own class and hold nothing beside their fields: no
    // extended data, no extension dictionary, no named colour and no per-scale records. Such an
    // entity has nothing to compose, as the steps below find one by one. Its implementation is
    // told from the plain one that placeholders have by the address of the type's record: the
    // class has its record once, in this library, and the names are not compared.
    if (object == facade() && isAnEntity() && !(presenceBits() & (kHasXData | kHasXDictionary))
        && !m_keepsContextData && rareColorId().isNull()
        && &typeid(*this) != &typeid(KtDbEntityImp))
        return Tavo::eOk;
    const Tavo::ErrorStatus es = KtDbImpObject::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    if (!rareColorId().isNull()) {
        KtDbColor *named = nullptr;
        if (ktdbOpenObjectAs(rareColorId(), named, KtDb::kForRead) == Tavo::eOk) {
            KtCmColor value;
            named->getColor(value);
            m_color = value.entityColor();
            (void)named->close();
        }
    }
    // Most entities read hold no extended data to look through.
    resbuf *acad = (presenceBits() & kHasXData) ? xData(L"ACAD") : nullptr;
    if (acad == nullptr) {
        if (m_keepsContextData)
            composeContextData(object);
        return Tavo::eOk;
    }
    bool changed = false;

    if (resbuf *before = entRtBeforeMarker(acad, L"RTLwPs")) {
        changed = true;
        const resbuf *value = before->rbnext->rbnext;
        if (value && value->restype == 1070) {
            m_lineWeight =
                    static_cast<std::int16_t>(lineWeightFromRoundTripCode(value->resval.rint));
            entRtDropAfter(before, 2);
        }
    }

    bool hatch = false;
    for (const resbuf *rb = acad; rb && !hatch; rb = rb->rbnext)
        hatch = entRtIsMarker(rb, L"HATCH");
    if (resbuf *before = hatch ? nullptr : entRtBeforeMarker(acad, L"ASC_BOUNDS")) {
        int count = 1;
        const resbuf *rb = before->rbnext->rbnext;
        if (rb != nullptr) {
            ++count;
            rb = rb->rbnext;
        }
        for (; rb
               && !(rb->restype == 1002 && rb->resval.rstring
                    && std::wcscmp(rb->resval.rstring, L"}") == 0);
             rb = rb->rbnext, ++count) {
            KtDbObjectId id;
            if (rb->restype == 1005 && ktdbGetObjectIdFromResbuf(id, rb, database()) == Tavo::eOk
                && !id.isNull())
                addPersistentReactor(id);
        }
        entRtDropAfter(before, rb ? count + 1 : count);
        changed = true;
    }

    if (resbuf *before = entRtBeforeMarker(acad, L"RTTcAl")) {
        const resbuf *flags = before->rbnext->rbnext;
        const resbuf *word = flags ? flags->rbnext : nullptr;
        if (!flags || flags->restype != 1070 || !word || word->restype != 1071) {
            entRtDropAfter(before, flags && flags->restype == 1070 ? 2 : 1);
        } else {
            const resbuf *key =
                    word->rbnext && word->rbnext->restype == 1000 ? word->rbnext : nullptr;
            const short value = flags->resval.rint;
            const unsigned int raw = static_cast<unsigned int>(word->resval.rlong);
            if (m_color.colorIndex() == (value & 0xFF)) {
                if ((value & 0x4000) != 0 && key && key->resval.rstring) {
                    restoreBookColor(key->resval.rstring, raw);
                } else {
                    (void)m_color.setColor(raw);
                }
            }
            entRtDropAfter(before, key ? 4 : 3);
        }
        changed = true;
    }

    if (resbuf *before = entRtBeforeMarker(acad, L"RTMaterial")) {
        const resbuf *value = before->rbnext->rbnext;
        if (value && value->restype == 1005) {
            KtDbObjectId id;
            (void)ktdbGetObjectIdFromResbuf(id, value, database());
            storeMaterialId(id);
            entRtDropAfter(before, 2);
            changed = true;
        }
    }
    if (resbuf *before = entRtBeforeMarker(acad, L"RTShadowFlags")) {
        const resbuf *value = before->rbnext->rbnext;
        if (value && value->restype == 1070) {
            m_flags = static_cast<std::uint8_t>((m_flags & ~(kNoReceiveShadows | kNoCastShadows))
                                                | (value->resval.rint & 3));
            entRtDropAfter(before, 2);
            changed = true;
        }
    }
    static const wchar_t *const kStyleMarkers[3] = {L"RTVisualStyle", L"RTFaceStyle",
                                                    L"RTEdgeStyle"};
    for (int type = 0; type < 3; ++type) {
        resbuf *before = entRtBeforeMarker(acad, kStyleMarkers[type]);
        const resbuf *value = before ? before->rbnext->rbnext : nullptr;
        if (value && value->restype == 1005) {
            KtDbObjectId id;
            (void)ktdbGetObjectIdFromResbuf(id, value, database());
            (void)setVisualStyle(id, type, false);
            entRtDropAfter(before, 2);
            changed = true;
        }
    }
    if (changed)
        (void)setXData(acad, false);
    (void)ktutRelRb(acad);
    composeContextData(object);
    return Tavo::eOk;
}

void KtDbEntityImp::composeContextData(KtDbObject *object)
{
    if (!m_keepsContextData)
        return;
    // A drawing being read may hold the entity on the layer of one of its scales; after a save
    // the records are only read again.
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    if (db != nullptr && !db->isTakingBackSave())
        composeAnnotationsFromSavefidelityRepresentation(object);
    else if (KtDbObjectContextDataManager *manager = contextDataManagerToRead(object))
        (void)manager->updateFromExtensionDictionary(object);
}

void KtDbEntityImp::restoreBookColor(const wchar_t *key, unsigned int word)
{
    KtDbDatabase *db = database();
    KtDbDictionary *colors = nullptr;
    if (db != nullptr && db->getColorDictionary(colors, KtDb::kForRead) == Tavo::eOk) {
        KtDbObjectId entry;
        const bool found = colors->getAt(key, entry) == Tavo::eOk && !entry.isNull();
        (void)colors->close();
        if (found) {
            storeColorId(entry);
            (void)m_color.setColor(word);
            return;
        }
    }
    KtCmColor value;
    (void)value.setColor(word);
    (void)value.setNamesFromDictionaryKey(key);
    const wchar_t *name = value.colorName();
    if (db != nullptr && name != nullptr && *name != L'\0'
        && db->getColorDictionary(colors, KtDb::kForWrite) == Tavo::eOk) {
        auto *named = new KtDbColor;
        (void)named->setColor(value);
        KtDbObjectId id;
        if (colors->setAt(key, named, id) == Tavo::eOk) {
            (void)named->close();
            (void)colors->close();
            // The colour is entered under its key already: setColor would enter it again under
            // its name.
            m_color = value.entityColor();
            storeColorId(id);
            markGraphicsModified();
            return;
        }
        delete named;
        (void)colors->close();
    }
    (void)setColor(value, true);
}
