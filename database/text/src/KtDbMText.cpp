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
