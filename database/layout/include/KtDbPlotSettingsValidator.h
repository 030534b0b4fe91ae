#pragma once

// The interface through which page setups change against real devices, papers and style sheets.

#include "KtArray.h"
#include "KtDbPlotSettings.h"
#include "TavoErrorStatus.h"

/// Sets the fields of a plot settings object only after checking them against the plot devices,
/// the media of the active device and the plot style sheets. The host application services hand
/// out the one instance of the process (plotSettingsValidator); it is destroyed through its own
/// class, never through this interface. Every operation that takes settings answers eInvalidInput
/// for null settings, and otherwise needs them open for write (the list operations for read).
class PVDATABASE_EXPORT KtDbPlotSettingsValidator
{
public:
    /// Stores the device ("None" as "none_device") and lets the host read its configured plot
    /// data into the settings; mediaName is not used. eInvalidInput for a null device name.
    virtual Tavo::ErrorStatus setPlotCfgName(KtDbPlotSettings *settings, const wchar_t *deviceName,
                                             const wchar_t *mediaName = nullptr) = 0;
    /// Selects the medium and copies its size, margins (in millimetres) and units into the
    /// settings. eInvalidInput for a null name or when the device has no media.
    virtual Tavo::ErrorStatus setCanonicalMediaName(KtDbPlotSettings *settings,
                                                    const wchar_t *mediaName) = 0;
    virtual Tavo::ErrorStatus setPlotOrigin(KtDbPlotSettings *settings, double x, double y) = 0;
    /// eInvalidInput for units outside 0 to 2, without an active device and medium, and when
    /// pixels are chosen for a medium not in pixels or the other way round. Sizes stay as they are.
    virtual Tavo::ErrorStatus setPlotPaperUnits(KtDbPlotSettings *settings,
                                                KtDbPlotSettings::PlotPaperUnits units) = 0;
    /// eInvalidInput outside 0 to 3.
    virtual Tavo::ErrorStatus setPlotRotation(KtDbPlotSettings *settings,
                                              KtDbPlotSettings::PlotRotation rotation) = 0;
    virtual Tavo::ErrorStatus setPlotCentered(KtDbPlotSettings *settings, bool centered) = 0;
    /// eInvalidInput above kLayout, for kLayout on model-space settings and for kLimits on
    /// paper-space settings. kLayout clears the centring and turns "scaled to fit" into 1 : 1.
    virtual Tavo::ErrorStatus setPlotType(KtDbPlotSettings *settings,
                                          KtDbPlotSettings::PlotType type) = 0;
    /// Stores the window with its corners sorted.
    virtual Tavo::ErrorStatus setPlotWindowArea(KtDbPlotSettings *settings, double x1, double y1,
                                                double x2, double y2) = 0;
    /// eNoDatabase outside a database; otherwise the status of looking the view up.
    virtual Tavo::ErrorStatus setPlotViewName(KtDbPlotSettings *settings,
                                              const wchar_t *viewName) = 0;
    virtual Tavo::ErrorStatus setUseStandardScale(KtDbPlotSettings *settings, bool useStandard) = 0;
    /// eInvalidInput unless both parts are positive; clears the use-standard-scale flag.
    virtual Tavo::ErrorStatus setCustomPrintScale(KtDbPlotSettings *settings, double numerator,
                                                  double denominator) = 0;
    /// Refreshes the lists and stores the name, which is not looked up; null stores no sheet.
    virtual Tavo::ErrorStatus setCurrentStyleSheet(KtDbPlotSettings *settings,
                                                   const wchar_t *styleSheetName) = 0;
    /// eInvalidInput outside 0 to 32; the custom scale becomes the row's factor : 1.
    virtual Tavo::ErrorStatus setStdScaleType(KtDbPlotSettings *settings,
                                              KtDbPlotSettings::StdScaleType type) = 0;
    /// The highest-typed row within 1e-5 of factor, with the use-standard-scale flag;
    /// eInvalidInput, nothing changed, when no row is that close.
    virtual Tavo::ErrorStatus setStdScale(KtDbPlotSettings *settings, double factor) = 0;
    /// Appends the device names; the texts stay the validator's until its next refresh.
    virtual Tavo::ErrorStatus plotDeviceList(KtArray<const wchar_t *> &deviceList) = 0;
    /// Appends the canonical names of the media of the settings' device; eInvalidInput when the
    /// device is unknown or has no media.
    virtual Tavo::ErrorStatus canonicalMediaNameList(KtDbPlotSettings *settings,
                                                     KtArray<const wchar_t *> &mediaList) = 0;
    /// The locale name of the first medium with exactly that canonical name; eKeyNotFound when
    /// there is none, eInvalidInput for a null name or an unknown device.
    virtual Tavo::ErrorStatus getLocaleMediaName(KtDbPlotSettings *settings,
                                                 const wchar_t *canonicalName,
                                                 const wchar_t *&localeName) = 0;
    /// eInvalidInput for an index outside the media list or an unknown device.
    virtual Tavo::ErrorStatus getLocaleMediaName(KtDbPlotSettings *settings, int index,
                                                 const wchar_t *&localeName) = 0;
    /// Selects the medium closest in size (compared in millimetres, by its printable area when
    /// matchPrintableArea); eInvalidInput for units outside 0 to 2 or an unknown device.
    virtual Tavo::ErrorStatus setClosestMediaName(KtDbPlotSettings *settings, double width,
                                                  double height,
                                                  KtDbPlotSettings::PlotPaperUnits units,
                                                  bool matchPrintableArea) = 0;
    /// Appends the style-sheet names; the texts stay the validator's until its next refresh.
    virtual Tavo::ErrorStatus plotStyleSheetList(KtArray<const wchar_t *> &styleList) = 0;
    /// Rebuilds the device and style-sheet lists and, with settings, resolves their device and
    /// medium.
    virtual void refreshLists(KtDbPlotSettings *settings) = 0;
    /// Null settings do nothing.
    virtual void setZoomToPaperOnUpdate(KtDbPlotSettings *settings, bool zoom) = 0;
    /// Resets scale, style sheet, plot type, rotation, units, window, origins, margins and paper
    /// size; device, medium and flags stay.
    virtual Tavo::ErrorStatus setDefaultPlotConfig(KtDbPlotSettings *settings) = 0;

protected:
    KtDbPlotSettingsValidator() = default;
    ~KtDbPlotSettingsValidator() = default;
    KtDbPlotSettingsValidator(const KtDbPlotSettingsValidator &) = default;
    KtDbPlotSettingsValidator &operator=(const KtDbPlotSettingsValidator &) = default;
};
