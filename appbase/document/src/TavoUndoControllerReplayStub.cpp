// Stand-in bodies of the controller's replay until its own source comes: nothing is replayed.

#include "TavoUndoController.h"

// Both arguments are unnamed and ignored, so the status is the same for any step count.
Tavo::ErrorStatus TavoUndoController::undo(int, bool)
{
    return Tavo::eNotImplementedYet;
}

// A caller gets an error status here, never eOk, so it can't take the call for a finished redo.
Tavo::ErrorStatus TavoUndoController::redo(int, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoUndoController::undoBack()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoUndoController::undoInCommand(int, bool)
{
    return Tavo::eNotImplementedYet;
}

// The offset isn't checked against any range.
Tavo::ErrorStatus TavoUndoController::rollbackToOffset(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoUndoController::undoDatabase()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoUndoController::redoDatabase()
{
    return Tavo::eNotImplementedYet;
}
