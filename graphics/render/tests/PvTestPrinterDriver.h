// What the test printer driver module records, and how a test reads it.
#pragma once

#include "ITavoPlotDriver.h"
#include "KtGeMatrix3d.h"

#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

/// The calls a test printer device received, in order, and the values it was given.
struct PvTestPrinterRecord
{
    std::vector<std::string> calls;
    bool propertiesSet = false;
    std::wstring driverName; ///< of the configuration given to SetProperties
    bool hasPrintMatrix = false;
    KtGeMatrix3d printMatrix; ///< the last matrix given to SetPrintMatrix
    unsigned int printMatrixClass = 0;
    std::vector<int> penWidths; ///< every width of setPen and setPenWidth
    CGrDCRect clipBox{0, 0, -1, -1};
    bool clipNull = true;
    std::string pdfFile;     ///< where the device prints
    void *context = nullptr; ///< the drawing context RendererDriver was given

    /// How many calls of the name arrived so far.
    int count(const std::string &name) const
    {
        int n = 0;
        for (const std::string &c : calls)
            n += c == name ? 1 : 0;
        return n;
    }
};

/// The module's "pvTestPrinterRecord": the record of a driver it made, or null for any other.
typedef PvTestPrinterRecord *(*PvTestPrinterRecordProc)(ITavoPlotDriver *driver);
/// The module's "pvTestPrinterNextDeviceId": the id that the drivers made from now on answer
/// from GetGUID, or none for null. Until it is called they answer the PDF device id.
typedef void (*PvTestPrinterNextDeviceIdProc)(const PvPlotDeviceId *id);
