// The runtime class of KtDbXline.

#include "KtDbXline.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbXline()
{
    return new KtDbXline;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbXline, KtDbCurve, L"AcDbXline", L"AcDbCurve", 19, 0, 0, makeKtDbXline,
                  L"XLINE", L"VuzoduDED Classes")
