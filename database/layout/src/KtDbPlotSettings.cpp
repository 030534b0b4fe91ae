// The runtime class of KtDbPlotSettings.

#include "KtDbPlotSettings.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPlotSettings()
{
    return new KtDbPlotSettings;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPlotSettings, KtDbObject, L"AcDbPlotSettings", L"AcDbObject", 22, 42, 0,
                  makeKtDbPlotSettings, L"PLOTSETTINGS", L"VuzoduDED Classes")
