// The runtime class of KtDbMText.

#include "KtDbMText.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbMText()
{
    return new KtDbMText;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbMText, KtDbEntity, L"AcDbMText", L"AcDbEntity", 19, 0, 0, makeKtDbMText,
                  L"MTEXT", L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbMText::setContents(const wchar_t *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setLineSpacingStyle(KtDb::LineSpacingStyle)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setLineSpacingFactor(double)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setAttachment(AttachmentPoint)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setFlowDirection(FlowDirection)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setLocation(const KtGePoint3d &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setTextHeight(double)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setWidth(double)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMText::setDirection(const KtGeVector3d &)
{
    return Tavo::eOk;
}
