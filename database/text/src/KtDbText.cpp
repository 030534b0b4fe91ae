// The runtime class of KtDbText.

#include "KtDbText.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbText()
{
    return new KtDbText;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbText, KtDbEntity, L"AcDbText", L"AcDbEntity", 19, 0, 0, makeKtDbText, L"TEXT",
                  L"VuzoduDED Classes")
