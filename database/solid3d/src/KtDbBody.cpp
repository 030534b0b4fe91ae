// The runtime class of KtDbBody.

#include "KtDbBody.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBody()
{
    return new KtDbBody;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBody, KtDbEntity, L"AcDbBody", L"AcDbEntity", 19, 0, 0, makeKtDbBody, L"BODY",
                  L"VuzoduDED Classes")
