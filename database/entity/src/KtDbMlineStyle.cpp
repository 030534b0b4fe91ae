// The runtime class of KtDbMlineStyle.

#include "KtDbMlineStyle.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbMlineStyle()
{
    return new KtDbMlineStyle;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbMlineStyle, KtDbObject, L"AcDbMlineStyle", L"AcDbObject", 19, 0, 0,
                  makeKtDbMlineStyle, L"MLINESTYLE", L"VuzoduDED Classes")
