#pragma once

// The settings with which a layout or page setup is plotted.

#include "KtDbObject.h"

/// The settings with which a layout or page setup is plotted.
class PVDATABASE_EXPORT KtDbPlotSettings : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbPlotSettings)
};
