// The small services of the internal interface layer and the destructors of its interfaces.

#include "KtApDocument.h"
#include "TavoDocContext.h"

#include "CDocSelectionSetManager.h"
#include "COrelDCDrawSupportInternal.h"
#include "COrelEditor.h"
#include "COrelTransformer.h"
#include "IOrelClipboardEventInterface.h"
#include "IOrelEntityManager.h"
#include "IOrelFontManager.h"
#include "IOrelInternalServicesManager.h"

IOrelInternalServicesManager::~IOrelInternalServicesManager() = default;
IOrelClipboardEventInterface::~IOrelClipboardEventInterface() = default;
IOrelEntityManager::~IOrelEntityManager() = default;
IOrelFontManager::~IOrelFontManager() = default;
IOrelDCDrawSupportInternal::~IOrelDCDrawSupportInternal() = default;
IOrelTransformer::~IOrelTransformer() = default;
IOrelEditor::~IOrelEditor() = default;

COrelDCDrawSupportInternal::COrelDCDrawSupportInternal() = default;
COrelTransformer::COrelTransformer() = default;
COrelTransformer::~COrelTransformer() = default;
COrelEditor::COrelEditor() = default;
COrelEditor::~COrelEditor() = default;

CDocSelectionSetManager::CDocSelectionSetManager() = default;
CDocSelectionSetManager::~CDocSelectionSetManager() = default;
