// The runtime class of KtDbAlignedDimension.

#include "KtDbAlignedDimension.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAlignedDimension()
{
    return new KtDbAlignedDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAlignedDimension, KtDbDimension, L"AcDbAlignedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbAlignedDimension, L"DIMENSION", L"VuzoduDED Classes")
