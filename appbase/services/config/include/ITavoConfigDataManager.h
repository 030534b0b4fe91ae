// The configuration data manager of the interface layer.
#pragma once

#include "PvAppBaseExport.h"

#include "IITavoConfigDataManager.h"

class KtDbDatabase;

/// The line-weight question the line-weight dialogue asks: the database, its current line
/// weight, the owner window and the flag in; the chosen line weight out; a result code (RTNORM
/// when one was chosen).
using TavoLineWeightQuestion = int (*)(KtDbDatabase *db, int current, void *window, int &chosen,
                                       int flag);

/// Puts question in place of the one asked (null puts back the question of the interface
/// layer's I/O manager, RTCAN without one) and answers the one used before.
PVAPPBASE_EXPORT TavoLineWeightQuestion tavoSetLineWeightQuestion(TavoLineWeightQuestion question);

/// The configuration data manager: most values are registry-backed system variables read and
/// written by name; the rest come from the drawing, the document manager and the configuration
/// store. Its only state is the platform family code.
class PVAPPBASE_EXPORT ITavoConfigDataManager : public IITavoConfigDataManager
{
public:
    ITavoConfigDataManager();
    ~ITavoConfigDataManager() override;
    ITavoConfigDataManager(const ITavoConfigDataManager &) = delete;
    ITavoConfigDataManager &operator=(const ITavoConfigDataManager &) = delete;

    /// The product's registry root: true when the platform wrote one that fits; it writes none.
    bool getRegistryORELRoot(wchar_t *buffer, int length) override;
    /// The platform's profiles root and current profile name: true when it wrote one.
    bool getRegistryProfilesRoot(wchar_t *buffer, int length) override;
    bool GetCurrentRegistryProfileName(wchar_t *buffer, int length) override;
    /// The profiles root, "\" and the current profile name: true when it fits in length - 1
    /// characters; otherwise the first length - 1 characters, ended, and false. A buffer of no
    /// room is left alone.
    bool getRegCurrentProfileRoot(wchar_t *buffer, int length) override;
    /// The library's user-preference accessor.
    IIUserPreference *getUserPreference() override;
    /// OPTCURSEL, 0 when it cannot be read.
    short getOptCurSel() override;
    bool setOptCurSel(short page) override;

    /// Each path is the text of a registry-backed variable; empty when it cannot be read. A
    /// setter answers false when the variable refuses the text.
    CStdStr<wchar_t> PathSupport() override;
    /// Also appends the folders to the support-file search at once.
    bool SetPathSupport(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathHelp() override;
    bool SetPathHelp(const CStdStr<wchar_t> &path) override;
    /// The same variable as PathSaveFile.
    CStdStr<wchar_t> PathDrawingsAutoSavePath() override;
    bool SetPathDrawingsAutoSavePath(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathSaveFile() override;
    bool SetPathSaveFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathFontsFile() override;
    bool SetPathFontsFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathXrefsFile() override;
    bool SetPathXrefsFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathMenuFile() override;
    bool SetPathMenuFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathTemplatesFile() override;
    bool SetPathTemplatesFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathPlotConfigFile() override;
    bool SetPathPlotConfigFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathPlotDescriptionFile() override;
    bool SetPathPlotDescriptionFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathPlotStyleFile() override;
    bool SetPathPlotStyleFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> QNewTemplateFile() override;
    bool SetQNewTemplateFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> PathToolPallet() override;
    bool SetPathToolPallet(const CStdStr<wchar_t> &path) override;
    /// The variables of PathPlotConfigFile and PathPlotStyleFile.
    CStdStr<wchar_t> GetPlottersPathDefault() override;
    CStdStr<wchar_t> GetPlotStylesPathDefault() override;
    bool SetImageSearchPath(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> ImageSearchPath() override;
    bool SetImageCachePath(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> ImageCachePath() override;

    /// No effect.
    void nrs_alert(const wchar_t *text) override;
    /// Saves every registry-backed variable into the current profile; true.
    bool NRS_VarsToReg() override;
    /// red x 65536 + green x 256 + blue of the base palette's colour index 1 to 256; 0 for any
    /// other index.
    int NRS_RGBFromIndexColor(int index) override;
    /// 0 without a colour; the components of a true colour; otherwise the colour index (by
    /// layer: the current layer's, by block: 7) as NRS_RGBFromIndexColor (mode 0) or
    /// NRS_PenColorFromIndexColor (any other mode) gives it.
    int NRS_GetRgbFromPvcolor(const CpvColor *color, int mode) override;
    /// NRS_RGBFromIndexColor of an index 1 to 256; for any other index the inverse of the
    /// background colour BKGCOLOR (1 to 255), 0 when there is none.
    int NRS_PenColorFromIndexColor(int index) override;
    int NRS_BrushColorFromIndexColor(int index) override;
    /// No dialogue: RTCAN.
    int NRS_GetColorDialog(CpvColor *color, int flags) override;
    /// A system variable by name; RTERROR for an unknown name or, when writing, a read-only
    /// variable or a refused value.
    int NRS_getvar(const wchar_t *name, resbuf *value) override;
    int NRS_setvar(const wchar_t *name, const resbuf *value) override;
    /// No dialogue: 0.
    int NRS_GetIndexColorDialog(int index, int flags) override;
    bool NRS_SetDefaultFileVersion(int format) override;
    /// No palette, no command bars: null.
    void *getMainWindowPalette() override;
    void *getMainWindowCommandBars() override;
    void reloadCommandBarsIcon() override;
    /// The user interface keeps no state to save: no effect.
    void SaveCommandBars(const wchar_t *name) override;
    /// Frees *text (a C-heap text) and clears it; for a source, *text becomes a new copy of its
    /// first length characters (the whole source for a length below 0 or not below its length).
    void db_astrncpy(wchar_t **text, const wchar_t *source, int length) override;
    void DrawColorButton(void *painter, const CpvColor *color) override;
    void PaintColorSwatch(void *painter, const CpvColor *color) override;
    /// Copies the host's roamable root folder, cut to length - 1 characters, and answers the
    /// characters copied; 0, buffer untouched, without one.
    int odreGetRoamableRootFolder(wchar_t *buffer, int length) override;
    void SetToolPathChange(bool changed) override;
    bool tavoGetRegVar(const wchar_t *name, resbuf *value) override;
    bool tavoSetRegVar(const wchar_t *name, const resbuf *value) override;
    bool tavoSaveAllRegVar() override;
    /// Rebuilds the layout of the current drawing view's graphics: 1 when it was rebuilt, 0
    /// without a view or graphics or when the rebuild fails.
    int updateDevicePaperInfo(int flag) override;
    int OrelCursor_EnableGripsAttraction(bool on) override;
    int OrelCursor_SetAttractionDistance(int distance) override;
    /// A new profile manager that the caller owns; the platform family code is refreshed first.
    CProfileManager *createCProfileManager() override;
    /// Asks the line-weight question with the working database's current line weight; 1 and the
    /// chosen weight made current (CELWEIGHT) on RTNORM, 2 otherwise.
    int doLineWeightDialog(int flag) override;
    /// Empties formats; with flag 0 lists the thirteen save formats and their texts. True.
    bool getSaveFormatStringArray(std::vector<TavoSaveFormatText> &formats, int flag) override;
    /// The document manager's default save format; -1 without a document manager.
    int getDefaultFormatForSave() override;
    /// Makes format the default when it differs; true (false without a document manager).
    bool setDefaultFormatForSave(int format) override;
    bool GetSnapModeSettingButtonStatus() override;
    /// The grid major of the working database's current viewport record, else of its current
    /// viewport entity; 5 when neither opens.
    int getCurGridMajor() override;
    /// Sets it on the first of the two that opens for write; true only for the record.
    bool setCurGridMajor(int major) override;
    /// The circle zoom percent of the active view's viewport object (a record with TILEMODE on,
    /// an entity with it off); 1000 when it does not open or is of the other kind.
    int getZoomPercent() override;
    /// Sets it (1 to 20000) on that object and marks the document modified; false when the
    /// object does not open or the value is out of range.
    bool setZoomPercent(int percent) override;
    void updateAllDrawingsTitle() override;
    /// The command line keeps its own colours and font: nothing filled, 0.
    int getCmdLineTextColor(unsigned int &color) override;
    int getCmdLineBackgroundColor(unsigned int &color) override;
    void setCmdLineColor(unsigned int textColor, unsigned int backgroundColor) override;
    int getCmdLineFont(QFont &font) override;
    void setCmdLineFont(const QFont &font, bool flag) override;
    /// Rebuilds the layout of the active graphics and repaints its whole screen; nothing
    /// without one.
    void updateLayout() override;
    int SaveCmdBarConfig() override;
    bool SetMainCuiFileAndUpdateRibbon(const wchar_t *file) override;
    /// 2 for a platform of the NT family from version 6, 1 below it, 0 otherwise; the version
    /// query of this platform fills nothing, so 0.
    int getOsVersion() override;

private:
    int m_osVersion = 0;
};
