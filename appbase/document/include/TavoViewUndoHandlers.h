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
/// changed), eOk when no view has the number, else the status of recording the inverse. The UCS
/// records hold the viewport number (0x801A: the view's newest UCS is taken off its list, and a
/// 0x801B with that UCS recorded) and the UCS (0x801B: the UCS is put back as the newest, the
/// oldest dropped from a full list of ten, and a 0x801A recorded).
/// A view saved for zoom previous (record type 0x8011; 0x8012 in redo direction).
PVAPPBASE_EXPORT Tavo::ErrorStatus SaveViewParamUndoHandler(TavoUndoController *controller,
                                                            TavoDwgUndoFiler *filer);
/// A zoom previous (record type 0x8012; 0x8011 in redo direction).
PVAPPBASE_EXPORT Tavo::ErrorStatus SaveViewParamRedoHandler(TavoUndoController *controller,
                                                            TavoDwgUndoFiler *filer);
/// A UCS added to a view's list (record type 0x801A).
PVAPPBASE_EXPORT Tavo::ErrorStatus SaveUCSParamUndoHandler(TavoUndoController *controller,
                                                           TavoDwgUndoFiler *filer);
/// A UCS taken off a view's list (record type 0x801B).
PVAPPBASE_EXPORT Tavo::ErrorStatus RemoveUCSParamUndoHandler(TavoUndoController *controller,
                                                             TavoDwgUndoFiler *filer);
