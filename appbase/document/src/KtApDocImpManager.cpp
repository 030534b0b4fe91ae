// The document manager: activation, typed input, document creation, the default save format and
// the document events sent to the reactors.

#include "KtApDocImpManager.h"

#include "ITavoCoreUserIO.h"
#include "KtApImpDocument.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDocLock.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "PvNotifier.h"
#include "TavoDocContext.h"
#include "TavoDynModuleManager.h"
#include "TavoFindPathNameUtil.h"
#include "TavoImpInternalServices.h"
#include "TavoRuntimeContext.h"

#include <cwchar>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

// Finds, activates and creates documents through the shell, queues text as typed keys for them,
// and tells registered reactors about document events. Each notify method builds a notifier on the
// stack and hands it to PvNotifier::send; the notifier walks the manager's reactor array and calls
// one reactor method per entry. InitKtAp must create the single manager before the global getters
// return anything but null, and UninitKtAp deletes it. Whether activation is allowed is a flag
// kept by the main application service, while the count of outstanding disables is kept in this
// file.
KTRX_DEFINE_CLASS(KtApDocImpManager, KtApDocManager, L"AcApDocImpManager", L"AcApDocManager", 0, 0,
                  0, nullptr, nullptr, nullptr)

KtApDocImpManager *KtApDocImpManager::s_SingleInstance = nullptr;

namespace {

// Shared by disableDocumentActivation, enableDocumentActivation and enableDocActivation.
int g_activationDisableCount = 0;

// Accepts null, so callers can test the document and its shell part with one check.
CTavoDwgDoc *shellDocOf(const KtApDocument *doc)
{
    return doc ? doc->cDoc() : nullptr;
}

// The base of every document notifier: the manager and the reactor operation to call.
template <typename Operation> class KtApDocBaseNotifier : public PvNotifier
{
public:
    KtApDocBaseNotifier(KtApDocImpManager *manager, Operation operation)
        : m_pManager(manager), m_operation(operation)
    {}

    // Calls fire for the reactors in array order, until one call returns false or the array runs
    // out.
    void notify() override
    {
        if (!KtApDocImpManager::cast(m_pManager))
            return;
        KtArray<KtApDocManagerReactor *> *reactors = m_pManager->getApDocReactorArr();
        if (!reactors || reactors->isEmpty())
            return;
        // A reactor may remove itself or others: the storage is read again before each step and
        // a null entry ends the walk. Reactors added during the walk are not told.
        const int count = reactors->length();
        // Both limits are needed. With four reactors, if the one at index 1 removes the last two,
        // the length drops to 2 and the walk stops at i = 2 instead of reading past the end; the
        // saved count keeps out reactors appended meanwhile.
        for (int i = 0; i < count && i < reactors->length(); ++i) {
            KtApDocManagerReactor *reactor = reactors->at(i);
            if (!reactor)
                break;
            if (!fire(reactor))
                break;
        }
    }

protected:
    // False stops the walk.
    virtual bool fire(KtApDocManagerReactor *reactor) = 0;

    KtApDocImpManager *m_pManager;
    // A pointer to a reactor method, so one walk serves every event with the same signature.
    Operation m_operation;
};

using LockOperation = void (KtApDocManagerReactor::*)(KtApDocument *, KtAp::DocLockMode,
                                                      KtAp::DocLockMode, KtAp::DocLockMode,
                                                      const wchar_t *);
using DocAndNameOperation = void (KtApDocManagerReactor::*)(KtApDocument *, const wchar_t *);

// The notifiers of the events with one argument: the document, the file name or the flag.
template <typename Argument>
class KtApImpOneArgNotifier : public KtApDocBaseNotifier<void (KtApDocManagerReactor::*)(Argument)>
{
public:
    using Operation = void (KtApDocManagerReactor::*)(Argument);

    KtApImpOneArgNotifier(KtApDocImpManager *manager, Operation operation, Argument argument)
        : KtApDocBaseNotifier<Operation>(manager, operation), m_argument(argument)
    {}

protected:
    // Catches nothing: a reactor that throws ends the walk, and those after it are not told. The
    // base class depends on the template argument, so its members need the explicit this-> to be
    // found.
    bool fire(KtApDocManagerReactor *reactor) override
    {
        (reactor->*this->m_operation)(m_argument);
        return true;
    }

    // For the file-name event this holds just the pointer, so the caller's string must stay alive
    // until send returns.
    Argument m_argument;
};

using KtApImpDocNotifier = KtApImpOneArgNotifier<KtApDocument *>;
using KtApImpDocNameNotifier = KtApImpOneArgNotifier<const wchar_t *>;
using KtApImpDocActiveNotifier = KtApImpOneArgNotifier<bool>;
using DocOperation = KtApImpDocNotifier::Operation;

// Carries the three lock modes in the order the reactor method takes them. Their meaning depends
// on the event: before a change they are the caller's current and new modes and the document's
// mode, after it the previous, current and document's modes.
class KtApImpDocLockNotifier : public KtApDocBaseNotifier<LockOperation>
{
public:
    KtApImpDocLockNotifier(KtApDocImpManager *manager, LockOperation operation, KtApDocument *doc,
                           KtAp::DocLockMode first, KtAp::DocLockMode second,
                           KtAp::DocLockMode third, const wchar_t *globalCmdName)
        : KtApDocBaseNotifier(manager, operation),
          m_pDocument(doc),
          m_first(first),
          m_second(second),
          m_third(third),
          m_globalCmdName(globalCmdName)
    {}

protected:
    bool fire(KtApDocManagerReactor *reactor) override
    {
        // A reactor that throws during a lock event is skipped.
        try {
            (reactor->*m_operation)(m_pDocument, m_first, m_second, m_third, m_globalCmdName);
        } catch (...) {
        }
        // True even after an exception, so one failing reactor does not keep the event from the
        // others.
        return true;
    }

    KtApDocument *m_pDocument;
    KtAp::DocLockMode m_first;
    KtAp::DocLockMode m_second;
    KtAp::DocLockMode m_third;
    const wchar_t *m_globalCmdName;
};

// Adds the veto to the lock walk. Each reactor's veto flags are opened, the event is sent, and the
// flags are read and cleared before the next reactor's turn. The first veto ends the walk and
// becomes the result.
class KtApImpDocLockChangedNotifier : public KtApImpDocLockNotifier
{
public:
    using KtApImpDocLockNotifier::KtApImpDocLockNotifier;

    Tavo::ErrorStatus result() const { return m_result; }

protected:
    bool fire(KtApDocManagerReactor *reactor) override
    {
        // Changes made by the system's own unlocks ("#" names) cannot be vetoed.
        if (m_globalCmdName && m_globalCmdName[0] != L'#')
            KtApDocImpManager::setReactorVetoActive(reactor);
        // The base version swallows exceptions, so the flags are read and cleared below even when
        // the reactor throws.
        KtApImpDocLockNotifier::fire(reactor);
        // Must be read before the next line wipes the flags; otherwise a veto would be lost.
        const bool vetoed = KtApDocImpManager::isReactorVetoed(reactor);
        KtApDocImpManager::clearReactorVetoed(reactor);
        if (!vetoed)
            return true;
        // Reactors later in the array never hear of a change that an earlier one vetoed.
        m_result = Tavo::eVetoed;
        return false;
    }

private:
    // Stays eOk when there are no reactors, so with nobody to object the change stands.
    Tavo::ErrorStatus m_result = Tavo::eOk;
};

// For events that carry a document and a command name but no modes, with nothing returned to the
// sender.
class KtApImpDocAndNameNotifier : public KtApDocBaseNotifier<DocAndNameOperation>
{
public:
    KtApImpDocAndNameNotifier(KtApDocImpManager *manager, DocAndNameOperation operation,
                              KtApDocument *doc, const wchar_t *globalCmdName)
        : KtApDocBaseNotifier(manager, operation), m_pDocument(doc), m_globalCmdName(globalCmdName)
    {}

protected:
    bool fire(KtApDocManagerReactor *reactor) override
    {
        // As with the lock events, a throwing reactor is passed over and the walk goes on.
        try {
            (reactor->*m_operation)(m_pDocument, m_globalCmdName);
        } catch (...) {
        }
        return true;
    }

    KtApDocument *m_pDocument;
    const wchar_t *m_globalCmdName;
};

// Shared by the events whose sole argument is the document. The notifier lives on this function's
// stack, so it is valid only until send returns.
void sendDocEvent(KtApDocImpManager *manager, DocOperation operation, KtApDocument *doc)
{
    KtApImpDocNotifier notifier(manager, operation, doc);
    PvNotifier::send(&notifier);
}

} // namespace

KtApDocImpManager::KtApDocImpManager() : m_pReactors(new KtArray<KtApDocManagerReactor *>(0, 8)) {}

KtApDocImpManager::~KtApDocImpManager()
{
    // Frees the array alone; the reactors it points to are not deleted.
    delete m_pReactors;
}

// The application context's active document. It can differ from mdiActiveDocument, which asks the
// shell, and activateDocument therefore compares against both.
KtApDocument *KtApDocImpManager::curDocument() const
{
    return GetTavoAppCtxActiveKtApDocument();
}

// Null when there is no application interface, no active shell document, or no KtApDocument behind
// that shell document.
KtApDocument *KtApDocImpManager::mdiActiveDocument() const
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *shellDoc = app ? app->ActiveMDIDocument() : nullptr;
    return shellDoc ? shellDoc->GetKtApDocument() : nullptr;
}

bool KtApDocImpManager::isApplicationContext() const
{
    return IsInApplicationContext();
}

// Database to document goes through the lock: the database stores it, and the lock knows its
// owner. A database that was never attached, was detached, or holds a lock of another type gives
// null.
KtApDocument *KtApDocImpManager::document(const KtDbDatabase *db) const
{
    if (!db)
        return nullptr;
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    // The shell stores a document's lock in each database it attaches to the document.
    const auto *lock = dynamic_cast<const KtDocLock *>(imp ? imp->lock() : nullptr);
    return lock ? lock->ownerDoc() : nullptr;
}

KtApDocumentIterator *KtApDocImpManager::newKtApDocumentIterator()
{
    // A fresh object for each call that the manager does not keep, so the caller has to delete it.
    return new KtApDocumentIteratorImp();
}

// Adding a reactor twice has no effect, so it hears each event once and a single removeReactor
// takes it out.
void KtApDocImpManager::addReactor(KtApDocManagerReactor *reactor)
{
    if (!m_pReactors->contains(reactor))
        m_pReactors->append(reactor);
}

// Removing a reactor that is not registered does nothing. Later entries move down one place, which
// is why the notifier walk checks the length again at each step.
void KtApDocImpManager::removeReactor(KtApDocManagerReactor *reactor)
{
    int index = 0;
    if (m_pReactors->find(reactor, index))
        m_pReactors->removeAt(index);
}

// The list is selective: R12 is accepted only as DXF, R14 only as DWG, and 2013 is the only
// release with a template format. A new format must be added here before setDefaultFormatForSave
// will take it.
bool KtApDocImpManager::isValidSaveFormat(int format)
{
    switch (format) {
    case KtAp::kR12Dxf:
    case KtAp::kR14Dwg:
    case KtAp::k2000Dwg:
    case KtAp::k2000Dxf:
    case KtAp::k2004Dwg:
    case KtAp::k2004Dxf:
    case KtAp::k2007Dwg:
    case KtAp::k2007Dxf:
    case KtAp::k2010Dwg:
    case KtAp::k2010Dxf:
    case KtAp::k2013Dwg:
    case KtAp::k2013Dxf:
    case KtAp::k2013Template:
        return true;
    default:
        return false;
    }
}

// A rejected format leaves the earlier default in place.
Tavo::ErrorStatus KtApDocImpManager::setDefaultFormatForSave(KtAp::SaveFormat format)
{
    if (!isValidSaveFormat(format))
        return Tavo::eInvalidInput;
    m_defaultSaveFormat = format;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::setCurDocument(KtApDocument *, KtAp::DocLockMode, bool)
{
    return Tavo::eNotImplementedYet;
}

// Checks from the cheapest to the most specific, then switches the view, the document context and
// the reactors' knowledge, in that order. The error code tells which part was absent: argument,
// current document, shell document or view.
Tavo::ErrorStatus KtApDocImpManager::activateDocument(KtApDocument *doc, bool)
{
    if (!doc)
        return Tavo::eInvalidInput;
    KtApDocument *current = curDocument();
    if (!current)
        return Tavo::eNoDocument;
    // Both tests are needed: a document can be current for the application while another is in
    // front in the shell, and then it still has to be brought forward. When both hold, no event is
    // sent.
    if (doc == current && doc == mdiActiveDocument())
        return Tavo::eOk;
    CTavoDwgDoc *shellDoc = shellDocOf(doc);
    if (!shellDoc)
        return Tavo::eNoDocument;
    CTavoDwgView *view = shellDoc->GetDwgView();
    if (!view)
        return Tavo::eNoViewAssociation;
    // In a document's own context neither view nor context is touched and no event is sent, though
    // the caller sees eOk.
    if (!IsInApplicationContext())
        return Tavo::eOk;
    view->MakeActive();
    if (TavoContextManager *contexts = GetTavoCtxMgr())
        (void)contexts->switchDocContextTo(doc);
    // Sent last, so reactors run after the view and the context switch have been requested.
    notifyDocumentActivated(doc);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::sendStringToExecute(KtApDocument *doc, const wchar_t *text,
                                                         bool activate, bool wrapUp, bool)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || !app->ActiveTavoDocument() || !doc)
        return Tavo::eNoDocument;
    if (!text || !*text)
        return Tavo::eInvalidInput;
    // Text for a document that is not in front is refused while activation is disabled, even when
    // the caller does not ask to activate it.
    const bool mdiActive = doc == mdiActiveDocument();
    if (!mdiActive && !isDocumentActivationEnabled())
        return Tavo::eDocumentSwitchDisabled;
    auto *context = static_cast<TavoDocContext *>(doc->contextPtr());
    ITavoCoreUserIO *input = context ? context->coreUserIO() : nullptr;
    if (!input)
        return Tavo::eNoDocument;
    // The input object holds 2047 entries; the text must fit whole, or nothing is queued.
    const std::size_t length = std::wcslen(text);
    const TavoCoreUIO::InputQueue *queue = input->inputQueue();
    // No queue, or a count that is not positive, reads as nothing waiting; the test also keeps a
    // negative count from turning into a huge unsigned number.
    const std::size_t waiting = queue && queue->count > 0 ? std::size_t(queue->count) : 0;
    // The extra one keeps a slot free. With 40 entries waiting, a text of 10 characters needs a
    // capacity of at least 51.
    if (length + waiting + 1 > std::size_t(TavoCoreUIO::InputQueue::kCapacity))
        return Tavo::eBufferTooSmall;
    for (std::size_t i = 0; i < length; ++i) {
        TavoCoreUIO::InputEvent record;
        record.kind = TavoCoreUIO::kTypedKey;
        // One record per wide character, with spaces and line ends sent as keys like the rest:
        // "LINE " gives five records.
        record.value = static_cast<int32_t>(text[i]);
        (void)input->postInputRecord(&record);
    }
    if (activate && wrapUp)
        return Tavo::eInvalidInput;
    // A document already in front needs no switch, so the activation and its events are skipped.
    if (activate && !mdiActive) {
        const Tavo::ErrorStatus es = activateDocument(doc, false);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

namespace {

// Null without an application interface or a template; the two callers below report either case as
// eFilerError.
CTavoDocTemplate *shellDocTemplate()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->GetTavoDocTemplate() : nullptr;
}

} // namespace

// Works only in the application context, so a document fiber has to switch there first. A null
// document from the shell is reported as eFilerError whatever its cause.
Tavo::ErrorStatus KtApDocImpManager::appContextNewDocument(const wchar_t *templateName)
{
    // Must be a named object: it then lasts until the method returns and covers the shell's work,
    // where an unnamed temporary would end on this line.
    TavoAppResourceScope resources;
    if (!IsInApplicationContext())
        return Tavo::eNotApplicable;
    CTavoDocTemplate *docTemplate = shellDocTemplate();
    if (!docTemplate || !docTemplate->NewDocumentByTemplate(nullptr, templateName, true))
        return Tavo::eFilerError;
    return Tavo::eOk;
}

// Follows the same steps as appContextNewDocument, with the file name handed to the shell's
// template.
Tavo::ErrorStatus KtApDocImpManager::appContextOpenDocument(const wchar_t *fileName)
{
    TavoAppResourceScope resources;
    if (!IsInApplicationContext())
        return Tavo::eNotApplicable;
    CTavoDocTemplate *docTemplate = shellDocTemplate();
    if (!docTemplate || !docTemplate->OpenDocumentFile(fileName, true))
        return Tavo::eFilerError;
    return Tavo::eOk;
}

// Creates nothing itself. On a document fiber it hands control to the application fiber, where the
// creation takes place; in the application context there is nothing to switch, so it returns eOk
// at once.
Tavo::ErrorStatus KtApDocImpManager::newDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    if (!app || !app->GetTavoMainFrame())
        return Tavo::eNullObjectPointer;
    if (IsInApplicationContext())
        return Tavo::eOk;
    // The switch is made from the running context's own object, so without one there is nothing to
    // switch from.
    TavoRuntimeContext *runtime = tavoGetCurrentRuntimeContext();
    if (!runtime)
        return Tavo::eInvalidContext;
    // The application fiber serves the user's new or open request.
    runtime->switchToAppContext();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::openDocument()
{
    // The same switch serves both requests, since newDocument does not depend on which of them is
    // waiting.
    return newDocument();
}

Tavo::ErrorStatus KtApDocImpManager::closeDocument(KtApDocument *doc)
{
    if (!shellDocOf(doc))
        return Tavo::eNoDocument;
    // Closing is the CLOSE command's and the shell's; nothing here can close a drawing.
    return Tavo::eNotImplementedYet;
}

// A null document means the active one. The result -1 says there is no context to ask, which
// callers must keep apart from 0, no events waiting.
int KtApDocImpManager::inputPending(KtApDocument *doc)
{
    TavoDocContext *context = doc ? static_cast<TavoDocContext *>(doc->contextPtr())
                                  : GetTavoAppCtxActiveDocContext();
    if (!context)
        return -1;
    return context->unhandledEventCount(TavoCoreUIO::kAnyInputClass);
}

namespace {

// Stores the activation flag through the main application service (without one it reads as
// clear) and tells the reactors.
void switchActivation(KtApDocImpManager *manager, bool enabled)
{
    if (MorvaMainAppServices *main = morvaMainAppService())
        (void)main->enableMultiDocumentActivation(enabled);
    // Told after the flag is stored, so a reactor that asks isDocumentActivationEnabled gets the
    // new state.
    manager->notifyDocumentActivationModified(enabled);
}

} // namespace

// Disables nest. The first one clears the flag and sends the event; a second raises the count to 2
// but sends nothing, as the flag is already clear.
Tavo::ErrorStatus KtApDocImpManager::disableDocumentActivation()
{
    ++g_activationDisableCount;
    if (isDocumentActivationEnabled())
        switchActivation(this, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::enableDocumentActivation()
{
    // The count before this call decides. After two disables the first enable sees 2 and only
    // lowers the count; the second sees 1 and turns activation on. An enable at count 0 can also
    // turn it on if the flag is clear.
    const int before = g_activationDisableCount;
    if (g_activationDisableCount > 0)
        --g_activationDisableCount;
    // Only the enable that balances the first disable turns activation back on.
    if (!isDocumentActivationEnabled() && before <= 1)
        switchActivation(this, true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::enableDocActivation(bool enable)
{
    if (!enable)
        return disableDocumentActivation();
    // Clamped at zero so that surplus enables do not build up: at 0 the count goes to -1 and back
    // to 0, and the next disable still counts as the first.
    if (--g_activationDisableCount < 0)
        g_activationDisableCount = 0;
    if (g_activationDisableCount == 0 && !isDocumentActivationEnabled())
        switchActivation(this, true);
    return Tavo::eOk;
}

// Without a main application service the answer is false, so text for a background document is
// then refused.
bool KtApDocImpManager::isDocumentActivationEnabled()
{
    MorvaMainAppServices *main = morvaMainAppService();
    return main && main->isMultiDocumentActivationEnabled();
}

// Makes no switch: the function runs directly, before this returns, and only if the caller is
// already in the application context. A null function there counts as success.
Tavo::ErrorStatus KtApDocImpManager::executeInApplicationContext(void (*function)(void *),
                                                                 void *data)
{
    if (!IsInApplicationContext())
        return Tavo::eInvalidContext;
    if (function)
        function(data);
    return Tavo::eOk;
}

int KtApDocImpManager::documentCount() const
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->GetTavoDocumentCount() : 0;
}

// Each push needs a matching popResourceHandle, or the module stays current for later resource
// lookups.
Tavo::ErrorStatus KtApDocImpManager::pushResourceHandle(HINSTANCE module)
{
    SetCurrentResourceModule(module);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::pushTavoResourceHandle()
{
    // The string module the application loaded through the module manager; the platform's
    // handle of it when the manager does not know it (or there is no manager).
    HINSTANCE module = nullptr;
    if (TavoWin32DynModuleManager *manager = GetTavoDynModuleManager())
        module = manager->getModuleInstance(L"MORVARes.dll");
    if (!module)
        module = GetModuleHandle(L"MORVARes.dll");
    // Pushed even if both lookups gave null, so the caller's matching pop stays balanced.
    return pushResourceHandle(module);
}

Tavo::ErrorStatus KtApDocImpManager::popResourceHandle()
{
    RestorePreviousResource();
    return Tavo::eOk;
}

// Unlike inputPending, a null document is an error here and does not stand for the active one.
Tavo::ErrorStatus KtApDocImpManager::sendModelessInterrupt(KtApDocument *doc)
{
    auto *context = doc ? static_cast<TavoDocContext *>(doc->contextPtr()) : nullptr;
    if (!context)
        return Tavo::eNoDocument;
    // The interrupt is requested only when the document has both a command context and an input
    // object; otherwise there is nothing to interrupt and the call still succeeds.
    if (context->rxCmdContext() && context->coreUserIO())
        context->coreUserIO()->requestInterrupt(true);
    return Tavo::eOk;
}

void KtApDocImpManager::notifyDocumentCreateStarted(KtApDocument *doc)
{
    sendDocEvent(this, &KtApDocManagerReactor::documentCreateStarted, doc);
}

void KtApDocImpManager::notifyDocumentCreated(KtApDocument *doc)
{
    sendDocEvent(this, &KtApDocManagerReactor::documentCreated, doc);
}

void KtApDocImpManager::notifyDocumentCreateCanceled(KtApDocument *doc)
{
    sendDocEvent(this, &KtApDocManagerReactor::documentCreateCanceled, doc);
}

void KtApDocImpManager::notifyDocumentToBeDestroyed(KtApDocument *doc)
{
    sendDocEvent(this, &KtApDocManagerReactor::documentToBeDestroyed, doc);
}

// Passes the file name instead of a document pointer, so reactors that need the document itself
// must use documentToBeDestroyed.
void KtApDocImpManager::notifyDocumentDestroyed(const wchar_t *fileName)
{
    KtApImpDocNameNotifier notifier(this, &KtApDocManagerReactor::documentDestroyed, fileName);
    PvNotifier::send(&notifier);
}

// Uses the plain lock notifier, which does not look at veto flags; a reactor can object only in
// the changed event.
void KtApDocImpManager::notifyDocumentLockModeWillChange(KtApDocument *doc,
                                                         KtAp::DocLockMode myCurrentMode,
                                                         KtAp::DocLockMode myNewMode,
                                                         KtAp::DocLockMode currentMode,
                                                         const wchar_t *globalCmdName)
{
    KtApImpDocLockNotifier notifier(this, &KtApDocManagerReactor::documentLockModeWillChange, doc,
                                    myCurrentMode, myNewMode, currentMode, globalCmdName);
    PvNotifier::send(&notifier);
}

// Not sent by notifyDocumentLockModeChanged, which just returns eVetoed; whoever gets that result
// has to send this.
void KtApDocImpManager::notifyDocumentLockModeChangeVetoed(KtApDocument *doc,
                                                           const wchar_t *globalCmdName)
{
    KtApImpDocAndNameNotifier notifier(this, &KtApDocManagerReactor::documentLockModeChangeVetoed,
                                       doc, globalCmdName);
    PvNotifier::send(&notifier);
}

// The lock event with an answer: eVetoed if a reactor objected, otherwise eOk. The caller has to
// act on it, as nothing here puts the old mode back.
Tavo::ErrorStatus KtApDocImpManager::notifyDocumentLockModeChanged(KtApDocument *doc,
                                                                   KtAp::DocLockMode myPreviousMode,
                                                                   KtAp::DocLockMode myCurrentMode,
                                                                   KtAp::DocLockMode currentMode,
                                                                   const wchar_t *globalCmdName)
{
    KtApImpDocLockChangedNotifier notifier(this, &KtApDocManagerReactor::documentLockModeChanged,
                                           doc, myPreviousMode, myCurrentMode, currentMode,
                                           globalCmdName);
    PvNotifier::send(&notifier);
    return notifier.result();
}

void KtApDocImpManager::notifyDocumentBecameCurrent(KtApDocument *doc)
{
    sendDocEvent(this, &KtApDocManagerReactor::documentBecameCurrent, doc);
}

void KtApDocImpManager::notifyDocumentToBeActivated(KtApDocument *doc)
{
    sendDocEvent(this, &KtApDocManagerReactor::documentToBeActivated, doc);
}

void KtApDocImpManager::notifyDocumentToBeDeactivated(KtApDocument *doc)
{
    sendDocEvent(this, &KtApDocManagerReactor::documentToBeDeactivated, doc);
}

// Only reports the change. Calling it directly leaves the stored flag alone, which
// switchActivation sets beforehand.
void KtApDocImpManager::notifyDocumentActivationModified(bool activation)
{
    KtApImpDocActiveNotifier notifier(this, &KtApDocManagerReactor::documentActivationModified,
                                      activation);
    PvNotifier::send(&notifier);
}

// Moves the search folder before telling the reactors, so a reactor that looks for support files
// already searches beside the new drawing. Without a shell document, a path or a full parent path,
// the old folder stays.
void KtApDocImpManager::notifyDocumentActivated(KtApDocument *doc)
{
    // The support-file search looks in the drawing's folder first.
    if (KtApImpDocument *imp = KtApImpDocument::getImpl(doc)) {
        CTavoDwgDoc *shellDoc = imp->cDoc();
        if (CKtUiPathname *path = shellDoc ? shellDoc->GetDocumentName() : nullptr) {
            CHqUiPathname parent;
            path->GetParent(parent);
            CStdStr<wchar_t> folder;
            if (parent.GetFullPath(folder))
                TavoFindPathNameUtil::changePath(folder.c_str());
        }
    }
    // The switch has already been made, so an exception from a reactor is swallowed here and
    // activateDocument still returns eOk. Reactors after the one that threw are not told.
    try {
        sendDocEvent(this, &KtApDocManagerReactor::documentActivated, doc);
    } catch (...) {
    }
}

// Assigns the flags instead of adding a bit, which also wipes a veto left from an earlier event.
void KtApDocImpManager::setReactorVetoActive(KtApDocManagerReactor *reactor)
{
    if (reactor)
        reactor->m_vetoFlags = KtApDocManagerReactor::kVetoAllowed;
}

void KtApDocImpManager::clearReactorVetoed(KtApDocManagerReactor *reactor)
{
    if (reactor)
        reactor->m_vetoFlags = 0;
}

// Tests the veto bit alone, so permission to veto does not count as a veto. A null reactor has not
// vetoed.
bool KtApDocImpManager::isReactorVetoed(const KtApDocManagerReactor *reactor)
{
    return reactor && (reactor->m_vetoFlags & KtApDocManagerReactor::kVetoed);
}

// A repeated call keeps the existing manager and its reactors, but sets the lock context again.
Tavo::ErrorStatus InitKtAp()
{
    if (!KtApDocImpManager::s_SingleInstance)
        KtApDocImpManager::s_SingleInstance = new KtApDocImpManager();
    // Set once: switches between the application fiber and document fibers keep this context;
    // only the nested plug-in and LISP switches hand lock records over.
    KtDbLockImp::setCurContext(TavoRuntimeContext::s_appRTContext);
    return KtApDocImpManager::s_SingleInstance ? Tavo::eOk : Tavo::eNullPtr;
}

void UninitKtAp()
{
    delete KtApDocImpManager::s_SingleInstance;
    // Cleared so that the global getters answer null from here on and a later InitKtAp can create
    // a new manager; a second call then deletes null, which does nothing.
    KtApDocImpManager::s_SingleInstance = nullptr;
}

// Null before InitKtAp and after UninitKtAp, so callers active at start or shutdown must check.
KtApDocManager *ktDocManagerPtr()
{
    return KtApDocImpManager::s_SingleInstance;
}

KtApDocImpManager *getKtApDocImpManager()
{
    return KtApDocImpManager::s_SingleInstance;
}

void *ktProfileManagerPtr()
{
    return nullptr;
}
