// Fakes for the document-data tests: a document whose lock mode and database the test sets, a
// manager that records lock requests, a linker that records application messages and a shell
// that hands out one view's graphics.
#pragma once

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "TavoGraphics.h"

#include <string>
#include <vector>

#include "CTavoDwgDoc.h"

/// Host services that find no file; tests install them for a scope.
class PvDataContextTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

class PvDataTestDocument : public KtApDocument
{
public:
    const wchar_t *fileName() const override { return L""; }

    CTavoDwgDoc *cDoc() const override { return nullptr; }

    KtDbTransactionManager *transactionManager() const override { return nullptr; }

    KtDbDatabase *database() const override { return db; }

    SaveFormat formatForSave() const override { return KtAp::k2010Dwg; }

    KtAp::DocLockMode lockMode(bool) override { return mode; }

    KtAp::DocLockMode myLockMode() const override { return mode; }

    bool isQuiescent() const override { return true; }

    void *contextPtr() const override { return nullptr; }

    KtEdInputPointManager *inputPointManager() override { return nullptr; }

    const wchar_t *docTitle() const override { return L""; }

    void *GetIDispatch(bool) override { return nullptr; }

    bool isReadOnly() const override { return false; }

    int GetCountOfLispList() const override { return 0; }

    void *GetItemOfLispList(int) override { return nullptr; }

    void *drawingStatusBar() const override { return nullptr; }

    KtAp::DocLockMode mode = KtAp::kDocLockNotLocked;
    KtDbDatabase *db = nullptr;
};

/// Grants or refuses write locks as told, and while it holds one the document's mode is write.
/// Installed as the application's document manager for its lifetime.
class PvDataTestLockingManager : public KtApDocImpManager
{
public:
    explicit PvDataTestLockingManager(PvDataTestDocument &document)
        : m_document(document), m_former(KtApDocImpManager::s_SingleInstance)
    {
        KtApDocImpManager::s_SingleInstance = this;
    }

    ~PvDataTestLockingManager() override { KtApDocImpManager::s_SingleInstance = m_former; }

    Tavo::ErrorStatus lockDocument(KtApDocument *doc, KtAp::DocLockMode mode, const wchar_t *,
                                   const wchar_t *, bool prompt) override
    {
        ++locks;
        lastMode = mode;
        lastPrompt = prompt;
        if (doc != &m_document || !grant)
            return Tavo::eLockConflict;
        m_saved = m_document.mode;
        m_document.mode = mode;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus unlockDocument(KtApDocument *doc) override
    {
        ++unlocks;
        if (doc == &m_document)
            m_document.mode = m_saved;
        return Tavo::eOk;
    }

    bool grant = true;
    int locks = 0;
    int unlocks = 0;
    KtAp::DocLockMode lastMode = KtAp::kDocLockNone;
    bool lastPrompt = true;

private:
    PvDataTestDocument &m_document;
    KtApDocImpManager *m_former;
    KtAp::DocLockMode m_saved = KtAp::kDocLockNotLocked;
};

/// Records the application messages instead of sending them. The runtime's linker gives way
/// to it while a test holds it.
class PvDataTestMessageLinker : public KtRxDynamicLinkerImp
{
public:
    struct Message
    {
        std::wstring app; ///< empty for a broadcast
        int code;
        void *data;
        int watchedMode; ///< the watched document's own lock mode at the time, or -1
    };

    bool sendMessageToApp(const wchar_t *serviceName, KtRx::AppMsgCode message,
                          void *argument) override
    {
        sent.push_back({serviceName ? serviceName : L"?", int(message), argument, watchedMode()});
        return true;
    }

    void sendMessageToAllApp(KtRx::AppMsgCode message, void *argument) override
    {
        sent.push_back({std::wstring(), int(message), argument, watchedMode()});
    }

    std::vector<Message> sent;
    KtApDocument *watched = nullptr;

private:
    int watchedMode() const { return watched ? int(watched->myLockMode()) : -1; }
};

/// Puts a message linker in place of the runtime's for the scope. The linker is made once and
/// kept for the program: a second linker must not be destroyed while the runtime runs.
class PvDataTestLinkerScope
{
public:
    PvDataTestLinkerScope()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        static PvDataTestMessageLinker *const kLinker = new PvDataTestMessageLinker;
        linker = kLinker;
        linker->sent.clear();
        linker->watched = nullptr;
        m_former = ktrxSysRegistry()->at(L"DynamicLinker");
        (void)ktrxSysRegistry()->atPut(L"DynamicLinker", linker);
    }

    ~PvDataTestLinkerScope()
    {
        if (m_former)
            (void)ktrxSysRegistry()->atPut(L"DynamicLinker", m_former);
        else
            (void)ktrxSysRegistry()->remove(L"DynamicLinker");
    }

    PvDataTestMessageLinker *linker;

private:
    KtRxObject *m_former = nullptr;
};

/// A graphics whose active view shows the space the test sets.
class PvDataTestGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return view; }

    bool isPaperSpaceView(const KtGsView *v) const override { return v && v == paperView; }

    TavoUcsSaveList *ucsPaperSpaceSaveList(KtGsView *v) const override
    {
        return v == paperView ? paperList : nullptr;
    }

    KtGsView *view = nullptr;
    KtGsView *paperView = nullptr;
    TavoUcsSaveList *paperList = nullptr;
};

class PvDataTestView : public CTavoDwgView
{
public:
    TavoGraphics *GetGraphics() const override { return graphics; }

    TavoGraphics *graphics = nullptr;
};

/// An application whose interface shows one view for one document; handed over for its
/// lifetime.
class PvDataTestViewShell : public CTavoApp, public ITavoAppInterface
{
public:
    PvDataTestViewShell() : m_former(GetTavoAppInternal()) { SetTavoAppInternal(this); }

    ~PvDataTestViewShell() override { SetTavoAppInternal(m_former); }

    ITavoAppInterface *GetTavoAppInterface() const override
    {
        return const_cast<PvDataTestViewShell *>(this);
    }

    CTavoDwgView *GetTavoDwgViewOf(KtApDocument *doc) const override
    {
        ++viewQueries;
        return doc && doc == document ? view : nullptr;
    }

    KtApDocument *document = nullptr;
    CTavoDwgView *view = nullptr;
    mutable int viewQueries = 0;

private:
    CTavoApp *m_former;
};
