// The plot settings validator: page setups changed against the devices, media and style sheets.

#include "KtDbHostApplicationServices.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbPlotSettingsValidatorImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Passed to setFlag like the flags of KtDbPlotSettingsImp, so its bit must not coincide with one
// of theirs.
constexpr std::uint16_t kZoomToPaperOnUpdate = 0x1000;
const wchar_t *const kNoneDevice = L"None";
// Canonical name of the settings' own paper. While the settings carry it,
// updateMediaListForActiveDevice adds a record made from their stored size and margins to the list
// of the None device.
const wchar_t *const kNoneUserMedia = L"none_user_media";

// An unchecked downcast: it holds only if the implementation object really is a
// KtDbPlotSettingsImp. The public setters test settings for null before they call it.
KtDbPlotSettingsImp *validatorImp(KtDbPlotSettings *settings)
{
    return static_cast<KtDbPlotSettingsImp *>(KtDbSystemInternals::getImpObject(settings));
}

/// Millimetres per unit of a paper.
double validatorToMm(int units)
{
    // Units 0 are inches. Units 1 and 2, millimetres and pixels, get 1.0, so pixel sizes pass
    // through unchanged.
    return units == 0 ? 25.4 : 1.0;
}

} // namespace

// The validator owns this object and deletes it in its destructor. It supplies the device, media
// and style sheet lists.
KtDbPlotSettingsValidatorImp::KtDbPlotSettingsValidatorImp()
    : m_pValidatorPE(new KtDbPlotSettingsValidatorPEImp)
{}

KtDbPlotSettingsValidatorImp::~KtDbPlotSettingsValidatorImp()
{
    delete m_pValidatorPE;
}

// ---- Device and medium ----------------------------------------------------------------------

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setPlotCfgName(KtDbPlotSettings *settings,
                                                               const wchar_t *deviceName,
                                                               const wchar_t *)
{
    if (!settings || !deviceName)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    // The stored name differs from the list entry "None", so a later search of the device list
    // does not find it. setCanonicalMediaName deals with that by falling back to the first entry.
    // The comparison is exact, so other spellings are stored as given.
    const wchar_t *stored = std::wcscmp(deviceName, kNoneDevice) == 0 ? L"none_device" : deviceName;
    Tavo::ErrorStatus es = imp->setPlotCfgName(stored);
    if (es != Tavo::eOk)
        return es;
    es = imp->setPlotCfgPath(stored);
    if (es != Tavo::eOk)
        return es;
    // Without host services the name and path are still set; only the printer information is not
    // read.
    if (s_pServices) {
        if (TavoInternalServices *internal = s_pServices->tavoInternalServices())
            internal->readPrinterInfoToPlotSettings(stored, settings);
    }
    return Tavo::eOk;
}

// Resolves device and medium, then copies the medium's size, margins and units into the settings.
// The lists and active indexes belong to the validator and are shared by all settings passed to
// it, so they are brought in line with this object first.
Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setCanonicalMediaName(KtDbPlotSettings *settings,
                                                                      const wchar_t *mediaName)
{
    if (!settings || !mediaName)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);

    // Switching to or from the previous paper rebuilds the list with or without its record.
    if (std::wcscmp(mediaName, kNoneUserMedia) == 0) {
        // The name must be set before the list is rebuilt, because updateMediaListForActiveDevice
        // looks at it to decide whether to add the previous paper.
        if (imp->m_canonicalMediaName.compare(kNoneUserMedia) != 0)
            (void)imp->setCanonicalMediaName(kNoneUserMedia);
        // changeActiveDevice keeps a filled list when the device is already active. Emptying it is
        // what forces the rebuild.
        m_mediaList.removeAll();
    } else if (imp->m_canonicalMediaName.compare(kNoneUserMedia) == 0) {
        (void)imp->setCanonicalMediaName(L"");
        // The old name has just been replaced, so the rebuilt list comes without the previous
        // paper.
        m_mediaList.removeAll();
    }

    // The medium step is left out, because it would select the medium the settings have now, not
    // the one asked for.
    if (updateActiveDeviceMediaIndexes(settings, false) != Tavo::eOk) {
        const wchar_t *device = nullptr;
        (void)settings->getPlotCfgName(device);
        // Separates two failures. A listed device whose media cannot be read is an error; a name
        // that is not listed, such as "none_device", falls through to the first device.
        if (findDeviceByName(KtString(device)) >= 0)
            return Tavo::eInvalidInput; // listed, but its media cannot be read
        if (m_deviceList.isEmpty())
            return Tavo::eInvalidInput;
        // refreshLists puts "None" first, so entry 0 is that device. The list is then loaded
        // directly, without another search by name.
        m_activeDeviceIndex = 0;
        m_activeMediaIndex = -1;
        m_mediaList.removeAll();
        if (updateMediaListForActiveDevice(settings) != Tavo::eOk)
            return Tavo::eInvalidInput;
    }

    (void)changeActiveMedia(KtString(mediaName));
    // changeActiveMedia returns eOk in every case, so the index is what shows whether there is a
    // medium to use.
    if (m_activeMediaIndex < 0 || m_activeMediaIndex >= m_mediaList.length())
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = imp->setCanonicalMediaName(mediaName);
    if (es != Tavo::eOk)
        return es;

    // A reference into m_mediaList: the list must not be cleared or rebuilt before the last use of
    // medium.
    const psvPaperInfo &medium = m_mediaList[m_activeMediaIndex];
    // Sizes and margins are stored in millimetres whatever the units. An 8.5 x 11 inch medium
    // gives 8.5 * 25.4 = 215.9 and 11 * 25.4 = 279.4, while the units are stored as 0.
    const double factor = validatorToMm(medium.units);
    es = imp->setPlotPaperSize(medium.width * factor, medium.height * factor);
    if (es != Tavo::eOk)
        return es;
    es = imp->setPlotPaperMargins(medium.leftMargin * factor, medium.bottomMargin * factor,
                                  medium.rightMargin * factor, medium.topMargin * factor);
    if (es != Tavo::eOk)
        return es;
    return imp->setPlotPaperUnits(static_cast<short>(medium.units));
}

// Brings the validator's active device, and with mediaStep also the active medium, in line with
// the names stored in settings. Callers that only need the list, or choose the medium themselves,
// pass false.
Tavo::ErrorStatus
KtDbPlotSettingsValidatorImp::updateActiveDeviceMediaIndexes(KtDbPlotSettings *settings,
                                                             bool mediaStep)
{
    if (!settings)
        return Tavo::eInvalidInput;
    const wchar_t *device = nullptr;
    (void)settings->getPlotCfgName(device);
    if (changeActiveDevice(settings, KtString(device)) != Tavo::eOk)
        return Tavo::eInvalidInput;
    if (mediaStep) {
        const wchar_t *medium = nullptr;
        (void)settings->getCanonicalMediaName(medium);
        (void)changeActiveMedia(KtString(medium));
    }
    return Tavo::eOk;
}

// On success the named device is active and its media list is filled. The first refresh passes
// null on purpose: with settings, refreshLists would call updateActiveDeviceMediaIndexes, which
// leads straight back here.
Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::changeActiveDevice(KtDbPlotSettings *settings,
                                                                   const KtString &name)
{
    // Lists never refreshed would leave nothing to resolve against.
    if (m_deviceList.isEmpty())
        refreshLists(nullptr);
    // A device that is already active keeps its list. It is loaded again only after it was
    // emptied, as setCanonicalMediaName does to force a rebuild.
    if (isDeviceActive(name)) {
        if (m_mediaList.isEmpty() && updateMediaListForActiveDevice(settings) != Tavo::eOk)
            return Tavo::eInvalidInput;
        return Tavo::eOk;
    }
    // This search ignores case, while the test above does not. A name that differs only in case is
    // therefore found here, and its list is loaded again.
    const int index = findDeviceByName(name);
    if (index < 0)
        return Tavo::eInvalidInput;
    // Must be set before the update, which takes the device from this index. The old medium index
    // belongs to the previous list and is dropped.
    m_activeDeviceIndex = index;
    m_activeMediaIndex = -1;
    if (updateMediaListForActiveDevice(settings) != Tavo::eOk)
        return Tavo::eInvalidInput;
    if (m_mediaList.isEmpty() && updateMediaListForActiveDevice(settings) != Tavo::eOk)
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

// A name that is not in the list selects the first medium, and an empty list gives -1. The result
// is eOk either way, so a caller that depends on a medium checks m_activeMediaIndex.
Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::changeActiveMedia(const KtString &name)
{
    if (isMediaActive(name))
        return Tavo::eOk;
    const int index = findMediaByCanonicalName(name);
    if (index >= 0)
        m_activeMediaIndex = index;
    else
        m_activeMediaIndex = m_mediaList.isEmpty() ? -1 : 0;
    return Tavo::eOk;
}

// Fills m_mediaList from one of three sources: the built-in table for "None", another for the DWF
// device, and the validator's helper object for all others. The medium index is reset, so the
// caller has to select a medium again.
Tavo::ErrorStatus
KtDbPlotSettingsValidatorImp::updateMediaListForActiveDevice(KtDbPlotSettings *settings)
{
    if (m_activeDeviceIndex < 0 || m_activeDeviceIndex >= m_deviceList.length())
        return Tavo::eInvalidInput;
    const KtString &device = m_deviceList[m_activeDeviceIndex];
    m_mediaList.removeAll();
    m_activeMediaIndex = -1;
    if (device.compare(kNoneDevice) == 0) {
        appendPaperRows(plotsettings::nonePapers, plotsettings::kNonePaperCount, m_mediaList);
        KtDbPlotSettingsImp *imp = settings ? validatorImp(settings) : nullptr;
        // settings may be null here; the list then has only the table rows.
        if (imp && imp->m_canonicalMediaName.compare(kNoneUserMedia) == 0) {
            // The settings' own paper, kept as the previous paper size.
            const short units = imp->m_plotPaperUnits;
            const wchar_t *word =
                    units == 0 ? L"Inches" : (units == 1 ? L"Millimeters" : L"Pixels");
            // Undoes the conversion in setCanonicalMediaName: the settings hold millimetres, the
            // record its own units. A stored width of 215.9 with units 0 becomes 215.9 / 25.4 =
            // 8.5, and choosing the record multiplies it back to 215.9.
            const double factor = units == 0 ? 25.4 : 1.0;
            psvPaperInfo previous;
            previous.canonicalName = kNoneUserMedia;
            previous.localeName.format(L"Previous paper size (%.2f x %.2f ", imp->m_paperWidth,
                                       imp->m_paperHeight);
            previous.localeName.append(word);
            previous.localeName.append(L')');
            previous.width = imp->m_paperWidth / factor;
            previous.height = imp->m_paperHeight / factor;
            previous.leftMargin = imp->m_leftMargin / factor;
            previous.topMargin = imp->m_topMargin / factor;
            previous.rightMargin = imp->m_rightMargin / factor;
            previous.bottomMargin = imp->m_bottomMargin / factor;
            previous.units = units;
            m_mediaList.append(previous);
        }
    } else if (device.compare(L"DWF6 ePlot.pc3") == 0) {
        appendPaperRows(plotsettings::dwfPapers, plotsettings::kDwfPaperCount, m_mediaList);
    } else if (m_pValidatorPE && m_pValidatorPE->getMediaList(device, m_mediaList) != Tavo::eOk) {
        return Tavo::eInvalidInput;
    }
    // An empty list counts as failure, so eOk guarantees at least one medium.
    return m_mediaList.isEmpty() ? Tavo::eInvalidInput : Tavo::eOk;
}

// The range test matters because the index can outlive the list it was set for. Comparing the name
// as well catches an index that now points to another device.
bool KtDbPlotSettingsValidatorImp::isDeviceActive(const KtString &name) const
{
    return m_activeDeviceIndex >= 0 && m_activeDeviceIndex < m_deviceList.length()
           && m_deviceList[m_activeDeviceIndex].compare(name) == 0;
}

// Ignores case and returns the first match, or -1 when the device is not listed.
int KtDbPlotSettingsValidatorImp::findDeviceByName(const KtString &name) const
{
    for (int i = 0; i < m_deviceList.length(); ++i) {
        if (m_deviceList[i].compareNoCase(name) == 0)
            return i;
    }
    return -1;
}

// Compares the canonical name only, so a locale name never counts as active and goes through the
// search.
bool KtDbPlotSettingsValidatorImp::isMediaActive(const KtString &name) const
{
    return m_activeMediaIndex >= 0 && m_activeMediaIndex < m_mediaList.length()
           && m_mediaList[m_activeMediaIndex].canonicalName.compare(name) == 0;
}

// Accepts either name of a medium, canonical or locale. The first row that matches by either one
// wins; -1 means there is none.
int KtDbPlotSettingsValidatorImp::findMediaByCanonicalName(const KtString &name) const
{
    for (int i = 0; i < m_mediaList.length(); ++i) {
        if (m_mediaList[i].canonicalName.compare(name) == 0
            || m_mediaList[i].localeName.compare(name) == 0)
            return i;
    }
    return -1;
}

// True for the odd quarter turns, 90 and 270 degrees, where width and height change places on the
// sheet. settings must not be null, as it is not tested here.
bool KtDbPlotSettingsValidatorImp::isHWSwap(KtDbPlotSettings *settings) const
{
    const short rotation = validatorImp(settings)->m_plotRotation;
    return rotation == 1 || rotation == 3;
}

// Compares the stored size without regard to rotation; combine it with isHWSwap for the sheet as
// turned. It needs settings that are not null.
bool KtDbPlotSettingsValidatorImp::isWLessH(KtDbPlotSettings *settings) const
{
    const KtDbPlotSettingsImp *imp = validatorImp(settings);
    return imp->m_paperWidth < imp->m_paperHeight;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::recalculatePlotData(KtDbPlotSettings *)
{
    return Tavo::eOk;
}

// ---- Plain fields ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setPlotOrigin(KtDbPlotSettings *settings, double x,
                                                              double y)
{
    if (!settings)
        return Tavo::eInvalidInput;
    // The members are written directly, so assertWriteEnabled has to run before the first store.
    // The other setters that do this keep the same order.
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    imp->m_plotOriginX = x;
    imp->m_plotOriginY = y;
    return Tavo::eOk;
}

// Checked against the validator's active medium, not the name in settings, so a call that selects
// the medium, such as setCanonicalMediaName, has to come first. Without an active medium it fails.
Tavo::ErrorStatus
KtDbPlotSettingsValidatorImp::setPlotPaperUnits(KtDbPlotSettings *settings,
                                                KtDbPlotSettings::PlotPaperUnits units)
{
    if (!settings || units < 0 || units > 2)
        return Tavo::eInvalidInput;
    if (m_activeDeviceIndex < 0 || m_activeDeviceIndex >= m_deviceList.length()
        || m_activeMediaIndex < 0 || m_activeMediaIndex >= m_mediaList.length())
        return Tavo::eInvalidInput;
    // Pixels go only with a pixel medium, and a pixel medium only with pixels. For an inch medium,
    // inches and millimetres are both accepted and pixels refused.
    const bool pixelMedium = m_mediaList[m_activeMediaIndex].units == 2;
    if (pixelMedium != (units == KtDbPlotSettings::kPixels))
        return Tavo::eInvalidInput;
    return validatorImp(settings)->setPlotPaperUnits(units);
}

Tavo::ErrorStatus
KtDbPlotSettingsValidatorImp::setPlotRotation(KtDbPlotSettings *settings,
                                              KtDbPlotSettings::PlotRotation rotation)
{
    if (!settings || rotation < 0 || rotation > 3)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    // Only the rotation changes. Paper size and margins stay those of the unturned sheet.
    imp->m_plotRotation = rotation;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setPlotCentered(KtDbPlotSettings *settings,
                                                                bool centered)
{
    if (!settings)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    imp->setFlag(KtDbPlotSettingsImp::kPlotCentered, centered);
    return Tavo::eOk;
}

// kLayout is the highest type accepted. Model settings cannot plot a layout, and settings that are
// not for the model cannot plot the limits; both are refused before anything changes.
Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setPlotType(KtDbPlotSettings *settings,
                                                            KtDbPlotSettings::PlotType type)
{
    if (!settings || type < 0 || type > KtDbPlotSettings::kLayout)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    const bool model = imp->hasFlag(KtDbPlotSettingsImp::kModelType);
    if ((type == KtDbPlotSettings::kLayout && model)
        || (type == KtDbPlotSettings::kLimits && !model))
        return Tavo::eInvalidInput;
    (void)imp->assertWriteEnabled(true, true);
    imp->m_plotType = type;
    // A layout plot is not centred, and it does not use a scale to fit: if that was the standard
    // scale in use, the factors become 1:1. Other scales stay as they are.
    if (type == KtDbPlotSettings::kLayout) {
        imp->setFlag(KtDbPlotSettingsImp::kPlotCentered, false);
        if (imp->hasFlag(KtDbPlotSettingsImp::kUseStandardScale)
            && imp->m_stdScaleType == KtDbPlotSettings::kScaleToFit) {
            imp->m_stdScale = 1.0;
            imp->m_customScalePaperUnits = 1.0;
            imp->m_customScaleDrawingUnits = 1.0;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setPlotWindowArea(KtDbPlotSettings *settings,
                                                                  double x1, double y1, double x2,
                                                                  double y2)
{
    if (!settings)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    // The corners may come in any order. For example, (10, 2) and (4, 8) are stored as lower left
    // (4, 2) and upper right (10, 8).
    imp->m_windowLowerLeftX = std::min(x1, x2);
    imp->m_windowLowerLeftY = std::min(y1, y2);
    imp->m_windowUpperRightX = std::max(x1, x2);
    imp->m_windowUpperRightY = std::max(y1, y2);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setPlotViewName(KtDbPlotSettings *settings,
                                                                const wchar_t *viewName)
{
    if (!settings)
        return Tavo::eInvalidInput;
    // The view belongs to a database, so settings outside of one get eNoDatabase before the name
    // is looked at.
    KtDbDatabase *db = settings->database();
    if (!db)
        return Tavo::eNoDatabase;
    return validatorImp(settings)->setPlotViewName(db, viewName);
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setUseStandardScale(KtDbPlotSettings *settings,
                                                                    bool useStandard)
{
    if (!settings)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    // Switches the flag alone. The scale type and both sets of factors are kept, so switching back
    // restores the earlier choice.
    imp->setFlag(KtDbPlotSettingsImp::kUseStandardScale, useStandard);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setCustomPrintScale(KtDbPlotSettings *settings,
                                                                    double numerator,
                                                                    double denominator)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // a test for <= 0.0 would let it pass.
    if (!settings || !(numerator > 0.0) || !(denominator > 0.0))
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    Tavo::ErrorStatus es = imp->setCustomPrintScale(numerator, denominator);
    if (es != Tavo::eOk)
        return es;
    // Done only after the scale was accepted, so a refused scale leaves the standard scale flag as
    // it was.
    imp->setFlag(KtDbPlotSettingsImp::kUseStandardScale, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setCurrentStyleSheet(KtDbPlotSettings *settings,
                                                                     const wchar_t *styleSheetName)
{
    if (!settings)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    // Null needs no lists and registers nothing; the dependency on the former sheet is replaced by
    // a fresh one.
    if (!styleSheetName) {
        (void)imp->assertWriteEnabled(true, true);
        imp->m_currentStyleSheet = L"";
        imp->m_plotStyleDependency.assign(KtDbFileDependency(L"Acad:PlotStyle"));
        return Tavo::eOk;
    }
    // Besides the style sheets this reloads the devices and selects the settings' device and
    // medium, so pointers handed out earlier from these lists may no longer be valid.
    refreshLists(settings);
    (void)imp->assertWriteEnabled(true, true);
    imp->m_currentStyleSheet = styleSheetName;
    imp->registerStyleSheet(styleSheetName);
    return Tavo::eOk;
}

// The type is the row number in plotScaleSetting, which is why the range test must come before the
// lookup. The flag for using the standard scale is left alone, while setStdScale turns it on.
Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setStdScaleType(KtDbPlotSettings *settings,
                                                                KtDbPlotSettings::StdScaleType type)
{
    if (!settings || type < 0 || type > KtDbPlotSettings::k1000_1)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    const double factor = plotsettings::plotScaleSetting[type].factor;
    imp->m_stdScaleType = type;
    imp->m_stdScale = factor;
    // The custom scale is kept equal to the standard one, as factor to 1: a factor of 0.5 is
    // stored as 0.5 and 1.0.
    imp->m_customScalePaperUnits = factor;
    imp->m_customScaleDrawingUnits = 1.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setStdScale(KtDbPlotSettings *settings,
                                                            double factor)
{
    if (!settings)
        return Tavo::eInvalidInput;
    // Only factors that match a row of the scale table are accepted; others belong in
    // setCustomPrintScale.
    const int type = plotsettings::findScaleType(factor);
    if (type < 0)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    // The row's own factor is stored, not the argument, so that type and factor always agree.
    const double rowFactor = plotsettings::plotScaleSetting[type].factor;
    imp->setFlag(KtDbPlotSettingsImp::kUseStandardScale, true);
    imp->m_stdScaleType = static_cast<short>(type);
    imp->m_stdScale = rowFactor;
    imp->m_customScalePaperUnits = rowFactor;
    imp->m_customScaleDrawingUnits = 1.0;
    return Tavo::eOk;
}

void KtDbPlotSettingsValidatorImp::setZoomToPaperOnUpdate(KtDbPlotSettings *settings, bool zoom)
{
    if (!settings)
        return;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    imp->setFlag(kZoomToPaperOnUpdate, zoom);
}

// Resets the numeric fields and the style sheet name. The device and media names, the flags, the
// view and the shade plot values are not touched, so a caller that wants those reset has to do it
// separately.
Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setDefaultPlotConfig(KtDbPlotSettings *settings)
{
    if (!settings)
        return Tavo::eInvalidInput;
    KtDbPlotSettingsImp *imp = validatorImp(settings);
    (void)imp->assertWriteEnabled(true, true);
    imp->m_paperImageOriginX = 0.0;
    imp->m_paperImageOriginY = 0.0;
    imp->m_stdScale = 1.0;
    imp->m_stdScaleType = KtDbPlotSettings::kScaleToFit;
    imp->m_currentStyleSheet = L"";
    imp->m_plotType = KtDbPlotSettings::kDisplay;
    imp->m_plotRotation = KtDbPlotSettings::k0degrees;
    imp->m_plotPaperUnits = KtDbPlotSettings::kInches;
    imp->m_customScalePaperUnits = 1.0;
    imp->m_customScaleDrawingUnits = 1.0;
    imp->m_windowLowerLeftX = imp->m_windowLowerLeftY = 0.0;
    imp->m_windowUpperRightX = imp->m_windowUpperRightY = 0.0;
    imp->m_plotOriginX = imp->m_plotOriginY = 0.0;
    imp->m_leftMargin = imp->m_bottomMargin = imp->m_rightMargin = imp->m_topMargin = 0.0;
    imp->m_paperWidth = imp->m_paperHeight = 0.0;
    return Tavo::eOk;
}

// ---- Lists ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::plotDeviceList(KtArray<const wchar_t *> &deviceList)
{
    // The pointers lead into the validator's own strings, so they are valid only until the next
    // refresh of the list; callers that keep names must copy them. The entries are added to
    // whatever deviceList already holds.
    for (const KtString &device : m_deviceList)
        deviceList.append(device.kwszPtr());
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbPlotSettingsValidatorImp::plotStyleSheetList(KtArray<const wchar_t *> &styleList)
{
    // The same terms as for plotDeviceList: borrowed pointers, appended without clearing the
    // array.
    for (const KtString &sheet : m_styleSheetList)
        styleList.append(sheet.kwszPtr());
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbPlotSettingsValidatorImp::canonicalMediaNameList(KtDbPlotSettings *settings,
                                                     KtArray<const wchar_t *> &mediaList)
{
    if (!settings)
        return Tavo::eInvalidInput;
    // May load another device's media, which ends the life of name pointers returned earlier by
    // this method or getLocaleMediaName.
    const Tavo::ErrorStatus es = updateActiveDeviceMediaIndexes(settings, false);
    if (es != Tavo::eOk)
        return es;
    for (const psvPaperInfo &medium : m_mediaList)
        mediaList.append(medium.canonicalName.kwszPtr());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::getLocaleMediaName(KtDbPlotSettings *settings,
                                                                   const wchar_t *canonicalName,
                                                                   const wchar_t *&localeName)
{
    if (!settings || !canonicalName)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = updateActiveDeviceMediaIndexes(settings, false);
    if (es != Tavo::eOk)
        return es;
    // Matches the canonical name only, case included. The pointer returned belongs to m_mediaList
    // and lasts until that list is rebuilt.
    for (const psvPaperInfo &medium : m_mediaList) {
        if (medium.canonicalName.compare(canonicalName) == 0) {
            localeName = medium.localeName.kwszPtr();
            return Tavo::eOk;
        }
    }
    return Tavo::eKeyNotFound;
}

Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::getLocaleMediaName(KtDbPlotSettings *settings,
                                                                   int index,
                                                                   const wchar_t *&localeName)
{
    if (!settings)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = updateActiveDeviceMediaIndexes(settings, false);
    if (es != Tavo::eOk)
        return es;
    // The index counts in the order canonicalMediaNameList returns. It is checked after the
    // update, since the update can change the length of the list.
    if (index < 0 || index >= m_mediaList.length())
        return Tavo::eInvalidInput;
    localeName = m_mediaList[index].localeName.kwszPtr();
    return Tavo::eOk;
}

// Searches the media of the settings' device for the paper nearest to the wanted size, then
// applies it through setCanonicalMediaName, so size, margins and units are set in the same way as
// for a medium chosen by name.
Tavo::ErrorStatus KtDbPlotSettingsValidatorImp::setClosestMediaName(
        KtDbPlotSettings *settings, double width, double height,
        KtDbPlotSettings::PlotPaperUnits units, bool matchPrintableArea)
{
    if (!settings || units < 0 || units > 2)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = updateActiveDeviceMediaIndexes(settings, false);
    if (es != Tavo::eOk)
        return es;
    // The media as rows of a paper table, so that one search serves both.
    std::vector<plotsettings::Paper> papers;
    papers.reserve(std::size_t(m_mediaList.length()));
    for (const psvPaperInfo &medium : m_mediaList) {
        // The order follows the fields of Paper: locale name before canonical name, and margins as
        // left, bottom, right, top. The names are borrowed from m_mediaList, so the rows are good
        // only while that list stays unchanged.
        papers.push_back({medium.localeName.kwszPtr(), medium.canonicalName.kwszPtr(), medium.width,
                          medium.height, medium.units, medium.leftMargin, medium.bottomMargin,
                          medium.rightMargin, medium.topMargin});
    }
    int paperUnits = units;
    // Held as a KtString of its own, because setCanonicalMediaName may empty m_mediaList, to which
    // the rows point.
    const KtString name = plotsettings::findClosestPaper(width, height, paperUnits, papers.data(),
                                                         int(papers.size()), matchPrintableArea);
    return setCanonicalMediaName(settings, name.kwszPtr());
}

// Rebuilds the device and style sheet lists. With settings, the active device and medium are
// selected again to suit the new device list; null skips that step, which changeActiveDevice needs
// to avoid calling itself without end.
void KtDbPlotSettingsValidatorImp::refreshLists(KtDbPlotSettings *settings)
{
    m_deviceList.removeAll();
    // "None" goes in before the helper's devices and is there even without a helper. The fallback
    // in setCanonicalMediaName relies on it being entry 0.
    m_deviceList.append(KtString(kNoneDevice));
    if (!m_pValidatorPE)
        return;
    (void)m_pValidatorPE->getDeviceList(m_deviceList);
    // Has to follow the device list, because the settings' device is looked up in it.
    if (settings)
        (void)updateActiveDeviceMediaIndexes(settings, true);
    m_styleSheetList.removeAll();
    m_styleSheetList.append(KtString(L""));
    (void)m_pValidatorPE->getPlotStyleSheetList(m_styleSheetList);
}
