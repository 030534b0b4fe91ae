// Menu macros as a document's input. Only the turn in the input pump is in place; no macro is
// queued or typed yet.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoMiscInteraction.h"

/// The turn of menu macros in the input pump; every operation does nothing here.
class PVAPPBASE_EXPORT TavoMenuCmdInteraction : public TavoMiscInteractionBase
{};
