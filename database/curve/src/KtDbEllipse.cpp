// The runtime class of KtDbEllipse.

#include "KtDbEllipse.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbEllipse()
{
    return new KtDbEllipse;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbEllipse, KtDbCurve, L"AcDbEllipse", L"AcDbCurve", 19, 0, 0, makeKtDbEllipse,
                  L"ELLIPSE", L"VuzoduDED Classes")
