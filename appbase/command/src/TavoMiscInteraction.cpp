// The interface of the input sources of the input pump.

#include "TavoMiscInteraction.h"

TavoMiscInteractionBase::~TavoMiscInteractionBase() = default;

void TavoMiscInteractionBase::doCancel(TavoMiscInteractionContext &) {}

void TavoMiscInteractionBase::doCloseDoc(TavoMiscInteractionContext &) {}

void TavoMiscInteractionBase::doCoreInput(TavoMiscInteractionContext &) {}

bool TavoMiscInteractionBase::postRequireNextOperation(TavoMiscInteractionContext &, int &)
{
    return false;
}
