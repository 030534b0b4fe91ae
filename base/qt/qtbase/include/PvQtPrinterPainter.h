// The painter wrapper bound to a printer for a whole print job.
#pragma once

#include "PvQtPainterWrapper.h"

/// Begins its painter on the device when created and ends it when destroyed; each drawing pass
/// only saves and restores the painter's state inside that.
class PVQTBASE_EXPORT PvQtPrinterPainter : public PvQtPainterWrapper
{
public:
    explicit PvQtPrinterPainter(QPaintDevice *device);
    ~PvQtPrinterPainter();

    /// Saves the painter's state and sets the default pen and brush; false without a device.
    bool beginDraw();
    /// Restores the state saved by beginDraw; the painter stays active. False without a device.
    bool endDraw();
};
