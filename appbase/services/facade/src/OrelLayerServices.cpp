// The small services of the internal interface layer and the destructors of its interfaces.

#include "KtApDocument.h"
#include "TavoDocContext.h"

#include "CDocSelectionSetManager.h"
#include "COrelDCDrawSupportInternal.h"
#include "COrelDocMgmtService.h"
#include "COrelEditor.h"
#include "COrelTransformer.h"
#include "IOrelClipboardEventInterface.h"
#include "IOrelEntityManager.h"
#include "IOrelFontManager.h"
#include "IOrelInternalServicesManager.h"
#include "OrelDocInternal.h"
#include "OrelViewInternal.h"

IOrelInternalServicesManager::~IOrelInternalServicesManager() = default;
IOrelClipboardEventInterface::~IOrelClipboardEventInterface() = default;
IOrelEntityManager::~IOrelEntityManager() = default;
IOrelFontManager::~IOrelFontManager() = default;
IOrelDocInternal::~IOrelDocInternal() = default;
IOrelViewInternal::~IOrelViewInternal() = default;
IOrelDCDrawSupportInternal::~IOrelDCDrawSupportInternal() = default;
IOrelTransformer::~IOrelTransformer() = default;
IOrelEditor::~IOrelEditor() = default;
IOrelDocMgmtService::~IOrelDocMgmtService() = default;

OrelDocInternal::OrelDocInternal() = default;
OrelDocInternal::~OrelDocInternal() = default;

KtDbDatabase *OrelDocInternal::database() const
{
    KtApDocument *document = GetTavoAppCtxActiveKtApDocument();
    return document ? document->database() : nullptr;
}

OrelViewInternal::OrelViewInternal() = default;
OrelViewInternal::~OrelViewInternal() = default;

TavoGraphics *OrelViewInternal::getDrawingSurface() const
{
    return GetActiveGraphics();
}

COrelDCDrawSupportInternal::COrelDCDrawSupportInternal() = default;
COrelDCDrawSupportInternal::~COrelDCDrawSupportInternal() = default;
COrelTransformer::COrelTransformer() = default;
COrelTransformer::~COrelTransformer() = default;
COrelEditor::COrelEditor() = default;
COrelEditor::~COrelEditor() = default;

COrelDocMgmtService::COrelDocMgmtService(CTavoApp *app) : m_pApp(app) {}

COrelDocMgmtService::~COrelDocMgmtService() = default;

CDocSelectionSetManager::CDocSelectionSetManager() = default;
CDocSelectionSetManager::~CDocSelectionSetManager() = default;
