#pragma once

// The settings with which a layout or page setup is plotted.

#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtString.h"

class KtDbDatabase;
class KtDbPlotSettingsImp;

/// A named page setup: plot device, paper and margins (always in millimetres), plot area, origin,
/// scale, rotation, plot style table, shade-plot options and a word of flags. Kept in the
/// database's plot-settings dictionary under its name; every layout carries the same fields.
/// Getters assert read access and answer eOk; setters assert write access and, unless said,
/// answer eOk without checks. Device, media, plot type, window, scale, origin and centring are
/// set through the plot settings validator.
class PVDATABASE_EXPORT KtDbPlotSettings : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbPlotSettings)
public:
    enum PlotPaperUnits : short { kInches = 0, kMillimeters = 1, kPixels = 2 };

    enum PlotRotation : short { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };

    enum PlotType : short {
        kDisplay = 0,
        kExtents = 1,
        kLimits = 2,
        kView = 3,
        kWindow = 4,
        kLayout = 5
    };

    /// 0 to 5; kRenderPreset and kVisualStyle need an object in the shade plot id.
    enum ShadePlotType : short {
        kAsDisplayed = 0,
        kWireframe = 1,
        kHidden = 2,
        kRendered = 3,
        kVisualStyle = 4,
        kRenderPreset = 5
    };

    /// kCustom takes its resolution from the custom DPI.
    enum ShadePlotResLevel : short {
        kDraft = 0,
        kPreview = 1,
        kNormal = 2,
        kPresentation = 3,
        kMaximum = 4,
        kCustom = 5
    };

    /// One row each of the standard-scale table; k1_1 (16) is the metric one-to-one.
    enum StdScaleType : short {
        kScaleToFit = 0,
        k1_128in_1ft = 1,
        k1_64in_1ft = 2,
        k1_32in_1ft = 3,
        k1_16in_1ft = 4,
        k3_32in_1ft = 5,
        k1_8in_1ft = 6,
        k3_16in_1ft = 7,
        k1_4in_1ft = 8,
        k3_8in_1ft = 9,
        k1_2in_1ft = 10,
        k3_4in_1ft = 11,
        k1in_1ft = 12,
        k3in_1ft = 13,
        k6in_1ft = 14,
        k1ft_1ft = 15,
        k1_1 = 16,
        k1_2 = 17,
        k1_4 = 18,
        k1_8 = 19,
        k1_10 = 20,
        k1_16 = 21,
        k1_20 = 22,
        k1_30 = 23,
        k1_40 = 24,
        k1_50 = 25,
        k1_100 = 26,
        k2_1 = 27,
        k4_1 = 28,
        k8_1 = 29,
        k10_1 = 30,
        k100_1 = 31,
        k1000_1 = 32
    };

    /// Settings for a paper-space layout (model-type flag clear).
    KtDbPlotSettings();
    /// Settings for model space when modelType is set.
    explicit KtDbPlotSettings(bool modelType);
    ~KtDbPlotSettings() override;

    /// Copies every field of other (a KtDbPlotSettings): file dependencies, numbers, the five
    /// texts with the page setup name, both ids and the 16-bit fields. eWrongObjectType, nothing
    /// copied, when other is no plot settings object or the two differ in the model-type flag.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// Stores this object under its page setup name in db's plot-settings dictionary; the status
    /// of opening the dictionary or of its setAt. The database owns the object afterwards.
    Tavo::ErrorStatus addToPlotSettingsDict(KtDbDatabase *db);

    /// A pointer into the object, valid until the name changes.
    Tavo::ErrorStatus getPlotSettingsName(const wchar_t *&name) const;
    /// A new copy that the caller frees with ktutDelBuffer.
    Tavo::ErrorStatus getPlotSettingsName(wchar_t *&name) const;
    Tavo::ErrorStatus setPlotSettingsName(const wchar_t *name);

    /// The device name; the stored "none_device" becomes "None" for good on the first call.
    Tavo::ErrorStatus getPlotCfgName(const wchar_t *&name) const;
    Tavo::ErrorStatus getPlotPaperMargins(double &left, double &bottom, double &right,
                                          double &top) const;
    /// Millimetres, whatever the paper units.
    Tavo::ErrorStatus getPlotPaperSize(double &width, double &height) const;
    Tavo::ErrorStatus getCanonicalMediaName(const wchar_t *&name) const;
    Tavo::ErrorStatus getPlotOrigin(double &x, double &y) const;
    PlotPaperUnits plotPaperUnits() const;
    PlotRotation plotRotation() const;
    PlotType plotType() const;
    Tavo::ErrorStatus getPlotWindowArea(double &lowerLeftX, double &lowerLeftY, double &upperRightX,
                                        double &upperRightY) const;
    /// The view plotted by PlotType kView, null when none; the text stays owned by the view
    /// record. The status of opening the record, or eInvalidObjectId when it opens to nothing.
    Tavo::ErrorStatus getPlotViewName(const wchar_t *&name) const;
    Tavo::ErrorStatus getCustomPrintScale(double &paperUnits, double &drawingUnits) const;
    Tavo::ErrorStatus getCurrentStyleSheet(const wchar_t *&name) const;
    StdScaleType stdScaleType() const;
    Tavo::ErrorStatus getStdScale(double &scale) const;
    ShadePlotType shadePlot() const;
    ShadePlotResLevel shadePlotResLevel() const;
    short shadePlotCustomDPI() const;
    KtDbObjectId shadePlotId() const;

    bool plotViewportBorders() const;
    Tavo::ErrorStatus setPlotViewportBorders(bool on);
    bool showPlotStyles() const;
    Tavo::ErrorStatus setShowPlotStyles(bool on);
    bool plotCentered() const;
    bool plotHidden() const;
    Tavo::ErrorStatus setPlotHidden(bool on);
    bool useStandardScale() const;
    bool plotPlotStyles() const;
    Tavo::ErrorStatus setPlotPlotStyles(bool on);
    bool scaleLineweights() const;
    Tavo::ErrorStatus setScaleLineweights(bool on);
    bool printLineweights() const;
    Tavo::ErrorStatus setPrintLineweights(bool on);
    bool drawViewportsFirst() const;
    Tavo::ErrorStatus setDrawViewportsFirst(bool on);
    bool modelType() const;

    /// eInvalidInput for kVisualStyle and kRenderPreset, which need an id; otherwise stores the
    /// mode and clears the shade plot id.
    Tavo::ErrorStatus setShadePlot(ShadePlotType type);
    /// Stores the mode; the id is kept for kVisualStyle and kRenderPreset and cleared otherwise.
    Tavo::ErrorStatus setShadePlot(ShadePlotType type, KtDbObjectId shadePlotId);
    Tavo::ErrorStatus setShadePlotResLevel(ShadePlotResLevel level);
    /// eNotApplicable unless the resolution level is kCustom; eInvalidInput below 100.
    Tavo::ErrorStatus setShadePlotCustomDPI(short dpi);

    /// True without a valid shade plot id; otherwise from the visual style it names.
    bool plotWireframe() const;
    bool plotAsRaster() const;

    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For subclasses, which set their own implementation object.
    explicit KtDbPlotSettings(KtDbSystemInternals *internals);

private:
    KtDbPlotSettingsImp *imp() const;
};

/// The standard-scale table and paper look-ups that the plot settings validator uses.
namespace plotsettings {

/// One row of the standard-scale table: paper units to drawing units, its type and the factor
/// paper / drawing.
struct ScaleSetting
{
    double paperUnits;
    double drawingUnits;
    short type;
    double factor;
};

/// The 33 rows, by type.
PVDATABASE_EXPORT extern const ScaleSetting plotScaleSetting[33];

/// The type of the last row whose factor lies within 1e-5 of factor, else -1; 1.0 gives 16.
PVDATABASE_EXPORT int findScaleType(double factor);

/// One row of a built-in paper table: names, size, units (0 inches, 1 millimetres, 2 pixels)
/// and the unprintable margins, all in those units.
struct Paper
{
    const wchar_t *localeName;
    const wchar_t *canonicalName;
    double width;
    double height;
    int units;
    double leftMargin;
    double bottomMargin;
    double rightMargin;
    double topMargin;
};

/// The canonical name of the paper closest in size to width x height (compared in millimetres),
/// whose full size and units then replace the arguments. Pixel sizes are matched against pixel
/// papers only; with printable the papers are compared by their printable area. The first of
/// equally close papers wins. An empty name, the arguments unchanged, when none takes part.
PVDATABASE_EXPORT KtString findClosestPaper(double &width, double &height, int &units,
                                            const Paper *papers, int count, bool printable);
/// The first row whose canonical name equals name (with case), null when none.
PVDATABASE_EXPORT const Paper *findPaperByCanonicalName(const wchar_t *name, const Paper *papers,
                                                        int count);

constexpr int kNonePaperCount = 46;
constexpr int kPdfPaperCount = 48;
constexpr int kDwfPaperCount = 94;
/// The media of the device "None": inch, millimetre and pixel papers.
PVDATABASE_EXPORT extern const Paper nonePapers[kNonePaperCount];
/// The media of PDF (".pc5") devices.
PVDATABASE_EXPORT extern const Paper pdfPapers[kPdfPaperCount];
/// The media of the device "DWF6 ePlot.pc3": the full-bleed papers, then those of pdfPapers.
PVDATABASE_EXPORT extern const Paper dwfPapers[kDwfPaperCount];

} // namespace plotsettings
