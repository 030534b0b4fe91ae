// The placeholder object: filing of an object without data.

#include "KtDbPlaceHolder.h"

#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDxfFiler.h"
#include "KtDbIdMapping.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoResBuf.h"

namespace {

// Deep-clone contexts of the id mapping.
enum PlaceHolderCloneContext : int {
    kPhCopy = 0,
    kPhExplode = 1,
    kPhBlock = 2,
    kPhXrefBind = 3,
    kPhSymbolTableMerge = 4,
    kPhInsert = 6,
    kPhWblock = 7,
    kPhObjects = 8,
    kPhXrefInsert = 9,
    kPhInsertCopy = 10,
    kPhWblockObjects = 11
};

KtRxObject *makeKtDbPlaceHolder()
{
    return new KtDbPlaceHolder;
}

KtDb::KtDbDwgVersion placeHolderFilerVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPlaceHolder, KtDbObject, L"AcDbPlaceHolder", L"AcDbObject", 22, 42, 0,
                  makeKtDbPlaceHolder, L"ACDBPLACEHOLDER", L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbPlaceHolder::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbObject::dxfOutFields(filer);
    if (placeHolderFilerVersion(filer) <= KtDb::kDwgAC1014)
        (void)filer->writeString(100, L"AcDbPlaceHolder");
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPlaceHolder::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (placeHolderFilerVersion(filer) <= KtDb::kDwgAC1021
        && filer->atSubclassData(L"AcDbPlaceHolder")) {
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPlaceHolder::wblockClone(KtRxObject *owner, KtDbObject *&clone,
                                               KtDbIdMapping &idMap, bool isPrimary) const
{
    clone = nullptr;
    const int context = idMap.deepCloneContext();
    switch (context) {
    case kPhXrefBind:
    case kPhXrefInsert:
    case kPhWblockObjects: {
        const KtDbDatabase *db = database();
        const bool plotStyleName = !db || ownerId() == db->plotStyleNameDictionaryId();
        if (!plotStyleName)
            return KtDbObject::wblockClone(owner, clone, idMap, isPrimary);
        if (context != kPhWblockObjects)
            return Tavo::eOk;
        break;
    }
    case kPhCopy:
    case kPhExplode:
    case kPhBlock:
    case kPhSymbolTableMerge:
    case kPhInsert:
    case kPhWblock:
    case kPhObjects:
    case kPhInsertCopy:
        return KtDbObject::wblockClone(owner, clone, idMap, isPrimary);
    default:
        break;
    }

    KtDbIdPair mapped(objectId(), KtDbObjectId(), false);
    if (idMap.compute(mapped) && !mapped.value().isNull())
        return Tavo::eOk;

    KtString key;
    {
        KtDbObject *ownerObject = nullptr;
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(ownerObject, ownerId(), KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        const KtDbDictionary *ownerDict = KtDbDictionary::cast(ownerObject);
        es = ownerDict ? ownerDict->nameAt(objectId(), key) : Tavo::eNotThatKindOfClass;
        (void)ownerObject->close();
        if (es != Tavo::eOk)
            return es;
    }

    KtDbDictionary *dest = nullptr;
    bool openedHere = false;
    if (KtDbDatabase *destDb = KtDbDatabase::cast(owner)) {
        KtDbDictionaryWithDefault *plotStyles = nullptr;
        const Tavo::ErrorStatus es =
                destDb->getPlotStyleNameDictionary(plotStyles, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        dest = plotStyles;
        openedHere = true;
    } else {
        dest = KtDbDictionary::cast(owner);
    }
    if (!dest)
        return Tavo::eInvalidOwnerObject;

    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbObjectId existing;
    if (dest->getAt(key.kwszPtr(), existing) == Tavo::eOk) {
        es = idMap.assign(KtDbIdPair(objectId(), existing, false));
    } else {
        es = KtDbObject::wblockClone(dest, clone, idMap, isPrimary);
        if (es == Tavo::eOk && clone) {
            KtDbObjectId cloneId;
            es = dest->setAt(key.kwszPtr(), clone, cloneId);
            if (es != Tavo::eOk) {
                (void)clone->close();
                clone = nullptr;
            }
        }
    }
    if (openedHere)
        (void)dest->close();
    return es;
}
