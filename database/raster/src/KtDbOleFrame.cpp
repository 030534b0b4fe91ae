// The runtime class of KtDbOleFrame.

#include "KtDbOleFrame.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbOleFrame()
{
    return new KtDbOleFrame;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbOleFrame, KtDbFrame, L"AcDbOleFrame", L"AcDbFrame", 19, 0, 0,
                  makeKtDbOleFrame, L"OLEFRAME", L"VuzoduDED Classes")
