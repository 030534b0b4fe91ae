// The application's internal services: what the database and the application's modules ask of
// the application (documents, views, undo, messages, versions, a few graphics services).
#pragma once

#include "KtFont.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvHeap.h"
#include "PvVector.h"
#include "TavoInternalServices.h"

#include <cstdint>
#include <memory>
#include <vector>

class KtDb2dVertex;
class KtDb3dPolylineVertex;
class KtDbTextStyleTableRecord;
class KtGePoint3d;
class KtGeVector3d;
class TavoGraphics;
class TavoUndoController;

/// The internal services as the application's modules reach them (morvaMainAppService).
class PVAPPBASE_EXPORT MorvaMainAppServices : public TavoInternalServices
{
public:
    ~MorvaMainAppServices() override;
};

/// The crash recorder of this application: records nothing and is always recording.
class PVAPPBASE_EXPORT TavoCrashRecorder : public ITavoCrashRecorder
{
public:
    ~TavoCrashRecorder() override;
    void recordEvent(const wchar_t *text, Tavo::ErrorStatus status, const char *file,
                     int line) override;
    using ITavoCrashRecorder::recordEvent;
};

/// The one crash recorder, made on first use and never freed.
PVAPPBASE_EXPORT ITavoCrashRecorder *pvCrashRecorder();

/// The host application services hold one as a member and hand it out through
/// tavoInternalServices. Operations answer a neutral value (false, 0, null) when the document,
/// graphics, view or database they need is missing, and throw nothing. Those not declared here
/// keep the interface's answers: no dialogs or warnings for external references, and nothing
/// from the unit conversions and the graphics queries whose owners offer no operation to
/// forward to.
class PVAPPBASE_EXPORT TavoImpInternalServices : public MorvaMainAppServices
{
public:
    TavoImpInternalServices();
    ~TavoImpInternalServices() override;
    TavoImpInternalServices(const TavoImpInternalServices &) = delete;
    TavoImpInternalServices &operator=(const TavoImpInternalServices &) = delete;

    /// 0: modules that are not MDI aware are refused.
    bool handleNoMDIAwareAppLoad() override;
    void allNoMDIAwareAppUnloaded() override;
    KtRxDynLoadModuleProxy *getCurrentLoadingModule() override;
    /// Stores module and returns the one stored before, which the linker puts back.
    KtRxDynLoadModuleProxy *setCurrentLoadingModule(KtRxDynLoadModuleProxy *module) override;
    /// The current resource module.
    HINSTANCE getDefaultResInstance() override;
    /// The platform's palette of colours[1] .. colours[count - 1]: red from bits 0-7, green from
    /// 8-15, blue from 16-23. Null for a null table or a count below 2, and on this platform.
    HPALETTE createDCPalette(const COLORREF *colours, int count) override;
    void deleteDCPalette(HPALETTE palette) override;
    /// The platform's nearest index plus one; -1 for a null palette.
    int getNearestPaletteIndex(HPALETTE palette, COLORREF colour) override;
    // TrueType font files.
    /// With an empty typeface in descriptor: registers the font file name names (looked up
    /// with the host's findFile, read through the "KtDbFontService" service) and answers false.
    /// With a typeface: true with the full path of the cached file of that typeface in name,
    /// matched with its bold and italic bits, else whatever its style when descriptor asks for
    /// one, else by name's file name (name is cleared when none matches). A name ending in "*.*"
    /// registers that folder's font files instead and answers true. The first query the cache
    /// cannot answer registers the font files of the platform's font folders, once per process,
    /// and is answered again.
    bool ttfFileNameByDescriptor(const PvTtfDescriptor &descriptor, KtString &name) override;
    /// A new TrueType font of the loaded graphics module; null without the module.
    KtFont *createKtTrueTypeFont() override;
    /// morvaSaveAs: the database's save with backup and rename goes through a temporary file.
    Tavo::ErrorStatus pvSaveAs(KtDbDatabase *db, const wchar_t *path, int version, int maintenance,
                               const SecurityParams *securityParams) override;
    /// Set once the platform's font folders were scanned.
    static bool m_bSysFontCollected;

    // External references and path names (TavoXrefPathUtil.h).
    /// tavoXrefFindFile; blockName is not used.
    bool xrefFindFile(KtDbDatabase *db, const wchar_t *storedPath, const wchar_t *referencingPath,
                      const wchar_t *blockName, KtString &found) override;
    /// mappingXrefFile of the drawing file handles (KtDwgFileHandle) mapped and file.
    bool getMappingXrefDwgFileHandle(HANDLE &mapped, HANDLE file) override;
    /// A new C-heap copy of "drawing1.dwg": eOk, or eOutOfMemory with path null.
    Tavo::ErrorStatus getDrawingPath(wchar_t *&path) override;
    /// pvHasParentPath.
    bool hasOwnerPath(const wchar_t *text) override;
    /// pvGetPathString, pvGetBlockTableRecordName and pvGetFileName.
    wchar_t *ObtainName(const wchar_t *path) override;
    wchar_t *ObtainNameFromBlockPath(const wchar_t *path) override;
    wchar_t *ObtainDwgName(const wchar_t *path) override;
    /// The free separatePathName.
    bool separatePathName(const wchar_t *path, KtString &folder, KtString &name,
                          KtString &extension) override;
    /// The active document's last name component without a "dwg" extension, and its file name
    /// without extension; empty without an active document or name.
    void getDocumentFileName(KtString &name) override;
    void getCurrentDwgFileName(KtString &name) override;
    /// The active document's name text, valid until the next call; null without document.
    const wchar_t *getDocName() override;

    /// Model space (true, code 1) without active graphics or view; otherwise the active view's
    /// space decides: model space true and 1, paper space false and 2, any other false and 0.
    bool isCurrentModelSpace(int *code) override;
    /// ktedGetSystemVar and pvGetSystemVar read a variable by name: 5100 when read, else -5001.
    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override;
    /// The active document's transparent-command flag; false without document.
    bool isDoingTransparentCmd() override;
    /// The active document's alternate units and precision; 0 without document, where the
    /// setters store nothing.
    void SetAltUnitCurDoc(short units) override;
    short GetAltUnitCurDoc() override;
    short GetAltPrecisionCurDoc() override;
    void SetAltPrecisionCurDoc(short precision) override;
    /// Tells the editor's reactors, when there is an editor.
    void fireSysvarChanged(const wchar_t *name, bool success) override;
    /// The segment of a 2D polyline vertex (a line, or an arc for a bulge beyond 1e-6) or of a
    /// 3D polyline vertex (a line) up to the following vertex; the last vertex runs to the
    /// first. Null when the vertex or its owner cannot be opened, is of another kind, or has no
    /// following vertex.
    KtDbEntity *pvGetSubEntFromPlineVertex(const KtDbObjectId &vertexId) override;
    /// "ByLayer", "ByBlock" and the seven named colours (global spelling when not localised).
    const wchar_t *getStdIndexedColor(int index, bool localised) override;
    /// The application's document manager.
    KtApDocManager *ktDocManagerPtr() override;
    bool wasPrintGenerated() override;
    bool isUseFaceNewRat() override;
    /// The RGB value (0x00BBGGRR) of a palette entry; 0 outside 0 to 255.
    COLORREF getRGB(int colourIndex) override;
    /// The flags of the command globals.
    bool isRecovering() override;
    void setIsRecovering(bool flag) override;
    /// The product's release numbers.
    int morvaReleaseMajorVer() override;
    int morvaReleaseMinorVer() override;
    int morvaBuildVer() override;
    /// The plot configuration context of the active document context, or null.
    PvPlotConfigContext *pvGetPlotConfigContext() override;
    /// The answer of a message box with the caller's buttons (OK, OK and cancel, yes, no and
    /// cancel, or yes and no; OK for any other set), icon and default button: 1 OK, 2 cancel, 6 yes or 7 no. A
    /// box closed without a button answers cancel, no for yes and no, and OK for OK alone.
    int pvMessageBox(const wchar_t *text, unsigned int type) override;
    /// Makes the layout of model space (true) or paper space current through the host's layout
    /// manager. False without header variables or working globals, or when the space's block
    /// cannot be opened; true without change when that space is current already or its block
    /// has no layout.
    bool pvChangeTilemodeTo(bool toModelSpace) override;
    void pvSetIsDoingArcText(bool flag) override;
    bool pvGetIsDoingArcText() override;
    /// The field height of the active graphics' active view, or 0.
    double pvGetViewHeight() override;
    int pvGetSystemVar(const wchar_t *name, resbuf *value) override;
    /// The setting name as ktedGetEnvB reads it: 5100 when found and it fits in buffer (length
    /// characters with the terminating zero), else -5001.
    int ktedGetEnvVar(const wchar_t *name, wchar_t *buffer, int length) override;
    /// Makes the block of the layout layoutId the paper space of db (null: the working
    /// database) and gives a layout shown for the first time its default viewports: eOk, the
    /// status of opening the layout or of the exchange, eInvalidInput for the model layout (or
    /// one without a block), or eNoDatabase.
    Tavo::ErrorStatus pvLoadLayoutViewports(KtDbDatabase *db,
                                            const KtDbObjectId &layoutId) override;
    /// Stores state as OPMSTATE.
    void pvSetOPMState(short state) override;
    /// Highlights id through the active graphics in its active view (AtVp) or in every view:
    /// the graphics' status, 3 without graphics or active view.
    int pvHighlightEntityAtVp(const KtDbObjectId &id, bool highlight, bool flag) override;
    int pvHighlightEntityInAllVp(const KtDbObjectId &id, bool highlight, bool flag) override;
    void pvRegisterOPM(ITavoOPM *opm) override;
    ITavoOPM *pvGetOPM() override;
    int pvHatchUpdInfo(KtDbHatchUpdEvalInfo *info) override;
    void setRecoverCmdFixed(bool fixed) override;
    bool RecoverCmdFixed() override;
    /// Invalidates the active graphics (every viewport, regenerated) and redraws the cursor:
    /// eOk, or status 2 without active graphics.
    Tavo::ErrorStatus pvApplyCurDwgLayerTableChanges() override;
    /// The argument list of the running external function of the active document context's
    /// LISP module, which the module must not free; null without context, module or list.
    resbuf *reservedResbuf() override;
    /// The reactor of associative dimensions.
    KtEditorReactor *getCurDimAssocReactor() override;
    /// The hatch-evaluation world draw of the active view of the active graphics, given hatch;
    /// null without active graphics or view.
    KtGiWorldDraw *pvGetEvaluateHatchWorldDraw(KtDbHatch *hatch) override;
    /// The one crash recorder.
    ITavoCrashRecorder *crashReporter() override;
    /// The working program directory the support-file search starts with, ending with a
    /// separator; null while it is not known.
    const wchar_t *getWorkingProgramDirectory() override;
    HWND getMainFrameWnd() override;
    /// The path the support-file search finds for name, in buffer of 1024 characters: 5100, or
    /// -5001 when nothing is found or the path does not fit.
    int pvedfindFile(const wchar_t *name, wchar_t *buffer) override;
    int setColorDialog(int &index, bool flag, int colour) override;
    int pvdbSNValid(const wchar_t *name, int flag) override;
    int setColorDialogTrueColor(KtCmColor &colour, bool flag, const KtCmColor &current,
                                int tabs) override;
    void drawLineTypePattern(HDC dc, const KtDbObjectId &linetypeId, const RECT &rect,
                             bool flag) override;
    void pvSetWPFBar(PvWPFDialogBar *bar) override;
    /// UNDOSNAPSHOT is not 0.
    bool pvIsUndoSnapshotOn() override;
    /// Null for index -1 or a size that is not positive, and while no snapshot list exists.
    HBITMAP pvCreateUndoCommandSnapshot(int index, int width, int height) override;
    void pvDestroyUndoCommandSnapshot(HBITMAP bitmap) override;
    int pvNumberofSavedUCS() override;
    /// The circle sides of the viewport the active view shows: its viewport table record in
    /// model space, its viewport entity in a layout. 1000 without a working database, active
    /// view or such a viewport.
    int pvGetCircleSide() override;
    int pvGetRegistryRootKey(KtString &key) override;
    HBITMAP pvDrawLTypeBitmapFormRibbon(HDC dc, const KtDbObjectId &id, int width,
                                        int height) override;
    HBITMAP pvDrawLWeightBitmapFormRibbon(HDC dc, int lineWeight, int width, int height) override;
    HBITMAP pvDrawTextStyleBitmapFormRibbon(HDC dc, const KtDbObjectId &id, int width,
                                            int height) override;
    void pvReleaseBitmap(HBITMAP bitmap) override;
    /// The context manager's document-activation flag (false, and nothing kept, without one);
    /// the setter answers 1.
    bool isMultiDocumentActivationEnabled() override;
    int enableMultiDocumentActivation(bool enable) override;
    /// Tells the session variables whether a dialog is shown.
    void setDialogstatus(bool shown) override;
    void pvFloatingWindowsHook(HWND window, bool floating) override;
    bool pvIsRibbonApp() override;
    bool pvIsStartedByOLE() override;
    /// Frees the stored command name of the active document when no transparent command runs.
    void pvedCommandCancelled() override;
    void updateRefeditToolbar() override;
    // Forwards to the subsystems that own the answers.
    /// The undo controller of the document manager's current document, or null.
    KtDbUndoController *getCurDocUndoController() override;
    /// Whether a real-time pan or zoom runs in the current drawing view (tavoCurPanOrZoom).
    bool pvCurPanOrZoom() override;
    /// The configured plot data of the printer deviceName copied into settings, when the
    /// active document's plot configuration reads that device.
    void readPrinterInfoToPlotSettings(const wchar_t *deviceName,
                                       KtDbPlotSettings *settings) override;
    /// The main string module, or null while it is not loaded.
    HINSTANCE getMorvaResourceInstance() override;
    /// Whether typed input waits in the active document context.
    bool isInputPending() override;
    /// The palette of the current drawing view's window data: null, as the views of this
    /// platform draw in true colour and keep no palette.
    HPALETTE getTavoPaletteHandle() override;
    /// The linetype dialog started at linetypeId: 5100 with a new C-heap copy of the chosen
    /// name (the caller frees it) and its id in the working database; -5001 when nothing is
    /// chosen, which is always the answer of this platform's dialog.
    int setLineTypeDialog(const KtDbObjectId &linetypeId, bool flag, wchar_t *&name,
                          KtDbObjectId &chosenId) override;
    /// Regenerates the active graphics for the count layers of layerIds.
    void pvRegenEntitiesInLayers(const KtDbObjectId *layerIds, int count, int flag) override;
    /// The names (local, else global) of the current document's undo (redo) stack, newest
    /// first, as a new RTSTR chain the caller releases with ktutRelRb, and their number: 5100;
    /// -5001, names null and count 0, without a current controller or while undo is off.
    int pvGetUndoCommandNames(resbuf *&names, int &count) override;
    int pvGetRedoCommandNames(resbuf *&names, int &count) override;
    /// ktedIsUndoAvailable and ktedIsMultiRedoAvailable of the current document.
    bool pvIsUndoAvailable() override;
    bool pvIsMultiRedoAvailable() override;
    /// Whether the application is in quiet mode (MorvaIsInQuiet of the application interface);
    /// false without application.
    bool pvGetCommandStatus() override;
    /// The active graphics view into view (ktedGetCurrentView): 5100, or -5001 without active
    /// graphics or for null.
    int pvGetCurrentView(KtDbViewTableRecord *view) override;
    /// Brings the active graphics up to date on the screen, when there are any.
    void pvSynchTavoDisplay() override;

    /// A new undo controller: of db without a document when forDatabase is true (a drawing
    /// read for attaching records its undo there), else of the current document and its
    /// database; null without a current document then. These services keep every controller
    /// they make until they go.
    KtDbUndoController *createDBUndoController(bool forDatabase, KtDbDatabase *db) override;

    /// The segment entity of a 3D polyline vertex at start up to end: a line.
    static KtDbEntity *createEntityFor3dPolylineVertex(const KtGePoint3d &start,
                                                       const KtGePoint3d &end);
    /// The segment entity of a 2D vertex at start with bulge up to end, in the plane of normal
    /// at elevation: a line for a bulge within 1e-6, else an arc.
    static KtDbEntity *createEntityFor2dVertex(const KtGePoint3d &start, const KtGePoint3d &end,
                                               double bulge, double elevation,
                                               const KtGeVector3d &normal);

    // Unit text of the flat interface: ktdbDisToF, ktdbAngToF, ktdbRToSEx and ktdbAngToSEx.
    int pvdbDisToF(const wchar_t *text, int unitMode, double *value) override;
    int pvdbAngToF(const wchar_t *text, int unitMode, double *value) override;
    int pvdbRToSHighPrecision(double value, int unitMode, KtString &text) override;
    int pvdbAngToSHighPrecision(double value, int unitMode, KtString &text) override;

private:
    KtRxDynLoadModuleProxy *m_pCurrentLoadingModule = nullptr;
    // Registers the font file name names; the descriptor's flags are kept.
    void registerTrueTypeFile(const PvTtfDescriptor &descriptor, const KtString &name);
    // The three passes over the cache; false when none matched.
    bool matchCachedTrueType(const PvTtfDescriptor &wanted, KtString &name);

    PvVector<PvTtfDescriptor> m_ttfDescriptors; // the TrueType lookup's cache
    PvLocker m_lock;                            // guards the descriptor cache
    PvWPFDialogBar *m_pDialogBar = nullptr;     // stored, never read
    bool m_printGenerated = false;
    bool m_useFaceNewRatio = false;
    bool m_doingArcText = false;
    ITavoOPM *m_pOPM = nullptr;
    KtString m_docName; // what getDocName answered last
    std::vector<std::unique_ptr<TavoUndoController>> m_undoControllers;

    // Entity lists of the function interface.
public:
    /// The function interface's ktdbEntGetX.
    resbuf *ktdbEntGetX(const long long *entityName, const resbuf *apps) override;
};

/// The internal services of the host application services, or null while there are none.
extern "C" PVAPPBASE_EXPORT MorvaMainAppServices *morvaMainAppService();

/// The four points of the red guide line of a text-style preview in a rectangle of rect's right
/// by bottom (each taken as a 16-bit value): on the vertical middle of a vertical style, else on
/// a third of the height (from the top for an upside-down style, from the bottom otherwise).
/// points holds four pairs of x and y.
PVAPPBASE_EXPORT void getRedLinePoint(std::int32_t points[4][2], const RECT &rect,
                                      const KtDbTextStyleTableRecord *style);
/// Null: no bitmaps are made on this platform.
PVAPPBASE_EXPORT HBITMAP CreateDIBmp(HDC dc, const RECT &rect);
/// Paints nothing on this platform.
PVAPPBASE_EXPORT void FillBkgColor(HDC dc, const RECT &rect);
