// The runtime class of KtDbPoint.

#include "KtDbPoint.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPoint()
{
    return new KtDbPoint;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPoint, KtDbEntity, L"AcDbPoint", L"AcDbEntity", 19, 0, 0, makeKtDbPoint,
                  L"POINT", L"VuzoduDED Classes")
