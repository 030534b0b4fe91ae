// The colour object: its filing, its extended data for older formats and its wblock clone.
#include "KtDbColor.h"

#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <vector>

namespace {

// The factory given to the class registration below, through which a colour can be created from
// its class descriptor alone.
KtRxObject *makeKtDbColor()
{
    return new KtDbColor;
}

// Text that opens the run in the extended data. decomposeForSave writes it and removeColorRun
// looks for it, so both must use the same constant.
constexpr const wchar_t *kColorXDataMarker = L"DBColXD";
// Longest dictionary key written to the extended data, in characters; a longer one is replaced by
// an empty string, not cut.
constexpr int kMaxDictionaryKey = 2048;

// A null item, another group code or a missing string is simply no match. The code is tested
// before the string, because resval is a union and rstring is valid only for string codes.
bool isString(const resbuf *rb, short code, const wchar_t *text)
{
    return rb && rb->restype == code && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

// Removes the run 1000 "DBColXD", 1070, 1071, 1000 that follows head, when there is one.
void removeColorRun(resbuf *head)
{
    // Only the place directly behind head is examined, which is where decomposeForSave inserts the
    // run. The list stays untouched unless all four items have the expected codes, so a foreign
    // entry that happens to start with the same text survives.
    resbuf *marker = head->rbnext;
    if (!isString(marker, 1000, kColorXDataMarker))
        return;
    resbuf *index = marker->rbnext;
    resbuf *word = index ? index->rbnext : nullptr;
    resbuf *key = word ? word->rbnext : nullptr;
    if (!index || index->restype != 1070 || !word || word->restype != 1071 || !key
        || key->restype != 1000)
        return;
    // The run is cut out at both ends before it is released. Releasing follows rbnext, so without
    // the null the rest of the caller's list would be freed too.
    head->rbnext = key->rbnext;
    key->rbnext = nullptr;
    (void)ktutRelRb(marker);
}

} // namespace

KTRX_DEFINE_CLASS(KtDbColor, KtDbObject, L"AcDbColor", L"AcDbObject", 23, 14, 0, makeKtDbColor,
                  L"DBCOLOR", L"VuzoduDED Classes")

KtDbColor::KtDbColor() : m_entityColor(m_color.entityColor()) {}

KtDbColor::~KtDbColor() = default;

void KtDbColor::getColor(KtCmColor &color) const
{
    assertReadEnabled();
    color = m_color;
}

// Replaces the colour and renews m_entityColor from it, returning the status of that second step.
// m_color has changed even when the status is an error.
Tavo::ErrorStatus KtDbColor::setColor(const KtCmColor &color)
{
    assertWriteEnabled(true, true);
    m_color = color;
    return m_entityColor.setColor(m_color.color());
}

// Returns a reference to the member kept beside m_color. Code that changes m_color must renew
// m_entityColor too, or this returns the previous colour.
const KtCmEntityColor &KtDbColor::entityColor() const
{
    assertReadEnabled();
    return m_entityColor;
}

Tavo::ErrorStatus KtDbColor::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A colour cut short by the data is a failed read, not a stored colour.
    es = m_color.dwgIn(filer);
    // Done before the status is looked at, so the two members agree even after a failed read.
    m_entityColor = m_color.entityColor();
    return es != Tavo::eOk ? es : filer->filerStatus();
}

Tavo::ErrorStatus KtDbColor::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return m_color.dwgOut(filer);
}

Tavo::ErrorStatus KtDbColor::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without this subclass marker is accepted, and the colour keeps its present value.
    if (!filer->atSubclassData(L"AcDbColor"))
        return Tavo::eOk;
    // The old colour is reset first, so an object that ends right after the marker reads as a
    // default colour and not as the previous one.
    m_color = KtCmColor();
    m_entityColor = m_color.entityColor();
    if (filer->atEndOfObject())
        return Tavo::eOk;
    (void)m_color.dxfIn(filer, 0);
    m_entityColor = m_color.entityColor();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbColor::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbColor");
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    // The 2000 format keeps named colours in the extended data instead.
    if (version >= 24)
        (void)m_color.dxfOut(filer, 0);
    return filer->filerStatus();
}

// For formats up to 23, stores the colour as extended data under ACAD: marker, colour index,
// colour value and dictionary key. This is the counterpart of dxfOutFields, which writes the
// colour itself only from 24 on.
Tavo::ErrorStatus KtDbColor::decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                              KtDbObjectId &replaceId, bool &exchangeXData)
{
    Tavo::ErrorStatus es =
            KtDbObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk || version > 23)
        return es;

    // Existing ACAD data is extended, not replaced, so entries of other origin are kept. Without
    // any, a list holding just the application name is started.
    resbuf *head = xData(L"ACAD");
    if (!head) {
        head = ktutBuildList(1001, L"ACAD", 0);
        if (!head)
            return Tavo::eOutOfMemory;
    }
    // A drawing saved to an older format more than once keeps one run, not one per save.
    removeColorRun(head);

    std::vector<wchar_t> key;
    const int keyLength = m_color.dictionaryKeyLength();
    if (keyLength > 0 && keyLength <= kMaxDictionaryKey) {
        // One extra character leaves room for the terminating zero.
        key.resize(static_cast<std::size_t>(keyLength) + 1);
        m_color.getDictionaryKey(key.data());
    } else {
        // The key item is written even when there is no usable key, because removeColorRun
        // recognises only a complete run of four.
        key.assign(1, L'\0');
    }
    // The nearest palette index is stored next to the full value in the 1071 item.
    const short index = KtCmEntityColor::lookUpACI(m_color.red(), m_color.green(), m_color.blue());
    resbuf *run = ktutBuildList(1000, kColorXDataMarker, 1070, index, 1071,
                                static_cast<long>(static_cast<int>(m_color.color())), 1000,
                                key.data(), 0);
    if (!run) {
        (void)ktutRelRb(head);
        return Tavo::eOutOfMemory;
    }
    // The run goes between the application name and the older entries, so its last item has to be
    // found and linked to them before head is pointed at the run.
    resbuf *last = run;
    while (last->rbnext)
        last = last->rbnext;
    last->rbnext = head->rbnext;
    head->rbnext = run;
    es = setXData(head);
    (void)ktutRelRb(head);
    return es;
}

// Copies the colour into another database, or maps it to one already there. eOk does not promise a
// clone: clonedObject stays null when the object is skipped, already mapped or matched to an
// existing entry.
Tavo::ErrorStatus KtDbColor::wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                         KtDbIdMapping &idMap, bool isPrimary) const
{
    KtDbDatabase *destDb = nullptr;
    (void)idMap.destDb(destDb);
    // When the mapping names no destination, it is taken from the owner, which is either an object
    // living in a database or the database itself.
    if (!destDb) {
        if (const KtDbObject *ownerObject = KtDbObject::cast(owner))
            destDb = ownerObject->database();
        else
            destDb = KtDbDatabase::cast(owner);
    }
    if (!owner || !destDb)
        return Tavo::eInvalidOwnerObject;
    clonedObject = nullptr;
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(this);
    if (imp->isWblockSkipped(idMap))
        return Tavo::eOk;
    KtDbIdPair pair(objectId(), KtDbObjectId(), false, isPrimary, false);
    const bool known = idMap.compute(pair);
    // A colour that already has a clone or a target id is not copied twice.
    if (known && (pair.isCloned() || !pair.value().isNull()))
        return Tavo::eOk;

    // In this cloning mode, a match in the destination's colour dictionary is reused. The pair
    // records its id as not cloned, so references to the source colour are translated to the
    // existing one.
    if (idMap.duplicateRecordCloning() == 1 && !destDb->colorDictionaryId().isNull()) {
        KtDbObjectId existing;
        if (ktdbFindEntryInDictionary(ownerId(), objectId(), destDb->colorDictionaryId(),
                                      existing)) {
            pair.setValue(existing);
            pair.setIsCloned(false);
            // A pair already in the map is updated; a new one has to be added.
            if (known)
                (void)idMap.change(pair);
            else
                (void)idMap.assign(pair);
            return Tavo::eOk;
        }
    }
    // A colour always takes the owner it is cloned for, primary or not.
    return imp->wblockCopy(owner, clonedObject, idMap, pair, known, false, true);
}
