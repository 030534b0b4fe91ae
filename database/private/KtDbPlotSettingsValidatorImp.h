#pragma once

// Not public: the plot settings validator, its device, media and style-sheet lists, the paper
// names of printers and the printers themselves.

#include "KtDbPlotSettingsValidator.h"
#include "KtDbPlotSettingsValidatorPE.h"
#include "PvWin32Types.h"

class KtDbPlotSettingsImp;

using psvPaperInfo = KtDbPlotSettingsValidatorPE::psvPaperInfo;

/// Finds devices as "*.pc5" files in the "Plotters" folder and style sheets as "*.ctb" and
/// "*.stb" files in the "Printstyle" folder of the host's roamable root folder; media come from
/// the built-in tables or from the system printer of that name. Has no state.
class PVDATABASE_EXPORT KtDbPlotSettingsValidatorPEImp : public KtDbPlotSettingsValidatorPE
{
public:
    /// Appends each device file not yet in the list (compared ignoring case). eOk.
    Tavo::ErrorStatus getDeviceList(KtArray<KtString> &deviceList) override;
    /// A name ending in ".pc5" (any case) gets the PDF papers; any other is a system printer:
    /// eInvalidInput when it cannot be opened or its papers cannot be read, the list untouched.
    Tavo::ErrorStatus getMediaList(const KtString &deviceName,
                                   KtArray<psvPaperInfo> &mediaList) override;
    /// Appends the ".ctb" files, then the ".stb" files. eOk.
    Tavo::ErrorStatus getPlotStyleSheetList(KtArray<KtString> &styleSheetList) override;
    /// Appends the 48 PDF papers, each with paper size id 0.
    static void getPDFMediaList(KtArray<psvPaperInfo> &mediaList);
};

/// Appends the name of each file (not folder) that matches the search pattern.
PVDATABASE_EXPORT void findFilesByPath(const KtString &pattern, KtArray<KtString> &files);

/// Appends the rows of a built-in paper table as media, with paper size id 0.
PVDATABASE_EXPORT void appendPaperRows(const plotsettings::Paper *papers, int count,
                                       KtArray<psvPaperInfo> &mediaList);

/// The papers a printer reports, by their Windows paper size ids.
namespace PE_PAPER {

/// 0 a paper the printer also knows as a form of the same name, 1 user-defined.
enum kPaperType : int { kPredefined = 0, kUserDefined = 1 };

struct PredefinedPaper
{
    int units; ///< 0 inches, 1 millimetres
    const wchar_t *name;
};

constexpr int kPredefinedPaperCount = 119;
/// Indexed by paper size id; id 0 has the empty name.
PVDATABASE_EXPORT extern const PredefinedPaper predefinedPaperInfo[kPredefinedPaperCount];

/// The predefined name of a predefined paper below id 119, "USER<id>" for a user-defined one,
/// otherwise the locale name.
PVDATABASE_EXPORT KtString getCanonicalNameForDevice(unsigned short paperSizeId, kPaperType type,
                                                     const KtString &localeName);
/// The predefined paper's units below id 119, else millimetres (1).
PVDATABASE_EXPORT int getUnitsForDevice(unsigned short paperSizeId);

} // namespace PE_PAPER

/// The unprintable strips of a paper in millimetres.
struct CDoubleRect
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

/// What CPrinterInfo asks of the system's printing service. The default source answers from the
/// platform's print support; tests install their own.
class PVDATABASE_EXPORT PvPrinterSource
{
public:
    virtual ~PvPrinterSource();
    /// A handle of the named printer, null when there is no such printer.
    virtual HANDLE openPrinter(const wchar_t *name) = 0;
    virtual void closePrinter(HANDLE printer) = 0;
    /// False when the port cannot be read.
    virtual bool portName(HANDLE printer, KtString &port) = 0;
    /// The papers' names; false when they cannot be read.
    virtual bool paperNames(HANDLE printer, KtArray<KtString> &names) = 0;
    /// The papers' size ids; false when the printer does not report them.
    virtual bool paperIds(HANDLE printer, KtArray<unsigned short> &ids) = 0;
    /// The papers' sizes in tenths of a millimetre; false when the printer does not report them.
    virtual bool paperSizes(HANDLE printer, KtArray<POINT> &sizes) = 0;
    /// The unprintable margins of the paper at index; false when they cannot be read.
    virtual bool paperMargins(HANDLE printer, int index, CDoubleRect &margins) = 0;
    /// The names of the forms the printer knows; false when they cannot be read.
    virtual bool formNames(HANDLE printer, KtArray<KtString> &forms) = 0;
};

/// The source CPrinterInfo uses.
PVDATABASE_EXPORT PvPrinterSource *pvPrinterSource();
/// Installs source (null: the platform's again) and answers the one it replaces.
PVDATABASE_EXPORT PvPrinterSource *pvSetPrinterSource(PvPrinterSource *source);

/// Holds a printer handle and closes it when it goes.
class PVDATABASE_EXPORT AutoClosePrinter
{
public:
    AutoClosePrinter() = default;
    ~AutoClosePrinter();
    AutoClosePrinter(const AutoClosePrinter &) = delete;
    AutoClosePrinter &operator=(const AutoClosePrinter &) = delete;

    HANDLE m_hPrinter = nullptr;
};

/// The papers of one system printer.
class PVDATABASE_EXPORT CPrinterInfo : public AutoClosePrinter
{
public:
    explicit CPrinterInfo(const KtString &printerName);

    /// Opens the printer into the handle; false when there is no such printer.
    bool open();
    /// eInvalidInput when the port cannot be read.
    Tavo::ErrorStatus getPrinterPortName(KtString &portName);
    /// Names, ids, sizes (tenths of a millimetre), margins (millimetres) and types of the papers;
    /// the first failure of the five queries, in that order.
    Tavo::ErrorStatus getPrinterPaperInfo(KtArray<KtString> &names, KtArray<unsigned short> &ids,
                                          KtArray<POINT> &sizes, KtArray<CDoubleRect> &margins,
                                          KtArray<PE_PAPER::kPaperType> &types);
    /// eInvalidInput when the names cannot be read.
    Tavo::ErrorStatus getPaperNames(KtArray<KtString> &names);
    /// An empty array when the printer does not report them.
    Tavo::ErrorStatus getPaperSizeId(KtArray<unsigned short> &ids);
    Tavo::ErrorStatus getPaperSizes(KtArray<POINT> &sizes);
    /// One record per id; user-defined papers (id 256) keep zero margins. eInvalidInput at the
    /// first paper whose margins cannot be read.
    Tavo::ErrorStatus getPaperMargins(const KtArray<unsigned short> &ids,
                                      KtArray<CDoubleRect> &margins);
    /// One type per name: user-defined for ids of 119 and more and for names no form has.
    Tavo::ErrorStatus getMediaTypes(const KtArray<KtString> &names,
                                    const KtArray<unsigned short> &ids,
                                    KtArray<PE_PAPER::kPaperType> &types);
    /// True when the form's name equals the paper name exactly.
    static bool twice(const KtString &form, const KtString &paperName);

    KtString m_driverName;
    KtString m_printerName;
    KtString m_portName;
};

/// The validator of the process: its lists describe the device and medium last resolved, for
/// whichever settings that was.
class PVDATABASE_EXPORT KtDbPlotSettingsValidatorImp : public KtDbPlotSettingsValidator
{
public:
    KtDbPlotSettingsValidatorImp();
    ~KtDbPlotSettingsValidatorImp();
    KtDbPlotSettingsValidatorImp(const KtDbPlotSettingsValidatorImp &) = delete;
    KtDbPlotSettingsValidatorImp &operator=(const KtDbPlotSettingsValidatorImp &) = delete;

    Tavo::ErrorStatus setPlotCfgName(KtDbPlotSettings *settings, const wchar_t *deviceName,
                                     const wchar_t *mediaName = nullptr) override;
    Tavo::ErrorStatus setCanonicalMediaName(KtDbPlotSettings *settings,
                                            const wchar_t *mediaName) override;
    Tavo::ErrorStatus setPlotOrigin(KtDbPlotSettings *settings, double x, double y) override;
    Tavo::ErrorStatus setPlotPaperUnits(KtDbPlotSettings *settings,
                                        KtDbPlotSettings::PlotPaperUnits units) override;
    Tavo::ErrorStatus setPlotRotation(KtDbPlotSettings *settings,
                                      KtDbPlotSettings::PlotRotation rotation) override;
    Tavo::ErrorStatus setPlotCentered(KtDbPlotSettings *settings, bool centered) override;
    Tavo::ErrorStatus setPlotType(KtDbPlotSettings *settings,
                                  KtDbPlotSettings::PlotType type) override;
    Tavo::ErrorStatus setPlotWindowArea(KtDbPlotSettings *settings, double x1, double y1, double x2,
                                        double y2) override;
    Tavo::ErrorStatus setPlotViewName(KtDbPlotSettings *settings, const wchar_t *viewName) override;
    Tavo::ErrorStatus setUseStandardScale(KtDbPlotSettings *settings, bool useStandard) override;
    Tavo::ErrorStatus setCustomPrintScale(KtDbPlotSettings *settings, double numerator,
                                          double denominator) override;
    Tavo::ErrorStatus setCurrentStyleSheet(KtDbPlotSettings *settings,
                                           const wchar_t *styleSheetName) override;
    Tavo::ErrorStatus setStdScaleType(KtDbPlotSettings *settings,
                                      KtDbPlotSettings::StdScaleType type) override;
    Tavo::ErrorStatus setStdScale(KtDbPlotSettings *settings, double factor) override;
    Tavo::ErrorStatus plotDeviceList(KtArray<const wchar_t *> &deviceList) override;
    Tavo::ErrorStatus canonicalMediaNameList(KtDbPlotSettings *settings,
                                             KtArray<const wchar_t *> &mediaList) override;
    Tavo::ErrorStatus getLocaleMediaName(KtDbPlotSettings *settings, const wchar_t *canonicalName,
                                         const wchar_t *&localeName) override;
    Tavo::ErrorStatus getLocaleMediaName(KtDbPlotSettings *settings, int index,
                                         const wchar_t *&localeName) override;
    Tavo::ErrorStatus setClosestMediaName(KtDbPlotSettings *settings, double width, double height,
                                          KtDbPlotSettings::PlotPaperUnits units,
                                          bool matchPrintableArea) override;
    Tavo::ErrorStatus plotStyleSheetList(KtArray<const wchar_t *> &styleList) override;
    void refreshLists(KtDbPlotSettings *settings) override;
    void setZoomToPaperOnUpdate(KtDbPlotSettings *settings, bool zoom) override;
    Tavo::ErrorStatus setDefaultPlotConfig(KtDbPlotSettings *settings) override;

    /// Resolves the settings' device and, with mediaStep, their medium; eInvalidInput when the
    /// device is not in the list or has no media.
    Tavo::ErrorStatus updateActiveDeviceMediaIndexes(KtDbPlotSettings *settings, bool mediaStep);
    Tavo::ErrorStatus changeActiveDevice(KtDbPlotSettings *settings, const KtString &name);
    Tavo::ErrorStatus changeActiveMedia(const KtString &name);
    Tavo::ErrorStatus updateMediaListForActiveDevice(KtDbPlotSettings *settings);
    bool isDeviceActive(const KtString &name) const;
    int findDeviceByName(const KtString &name) const;
    bool isMediaActive(const KtString &name) const;
    int findMediaByCanonicalName(const KtString &name) const;
    bool isHWSwap(KtDbPlotSettings *settings) const;
    bool isWLessH(KtDbPlotSettings *settings) const;

    KtDbPlotSettingsValidatorPE *getValidator() const { return m_pValidatorPE; }

    /// eOk; nothing is recalculated.
    Tavo::ErrorStatus recalculatePlotData(KtDbPlotSettings *settings);

    const KtArray<psvPaperInfo> &mediaList() const { return m_mediaList; }

    int activeMediaIndex() const { return m_activeMediaIndex; }

    int activeDeviceIndex() const { return m_activeDeviceIndex; }

private:
    KtArray<KtString> m_styleSheetList;
    KtArray<KtString> m_deviceList;
    KtArray<psvPaperInfo> m_mediaList;
    int m_activeMediaIndex = -1;
    int m_activeDeviceIndex = -1;
    KtDbPlotSettingsValidatorPE *m_pValidatorPE = nullptr;
};
