// The viewport maximizer of a document.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class TavoDwgUndoFiler;
class TavoUndoController;

/// Maximizes a layout viewport of one document and restores it; embedded in the document's
/// context. Nothing is maximized yet.
class PVAPPBASE_EXPORT TavoVpMaximizerManager
{
public:
    TavoVpMaximizerManager() = default;
    TavoVpMaximizerManager(const TavoVpMaximizerManager &) = delete;
    TavoVpMaximizerManager &operator=(const TavoVpMaximizerManager &) = delete;

    /// Replays a viewport-maximizer record (record type 0x8017) for controller;
    /// eNotImplementedYet, as nothing is maximized yet.
    Tavo::ErrorStatus undoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer);
};
