// The configuration data manager of the interface layer.
#include "ITavoConfigDataManager.h"

#include "KtApDocImpManager.h"
#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbObjectPointer.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvBasePalette.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "PvProgramPaths.h"
#include "PvSysvarAccess.h"
#include "PvSysvarLink.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"
#include "TavoUserPreference.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "CProfileManager.h"
#include "CTavoDwgDoc.h"
#include "CpvColor.h"
#include "IOrelIOManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelSysvarManager.h"

namespace {

constexpr int kCfgRootSize = 2049;
constexpr int kCfgDefaultGridMajor = 5;
constexpr int kCfgDefaultZoomPercent = 1000;
// VIEWRES's range.
constexpr int kCfgMinZoomPercent = 1;
constexpr int kCfgMaxZoomPercent = 20000;

// The line-weight question of the interface layer's I/O manager; RTCAN without one.
int cfgAskIOManagerLineWeight(KtDbDatabase *db, int current, void *window, int &chosen, int flag)
{
    IOrelIOManager *io = getIOManagerInterface();
    if (!io)
        return RTCAN;
    KtDb::LineWeight weight = static_cast<KtDb::LineWeight>(current);
    const int result = io->getLineWeight(db, static_cast<KtDb::LineWeight>(current),
                                         static_cast<HWND>(window), weight, flag);
    chosen = weight;
    return result;
}

TavoLineWeightQuestion g_cfgLineWeightQuestion = &cfgAskIOManagerLineWeight;

// The text of a registry-backed variable; empty when it cannot be read or is no text.
CStdStr<wchar_t> cfgRegText(const wchar_t *name)
{
    resbuf value = {};
    if (!tavoGetRegVarValue(name, &value) || value.restype != RTSTR)
        return CStdStr<wchar_t>();
    CStdStr<wchar_t> text(value.resval.rstring ? value.resval.rstring : L"");
    void *buffer = value.resval.rstring;
    ktutDelBuffer(buffer);
    return text;
}

// Only a variable that reads as text takes a text: any other would read the text's pointer as
// its number.
bool cfgSetRegText(const wchar_t *name, const CStdStr<wchar_t> &text)
{
    resbuf current = {};
    if (!tavoGetRegVarValue(name, &current))
        return false;
    const bool isText = current.restype == RTSTR;
    if (isText) {
        void *buffer = current.resval.rstring;
        ktutDelBuffer(buffer);
    }
    if (!isText)
        return false;
    resbuf value = {};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t *>(text.c_str());
    return tavoSetRegVarValue(name, &value);
}

int cfgPaletteRgb(int index)
{
    if (index < 1 || index > kPvBasePaletteCount)
        return 0;
    const unsigned char *entry =
            GetBasePaletteColors() + static_cast<std::size_t>(index - 1) * kPvBasePaletteEntrySize;
    return entry[0] * 65536 + entry[1] * 256 + entry[2];
}

KtDbDatabase *cfgWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// The colour index of the working database's current layer; by layer when it does not open.
int cfgCurrentLayerColorIndex()
{
    KtCmColor color;
    if (KtDbDatabase *db = cfgWorkingDatabase()) {
        const KtDbObjectPointer<KtDbLayerTableRecord> layer(db->clayer(), KtDb::kForRead);
        if (layer.object())
            color = layer->color();
    }
    return color.colorIndex();
}

// The database viewport object the active view shows; the null id without one.
KtDbObjectId cfgActiveViewportObject()
{
    KtGsView *active = tavoGetActiveGsView();
    if (!active)
        return KtDbObjectId();
    return active->getDbViewportObjectId();
}

// TILEMODE as the system-variable facade of the interface layer reads it; before the interface
// registry exists, a facade of this library's own reads it the same way. Model space when it
// cannot be read.
bool cfgTileMode()
{
    OrelSysvarManager own;
    IOrelSysvarManager *sysvars = getSysvarManager();
    int tileMode = 1;
    if ((sysvars ? sysvars : &own)->getVar(L"TILEMODE", tileMode, nullptr) != RTNORM)
        return true;
    return tileMode != 0;
}

// Opens the viewport table record or viewport entity id names; closes it at the end.
class CfgViewportObject
{
public:
    CfgViewportObject(const KtDbObjectId &id, KtDb::OpenMode mode) : m_object(id, mode)
    {
        record = KtDbViewportTableRecord::cast(m_object.object());
        entity = KtDbViewport::cast(m_object.object());
    }

    bool opened() const { return m_object.object() != nullptr; }

    KtDbViewportTableRecord *record = nullptr;
    KtDbViewport *entity = nullptr;

private:
    KtDbObjectPointer<KtDbObject> m_object;
};

struct CfgSaveFormat
{
    int format;
    unsigned int textId;
};

// The formats the save dialogues offer, in their order; R14 DXF (20251) is not among them.
const CfgSaveFormat kCfgSaveFormats[] = {
        {KtAp::k2013Dwg, 20239},      {KtAp::k2010Dwg, 20240}, {KtAp::k2007Dwg, 20241},
        {KtAp::k2004Dwg, 20242},      {KtAp::k2000Dwg, 20243}, {KtAp::kR14Dwg, 20244},
        {KtAp::k2013Template, 20245}, {KtAp::k2013Dxf, 20246}, {KtAp::k2010Dxf, 20247},
        {KtAp::k2007Dxf, 20248},      {KtAp::k2004Dxf, 20249}, {KtAp::k2000Dxf, 20250},
        {KtAp::kR12Dxf, 20252},
};

} // namespace

TavoLineWeightQuestion tavoSetLineWeightQuestion(TavoLineWeightQuestion question)
{
    const TavoLineWeightQuestion previous = g_cfgLineWeightQuestion;
    g_cfgLineWeightQuestion = question ? question : &cfgAskIOManagerLineWeight;
    return previous;
}

IITavoConfigDataManager::~IITavoConfigDataManager() = default;

ITavoConfigDataManager::ITavoConfigDataManager() = default;

ITavoConfigDataManager::~ITavoConfigDataManager() = default;

// ---- Registry roots ---------------------------------------------------------------------------

bool ITavoConfigDataManager::getRegistryORELRoot(wchar_t *buffer, int length)
{
    if (!buffer || length <= 0)
        return false;
    const int written = GetProductRegistryRootKey(buffer, length);
    return written > 0 && written < length;
}

bool ITavoConfigDataManager::getRegistryProfilesRoot(wchar_t *buffer, int length)
{
    return buffer && length > 0 && getRegistryProfilesRootKey(buffer, length) != 0;
}

bool ITavoConfigDataManager::GetCurrentRegistryProfileName(wchar_t *buffer, int length)
{
    return buffer && length > 0 && getCurrentRegistryProfileName(buffer, length) != 0;
}

bool ITavoConfigDataManager::getRegCurrentProfileRoot(wchar_t *buffer, int length)
{
    if (!buffer || length <= 0)
        return false;
    wchar_t root[kCfgRootSize] = {};
    wchar_t name[kCfgRootSize] = {};
    (void)getRegistryProfilesRoot(root, kCfgRootSize);
    (void)GetCurrentRegistryProfileName(name, kCfgRootSize);
    root[kCfgRootSize - 1] = 0;
    name[kCfgRootSize - 1] = 0;
    std::wstring joined = root;
    joined += L'\\';
    joined += name;
    const std::size_t room = static_cast<std::size_t>(length);
    if (joined.size() < room) {
        std::wmemcpy(buffer, joined.c_str(), joined.size() + 1);
        return true;
    }
    std::wmemcpy(buffer, joined.c_str(), room - 1);
    buffer[room - 1] = 0;
    return false;
}

IIUserPreference *ITavoConfigDataManager::getUserPreference()
{
    return tavoUserPreferenceAccessor();
}

short ITavoConfigDataManager::getOptCurSel()
{
    resbuf value = {};
    if (!tavoGetRegVarValue(L"OPTCURSEL", &value) || value.restype != RTSHORT)
        return 0;
    return static_cast<short>(value.resval.rint);
}

bool ITavoConfigDataManager::setOptCurSel(short page)
{
    resbuf value = {};
    value.restype = RTSHORT;
    value.resval.rint = page;
    return tavoSetRegVarValue(L"OPTCURSEL", &value);
}

// ---- Paths ------------------------------------------------------------------------------------

CStdStr<wchar_t> ITavoConfigDataManager::PathSupport()
{
    return cfgRegText(L"MORVASEARCHPATH");
}

bool ITavoConfigDataManager::SetPathSupport(const CStdStr<wchar_t> &path)
{
    if (!cfgSetRegText(L"MORVASEARCHPATH", path))
        return false;
    // The new folders join the support-file search at once.
    TavoFindPathNameUtil::appendPathList(path.c_str());
    return true;
}

CStdStr<wchar_t> ITavoConfigDataManager::PathHelp()
{
    return cfgRegText(L"MORVAHELPPATH");
}

bool ITavoConfigDataManager::SetPathHelp(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"MORVAHELPPATH", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathDrawingsAutoSavePath()
{
    return cfgRegText(L"SAVEFILEPATH");
}

bool ITavoConfigDataManager::SetPathDrawingsAutoSavePath(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"SAVEFILEPATH", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathSaveFile()
{
    return cfgRegText(L"SAVEFILEPATH");
}

bool ITavoConfigDataManager::SetPathSaveFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"SAVEFILEPATH", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathFontsFile()
{
    return cfgRegText(L"FONTMAP");
}

bool ITavoConfigDataManager::SetPathFontsFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"FONTMAP", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathXrefsFile()
{
    return cfgRegText(L"XLOADPATH");
}

bool ITavoConfigDataManager::SetPathXrefsFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"XLOADPATH", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathMenuFile()
{
    return cfgRegText(L"MENUNAME");
}

bool ITavoConfigDataManager::SetPathMenuFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"MENUNAME", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathTemplatesFile()
{
    return cfgRegText(L"MORVATEMPLATEPATH");
}

bool ITavoConfigDataManager::SetPathTemplatesFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"MORVATEMPLATEPATH", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathPlotConfigFile()
{
    return cfgRegText(L"PlotConfigPath");
}

bool ITavoConfigDataManager::SetPathPlotConfigFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"PlotConfigPath", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathPlotDescriptionFile()
{
    return cfgRegText(L"PlotDescriptionPath");
}

bool ITavoConfigDataManager::SetPathPlotDescriptionFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"PlotDescriptionPath", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathPlotStyleFile()
{
    return cfgRegText(L"PlotStylePath");
}

bool ITavoConfigDataManager::SetPathPlotStyleFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"PlotStylePath", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::QNewTemplateFile()
{
    return cfgRegText(L"DWTQNEW");
}

bool ITavoConfigDataManager::SetQNewTemplateFile(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"DWTQNEW", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::PathToolPallet()
{
    return cfgRegText(L"ToolPalettePath");
}

bool ITavoConfigDataManager::SetPathToolPallet(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"ToolPalettePath", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::GetPlottersPathDefault()
{
    return cfgRegText(L"PLOTCONFIGPATH");
}

CStdStr<wchar_t> ITavoConfigDataManager::GetPlotStylesPathDefault()
{
    return cfgRegText(L"PLOTSTYLEPATH");
}

bool ITavoConfigDataManager::SetImageSearchPath(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"RICacheSearchPath", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::ImageSearchPath()
{
    return cfgRegText(L"RICacheSearchPath");
}

bool ITavoConfigDataManager::SetImageCachePath(const CStdStr<wchar_t> &path)
{
    return cfgSetRegText(L"RICachePath", path);
}

CStdStr<wchar_t> ITavoConfigDataManager::ImageCachePath()
{
    return cfgRegText(L"RICachePath");
}

// ---- Registry-backed variables and system variables ------------------------------------------

void ITavoConfigDataManager::nrs_alert(const wchar_t *) {}

bool ITavoConfigDataManager::NRS_VarsToReg()
{
    RestoreRegVarsValue();
    return true;
}

bool ITavoConfigDataManager::tavoGetRegVar(const wchar_t *name, resbuf *value)
{
    return tavoGetRegVarValue(name, value);
}

bool ITavoConfigDataManager::tavoSetRegVar(const wchar_t *name, const resbuf *value)
{
    return tavoSetRegVarValue(name, value);
}

bool ITavoConfigDataManager::tavoSaveAllRegVar()
{
    RestoreRegVarsValue();
    return true;
}

int ITavoConfigDataManager::NRS_getvar(const wchar_t *name, resbuf *value)
{
    const PvSysvarLink *row = name && value ? tavoFindSysvar(name) : nullptr;
    if (!row)
        return RTERROR;
    return tavoGetSysvar(row, value, true);
}

int ITavoConfigDataManager::NRS_setvar(const wchar_t *name, const resbuf *value)
{
    const PvSysvarLink *row = name && value ? tavoFindSysvar(name) : nullptr;
    if (!row || (row->flags & kSysvarReadOnly) != 0)
        return RTERROR;
    return tavoSetSysvar(row, value);
}

// ---- Colours ----------------------------------------------------------------------------------

int ITavoConfigDataManager::NRS_RGBFromIndexColor(int index)
{
    return cfgPaletteRgb(index);
}

int ITavoConfigDataManager::NRS_PenColorFromIndexColor(int index)
{
    if (index >= 1 && index <= kPvBasePaletteCount)
        return cfgPaletteRgb(index);
    // Any other index draws in the inverse of the background.
    resbuf value = {};
    if (!tavoGetRegVarValue(L"BKGCOLOR", &value))
        return 0;
    const long raw = value.restype == RTLONG ? value.resval.rlong : value.resval.rint;
    const int background = static_cast<int>(raw & 0xFFFF);
    if (background < 1 || background > 255)
        return 0;
    const int rgb = cfgPaletteRgb(background);
    const int red = (256 - ((rgb >> 16) & 0xFF)) % 256;
    const int green = (256 - ((rgb >> 8) & 0xFF)) % 256;
    const int blue = (256 - (rgb & 0xFF)) % 256;
    return red * 65536 + green * 256 + blue;
}

int ITavoConfigDataManager::NRS_BrushColorFromIndexColor(int index)
{
    return NRS_PenColorFromIndexColor(index);
}

int ITavoConfigDataManager::NRS_GetRgbFromPvcolor(const CpvColor *color, int mode)
{
    if (!color)
        return 0;
    if (color->IsTrueColor())
        return color->Red() * 65536 + color->Green() * 256 + color->Blue();
    int index = color->GetColorIndex();
    if (index == 256)
        index = cfgCurrentLayerColorIndex();
    else if (index == 0)
        index = 7;
    return mode == 0 ? NRS_RGBFromIndexColor(index) : NRS_PenColorFromIndexColor(index);
}

int ITavoConfigDataManager::NRS_GetColorDialog(CpvColor *, int)
{
    return RTCAN;
}

int ITavoConfigDataManager::NRS_GetIndexColorDialog(int, int)
{
    return 0;
}

// ---- Documents, viewports and drawing settings -----------------------------------------------

bool ITavoConfigDataManager::NRS_SetDefaultFileVersion(int format)
{
    return setDefaultFormatForSave(format);
}

int ITavoConfigDataManager::getDefaultFormatForSave()
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    return manager ? manager->defaultFormatForSave() : KtAp::kUnknownSaveFormat;
}

bool ITavoConfigDataManager::setDefaultFormatForSave(int format)
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!manager)
        return false;
    if (manager->defaultFormatForSave() != format)
        (void)manager->setDefaultFormatForSave(static_cast<KtAp::SaveFormat>(format));
    return true;
}

bool ITavoConfigDataManager::getSaveFormatStringArray(std::vector<TavoSaveFormatText> &formats,
                                                      int flag)
{
    formats.clear();
    if (flag != 0)
        return true;
    for (const CfgSaveFormat &entry : kCfgSaveFormats) {
        const KtString text = pvGetMorvaResourceString(entry.textId);
        formats.emplace_back(entry.format, CStdStr<wchar_t>(text.kwszPtr()));
    }
    return true;
}

int ITavoConfigDataManager::getCurGridMajor()
{
    KtDbDatabase *db = cfgWorkingDatabase();
    if (!db)
        return kCfgDefaultGridMajor;
    {
        const CfgViewportObject current(ktdbGetCurVportTableRecordId(db), KtDb::kForRead);
        if (current.record)
            return current.record->gridMajor();
    }
    const CfgViewportObject current(ktdbGetCurVportId(db), KtDb::kForRead);
    if (current.entity)
        return current.entity->gridMajor();
    return kCfgDefaultGridMajor;
}

bool ITavoConfigDataManager::setCurGridMajor(int major)
{
    KtDbDatabase *db = cfgWorkingDatabase();
    if (!db || major < 0 || major > INT16_MAX)
        return false;
    {
        const CfgViewportObject current(ktdbGetCurVportTableRecordId(db), KtDb::kForWrite);
        if (current.record) {
            current.record->setGridMajor(static_cast<std::int16_t>(major));
            return true;
        }
    }
    const CfgViewportObject current(ktdbGetCurVportId(db), KtDb::kForWrite);
    if (current.entity)
        (void)current.entity->setGridMajor(static_cast<unsigned short>(major));
    return false;
}

int ITavoConfigDataManager::getZoomPercent()
{
    const bool tileMode = cfgTileMode();
    const CfgViewportObject shown(cfgActiveViewportObject(), KtDb::kForRead);
    if (tileMode && shown.record)
        return shown.record->circleSides();
    if (!tileMode && shown.entity)
        return shown.entity->circleSides();
    return kCfgDefaultZoomPercent;
}

bool ITavoConfigDataManager::setZoomPercent(int percent)
{
    if (percent < kCfgMinZoomPercent || percent > kCfgMaxZoomPercent)
        return false;
    const bool tileMode = cfgTileMode();
    {
        const CfgViewportObject shown(cfgActiveViewportObject(), KtDb::kForWrite);
        if (!shown.opened())
            return false;
        if (tileMode && shown.record)
            shown.record->setCircleSides(static_cast<std::uint16_t>(percent));
        else if (!tileMode && shown.entity)
            (void)shown.entity->setCircleSides(static_cast<unsigned short>(percent));
    }
    if (TavoUndoController *controller = curDocUndoController())
        controller->setDocModifiedTypeBit(TavoUndoController::kSysvarModifiedBit);
    return true;
}

int ITavoConfigDataManager::doLineWeightDialog(int flag)
{
    KtDbDatabase *db = cfgWorkingDatabase();
    if (!db)
        return 2;
    const TavoAppResourceScope texts;
    int chosen = db->celweight();
    if (g_cfgLineWeightQuestion(db, db->celweight(), nullptr, chosen, flag) != RTNORM)
        return 2;
    return db->setCelweight(static_cast<KtDb::LineWeight>(chosen)) == Tavo::eOk ? 1 : 2;
}

void ITavoConfigDataManager::updateLayout()
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return;
    (void)graphics->updateLayout();
    graphics->repairScreenRect(nullptr);
}

int ITavoConfigDataManager::updateDevicePaperInfo(int)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgView *view = app ? app->GetCurrentTavoDwgView() : nullptr;
    TavoGraphics *graphics = view ? view->GetGraphics() : nullptr;
    return graphics && graphics->updateLayout() ? 1 : 0;
}

// ---- Application shell ------------------------------------------------------------------------

void *ITavoConfigDataManager::getMainWindowPalette()
{
    return nullptr;
}

void *ITavoConfigDataManager::getMainWindowCommandBars()
{
    return nullptr;
}

void ITavoConfigDataManager::reloadCommandBarsIcon() {}

void ITavoConfigDataManager::SaveCommandBars(const wchar_t *) {}

void ITavoConfigDataManager::db_astrncpy(wchar_t **text, const wchar_t *source, int length)
{
    if (!text)
        return;
    std::free(*text);
    *text = nullptr;
    if (!source)
        return;
    const std::size_t whole = std::wcslen(source);
    const std::size_t count = length >= 0 && static_cast<std::size_t>(length) < whole
                                      ? static_cast<std::size_t>(length)
                                      : whole;
    auto *copy = static_cast<wchar_t *>(std::malloc((count + 1) * sizeof(wchar_t)));
    if (!copy)
        return;
    std::wmemcpy(copy, source, count);
    copy[count] = 0;
    *text = copy;
}

void ITavoConfigDataManager::DrawColorButton(void *, const CpvColor *) {}

void ITavoConfigDataManager::PaintColorSwatch(void *, const CpvColor *) {}

int ITavoConfigDataManager::odreGetRoamableRootFolder(wchar_t *buffer, int length)
{
    const wchar_t *folder = nullptr;
    if (!buffer || length <= 0 || !s_pServices
        || s_pServices->getRoamableRootFolder(folder) != Tavo::eOk || !folder)
        return 0;
    const std::size_t count = std::min(std::wcslen(folder), static_cast<std::size_t>(length) - 1);
    std::wmemcpy(buffer, folder, count);
    buffer[count] = 0;
    return static_cast<int>(count);
}

void ITavoConfigDataManager::SetToolPathChange(bool) {}

int ITavoConfigDataManager::OrelCursor_EnableGripsAttraction(bool)
{
    return 0;
}

int ITavoConfigDataManager::OrelCursor_SetAttractionDistance(int)
{
    return 0;
}

CProfileManager *ITavoConfigDataManager::createCProfileManager()
{
    (void)getOsVersion();
    return new CProfileManager(this);
}

bool ITavoConfigDataManager::GetSnapModeSettingButtonStatus()
{
    return true;
}

void ITavoConfigDataManager::updateAllDrawingsTitle() {}

int ITavoConfigDataManager::getCmdLineTextColor(unsigned int &)
{
    return 0;
}

int ITavoConfigDataManager::getCmdLineBackgroundColor(unsigned int &)
{
    return 0;
}

void ITavoConfigDataManager::setCmdLineColor(unsigned int, unsigned int) {}

int ITavoConfigDataManager::getCmdLineFont(QFont &)
{
    return 0;
}

void ITavoConfigDataManager::setCmdLineFont(const QFont &, bool) {}

int ITavoConfigDataManager::SaveCmdBarConfig()
{
    return 0;
}

bool ITavoConfigDataManager::SetMainCuiFileAndUpdateRibbon(const wchar_t *)
{
    return true;
}

int ITavoConfigDataManager::getOsVersion()
{
    // The Win32 version record: its size, major, minor and build numbers, the platform id, then
    // a service-pack text of 128 characters.
    constexpr std::size_t kRecordSize = 5 * sizeof(std::uint32_t) + 128 * sizeof(wchar_t);
    alignas(std::uint32_t) unsigned char record[kRecordSize] = {};
    const std::uint32_t size = kRecordSize;
    std::memcpy(record, &size, sizeof size);
    (void)GetVersionExW(reinterpret_cast<tagOSVERSIONINFOW *>(record));
    std::uint32_t major = 0;
    std::uint32_t platform = 0;
    std::memcpy(&major, record + sizeof(std::uint32_t), sizeof major);
    std::memcpy(&platform, record + 4 * sizeof(std::uint32_t), sizeof platform);
    if ((platform & 2u) == 0)
        m_osVersion = 0;
    else
        m_osVersion = major >= 6 ? 2 : 1;
    return m_osVersion;
}
