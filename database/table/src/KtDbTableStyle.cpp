// The table style.

#include "KtDbTableStyle.h"

#include "KtDbDictionary.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbTableStyle, KtDbObject, L"AcDbTableStyle", L"AcDbObject", 25, 20, 2047,
                  nullptr, L"TABLESTYLE", L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbTableStyle::getName(wchar_t *&name) const
{
    assertReadEnabled();
    name = nullptr;
    if (ownerId().isNull())
        throw Tavo::eOwnerNotSet;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForRead) != Tavo::eOk || !owner)
        throw Tavo::eInvalidOwnerObject;
    KtDbDictionary *dict = KtDbDictionary::cast(owner);
    if (!dict) {
        (void)owner->close();
        throw Tavo::eInvalidOwnerObject;
    }
    const Tavo::ErrorStatus es = dict->nameAt(objectId(), name);
    (void)owner->close();
    return es;
}
