// The runtime class of KtDbSpline.

#include "KtDbSpline.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbSpline()
{
    return new KtDbSpline;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbSpline, KtDbCurve, L"AcDbSpline", L"AcDbCurve", 19, 0, 0, makeKtDbSpline,
                  L"SPLINE", L"VuzoduDED Classes")
