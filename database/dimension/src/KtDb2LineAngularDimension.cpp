// The runtime class of KtDb2LineAngularDimension.

#include "KtDb2LineAngularDimension.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb2LineAngularDimension()
{
    return new KtDb2LineAngularDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb2LineAngularDimension, KtDbDimension, L"AcDb2LineAngularDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDb2LineAngularDimension, L"DIMENSION",
                  L"VuzoduDED Classes")
