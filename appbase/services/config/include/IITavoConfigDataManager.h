// The configuration operations that the preferences dialog, the application shell and the
// built-in command modules call.
#pragma once

#include "PvAppBaseExport.h"

#include <utility>
#include <vector>

#include "CStdStr.h"

class CpvColor;
class CProfileManager;
class IIUserPreference;
class QFont;
struct resbuf;

/// One save format of the save dialogues and its text.
using TavoSaveFormatText = std::pair<int, CStdStr<wchar_t>>;

/// Reads and changes the application's configuration: search and file paths, the options page,
/// the default save format, colours by colour index, the current viewport's grid major and
/// circle zoom percent, the current line weight and the registry-backed system variables. The
/// object belongs to the interface registry; callers never free it.
class PVAPPBASE_EXPORT IITavoConfigDataManager
{
public:
    virtual ~IITavoConfigDataManager();

    virtual bool getRegistryORELRoot(wchar_t *buffer, int length) = 0;
    virtual bool getRegistryProfilesRoot(wchar_t *buffer, int length) = 0;
    virtual bool GetCurrentRegistryProfileName(wchar_t *buffer, int length) = 0;
    virtual bool getRegCurrentProfileRoot(wchar_t *buffer, int length) = 0;
    virtual IIUserPreference *getUserPreference() = 0;
    virtual short getOptCurSel() = 0;
    virtual bool setOptCurSel(short page) = 0;

    virtual CStdStr<wchar_t> PathSupport() = 0;
    virtual bool SetPathSupport(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathHelp() = 0;
    virtual bool SetPathHelp(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathDrawingsAutoSavePath() = 0;
    virtual bool SetPathDrawingsAutoSavePath(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathSaveFile() = 0;
    virtual bool SetPathSaveFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathFontsFile() = 0;
    virtual bool SetPathFontsFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathXrefsFile() = 0;
    virtual bool SetPathXrefsFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathMenuFile() = 0;
    virtual bool SetPathMenuFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathTemplatesFile() = 0;
    virtual bool SetPathTemplatesFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathPlotConfigFile() = 0;
    virtual bool SetPathPlotConfigFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathPlotDescriptionFile() = 0;
    virtual bool SetPathPlotDescriptionFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathPlotStyleFile() = 0;
    virtual bool SetPathPlotStyleFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> QNewTemplateFile() = 0;
    virtual bool SetQNewTemplateFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> PathToolPallet() = 0;
    virtual bool SetPathToolPallet(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> GetPlottersPathDefault() = 0;
    virtual CStdStr<wchar_t> GetPlotStylesPathDefault() = 0;
    virtual bool SetImageSearchPath(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> ImageSearchPath() = 0;
    virtual bool SetImageCachePath(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> ImageCachePath() = 0;

    virtual void nrs_alert(const wchar_t *text) = 0;
    virtual bool NRS_VarsToReg() = 0;
    virtual int NRS_RGBFromIndexColor(int index) = 0;
    virtual int NRS_GetRgbFromPvcolor(const CpvColor *color, int mode) = 0;
    virtual int NRS_PenColorFromIndexColor(int index) = 0;
    virtual int NRS_BrushColorFromIndexColor(int index) = 0;
    virtual int NRS_GetColorDialog(CpvColor *color, int flags) = 0;
    virtual int NRS_getvar(const wchar_t *name, resbuf *value) = 0;
    virtual int NRS_setvar(const wchar_t *name, const resbuf *value) = 0;
    virtual int NRS_GetIndexColorDialog(int index, int flags) = 0;
    virtual bool NRS_SetDefaultFileVersion(int format) = 0;
    virtual void *getMainWindowPalette() = 0;
    virtual void *getMainWindowCommandBars() = 0;
    virtual void reloadCommandBarsIcon() = 0;
    virtual void SaveCommandBars(const wchar_t *name) = 0;
    virtual void db_astrncpy(wchar_t **text, const wchar_t *source, int length) = 0;
    virtual void DrawColorButton(void *painter, const CpvColor *color) = 0;
    virtual void PaintColorSwatch(void *painter, const CpvColor *color) = 0;
    virtual int odreGetRoamableRootFolder(wchar_t *buffer, int length) = 0;
    virtual void SetToolPathChange(bool changed) = 0;
    virtual bool tavoGetRegVar(const wchar_t *name, resbuf *value) = 0;
    virtual bool tavoSetRegVar(const wchar_t *name, const resbuf *value) = 0;
    virtual bool tavoSaveAllRegVar() = 0;
    virtual int updateDevicePaperInfo(int flag) = 0;
    virtual int OrelCursor_EnableGripsAttraction(bool on) = 0;
    virtual int OrelCursor_SetAttractionDistance(int distance) = 0;
    virtual CProfileManager *createCProfileManager() = 0;
    virtual int doLineWeightDialog(int flag) = 0;
    virtual bool getSaveFormatStringArray(std::vector<TavoSaveFormatText> &formats, int flag) = 0;
    virtual int getDefaultFormatForSave() = 0;
    virtual bool setDefaultFormatForSave(int format) = 0;
    virtual bool GetSnapModeSettingButtonStatus() = 0;
    virtual int getCurGridMajor() = 0;
    virtual bool setCurGridMajor(int major) = 0;
    virtual int getZoomPercent() = 0;
    virtual bool setZoomPercent(int percent) = 0;
    virtual void updateAllDrawingsTitle() = 0;
    virtual int getCmdLineTextColor(unsigned int &color) = 0;
    virtual int getCmdLineBackgroundColor(unsigned int &color) = 0;
    virtual void setCmdLineColor(unsigned int textColor, unsigned int backgroundColor) = 0;
    virtual int getCmdLineFont(QFont &font) = 0;
    virtual void setCmdLineFont(const QFont &font, bool flag) = 0;
    virtual void updateLayout() = 0;
    virtual int SaveCmdBarConfig() = 0;
    virtual bool SetMainCuiFileAndUpdateRibbon(const wchar_t *file) = 0;
    virtual int getOsVersion() = 0;
};
