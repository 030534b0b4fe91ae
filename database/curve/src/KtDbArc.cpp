// The runtime class of KtDbArc.

#include "KtDbArc.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbArc()
{
    return new KtDbArc;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbArc, KtDbCurve, L"AcDbArc", L"AcDbCurve", 19, 0, 0, makeKtDbArc, L"ARC",
                  L"VuzoduDED Classes")
