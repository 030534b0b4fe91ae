// The shell's host application services.
#include "QHostApplicationServices.h"

#include "KtApLayoutManagerImp.h"
#include "KtDbDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbPlotSettingsValidatorImp.h"
#include "KtEdFlatFunctions.h"
#include "PvConfigKeys.h"
#include "PvProgramPaths.h"
#include "PvProgressMeter.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoFindPathNameUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <cwchar>
#include <vector>

#include "CStdStr.h"
#include "CTavoDwgDoc.h"
#include "MorvaConfig.h"

KTRX_DEFINE_CLASS(QHostApplicationServices, KtDbHostApplicationServices,
                  L"QHostApplicationServices", L"AcDbHostApplicationServices", 0, 0, 0, nullptr,
                  nullptr, nullptr)

/// The slot's type is the database's manager; the application's own lives apart from it, so
/// this one passes every operation they share on to it.
class QHostApplicationServices::LayoutManager : public KtDbLayoutManager
{
public:
    Tavo::ErrorStatus setCurrentLayout(const wchar_t *name) override
    {
        return app()->setCurrentLayout(name);
    }

    Tavo::ErrorStatus setCurrentLayoutId(KtDbObjectId layoutId) override
    {
        return app()->setCurrentLayoutId(layoutId);
    }

    const wchar_t *findActiveLayout(bool allowModel) override
    {
        return app()->findActiveLayout(allowModel);
    }

    KtDbObjectId getActiveLayoutBTRId() override { return app()->getActiveLayoutBTRId(); }

    KtDbLayout *findLayoutNamed(const wchar_t *name, bool forWrite = false) override
    {
        return app()->findLayoutNamed(name, forWrite);
    }

    Tavo::ErrorStatus copyLayout(const wchar_t *sourceName, const wchar_t *newName) override
    {
        return app()->copyLayout(sourceName, newName);
    }

    Tavo::ErrorStatus deleteLayout(const wchar_t *name) override
    {
        return app()->deleteLayout(name);
    }

    Tavo::ErrorStatus createLayout(const wchar_t *name, KtDbObjectId &layoutId,
                                   KtDbObjectId &blockId, KtDbDatabase *db = nullptr) override
    {
        return app()->createLayout(name, layoutId, blockId, db);
    }

    using KtDbLayoutManager::renameLayout;

    Tavo::ErrorStatus renameLayout(const wchar_t *oldName, const wchar_t *newName) override
    {
        return app()->renameLayout(oldName, newName);
    }

    Tavo::ErrorStatus cloneLayout(KtDbLayout *layout, const wchar_t *newName,
                                  int tabOrder = 0) override
    {
        return app()->cloneLayout(layout, newName, tabOrder);
    }

    KtDbObjectId getNonRectVPIdFromClipId(KtDbObjectId clipId) override
    {
        return app()->getNonRectVPIdFromClipId(clipId);
    }

    bool isVpnumClipped(int number) override { return app()->isVpnumClipped(number); }

    int countLayouts(KtDbDatabase *db = nullptr) override { return app()->countLayouts(db); }

    void addReactor(KtDbLayoutManagerReactor *reactor) override { app()->addReactor(reactor); }

    void removeReactor(KtDbLayoutManagerReactor *reactor) override
    {
        app()->removeReactor(reactor);
    }

private:
    static KtApLayoutManagerImp *app() { return KtApLayoutManagerImp::getInstance(); }
};

namespace {

// The base name of a path: its last component without the extension.
std::wstring hostBaseName(const wchar_t *path)
{
    std::wstring name;
    pathMakerSplit(path, nullptr, &name, nullptr);
    return name;
}

// The program's folder, with its separator. Asked of the program paths with a buffer that grows
// until the folder fits, so that no length of it is cut or overruns.
std::wstring hostProgramFolder()
{
    for (int size = 1024; size <= (1 << 20); size *= 4) {
        std::vector<wchar_t> buffer(static_cast<std::size_t>(size), L'\0');
        const int length = GetProgramPath(buffer.data(), size);
        if (length > 0)
            return std::wstring(buffer.data(), static_cast<std::size_t>(length));
    }
    return std::wstring();
}

// Puts the drawing folder of the search list back: the active document's folder, else the
// program's. An empty text leaves the list as it is.
void hostRestoreDrawingFolder()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (CTavoDwgDoc *doc = app ? app->ActiveTavoDocument() : nullptr) {
        const KtString folder = doc->GetDocFilePathStr();
        if (folder.kwszPtr() && *folder.kwszPtr()) {
            TavoFindPathNameUtil::changePath(folder.kwszPtr());
            return;
        }
    }
    const std::wstring program = hostProgramFolder();
    if (!program.empty())
        TavoFindPathNameUtil::changePath(program.c_str());
}

// The extensions a hint tries after the exact name, in order, ending with null.
const wchar_t *const *hostHintExtensions(int hint)
{
    static const wchar_t *const fonts[] = {L"shx", L"ttf", nullptr};
    static const wchar_t *const shapes[] = {L"shx", nullptr};
    static const wchar_t *const trueType[] = {L"ttf", nullptr};
    static const wchar_t *const images[] = {L"bmp",  L"jpg", L"jpeg", L"png", L"tif",
                                            L"tiff", L"gif", L"pcx",  L"tga", L"cal",
                                            L"ecw",  L"jp2", L"j2k",  nullptr};
    static const wchar_t *const drawings[] = {L"dwg", nullptr};
    static const wchar_t *const patterns[] = {L"pat", nullptr};
    static const wchar_t *const none[] = {nullptr};
    switch (hint) {
    case KtDbHostApplicationServices::kFontFile:
        return fonts;
    case KtDbHostApplicationServices::kCompiledShapeFile:
        return shapes;
    case KtDbHostApplicationServices::kTrueTypeFontFile:
        return trueType;
    case KtDbHostApplicationServices::kEmbeddedImageFile:
        return images;
    case KtDbHostApplicationServices::kXRefDrawing:
        return drawings;
    case KtDbHostApplicationServices::kPatternFile:
        return patterns;
    default:
        return none;
    }
}

// The search itself, with the drawing folder already set.
bool hostSearch(const wchar_t *fileName, int hint, CStdStr<wchar_t> &found)
{
    // Modules are looked for beyond the working and drawing folders only, so that the folder of
    // an opened drawing cannot supply code; the exact name, then the base name with "krx" and
    // "dll".
    if (hint == KtDbHostApplicationServices::kPlugInModule)
        return TavoFindPathNameUtil::FindModuleFile(fileName, &found);
    if (TavoFindPathNameUtil::FindExactFileName(fileName, &found))
        return true;
    const std::wstring base = hostBaseName(fileName);
    if (base.empty())
        return false;
    for (const wchar_t *const *ext = hostHintExtensions(hint); *ext; ++ext) {
        if (TavoFindPathNameUtil::FindFileByExt(base.c_str(), *ext, &found))
            return true;
    }
    return false;
}

} // namespace

void pathMakerSplit(const wchar_t *path, std::wstring *folder, std::wstring *name,
                    std::wstring *extension)
{
    // _wsplitpath writes each part unbounded: every buffer holds the whole path.
    const std::size_t length = path ? std::wcslen(path) : 0;
    std::vector<wchar_t> drive(length + 1, L'\0'), dir(length + 1, L'\0');
    std::vector<wchar_t> file(length + 1, L'\0'), ext(length + 1, L'\0');
    if (path)
        _wsplitpath(path, drive.data(), dir.data(), file.data(), ext.data());
    if (folder)
        *folder = std::wstring(drive.data()) + dir.data();
    if (name)
        *name = file.data();
    if (extension)
        *extension = ext.data();
}

QHostApplicationServices::QHostApplicationServices()
    : m_pUndoController(m_internalServices.createDBUndoController(true, nullptr)),
      m_pValidator(new KtDbPlotSettingsValidatorImp),
      m_pLayoutManager(new LayoutManager)
{}

// The internal services made the undo controller and delete it themselves.
QHostApplicationServices::~QHostApplicationServices() = default;

Tavo::ErrorStatus QHostApplicationServices::findFile(wchar_t *buffer, int bufferLength,
                                                     const wchar_t *fileName, KtDbDatabase *db,
                                                     FindFileHint hint)
{
    if (!fileName || !*fileName)
        return Tavo::eFilerError;
    if (db) {
        const wchar_t *drawing = nullptr;
        const wchar_t *original = db->originalFileName();
        if (original && *original)
            drawing = original;
        const wchar_t *current = nullptr;
        if (!drawing && db->getFilename(current) == Tavo::eOk && current && *current)
            drawing = current;
        if (drawing) {
            std::wstring folder;
            pathMakerSplit(drawing, &folder, nullptr, nullptr);
            TavoFindPathNameUtil::changePath(folder.c_str());
        }
    }
    CStdStr<wchar_t> found;
    const bool ok = hostSearch(fileName, hint, found);
    hostRestoreDrawingFolder();
    if (!ok)
        return Tavo::eFileExists;
    if (!buffer || bufferLength <= 0 || found.size() >= static_cast<std::size_t>(bufferLength))
        return Tavo::eBufferTooSmall;
    std::wmemcpy(buffer, found.c_str(), found.size());
    buffer[found.size()] = L'\0';
    return Tavo::eOk;
}

Tavo::ErrorStatus QHostApplicationServices::rootFolder(const wchar_t *valueName,
                                                       std::wstring &cache, bool &known,
                                                       const wchar_t *&folder)
{
    if (known) {
        folder = cache.c_str();
        return Tavo::eOk;
    }
    MorvaConfig *config = tavoConfig();
    PvConfigValue stored;
    if (config && config->getValue(MorvaConfig::PathLanguage, valueName, stored.value) == 0) {
        cache = stored.text();
        known = true;
        folder = cache.c_str();
        return Tavo::eOk;
    }
    // The data folder is never longer than GetRootFolder's 1023 characters.
    std::vector<wchar_t> computed(1024, L'\0');
    const int length = GetRootFolder(computed.data(), static_cast<int>(computed.size()));
    cache.assign(computed.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    folder = cache.c_str();
    // An unknown folder is not stored: a later run would read it as the answer.
    if (cache.empty() || !config
        || pvConfigWriteText(*config, MorvaConfig::PathLanguage, valueName, cache.c_str()) != 0)
        return Tavo::eRegistryAccessError;
    known = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus QHostApplicationServices::getRoamableRootFolder(const wchar_t *&folder)
{
    return rootFolder(L"RoamableRootFolder", m_roamableRoot, m_roamableKnown, folder);
}

Tavo::ErrorStatus QHostApplicationServices::getLocalRootFolder(const wchar_t *&folder)
{
    return rootFolder(L"LocalRootFolder", m_localRoot, m_localKnown, folder);
}

Tavo::ErrorStatus QHostApplicationServices::selectFile(short *, wchar_t *&, void *, int,
                                                       const wchar_t *, const wchar_t *,
                                                       const wchar_t *, const wchar_t *, int *,
                                                       bool *, const wchar_t *, void *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus QHostApplicationServices::registerSelectFileCallback(const wchar_t *,
                                                                       SelectFileProc, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

const wchar_t *QHostApplicationServices::primaryClientForSelectFileCallback()
{
    return nullptr;
}

Tavo::ErrorStatus QHostApplicationServices::getRegisteredSelectFileClients(const wchar_t **, int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus QHostApplicationServices::mapFile(wchar_t *&, const wchar_t *, int, void *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus QHostApplicationServices::registerMapFileCallback(const wchar_t *, MapFileProc,
                                                                    bool, bool)
{
    return Tavo::eNotImplementedYet;
}

const wchar_t *QHostApplicationServices::primaryClientForMapFileCallback()
{
    return nullptr;
}

bool QHostApplicationServices::setMapFlag(bool)
{
    return false;
}

Tavo::ErrorStatus QHostApplicationServices::getRegisteredFileMapClients(const wchar_t **, int &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus QHostApplicationServices::registerMapFileNotification(const wchar_t *,
                                                                        MapFileNotificationProc,
                                                                        bool)
{
    return Tavo::eNotImplementedYet;
}

void QHostApplicationServices::fatalError(const wchar_t *, ...) {}

void QHostApplicationServices::reportUnhandledKrxException(const wchar_t *, const wchar_t *) {}

bool QHostApplicationServices::userBreak(bool) const
{
    return false;
}

void QHostApplicationServices::displayChar(wchar_t ch) const
{
    if (TavoUserInteraction *ui = ktedGetActiveUserInteraction(GetTavoAppCtxActiveDocContext()))
        ui->displayChar(ch);
}

Tavo::ErrorStatus QHostApplicationServices::displayString(const wchar_t *text, int length)
{
    if (TavoUserInteraction *ui = ktedGetActiveUserInteraction(GetTavoAppCtxActiveDocContext()))
        ui->displayText(text, length);
    return Tavo::eOk;
}

bool QHostApplicationServices::readyToDisplayMessages()
{
    return true;
}

void QHostApplicationServices::enableMessageDisplay(bool) {}

bool QHostApplicationServices::doFullCRCCheck()
{
    return false;
}

unsigned int QHostApplicationServices::getTempPath(unsigned int bufferLength, wchar_t *buffer)
{
    return GetTempPath(bufferLength, buffer);
}

const wchar_t *QHostApplicationServices::getEnv(const wchar_t *)
{
    return nullptr;
}

KtDbHostApplicationProgressMeter *QHostApplicationServices::newProgressMeter()
{
    return new PvProgressMeter;
}

KtDbAbstractClipBoundaryDefinition *QHostApplicationServices::newClipBoundaryRectangular()
{
    return nullptr;
}

KtDbAbstractClipBoundaryDefinition *QHostApplicationServices::newClipBoundaryPolygonal()
{
    return nullptr;
}

KtDbClipBoundaryArray *QHostApplicationServices::newClipBoundaryArray()
{
    return nullptr;
}

KtDbUndoController *QHostApplicationServices::defaultUndoController()
{
    return m_pUndoController;
}

KtDbTransactionManager *QHostApplicationServices::workingTransactionManager()
{
    return nullptr;
}

KtDbGlobals *QHostApplicationServices::createWorkingGlobals()
{
    return nullptr;
}

const wchar_t *QHostApplicationServices::program()
{
    return L"MORVA Viewer";
}

const wchar_t *QHostApplicationServices::product()
{
    return nullptr;
}

const wchar_t *QHostApplicationServices::companyName()
{
    return nullptr;
}

int QHostApplicationServices::prodcode()
{
    return 1;
}

const wchar_t *QHostApplicationServices::releaseMajorMinorString()
{
    return nullptr;
}

int QHostApplicationServices::releaseMajorVersion()
{
    return 0;
}

int QHostApplicationServices::releaseMinorVersion()
{
    return 0;
}

const wchar_t *QHostApplicationServices::versionString()
{
    return nullptr;
}

const wchar_t *QHostApplicationServices::getRegistryProductRootKey()
{
    return L"Software\\BELNIK\\MORVA\\2015\\en-US";
}

unsigned int QHostApplicationServices::getRegistryProductLCID()
{
    return 0;
}

bool QHostApplicationServices::supportsMultiRedo() const
{
    return false;
}

int QHostApplicationServices::getModelerFlavor() const
{
    return 0;
}

TavoInternalServices *QHostApplicationServices::tavoInternalServices()
{
    return &m_internalServices;
}

TavoImpInternalServices *QHostApplicationServices::morvaMainAppService()
{
    return &m_internalServices;
}

bool QHostApplicationServices::isURL(const wchar_t *) const
{
    return false;
}

bool QHostApplicationServices::isRemoteFile(const wchar_t *, wchar_t *) const
{
    return false;
}

Tavo::ErrorStatus QHostApplicationServices::getRemoteFile(const wchar_t *url, wchar_t *localPath,
                                                          bool) const
{
    // The caller's buffer holds 1024 characters: a longer address is refused, never cut.
    constexpr std::size_t kLocalPathSize = 1024;
    if (!localPath)
        return Tavo::eInetBadPath;
    const std::size_t length = url ? std::wcslen(url) : kLocalPathSize;
    if (length >= kLocalPathSize) {
        localPath[0] = L'\0';
        return Tavo::eInetBadPath;
    }
    std::wmemcpy(localPath, url, length + 1);
    return Tavo::eInetOk;
}

Tavo::ErrorStatus QHostApplicationServices::putRemoteFile(const wchar_t *, const wchar_t *) const
{
    return Tavo::eNotImplementedYet;
}

bool QHostApplicationServices::launchBrowserDialog(wchar_t *&, const wchar_t *, const wchar_t *,
                                                   const wchar_t *, const wchar_t *, bool) const
{
    return false;
}

void QHostApplicationServices::terminateScript() {}

bool QHostApplicationServices::getSubstituteFont(wchar_t **, const wchar_t *, int, int)
{
    return false;
}

void QHostApplicationServices::alert(const wchar_t *) const {}

void QHostApplicationServices::auditPrintReport(KtDbAuditInfo *, const wchar_t *, int) const {}

const wchar_t *QHostApplicationServices::sysvarText(const wchar_t *name, std::wstring &cache) const
{
    cache.clear();
    const PvSysvarLink *row = tavoFindSysvarData(name);
    if (!row)
        return nullptr;
    resbuf value{};
    if (tavoGetSysvar(row, &value, true) != RTNORM)
        return nullptr;
    if (value.restype == RTSTR && value.resval.rstring)
        cache = value.resval.rstring;
    (void)ktutRelRbItemContent(value);
    return cache.empty() ? nullptr : cache.c_str();
}

const wchar_t *QHostApplicationServices::getAlternateFontName() const
{
    return sysvarText(L"FONTALT", m_fontAlt);
}

const wchar_t *QHostApplicationServices::getFontMapFileName() const
{
    return sysvarText(L"FONTMAP", m_fontMap);
}

bool QHostApplicationServices::cacheSymbolIndices() const
{
    return false;
}

KtDbPlotSettingsValidator *QHostApplicationServices::plotSettingsValidator() const
{
    return m_pValidator.get();
}

KtDbLayoutManager *QHostApplicationServices::layoutManager() const
{
    return m_pLayoutManager.get();
}

bool QHostApplicationServices::loadApp(const wchar_t *, TavoApp::LoadReasons, bool, bool)
{
    return false;
}

void QHostApplicationServices::getDefaultPlotCfgInfo(wchar_t *, wchar_t *) {}

Tavo::ErrorStatus QHostApplicationServices::signingComplete(Tavo::ErrorStatus, const wchar_t *,
                                                            bool *)
{
    return Tavo::eNotImplementedYet;
}

bool QHostApplicationServices::getPassword(const wchar_t *, int, wchar_t *, unsigned int)
{
    return false;
}

void QHostApplicationServices::usedPasswordFromCacheMsg(const wchar_t *) {}

void QHostApplicationServices::missingCryptoProviderMsg() {}

const wchar_t *QHostApplicationServices::getColorBookLocation() const
{
    return nullptr;
}
