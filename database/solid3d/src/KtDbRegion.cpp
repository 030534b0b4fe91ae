// The runtime class of KtDbRegion.

#include "KtDbRegion.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRegion()
{
    return new KtDbRegion;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRegion, KtDbEntity, L"AcDbRegion", L"AcDbEntity", 19, 0, 0, makeKtDbRegion,
                  L"REGION", L"VuzoduDED Classes")
