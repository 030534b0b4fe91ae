// The handle through which a built-in command reaches its document, graphics, selection, input,
// undo, resources and file operations.
#pragma once

#include "PvAppBaseExport.h"

#include <vector>

class CTavoDwgView;
class ITavoAppInterface;
class ITavoDynModuleManager;
class ITavoProcInterrupter;
class ITavoCmdTarget;
class IOrelInterfaces;
class ITavoResourceManager;
class KtDbDatabase;
class KtDbEntity;
class KtDbHeaderVar;
class KtDbObjectId;
class KtDbUCSInfo;
class KtDbUndoController;
class KtGeMatrix3d;
class KtGePoint3d;
class KtGeVector3d;
class KtGsView;
class KtRxObject;
class TavoAcquireInput;
class TavoDocContext;
class TavoDocData;
class TavoDragger;
class TavoFontReplaceMapping;
class TavoGraphics;
class ITavoGripManager;
class TavoOSnapManager;
class TavoPickfirstProc;
class TavoSelectSet;
class TavoViewport;
class TavoVpMaximizerManager;

/// What every built-in command receives when it executes. The operations are in the order of
/// the interface's table, which command modules are built against; the interface has no virtual
/// destructor, and its owner deletes a context by the implementation's own type.
class PVAPPBASE_EXPORT ITavoBuildInCommandContext
{
public:
    /// The dynamic module manager, or null before the module system is up.
    virtual ITavoDynModuleManager *getTavoDynModuleManager() = 0;
    /// The application's resource manager, or null.
    virtual ITavoResourceManager *getTavoResourceManager() = 0;
    /// Makes the named resource module current, loading it when needed; false for a null or
    /// empty name or a module that cannot be loaded.
    virtual bool switchResource(const wchar_t *moduleName) = 0;
    /// Returns to the previous resource module; false when there was none. With unload, the
    /// module that was left is unloaded.
    virtual bool restoreResource(bool unload) = 0;
    /// The system variable whose name was typed to run this command, or null.
    virtual const wchar_t *getInputSystemVarName() = 0;
    virtual const TavoViewport *getActiveTavoVP() const = 0;
    virtual TavoViewport *getActiveTavoVP() = 0;
    virtual void setActiveTavoVP(TavoViewport *viewport) = 0;
    virtual TavoAcquireInput *getTavoAcquireInput() = 0;
    virtual TavoSelectSet *getDocSelectionSet() = 0;
    virtual TavoSelectSet *getPickFirstSelectionSet() = 0;
    virtual TavoPickfirstProc *pickfirstProc() = 0;
    virtual TavoDocData *getDocData() = 0;
    /// Repairs the whole screen.
    virtual void flushGraphicModify() = 0;
    /// Generates the non-null entities directly, with matrix and interrupter (either may be
    /// null), in all views or in the current one.
    virtual void updateEntitiesGraphics(const std::vector<KtDbEntity *> &entities,
                                        const KtGeMatrix3d *matrix,
                                        ITavoProcInterrupter *interrupter, bool allViews) = 0;
    /// Kept for commands built against the table; draws nothing.
    virtual void drawText(const wchar_t *text, const KtGePoint3d &position,
                          const KtGeVector3d &normal, const KtGeVector3d &direction,
                          const KtDbObjectId &textStyle, double height, double widthFactor,
                          bool raw) = 0;
    virtual void regenEntity(KtDbEntity *entity, int flag) = 0;
    virtual void drawEntity(KtDbEntity *entity, int option, bool flag, const KtGeMatrix3d *matrix,
                            const std::vector<int> *markers) = 0;
    /// The database commands work on: the current one of the document, else the document's,
    /// else the working database.
    virtual KtDbDatabase *database() = 0;
    virtual ITavoGripManager *getGripManager() = 0;
    virtual TavoOSnapManager *getOsnapManager() = 0;
    virtual bool wasCanceled() = 0;
    virtual bool wasNullInput() = 0;
    virtual void redrawCurrentVp() = 0;
    virtual void redrawAllVp() = 0;
    virtual void regenCurrentVp() = 0;
    virtual void regenAllVp() = 0;
    virtual void eraseEntityDisplay(KtDbEntity *entity, bool flag1, bool flag2) = 0;
    virtual void eraseEntityDisplay(const KtDbObjectId &id, bool flag1, bool flag2) = 0;
    virtual TavoFontReplaceMapping *fontReplaceMapping() = 0;
    virtual ITavoAppInterface *tavoApplication() = 0;
    /// The undo controller of database(), else the host services' default one.
    virtual KtDbUndoController *undoController() = 0;
    virtual void setRubberbandWidth(double startWidth, double endWidth) = 0;
    virtual void setRubberbandDisplayWidth(bool display) = 0;
    virtual double rubberbandStartWidth() = 0;
    virtual double rubberbandEndWidth() = 0;
    virtual TavoGraphics *graphics() = 0;
    /// Deletes interrupter; null is ignored.
    virtual void releaseProcInterrupter(ITavoProcInterrupter *interrupter) = 0;
    virtual const KtGsView *activeGsView() const = 0;
    virtual KtGsView *activeGsView() = 0;
    virtual KtDbHeaderVar *activeDbHeader() = 0;
    virtual bool appScriptWorking() = 0;
    virtual bool scriptWorking() = 0;
    /// Whether the application fiber is the running one.
    virtual bool isInAppRTContext() = 0;
    /// Kept for commands built against the table; prints nothing.
    virtual void debugPrint(const wchar_t *format, ...) = 0;
    virtual TavoDragger *getTavoDragger() = 0;
    virtual bool readInputInAppRTContext() = 0;
    virtual bool setReadInputInAppRTContext(bool inApp) = 0;
    /// Points the context at the active document context and answers it.
    virtual TavoDocContext *updateDocContext() = 0;
    /// Keeps object under key; the context owns it from then on.
    virtual void setArbitraryData(const wchar_t *key, KtRxObject *object) = 0;
    /// The object under key, or null.
    virtual KtRxObject *arbitraryData(const wchar_t *key) = 0;
    virtual void removeArbitraryData(const wchar_t *key) = 0;
    /// Asks the current drawing view to activate a command target; 0 without a view.
    virtual int setActiveCmdTarget(int targetType) = 0;
    /// The current drawing view's active command target; null without a view or while none is
    /// active.
    virtual ITavoCmdTarget *getActiveCmdTarget() const = 0;
    virtual IOrelInterfaces *getIOrelInterfaces() = 0;
    /// 0 when the application runs with several documents.
    virtual int getTavoSDIMode() = 0;
    virtual int openDrawing() = 0;
    /// With several documents: 1 when the document template opened the drawing, else 0. With a
    /// single document nothing is opened and the mode value is answered.
    virtual int openXrefDrawing(const wchar_t *path) = 0;
    virtual int newDrawing(bool useQuickNewTemplate) = 0;
    /// Saves the active document: a quick save of a named drawing, else as SAVE does; whether
    /// it was saved.
    virtual bool saveDrawing(bool quick) = 0;
    virtual bool saveAsDrawing() = 0;
    /// Runs the command that sets the named system variable.
    virtual int setSysvarCommand(const wchar_t *name) = 0;
    virtual void setMDITileMode(int mode) = 0;
    virtual TavoVpMaximizerManager *viewportMaximizerManager() = 0;
    virtual void cmdApplyUCS(const KtDbUCSInfo &ucs) = 0;
    /// false.
    virtual bool useDialog() = 0;
    /// Has the current drawing view insert an object of the kind; null or empty lets the view
    /// choose.
    virtual void insertObject(const wchar_t *kindName) = 0;
    /// The drawing view of the MDI-active document, or null.
    virtual CTavoDwgView *currentDwgView() = 0;

protected:
    ITavoBuildInCommandContext() = default;
    ITavoBuildInCommandContext(const ITavoBuildInCommandContext &) = default;
    ITavoBuildInCommandContext &operator=(const ITavoBuildInCommandContext &) = default;
    // No virtual destructor: the owner deletes a context by its own type.
    ~ITavoBuildInCommandContext() = default;
};
