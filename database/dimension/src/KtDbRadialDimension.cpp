// The runtime class of KtDbRadialDimension.

#include "KtDbRadialDimension.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRadialDimension()
{
    return new KtDbRadialDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRadialDimension, KtDbDimension, L"AcDbRadialDimension", L"AcDbDimension", 19,
                  0, 0, makeKtDbRadialDimension, L"DIMENSION", L"VuzoduDED Classes")
