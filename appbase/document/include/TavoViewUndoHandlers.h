// The replay handlers of the view and UCS records of a document's undo buffers.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class TavoDwgUndoFiler;
class TavoUndoController;

/// Each replays one filer-data record for controller and records its inverse. The view records
/// hold the viewport number and the view's TavoViewParam: undo takes the view's newest saved
/// parameters off its history, redo puts the record's back, and each records a 0x8011 with the
/// same content. eNullPtr for a null argument, the filer's status for a damaged record (nothing
/// changed), eOk when no view has the number, else the status of recording the inverse. Until
/// the UCS records are written by their owner the UCS handlers answer eNotImplementedYet.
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
