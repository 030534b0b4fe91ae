// The per-document selection-set manager of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

/// Reached only through the services manager's getOrelDocSelectionSetManager; keeps nothing.
class PVAPPBASE_EXPORT CDocSelectionSetManager
{
public:
    CDocSelectionSetManager();
    ~CDocSelectionSetManager();
    CDocSelectionSetManager(const CDocSelectionSetManager &) = delete;
    CDocSelectionSetManager &operator=(const CDocSelectionSetManager &) = delete;
};
