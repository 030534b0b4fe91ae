// The internal services manager: creation, ownership and hand-out of the layer's services.

#include "COrelInternalServicesManager.h"

#include "ITavoConfigDataManager.h"

#include "CDocSelectionSetManager.h"
#include "COrelClipboardManagerSession.h"
#include "COrelDCDrawSupportInternal.h"
#include "COrelDocMgmtService.h"
#include "COrelEditor.h"
#include "COrelGUIManager.h"
#include "COrelGlobalVariablesInternal.h"
#include "COrelIOManager.h"
#include "COrelServicesManager.h"
#include "COrelTransformer.h"
#include "CTavoDwgDoc.h"
#include "IOrelFontManager.h"
#include "OrelDocInternal.h"
#include "OrelMainInternal.h"
#include "OrelSysvarManager.h"
#include "OrelViewInternal.h"

COrelInternalServicesManager::COrelClipboardEventHandler::COrelClipboardEventHandler(
        std::vector<COrelClipboardManagerSession *> *sessions)
    : m_pSessions(sessions)
{}

COrelInternalServicesManager::COrelClipboardEventHandler::~COrelClipboardEventHandler() = default;

void COrelInternalServicesManager::COrelClipboardEventHandler::onCopyEvent()
{
    // By index: a session's event may make a new session, which the array then gains.
    for (std::size_t i = 0; i < m_pSessions->size(); ++i)
        static_cast<IOrelClipboardEventInterface *>((*m_pSessions)[i])->onCopyEvent();
}

void COrelInternalServicesManager::COrelClipboardEventHandler::onPasteEvent()
{
    for (std::size_t i = 0; i < m_pSessions->size(); ++i)
        static_cast<IOrelClipboardEventInterface *>((*m_pSessions)[i])->onPasteEvent();
}

COrelInternalServicesManager::COrelInternalServicesManager()
{
    m_pDCDrawSupport = new COrelDCDrawSupportInternal();
    m_pIOManager = new COrelIOManager();
    m_pServicesManager = new COrelServicesManager();
    m_pDocMgmtService = new COrelDocMgmtService(GetTavoAppInternal());
    m_pSysvarManager = new OrelSysvarManager();
    m_pGUIManager = new COrelGUIManager();
    m_pSelectionSetManager = new CDocSelectionSetManager();
    m_pDocInternal = new OrelDocInternal();
    m_pMainInternal = new OrelMainInternal();
    m_pViewInternal = new OrelViewInternal();
    m_pClipboardEventHandler = new COrelClipboardEventHandler(&m_clipboardSessions);
    m_pConfigDataManager = new ITavoConfigDataManager();
    m_pGlobalVariables = new COrelGlobalVariablesInternal();
    m_pTransformer = new COrelTransformer();
    m_pEditor = new COrelEditor();
}

COrelInternalServicesManager::~COrelInternalServicesManager()
{
    // A registered entity manager belongs to whoever registered it.
    m_pEntityManager = nullptr;
    delete m_pDCDrawSupport;
    delete m_pIOManager;
    delete m_pServicesManager;
    delete m_pDocMgmtService;
    delete m_pSysvarManager;
    delete m_pFontManager;
    delete m_pGUIManager;
    delete m_pSelectionSetManager;
    delete m_pDocInternal;
    delete m_pMainInternal;
    delete m_pClipboardEventHandler;
    delete m_pViewInternal;
    delete m_pConfigDataManager;
    delete m_pGlobalVariables;
    delete m_pTransformer;
    delete m_pEditor;
    for (COrelClipboardManagerSession *session : m_clipboardSessions)
        delete session;
    m_clipboardSessions.clear();
}

IOrelServicesManager *COrelInternalServicesManager::getOrelServicesManager() const
{
    return m_pServicesManager;
}

IOrelSysvarManager *COrelInternalServicesManager::getOrelSysvarManager() const
{
    return m_pSysvarManager;
}

IOrelIOManager *COrelInternalServicesManager::getOrelIOManager() const
{
    return m_pIOManager;
}

IOrelEntityManager *COrelInternalServicesManager::getOrelEntityManager() const
{
    return m_pEntityManager;
}

IOrelDCDrawSupportInternal *COrelInternalServicesManager::getOrelDCDrawSupportInternal() const
{
    return m_pDCDrawSupport;
}

IOrelDocMgmtService *COrelInternalServicesManager::getOrelDocMgmtService() const
{
    return m_pDocMgmtService;
}

IOrelFontManager *COrelInternalServicesManager::getOrelFontManager() const
{
    return m_pFontManager;
}

IOrelGUIManager *COrelInternalServicesManager::getOrelGUIManager() const
{
    return m_pGUIManager;
}

CDocSelectionSetManager *COrelInternalServicesManager::getOrelDocSelectionSetManager() const
{
    return m_pSelectionSetManager;
}

IOrelDocInternal *COrelInternalServicesManager::getOrelDocInternal() const
{
    return m_pDocInternal;
}

IOrelMainInternal *COrelInternalServicesManager::getOrelMainInternal() const
{
    return m_pMainInternal;
}

IOrelViewInternal *COrelInternalServicesManager::getOrelViewInternal() const
{
    return m_pViewInternal;
}

void COrelInternalServicesManager::setOrelEntityManager(IOrelEntityManager *manager)
{
    if (!manager || !m_pEntityManager)
        m_pEntityManager = manager;
}

IOrelClipboardManagerSession *COrelInternalServicesManager::getOrelClipboardManagerSession()
{
    auto *session = new COrelClipboardManagerSession();
    m_clipboardSessions.push_back(session);
    return session;
}

IOrelClipboardEventInterface *COrelInternalServicesManager::getOrelClipboardEventInterface() const
{
    return m_pClipboardEventHandler;
}

ITavoConfigDataManager *COrelInternalServicesManager::getITavoConfigDataMamager() const
{
    return m_pConfigDataManager;
}

IOrelGlobalVariablesInternal *COrelInternalServicesManager::getOrelGlobalVariablesInternal() const
{
    return m_pGlobalVariables;
}

IOrelTransformer *COrelInternalServicesManager::getOrelTransformer() const
{
    return m_pTransformer;
}

IOrelEditor *COrelInternalServicesManager::getOrelEditor() const
{
    return m_pEditor;
}

void COrelInternalServicesManager::Initialize() {}

void COrelInternalServicesManager::Deinitialize()
{
    delete m_pDCDrawSupport;
    m_pDCDrawSupport = nullptr;
}
