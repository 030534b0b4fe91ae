// The built-in command context of this library: a document context, the arbitrary data that
// commands leave for each other, and the typed system-variable name.
#pragma once

#include "ITavoBuildInCommandContext.h"
#include "PvAppBaseExport.h"

class KtRxDictionary;
class TavoDocDataContext;
class TavoSaveFileBaseHelper;

/// The context a command dispatch makes for one built-in command, bound to a document context
/// (the active one when none is given, taken at construction). It owns its arbitrary-data
/// dictionary, made on first use; the document context is not owned. Like its interface it has
/// no virtual destructor.
class PVAPPBASE_EXPORT TavoImpBuildInCommandContext : public ITavoBuildInCommandContext
{
public:
    /// Binds the context to docContext, or to the document context active now when it is null.
    explicit TavoImpBuildInCommandContext(TavoDocContext *docContext = nullptr);
    ~TavoImpBuildInCommandContext();

    TavoImpBuildInCommandContext(const TavoImpBuildInCommandContext &) = delete;
    TavoImpBuildInCommandContext &operator=(const TavoImpBuildInCommandContext &) = delete;

    /// The document context the operations refer to; may be null.
    TavoDocContext *docContext() const { return m_pDocContext; }

    /// Stores the typed system-variable name (not copied; null clears it).
    void setInputSystemVarName(const wchar_t *name) { m_pInputSysVarName = name; }

    /// The helper saveDrawing saves with, owned by the caller: QSAVE's when quick is true and
    /// the active document has a name, SAVE's otherwise.
    static TavoSaveFileBaseHelper *newSaveFileHelper(bool quick);

    ITavoDynModuleManager *getTavoDynModuleManager() override;
    ITavoResourceManager *getTavoResourceManager() override;
    bool switchResource(const wchar_t *moduleName) override;
    bool restoreResource(bool unload) override;
    const wchar_t *getInputSystemVarName() override;
    const TavoViewport *getActiveTavoVP() const override;
    TavoViewport *getActiveTavoVP() override;
    void setActiveTavoVP(TavoViewport *viewport) override;
    TavoAcquireInput *getTavoAcquireInput() override;
    TavoSelectSet *getDocSelectionSet() override;
    TavoSelectSet *getPickFirstSelectionSet() override;
    TavoPickfirstProc *pickfirstProc() override;
    TavoDocData *getDocData() override;
    void flushGraphicModify() override;
    void updateEntitiesGraphics(const std::vector<KtDbEntity *> &entities,
                                const KtGeMatrix3d *matrix, ITavoProcInterrupter *interrupter,
                                bool allViews) override;
    void drawText(const wchar_t *text, const KtGePoint3d &position, const KtGeVector3d &normal,
                  const KtGeVector3d &direction, const KtDbObjectId &textStyle, double height,
                  double widthFactor, bool raw) override;
    void regenEntity(KtDbEntity *entity, int flag) override;
    void drawEntity(KtDbEntity *entity, int option, bool flag, const KtGeMatrix3d *matrix,
                    const std::vector<int> *markers) override;
    KtDbDatabase *database() override;
    ITavoGripManager *getGripManager() override;
    TavoOSnapManager *getOsnapManager() override;
    bool wasCanceled() override;
    bool wasNullInput() override;
    void redrawCurrentVp() override;
    void redrawAllVp() override;
    void regenCurrentVp() override;
    void regenAllVp() override;
    void eraseEntityDisplay(KtDbEntity *entity, bool flag1, bool flag2) override;
    void eraseEntityDisplay(const KtDbObjectId &id, bool flag1, bool flag2) override;
    TavoFontReplaceMapping *fontReplaceMapping() override;
    ITavoAppInterface *tavoApplication() override;
    KtDbUndoController *undoController() override;
    void setRubberbandWidth(double startWidth, double endWidth) override;
    void setRubberbandDisplayWidth(bool display) override;
    double rubberbandStartWidth() override;
    double rubberbandEndWidth() override;
    TavoGraphics *graphics() override;
    void releaseProcInterrupter(ITavoProcInterrupter *interrupter) override;
    const KtGsView *activeGsView() const override;
    KtGsView *activeGsView() override;
    KtDbHeaderVar *activeDbHeader() override;
    bool appScriptWorking() override;
    bool scriptWorking() override;
    bool isInAppRTContext() override;
    void debugPrint(const wchar_t *format, ...) override;
    TavoDragger *getTavoDragger() override;
    bool readInputInAppRTContext() override;
    bool setReadInputInAppRTContext(bool inApp) override;
    TavoDocContext *updateDocContext() override;
    void setArbitraryData(const wchar_t *key, KtRxObject *object) override;
    KtRxObject *arbitraryData(const wchar_t *key) override;
    void removeArbitraryData(const wchar_t *key) override;
    int setActiveCmdTarget(int targetType) override;
    ITavoCmdTarget *getActiveCmdTarget() const override;
    IOrelInterfaces *getIOrelInterfaces() override;
    int getTavoSDIMode() override;
    int openDrawing() override;
    int openXrefDrawing(const wchar_t *path) override;
    int newDrawing(bool useQuickNewTemplate) override;
    bool saveDrawing(bool quick) override;
    bool saveAsDrawing() override;
    int setSysvarCommand(const wchar_t *name) override;
    void setMDITileMode(int mode) override;
    TavoVpMaximizerManager *viewportMaximizerManager() override;
    void cmdApplyUCS(const KtDbUCSInfo &ucs) override;
    bool useDialog() override;
    void insertObject(const wchar_t *kindName) override;
    CTavoDwgView *currentDwgView() override;

private:
    /// The document data context of the document context, or null.
    TavoDocDataContext *docDataContext() const;
    /// The dictionary, made when create is true and it does not exist yet.
    KtRxDictionary *arbitraryDictionary(bool create);

    KtRxDictionary *m_pArbitraryData = nullptr; // owned; deletes its objects
    TavoDocContext *m_pDocContext = nullptr;
    const wchar_t *m_pInputSysVarName = nullptr;
};
