// The runtime class of KtDbCircle.

#include "KtDbCircle.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbCircle()
{
    return new KtDbCircle;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbCircle, KtDbCurve, L"AcDbCircle", L"AcDbCurve", 19, 0, 0, makeKtDbCircle,
                  L"CIRCLE", L"VuzoduDED Classes")
