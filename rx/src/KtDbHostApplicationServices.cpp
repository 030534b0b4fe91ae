// Defaults of the host services that need no database type, and the internal services' bases.
// The constructor, the destructor and the members that make or reach database objects are the
// database library's.
#include "KtDbHostApplicationServices.h"

#include "KtDbHostApplicationServicesSys.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinker.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "TavoInternalServices.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

// Filled on the first successful call and kept for the life of the process.
wchar_t g_roamableRootFolder[1024] = {};

} // namespace

KtDbHostApplicationProgressMeter::~KtDbHostApplicationProgressMeter() = default;

void KtDbHostApplicationProgressMeter::start(const wchar_t *) {}

void KtDbHostApplicationProgressMeter::stop() {}

void KtDbHostApplicationProgressMeter::meterProgress() {}

void KtDbHostApplicationProgressMeter::setLimit(int) {}

int KtDbHostApplicationProgressMeter::setStatusBarProgressMeterPos(int)
{
    return -1;
}

PvRxHostServices::~PvRxHostServices() = default;

Tavo::ErrorStatus PvRxHostServices::getRoamableRootFolder(const wchar_t *&folder)
{
    static const wchar_t empty[1] = {};
    if (g_roamableRootFolder[0] == L'\0'
        && !pvRxProgramPath_sys(g_roamableRootFolder, int(std::size(g_roamableRootFolder)))) {
        g_roamableRootFolder[0] = L'\0';
        folder = empty;
        return Tavo::eRegistryAccessError;
    }
    folder = g_roamableRootFolder;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvRxHostServices::getLocalRootFolder(const wchar_t *&folder)
{
    return getRoamableRootFolder(folder);
}

Tavo::ErrorStatus PvRxHostServices::selectFile(short *, wchar_t *&, void *, int, const wchar_t *,
                                               const wchar_t *, const wchar_t *, const wchar_t *,
                                               int *, bool *, const wchar_t *, void *)
{
    return Tavo::eNotHandled;
}

Tavo::ErrorStatus PvRxHostServices::registerSelectFileCallback(const wchar_t *, SelectFileProc,
                                                               bool, bool)
{
    return Tavo::eNotImplementedYet;
}

const wchar_t *PvRxHostServices::primaryClientForSelectFileCallback()
{
    return nullptr;
}

Tavo::ErrorStatus PvRxHostServices::getRegisteredSelectFileClients(const wchar_t **, int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvRxHostServices::mapFile(wchar_t *&, const wchar_t *, int, void *)
{
    return Tavo::eNotHandled;
}

Tavo::ErrorStatus PvRxHostServices::registerMapFileCallback(const wchar_t *, MapFileProc, bool,
                                                            bool)
{
    return Tavo::eNotImplementedYet;
}

const wchar_t *PvRxHostServices::primaryClientForMapFileCallback()
{
    return nullptr;
}

bool PvRxHostServices::setMapFlag(bool)
{
    return false;
}

Tavo::ErrorStatus PvRxHostServices::getRegisteredFileMapClients(const wchar_t **, int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvRxHostServices::registerMapFileNotification(const wchar_t *,
                                                                MapFileNotificationProc, bool)
{
    return Tavo::eNotImplementedYet;
}

void PvRxHostServices::fatalError(const wchar_t *format, ...)
{
    wchar_t message[1024] = {};
    if (format) {
        va_list args;
        va_start(args, format);
        const int n = std::vswprintf(message, std::size(message), format, args);
        va_end(args);
        // A message that does not fit, or a format the C library refuses, is shown unformatted
        // rather than lost.
        if (n < 0)
            (void)std::swprintf(message, std::size(message), L"%ls", format);
    }
    const std::string text = pvWideToUtf8(message);
    std::fprintf(stderr, "fatal error: %s\n", text.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

void PvRxHostServices::reportUnhandledKrxException(const wchar_t *, const wchar_t *) {}

bool PvRxHostServices::userBreak(bool) const
{
    return false;
}

void PvRxHostServices::displayChar(wchar_t) const {}

Tavo::ErrorStatus PvRxHostServices::displayString(const wchar_t *, int)
{
    return Tavo::eOk;
}

bool PvRxHostServices::readyToDisplayMessages()
{
    return m_messagesEnabled;
}

void PvRxHostServices::enableMessageDisplay(bool enable)
{
    m_messagesEnabled = enable;
}

bool PvRxHostServices::doFullCRCCheck()
{
    return false;
}

unsigned int PvRxHostServices::getTempPath(unsigned int, wchar_t *)
{
    return 0;
}

const wchar_t *PvRxHostServices::getEnv(const wchar_t *)
{
    return nullptr;
}

KtDbHostApplicationProgressMeter *PvRxHostServices::newProgressMeter()
{
    return new KtDbHostApplicationProgressMeter;
}

KtDbAbstractClipBoundaryDefinition *PvRxHostServices::newClipBoundaryRectangular()
{
    return nullptr;
}

KtDbAbstractClipBoundaryDefinition *PvRxHostServices::newClipBoundaryPolygonal()
{
    return nullptr;
}

KtDbClipBoundaryArray *PvRxHostServices::newClipBoundaryArray()
{
    return nullptr;
}

KtDbUndoController *PvRxHostServices::defaultUndoController()
{
    return m_pDefaultUndoController;
}

KtDbTransactionManager *PvRxHostServices::workingTransactionManager()
{
    return m_pWorkingTransactionManager;
}

const wchar_t *PvRxHostServices::program()
{
    return L"pvdb";
}

const wchar_t *PvRxHostServices::product()
{
    return L"KRX";
}

const wchar_t *PvRxHostServices::companyName()
{
    return L"BELNIK";
}

int PvRxHostServices::prodcode()
{
    return 4;
}

const wchar_t *PvRxHostServices::releaseMajorMinorString()
{
    return L"2017";
}

int PvRxHostServices::releaseMajorVersion()
{
    return 0;
}

int PvRxHostServices::releaseMinorVersion()
{
    return ktdbHostAppMinorVersion();
}

const wchar_t *PvRxHostServices::versionString()
{
    return L"2017";
}

const wchar_t *PvRxHostServices::getRegistryProductRootKey()
{
    return nullptr;
}

unsigned int PvRxHostServices::getRegistryProductLCID()
{
    return GetSystemDefaultLCID();
}

bool PvRxHostServices::supportsMultiRedo() const
{
    return false;
}

int PvRxHostServices::getModelerFlavor() const
{
    return 0;
}

TavoInternalServices *PvRxHostServices::tavoInternalServices()
{
    return nullptr;
}

bool PvRxHostServices::isURL(const wchar_t *) const
{
    return false;
}

bool PvRxHostServices::isRemoteFile(const wchar_t *, wchar_t *) const
{
    return false;
}

Tavo::ErrorStatus PvRxHostServices::getRemoteFile(const wchar_t *, wchar_t *, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvRxHostServices::putRemoteFile(const wchar_t *, const wchar_t *) const
{
    return Tavo::eNotImplementedYet;
}

bool PvRxHostServices::launchBrowserDialog(wchar_t *&, const wchar_t *, const wchar_t *,
                                           const wchar_t *, const wchar_t *, bool) const
{
    return false;
}

void PvRxHostServices::drawOleOwnerDrawItem(void *, HDC, long, long, long, long) {}

Tavo::ErrorStatus PvRxHostServices::getNewOleClientItem(void *&item)
{
    item = nullptr;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvRxHostServices::serializeOleItem(void *, KtDbDwgFiler *)
{
    return Tavo::eNotImplementedYet;
}

bool PvRxHostServices::_entToWorldTransform(double *, int, KtGeMatrix3d &)
{
    return false;
}

void PvRxHostServices::terminateScript() {}

void PvRxHostServices::alert(const wchar_t *) const {}

void PvRxHostServices::auditPrintReport(KtDbAuditInfo *, const wchar_t *, int) const {}

const wchar_t *PvRxHostServices::getAlternateFontName() const
{
    return L"";
}

const wchar_t *PvRxHostServices::getFontMapFileName() const
{
    return L"";
}

bool PvRxHostServices::cacheSymbolIndices() const
{
    return false;
}

KtDbPlotSettingsValidator *PvRxHostServices::plotSettingsValidator() const
{
    return nullptr;
}

KtDbLayoutManager *PvRxHostServices::layoutManager() const
{
    return nullptr;
}

bool PvRxHostServices::loadApp(const wchar_t *appName, TavoApp::LoadReasons reasons, bool printIt,
                               bool asCommand)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDynamicLinker *linker =
            registry ? KtRxDynamicLinker::cast(registry->at(L"DynamicLinker")) : nullptr;
    return linker && linker->loadApp(appName, reasons, printIt, asCommand);
}

void PvRxHostServices::getDefaultPlotCfgInfo(wchar_t *deviceName, wchar_t *styleSheetName)
{
    if (deviceName)
        deviceName[0] = L'\0';
    if (styleSheetName)
        styleSheetName[0] = L'\0';
}

Tavo::ErrorStatus PvRxHostServices::signingComplete(Tavo::ErrorStatus status, const wchar_t *,
                                                    bool *)
{
    return status;
}

bool PvRxHostServices::getPassword(const wchar_t *, int, wchar_t *, unsigned int)
{
    return false;
}

void PvRxHostServices::usedPasswordFromCacheMsg(const wchar_t *) {}

void PvRxHostServices::missingCryptoProviderMsg() {}

const wchar_t *PvRxHostServices::getColorBookLocation() const
{
    return nullptr;
}

void PvRxHostServices::tavoInternalSetvar(const wchar_t *, const resbuf *) {}

resbuf *PvRxHostServices::tavoInternalGetvar(const wchar_t *)
{
    return nullptr;
}

Tavo::ErrorStatus PvRxHostServices::mapInetStatusToTavoStatus(Tavo::ErrorStatus status)
{
    return int(status) > int(Tavo::eInetOk) ? status : Tavo::eInetUnknownError;
}

int ktdbHostAppMinorVersion()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return internal ? internal->morvaReleaseMinorVer() : 1;
}

void erabtErr(const wchar_t *, va_list) {}

// ---- Crash recorder: records nothing unless a recorder overrides it ----

ITavoCrashRecorder::~ITavoCrashRecorder() = default;

void ITavoCrashRecorder::recordEvent(const TavoCrashEventInfo *) {}

void ITavoCrashRecorder::recordException(const PvException &) {}

void ITavoCrashRecorder::recordErrorStatusExp(const PvErrorStatus &) {}

void ITavoCrashRecorder::recordCommand(const wchar_t *, bool) {}

void ITavoCrashRecorder::addCustomReport(ITavoCrashReportSection *) {}

void ITavoCrashRecorder::removeCustomReport(ITavoCrashReportSection *) {}

const wchar_t *ITavoCrashRecorder::mainReportFile()
{
    return nullptr;
}

const wchar_t *ITavoCrashRecorder::createNewReportFile(ITavoCrashReportSection *, const wchar_t *,
                                                       bool)
{
    return nullptr;
}

const wchar_t *ITavoCrashRecorder::addReportFile(const wchar_t *, const wchar_t *, bool)
{
    return nullptr;
}

bool ITavoCrashRecorder::hasCrashed()
{
    return false;
}

void ITavoCrashRecorder::setCrashReportFileDir(const wchar_t *) {}

bool ITavoCrashRecorder::isRecording()
{
    return true;
}

void ITavoCrashRecorder::stopRecording() {}

void ITavoCrashRecorder::startRecording() {}

void *ITavoCrashRecorder::exceptionInfo()
{
    return nullptr;
}

// ---- Internal services: what a host without documents, views or graphics answers ----

TavoInternalServices::~TavoInternalServices() = default;

bool TavoInternalServices::ttfFileNameByDescriptor(const PvTtfDescriptor &, KtString &)
{
    return false;
}

KtDbUndoController *TavoInternalServices::createDBUndoController(bool, KtDbDatabase *)
{
    return nullptr;
}

Tavo::ErrorStatus TavoInternalServices::pvSaveAs(KtDbDatabase *, const wchar_t *, int, int,
                                                 const SecurityParams *)
{
    return Tavo::eNotImplementedYet;
}

KtFont *TavoInternalServices::createKtTrueTypeFont()
{
    return nullptr;
}

// ---- External references and path names ----

bool TavoInternalServices::xrefFindFile(KtDbDatabase *, const wchar_t *, const wchar_t *,
                                        const wchar_t *, KtString &)
{
    return false;
}

bool TavoInternalServices::getMappingXrefDwgFileHandle(HANDLE &, HANDLE)
{
    return false;
}

Tavo::ErrorStatus TavoInternalServices::getDrawingPath(wchar_t *&path)
{
    path = nullptr;
    return Tavo::eNotImplementedYet;
}

int TavoInternalServices::doFileDialogInXref(void *, const wchar_t *, const wchar_t *,
                                             const wchar_t *)
{
    return 0;
}

void TavoInternalServices::setLastDirInXref(const wchar_t *) {}

int TavoInternalServices::warningCyclingXref(bool *)
{
    return 1;
}

bool TavoInternalServices::hasOwnerPath(const wchar_t *)
{
    return false;
}

wchar_t *TavoInternalServices::ObtainName(const wchar_t *)
{
    return nullptr;
}

void TavoInternalServices::getDocumentFileName(KtString &) {}

void TavoInternalServices::getCurrentDwgFileName(KtString &) {}

const wchar_t *TavoInternalServices::getDocName()
{
    return nullptr;
}

int TavoInternalServices::ktedGetSystemVar(const wchar_t *, resbuf *)
{
    return -5001;
}

wchar_t *TavoInternalServices::ObtainNameFromBlockPath(const wchar_t *)
{
    return nullptr;
}

wchar_t *TavoInternalServices::ObtainDwgName(const wchar_t *)
{
    return nullptr;
}

bool TavoInternalServices::separatePathName(const wchar_t *, KtString &, KtString &, KtString &)
{
    return false;
}

// ---- Document state ----

void TavoInternalServices::SetAltUnitCurDoc(short) {}

short TavoInternalServices::GetAltUnitCurDoc()
{
    return 2;
}

short TavoInternalServices::GetAltPrecisionCurDoc()
{
    return 4;
}

void TavoInternalServices::SetAltPrecisionCurDoc(short) {}

bool TavoInternalServices::isFilteringLongTrans(KtRxClass *)
{
    return false;
}

void *TavoInternalServices::beginSeekRef(KtDbDatabase *)
{
    return nullptr;
}

void TavoInternalServices::endSeekRef(void *) {}

int TavoInternalServices::obtainRefPath(void *, KtString &)
{
    return 0;
}

KtDbEntity *TavoInternalServices::pvGetSubEntFromPlineVertex(const KtDbObjectId &)
{
    return nullptr;
}

KtApDocManager *TavoInternalServices::ktDocManagerPtr()
{
    return nullptr;
}

bool TavoInternalServices::wasPrintGenerated()
{
    return false;
}

bool TavoInternalServices::isUseFaceNewRat()
{
    return false;
}

KtDbUndoController *TavoInternalServices::getCurDocUndoController()
{
    return nullptr;
}

COLORREF TavoInternalServices::getRGB(int)
{
    return 0;
}

int TavoInternalServices::morvaReleaseMajorVer()
{
    return 0;
}

int TavoInternalServices::morvaBuildVer()
{
    return 0;
}

PvPlotConfigContext *TavoInternalServices::pvGetPlotConfigContext()
{
    return nullptr;
}

int TavoInternalServices::pvMessageBox(const wchar_t *, unsigned int)
{
    return 0;
}

bool TavoInternalServices::pvChangeTilemodeTo(bool)
{
    return false;
}

bool TavoInternalServices::pvCurPanOrZoom()
{
    return false;
}

void TavoInternalServices::pvSetIsDoingArcText(bool) {}

bool TavoInternalServices::pvGetIsDoingArcText()
{
    return false;
}

double TavoInternalServices::pvGetViewHeight()
{
    return 0.0;
}

int TavoInternalServices::pvGetSystemVar(const wchar_t *, resbuf *)
{
    return -5001;
}

int TavoInternalServices::ktedGetEnvVar(const wchar_t *, wchar_t *, int)
{
    return -5001;
}

Tavo::ErrorStatus TavoInternalServices::pvLoadLayoutViewports(KtDbDatabase *, const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

void TavoInternalServices::pvSetOPMState(short) {}

int TavoInternalServices::pvHighlightEntityAtVp(const KtDbObjectId &, bool, bool)
{
    return 3;
}

int TavoInternalServices::pvHighlightEntityInAllVp(const KtDbObjectId &, bool, bool)
{
    return 3;
}

void TavoInternalServices::pvRegisterOPM(ITavoOPM *) {}

ITavoOPM *TavoInternalServices::pvGetOPM()
{
    return nullptr;
}

int TavoInternalServices::pvHatchUpdInfo(KtDbHatchUpdEvalInfo *)
{
    return 0;
}

void TavoInternalServices::setRecoverCmdFixed(bool) {}

bool TavoInternalServices::RecoverCmdFixed()
{
    return false;
}

Tavo::ErrorStatus TavoInternalServices::pvApplyCurDwgLayerTableChanges()
{
    return Tavo::eOk;
}

void TavoInternalServices::readPrinterInfoToPlotSettings(const wchar_t *, KtDbPlotSettings *) {}

KtEditorReactor *TavoInternalServices::getCurDimAssocReactor()
{
    return nullptr;
}

resbuf *TavoInternalServices::ktdbEntGetX(const long long *, const resbuf *)
{
    return nullptr;
}

KtGiWorldDraw *TavoInternalServices::pvGetEvaluateHatchWorldDraw(KtDbHatch *)
{
    return nullptr;
}

// ---- Application, units and dialogs ----

const wchar_t *TavoInternalServices::getWorkingProgramDirectory()
{
    return nullptr;
}

HINSTANCE TavoInternalServices::getMorvaResourceInstance()
{
    return nullptr;
}

HWND TavoInternalServices::getMainFrameWnd()
{
    return nullptr;
}

int TavoInternalServices::pvedfindFile(const wchar_t *, wchar_t *)
{
    return -5001;
}

bool TavoInternalServices::isInputPending()
{
    return false;
}

int TavoInternalServices::setColorDialog(int &, bool, int)
{
    return 0;
}

HPALETTE TavoInternalServices::getTavoPaletteHandle()
{
    return nullptr;
}

int TavoInternalServices::pvdbDisToF(const wchar_t *, int, double *)
{
    return -5001;
}

int TavoInternalServices::pvdbAngToF(const wchar_t *, int, double *)
{
    return -5001;
}

int TavoInternalServices::pvdbRToSHighPrecision(double, int, KtString &)
{
    return -5001;
}

int TavoInternalServices::pvdbAngToSHighPrecision(double, int, KtString &)
{
    return -5001;
}

int TavoInternalServices::pvdbSNValid(const wchar_t *, int)
{
    return -1;
}

int TavoInternalServices::setColorDialogTrueColor(KtCmColor &, bool, const KtCmColor &, int)
{
    return 0;
}

void TavoInternalServices::drawLineTypePattern(HDC, const KtDbObjectId &, const RECT &, bool) {}

int TavoInternalServices::setLineTypeDialog(const KtDbObjectId &, bool, wchar_t *&, KtDbObjectId &)
{
    return -5001;
}

void TavoInternalServices::pvSetWPFBar(PvWPFDialogBar *) {}

void TavoInternalServices::pvRegenEntitiesInLayers(const KtDbObjectId *, int, int) {}

int TavoInternalServices::pvGetUndoCommandNames(resbuf *&, int &)
{
    return -5001;
}

int TavoInternalServices::pvGetRedoCommandNames(resbuf *&, int &)
{
    return -5001;
}

bool TavoInternalServices::pvIsUndoSnapshotOn()
{
    return false;
}

HBITMAP TavoInternalServices::pvCreateUndoCommandSnapshot(int, int, int)
{
    return nullptr;
}

void TavoInternalServices::pvDestroyUndoCommandSnapshot(HBITMAP) {}

bool TavoInternalServices::pvIsUndoAvailable()
{
    return false;
}

bool TavoInternalServices::pvIsMultiRedoAvailable()
{
    return false;
}

int TavoInternalServices::pvNumberofSavedUCS()
{
    return 0;
}

int TavoInternalServices::pvGetCircleSide()
{
    return 1000;
}

bool TavoInternalServices::pvGetCommandStatus()
{
    return false;
}

int TavoInternalServices::pvGetRegistryRootKey(KtString &)
{
    return 0;
}

int TavoInternalServices::pvGetCurrentView(KtDbViewTableRecord *)
{
    return -5001;
}

HBITMAP TavoInternalServices::pvDrawLTypeBitmapFormRibbon(HDC, const KtDbObjectId &, int, int)
{
    return nullptr;
}

HBITMAP TavoInternalServices::pvDrawLWeightBitmapFormRibbon(HDC, int, int, int)
{
    return nullptr;
}

HBITMAP TavoInternalServices::pvDrawTextStyleBitmapFormRibbon(HDC, const KtDbObjectId &, int, int)
{
    return nullptr;
}

void TavoInternalServices::pvReleaseBitmap(HBITMAP) {}

bool TavoInternalServices::isMultiDocumentActivationEnabled()
{
    return true;
}

int TavoInternalServices::enableMultiDocumentActivation(bool)
{
    return 1;
}

void TavoInternalServices::setDialogstatus(bool) {}

void TavoInternalServices::pvFloatingWindowsHook(HWND, bool) {}

bool TavoInternalServices::pvIsRibbonApp()
{
    return false;
}

bool TavoInternalServices::pvIsStartedByOLE()
{
    return false;
}

void TavoInternalServices::pvedCommandCancelled() {}

void TavoInternalServices::pvSynchTavoDisplay() {}

void TavoInternalServices::updateRefeditToolbar() {}
