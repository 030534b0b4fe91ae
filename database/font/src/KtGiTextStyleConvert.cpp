// Text styles from and to the text style table.

#include "KtDbObject.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"

Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &style, const KtDbObjectId &textStyleId)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, textStyleId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbTextStyleTableRecord *record = KtDbTextStyleTableRecord::cast(object);
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    const wchar_t *name = nullptr;
    if (record->getName(name) == Tavo::eOk)
        (void)style.setStyleName(name);
    (void)record->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &, KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus toKtDbTextStyle(KtGiTextStyle &, const wchar_t *, KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus toKtDbTextStyle(const KtDbObjectId &, KtGiTextStyle &)
{
    return Tavo::eNotImplementedYet;
}

KtFont *ktgiGetFont(const KtGiTextStyle *style)
{
    return style ? style->imp()->getFont() : nullptr;
}
