// The per-document bundle of runtime objects, and the context manager that says which document
// is active.
#pragma once

#include "PvAppBaseExport.h"

#include <atomic>

class ITavoCoreUIOFactory;
class ITavoCoreUserIO;
class KtApDocument;
class TavoRxCmdContext;

/// The runtime objects of one document. Made by the shell's drawing document right after its
/// KtApImpDocument; it owns the document's input object, made by the user-input module's
/// factory that all documents share. For now it holds the input object only.
class PVAPPBASE_EXPORT TavoDocContext
{
public:
    /// Throws the wide text "Fail to initialize core user io object" when the user-input module,
    /// its factory export, the factory or the input object is missing.
    explicit TavoDocContext(KtApDocument *doc);
    ~TavoDocContext();

    TavoDocContext(const TavoDocContext &) = delete;
    TavoDocContext &operator=(const TavoDocContext &) = delete;

    KtApDocument *document() const { return m_pDocument; }

    /// The document's input object.
    ITavoCoreUserIO *coreUserIO() const { return m_pCoreUserIO; }

    /// The plug-in command context; null until a plug-in command is pushed.
    TavoRxCmdContext *rxCmdContext() const { return m_pRxCmdContext; }

    /// The input object's count of unhandled events of eventClass; -1 without an input object.
    int unhandledEventCount(int eventClass) const;

    /// Makes the input object when it is missing; whether one exists afterwards. Throws nothing.
    bool createCoreUserIO();
    /// Releases the input object through the shared factory.
    void releaseCoreUserIO();

    /// Ends the shared factory through the module's "DestroyTavoCoreUIOFactory".
    static void UninitialSharedData();
    /// The shared factory, fetched from the user-input module when missing; null without one.
    static ITavoCoreUIOFactory *_getSharedCoreUIOFactory();

private:
    KtApDocument *m_pDocument;
    TavoRxCmdContext *m_pRxCmdContext = nullptr;
    ITavoCoreUserIO *m_pCoreUserIO = nullptr;

    static ITavoCoreUIOFactory *spSharedCoreUIOFactory;
};

/// The process-wide holder of the active document context.
class PVAPPBASE_EXPORT TavoContextManager
{
public:
    /// eNotApplicable when the manager exists; else makes it with no active context.
    static int InitTavoCtxMgr();
    static void DestoryTavoCtxMgr();

    static TavoContextManager *s_SingleInstance;

    TavoDocContext *activeDocContext() const { return m_pActiveContext; }

    /// True when doc's context is the active one; false for null.
    bool isActiveDocument(const KtApDocument *doc) const;
    /// Makes doc's context active (null: none) and the working database follow; false, with
    /// nothing changed, while switching is frozen.
    bool switchDocContextTo(KtApDocument *doc);
    /// The same without an activation: the command line is left alone. Always true.
    bool noactivateSwitchDocContextTo(KtApDocument *doc);

    bool isDocLocked() const { return m_lockCount != 0; }

    /// Freezes switching; the new count.
    int lockDocContext();
    /// Releases one freeze, never below 0; the count before.
    int unlockDocContext();

private:
    TavoContextManager() = default;

    TavoDocContext *m_pActiveContext = nullptr;
    std::atomic<int> m_lockCount{0};
};

/// The context manager, or null.
PVAPPBASE_EXPORT TavoContextManager *GetTavoCtxMgr();
PVAPPBASE_EXPORT TavoContextManager *GetTavoAppCtxManager();
/// The active document context, or null.
PVAPPBASE_EXPORT TavoDocContext *GetTavoAppCtxActiveDocContext();
/// The document of the active context, or null.
PVAPPBASE_EXPORT KtApDocument *GetTavoAppCtxActiveKtApDocument();
/// The input object of the active context, or null.
PVAPPBASE_EXPORT ITavoCoreUserIO *GetTavoCoreUIO();
