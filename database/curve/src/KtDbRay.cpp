// The runtime class of KtDbRay.

#include "KtDbRay.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRay()
{
    return new KtDbRay;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRay, KtDbCurve, L"AcDbRay", L"AcDbCurve", 19, 0, 0, makeKtDbRay, L"RAY",
                  L"VuzoduDED Classes")
