// The "Standard" entries of the style dictionaries.

#include "KtDbStandardStyleIds.h"

#include "KtDbDictionary.h"
#include "KtDbObject.h"

namespace {
Tavo::ErrorStatus standardStyleEntry(KtDbObjectId &id, KtDbObjectId dictId)
{
    id = KtDbObjectId();
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, dictId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    if (dict == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    es = dict->getAt(L"Standard", id);
    (void)dict->close();
    if (es != Tavo::eOk)
        id = KtDbObjectId();
    return es;
}
} // namespace

Tavo::ErrorStatus ktdbStandardMlineStyleId(KtDbObjectId &id, KtDbObjectId dictId)
{
    return standardStyleEntry(id, dictId);
}

Tavo::ErrorStatus ktdbStandardTableStyleId(KtDbObjectId &id, KtDbObjectId dictId)
{
    return standardStyleEntry(id, dictId);
}

Tavo::ErrorStatus ktdbStandardMLeaderStyleId(KtDbObjectId &id, KtDbObjectId dictId)
{
    return standardStyleEntry(id, dictId);
}
