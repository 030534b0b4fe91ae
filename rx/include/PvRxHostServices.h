// The part of the host services that the runtime system calls and answers itself.
#pragma once

#include "KtRxObject.h"
#include "PvWin32Types.h"
#include "TavoAppInfo.h"

class KtDbAbstractClipBoundaryDefinition;
class KtDbAuditInfo;
class KtDbClipBoundaryArray;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbHostApplicationProgressMeter;
class KtDbLayoutManager;
class KtDbPlotSettingsValidator;
class KtDbTransactionManager;
class KtDbUndoController;
class KtGeMatrix3d;
class TavoInternalServices;
struct resbuf;

/// The services a host offers, with the defaults that need no database object. Its virtual
/// table and type information live in this library, so the library calls the host through it
/// (the sanitizer's type check included) without linking the database library, which
/// completes it as KtDbHostApplicationServices; a host derives from that class.
class PVRX_EXPORT PvRxHostServices : public KtRxObject
{
public:
    /// What findFile looks for.
    enum FindFileHint : int {
        kDefault = 0,           ///< only the exact name
        kFontFile = 1,          ///< a font file (compiled shapes, then TrueType)
        kCompiledShapeFile = 2, ///< a compiled shape file
        kTrueTypeFontFile = 3,  ///< a TrueType font
        kEmbeddedImageFile = 4, ///< an embedded image file
        kXRefDrawing = 5,       ///< an external reference drawing
        kPatternFile = 6,       ///< a hatch pattern file
        kPlugInModule = 7,      ///< a plug-in module
        kFontMapFile = 8        ///< a font-map file
    };

    /// Called back when the user is asked for a file; answers eNotHandled to pass.
    typedef Tavo::ErrorStatus (*SelectFileProc)(short *userCancelled, wchar_t *&chosenPath,
                                                void *owner, int flags, const wchar_t *prompt,
                                                const wchar_t *folder, const wchar_t *name,
                                                const wchar_t *types, int *choice, bool *readOnly,
                                                const wchar_t *tags, void *reserved);
    /// Called back to map a file name to another; answers eNotHandled to pass.
    typedef Tavo::ErrorStatus (*MapFileProc)(wchar_t *&newName, const wchar_t *fileName,
                                             int context, void *reserved);
    /// Told when a file name was mapped.
    typedef void (*MapFileNotificationProc)(const wchar_t *fileName, const wchar_t *newName);

    PvRxHostServices() = default;
    ~PvRxHostServices() override;
    PvRxHostServices(const PvRxHostServices &) = delete;
    PvRxHostServices &operator=(const PvRxHostServices &) = delete;

    /// Copies the full path of fileName into buffer (bufferLength characters); eOk when found.
    virtual Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *fileName,
                                       KtDbDatabase *db = nullptr,
                                       FindFileHint hint = kDefault) = 0;
    /// The running program's path, read once and kept for the process; eRegistryAccessError
    /// with an empty text when it cannot be read.
    virtual Tavo::ErrorStatus getRoamableRootFolder(const wchar_t *&folder);
    /// What getRoamableRootFolder answers.
    virtual Tavo::ErrorStatus getLocalRootFolder(const wchar_t *&folder);
    /// eNotHandled: the base asks nobody.
    virtual Tavo::ErrorStatus selectFile(short *userCancelled, wchar_t *&chosenPath, void *owner,
                                         int flags, const wchar_t *prompt, const wchar_t *folder,
                                         const wchar_t *name, const wchar_t *types, int *choice,
                                         bool *readOnly, const wchar_t *tags, void *reserved);
    /// eNotImplementedYet in the base.
    virtual Tavo::ErrorStatus registerSelectFileCallback(const wchar_t *appName,
                                                         SelectFileProc proc,
                                                         bool unregister = false,
                                                         bool asPrimary = false);
    /// Null in the base.
    virtual const wchar_t *primaryClientForSelectFileCallback();
    /// eNotImplementedYet in the base; clients is not touched.
    virtual Tavo::ErrorStatus getRegisteredSelectFileClients(const wchar_t **clients, int &count);
    /// eNotHandled: the base maps nothing.
    virtual Tavo::ErrorStatus mapFile(wchar_t *&newName, const wchar_t *fileName, int context,
                                      void *reserved);
    /// eNotImplementedYet in the base.
    virtual Tavo::ErrorStatus registerMapFileCallback(const wchar_t *appName, MapFileProc proc,
                                                      bool unregister = false,
                                                      bool asPrimary = false);
    /// Null in the base.
    virtual const wchar_t *primaryClientForMapFileCallback();
    /// False in the base.
    virtual bool setMapFlag(bool set);
    /// eNotImplementedYet in the base; clients is not touched.
    virtual Tavo::ErrorStatus getRegisteredFileMapClients(const wchar_t **clients, int &count);
    /// eNotImplementedYet in the base.
    virtual Tavo::ErrorStatus registerMapFileNotification(const wchar_t *appName,
                                                          MapFileNotificationProc proc,
                                                          bool unregister = false);
    /// An unrecoverable error: the base writes the printf-style wide message to standard error
    /// and ends the process with a failure status.
    virtual void fatalError(const wchar_t *format, ...);
    virtual void reportUnhandledKrxException(const wchar_t *exceptionCode, const wchar_t *appName);
    /// True when the user asked to stop the running operation; false in the base.
    virtual bool userBreak(bool updateControls = true) const;
    virtual void displayChar(wchar_t ch) const;
    /// Shows a text to the user; the base shows nothing and answers eOk.
    virtual Tavo::ErrorStatus displayString(const wchar_t *text, int length);
    virtual bool readyToDisplayMessages();
    virtual void enableMessageDisplay(bool enable);
    /// False in the base.
    virtual bool doFullCRCCheck();
    /// Writes the temporary folder into buffer (bufferLength characters) and answers its
    /// length; the base writes nothing and answers 0.
    virtual unsigned int getTempPath(unsigned int bufferLength, wchar_t *buffer);
    /// The value of an environment setting of the host; null in the base.
    virtual const wchar_t *getEnv(const wchar_t *name);
    /// A new meter that the caller deletes.
    virtual KtDbHostApplicationProgressMeter *newProgressMeter();
    /// Null in the base.
    virtual KtDbAbstractClipBoundaryDefinition *newClipBoundaryRectangular();
    /// Null in the base.
    virtual KtDbAbstractClipBoundaryDefinition *newClipBoundaryPolygonal();
    /// Null in the base.
    virtual KtDbClipBoundaryArray *newClipBoundaryArray();
    virtual KtDbUndoController *defaultUndoController();
    virtual KtDbTransactionManager *workingTransactionManager();
    virtual const wchar_t *program();
    virtual const wchar_t *product();
    virtual const wchar_t *companyName();
    virtual int prodcode();
    virtual const wchar_t *releaseMajorMinorString();
    virtual int releaseMajorVersion();
    /// ktdbHostAppMinorVersion() in the base.
    virtual int releaseMinorVersion();
    virtual const wchar_t *versionString();
    /// Null in the base.
    virtual const wchar_t *getRegistryProductRootKey();
    /// The system default locale id in the base.
    virtual unsigned int getRegistryProductLCID();
    virtual bool supportsMultiRedo() const;
    /// The kind of solid modeller the host offers; 0 (none) in the base.
    virtual int getModelerFlavor() const;
    /// Null in the base.
    virtual TavoInternalServices *tavoInternalServices();
    virtual bool isURL(const wchar_t *name) const;
    /// True when localName is the local copy of a remote file, whose address then goes to url.
    virtual bool isRemoteFile(const wchar_t *localName, wchar_t *url) const;
    /// localPath holds 1024 characters; eInetOk or eInetInCache on success, eNotImplementedYet
    /// in the base.
    virtual Tavo::ErrorStatus getRemoteFile(const wchar_t *url, wchar_t *localPath,
                                            bool ignoreCache = false) const;
    /// eNotImplementedYet in the base.
    virtual Tavo::ErrorStatus putRemoteFile(const wchar_t *url, const wchar_t *localName) const;
    /// False in the base: no address is chosen.
    virtual bool launchBrowserDialog(wchar_t *&selectedUrl, const wchar_t *title,
                                     const wchar_t *openButtonText, const wchar_t *startLocation,
                                     const wchar_t *registryRootKey = nullptr,
                                     bool openButtonAlwaysEnabled = false) const;
    virtual void drawOleOwnerDrawItem(void *item, HDC dc, long left, long top, long right,
                                      long bottom);
    /// Sets item to null and answers eNotImplementedYet in the base.
    virtual Tavo::ErrorStatus getNewOleClientItem(void *&item);
    /// eNotImplementedYet in the base.
    virtual Tavo::ErrorStatus serializeOleItem(void *item, KtDbDwgFiler *filer);
    /// False in the base; the matrix is not touched.
    virtual bool _entToWorldTransform(double *normal, int kind, KtGeMatrix3d &transform);
    virtual void terminateScript();
    virtual void alert(const wchar_t *text) const;
    virtual void auditPrintReport(KtDbAuditInfo *info, const wchar_t *line, int bothOutputs) const;
    /// An empty text in the base.
    virtual const wchar_t *getAlternateFontName() const;
    /// An empty text in the base.
    virtual const wchar_t *getFontMapFileName() const;
    virtual bool cacheSymbolIndices() const;
    /// Null in the base.
    virtual KtDbPlotSettingsValidator *plotSettingsValidator() const;
    /// Null in the base.
    virtual KtDbLayoutManager *layoutManager() const;
    /// Passes the call to the dynamic linker; false without a running runtime system.
    virtual bool loadApp(const wchar_t *appName, TavoApp::LoadReasons reasons, bool printIt,
                         bool asCommand);
    /// Writes an empty text to both buffers in the base; a null buffer is skipped.
    virtual void getDefaultPlotCfgInfo(wchar_t *deviceName, wchar_t *styleSheetName);
    /// Answers status; result is not touched.
    virtual Tavo::ErrorStatus signingComplete(Tavo::ErrorStatus status, const wchar_t *message,
                                              bool *result);
    /// Fills password (bufferLength characters) and answers true, or false when the host has
    /// none; the base never supplies a password.
    virtual bool getPassword(const wchar_t *dwgName, int options, wchar_t *password,
                             unsigned int bufferLength);
    virtual void usedPasswordFromCacheMsg(const wchar_t *dwgName);
    virtual void missingCryptoProviderMsg();
    /// Null in the base.
    virtual const wchar_t *getColorBookLocation() const;

    /// Does nothing.
    void tavoInternalSetvar(const wchar_t *name, const resbuf *value);
    /// Null.
    resbuf *tavoInternalGetvar(const wchar_t *name);

    /// status unchanged when it is above eInetOk, else eInetUnknownError.
    Tavo::ErrorStatus mapInetStatusToTavoStatus(Tavo::ErrorStatus status);

    void setDefaultUndoController(KtDbUndoController *controller)
    {
        m_pDefaultUndoController = controller;
    }

    void setWorkingTransactionManager(KtDbTransactionManager *manager)
    {
        m_pWorkingTransactionManager = manager;
    }

private:
    KtDbUndoController *m_pDefaultUndoController = nullptr;
    KtDbTransactionManager *m_pWorkingTransactionManager = nullptr;
    bool m_messagesEnabled = true;
};
