// The printers and papers of the system, asked through Qt's printer queries.
#include "PvSystemPrinters.h"

PvPrintSystem::~PvPrintSystem() = default;

QStringList availablePrintDeviceIds()
{
    return {};
}

QStringList availablePrintDeviceLocations()
{
    return {};
}

QStringList availablePrintDeviceNames()
{
    return {};
}

QStringList getPaperLocalizedNameList(const QPrinter *)
{
    return {};
}

QStringList getPaperIDs(const QPrinter *)
{
    return {};
}

QList<QPointF> getPaperSizesList(const QPrinter *)
{
    return {};
}

QList<QRect> getPaperMarginsList(const QPrinter *)
{
    return {};
}
