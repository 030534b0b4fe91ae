#pragma once

// A model or paper-space layout with its block and plot settings.

#include "KtDbPlotSettings.h"

/// A model or paper-space layout with its block and plot settings.
class PVDATABASE_EXPORT KtDbLayout : public KtDbPlotSettings
{
    KTRX_DECLARE_CLASS(KtDbLayout)
};
