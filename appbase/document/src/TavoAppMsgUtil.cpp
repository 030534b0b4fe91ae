#include "TavoAppMsgUtil.h"

#include "KtApDocImpManager.h"
#include "KtApDocManager.h"
#include "KtApDocument.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "TavoDocData.h"

namespace {

KtRxDynamicLinkerImp *tavoAppMsgLinker()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
}

} // namespace

TavoAppMsgUtil::TavoAppMsgUtil(KtApDocument *document, TavoDocData *docData)
    : m_document(document), m_docData(docData)
{}

TavoAppMsgUtil::~TavoAppMsgUtil() = default;

bool TavoAppMsgUtil::lockDocumentForWrite()
{
    m_lockedHere = false;
    if (!m_document)
        return false;
    switch (m_document->myLockMode()) {
    case KtAp::kDocLockNone:
    case KtAp::kDocLockAuto:
    case KtAp::kDocLockNotLocked:
    case KtAp::kDocLockRead: {
        KtApDocManager *manager = ktDocManagerPtr();
        m_lockedHere =
                manager
                && manager->lockDocument(m_document, KtAp::kDocLockWrite, nullptr, nullptr, false)
                           == Tavo::eOk;
        return m_lockedHere;
    }
    case KtAp::kDocLockWrite:
    case KtAp::kDocLockProtectedAuto:
    case KtAp::kDocLockExclusive:
        return true;
    }
    return false;
}

bool TavoAppMsgUtil::unlockDocument()
{
    if (m_lockedHere) {
        if (KtApDocManager *manager = ktDocManagerPtr())
            (void)manager->unlockDocument(m_document);
        m_lockedHere = false;
    }
    return true;
}

bool TavoAppMsgUtil::beginSendAppMsg()
{
    if (!lockDocumentForWrite())
        return false;
    if (m_docData) {
        m_savedUserBreak = m_docData->_userBreakState;
        m_docData->_userBreakState = 0;
    }
    return true;
}

bool TavoAppMsgUtil::endSendAppMsg()
{
    if (m_docData)
        m_docData->_userBreakState = m_savedUserBreak;
    return unlockDocument();
}

void TavoAppMsgUtil::sendLoadDwgMsgToApps()
{
    if (!beginSendAppMsg())
        return;
    if (m_sendToAll)
        sendLoadDwgMsgToAllApps();
    else if (m_sendToListed)
        sendLoadDwgMsgToAppsInList();
    (void)endSendAppMsg();
    m_appNames.removeAll();
}

void TavoAppMsgUtil::sendLoadDwgMsgToAllApps()
{
    if (!m_sendToAll)
        return;
    if (KtRxDynamicLinkerImp *linker = tavoAppMsgLinker())
        linker->sendMessageToAllApp(KtRx::kLoadDwgMsg, nullptr);
    TavoAppMsgUtil *held = m_docData ? m_docData->appMsgUtil() : nullptr;
    (held ? held : this)->setIsSendMsgToAllApps(false);
}

void TavoAppMsgUtil::sendLoadDwgMsgToAppsInList()
{
    if (m_sendToAll || m_appNames.isEmpty() || !m_sendToListed)
        return;
    KtRxDynamicLinkerImp *linker = tavoAppMsgLinker();
    if (!linker)
        return;
    for (int i = 0; i < m_appNames.length(); ++i)
        (void)linker->sendMessageToApp(m_appNames[i].kwszPtr(), KtRx::kLoadDwgMsg, nullptr);
}

void TavoAppMsgUtil::addAppToList(const KtString &name)
{
    if (name.isEmpty())
        return;
    for (int i = 0; i < m_appNames.length(); ++i) {
        if (m_appNames[i].compare(name) == 0)
            return;
    }
    m_appNames.append(name);
}
