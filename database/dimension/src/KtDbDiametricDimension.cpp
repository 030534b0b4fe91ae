// The runtime class of KtDbDiametricDimension.

#include "KtDbDiametricDimension.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbDiametricDimension()
{
    return new KtDbDiametricDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDiametricDimension, KtDbDimension, L"AcDbDiametricDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDbDiametricDimension, L"DIMENSION",
                  L"VuzoduDED Classes")
