// The runtime class of KtDbHatch.

#include "KtDbHatch.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbHatch()
{
    return new KtDbHatch;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbHatch, KtDbEntity, L"AcDbHatch", L"AcDbEntity", 19, 0, 0, makeKtDbHatch,
                  L"HATCH", L"VuzoduDED Classes")
