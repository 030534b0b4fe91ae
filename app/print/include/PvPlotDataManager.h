// The model behind every plot dialog: the active document's plot configuration record, edited in
// place, and the lists, chosen entries, number texts and control states the dialogs show.
#pragma once

#include "PvVector.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>

#include "CStdStr.h"

class PvPlotConfigContext;
class PvPlotConfigData;
class QDialog;
class QPrinter;

/// One entry of the scale choice: its text and the paper and drawing units it stands for.
struct LweightScaleListItem
{
    const wchar_t *name = nullptr;
    double paperUnits = 1.0;
    double drawingUnits = 1.0;
    /// The standard scale code of the entry; 34 for Custom.
    int stdScaleType = 0;
};

/// The plot options of the active layout as the print and page setup dialogs show them. A dialog
/// writes the field of the control the user changed, calls the matching On… operation and then
/// reads every field back. The record it edits belongs to the active document's plot
/// configuration context; whatever the dialog leaves there is what the plot manager prints.
/// Every operation returns at once (false where it has a result) without a context or record.
class PvPlotDataManager
{
public:
    /// Empty lists and texts, no context; dialog owns the manager (or is it) and is not owned.
    explicit PvPlotDataManager(QDialog *dialog = nullptr);
    virtual ~PvPlotDataManager();

    PvPlotDataManager(const PvPlotDataManager &) = delete;
    PvPlotDataManager &operator=(const PvPlotDataManager &) = delete;

    // The manager, its devices and orientation.

    /// Rebuilds everything from the active document; always true.
    bool initPlotData();
    /// The defaults of every field the dialogs show.
    void plotDataReset();
    /// Binds the active document's context, resets its record and takes the space shown; false
    /// without a context, record or working database.
    bool intPlotDlgVar();
    /// The record takes the active layout's plot settings (the modify dialog takes its own page
    /// setup instead).
    virtual void initPlotDataFromCurPlotSettings();
    /// Both reset the record to its defaults; the manager's own fields stay.
    void OnCancel();
    void resetPlotConfig();
    /// Makes deviceName (null: the current layout's device) the record's device: no device, a
    /// configuration file of the Plotters folder or a system printer; false for a name that does
    /// not resolve.
    bool openPrinterAndGetInfo(const wchar_t *deviceName, bool readPapers);
    /// Fills the record from the system printer printerId; false when no printer has that id.
    bool getDataFromSystemPrinter(const wchar_t *printerId);
    /// The record's paper list from the current printer of m_pPrintInfo; always true.
    bool readSystemPapersInfo();
    /// The current layout's device and paper names; nothing without a layout.
    void getCurPsPrinterAndPaperName(CStdStr<wchar_t> &device, CStdStr<wchar_t> &paper);
    /// Applies a device the user chose.
    void OnSelChangePrinterName(const wchar_t *deviceName);
    void initPlotToFileStatus();
    void initLayoutName();
    /// m_nOrientationCode and m_nOrientation from the record's rotation and paper shape.
    void initPlotOrientation();
    /// The record's rotation from an orientation code (1 to 4) and the paper shape.
    void calPlotRotation(int orientationCode);
    void recomputePlotRotation(bool uprightPaper, bool portrait, bool reverse);
    /// Applies m_nOrientationCode, swapping the offsets between portrait and landscape.
    void OnOrientation();
    /// The refresh every change ends with.
    void updateDlgDisplay();
    /// Shortens a number text made with "%lf" or "%.4f", in place.
    void realFilter(CStdStr<wchar_t> &text);
    /// printer (not owned) becomes the record's output device.
    void setPrintDevice(QPrinter *printer);
    /// The record's horizontal resolution.
    int GetDPI();

    // Papers and units.

    void initPaperSelect();
    /// Picks a paper of the record's paper list by name, then by size; false when none fits.
    bool selectPaper(bool takeFirstWhenMissing, const wchar_t *paperName, long width, long height,
                     bool acceptNoMatch);
    /// The largest paper size and the system paper geometry of paperName into record.
    void pvPrint_GetCurPaperInfo(PvPlotConfigData *record, const wchar_t *paperName, bool flag);
    /// The user chose the paper m_strPaperId.
    void OnSelChangePaper();
    void updateOffsetControl();
    /// The user chose the unit m_nUnitIndex.
    void OnSelChangeUnit();
    /// Converts the number texts to the other unit.
    void updateUnitUI(PvPlotConfigData *record, bool fromRecord);

    // Plot areas and views.

    void initPlotAreaCB();
    void InitSaveViewCB();
    void initControlFromFlag();
    /// The user chose the plot area m_nPlotAreaIndex.
    void OnSelChangePrintableArea();
    /// Fit and centre give way to a layout plot; the offset and scale controls open where they
    /// no longer do.
    void settlePlotAreaControls(PvPlotConfigData &record);
    /// The user chose the named view m_nViewIndex.
    void OnSelChangeView();

    // Scales.

    void initPlotScaleList();
    /// Selects the entry matching the pair and stores the pair in Custom.
    void adjustScaleComboBox(double paperUnits, double drawingUnits);
    /// Writes the chosen scale into the record.
    void savePlotScaleInfo();
    void OnSelChangeScale();
    void OnKillfocusEditBaseNum();
    void OnKillfocusEditResultNum();
    void fitScale();
    void OnFitPaper();
    void OnScaleLineweights();

    // Offsets and centring.

    void calOffsetPt();
    void OnKillfocusXPELS();
    void OnKillfocusYPELS();
    void OnCenterCheck();
    /// The plot window in device dots, width and height exchanged for rotations 1 and 3.
    std::pair<int, int> GetActualSize();
    /// The printable area in device dots.
    std::pair<int, int> GetPrintableSize();

    // Page setups, previous plot settings, the window pick and printing.

    void initPlotSettingsCB();
    /// Returns the choice to "<None>" when the previous plot used another device.
    void updatePsCombox(CStdStr<wchar_t> deviceName);
    /// Applies the page-setup entry m_nPageSetupIndex.
    void OnSelChangePlotSettings();
    /// Asks for a name and stores the record as a new named page setup.
    void OnNewPlotSettings();
    /// Asks a print dialog owner to start a new page setup.
    void OnNewAction();
    /// Lets the user pick the plot window in the drawing, hiding the owner first when asked.
    void OnBtChooseWindow(bool hideOwner);
    /// Rejects the owning dialog after a cancelled pick with input pending.
    void checkAndApplyCancelPlot(int inputStatus);
    virtual void hideWindowBeforeChooseWindow();
    virtual void showWindowAfterChooseWindow();
    /// Prints the record through the plot manager on deviceName.
    void DoPrint(const wchar_t *deviceName);

    // What the dialogs show; they write a field and then call the matching operation.

    QList<LweightScaleListItem> m_scaleItems;
    PvVector<CStdStr<wchar_t>> m_pageSetupNames;
    PvPlotConfigContext *m_pPlotConfigContext = nullptr;
    /// The context the manager works on while it still exists, null once its document has
    /// closed under a running dialog (or before there is one).
    PvPlotConfigContext *liveConfigContext() const;
    /// The orientation last applied: 1 portrait, 2 landscape.
    int m_nOrientation = 1;
    /// 1 portrait, 2 landscape, 3 reverse portrait, 4 reverse landscape.
    int m_nOrientationCode = 1;
    QStringList m_scaleList;
    QStringList m_plotAreaList;
    QStringList m_pageSetupList;
    QStringList m_viewList;
    bool m_bCenterPlot = true;
    bool m_bFitToPaper = true;
    bool m_bScaleLineweights = false;
    /// 0 is Custom.
    int m_nScaleIndex = 0;
    /// 0 millimetres, 1 inches.
    int m_nUnitIndex = 0;
    int m_nPlotAreaIndex = 2;
    int m_nViewIndex = 0;
    int m_nPageSetupIndex = 0;
    bool m_bViewListShown = false;
    bool m_bWindowButtonShown = false;
    bool m_bOffsetEnabled = false;
    bool m_bScaleChoiceEnabled = false;
    bool m_bFitEnabled = true;
    bool m_bUnitNumbersEnabled = false;
    bool m_bCenterEnabled = true;
    bool m_bUnitChoiceEnabled = true;
    bool m_bLineweightScalingEnabled = false;
    QString m_strPaperUnits;
    QString m_strDrawingUnits;
    QString m_strOffsetX;
    QString m_strOffsetY;
    /// "Millimeter" or "Inch".
    QString m_strUnitLabel;
    /// The chosen paper of a system printer.
    QString m_strPaperId = QStringLiteral("iso-a4");
    /// The paper the user changed to in the print panel, upright in millimetres, or empty. It
    /// takes the place of the layout's paper whenever a device is applied (and so in DoPrint);
    /// the layout keeps its own.
    QSizeF m_chosenPaperSize;
    bool m_bModelSpace = true;
    int m_nLastUnitIndex = 0;
    QDialog *m_pDialog = nullptr;
    int m_nCopies = 1;
    /// The printer the print dialog last ended with, not owned; null before any dialog ended.
    /// The paper queries ask its printer (null: the default printer).
    QPrinter *m_pPrintInfo = nullptr;
};

/// Publishes (show) or hides the translucent rectangle of a window pick between the two corners
/// (X and Y of each) over the active view; 5100, or -5001 when there is no view to show it in.
int setAlphaFillRect(const double *first, const double *second, bool show);

/// The file fileName of the Plotters folder beside the program: the program folder, then
/// "../Resources/UserDataCache/en-US/Plotters/" and the name.
std::wstring pvPlottersFilePath(const wchar_t *fileName);

/// A length in millimetres made whole: the nearest whole number, halves away from zero, held to
/// the range of int (0 for a value that is no number).
long pvPlotWholeMillimetres(double value);
