// The runtime class of KtDbViewport.

#include "KtDbViewport.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbViewport()
{
    return new KtDbViewport;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewport, KtDbEntity, L"AcDbViewport", L"AcDbEntity", 19, 0, 0,
                  makeKtDbViewport, L"VIEWPORT", L"VuzoduDED Classes")
