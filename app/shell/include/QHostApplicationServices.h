// The shell's host application services: what the drawing database asks of the program (support
// files, root folders, product texts, progress meters, the undo controller, the layout manager,
// the plot-settings validator, message output).
#pragma once

#include "KtDbHostApplicationServices.h"
#include "TavoImpInternalServices.h"

#include <memory>
#include <string>

class KtDbPlotSettingsValidatorImp;
class KtDbUndoController;

/// The program's services. The application object makes one at start-up, hands it to the
/// database and deletes it at shut-down. Most services answer fixed values; the file search and
/// the root folders do real work. UI thread only.
class QHostApplicationServices : public KtDbHostApplicationServices
{
    KTRX_DECLARE_CLASS(QHostApplicationServices)

public:
    QHostApplicationServices();
    ~QHostApplicationServices() override;
    QHostApplicationServices(const QHostApplicationServices &) = delete;
    QHostApplicationServices &operator=(const QHostApplicationServices &) = delete;

    /// Looks fileName up along the support-file search list, next to db's drawing first, then
    /// by its base name with the extensions of hint. eOk with the full path in buffer when it is
    /// shorter than bufferLength; eBufferTooSmall when it is not (nothing written); eFilerError
    /// for a null or empty name; eFileExists (362) when nothing is found.
    Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *fileName,
                               KtDbDatabase *db = nullptr, FindFileHint hint = kDefault) override;
    /// The folder stored as "RoamableRootFolder" in the configuration; on a fresh configuration
    /// the user's data folder, which is stored then. eRegistryAccessError, with the computed
    /// folder, when it cannot be stored, and with an empty text when the data folder is not
    /// known. Read once per services object; the text lives as long as the object.
    Tavo::ErrorStatus getRoamableRootFolder(const wchar_t *&folder) override;
    /// The same with "LocalRootFolder".
    Tavo::ErrorStatus getLocalRootFolder(const wchar_t *&folder) override;
    Tavo::ErrorStatus selectFile(short *userCancelled, wchar_t *&chosenPath, void *owner, int flags,
                                 const wchar_t *prompt, const wchar_t *folder, const wchar_t *name,
                                 const wchar_t *types, int *choice, bool *readOnly,
                                 const wchar_t *tags, void *reserved) override;
    Tavo::ErrorStatus registerSelectFileCallback(const wchar_t *appName, SelectFileProc proc,
                                                 bool unregister = false,
                                                 bool asPrimary = false) override;
    const wchar_t *primaryClientForSelectFileCallback() override;
    Tavo::ErrorStatus getRegisteredSelectFileClients(const wchar_t **clients, int &count) override;
    Tavo::ErrorStatus mapFile(wchar_t *&newName, const wchar_t *fileName, int context,
                              void *reserved) override;
    Tavo::ErrorStatus registerMapFileCallback(const wchar_t *appName, MapFileProc proc,
                                              bool unregister = false,
                                              bool asPrimary = false) override;
    const wchar_t *primaryClientForMapFileCallback() override;
    bool setMapFlag(bool set) override;
    Tavo::ErrorStatus getRegisteredFileMapClients(const wchar_t **clients, int &count) override;
    Tavo::ErrorStatus registerMapFileNotification(const wchar_t *appName,
                                                  MapFileNotificationProc proc,
                                                  bool unregister = false) override;
    /// Does nothing: the program goes on.
    void fatalError(const wchar_t *format, ...) override;
    void reportUnhandledKrxException(const wchar_t *exceptionCode, const wchar_t *appName) override;
    bool userBreak(bool updateControls = true) const override;
    /// Shown by the active document context's user interaction; nothing without one.
    void displayChar(wchar_t ch) const override;
    /// The same; eOk.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override;
    bool readyToDisplayMessages() override;
    void enableMessageDisplay(bool enable) override;
    bool doFullCRCCheck() override;
    /// The user's cache folder; 0, nothing written, when it does not fit.
    unsigned int getTempPath(unsigned int bufferLength, wchar_t *buffer) override;
    const wchar_t *getEnv(const wchar_t *name) override;
    /// A new PvProgressMeter; the caller deletes it.
    KtDbHostApplicationProgressMeter *newProgressMeter() override;
    KtDbAbstractClipBoundaryDefinition *newClipBoundaryRectangular() override;
    KtDbAbstractClipBoundaryDefinition *newClipBoundaryPolygonal() override;
    KtDbClipBoundaryArray *newClipBoundaryArray() override;
    /// The undo controller the internal services made for the database.
    KtDbUndoController *defaultUndoController() override;
    KtDbTransactionManager *workingTransactionManager() override;
    KtDbGlobals *createWorkingGlobals() override;
    /// "MORVA Viewer".
    const wchar_t *program() override;
    const wchar_t *product() override;
    const wchar_t *companyName() override;
    int prodcode() override;
    const wchar_t *releaseMajorMinorString() override;
    int releaseMajorVersion() override;
    int releaseMinorVersion() override;
    const wchar_t *versionString() override;
    const wchar_t *getRegistryProductRootKey() override;
    unsigned int getRegistryProductLCID() override;
    bool supportsMultiRedo() const override;
    int getModelerFlavor() const override;
    TavoInternalServices *tavoInternalServices() override;
    bool isURL(const wchar_t *name) const override;
    bool isRemoteFile(const wchar_t *localName, wchar_t *url) const override;
    /// Copies url into localPath (1024 characters): eInetOk; eInetBadPath, with an empty text
    /// when there is room for one, for a null argument or an address that does not fit.
    Tavo::ErrorStatus getRemoteFile(const wchar_t *url, wchar_t *localPath,
                                    bool ignoreCache = false) const override;
    Tavo::ErrorStatus putRemoteFile(const wchar_t *url, const wchar_t *localName) const override;
    bool launchBrowserDialog(wchar_t *&selectedUrl, const wchar_t *title,
                             const wchar_t *openButtonText, const wchar_t *startLocation,
                             const wchar_t *registryRootKey = nullptr,
                             bool openButtonAlwaysEnabled = false) const override;
    void terminateScript() override;
    bool getSubstituteFont(wchar_t **fileName, const wchar_t *fontName, int fontType,
                           int charset) override;
    void alert(const wchar_t *text) const override;
    void auditPrintReport(KtDbAuditInfo *info, const wchar_t *line, int bothOutputs) const override;
    /// FONTALT's text when it is not empty, else null; valid until the next call.
    const wchar_t *getAlternateFontName() const override;
    /// The same for FONTMAP.
    const wchar_t *getFontMapFileName() const override;
    bool cacheSymbolIndices() const override;
    /// The validator of this program, owned by the services.
    KtDbPlotSettingsValidator *plotSettingsValidator() const override;
    /// The application's layout manager.
    KtDbLayoutManager *layoutManager() const override;
    bool loadApp(const wchar_t *appName, TavoApp::LoadReasons reasons, bool printIt,
                 bool asCommand) override;
    /// Does nothing: both buffers stay as they are.
    void getDefaultPlotCfgInfo(wchar_t *deviceName, wchar_t *styleSheetName) override;
    Tavo::ErrorStatus signingComplete(Tavo::ErrorStatus status, const wchar_t *message,
                                      bool *result) override;
    bool getPassword(const wchar_t *dwgName, int options, wchar_t *password,
                     unsigned int bufferLength) override;
    void usedPasswordFromCacheMsg(const wchar_t *dwgName) override;
    void missingCryptoProviderMsg() override;
    const wchar_t *getColorBookLocation() const override;

    /// The internal services, as the application's modules reach them.
    virtual TavoImpInternalServices *morvaMainAppService();

private:
    class LayoutManager;

    Tavo::ErrorStatus rootFolder(const wchar_t *valueName, std::wstring &cache, bool &known,
                                 const wchar_t *&folder);
    const wchar_t *sysvarText(const wchar_t *name, std::wstring &cache) const;

    TavoImpInternalServices m_internalServices;
    // Made by the internal services, which keep it until they go.
    KtDbUndoController *m_pUndoController = nullptr;
    std::unique_ptr<KtDbPlotSettingsValidatorImp> m_pValidator;
    std::unique_ptr<LayoutManager> m_pLayoutManager;
    // The root folders, read on first use; growable, as a Linux path may be 4096 bytes long.
    std::wstring m_roamableRoot;
    std::wstring m_localRoot;
    bool m_roamableKnown = false;
    bool m_localKnown = false;
    mutable std::wstring m_fontAlt;
    mutable std::wstring m_fontMap;
};

/// Splits path as _wsplitpath does; folder gets the drive and the folder joined. Any output may
/// be null. Growable outputs: no length of path can overrun them.
void pathMakerSplit(const wchar_t *path, std::wstring *folder, std::wstring *name,
                    std::wstring *extension);
