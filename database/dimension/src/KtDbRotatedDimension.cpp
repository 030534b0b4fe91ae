// The runtime class of KtDbRotatedDimension.

#include "KtDbRotatedDimension.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRotatedDimension()
{
    return new KtDbRotatedDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRotatedDimension, KtDbDimension, L"AcDbRotatedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbRotatedDimension, L"DIMENSION", L"VuzoduDED Classes")
