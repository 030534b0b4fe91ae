#include "TavoImpBuildInCommandContext.h"

#include "ITavoProcInterrupter.h"
#include "KtApDocument.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtRxService.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoDynModuleManager.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoFontReplaceMapping.h"
#include "TavoGraphics.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoPickfirstProc.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoSaveFileHelper.h"
#include "TavoScriptInput.h"
#include "TavoSysvarUtility.h"
#include "TavoUserInteraction.h"

#include <memory>
#include <string>

#include "CTavoDwgDoc.h"
#include "OrelInterfaceGetters.h"

namespace {

// The shell's command message and the identifiers of its new-drawing and open-drawing commands.
constexpr unsigned int kBicmdCommandMessage = 273;
constexpr unsigned int kBicmdNewDrawingCommand = 57600;
constexpr unsigned int kBicmdOpenDrawingCommand = 57601;
// The script action that stops a running script.
constexpr int kBicmdStopScriptAction = 9;
// The open helper's answer that asks for another try.
constexpr int kBicmdOpenAgain = 1;

KtRxKernel *bicmdKernelServices()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    auto *services = registry ? KtRxDictionary::cast(registry->at(L"ServiceDictionary")) : nullptr;
    return services ? KtRxKernel::cast(services->at(L"KernelServices")) : nullptr;
}

CTavoDwgDoc *bicmdActiveDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

CTavoDwgDoc *bicmdMDIActiveDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveMDIDocument() : nullptr;
}

void bicmdPostShellCommand(unsigned int commandId)
{
    CTavoApp *app = GetTavoAppInternal();
    if (app)
        (void)app->PostMainWndMessage(kBicmdCommandMessage, commandId, 0);
}

void bicmdStopRunningScript()
{
    TavoScriptInput *script = tavoGetActiveScriptInput();
    if (script && script->scriptWorking())
        (void)script->doAction(kBicmdStopScriptAction);
}

} // namespace

TavoImpBuildInCommandContext::TavoImpBuildInCommandContext(TavoDocContext *docContext)
    : m_pDocContext(docContext ? docContext : GetTavoAppCtxActiveDocContext())
{}

TavoImpBuildInCommandContext::~TavoImpBuildInCommandContext()
{
    delete m_pArbitraryData;
}

TavoDocDataContext *TavoImpBuildInCommandContext::docDataContext() const
{
    return m_pDocContext ? m_pDocContext->tavoDocDataContext() : nullptr;
}

KtRxDictionary *TavoImpBuildInCommandContext::arbitraryDictionary(bool create)
{
    if (!m_pArbitraryData && create) {
        KtRxKernel *kernel = bicmdKernelServices();
        if (kernel)
            m_pArbitraryData = kernel->newKtRxDictionary(8, true, true, false);
    }
    return m_pArbitraryData;
}

ITavoDynModuleManager *TavoImpBuildInCommandContext::getTavoDynModuleManager()
{
    return GetTavoDynModuleManager();
}

ITavoResourceManager *TavoImpBuildInCommandContext::getTavoResourceManager()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->GetTavoResourceManager() : nullptr;
}

bool TavoImpBuildInCommandContext::switchResource(const wchar_t *moduleName)
{
    if (!moduleName || !*moduleName)
        return false;
    ITavoDynModuleManager *modules = getTavoDynModuleManager();
    if (!modules)
        return false;
    if (!modules->isResourceModuleLoaded(moduleName) && !modules->loadResourceModule(moduleName))
        return false;
    ITavoResourceManager *resources = getTavoResourceManager();
    return resources && resources->pushRes(moduleName);
}

bool TavoImpBuildInCommandContext::restoreResource(bool unload)
{
    ITavoResourceManager *resources = getTavoResourceManager();
    const wchar_t *left = resources ? resources->popRes() : nullptr;
    if (!left)
        return false;
    if (unload) {
        // The name belongs to the module object, which the unload frees.
        const std::wstring name(left);
        ITavoDynModuleManager *modules = getTavoDynModuleManager();
        if (modules)
            modules->unloadResourceModule(name.c_str());
    }
    return true;
}

const wchar_t *TavoImpBuildInCommandContext::getInputSystemVarName()
{
    return m_pInputSysVarName;
}

const TavoViewport *TavoImpBuildInCommandContext::getActiveTavoVP() const
{
    const TavoDocDataContext *data = docDataContext();
    return data ? data->activeTavoVP() : nullptr;
}

TavoViewport *TavoImpBuildInCommandContext::getActiveTavoVP()
{
    TavoDocDataContext *data = docDataContext();
    return data ? data->activeTavoVP() : nullptr;
}

void TavoImpBuildInCommandContext::setActiveTavoVP(TavoViewport *viewport)
{
    if (TavoGraphics *g = graphics())
        g->setActiveTavoViewport(viewport);
}

TavoAcquireInput *TavoImpBuildInCommandContext::getTavoAcquireInput()
{
    return m_pDocContext ? m_pDocContext->acquireInput() : nullptr;
}

TavoSelectSet *TavoImpBuildInCommandContext::getDocSelectionSet()
{
    return m_pDocContext ? GetActiveSelectionSetNoConst(m_pDocContext) : nullptr;
}

TavoSelectSet *TavoImpBuildInCommandContext::getPickFirstSelectionSet()
{
    TavoPickfirstProc *process = pickfirstProc();
    return process ? process->getPickfirst() : nullptr;
}

TavoPickfirstProc *TavoImpBuildInCommandContext::pickfirstProc()
{
    return m_pDocContext ? m_pDocContext->pickfirstProc() : nullptr;
}

TavoDocData *TavoImpBuildInCommandContext::getDocData()
{
    return m_pDocContext ? ktedDocDataByDocContext(m_pDocContext) : nullptr;
}

void TavoImpBuildInCommandContext::flushGraphicModify()
{
    if (TavoGraphics *g = graphics())
        g->repairScreenRect(nullptr);
}

void TavoImpBuildInCommandContext::updateEntitiesGraphics(const std::vector<KtDbEntity *> &entities,
                                                          const KtGeMatrix3d *matrix,
                                                          ITavoProcInterrupter *interrupter,
                                                          bool allViews)
{
    if (entities.empty())
        return;
    TavoGraphics *g = graphics();
    if (!g)
        return;
    std::vector<KtGiDrawable *> drawables;
    drawables.reserve(entities.size());
    // An entity is its own drawable.
    for (KtDbEntity *entity : entities) {
        if (entity)
            drawables.push_back(entity);
    }
    if (allViews)
        g->directGenerateInAllView(drawables, matrix, interrupter);
    else
        g->directGenerate(drawables, matrix, interrupter);
}

void TavoImpBuildInCommandContext::drawText(const wchar_t *, const KtGePoint3d &,
                                            const KtGeVector3d &, const KtGeVector3d &,
                                            const KtDbObjectId &, double, double, bool)
{}

void TavoImpBuildInCommandContext::regenEntity(KtDbEntity *entity, int flag)
{
    if (TavoGraphics *g = graphics())
        g->regenEntity(entity, flag);
}

void TavoImpBuildInCommandContext::drawEntity(KtDbEntity *entity, int option, bool flag,
                                              const KtGeMatrix3d *matrix,
                                              const std::vector<int> *markers)
{
    if (TavoGraphics *g = graphics())
        g->drawEntity(entity, option, flag, matrix, markers);
}

KtDbDatabase *TavoImpBuildInCommandContext::database()
{
    TavoDocDataContext *data = docDataContext();
    if (data && data->currentDatabase())
        return data->currentDatabase();
    KtApDocument *document = m_pDocContext ? m_pDocContext->document() : nullptr;
    if (document && document->database())
        return document->database();
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

ITavoGripManager *TavoImpBuildInCommandContext::getGripManager()
{
    TavoGraphics *g = graphics();
    return g ? g->gripManager() : nullptr;
}

TavoOSnapManager *TavoImpBuildInCommandContext::getOsnapManager()
{
    TavoGraphics *g = graphics();
    return g ? g->osnapManager() : nullptr;
}

bool TavoImpBuildInCommandContext::wasCanceled()
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction(m_pDocContext);
    return interaction && interaction->wasCanceled();
}

bool TavoImpBuildInCommandContext::wasNullInput()
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction(m_pDocContext);
    return interaction && interaction->wasNullInput();
}

// The four refreshes below are skipped without graphics like every other graphics operation:
// there is nothing to invalidate then.
void TavoImpBuildInCommandContext::redrawCurrentVp()
{
    TavoGraphics *g = graphics();
    if (!g)
        return;
    g->invalidate(2, false, false);
    g->repairCurrentViewport();
    g->drawCursor();
}

void TavoImpBuildInCommandContext::redrawAllVp()
{
    TavoGraphics *g = graphics();
    if (!g)
        return;
    g->invalidate(2, true, false);
    g->drawCursor();
}

void TavoImpBuildInCommandContext::regenCurrentVp()
{
    TavoGraphics *g = graphics();
    if (!g)
        return;
    g->invalidate(4, false, true);
    g->repairCurrentViewport();
    g->drawCursor();
}

void TavoImpBuildInCommandContext::regenAllVp()
{
    TavoGraphics *g = graphics();
    if (!g)
        return;
    g->invalidate(4, true, true);
    g->drawCursor();
}

void TavoImpBuildInCommandContext::eraseEntityDisplay(KtDbEntity *entity, bool flag1, bool flag2)
{
    if (TavoGraphics *g = graphics())
        g->eraseEntityDisplay(entity, flag1, flag2);
}

void TavoImpBuildInCommandContext::eraseEntityDisplay(const KtDbObjectId &id, bool flag1,
                                                      bool flag2)
{
    if (TavoGraphics *g = graphics())
        g->eraseEntityDisplay(id, flag1, flag2);
}

TavoFontReplaceMapping *TavoImpBuildInCommandContext::fontReplaceMapping()
{
    return TavoFontReplaceMapping::instance();
}

ITavoAppInterface *TavoImpBuildInCommandContext::tavoApplication()
{
    return GetTavoAppInterface();
}

KtDbUndoController *TavoImpBuildInCommandContext::undoController()
{
    if (KtDbDatabase *db = database())
        return db->undoController();
    return s_pServices ? s_pServices->defaultUndoController() : nullptr;
}

void TavoImpBuildInCommandContext::setRubberbandWidth(double startWidth, double endWidth)
{
    if (TavoGraphics *g = graphics())
        g->setRubberbandWidth(startWidth, endWidth);
}

void TavoImpBuildInCommandContext::setRubberbandDisplayWidth(bool display)
{
    if (TavoGraphics *g = graphics())
        g->setRubberbandDisplayWidth(display);
}

double TavoImpBuildInCommandContext::rubberbandStartWidth()
{
    TavoGraphics *g = graphics();
    return g ? g->rubberbandStartWidth() : 0.0;
}

double TavoImpBuildInCommandContext::rubberbandEndWidth()
{
    TavoGraphics *g = graphics();
    return g ? g->rubberbandEndWidth() : 0.0;
}

TavoGraphics *TavoImpBuildInCommandContext::graphics()
{
    TavoDocDataContext *data = docDataContext();
    return data ? data->graphics() : nullptr;
}

void TavoImpBuildInCommandContext::releaseProcInterrupter(ITavoProcInterrupter *interrupter)
{
    delete interrupter;
}

const KtGsView *TavoImpBuildInCommandContext::activeGsView() const
{
    const TavoDocDataContext *data = docDataContext();
    const TavoGraphics *g = data ? data->graphics() : nullptr;
    return g ? g->activeGsView() : nullptr;
}

KtGsView *TavoImpBuildInCommandContext::activeGsView()
{
    TavoGraphics *g = graphics();
    return g ? g->activeGsView() : nullptr;
}

KtDbHeaderVar *TavoImpBuildInCommandContext::activeDbHeader()
{
    TavoDocDataContext *data = docDataContext();
    return data ? data->headerVar() : nullptr;
}

bool TavoImpBuildInCommandContext::appScriptWorking()
{
    TavoScriptInput *script = tavoGetScriptInput(m_pDocContext);
    return script && script->appScriptWorking();
}

bool TavoImpBuildInCommandContext::scriptWorking()
{
    TavoScriptInput *script = tavoGetScriptInput(m_pDocContext);
    return script && script->scriptWorking();
}

bool TavoImpBuildInCommandContext::isInAppRTContext()
{
    TavoWin32RuntimeContext *runtime = tavoGetCurrentRuntimeContext();
    return runtime && runtime->isInAppContext();
}

void TavoImpBuildInCommandContext::debugPrint(const wchar_t *, ...) {}

TavoDragger *TavoImpBuildInCommandContext::getTavoDragger()
{
    TavoDocContext *active = GetTavoAppCtxActiveDocContext();
    return active ? active->dragger() : nullptr;
}

bool TavoImpBuildInCommandContext::readInputInAppRTContext()
{
    CTavoDwgDoc *document = bicmdMDIActiveDocument();
    return document && document->readInputInAppRTContext();
}

bool TavoImpBuildInCommandContext::setReadInputInAppRTContext(bool inApp)
{
    CTavoDwgDoc *document = bicmdMDIActiveDocument();
    if (!document)
        return false;
    document->setReadInputInAppRTContext(inApp);
    return true;
}

TavoDocContext *TavoImpBuildInCommandContext::updateDocContext()
{
    m_pDocContext = GetTavoAppCtxActiveDocContext();
    return m_pDocContext;
}

void TavoImpBuildInCommandContext::setArbitraryData(const wchar_t *key, KtRxObject *object)
{
    // The context owns the object from here on: one it cannot keep is deleted at once rather
    // than lost.
    KtRxDictionary *dictionary = key && *key ? arbitraryDictionary(true) : nullptr;
    if (!dictionary) {
        delete object;
        return;
    }
    if (dictionary->atPut(key, object) == object)
        delete object;
}

KtRxObject *TavoImpBuildInCommandContext::arbitraryData(const wchar_t *key)
{
    KtRxDictionary *dictionary = arbitraryDictionary(false);
    return dictionary && key && *key ? dictionary->at(key) : nullptr;
}

void TavoImpBuildInCommandContext::removeArbitraryData(const wchar_t *key)
{
    KtRxDictionary *dictionary = arbitraryDictionary(false);
    if (dictionary && key && *key)
        (void)dictionary->remove(key);
}

int TavoImpBuildInCommandContext::setActiveCmdTarget(int targetType)
{
    CTavoDwgView *view = currentDwgView();
    return view ? view->ActivateCmdTarget(targetType) : 0;
}

ITavoCmdTarget *TavoImpBuildInCommandContext::getActiveCmdTarget() const
{
    return tavoActiveCmdTarget();
}

IOrelInterfaces *TavoImpBuildInCommandContext::getIOrelInterfaces()
{
    return ::getOrelInterfaces();
}

int TavoImpBuildInCommandContext::getTavoSDIMode()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->GetTavoSDIMode() : 0;
}

int TavoImpBuildInCommandContext::openDrawing()
{
    if (getTavoSDIMode() == 0) {
        TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
        if (exchange && exchange->curFDEState() != ITavoFiberDataExchangeContext::kIdle) {
            exchange->endForNew();
            return 0;
        }
        bicmdStopRunningScript();
        bicmdPostShellCommand(kBicmdOpenDrawingCommand);
        return 0;
    }
    TavoOpenFileCtx request(bicmdActiveDocument(), false, true);
    TavoOpenFileHelper helper(&request);
    int mode = 0;
    do {
        mode = helper.openDrawing(nullptr, false, nullptr);
    } while (mode == kBicmdOpenAgain);
    return mode;
}

int TavoImpBuildInCommandContext::openXrefDrawing(const wchar_t *path)
{
    const int sdiMode = getTavoSDIMode();
    if (sdiMode != 0)
        return sdiMode;
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDocTemplate *docTemplate = app ? app->GetTavoDocTemplate() : nullptr;
    if (!docTemplate || !path || !*path)
        return 0;
    return docTemplate->OpenDocumentFile(path, true) ? 1 : 0;
}

int TavoImpBuildInCommandContext::newDrawing(bool useQuickNewTemplate)
{
    TavoOpenFileHelper::setUseQuickNewTemplate(useQuickNewTemplate);
    if (getTavoSDIMode() != 0) {
        TavoOpenFileCtx request(bicmdActiveDocument(), false, true);
        TavoOpenFileHelper helper(&request);
        return helper.createDrawingByTemplate(nullptr, false, useQuickNewTemplate);
    }
    bicmdPostShellCommand(kBicmdNewDrawingCommand);
    bicmdStopRunningScript();
    return 0;
}

TavoSaveFileBaseHelper *TavoImpBuildInCommandContext::newSaveFileHelper(bool quick)
{
    CTavoDwgDoc *document = bicmdActiveDocument();
    if (quick && document && document->IsNamedDrawing())
        return new TavoQSaveFileHelper();
    return new TavoSaveFileHelper();
}

bool TavoImpBuildInCommandContext::saveDrawing(bool quick)
{
    std::unique_ptr<TavoSaveFileBaseHelper> helper(newSaveFileHelper(quick));
    return helper->doSaveFile();
}

bool TavoImpBuildInCommandContext::saveAsDrawing()
{
    TavoSaveAsFileHelper helper;
    return helper.doSaveFile();
}

int TavoImpBuildInCommandContext::setSysvarCommand(const wchar_t *name)
{
    return TavoSysvarUtility::setSysvarCmd(name);
}

void TavoImpBuildInCommandContext::setMDITileMode(int mode)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (app)
        app->SetMDITileMode(mode);
}

TavoVpMaximizerManager *TavoImpBuildInCommandContext::viewportMaximizerManager()
{
    return m_pDocContext ? m_pDocContext->vpMaximizerManager() : nullptr;
}

void TavoImpBuildInCommandContext::cmdApplyUCS(const KtDbUCSInfo &ucs)
{
    if (TavoGraphics *g = tavoGetActiveGraphics())
        g->applyUCS(ucs, false);
}

bool TavoImpBuildInCommandContext::useDialog()
{
    return false;
}

void TavoImpBuildInCommandContext::insertObject(const wchar_t *kindName)
{
    CTavoDwgView *view = currentDwgView();
    if (!view)
        return;
    if (kindName && *kindName)
        view->InsertObjectOfKind(kindName);
    else
        view->InsertObject();
}

CTavoDwgView *TavoImpBuildInCommandContext::currentDwgView()
{
    CTavoDwgDoc *document = bicmdMDIActiveDocument();
    return document ? document->GetDwgView() : nullptr;
}
