// The painter wrapper held active on a printer for the whole job.

#include "PvQtPrinterPainter.h"

#include <QPainter>

PvQtPrinterPainter::PvQtPrinterPainter(QPaintDevice *device) : PvQtPainterWrapper(device)
{
    // A printer starts its job when the painter begins on it, so the painter stays active
    // across the drawing passes.
    if (device)
        wrappedPainter()->begin(device);
}

PvQtPrinterPainter::~PvQtPrinterPainter()
{
    if (wrappedPainter()->isActive())
        wrappedPainter()->end();
}

bool PvQtPrinterPainter::beginDraw()
{
    if (!wrappedDevice())
        return false;
    wrappedPainter()->save();
    setDefaultPenAndBrush();
    return true;
}

bool PvQtPrinterPainter::endDraw()
{
    if (!wrappedDevice())
        return false;
    wrappedPainter()->restore();
    return true;
}
