// The scale object: its values, their filing, the name tests over the scale list and the
// placing of copied scales.

#include "KtDbScale.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbRxInitCallback.h"
#include "KtDbScaleImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

constexpr const wchar_t *kScaleClassName = L"AcDbScale";
constexpr const wchar_t *kScaleParentName = L"AcDbObject";
constexpr const wchar_t *kScaleDxfName = L"SCALE";
constexpr const wchar_t *kScaleAppName = L"VuzoduDED Classes";
constexpr int kScaleBirthVersion = 27;
constexpr int kScaleBirthMaintenance = 1;
constexpr int kScaleProxyFlags = 1153;
constexpr double kScaleUnitsTolerance = 1e-10;
constexpr int kScaleDrcIgnore = 1;
constexpr int kScaleDrcReplace = 2;
constexpr int kScaleContextCopy = 0;
constexpr int kScaleContextExplode = 1;
constexpr int kScaleContextXrefBind = 3;
constexpr int kScaleContextWblock = 7;
constexpr int kScaleContextXrefInsert = 9;
constexpr int kScaleContextWblockObjects = 11;

KtRxObject *makeKtDbScale()
{
    return new KtDbScale;
}

const wchar_t *scaleText(const KtString &text)
{
    return text.kwszPtr() ? text.kwszPtr() : L"";
}

bool scaleSameName(const wchar_t *a, const KtString &b)
{
    return std::wcscmp(a ? a : L"", scaleText(b)) == 0;
}

// The scale of id open for read, or null (anything else is closed again).
KtDbScale *scaleOpenEntry(const KtDbObjectId &id, KtDb::OpenMode mode = KtDb::kForRead)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    KtDbScale *scale = KtDbScale::cast(object);
    if (!scale)
        (void)object->close();
    return scale;
}

bool scaleUnitsEqual(const KtDbScale *a, const KtDbScale *b)
{
    return std::fabs(a->drawingUnits() - b->drawingUnits()) <= kScaleUnitsTolerance
           && std::fabs(a->paperUnits() - b->paperUnits()) <= kScaleUnitsTolerance;
}

bool scaleEndsWithXref(const KtString &name)
{
    const wchar_t *text = scaleText(name);
    const std::size_t length = std::wcslen(text);
    return length >= 5 && std::wcscmp(text + length - 5, L"_XREF") == 0;
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbScale, KtDbObject, kScaleClassName, kScaleParentName,
                                kScaleBirthVersion, kScaleBirthMaintenance, kScaleProxyFlags,
                                makeKtDbScale, kScaleDxfName, kScaleAppName)

// ---- the facade ----

KtDbScale::KtDbScale() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbScaleImp(this));
}

KtDbScale::KtDbScale(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbScale::~KtDbScale() = default;

const wchar_t *KtDbScale::scaleName() const
{
    assertReadEnabled();
    return scaleText(KtDbScaleImp::of(this)->m_name);
}

void KtDbScale::setScaleName(const wchar_t *name)
{
    assertWriteEnabled();
    KtDbScaleImp::of(this)->m_name = name ? name : L"";
}

double KtDbScale::scale() const
{
    assertReadEnabled();
    const KtDbScaleImp *imp = KtDbScaleImp::of(this);
    if (std::fabs(imp->m_drawingUnits) <= kScaleUnitsTolerance)
        return 0.0;
    return imp->m_paperUnits / imp->m_drawingUnits;
}

double KtDbScale::drawingUnits() const
{
    assertReadEnabled();
    return KtDbScaleImp::of(this)->m_drawingUnits;
}

Tavo::ErrorStatus KtDbScale::setDrawingUnits(double value)
{
    return KtDbScaleImp::of(this)->setDrawingUnits(value);
}

double KtDbScale::paperUnits() const
{
    assertReadEnabled();
    return KtDbScaleImp::of(this)->m_paperUnits;
}

Tavo::ErrorStatus KtDbScale::setPaperUnits(double value)
{
    return KtDbScaleImp::of(this)->setPaperUnits(value);
}

bool KtDbScale::isTemporaryScale() const
{
    assertReadEnabled();
    return KtDbScaleImp::of(this)->m_isTemporary;
}

Tavo::ErrorStatus KtDbScale::setIsTemporaryScale(bool temporary)
{
    return KtDbScaleImp::of(this)->setIsTemporaryScale(temporary);
}

bool KtDbScale::isUnitScale() const
{
    assertReadEnabled();
    return KtDbScaleImp::of(this)->m_isUnitScale;
}

Tavo::ErrorStatus KtDbScale::setIsUnitScale(bool unitScale)
{
    assertWriteEnabled();
    KtDbScaleImp::of(this)->m_isUnitScale = unitScale;
    return Tavo::eOk;
}

void KtDbScale::getXRefMangledName(KtString, KtString &, KtDbDatabase *) const {}

bool KtDbScale::nameExists(const wchar_t *name, KtString *uniqueName, KtDbDatabase *db)
{
    KtDbDictionary *list = nullptr;
    if (!db || db->getScaleListDictionary(list, KtDb::kForRead) != Tavo::eOk || !list)
        return false;
    const KtString wanted(name ? name : L"");
    bool found = false;
    if (!uniqueName) {
        std::unique_ptr<KtDbDictionaryIterator> it(list->newIterator());
        for (; it && !it->done() && !found; it->next()) {
            KtDbScale *scale = scaleOpenEntry(it->objectId());
            found = scale && scaleSameName(scale->scaleName(), wanted);
            if (scale)
                (void)scale->close();
        }
        (void)list->close();
        return found;
    }
    *uniqueName = wanted;
    int counter = 1;
    for (bool clash = true; clash;) {
        clash = false;
        std::unique_ptr<KtDbDictionaryIterator> it(list->newIterator());
        for (; it && !it->done() && !clash; it->next()) {
            KtDbScale *scale = scaleOpenEntry(it->objectId());
            clash = scale && scaleSameName(scale->scaleName(), *uniqueName);
            if (scale)
                (void)scale->close();
        }
        if (clash) {
            uniqueName->format(L"%ls(%d)", scaleText(wanted), counter++);
            found = true;
        }
    }
    (void)list->close();
    return found;
}

// ---- the implementation ----

KtDbScaleImp::KtDbScaleImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbScaleImp::~KtDbScaleImp() = default;

KtDbScaleImp *KtDbScaleImp::of(const KtDbScale *scale)
{
    return static_cast<KtDbScaleImp *>(
            const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(scale)));
}

KtDbImpAnnotationScale *ktdbScaleAnnotationData(const KtDbScale *scale)
{
    return KtDbScaleImp::of(scale);
}

void ktdbSetScaleNameOnly(KtDbScale *scale, const KtString &name)
{
    KtDbScaleImp *imp = KtDbScaleImp::of(scale);
    if (!imp || imp->m_name.compare(scaleText(name)) == 0)
        return;
    imp->m_name = name;
}

Tavo::ErrorStatus KtDbScaleImp::setDrawingUnits(double units)
{
    (void)assertWriteEnabled(true, true);
    return KtDbImpAnnotationScale::setDrawingUnits(units);
}

Tavo::ErrorStatus KtDbScaleImp::setPaperUnits(double units)
{
    (void)assertWriteEnabled(true, true);
    return KtDbImpAnnotationScale::setPaperUnits(units);
}

Tavo::ErrorStatus KtDbScaleImp::setIsTemporaryScale(bool temporary)
{
    (void)assertWriteEnabled(true, true);
    return KtDbImpAnnotationScale::setIsTemporaryScale(temporary);
}

Tavo::ErrorStatus KtDbScaleImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    short flag = 0;
    KtString name;
    double paper = 1.0;
    double drawing = 1.0;
    bool unit = false;
    if ((es = filer->readInt16(&flag)) != Tavo::eOk || (es = filer->readString(name)) != Tavo::eOk
        || (es = filer->readDouble(&paper)) != Tavo::eOk
        || (es = filer->readDouble(&drawing)) != Tavo::eOk
        || (es = filer->readBoolean(&unit)) != Tavo::eOk)
        return es;
    m_isTemporary = flag == 1;
    m_name = name;
    m_paperUnits = paper;
    m_drawingUnits = drawing;
    m_isUnitScale = unit;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbScaleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = filer->writeInt16(0)) != Tavo::eOk || (es = filer->writeString(m_name)) != Tavo::eOk
        || (es = filer->writeDouble(m_paperUnits)) != Tavo::eOk
        || (es = filer->writeDouble(m_drawingUnits)) != Tavo::eOk)
        return es;
    return filer->writeBoolean(m_isUnitScale);
}

Tavo::ErrorStatus KtDbScaleImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kScaleClassName))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            m_isTemporary = rb.resval.rint == 1;
            break;
        case 140:
            m_paperUnits = rb.resval.rreal;
            break;
        case 141:
            m_drawingUnits = rb.resval.rreal;
            break;
        case 290:
            m_isUnitScale = rb.resval.rint != 0;
            break;
        case 300:
            m_name = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbScaleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kScaleClassName);
    (void)filer->writeInt16(70, 0);
    (void)filer->writeString(300, m_name);
    (void)filer->writeDouble(140, m_paperUnits);
    (void)filer->writeDouble(141, m_drawingUnits);
    (void)filer->writeBool(290, m_isUnitScale);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbScaleImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                 KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                 bool &exchangeXData)
{
    return KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

bool scaleExist(const KtString &name, const KtDbDictionary *dictionary, const KtDbScale *scale,
                KtString &uniqueName, KtDbObjectId &matchId)
{
    uniqueName = name;
    matchId.setNull();
    if (!dictionary)
        return false;
    int counter = 2;
    bool found = false;
    for (bool clash = true; clash;) {
        clash = false;
        std::unique_ptr<KtDbDictionaryIterator> it(dictionary->newIterator());
        for (; it && !it->done() && !clash; it->next()) {
            KtDbScale *entry = scaleOpenEntry(it->objectId());
            if (!entry)
                continue;
            if (scaleSameName(entry->scaleName(), uniqueName)) {
                uniqueName.format(L"%ls(%d)", scaleText(name), counter++);
                if (matchId.isNull() && scale && scaleUnitsEqual(entry, scale))
                    matchId = entry->objectId();
                found = true;
                clash = true;
            }
            (void)entry->close();
        }
    }
    return found;
}

Tavo::ErrorStatus KtDbScaleImp::appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                              KtDbIdMapping &idMap)
{
    KtDbDatabase *destDb = nullptr;
    KtDbDictionary *dictionary = nullptr;
    if (const Tavo::ErrorStatus es = appendOwnerDictionary(owner, idMap, destDb, dictionary);
        es != Tavo::eOk)
        return es;
    if (!ownerId().isNull())
        (void)forceRemovePersistentReactor(ownerId());

    auto *self = static_cast<KtDbScale *>(facade());
    const KtString name = m_name;
    KtString uniqueName;
    KtDbObjectId matchId;
    bool found = scaleExist(name, dictionary, self, uniqueName, matchId);
    bool mapToMatch = false;
    bool tryXref = true;
    if (found && !matchId.isNull() && matchId.database() == destDb) {
        mapToMatch = true;
        tryXref = false;
    } else if (found && !matchId.isNull()) {
        (void)dictionary->remove(matchId);
        matchId.setNull();
        tryXref = false;
    } else if (found) {
        const int context = idMap.deepCloneContext();
        if ((context != kScaleContextCopy && context != kScaleContextExplode)
            || scaleEndsWithXref(name))
            tryXref = false;
    }
    if (tryXref) {
        KtString xrefName;
        xrefName.format(L"%ls_XREF", scaleText(name));
        found = scaleExist(xrefName, dictionary, self, uniqueName, matchId);
        if (found && !matchId.isNull() && matchId.database() != destDb) {
            (void)dictionary->remove(matchId);
            matchId.setNull();
        }
        mapToMatch = found && !matchId.isNull();
    }

    if (mapToMatch) {
        // The copy stands for the scale the list has already.
        pair.setValue(matchId);
        if (idMap.duplicateRecordCloning() != kScaleDrcReplace)
            return Tavo::eOk;
        const KtDbObjectId ownId = objectId();
        const Tavo::ErrorStatus es = swapIdWith(matchId, false, false);
        if (es != Tavo::eOk)
            return es;
        // This object now stands in the entry; the former entry object leaves the list.
        KtDbObject *former = nullptr;
        if (ktdbOpenKtDbObject(former, objectId() == matchId ? ownId : matchId, KtDb::kForWrite)
            == Tavo::eOk) {
            (void)former->removePersistentReactor(dictionary->objectId());
            (void)former->close();
        }
        if (!hasPersistentReactor(dictionary->objectId()))
            facade()->addPersistentReactor(dictionary->objectId());
        return Tavo::eOk;
    }
    if (uniqueName.compare(scaleText(name)) != 0)
        static_cast<KtDbScale *>(facade())->setScaleName(scaleText(uniqueName));
    KtDbObjectId entryId;
    return dictionary->setAt(L"*A", facade(), entryId);
}

Tavo::ErrorStatus KtDbScaleImp::wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                            KtDbIdMapping &idMap, bool isPrimary) const
{
    if (!owner)
        return Tavo::eInvalidOwnerObject;
    clonedObject = nullptr;
    const KtDbObject *ownerObject = KtDbObject::cast(owner);
    KtDbDatabase *destDb = nullptr;
    (void)idMap.destDb(destDb);
    if (!destDb && ownerObject)
        destDb = ownerObject->database();
    if (!destDb)
        return Tavo::eInvalidOwnerObject;

    const int context = idMap.deepCloneContext();
    if (context == kScaleContextWblockObjects
        || (context == kScaleContextWblock && idMap.duplicateRecordCloning() != 0)) {
        KtDbIdPair pair(objectId(), KtDbObjectId(), false, isPrimary, false);
        const bool known = idMap.compute(pair);
        if (known && (pair.isCloned() || !pair.value().isNull()))
            return Tavo::eOk;
        KtDbDictionary *list = KtDbDictionary::cast(owner);
        bool openedHere = false;
        if (!list && !ownerObject && !ownerId().isNull()) {
            KtDbIdPair ownerPair(ownerId(), KtDbObjectId(), false);
            if (idMap.compute(ownerPair) && !ownerPair.value().isNull()
                && ownerPair.value().database() == destDb) {
                KtDbObject *object = nullptr;
                if (ktdbOpenKtDbObject(object, ownerPair.value(), KtDb::kForWrite) == Tavo::eOk) {
                    list = KtDbDictionary::cast(object);
                    if (list)
                        openedHere = true;
                    else
                        (void)object->close();
                }
            }
        }
        if (list) {
            KtString uniqueName;
            KtDbObjectId matchId;
            const bool found = scaleExist(m_name, list, static_cast<const KtDbScale *>(facade()),
                                          uniqueName, matchId);
            const bool mapped = found && !matchId.isNull() && matchId.database() == destDb
                                && idMap.duplicateRecordCloning() == kScaleDrcIgnore;
            if (mapped) {
                pair.setValue(matchId);
                pair.setIsCloned(false);
                if (known)
                    (void)idMap.change(pair);
                else
                    (void)idMap.assign(pair);
            }
            if (openedHere)
                (void)list->close();
            if (mapped)
                return Tavo::eOk;
        }
    }
    if (context == kScaleContextXrefBind || context == kScaleContextXrefInsert)
        return Tavo::eNotImplementedYet;
    return KtDbImpObject::wblockClone(owner, clonedObject, idMap, isPrimary);
}
