// The runtime class of KtDb3dPolyline.

#include "KtDb3dPolyline.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb3dPolyline()
{
    return new KtDb3dPolyline;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3dPolyline, KtDbCurve, L"AcDb3dPolyline", L"AcDbCurve", 19, 0, 0,
                  makeKtDb3dPolyline, L"POLYLINE", L"VuzoduDED Classes")
