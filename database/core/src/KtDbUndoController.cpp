// The abstract undo controller.
#include "KtDbUndoController.h"

KtDbUndoController::~KtDbUndoController() = default;
