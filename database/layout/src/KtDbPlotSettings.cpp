// Plot settings: facade, data, the standard-scale table and the scale and paper look-ups.

#include "KtDbPlotSettings.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbPlotSettingsImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbVisualStyle.h"
#include "KtRxClass.h"
#include "TavoMemory.h"

#include <cmath>
#include <cwchar>

namespace {
// Gives class registration a way to create an instance without knowing the type. It uses the
// default constructor, so such an object starts without the model-type flag.
KtRxObject *makeKtDbPlotSettings()
{
    return new KtDbPlotSettings;
}

// Lets the setters take a null pointer: it is stored as an empty string, so the string members are
// never assigned from null.
const wchar_t *plotSettingsText(const wchar_t *text)
{
    return text ? text : L"";
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPlotSettings, KtDbObject, L"AcDbPlotSettings", L"AcDbObject", 22, 42, 0,
                  makeKtDbPlotSettings, L"PLOTSETTINGS", L"VuzoduDED Classes")

// ---- The standard-scale table -----------------------------------------------------------------

namespace plotsettings {

// Rows 1 to 15 are inch-to-foot scales, 16 to 32 metric and enlargements; the factors are
// paper / drawing rounded to 16 significant digits.
const ScaleSetting plotScaleSetting[33] = {{1.0, 1.0, 0, 1.0},
                                           {1.0, 1536.0, 1, 0.0006510416666666667},
                                           {1.0, 768.0, 2, 0.001302083333333333},
                                           {1.0, 384.0, 3, 0.002604166666666667},
                                           {1.0, 192.0, 4, 0.005208333333333333},
                                           {1.0, 128.0, 5, 0.0078125},
                                           {1.0, 96.0, 6, 0.01041666666666667},
                                           {1.0, 64.0, 7, 0.015625},
                                           {1.0, 48.0, 8, 0.02083333333333333},
                                           {1.0, 32.0, 9, 0.03125},
                                           {1.0, 24.0, 10, 0.04166666666666667},
                                           {1.0, 16.0, 11, 0.0625},
                                           {1.0, 12.0, 12, 0.08333333333333333},
                                           {1.0, 4.0, 13, 0.25},
                                           {1.0, 2.0, 14, 0.5},
                                           {1.0, 1.0, 15, 1.0},
                                           {1.0, 1.0, 16, 1.0},
                                           {1.0, 2.0, 17, 0.5},
                                           {1.0, 4.0, 18, 0.25},
                                           {1.0, 8.0, 19, 0.125},
                                           {1.0, 10.0, 20, 0.1},
                                           {1.0, 16.0, 21, 0.0625},
                                           {1.0, 20.0, 22, 0.05},
                                           {1.0, 30.0, 23, 0.03333333333333333},
                                           {1.0, 40.0, 24, 0.025},
                                           {1.0, 50.0, 25, 0.02},
                                           {1.0, 100.0, 26, 0.01},
                                           {2.0, 1.0, 27, 2.0},
                                           {4.0, 1.0, 28, 4.0},
                                           {8.0, 1.0, 29, 8.0},
                                           {10.0, 1.0, 30, 10.0},
                                           {100.0, 1.0, 31, 100.0},
                                           {1000.0, 1.0, 32, 1000.0}};

int findScaleType(double factor)
{
    // From the top down, so the metric 1 : 1 (16) wins over the foot-to-foot row and "fit".
    for (int row = 32; row >= 0; --row) {
        // The tolerance absorbs rounding in computed factors yet stays far below the gap between
        // different factors; the two smallest, 1 : 1536 and 1 : 768, are about 0.00065 apart.
        if (std::fabs(plotScaleSetting[row].factor - factor) <= 1e-5)
            return plotScaleSetting[row].type;
    }
    return -1;
}

// Width, height and units are both input and output: they hold the wanted size on entry and the
// chosen sheet's size, in that sheet's own units, on return. If there are no papers or none
// qualifies, they stay as they were and the name is empty. Only the given orientation is tried, so
// a turned sheet matches only if the list has an entry for it.
KtString findClosestPaper(double &width, double &height, int &units, const Paper *papers, int count,
                          bool printable)
{
    if (!papers || count <= 0)
        return KtString();
    // Brings both sides to one measure before they are compared: unit 0 is multiplied by 25.4, the
    // others are taken as they are. A wanted 8.5 x 11 in unit 0 becomes 215.9 x 279.4.
    const auto toMm = [](int paperUnits) { return paperUnits == 0 ? 25.4 : 1.0; };
    const double wantedWidth = width * toMm(units);
    const double wantedHeight = height * toMm(units);
    const Paper *best = nullptr;
    double bestDistance = 0.0;
    for (int i = 0; i < count; ++i) {
        const Paper &paper = papers[i];
        // A request in unit 2 is compared only with papers in unit 2, since the conversion above
        // gives no common measure for it.
        if (units == 2 && paper.units != 2)
            continue;
        double paperWidth = paper.width;
        double paperHeight = paper.height;
        if (printable) {
            // The margins are in the paper's own units, so they come off before the conversion. A
            // 210 wide sheet with side margins of 5 and 5 is compared as 200.
            paperWidth -= paper.leftMargin + paper.rightMargin;
            paperHeight -= paper.bottomMargin + paper.topMargin;
        }
        const double factor = toMm(paper.units);
        // The distance is the sum of the two side differences. For a wanted 215.9 x 279.4 and a
        // 210 x 297 sheet it is 5.9 + 17.6 = 23.5.
        const double distance = std::fabs(paperWidth * factor - wantedWidth)
                                + std::fabs(paperHeight * factor - wantedHeight);
        // The strict comparison keeps the earlier of two equally distant papers, so the order of
        // the list decides ties. A distance under 1e-7 counts as exact and ends the search.
        if (!best || distance < bestDistance) {
            best = &paper;
            bestDistance = distance;
            if (distance < 1e-7)
                break;
        }
    }
    if (!best)
        return KtString();
    // The full sheet size is returned even when the printable area was compared, so the result can
    // be larger than the size asked for by the margins.
    width = best->width;
    height = best->height;
    units = best->units;
    return KtString(best->canonicalName ? best->canonicalName : L"");
}

// The match is exact and case-sensitive, and the first hit wins. The result points into the
// caller's array and lives only as long as that array does.
const Paper *findPaperByCanonicalName(const wchar_t *name, const Paper *papers, int count)
{
    if (!name || !papers)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        if (papers[i].canonicalName && std::wcscmp(papers[i].canonicalName, name) == 0)
            return &papers[i];
    }
    return nullptr;
}

} // namespace plotsettings

// ---- The facade -------------------------------------------------------------------------------

KtDbPlotSettings::KtDbPlotSettings() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with null internals first and gets its data object here, because the data
    // object needs the finished address of its facade. Until this line has run, imp() has nothing
    // to return.
    KtDbSystemInternals::setImpObject(this, new KtDbPlotSettingsImp(this, false));
}

KtDbPlotSettings::KtDbPlotSettings(bool modelType)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbPlotSettingsImp(this, modelType));
}

// Takes internals made elsewhere and creates none itself. They have to be a KtDbPlotSettingsImp or
// a type derived from it, since imp() casts without a check.
KtDbPlotSettings::KtDbPlotSettings(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbPlotSettings::~KtDbPlotSettings() = default;

// Every getter and setter of the facade reaches the data through this call. The constness is
// dropped on the way, which is what lets a const getter such as getPlotCfgName change a member.
KtDbPlotSettingsImp *KtDbPlotSettings::imp() const
{
    return static_cast<KtDbPlotSettingsImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbPlotSettings *>(this)));
}

Tavo::ErrorStatus KtDbPlotSettings::copyFrom(const KtRxObject *other)
{
    return imp()->copyFrom(other);
}

// The entry's key is the current plot settings name, so the name has to be set before this call. A
// later setPlotSettingsName changes the member only and does not move the entry.
Tavo::ErrorStatus KtDbPlotSettings::addToPlotSettingsDict(KtDbDatabase *db)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbDictionary *dict = nullptr;
    Tavo::ErrorStatus es = db->getPlotSettingsDictionary(dict, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (!dict)
        return Tavo::eNullObjectPointer;
    KtDbObjectId id;
    // The id of the new entry is not passed on to the caller. The result is held in es so that the
    // dictionary is closed whether or not the entry was made.
    es = dict->setAt(imp()->m_plotSettingsName.kwszPtr(), this, id);
    (void)dict->close();
    return es;
}

// Hands out a pointer to the member's own text, which must not be freed and should not be used
// after the name is set again. The overload below makes a separate string instead.
Tavo::ErrorStatus KtDbPlotSettings::getPlotSettingsName(const wchar_t *&name) const
{
    imp()->assertReadEnabled();
    name = imp()->m_plotSettingsName.kwszPtr();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettings::getPlotSettingsName(wchar_t *&name) const
{
    imp()->assertReadEnabled();
    return ktutNewString(imp()->m_plotSettingsName.kwszPtr(), name);
}

Tavo::ErrorStatus KtDbPlotSettings::setPlotSettingsName(const wchar_t *name)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->m_plotSettingsName = plotSettingsText(name);
    return Tavo::eOk;
}

// A const getter that can still change the data: the first call on a new object replaces the
// placeholder for good, so whatever reads the member afterwards sees the new text.
Tavo::ErrorStatus KtDbPlotSettings::getPlotCfgName(const wchar_t *&name) const
{
    imp()->assertReadEnabled();
    KtDbPlotSettingsImp *data = imp();
    // The placeholder of a new object shows as "None" from the first look on.
    if (std::wcscmp(data->m_plotCfgName.kwszPtr(), L"none_device") == 0)
        data->m_plotCfgName = L"None";
    name = data->m_plotCfgName.kwszPtr();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettings::getPlotPaperMargins(double &left, double &bottom, double &right,
                                                        double &top) const
{
    imp()->assertReadEnabled();
    left = imp()->m_leftMargin;
    bottom = imp()->m_bottomMargin;
    right = imp()->m_rightMargin;
    top = imp()->m_topMargin;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettings::getPlotPaperSize(double &width, double &height) const
{
    imp()->assertReadEnabled();
    width = imp()->m_paperWidth;
    height = imp()->m_paperHeight;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettings::getCanonicalMediaName(const wchar_t *&name) const
{
    imp()->assertReadEnabled();
    name = imp()->m_canonicalMediaName.kwszPtr();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettings::getPlotOrigin(double &x, double &y) const
{
    imp()->assertReadEnabled();
    x = imp()->m_plotOriginX;
    y = imp()->m_plotOriginY;
    return Tavo::eOk;
}

KtDbPlotSettings::PlotPaperUnits KtDbPlotSettings::plotPaperUnits() const
{
    imp()->assertReadEnabled();
    return static_cast<PlotPaperUnits>(imp()->m_plotPaperUnits);
}

KtDbPlotSettings::PlotRotation KtDbPlotSettings::plotRotation() const
{
    imp()->assertReadEnabled();
    return static_cast<PlotRotation>(imp()->m_plotRotation);
}

KtDbPlotSettings::PlotType KtDbPlotSettings::plotType() const
{
    imp()->assertReadEnabled();
    return static_cast<PlotType>(imp()->m_plotType);
}

Tavo::ErrorStatus KtDbPlotSettings::getPlotWindowArea(double &lowerLeftX, double &lowerLeftY,
                                                      double &upperRightX,
                                                      double &upperRightY) const
{
    imp()->assertReadEnabled();
    lowerLeftX = imp()->m_windowLowerLeftX;
    lowerLeftY = imp()->m_windowLowerLeftY;
    upperRightX = imp()->m_windowUpperRightX;
    upperRightY = imp()->m_windowUpperRightY;
    return Tavo::eOk;
}

// Only the id of the view is stored, so the name is read from the view's record on each call and
// follows a renaming. Having no view is not an error: the result is then eOk with a null name,
// which callers must expect.
Tavo::ErrorStatus KtDbPlotSettings::getPlotViewName(const wchar_t *&name) const
{
    imp()->assertReadEnabled();
    name = nullptr;
    const KtDbObjectId viewId = imp()->m_plotViewId;
    if (viewId.isNull())
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, viewId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    auto *record = KtDbSymbolTableRecord::cast(object);
    if (!record) {
        // The object did open but is not a symbol table record, so it is closed here under its
        // original pointer, the cast one being null.
        if (object)
            (void)object->close();
        return Tavo::eInvalidObjectId;
    }
    (void)record->getName(name);
    (void)record->close();
    return Tavo::eOk;
}

// The pair is kept apart from the standard scale: setCustomPrintScale changes neither m_stdScale
// nor m_stdScaleType.
Tavo::ErrorStatus KtDbPlotSettings::getCustomPrintScale(double &paperUnits,
                                                        double &drawingUnits) const
{
    imp()->assertReadEnabled();
    paperUnits = imp()->m_customScalePaperUnits;
    drawingUnits = imp()->m_customScaleDrawingUnits;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettings::getCurrentStyleSheet(const wchar_t *&name) const
{
    imp()->assertReadEnabled();
    name = imp()->m_currentStyleSheet.kwszPtr();
    return Tavo::eOk;
}

KtDbPlotSettings::StdScaleType KtDbPlotSettings::stdScaleType() const
{
    imp()->assertReadEnabled();
    return static_cast<StdScaleType>(imp()->m_stdScaleType);
}

// Returns the stored factor as it is; it is not worked out from stdScaleType() or the table.
Tavo::ErrorStatus KtDbPlotSettings::getStdScale(double &scale) const
{
    imp()->assertReadEnabled();
    scale = imp()->m_stdScale;
    return Tavo::eOk;
}

KtDbPlotSettings::ShadePlotType KtDbPlotSettings::shadePlot() const
{
    imp()->assertReadEnabled();
    return static_cast<ShadePlotType>(imp()->m_shadePlot);
}

KtDbPlotSettings::ShadePlotResLevel KtDbPlotSettings::shadePlotResLevel() const
{
    imp()->assertReadEnabled();
    return static_cast<ShadePlotResLevel>(imp()->m_shadePlotResLevel);
}

short KtDbPlotSettings::shadePlotCustomDPI() const
{
    imp()->assertReadEnabled();
    return imp()->m_shadePlotCustomDPI;
}

KtDbObjectId KtDbPlotSettings::shadePlotId() const
{
    imp()->assertReadEnabled();
    return imp()->m_shadePlotId;
}

// Builds a getter that asserts read access and tests one bit of the shared m_flags word.
#define PV_PLOTSETTINGS_FLAG_GET(getter, bit)                                                      \
    bool KtDbPlotSettings::getter() const                                                          \
    {                                                                                              \
        imp()->assertReadEnabled();                                                                \
        return imp()->hasFlag(KtDbPlotSettingsImp::bit);                                           \
    }
// Builds the matching setter. Write access is asserted before the bit changes, and the other bits
// in the word keep their values.
#define PV_PLOTSETTINGS_FLAG_SET(setter, bit)                                                      \
    Tavo::ErrorStatus KtDbPlotSettings::setter(bool on)                                            \
    {                                                                                              \
        (void)imp()->assertWriteEnabled(true, true);                                               \
        imp()->setFlag(KtDbPlotSettingsImp::bit, on);                                              \
        return Tavo::eOk;                                                                          \
    }

// Three flags get no setter in this list: plotCentered, useStandardScale and modelType. The model
// type is chosen in the constructor or through the data object's setModelType, because copyFrom
// relies on it to tell the two kinds of settings apart.
PV_PLOTSETTINGS_FLAG_GET(plotViewportBorders, kPlotViewportBorders)
PV_PLOTSETTINGS_FLAG_SET(setPlotViewportBorders, kPlotViewportBorders)
PV_PLOTSETTINGS_FLAG_GET(showPlotStyles, kShowPlotStyles)
PV_PLOTSETTINGS_FLAG_SET(setShowPlotStyles, kShowPlotStyles)
PV_PLOTSETTINGS_FLAG_GET(plotCentered, kPlotCentered)
PV_PLOTSETTINGS_FLAG_GET(plotHidden, kPlotHidden)
PV_PLOTSETTINGS_FLAG_SET(setPlotHidden, kPlotHidden)
PV_PLOTSETTINGS_FLAG_GET(useStandardScale, kUseStandardScale)
PV_PLOTSETTINGS_FLAG_GET(plotPlotStyles, kPlotPlotStyles)
PV_PLOTSETTINGS_FLAG_SET(setPlotPlotStyles, kPlotPlotStyles)
PV_PLOTSETTINGS_FLAG_GET(scaleLineweights, kScaleLineweights)
PV_PLOTSETTINGS_FLAG_SET(setScaleLineweights, kScaleLineweights)
PV_PLOTSETTINGS_FLAG_GET(printLineweights, kPrintLineweights)
PV_PLOTSETTINGS_FLAG_SET(setPrintLineweights, kPrintLineweights)
PV_PLOTSETTINGS_FLAG_GET(drawViewportsFirst, kDrawViewportsFirst)
PV_PLOTSETTINGS_FLAG_SET(setDrawViewportsFirst, kDrawViewportsFirst)
PV_PLOTSETTINGS_FLAG_GET(modelType, kModelType)

#undef PV_PLOTSETTINGS_FLAG_GET
#undef PV_PLOTSETTINGS_FLAG_SET

Tavo::ErrorStatus KtDbPlotSettings::setShadePlot(ShadePlotType type)
{
    // These two types need an object id to go with them, which only the other overload can take.
    // The refusal comes before write access is asserted, so a rejected call changes nothing.
    if (type == kVisualStyle || type == kRenderPreset)
        return Tavo::eInvalidInput;
    (void)imp()->assertWriteEnabled(true, true);
    imp()->m_shadePlot = type;
    imp()->m_shadePlotId = KtDbObjectId();
    return Tavo::eOk;
}

// Keeps type and id in step: the id is stored only for kVisualStyle and kRenderPreset, and for
// other types it is dropped and replaced by a null id, so no stale reference from an earlier type
// survives.
Tavo::ErrorStatus KtDbPlotSettings::setShadePlot(ShadePlotType type, KtDbObjectId shadePlotId)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->m_shadePlot = type;
    imp()->m_shadePlotId =
            (type == kVisualStyle || type == kRenderPreset) ? shadePlotId : KtDbObjectId();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettings::setShadePlotResLevel(ShadePlotResLevel level)
{
    (void)imp()->assertWriteEnabled(true, true);
    imp()->m_shadePlotResLevel = level;
    return Tavo::eOk;
}

// The resolution level has to be kCustom first, so setShadePlotResLevel(kCustom) must come before
// this call; otherwise the answer is eNotApplicable. Values below 100 are refused: 99 fails, 100
// is stored. Both tests run before write access is asserted. Leaving kCustom later does not clear
// the stored value.
Tavo::ErrorStatus KtDbPlotSettings::setShadePlotCustomDPI(short dpi)
{
    if (imp()->m_shadePlotResLevel != kCustom)
        return Tavo::eNotApplicable;
    if (dpi < 100)
        return Tavo::eInvalidInput;
    (void)imp()->assertWriteEnabled(true, true);
    imp()->m_shadePlotCustomDPI = dpi;
    return Tavo::eOk;
}

bool KtDbPlotSettings::plotWireframe() const
{
    imp()->assertReadEnabled();
    const KtDbObjectId id = imp()->m_shadePlotId;
    // Without a valid id the answer is true and no object is opened. With kVisualStyle or
    // kRenderPreset it depends on the object that was set with the type.
    return !id.isValid() || KtDbPlotSettingsImp::isWireframeStyle(id);
}

// Decides from the style object itself. An id that does not open, or an object that is not a
// visual style, gives false, so plotAsRaster() then answers true.
bool KtDbPlotSettingsImp::isWireframeStyle(KtDbObjectId shadePlotId)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, shadePlotId, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    bool wireframe = false;
    if (const KtDbVisualStyle *style = KtDbVisualStyle::cast(object)) {
        const int type = style->type();
        // Two style types count at once; any other one counts only if its face lighting model is 0
        // and its edge model is 1 together.
        wireframe =
                type == 4 || type == 5
                || (style->faceStyle().lightingModel() == 0 && style->edgeStyle().edgeModel() == 1);
    }
    (void)object->close();
    return wireframe;
}

// The exact opposite of plotWireframe(), so a change to the wireframe test changes this answer as
// well.
bool KtDbPlotSettings::plotAsRaster() const
{
    return !plotWireframe();
}

Tavo::ErrorStatus KtDbPlotSettings::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation -----------------------------------------------------------------------

KtDbPlotSettingsImp::KtDbPlotSettingsImp(KtDbObject *facade, bool modelType) : KtDbImpObject(facade)
{
    // Only this one bit is added, so the other flag defaults are the same for both kinds of
    // settings.
    if (modelType)
        m_flags |= kModelType;
}

KtDbPlotSettingsImp::~KtDbPlotSettingsImp() = default;

// Changes one bit and leaves write access to the caller. To clear, the inverted mask is cut back
// to 16 bits after integer promotion: with flags 0x0006 and bit 0x0004 the mask is 0xFFFB and
// 0x0002 remains.
void KtDbPlotSettingsImp::setFlag(std::uint16_t bit, bool on)
{
    if (on)
        m_flags |= bit;
    else
        m_flags &= static_cast<std::uint16_t>(~bit);
}

// Stores the name only. The file dependency is a separate matter, entered through setPlotCfgPath.
Tavo::ErrorStatus KtDbPlotSettingsImp::setPlotCfgName(const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    m_plotCfgName = plotSettingsText(name);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::setCanonicalMediaName(const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    m_canonicalMediaName = plotSettingsText(name);
    return Tavo::eOk;
}

// The order is left, bottom, right, top, as in getPlotPaperMargins. The four values have the same
// type, so swapped arguments would go unnoticed by the compiler.
Tavo::ErrorStatus KtDbPlotSettingsImp::setPlotPaperMargins(double left, double bottom, double right,
                                                           double top)
{
    (void)assertWriteEnabled(true, true);
    m_leftMargin = left;
    m_bottomMargin = bottom;
    m_rightMargin = right;
    m_topMargin = top;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::setPlotPaperSize(double width, double height)
{
    (void)assertWriteEnabled(true, true);
    m_paperWidth = width;
    m_paperHeight = height;
    return Tavo::eOk;
}

// The number is stored without a range check, and plotPaperUnits() casts it straight to the enum,
// so the caller must pass a valid enum value.
Tavo::ErrorStatus KtDbPlotSettingsImp::setPlotPaperUnits(short units)
{
    (void)assertWriteEnabled(true, true);
    m_plotPaperUnits = units;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::setPaperImageOrigin(double x, double y)
{
    (void)assertWriteEnabled(true, true);
    m_paperImageOriginX = x;
    m_paperImageOriginY = y;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::getPaperImageOrigin(double &x, double &y) const
{
    assertReadEnabled();
    x = m_paperImageOriginX;
    y = m_paperImageOriginY;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::setCustomPrintScale(double paperUnits, double drawingUnits)
{
    (void)assertWriteEnabled(true, true);
    m_customScalePaperUnits = paperUnits;
    m_customScaleDrawingUnits = drawingUnits;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::setModelType(bool on)
{
    (void)assertWriteEnabled(true, true);
    setFlag(kModelType, on);
    return Tavo::eOk;
}

// Turns the name into an id at once, so the view must already be in the view table of db. If that
// table cannot be had, the earlier view stays; if the name is not found, the view is cleared and
// the error is returned.
Tavo::ErrorStatus KtDbPlotSettingsImp::setPlotViewName(KtDbDatabase *db, const wchar_t *name)
{
    if (!db)
        return Tavo::eNoDatabase;
    (void)assertWriteEnabled(true, true);
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = db->getViewTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!table)
        return Tavo::eNullObjectPointer;
    KtDbObjectId id;
    es = table->getAt(plotSettingsText(name), id);
    (void)table->close();
    // A failed look-up clears the view instead of keeping the old one, so getPlotViewName then
    // reports a null name.
    m_plotViewId = es == Tavo::eOk ? id : KtDbObjectId();
    return es;
}

// Only enters the file as a dependency; m_plotCfgName stays as it is. The result is eOk even if
// registerPlotCfg ignores the path.
Tavo::ErrorStatus KtDbPlotSettingsImp::setPlotCfgPath(const wchar_t *path)
{
    (void)assertWriteEnabled(true, true);
    registerPlotCfg(path);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::getRasterDPI(int &dpi) const
{
    dpi = 0;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::setRasterDPI(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::getBorders(double *, double *, double *, double *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPlotSettingsImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// Enters a dependency only for names ending in .pc5 in any letter case. Other names, null
// included, are ignored and leave an earlier dependency in place.
void KtDbPlotSettingsImp::registerPlotCfg(const wchar_t *name)
{
    const std::size_t length = name ? std::wcslen(name) : 0;
    // Keeps the pointer arithmetic below inside the string. Null counts as length 0, and a
    // three-letter name would otherwise be read from before its start.
    if (length < 4)
        return;
    // Looks at the last four characters only: for "Big.PC5", of length 7, the comparison starts at
    // index 3 and matches.
    if (KtString(name + length - 4).compareNoCase(L".pc5") != 0)
        return;
    m_plotCfgDependency.setFileName(name, database(), true);
}

// Unlike the plot configuration, a style sheet is passed on whatever its ending is.
void KtDbPlotSettingsImp::registerStyleSheet(const wchar_t *name)
{
    m_plotStyleDependency.setFileName(name, database(), true);
}

Tavo::ErrorStatus KtDbPlotSettingsImp::subClose()
{
    // The base class closes first, and the dependencies follow only if that succeeded and the
    // object belongs to a database.
    const Tavo::ErrorStatus es = KtDbImpObject::subClose();
    // Names given before the object joined its database are entered now.
    if (es == Tavo::eOk && database() != nullptr) {
        m_plotCfgDependency.subClose(database());
        m_plotStyleDependency.subClose(database());
    }
    return es;
}

// Both dependencies follow the object once the base class has accepted the change. The flag is
// passed through, so they are told of an unerase in the same way as of an erase.
Tavo::ErrorStatus KtDbPlotSettingsImp::subErase(bool erasing)
{
    const Tavo::ErrorStatus es = KtDbImpObject::subErase(erasing);
    if (es == Tavo::eOk) {
        m_plotCfgDependency.subErase(erasing, database());
        m_plotStyleDependency.subErase(erasing, database());
    }
    return es;
}

// Copies the settings member by member, including the name and both dependencies. A new member has
// to be added to this list by hand, or copies will silently keep the target's old value. Both
// checks come before the first write, so a refused call leaves the target unchanged.
Tavo::ErrorStatus KtDbPlotSettingsImp::copyFrom(const KtRxObject *other)
{
    const KtDbPlotSettings *source = KtDbPlotSettings::cast(other);
    // Covers a null argument as well as an object of another class, if the cast gives null for it.
    if (!source)
        return Tavo::eWrongObjectType;
    const auto *from =
            static_cast<const KtDbPlotSettingsImp *>(KtDbSystemInternals::getImpObject(source));
    // Model and paper settings cannot be copied into each other.
    if (from->hasFlag(kModelType) != hasFlag(kModelType))
        return Tavo::eWrongObjectType;
    (void)assertWriteEnabled(true, true);
    m_plotCfgDependency.assign(from->m_plotCfgDependency);
    m_plotStyleDependency.assign(from->m_plotStyleDependency);
    m_paperImageOriginX = from->m_paperImageOriginX;
    m_paperImageOriginY = from->m_paperImageOriginY;
    m_windowUpperRightX = from->m_windowUpperRightX;
    m_windowUpperRightY = from->m_windowUpperRightY;
    m_windowLowerLeftX = from->m_windowLowerLeftX;
    m_windowLowerLeftY = from->m_windowLowerLeftY;
    m_plotOriginX = from->m_plotOriginX;
    m_plotOriginY = from->m_plotOriginY;
    m_stdScale = from->m_stdScale;
    m_paperHeight = from->m_paperHeight;
    m_paperWidth = from->m_paperWidth;
    m_topMargin = from->m_topMargin;
    m_rightMargin = from->m_rightMargin;
    m_bottomMargin = from->m_bottomMargin;
    m_leftMargin = from->m_leftMargin;
    m_customScaleDrawingUnits = from->m_customScaleDrawingUnits;
    m_customScalePaperUnits = from->m_customScalePaperUnits;
    m_canonicalMediaName = from->m_canonicalMediaName;
    m_plotCfgName = from->m_plotCfgName;
    // The copy takes over the source's name too, but no dictionary entry is made or moved here.
    m_plotSettingsName = from->m_plotSettingsName;
    m_currentStyleSheet = from->m_currentStyleSheet;
    m_plotViewId = from->m_plotViewId;
    m_shadePlotId = from->m_shadePlotId;
    m_stdScaleType = from->m_stdScaleType;
    m_plotType = from->m_plotType;
    m_plotRotation = from->m_plotRotation;
    m_plotPaperUnits = from->m_plotPaperUnits;
    // The whole word can be copied because the check above has shown that both sides have the same
    // model-type bit, so this cannot turn one kind into the other.
    m_flags = from->m_flags;
    m_shadePlot = from->m_shadePlot;
    m_shadePlotResLevel = from->m_shadePlotResLevel;
    m_shadePlotCustomDPI = from->m_shadePlotCustomDPI;
    return Tavo::eOk;
}
