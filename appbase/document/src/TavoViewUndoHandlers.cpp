// The replay handlers of the view, UCS and viewport-maximizer records. The views, the UCS
// history and the maximizer do not record anything yet, so no such record is ever written; a
// record of these kinds met in a buffer is answered as not replayable.

#include "TavoViewUndoHandlers.h"

#include "TavoVpMaximizerManager.h"

Tavo::ErrorStatus SaveViewParamUndoHandler(TavoUndoController *, TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus SaveViewParamRedoHandler(TavoUndoController *, TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus SaveUCSParamUndoHandler(TavoUndoController *, TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus RemoveUCSParamUndoHandler(TavoUndoController *, TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoVpMaximizerManager::undoHandler(TavoUndoController *, TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}
