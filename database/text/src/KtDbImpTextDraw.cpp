// Single-line text: drawing and fields. First bodies that let everything link; the drawing
// of the text and its fields replaces them.

#include "KtDbImpText.h"
#include "KtDbText.h"
#include "KtGiTextStyle.h"

bool KtDbImpText::worldDraw(KtGiWorldDraw *worldDraw)
{
    return KtDbEntityImp::worldDraw(worldDraw);
}

void KtDbImpText::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    KtDbEntityImp::viewportDraw(viewportDraw);
}

void KtDbImpText::draw1(KtGiGeometry &, KtGiCommonDraw *, bool, const KtDbText *) {}

void KtDbImpText::draw(KtGiGeometry &, KtGiCommonDraw *, const KtString &, const KtString &, bool,
                       const KtDbText *)
{}

void KtDbImpText::processFieldDraw(KtGiGeometry &, KtGiCommonDraw *, const KtString &,
                                   KtGiTextStyle *, const KtGeVector3d &, const KtGePoint3d &)
{}

Tavo::ErrorStatus KtDbImpText::setField(const wchar_t *propName, KtDbField *field,
                                        KtDbObjectId &fieldId)
{
    return KtDbEntityImp::setField(propName, field, fieldId);
}

Tavo::ErrorStatus KtDbImpText::removeField(KtDbObjectId fieldId)
{
    return KtDbEntityImp::removeField(fieldId);
}

Tavo::ErrorStatus KtDbImpText::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    return KtDbEntityImp::removeField(propName, returnId);
}

Tavo::ErrorStatus KtDbImpText::removeField(const wchar_t *propName)
{
    return KtDbEntityImp::removeField(propName);
}

Tavo::ErrorStatus KtDbImpText::convertFieldToText()
{
    return Tavo::eOk;
}

bool KtdbGetContextDataAndScale(KtGiCommonDraw *, const KtDbObject *,
                                KtDbAnnotScaleObjectContextData *&data, double *scale, bool)
{
    data = nullptr;
    if (scale)
        *scale = 1.0;
    return false;
}
