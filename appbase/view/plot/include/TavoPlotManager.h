// The process-wide plot manager: one print job of the active drawing onto a print device, and
// the page building that a caller's own device can use without a job around it.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <vector>

#include "CStdStr.h"

class CPlotStamp;
class CTavoDwgView;
class ITavoGsDevice;
class ITavoGsManager;
class KtDbDatabase;
class KtDbMText;
class KtGsView;
class KtPsPlotStyleTable;
class KtString;
class PvPlotConfigData;

/// The document record a device's StartDoc is given.
struct _DOCINFOW
{
    int cbSize = 40;
    const wchar_t *lpszDocName = nullptr;
    const wchar_t *lpszOutput = nullptr; ///< none: the device's own output
    const wchar_t *lpszDatatype = nullptr;
    unsigned long fwType = 0;
};

/// The status of a whole print job.
enum class TavoPlotJobStatus {
    kPrinted = 0,     ///< the page was drawn and the document ended
    kNotPrepared,     ///< no active graphics, GS manager, class factory or print device
    kCancelled,       ///< the plot file was not chosen
    kNoPage,          ///< no database or plot view: nothing to draw
    kDocumentRefused, ///< the device did not start the document
    kPageFailed,      ///< the device refused the page
};

/// Prints the active drawing: binds the active document's plot record and stamp, makes a print
/// device (type 5) through the active graphics' GS manager, builds plot views of model space or
/// of the current layout on it, places them on the page and drives the document and page calls.
/// A job is synchronous and ends, whatever happens, with the views, the device and the stamp
/// texts gone.
class PVAPPBASE_EXPORT TavoPlotManager
{
public:
    static TavoPlotManager *GetSingleton();
    static void ReleaseSingleton();

    /// One print job of the active document; the job name may be empty (the drawing's title).
    TavoPlotJobStatus DoPrint(CStdStr<wchar_t> jobName);
    /// Makes the print device and binds the job's record, stamp, drawing view and GS manager.
    bool preparePrinting();
    /// The device's document name from the job name: cut before its last "." and followed by
    /// "-" and the current layout's name. For a plot to file, outputPath receives the file.
    Tavo::ErrorStatus taskFilename(CStdStr<wchar_t> &jobName, CStdStr<wchar_t> *baseName,
                                   CStdStr<wchar_t> &outputPath);
    /// The proposed plot file: the PLOTTOFILELOCATION folder or the current directory, the
    /// drawing's title, "-" and the layout, and ".plt" (".eps" for the virtual EPS plotter);
    /// the file dialog asks unless the device always plots to a file (printerType 2) or FILEDIA
    /// is 0. ePlotCancelled when the dialog is cancelled.
    Tavo::ErrorStatus getPlotFilePath(const CStdStr<wchar_t> &baseName, CStdStr<wchar_t> &path);
    /// Builds the page: false when there is no database or no plot view to draw.
    bool beginPrinting();
    void doPrinting();
    /// Destroys every view of the device, the stamp view, the device and the stamp texts.
    void endPrinting();

    ITavoGsDevice *GetPrintDevice();
    void createPrintDevice();
    void destroyPrintDevice();
    bool IsPreviewMode() const;

    /// Checks that the file can be read; no table is made (plot styles are not applied).
    void LoadPlotStyleTable(const KtString &path, KtPsPlotStyleTable *&table);
    /// Writes nothing and makes no file: plot styles are not applied.
    void WritePlotStyleTable(const KtString &path, const KtPsPlotStyleTable *table);

    // The print preview is not offered.
    void DoPrintPreview(bool) {}

    void ExitPrintPreview() {}

    void restoreFromPreviewError() {}

    void SetPreivewWindowActive() {}

    /// The plot record of the current job, read by the graphics module while it draws.
    PvPlotConfigData *plotConfig() const { return plotConfigData; }

    /// The last plot file proposed or chosen.
    static const CStdStr<wchar_t> &lastPlotFile();

    /// The printer matrix: the rotation by plotRotation quarter turns about p (the plot centre
    /// on the device) after the shift to the printable area's corner on the paper.
    static KtGeMatrix3d printerMatrix(const PvPlotConfigData &record, const KtGePoint3d &p);
    /// The plot centre from the record's window, printable size, pixels per unit and offset.
    static KtGePoint3d plotCentre(const PvPlotConfigData &record, KtGePoint3d &lo, KtGePoint3d &hi);

    ~TavoPlotManager();

private:
    TavoPlotManager() = default;
    void deleteHeldDevice();

    bool prepared = false;
    ITavoGsDevice *printDevice = nullptr;
    PvPlotConfigData *plotConfigData = nullptr;
    CPlotStamp *plotStamp = nullptr;
    CTavoDwgView *dwgView = nullptr;
    ITavoGsManager *gsManager = nullptr;
    KtGsView *stampView = nullptr;
    int savedResolutionX = 600;
    int savedResolutionY = 600;
    std::vector<KtDbMText *> stampTexts;
};

/// Gives the device its environment of drawing settings, marked as plotting; the database is not
/// used. Always 0.
PVAPPBASE_EXPORT int UpdateDeviceSystemVars(ITavoGsDevice *device, KtDbDatabase *database);

/// Draws the layout, placed on the page by record, onto the caller's prepared device (one with a
/// renderer) and its plot stamp; the plot views stay on the device. False without active graphics
/// or GS manager, layout, paper space or overall viewport (paper layouts), or "*Active" viewport
/// record (model space).
PVAPPBASE_EXPORT bool generateGraphic(PvPlotConfigData *record, ITavoGsDevice *device,
                                      KtDbObjectId layoutId);
