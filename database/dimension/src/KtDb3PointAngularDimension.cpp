// The runtime class of KtDb3PointAngularDimension.

#include "KtDb3PointAngularDimension.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb3PointAngularDimension()
{
    return new KtDb3PointAngularDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3PointAngularDimension, KtDbDimension, L"AcDb3PointAngularDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDb3PointAngularDimension, L"DIMENSION",
                  L"VuzoduDED Classes")
