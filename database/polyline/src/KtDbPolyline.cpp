// The runtime class of KtDbPolyline.

#include "KtDbPolyline.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPolyline()
{
    return new KtDbPolyline;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolyline, KtDbCurve, L"AcDbPolyline", L"AcDbCurve", 20, 0, 0,
                  makeKtDbPolyline, L"LWPOLYLINE", L"VuzoduDED Classes")
