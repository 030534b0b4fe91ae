// The viewport maximizer of a document.
#pragma once

#include "PvAppBaseExport.h"

/// Maximizes a layout viewport of one document and restores it; embedded in the document's
/// context. Nothing is maximized yet.
class PVAPPBASE_EXPORT TavoVpMaximizerManager
{
public:
    TavoVpMaximizerManager() = default;
    TavoVpMaximizerManager(const TavoVpMaximizerManager &) = delete;
    TavoVpMaximizerManager &operator=(const TavoVpMaximizerManager &) = delete;
};
