// The application's internal services as the runtime system sees them; the application
// implements them.
#pragma once

#include "PvRxExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbHatch;
class KtDbObjectId;
class KtDbPlotSettings;
class KtFont;
class KtGiWorldDraw;
class KtRxDynLoadModuleProxy;
class KtString;
class PvTtfDescriptor;
struct KtDbHatchUpdEvalInfo;
struct SecurityParams;
struct resbuf;

/// Records events of the application for crash reports.
class PVRX_EXPORT ITavoCrashRecorder
{
public:
    virtual ~ITavoCrashRecorder();
    /// Records one event line; file may be null.
    virtual void recordEvent(const wchar_t *text, Tavo::ErrorStatus status, const char *file,
                             int line) = 0;
};

/// Only the operations the runtime system uses, in the interface's order; the application's
/// layer completes the interface.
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
    /// A native palette of colours[1] .. colours[count - 1] (0x00BBGGRR); null for a null table,
    /// a count below 2, or where the platform makes no native palettes.
    virtual HPALETTE createDCPalette(const COLORREF *colours, int count) = 0;
    /// Frees a palette of createDCPalette; null is ignored.
    virtual void deleteDCPalette(HPALETTE palette) = 0;
    /// The position of the entry nearest colour plus one (so it counts like the table handed to
    /// createDCPalette); -1 for a null palette.
    virtual int getNearestPaletteIndex(HPALETTE palette, COLORREF colour) = 0;
    /// Whether model space is the space being edited; code (when not null) gets 1 for model
    /// space, 2 for paper space and 0 for a view whose space is unknown.
    virtual bool isCurrentModelSpace(int *code) = 0;
    /// Whether the active document is running a transparent command; false without document.
    virtual bool isDoingTransparentCmd() = 0;
    /// Told after a system variable of a drawing changed (the header setters and their undo).
    virtual void fireSysvarChanged(const wchar_t *name, bool success) = 0;
    /// The name of ByLayer (0), ByBlock (1) or one of the colours 1..7 (2..8), localised or not;
    /// null above 8.
    virtual const wchar_t *getStdIndexedColor(int index, bool localised) = 0;
    /// Whether a recovery of a drawing is under way.
    virtual bool isRecovering() = 0;
    virtual void setIsRecovering(bool flag) = 0;
    /// The minor release number of the application.
    virtual int morvaReleaseMinorVer() = 0;
    /// The host's own reserved resbuf chain, or null.
    virtual resbuf *reservedResbuf() = 0;
    virtual ITavoCrashRecorder *crashReporter() = 0;
    /// The height of the active graphics view in drawing units; 0 without an active view, which
    /// is what a host without graphics answers.
    virtual double pvGetViewHeight();
    /// A new, uninitialised TrueType font of the graphics module; null (the default) when no
    /// graphics module is loaded.
    virtual KtFont *createKtTrueTypeFont();
    /// For a descriptor without typeface: reads the face of the file name; with a typeface:
    /// sets name to the file of that face. false (the default) when nothing matches.
    virtual bool ttfFileNameByDescriptor(const PvTtfDescriptor &descriptor, KtString &name);
    /// 5100 with the variable's value in value when it was read; the default reads nothing
    /// and answers -5001.
    virtual int ktedGetSystemVar(const wchar_t *name, resbuf *value);
    /// 5100 with the configuration value name in buffer, which holds length characters with the
    /// terminating zero; the default reads nothing and answers -5001.
    virtual int ktedGetEnvVar(const wchar_t *name, wchar_t *buffer, int length);
    /// Shows text to the user in a message box of type (0: an OK button); the button chosen.
    /// The default shows nothing and answers 0.
    virtual int pvMessageBox(const wchar_t *text, unsigned int type);
    /// Saves db as a drawing file of version and maintenance release at path, keeping a backup
    /// of the file it replaces; securityParams may be null. The default saves nothing and
    /// answers eNotImplementedYet.
    virtual Tavo::ErrorStatus pvSaveAs(KtDbDatabase *db, const wchar_t *path, int version,
                                       int maintenance, const SecurityParams *securityParams);
    /// Brings the viewports of the layout layoutId into the application, which makes its block
    /// the paper space of db. The default brings nothing in and answers eNotImplementedYet, so
    /// that the caller switches the paper space in the database itself.
    virtual Tavo::ErrorStatus pvLoadLayoutViewports(KtDbDatabase *db, const KtDbObjectId &layoutId);
    /// Told that an audit run of a recovery fixed something; the default keeps nothing.
    virtual void setRecoverCmdFixed(bool fixed);
    /// With an active document, copies the configured plot data of the printer deviceName into
    /// settings; the default has no document and does nothing.
    virtual void readPrinterInfoToPlotSettings(const wchar_t *deviceName,
                                               KtDbPlotSettings *settings);
    /// Shows the changes made to the layer table of the current drawing: the application
    /// invalidates its active graphics and redraws the cursor. The default has no graphics to
    /// update and answers eOk.
    virtual Tavo::ErrorStatus pvApplyCurDwgLayerTableChanges();

    // Hatches.
    /// The evaluate-hatch world draw of the active view of the active graphics, which clips
    /// hatch's pattern lines against its loops; the caller does not delete it. The default has
    /// no graphics and answers null.
    virtual KtGiWorldDraw *pvGetEvaluateHatchWorldDraw(KtDbHatch *hatch);
    /// Told that a boundary object of a hatch changed; the application re-evaluates the
    /// boundary. The default does nothing and answers 0.
    virtual int pvHatchUpdInfo(KtDbHatchUpdEvalInfo *info);

    // Raster images.
    /// True while the active view is panned or zoomed in real time; the default has no view and
    /// answers false.
    virtual bool pvCurPanOrZoom();
    /// True while a print is being generated; the default prints nothing and answers false.
    virtual bool wasPrintGenerated();
};
