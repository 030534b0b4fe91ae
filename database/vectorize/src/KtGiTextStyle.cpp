/*
 * Registers KtGiTextStyle and fills one from a text style record of the drawing.
 */
#include "KtGiTextStyle.h"

#include "KtDbObject.h"
#include "KtDbTextStyleTableRecord.h"

KTRX_DEFINE_CLASS(KtGiTextStyle, KtRxObject, L"AcGiTextStyle", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtGiTextStyle::~KtGiTextStyle() = default;

int KtGiTextStyle::loadStyleRec() const
{
    // The style keeps only the names of its fonts; the font system opens them when it draws.
    return 0;
}

Tavo::ErrorStatus fromKtDbTextStyle(KtGiTextStyle &style, const KtDbObjectId &textStyleId)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, textStyleId, KtDb::kForRead);
    // A failed open returns its own status and leaves style untouched.
    if (es != Tavo::eOk)
        return es;
    KtDbTextStyleTableRecord *record = KtDbTextStyleTableRecord::cast(object);
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    const wchar_t *name = nullptr;
    // Copied before the close, while the record behind the pointer is open. A failed getName()
    // keeps the old name, and the function still returns eOk.
    if (record->getName(name) == Tavo::eOk)
        style.setStyleName(name);
    (void)record->close();
    return Tavo::eOk;
}
