// The plot configuration record that the print dialogs, the plot manager, the print renderer and
// the printer driver share, and one paper of a device's paper list.
#pragma once

#include "PvPlotConfigExport.h"
#include "PvVector.h"

#include "CStdStr.h"

class KtDbDatabase;
class KtDbPlotSettings;
class PvPlotConfigContext;
class QPrinter;

/// One paper of a device's paper list, in its own unit (see `unit`).
class PVPLOTCONFIG_EXPORT CPaperInfo
{
public:
    CPaperInfo() = default;
    CPaperInfo(const CPaperInfo &) = default;
    CPaperInfo &operator=(const CPaperInfo &) = default;

    CStdStr<wchar_t> name;         ///< canonical name, the key of every look-up
    short paperId = -1;            ///< index in the device's driver configuration file
    bool hasPrintableArea = false; ///< set when the fields from llx to printableArea hold values
    double sizeX = 0.0;
    double sizeY = 0.0;
    double llx = 0.0; ///< printable area's lower-left corner from the paper's lower-left corner
    double lly = 0.0;
    double urx = 0.0; ///< printable area's upper-right corner
    double ury = 0.0;
    double printableWidth = 0.0;  ///< urx - llx
    double printableHeight = 0.0; ///< ury - lly
    double printableArea = 0.0;   ///< printableWidth * printableHeight
    double physicalOffsetX = 0.0;
    double physicalOffsetY = 0.0;
    CStdStr<wchar_t> localName; ///< the name shown to the user
    int unit = 0;               ///< 1 millimetres, 0 inches
};

/// Everything a print job needs about device, paper and page setup. Its users read and write
/// the fields directly. Paper lengths are millimetres. The record owns its texts and papers;
/// printDevice, context and database are borrowed and never freed.
class PVPLOTCONFIG_EXPORT PvPlotConfigData
{
public:
    /// Every field at its default, the pointers null.
    PvPlotConfigData();
    /// As the default one, with context set to owner.
    explicit PvPlotConfigData(PvPlotConfigContext *owner);
    /// The fields that copyFrom copies; the others empty or null.
    PvPlotConfigData(const PvPlotConfigData &other);
    /// copyFrom.
    PvPlotConfigData &operator=(const PvPlotConfigData &other);
    ~PvPlotConfigData();

    /// Every field back to its default, the paper list emptied and database cleared;
    /// printDevice and context keep their values.
    void resetData();
    /// Copies every field but printDevice, auxText6, plotSettingsName, layoutName and database;
    /// the papers are appended one by one to an emptied list. Nothing for the record itself.
    void copyFrom(const PvPlotConfigData &other);
    /// Fills the page-setup fields from settings; false, nothing changed, for null.
    bool updateFromPlotSettings(const KtDbPlotSettings *settings);
    /// False: the plot manager copies records into page setups itself.
    bool writeDataToPlotSettings(KtDbPlotSettings *settings) const;
    /// Makes paper the current paper; its printable area and unit only when it has one.
    void setPaperInfoToPc5Data(const CPaperInfo &paper);
    /// Fills paper from the current paper; its hasPrintableArea and localName stay.
    void getPaperInfoFromPc5Data(CPaperInfo &paper) const;

    /// The printer chosen in the print dialog; the printer driver prints on it.
    QPrinter *printDevice = nullptr;
    PvPlotConfigContext *context = nullptr;
    /// A ".pc5" file name, a system printer's id, "defaultplot" or "None".
    CStdStr<wchar_t> plotConfig;
    /// 0 a ".pc5" file is about to be read, 1 system printer, 2 ".pc5" device, 3 default plotter.
    int printerType = 3;
    CStdStr<wchar_t> auxText1;
    CStdStr<wchar_t> auxText2;
    int auxInt = 0;
    CStdStr<wchar_t> paperSize; ///< canonical name of the current paper
    double paperSizeX = 0.0;
    double paperSizeY = 0.0;
    double leftMarginX = 0.0; ///< printable area's lower-left corner on the current paper
    double leftMarginY = 0.0;
    double rightMarginX = 0.0; ///< its upper-right corner
    double rightMarginY = 0.0;
    double printableWidth = 0.0;
    double printableHeight = 0.0;
    double printableArea = 0.0;
    int plotPaperUnits = 0; ///< 0 inches, 1 millimetres, 2 pixels
    CStdStr<wchar_t> auxName;

    // The device capability block: only the resolution in dots per inch is read; the other
    // thirteen values are carried for whoever set them.
    int deviceCaps[3] = {0, 0, 0};
    int dpiX = 300;
    int dpiY = 300;
    int deviceCapsMore[10] = {2, 1, 0, 0, 0, 0, 0, 1, 0, 0};

    CStdStr<wchar_t> plotDevice;   ///< system printer's id, or the ".pc5" device's name
    CStdStr<wchar_t> deviceFolder; ///< put before plotDevice by the full path
    CStdStr<wchar_t> auxText3;
    CStdStr<wchar_t> deviceDescription; ///< first description field
    CStdStr<wchar_t> driverName;        ///< the plot driver module the print renderer loads
    CStdStr<wchar_t> driverCfgFile;     ///< file name in the driver configuration folder
    CStdStr<wchar_t> descriptionText6;
    CStdStr<wchar_t> portName; ///< "FILE:", or the printer's location; fourth description field
    CStdStr<wchar_t> descriptionText5;
    CStdStr<wchar_t> descriptionText2;
    CStdStr<wchar_t> descriptionText3;
    int plotToFile = 0;
    int auxInt2 = 0;
    CStdStr<wchar_t> auxText4;
    CStdStr<wchar_t> pmpFile; ///< the paper-modification file; empty when there is none

    // The printer mode block: orientation (the print dialog's code 1 to 4) and copies are read;
    // the other six values are carried.
    int orientation = 1;
    int printerMode = 1;
    int copies = 1;
    int printerModeMore[5] = {0, 1, 0, 0, 0};

    CStdStr<wchar_t> auxText5;
    double physicalOffsetX = 0.0;
    double physicalOffsetY = 0.0;
    int maxPaperWidth = 0; ///< tenths of the driver configuration file's unit
    int maxPaperHeight = 0;
    short paperId = 0;
    PvVector<CPaperInfo> papers;
    bool previewMode = false; ///< the plot goes to the on-screen preview
    CStdStr<wchar_t> auxText6;
    CStdStr<wchar_t> plotSettingsName; ///< the page setup last filled from
    CStdStr<wchar_t> plotView;         ///< named view of plot type 3
    CStdStr<wchar_t> currentStyleSheet;
    double offsetX = 0.0; ///< plot origin
    double offsetY = 0.0;
    double winMinX = 0.0;
    double winMinY = 0.0;
    double winMaxX = 0.0;
    double winMaxY = 0.0;
    double pickWinMinX = 0.0; ///< the window last used for a window plot
    double pickWinMinY = 0.0;
    double pickWinMaxX = 0.0;
    double pickWinMaxY = 0.0;
    double paperImageOffsetX = 0.0; ///< the paper image origin negated
    double paperImageOffsetY = 0.0;
    double printOffsetX = 0.0;
    double printOffsetY = 0.0;
    double customScaleNumerator = 1.0;
    double customScaleDenominator = 1.0;
    int plotLayoutFlag = 0; ///< the page setup's flag bits (1 viewport borders ... 1024 model)
    int plotRotation = 0;   ///< 0 to 3 for 0, 90, 180, 270 degrees
    int plotType = 1;       ///< 0 display, 1 extents, 2 limits, 3 view, 4 window, 5 layout
    int scaleType = 0;
    int shadePlot = 0;
    /// Nothing reports one; the default resolution stands in, so that it never divides by 0.
    int maxDeviceDPI = 300;
    double scaleFactor = 72.957;
    double imageOriginX = 0.0; ///< paper image origin in the units of plotPaperUnits
    double imageOriginY = 0.0;
    /// Derived by the plot manager before printing: [2] and [3] the printable area in device
    /// dots (swapped for rotations 1 and 3), [7] device dots per drawing unit.
    double printGeometry[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool paperFlag = false;
    CStdStr<wchar_t> layoutName;
    bool portrait = false;
    bool reverse = false;
    /// The database plotted; the current one when null.
    KtDbDatabase *database = nullptr;

    // The placement of window and layout plots, which the plot manager reads.
    double windowOriginX = 0.0; ///< origin of a window plot; the image origin is its negative
    double windowOriginY = 0.0;
    double layoutMinX = 0.0; ///< the plotted area of a layout plot, drawing units
    double layoutMinY = 0.0;
    double layoutMaxX = 0.0;
    double layoutMaxY = 0.0;
};
