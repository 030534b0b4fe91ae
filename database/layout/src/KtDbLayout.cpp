// The runtime class of KtDbLayout.

#include "KtDbLayout.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLayout()
{
    return new KtDbLayout;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLayout, KtDbPlotSettings, L"AcDbLayout", L"AcDbPlotSettings", 22, 42, 0,
                  makeKtDbLayout, L"LAYOUT", L"VuzoduDED Classes")
