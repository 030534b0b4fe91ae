// What the device calls of the view that the view has no body for yet, in its neutral form.

#include "PvGsViewImpl.h"

void PvGsViewImpl::writeToUndoFiler(KtDbDwgFiler *) {}

void PvGsViewImpl::readFromUndoFiler(KtDbDwgFiler *) {}
