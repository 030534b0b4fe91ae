// The replay handlers of the view and UCS records of a document's undo buffers.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class TavoDwgUndoFiler;
class TavoUndoController;

/// Each replays one filer-data record for controller and records its inverse. Until the view
/// and UCS records are written by their owners these answer eNotImplementedYet.
/// A view saved for zoom previous (record type 0x8011; 0x8012 in redo direction).
PVAPPBASE_EXPORT Tavo::ErrorStatus SaveViewParamUndoHandler(TavoUndoController *controller,
                                                            TavoDwgUndoFiler *filer);
/// A zoom previous (record type 0x8012; 0x8011 in redo direction).
PVAPPBASE_EXPORT Tavo::ErrorStatus SaveViewParamRedoHandler(TavoUndoController *controller,
                                                            TavoDwgUndoFiler *filer);
/// A UCS change (record type 0x801A).
PVAPPBASE_EXPORT Tavo::ErrorStatus SaveUCSParamUndoHandler(TavoUndoController *controller,
                                                           TavoDwgUndoFiler *filer);
/// A removed UCS (record type 0x801B).
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveUCSParamUndoHandler(TavoUndoController *controller,
                                                             TavoDwgUndoFiler *filer);
