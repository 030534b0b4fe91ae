// The internal services manager: creation, ownership and hand-out of the layer's services.

#include "COrelInternalServicesManager.h"

#include "CDocSelectionSetManager.h"
#include "COrelDCDrawSupportInternal.h"
#include "COrelDocMgmtService.h"
#include "COrelEditor.h"
#include "COrelIOManager.h"
#include "COrelTransformer.h"
#include "CTavoDwgDoc.h"
#include "IOrelFontManager.h"
#include "OrelDocInternal.h"
#include "OrelSysvarManager.h"
#include "OrelViewInternal.h"

// The services manager (4), the GUI manager (3), the main service (8) and the internal global
// variables (10), the clipboard sessions (13) and the configuration-data manager (21) are
// built beside this file; until they are, their fields stay null and their numbers answer null.

COrelInternalServicesManager::COrelClipboardEventHandler::COrelClipboardEventHandler(
        std::vector<COrelClipboardManagerSession *> *sessions)
    : m_pSessions(sessions)
{}

COrelInternalServicesManager::COrelClipboardEventHandler::~COrelClipboardEventHandler() = default;

void COrelInternalServicesManager::COrelClipboardEventHandler::onCopyEvent() {}

void COrelInternalServicesManager::COrelClipboardEventHandler::onPasteEvent() {}

COrelInternalServicesManager::COrelInternalServicesManager()
{
    m_pDCDrawSupport = new COrelDCDrawSupportInternal();
    m_pIOManager = new COrelIOManager();
    m_pDocMgmtService = new COrelDocMgmtService(GetTavoAppInternal());
    m_pSysvarManager = new OrelSysvarManager();
    m_pSelectionSetManager = new CDocSelectionSetManager();
    m_pDocInternal = new OrelDocInternal();
    m_pViewInternal = new OrelViewInternal();
    m_pClipboardEventHandler = new COrelClipboardEventHandler(&m_clipboardSessions);
    m_pTransformer = new COrelTransformer();
    m_pEditor = new COrelEditor();
}

COrelInternalServicesManager::~COrelInternalServicesManager()
{
    // A registered entity manager belongs to whoever registered it.
    m_pEntityManager = nullptr;
    delete m_pDCDrawSupport;
    delete m_pIOManager;
    delete m_pDocMgmtService;
    delete m_pSysvarManager;
    delete m_pFontManager;
    delete m_pSelectionSetManager;
    delete m_pDocInternal;
    delete m_pClipboardEventHandler;
    delete m_pViewInternal;
    delete m_pTransformer;
    delete m_pEditor;
}

IOrelServicesManager *COrelInternalServicesManager::getOrelServicesManager() const
{
    return nullptr;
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
    return nullptr;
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
    return nullptr;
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
    return nullptr;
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
    return nullptr;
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
