// The application's internal services as the runtime system sees them; the application
// implements them.
#pragma once

#include "PvRxExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

class KtApDocManager;
class KtDbDatabase;
class KtDbEntity;
class KtDbHatch;
class KtDbObjectId;
class KtDbPlotSettings;
class KtDbUndoController;
class KtDbViewTableRecord;
class KtEditorReactor;
class KtFont;
class KtGiWorldDraw;
class KtRxClass;
class KtRxDynLoadModuleProxy;
class KtString;
class PvTtfDescriptor;
class PvException;
class PvErrorStatus;
class PvPlotConfigContext;
class ITavoOPM;
class ITavoCrashReportSection;
class PvWPFDialogBar;
class KtCmColor;
struct KtDbHatchUpdEvalInfo;
struct SecurityParams;
struct TavoCrashEventInfo;
struct resbuf;

/// Records events of the application for crash reports.
class PVRX_EXPORT ITavoCrashRecorder
{
public:
    virtual ~ITavoCrashRecorder();
    /// Records one event described by info.
    virtual void recordEvent(const TavoCrashEventInfo *info);
    /// Records one event line; file may be null.
    virtual void recordEvent(const wchar_t *text, Tavo::ErrorStatus status, const char *file,
                             int line) = 0;
    virtual void recordException(const PvException &exception);
    virtual void recordErrorStatusExp(const PvErrorStatus &status);
    virtual void recordCommand(const wchar_t *name, bool flag);
    virtual void addCustomReport(ITavoCrashReportSection *section);
    virtual void removeCustomReport(ITavoCrashReportSection *section);
    /// The main report file; null when none is written.
    virtual const wchar_t *mainReportFile();
    /// A new report file for section; null when none is written.
    virtual const wchar_t *createNewReportFile(ITavoCrashReportSection *section,
                                               const wchar_t *name, bool flag);
    /// Adds path to the report under name; null when nothing is added.
    virtual const wchar_t *addReportFile(const wchar_t *path, const wchar_t *name, bool flag);
    virtual bool hasCrashed();
    virtual void setCrashReportFileDir(const wchar_t *folder);
    virtual bool isRecording();
    virtual void stopRecording();
    virtual void startRecording();
    /// The information of the exception being reported; null when there is none.
    virtual void *exceptionInfo();
};

/// What the database and the modules ask of the application, in the interface's slot order.
/// The operations without a body here answer what a host without documents, views or graphics
/// answers; the application's implementation completes them.
class PVRX_EXPORT TavoInternalServices
{
public:
    virtual ~TavoInternalServices();
    /// Asked when a module that is not MDI aware accepted its initialisation; false refuses it.
    virtual bool handleNoMDIAwareAppLoad() = 0;
    /// Told when the last module that is not MDI aware has been unloaded.
    virtual void allNoMDIAwareAppUnloaded() = 0;
    /// The record stored last with setCurrentLoadingModule; null before the first store.
    virtual KtRxDynLoadModuleProxy *getCurrentLoadingModule() = 0;
    /// Stores record (null allowed) and returns the one stored before.
    virtual KtRxDynLoadModuleProxy *setCurrentLoadingModule(KtRxDynLoadModuleProxy *record) = 0;
    /// The module that answers the current resource strings, or null.
    virtual HINSTANCE getDefaultResInstance() = 0;
    /// For a descriptor without typeface: reads the face of the file name; with a typeface:
    /// sets name to the file of that face. false (the default) when nothing matches.
    virtual bool ttfFileNameByDescriptor(const PvTtfDescriptor &descriptor, KtString &name);
    /// A native palette of colours[1] .. colours[count - 1] (0x00BBGGRR); null for a null table,
    /// a count below 2, or where the platform makes no native palettes.
    virtual HPALETTE createDCPalette(const COLORREF *colours, int count) = 0;
    /// Frees a palette of createDCPalette; null is ignored.
    virtual void deleteDCPalette(HPALETTE palette) = 0;
    /// The position of the entry nearest colour plus one (so it counts like the table handed to
    /// createDCPalette); -1 for a null palette.
    virtual int getNearestPaletteIndex(HPALETTE palette, COLORREF colour) = 0;
    /// A new undo controller that the caller owns: of db (null allowed) when forDatabase is
    /// true, else of the active document. The default makes none and answers null.
    virtual KtDbUndoController *createDBUndoController(bool forDatabase, KtDbDatabase *db);
    /// Saves db as a drawing file of version and maintenance release at path, keeping a backup
    /// of the file it replaces; securityParams may be null. The default saves nothing and
    /// answers eNotImplementedYet.
    virtual Tavo::ErrorStatus pvSaveAs(KtDbDatabase *db, const wchar_t *path, int version,
                                       int maintenance, const SecurityParams *securityParams);
    /// Whether model space is the space being edited; code (when not null) gets 1 for model
    /// space, 2 for paper space and 0 for a view whose space is unknown.
    virtual bool isCurrentModelSpace(int *code) = 0;
    /// A new, uninitialised TrueType font of the graphics module; null (the default) when no
    /// graphics module is loaded.
    virtual KtFont *createKtTrueTypeFont();

    // External references and path names. The defaults find nothing.
    /// Resolves the stored path of the reference of db into found; false (the default) when
    /// nothing could be resolved. An empty found text also means not found.
    virtual bool xrefFindFile(KtDbDatabase *db, const wchar_t *storedPath,
                              const wchar_t *referencingPath, const wchar_t *blockName,
                              KtString &found);
    /// The handle of a temporary copy to read in place of file; false (the default): none.
    virtual bool getMappingXrefDwgFileHandle(HANDLE &mapped, HANDLE file);
    /// Sets path to a new C-heap copy of the default drawing name (freed with ktutDelBuffer);
    /// the default sets null and answers eNotImplementedYet.
    virtual Tavo::ErrorStatus getDrawingPath(wchar_t *&path);
    /// Offers a file dialog for a missing reference; 0 (the default): none offered.
    virtual int doFileDialogInXref(void *manager, const wchar_t *name, const wchar_t *type,
                                   const wchar_t *folder);
    /// Remembers the folder of the last reference dialog; the default keeps nothing.
    virtual void setLastDirInXref(const wchar_t *folder);
    /// Warns of a reference that refers to itself; 1 (the default) without a warning.
    virtual int warningCyclingXref(bool *flag);
    /// Whether text parses as a path; false in the default.
    virtual bool hasOwnerPath(const wchar_t *text);
    /// A new array of 256 characters with path and a ".dwg" extension; null in the default.
    virtual wchar_t *ObtainName(const wchar_t *path);
    /// The active document's name without folder and ".dwg"; the default leaves name alone.
    virtual void getDocumentFileName(KtString &name);
    /// The active document's file name without extension; the default leaves name alone.
    virtual void getCurrentDwgFileName(KtString &name);
    /// The active document's name text; null in the default.
    virtual const wchar_t *getDocName();
    /// 5100 with the variable's value in value when it was read; the default reads nothing
    /// and answers -5001.
    virtual int ktedGetSystemVar(const wchar_t *name, resbuf *value);
    /// A new array of 256 characters with the last component of path without ".dwg"; null in
    /// the default.
    virtual wchar_t *ObtainNameFromBlockPath(const wchar_t *path);
    /// A new array of 256 characters with the file name of path without extension; null in
    /// the default.
    virtual wchar_t *ObtainDwgName(const wchar_t *path);
    /// Splits path into folder, name and extension; false (the default) when it does not parse.
    virtual bool separatePathName(const wchar_t *path, KtString &folder, KtString &name,
                                  KtString &extension);

    /// Whether the active document is running a transparent command; false without document.
    virtual bool isDoingTransparentCmd() = 0;
    /// Stores the alternate units of the active document; the default has none.
    virtual void SetAltUnitCurDoc(short units);
    /// The alternate units of the active document; the default answers 2 (decimal).
    virtual short GetAltUnitCurDoc();
    /// The alternate precision of the active document; the default answers 4.
    virtual short GetAltPrecisionCurDoc();
    /// Stores the alternate precision of the active document; the default has none.
    virtual void SetAltPrecisionCurDoc(short precision);
    /// Whether objects of type are filtered by the long transaction under way; false in the
    /// default.
    virtual bool isFilteringLongTrans(KtRxClass *type);
    /// Starts a search for the references of db; null token in the default.
    virtual void *beginSeekRef(KtDbDatabase *db);
    /// Ends a search of beginSeekRef; nothing in the default.
    virtual void endSeekRef(void *token);
    /// The next reference path of a search; 0 (the default) and nothing set.
    virtual int obtainRefPath(void *token, KtString &path);
    /// Told after a system variable of a drawing changed (the header setters and their undo).
    virtual void fireSysvarChanged(const wchar_t *name, bool success) = 0;
    /// A new entity for the segment that starts at the polyline vertex vertexId, in no
    /// database and owned by the caller; null (the default) when none can be made.
    virtual KtDbEntity *pvGetSubEntFromPlineVertex(const KtDbObjectId &vertexId);
    /// The name of ByLayer (0), ByBlock (1) or one of the colours 1..7 (2..8), localised or not;
    /// null above 8.
    virtual const wchar_t *getStdIndexedColor(int index, bool localised) = 0;
    /// The application's document manager; null (the default) without one.
    virtual KtApDocManager *ktDocManagerPtr();
    /// True while a print is being generated; the default prints nothing and answers false.
    virtual bool wasPrintGenerated();
    /// Whether faces use the new ratio; false in the default.
    virtual bool isUseFaceNewRat();
    /// The undo controller of the current document, as the database knows it; null in the
    /// default.
    virtual KtDbUndoController *getCurDocUndoController();
    /// The RGB value (0x00BBGGRR) of a colour index; the default answers 0.
    virtual COLORREF getRGB(int colourIndex);
    /// Whether a recovery of a drawing is under way.
    virtual bool isRecovering() = 0;
    virtual void setIsRecovering(bool flag) = 0;
    /// The release numbers of the application; the defaults answer 0.
    virtual int morvaReleaseMajorVer();
    /// The minor release number of the application.
    virtual int morvaReleaseMinorVer() = 0;
    virtual int morvaBuildVer();
    /// The plot configuration context of the active document; null in the default.
    virtual PvPlotConfigContext *pvGetPlotConfigContext();
    /// Shows text to the user in a message box of type (0: an OK button); the button chosen.
    /// The default shows nothing and answers 0.
    virtual int pvMessageBox(const wchar_t *text, unsigned int type);
    /// Makes model space (true) or paper space the space being edited; false when the drawing
    /// state needed is missing. The default changes nothing and answers false.
    virtual bool pvChangeTilemodeTo(bool toModelSpace);
    /// True while the active view is panned or zoomed in real time; the default has no view and
    /// answers false.
    virtual bool pvCurPanOrZoom();
    /// Remembers whether arc-aligned text is being made; the default keeps nothing.
    virtual void pvSetIsDoingArcText(bool flag);
    /// What pvSetIsDoingArcText stored; false in the default.
    virtual bool pvGetIsDoingArcText();
    /// The height of the active graphics view in drawing units; 0 without an active view, which
    /// is what a host without graphics answers.
    virtual double pvGetViewHeight();
    /// 5100 with the variable's value in value when it was read; the default reads nothing
    /// and answers -5001.
    virtual int pvGetSystemVar(const wchar_t *name, resbuf *value);
    /// 5100 with the configuration value name in buffer, which holds length characters with the
    /// terminating zero; the default reads nothing and answers -5001.
    virtual int ktedGetEnvVar(const wchar_t *name, wchar_t *buffer, int length);
    /// Brings the viewports of the layout layoutId into the application, which makes its block
    /// the paper space of db. The default brings nothing in and answers eNotImplementedYet, so
    /// that the caller switches the paper space in the database itself.
    virtual Tavo::ErrorStatus pvLoadLayoutViewports(KtDbDatabase *db, const KtDbObjectId &layoutId);
    /// Stores the state of the properties palette; the default keeps nothing.
    virtual void pvSetOPMState(short state);
    /// Highlights (or unhighlights) the entity id in the active viewport: 0 when done, 3 (the
    /// default) without graphics or view.
    virtual int pvHighlightEntityAtVp(const KtDbObjectId &id, bool highlight, bool flag);
    /// The same in every viewport; 3 (the default) without graphics.
    virtual int pvHighlightEntityInAllVp(const KtDbObjectId &id, bool highlight, bool flag);
    /// Registers the properties palette (null removes it); the default keeps nothing.
    virtual void pvRegisterOPM(ITavoOPM *opm);
    /// The properties palette registered last; null in the default.
    virtual ITavoOPM *pvGetOPM();

    // Hatches.
    /// Told that a boundary object of a hatch changed; the application re-evaluates the
    /// boundary. The default does nothing and answers 0.
    virtual int pvHatchUpdInfo(KtDbHatchUpdEvalInfo *info);

    /// Told that an audit run of a recovery fixed something; the default keeps nothing.
    virtual void setRecoverCmdFixed(bool fixed);
    /// Whether an audit run of a recovery fixed something; false in the default.
    virtual bool RecoverCmdFixed();
    /// Shows the changes made to the layer table of the current drawing: the application
    /// invalidates its active graphics and redraws the cursor. The default has no graphics to
    /// update and answers eOk.
    virtual Tavo::ErrorStatus pvApplyCurDwgLayerTableChanges();
    /// The host's own reserved resbuf chain, or null.
    virtual resbuf *reservedResbuf() = 0;
    /// With an active document, copies the configured plot data of the printer deviceName into
    /// settings; the default has no document and does nothing.
    virtual void readPrinterInfoToPlotSettings(const wchar_t *deviceName,
                                               KtDbPlotSettings *settings);
    /// The reactor of associative dimensions; null in the default.
    virtual KtEditorReactor *getCurDimAssocReactor();
    virtual ITavoCrashRecorder *crashReporter() = 0;
    /// The entity's data with the extended data of the applications named in apps, as a new
    /// chain the caller releases; null (the default) when it cannot be read.
    virtual resbuf *ktdbEntGetX(const long long *entityName, const resbuf *apps);
    /// The evaluate-hatch world draw of the active view of the active graphics, which clips
    /// hatch's pattern lines against its loops; the caller does not delete it. The default has
    /// no graphics and answers null.
    virtual KtGiWorldDraw *pvGetEvaluateHatchWorldDraw(KtDbHatch *hatch);
    /// The working folder of the program, ending with a separator; null in the default.
    virtual const wchar_t *getWorkingProgramDirectory();
    /// The application's string module; null in the default.
    virtual HINSTANCE getMorvaResourceInstance();
    /// The main window; null in the default.
    virtual HWND getMainFrameWnd();
    /// 5100 with the full path of name (at most 1024 characters) in buffer; the default finds
    /// nothing and answers -5001.
    virtual int pvedfindFile(const wchar_t *name, wchar_t *buffer);
    /// Whether user input waits; false in the default.
    virtual bool isInputPending();
    /// Asks the user for a colour index starting at index; 0 (the default): no dialog, the
    /// colour is left alone.
    virtual int setColorDialog(int &index, bool flag, int colour);
    /// The palette of the current drawing view; null in the default.
    virtual HPALETTE getTavoPaletteHandle();
    /// Reads a distance or an angle of text in unit mode into value; 5100 when read. The
    /// defaults read nothing and answer -5001.
    virtual int pvdbDisToF(const wchar_t *text, int unitMode, double *value);
    virtual int pvdbAngToF(const wchar_t *text, int unitMode, double *value);
    /// Writes value as a distance or an angle of unit mode in full precision into text; 5100
    /// when written. The defaults write nothing and answer -5001.
    virtual int pvdbRToSHighPrecision(double value, int unitMode, KtString &text);
    virtual int pvdbAngToSHighPrecision(double value, int unitMode, KtString &text);
    /// Checks a symbol name; -1 in the default and the application.
    virtual int pvdbSNValid(const wchar_t *name, int flag);
    /// Asks the user for a colour, true colours included; 0 (the default): no dialog.
    virtual int setColorDialogTrueColor(KtCmColor &colour, bool flag, const KtCmColor &current,
                                        int tabs);
    /// Draws the pattern of a linetype into rect of dc; the default draws nothing.
    virtual void drawLineTypePattern(HDC dc, const KtDbObjectId &linetypeId, const RECT &rect,
                                     bool flag);
    /// Asks the user for a linetype; 5100 with name and id when chosen, -5001 (the default)
    /// when not asked.
    virtual int setLineTypeDialog(const KtDbObjectId &linetypeId, bool flag, wchar_t *&name,
                                  KtDbObjectId &chosenId);
    /// Stores the dialog bar; it is never read.
    virtual void pvSetWPFBar(PvWPFDialogBar *bar);
    /// Regenerates the entities on the layers of layerIds (count of them); nothing in the
    /// default.
    virtual void pvRegenEntitiesInLayers(const KtDbObjectId *layerIds, int count, int flag);
    /// The names of the commands undo (redo) would take back, newest first, as a new resbuf
    /// chain in names with their number in count; 5100 when listed, -5001 (the default) when
    /// not.
    virtual int pvGetUndoCommandNames(resbuf *&names, int &count);
    virtual int pvGetRedoCommandNames(resbuf *&names, int &count);
    /// Whether undo keeps a picture of each command; false in the default.
    virtual bool pvIsUndoSnapshotOn();
    /// A new bitmap of width by height of the undo picture at index; null in the default.
    virtual HBITMAP pvCreateUndoCommandSnapshot(int index, int width, int height);
    /// Frees a bitmap of pvCreateUndoCommandSnapshot; nothing for null.
    virtual void pvDestroyUndoCommandSnapshot(HBITMAP bitmap);
    /// Whether undo or a redo of several steps can be done; false in the default.
    virtual bool pvIsUndoAvailable();
    virtual bool pvIsMultiRedoAvailable();
    /// The number of saved user coordinate systems; 0.
    virtual int pvNumberofSavedUCS();
    /// The circle-side count of the active viewport; 1000 (the default) without one.
    virtual int pvGetCircleSide();
    /// Whether the application runs without messages (quiet mode); false in the default.
    virtual bool pvGetCommandStatus();
    /// The root key of the application's registry into key; 0 and key left alone.
    virtual int pvGetRegistryRootKey(KtString &key);
    /// The current view into view; 5100 when read, -5001 (the default) when not.
    virtual int pvGetCurrentView(KtDbViewTableRecord *view);
    /// Preview bitmaps of the ribbon; null.
    virtual HBITMAP pvDrawLTypeBitmapFormRibbon(HDC dc, const KtDbObjectId &id, int width,
                                                int height);
    virtual HBITMAP pvDrawLWeightBitmapFormRibbon(HDC dc, int lineWeight, int width, int height);
    virtual HBITMAP pvDrawTextStyleBitmapFormRibbon(HDC dc, const KtDbObjectId &id, int width,
                                                    int height);
    /// Frees a ribbon bitmap; nothing.
    virtual void pvReleaseBitmap(HBITMAP bitmap);
    /// Whether activating another document is allowed; true in the default.
    virtual bool isMultiDocumentActivationEnabled();
    /// Allows or forbids activating another document; the default keeps nothing and answers 1.
    virtual int enableMultiDocumentActivation(bool enable);
    /// Tells whether a dialog is shown; the default keeps nothing.
    virtual void setDialogstatus(bool shown);
    /// Told of floating windows; nothing.
    virtual void pvFloatingWindowsHook(HWND window, bool floating);
    /// Whether the application shows a ribbon; false.
    virtual bool pvIsRibbonApp();
    /// Whether the application was started as an embedded server; false.
    virtual bool pvIsStartedByOLE();
    /// Told that the running command was cancelled; the default has no document to clear.
    virtual void pvedCommandCancelled();
    /// Brings the display of the active graphics up to date; nothing in the default.
    virtual void pvSynchTavoDisplay();
    /// Updates the toolbar of in-place reference editing; nothing.
    virtual void updateRefeditToolbar();
};
