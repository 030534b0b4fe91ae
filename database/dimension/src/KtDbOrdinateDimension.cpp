// The runtime class of KtDbOrdinateDimension.

#include "KtDbOrdinateDimension.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbOrdinateDimension()
{
    return new KtDbOrdinateDimension;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbOrdinateDimension, KtDbDimension, L"AcDbOrdinateDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbOrdinateDimension, L"DIMENSION", L"VuzoduDED Classes")
