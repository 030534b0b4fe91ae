// The multileader style.

#include "KtDbMLeaderStyle.h"

#include "KtDbDictionary.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbMLeaderStyle, KtDbObject, L"AcDbMLeaderStyle", L"AcDbObject", 27, 25, 4095,
                  nullptr, L"MLEADERSTYLE", L"ACDB_MLEADERSTYLE_CLASS")

Tavo::ErrorStatus KtDbMLeaderStyle::getName(wchar_t *&name) const
{
    assertReadEnabled();
    name = nullptr;
    if (ownerId().isNull())
        return Tavo::eOwnerNotSet;
    KtDbObject *owner = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!owner)
        return Tavo::eInvalidObjectId;
    KtDbDictionary *dict = KtDbDictionary::cast(owner);
    const Tavo::ErrorStatus named =
            dict ? dict->nameAt(objectId(), name) : Tavo::eInvalidOwnerObject;
    (void)owner->close();
    return named;
}
