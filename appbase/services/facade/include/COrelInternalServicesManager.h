// The internal services manager: the owner of every service of the internal interface layer.
#pragma once

#include <vector>

#include "IOrelClipboardEventInterface.h"
#include "IOrelInternalServicesManager.h"

class COrelClipboardManagerSession;
class COrelDCDrawSupportInternal;
class COrelDocMgmtService;
class COrelEditor;
class COrelGlobalVariablesInternal;
class COrelGUIManager;
class COrelIOManager;
class COrelServicesManager;
class COrelTransformer;
class OrelDocInternal;
class OrelMainInternal;
class OrelSysvarManager;
class OrelViewInternal;

/// Creates its services in its constructor and destroys them in its destructor; the entity
/// manager is registered from outside and never freed here. Not copyable.
class PVAPPBASE_EXPORT COrelInternalServicesManager : public IOrelInternalServicesManager
{
public:
    /// Passes copy and paste events on to every clipboard session, in the order of creation.
    class PVAPPBASE_EXPORT COrelClipboardEventHandler : public IOrelClipboardEventInterface
    {
    public:
        explicit COrelClipboardEventHandler(std::vector<COrelClipboardManagerSession *> *sessions);
        ~COrelClipboardEventHandler() override;
        void onCopyEvent() override;
        void onPasteEvent() override;

    private:
        std::vector<COrelClipboardManagerSession *> *m_pSessions; // the owner's array
    };

    COrelInternalServicesManager();
    ~COrelInternalServicesManager() override;
    COrelInternalServicesManager(const COrelInternalServicesManager &) = delete;
    COrelInternalServicesManager &operator=(const COrelInternalServicesManager &) = delete;

    IOrelServicesManager *getOrelServicesManager() const override;
    IOrelSysvarManager *getOrelSysvarManager() const override;
    IOrelIOManager *getOrelIOManager() const override;
    IOrelEntityManager *getOrelEntityManager() const override;
    IOrelDCDrawSupportInternal *getOrelDCDrawSupportInternal() const override;
    IOrelDocMgmtService *getOrelDocMgmtService() const override;
    IOrelFontManager *getOrelFontManager() const override;
    IOrelGUIManager *getOrelGUIManager() const override;
    CDocSelectionSetManager *getOrelDocSelectionSetManager() const override;
    IOrelDocInternal *getOrelDocInternal() const override;
    IOrelMainInternal *getOrelMainInternal() const override;
    IOrelViewInternal *getOrelViewInternal() const override;
    void setOrelEntityManager(IOrelEntityManager *manager) override;
    IOrelClipboardManagerSession *getOrelClipboardManagerSession() override;
    IOrelClipboardEventInterface *getOrelClipboardEventInterface() const override;
    ITavoConfigDataManager *getITavoConfigDataMamager() const override;
    IOrelGlobalVariablesInternal *getOrelGlobalVariablesInternal() const override;
    IOrelTransformer *getOrelTransformer() const override;
    IOrelEditor *getOrelEditor() const override;

    /// Does nothing.
    void Initialize();
    /// Destroys the bitmap drawing support and clears its pointer.
    void Deinitialize();

private:
    COrelServicesManager *m_pServicesManager = nullptr;
    OrelSysvarManager *m_pSysvarManager = nullptr;
    COrelIOManager *m_pIOManager = nullptr;
    IOrelEntityManager *m_pEntityManager = nullptr; // not owned
    COrelDCDrawSupportInternal *m_pDCDrawSupport = nullptr;
    COrelDocMgmtService *m_pDocMgmtService = nullptr;
    IOrelFontManager *m_pFontManager = nullptr; // owned when present; nothing sets it
    COrelGUIManager *m_pGUIManager = nullptr;
    CDocSelectionSetManager *m_pSelectionSetManager = nullptr;
    OrelDocInternal *m_pDocInternal = nullptr;
    OrelMainInternal *m_pMainInternal = nullptr;
    OrelViewInternal *m_pViewInternal = nullptr;
    COrelClipboardEventHandler *m_pClipboardEventHandler = nullptr;
    std::vector<COrelClipboardManagerSession *> m_clipboardSessions; // each owned
    ITavoConfigDataManager *m_pConfigDataManager = nullptr;
    COrelGlobalVariablesInternal *m_pGlobalVariables = nullptr;
    COrelTransformer *m_pTransformer = nullptr;
    COrelEditor *m_pEditor = nullptr;
};
