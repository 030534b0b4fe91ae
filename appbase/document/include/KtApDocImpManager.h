// The application's document manager.
#pragma once

#include "KtApDocManager.h"
#include "KtApDocManagerReactor.h"
#include "KtArray.h"
#include "PvAppBaseExport.h"

class KtApDocument;

/// The one document manager of the process, made by InitKtAp. It keeps no list of documents: it
/// reaches the shell's drawing documents through the application object. Events go to the
/// reactors in registration order through short-lived notifiers.
class PVAPPBASE_EXPORT KtApDocImpManager : public KtApDocManager
{
    KTRX_DECLARE_CLASS(KtApDocImpManager)
public:
    KtApDocImpManager();
    ~KtApDocImpManager() override;

    KtApDocImpManager(const KtApDocImpManager &) = delete;
    KtApDocImpManager &operator=(const KtApDocImpManager &) = delete;

    KtApDocument *curDocument() const override;
    KtApDocument *mdiActiveDocument() const override;
    bool isApplicationContext() const override;
    KtApDocument *document(const KtDbDatabase *db) const override;
    Tavo::ErrorStatus lockDocument(KtApDocument *doc, KtAp::DocLockMode mode = KtAp::kDocLockWrite,
                                   const wchar_t *globalCmdName = nullptr,
                                   const wchar_t *localCmdName = nullptr,
                                   bool prompt = true) override;
    Tavo::ErrorStatus unlockDocument(KtApDocument *doc) override;
    KtApDocumentIterator *newKtApDocumentIterator() override;
    void addReactor(KtApDocManagerReactor *reactor) override;
    void removeReactor(KtApDocManagerReactor *reactor) override;
    Tavo::ErrorStatus setDefaultFormatForSave(KtAp::SaveFormat format) override;
    Tavo::ErrorStatus setCurDocument(KtApDocument *doc, KtAp::DocLockMode mode = KtAp::kDocLockNone,
                                     bool activate = false) override;
    Tavo::ErrorStatus activateDocument(KtApDocument *doc, bool passScript = false) override;
    Tavo::ErrorStatus sendStringToExecute(KtApDocument *doc, const wchar_t *text,
                                          bool activate = true, bool wrapUp = false,
                                          bool echo = true) override;
    Tavo::ErrorStatus appContextNewDocument(const wchar_t *templateName) override;
    Tavo::ErrorStatus appContextOpenDocument(const wchar_t *fileName) override;
    Tavo::ErrorStatus newDocument() override;
    Tavo::ErrorStatus openDocument() override;
    Tavo::ErrorStatus closeDocument(KtApDocument *doc) override;
    int inputPending(KtApDocument *doc) override;
    Tavo::ErrorStatus disableDocumentActivation() override;
    Tavo::ErrorStatus enableDocumentActivation() override;
    bool isDocumentActivationEnabled() override;
    Tavo::ErrorStatus executeInApplicationContext(void (*function)(void *), void *data) override;
    int documentCount() const override;
    Tavo::ErrorStatus pushResourceHandle(HINSTANCE module) override;
    Tavo::ErrorStatus pushTavoResourceHandle() override;
    Tavo::ErrorStatus popResourceHandle() override;
    Tavo::ErrorStatus sendModelessInterrupt(KtApDocument *doc) override;

    /// The default save format, 48 until changed.
    KtAp::SaveFormat defaultFormatForSave() const
    {
        return static_cast<KtAp::SaveFormat>(m_defaultSaveFormat);
    }

    // Each sends the event of its name to every reactor.
    void notifyDocumentCreateStarted(KtApDocument *doc);
    void notifyDocumentCreated(KtApDocument *doc);
    void notifyDocumentCreateCanceled(KtApDocument *doc);
    void notifyDocumentToBeDestroyed(KtApDocument *doc);
    void notifyDocumentDestroyed(const wchar_t *fileName);
    /// Reactors that throw are skipped.
    void notifyDocumentLockModeWillChange(KtApDocument *doc, KtAp::DocLockMode myCurrentMode,
                                          KtAp::DocLockMode myNewMode,
                                          KtAp::DocLockMode currentMode,
                                          const wchar_t *globalCmdName);
    void notifyDocumentLockModeChangeVetoed(KtApDocument *doc, const wchar_t *globalCmdName);
    /// eVetoed when a reactor vetoed (the later ones are not told), else eOk.
    Tavo::ErrorStatus notifyDocumentLockModeChanged(KtApDocument *doc,
                                                    KtAp::DocLockMode myPreviousMode,
                                                    KtAp::DocLockMode myCurrentMode,
                                                    KtAp::DocLockMode currentMode,
                                                    const wchar_t *globalCmdName);
    void notifyDocumentBecameCurrent(KtApDocument *doc);
    void notifyDocumentToBeActivated(KtApDocument *doc);
    void notifyDocumentToBeDeactivated(KtApDocument *doc);
    void notifyDocumentActivationModified(bool activation);
    /// Makes the drawing's folder the current support folder first; a reactor's exception ends
    /// the walk and is swallowed.
    void notifyDocumentActivated(KtApDocument *doc);

    /// true: one enable; false: one disable. Always eOk.
    Tavo::ErrorStatus enableDocActivation(bool enable);

    KtArray<KtApDocManagerReactor *> *getApDocReactorArr() const { return m_pReactors; }

    // The veto flags of a reactor; a null reactor is ignored.
    static void setReactorVetoActive(KtApDocManagerReactor *reactor);
    static void clearReactorVetoed(KtApDocManagerReactor *reactor);
    static bool isReactorVetoed(const KtApDocManagerReactor *reactor);

    /// One of 1, 8, 12, 13, 24, 25, 36, 37, 48, 49, 60, 61, 62.
    static bool isValidSaveFormat(int format);

    // The lock side of the manager.
    Tavo::ErrorStatus innerBeginLocked(KtApDocument *doc, KtAp::DocLockMode mode,
                                       const wchar_t *globalCmdName, bool prompt, bool force);
    Tavo::ErrorStatus innerEndLocked(KtApDocument *doc);
    /// True when the user chose to retry.
    bool askUserToHandleLock(const wchar_t *docFileName);
    Tavo::ErrorStatus innerEnterApartment(KtApDocument *doc, KtAp::DocLockMode mode,
                                          bool alreadyLocked, const wchar_t *localCmdName);
    Tavo::ErrorStatus innerLeaveApartment(KtApDocument *doc);
    Tavo::ErrorStatus lockCurDocument(const wchar_t *globalCmdName,
                                      KtAp::DocLockMode mode = KtAp::kDocLockWrite,
                                      bool prompt = true, bool force = false);
    Tavo::ErrorStatus unlockCurDocument();

    /// Null until InitKtAp.
    static KtApDocImpManager *s_SingleInstance;

private:
    KtArray<KtApDocManagerReactor *> *m_pReactors;
    int m_defaultSaveFormat = KtAp::k2010Dwg;
};

/// Makes the manager when there is none and makes the application runtime context the current
/// lock context. eOk, or eNullPtr when there is still no manager.
PVAPPBASE_EXPORT Tavo::ErrorStatus InitKtAp();
/// Deletes the manager.
PVAPPBASE_EXPORT void UninitKtAp();
/// The manager, or null before InitKtAp.
PVAPPBASE_EXPORT KtApDocManager *ktDocManagerPtr();
PVAPPBASE_EXPORT KtApDocImpManager *getKtApDocImpManager();
/// There is no profile manager object: null.
PVAPPBASE_EXPORT void *ktProfileManagerPtr();
