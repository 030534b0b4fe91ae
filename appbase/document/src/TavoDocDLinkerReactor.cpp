// The dynamic-linker reactor of a drawing document.

#include "TavoDocDLinkerReactor.h"

#include "KtApDocImpManager.h"
#include "KtApDocManager.h"
#include "KtApDocument.h"
#include "KtEditorImp.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "TavoAppMsgUtil.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

KtRxDynamicLinker *dlinkerReactorLinker()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtRxDynamicLinker::cast(registry->at(L"DynamicLinker")) : nullptr;
}

bool dlinkerReactorIsPath(const wchar_t *name)
{
    CKtUiPathname path;
    return name && path.Parse(name) == kPathOk;
}

// Finds the loaded module by its path and sends it message.
void dlinkerReactorSend(const wchar_t *moduleName, KtRx::AppMsgCode message)
{
    KtRxDynamicLinkerImp *linker = KtRxDynamicLinkerImp::cast(dlinkerReactorLinker());
    if (KtRxDynLoadModuleProxy *record =
                linker ? linker->findRxModuleProxyByModuleName(moduleName, false) : nullptr)
        (void)linker->sendMessageToApp(record, message, nullptr);
}

KtApDocument *dlinkerReactorCurrent()
{
    KtApDocManager *manager = ktDocManagerPtr();
    return manager ? manager->curDocument() : nullptr;
}

} // namespace

TavoDocDLinkerReactor::TavoDocDLinkerReactor(CTavoDwgDoc *shellDoc) : m_pShellDoc(shellDoc)
{
    if (KtRxDynamicLinker *linker = dlinkerReactorLinker())
        linker->addReactor(this);
}

TavoDocDLinkerReactor::~TavoDocDLinkerReactor()
{
    if (KtRxDynamicLinker *linker = dlinkerReactorLinker())
        linker->removeReactor(this);
}

void TavoDocDLinkerReactor::rxAppLoaded(const wchar_t *moduleName)
{
    if (!m_pShellDoc || !dlinkerReactorIsPath(moduleName))
        return;
    KtApDocument *doc = m_pShellDoc->GetKtApDocument();
    if (!doc)
        return;
    const KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    if (doc == dlinkerReactorCurrent() && editor && editor->canOperateDoc()) {
        bool locked = false;
        if (!tryToLockDocForWrite(doc, locked))
            return;
        dlinkerReactorSend(moduleName, KtRx::kLoadDwgMsg);
        if (locked) {
            if (KtApDocManager *manager = ktDocManagerPtr())
                (void)manager->unlockDocument(doc);
        }
        return;
    }
    // The module hears of the drawing when the document next sends its messages.
    TavoDocData *data = ktedDocDataByDocContext(static_cast<TavoDocContext *>(doc->contextPtr()));
    if (TavoAppMsgUtil *util = data ? data->appMsgUtil() : nullptr)
        util->addAppToList(KtString(moduleName));
}

void TavoDocDLinkerReactor::rxAppWillBeUnloaded(const wchar_t *moduleName)
{
    if (!m_pShellDoc || !dlinkerReactorIsPath(moduleName))
        return;
    KtApDocument *doc = m_pShellDoc->GetKtApDocument();
    if (!doc)
        return;
    if (doc != dlinkerReactorCurrent()) {
        // The manager cannot make another document current here, so nothing is sent.
        KtApDocManager *manager = ktDocManagerPtr();
        if (!manager || manager->setCurDocument(doc) != Tavo::eOk)
            return;
    }
    dlinkerReactorSend(moduleName, KtRx::kUnloadDwgMsg);
}

int TavoDocDLinkerReactor::needLockMode(KtApDocument *doc)
{
    switch (doc ? doc->myLockMode() : KtAp::kLockNone) {
    case KtAp::kLockWrite:
    case KtAp::kLockProtectedAutoWrite:
    case KtAp::kLockExclusiveWrite:
        return 2;
    default:
        return 1;
    }
}

bool TavoDocDLinkerReactor::tryToLockDocForWrite(KtApDocument *doc, bool &locked)
{
    locked = false;
    if (!doc)
        return false;
    if (needLockMode(doc) == 2)
        return true;
    KtApDocManager *manager = ktDocManagerPtr();
    if (!manager
        || manager->lockDocument(doc, KtAp::kLockWrite, nullptr, nullptr, false) != Tavo::eOk)
        return false;
    locked = true;
    return true;
}
