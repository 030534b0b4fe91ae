// The runtime class of KtDb2dPolyline.

#include "KtDb2dPolyline.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb2dPolyline()
{
    return new KtDb2dPolyline;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb2dPolyline, KtDbCurve, L"AcDb2dPolyline", L"AcDbCurve", 19, 0, 0,
                  makeKtDb2dPolyline, L"POLYLINE", L"VuzoduDED Classes")
